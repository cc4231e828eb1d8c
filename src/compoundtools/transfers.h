// The commands of the compound selection window that carry database records
// into the project: the short list added to or put in place of the project
// compound list, the project set selected again, one project compound
// overwritten by the record shown, and the editing window opened on a
// database record or on a new one. The project compound list is held three
// times (the main window's list, the records, the waste grid's row
// headings); every command keeps the three in step.
#pragma once

#include "compoundtools/selection.h"
#include "session/session.h"

#include <string>

namespace tarven::compoundtools {

// Project compounds these commands fill at most.
inline constexpr int kTransferLimit = 100;

// "&Transfer and Close": the short list's names that the project list lacks
// are added (into the first empty entry below the top, else at the end),
// each with its record and grid row, up to 100 compounds; the first name
// past that stops the transfer with the "Number Limit" message. The
// selection is cleared; the window then closes.
void transferandclose(Session& s, CompoundSelection& sel);

// "C&lear": the selection and the short list emptied.
void clearselection(CompoundSelection& sel);

// "REPLACE": after the question, the project list becomes the short list
// (at most 100, with the "Number Limit" message once). A compound that
// stays (the same database number) keeps its waste concentrations at its
// new place; the others' are cleared, as are the records and grid rows after
// the new last compound. False when the user cancelled (nothing changed,
// the window stays); true when the window closes.
bool replacecompounds(Session& s, CompoundSelection& sel);

// "Load set": after the question, selects the database entries of the
// project's compounds (those with a database number inside the list).
void loadset(Session& s, CompoundSelection& sel);

// "update compound": project compound `position` (the project scan's place,
// 1 or more) becomes the database record shown, with its name in the list,
// the grid and `label11`. Nothing happens without a record shown or before
// the scan reached a compound.
void updatecompound(Session& s, const CompoundSelection& sel, long position, std::string& label11);

// "review properties": the record shown becomes the current compound, as a
// database record (editslot -1). False when no record is shown.
bool reviewproperties(Session& s, const CompoundSelection& sel);

// "new compound": a blank record named "new compound", numbered one past
// the database list, which gets its entry; editslot -1.
void newcompound(Session& s, CompoundSelection& sel);

} // namespace tarven::compoundtools
