// The project file set commands of the main window (load, save with and
// without a dialog, new project, load a waste set, clearing the records),
// the recent-project list, the timed backup with its timer and Undo, the
// display settings that travel with a project, and the "$" command line.
//
// A load reads the whole set into a fresh copy of the project and takes it
// over only when every member read and no unit, unit default, general
// setting or waste of it holds a value out of its range (each such value is
// named; a compound's is estimated in the window); a failed or refused load
// leaves the project in memory as it was. A waste set is taken whole too. A save replaces the set on disk as one (core/setjournal.h),
// so a failed or killed save leaves the last good set whole; a save that
// meets a write-protected member, or another run saving in the same folder
// for longer than Session::setfiles allows, stops with a message.
#pragma once

#include "session/session.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

inline constexpr std::string_view recentListName = "lastvisit.txt"; // in the program folder
inline constexpr std::string_view backupName = "Timedbackup.wwd";   // in the work folder
inline constexpr int backupEveryTicks = 13;                         // of 10 seconds

// "Load project" (also the recent list and the command line, through
// project.loadname with loadbyname 1). True when a project was loaded. A
// project with edits not saved is replaced only after the question
// (unsavedquestion), whose default button saves them first; only a project
// that loaded enters the recent list.
bool cmdload(Session& s);
// "Save project": dialog, question, the set written. True when it was saved.
bool cmdsave(Session& s);
// The set written under `name` cut to its base name, without any question.
// True when it was saved; a failure is reported by message box.
bool saveproject(Session& s, const std::string& name);
// "New project". A project with edits not saved is replaced only after
// the question (unsavedquestion), whose default button saves them first.
void cmdnew(Session& s);
// Clears the project records, the calculation records and the main window's
// lists, grid and captions; the windows that work on a project are told
// (Session::projectreplaced), as they are when a load takes a set.
void erasearrays(Session& s);
// The main window lets go of the units it showed, when they are replaced or
// cleared: a line being laid ends, no unit is selected, drawn or picked,
// none is the source of the divert buttons or the diversion named beside the
// canvas, no unit type is waiting to be changed, and the canvas is made
// ready for the project that follows (MainView::clearscr), which takes away
// the unit pop-up and what named those units. The walk-through's rows, which
// describe the units it made, end too (MainWindowState::unitsreleased).
void releaseunits(Session& s);
// A line being laid on the sheet ends: the unit its press started is given
// back (its record blanked, and unitcount lowered when it was the highest).
// Nothing happens while no line is being laid.
void endline(Session& s);
// True when the project holds work that is not saved: its records differ
// from what they held when it was last saved, loaded or cleared (before any
// of these, from the blank records of the start). Imports and edits change
// them; a line still being laid, the display settings and what a calculation
// derives (projectimage, ImageOf::Entries) do not count. New project and a
// load ask before they replace such work, and only then.
bool projectchanged(const Session& s);
// What the project's records hold now counts as saved.
void markunchanged(Session& s);
// The edits projectchanged finds, named ("units 3 and 15", "the wastes",
// projectimagechanges); empty when there are none.
std::vector<std::string> unsavededits(const Session& s);
// The question New project and a load ask before they replace a project
// that holds edits not saved: it names the project and its edits, and says
// what Yes (save them first, before `before`), No (`without`) and Cancel do.
std::string unsavedquestion(const Session& s, const std::string& before, const std::string& without);
// What New project says when it started none: the question was cancelled,
// or the save that Yes began was not completed.
inline constexpr const char* notnewtext = "No new project was started: the project open stays as it was.";
// The project-record part of erasearrays, on any project (the load clears
// its fresh copy with it).
void eraseprojectrecords(DefaultsWork& w);
// "Load a waste set": the compounds and wastes of another set.
void cmdloadwasteset(Session& s);
// Hooks of the canvas mouse handler and the start-up that do nothing.
inline void loadsetup(Session&) {}
inline void peedyload(Session&) {}

// The recent list: n = 1 reads lastvisit.txt, any other n writes it; then
// the menu captions follow.
void loadlast(Session& s, int n);
// Puts `file` first in the recent list (the backup never enters it) and writes it.
void grlist(Session& s, const std::string& file);
// The recent-project entry `index` (0 to 9) was chosen.
void cmdlastfile(Session& s, int index);

// The timed backup: the whole set as Timedbackup.wwd in the work folder.
// True when it was written. A failure changes the Undo button's tool tip to
// "backup failed" and its time, and shows a message (a line of auto.err in
// the unattended modes) unless the backup before it failed as well.
bool timesave(Session& s);
// The tick of the 10-second timer: a backup at every 13th tick.
void timertick(Session& s);
// Undo: the timed backup's content replaces the project's, after the same
// question as a load; the project keeps its name, file and caption, and the
// backup file is left as it is (a later save writes the project's own set).
void undo(Session& s);
// "Automatic backup": turns its check mark over; the Undo button and the
// timer follow it.
void cmdenableundo(Session& s);

// saveit 1 stores the display settings in unit templates 20 and 21; 0
// restores them when template 20 says they were stored.
void formsettings(Session& s, int saveit);
// The draw-mode button: 0 becomes 1, 1 becomes 2, anything else 0; returns
// the button's new caption.
std::string_view advancedrawmode(std::int16_t& drawmode);

// The "$" command line: the recent list, then the project named after "$"
// in the work folder.
void commandlineload(Session& s);

// The date and time of the project caption and the backup tooltip
// ("12-31-2005 17:05:09").
std::string shortdatetime(const platform::DateTime& t);

} // namespace tarven
