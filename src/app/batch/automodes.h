// The unattended modes of the command line that import or load a project,
// calculate every compound, write the result files and end:
//
//   "auto[" name "]"   imports name.unt, name.cmp and name.was from the work
//                      folder (sheets without heading lines), writes emission
//                      summary II, the batch summary file (the work folder,
//                      the whole command line, ".out") and saves the set as
//                      name in the work folder (every dot of the name kept:
//                      "auto[plant.v2]" saves plant.v2.wwd and its members);
//   "auto..."          the same with autounit.txt, autocomp.txt and
//                      autowast.txt (sheets with their heading lines), the set
//                      saved as auto;
//   "A$" project "|" folder
//                      loads the project and writes emission summary II and
//                      the unit material balance of project compound 1 into
//                      folder + "agauto.txt" (the folder as written, ending
//                      with "/"; the work folder without "|").
//
// No message waits for a click: every problem (a sheet that cannot be read, a
// skipped sheet line, a project that cannot be loaded, a file that cannot be
// written, a message box of the calculation, a timed backup that failed, a
// save that found another run saving in the folder for longer than a few
// seconds) is one line of auto.err in the work folder and of standard error,
// and makes the exit status 1. An "auto"
// command line that holds "/" or ".." would name files outside the work
// folder: it gets the line "Improper file name given.  Procedure ended."
// and the mode ends before any import.
#pragma once

#include "platform/batchmessages.h"
#include "reports/summaries/reporthost.h"
#include "session/session.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarven {

inline constexpr std::string_view improperNameLine = "Improper file name given.  Procedure ended.";

// The name of an "auto[" command line: the text from its sixth character up
// to the first "]" found from there, within its first 200 characters;
// nothing when there is no such "]".
std::optional<std::string> autoname(std::string_view commandline);

// True when an "auto" command line would take its files from outside the
// work folder: it holds a "/" or "..".
bool leavesworkfolder(std::string_view commandline);

// The project and output folder of an "A$" command line: taken with twelve
// blanks appended, the project is the text from its third character up to
// the first "|" without trailing blanks, the folder the text after it without
// leading and trailing blanks; without a "|" the project is all of it from the
// third character and the folder is `workfolder`.
struct AgautoCommand {
    std::string project;
    std::string folder;
};
AgautoCommand parseagauto(std::string_view commandline, const std::string& workfolder);

// The report host of a batch run: it records what the reports ask of the
// main window, and its project label is the session's.
class BatchReportHost : public reports::RecordingReportHost {
public:
    explicit BatchReportHost(Session& session) : RecordingReportHost(session), session_(session) {}
    std::string projectcaption() const override { return session_.window.projectcaption; }

private:
    Session& session_;
};

// Runs the mode of s.commandline ("auto[", "auto" or "A$") to its end. The
// session's message boxes must be `errors`; auto.err is created in the work
// folder. `host` stands for the main window (a BatchReportHost when none is
// given). Returns the exit status: 0 when the run ended without a problem
// line, else 1.
// `took`, when given, is set to whether the mode took a project (imported
// the sheets, or loaded the set) and calculated it: a mode that refused its
// sheets or could not load its project has no figures to show.
int runbatchmode(Session& s, platform::BatchMessageBoxes& errors, reports::ReportHost* host = nullptr,
                 bool* took = nullptr);

} // namespace tarven
