// The exchange with the sewer models: the File menu's "Save as Quorvane
// input file" writes isbl.in and trnk.in, runs the data folder's command
// script runquor.sh in the work folder, waits for its end and shows both
// inputs and both outputs in one report; the View menu's "Quorvane output
// files" shows the outputs of the last run again.
//
// The script runs as /bin/sh with the script's path as its argument (no
// command text is built from folder names), in a process group of its own,
// with the program folder in TARVEN_APPFOLDER so that it finds trnk. While
// it runs a modal wait shows the elapsed time and a Cancel button; on
// Cancel, or past the time limit, the script and everything it started are
// ended and no report is shown. Only outputs this run wrote are shown: the
// old isbl.out and trnk.out are deleted before the start, and what stopped
// models leave is deleted too.
//
// The work folder's run record (quorrun.txt) names the run that wrote the
// output files there (its time, project title and compound) and the last
// run when it wrote no output (its time, compound and why). The viewer's
// heading names the run the files come from, and it says when the last run
// wrote none, so a run refused before the start (whose predecessor's output
// stays) is never taken for the files' run.
#pragma once

#include "exchange/sewerinputs.h"
#include "session/session.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tarven::exchange {

// How long the models may take before the run is given up.
inline constexpr std::chrono::milliseconds sewerRunLimit{120'000};

inline constexpr const char* sewerScriptName = "runquor.sh";
inline constexpr const char* sewerRunRecordName = "quorrun.txt"; // in the work folder
inline constexpr const char* sewerWaitText = "PLEASE WAIT FOR QUORVANE MODEL TO CALCULATE AND DISPLAY";
inline constexpr const char* sewerErrorText = "ERROR IN QUORVANE CALCULATIONS";

// The modal wait shown while the models run. The run gives the interface a
// turn between looks at the process, so the wait's Cancel can be pressed.
class SewerRunWait {
public:
    virtual ~SewerRunWait() = default;
    virtual void begin(const std::string& text, int limitseconds) = 0;
    virtual void progress(int elapsedseconds) = 0;
    virtual bool cancelled() = 0;
    virtual void done() = 0;
};

enum class SewerRunEnd { Shown, Failed, TimedOut, Cancelled };

struct SewerRunResult {
    SewerRunEnd end = SewerRunEnd::Failed;
    std::string why; // the line under the error message; empty when shown
    // What the input files hand the models otherwise than the project holds
    // it (a field written as the model's default); the report lists them.
    std::vector<std::string> notes;
};

// A branch of TRNK's network (sheet 2) and the unit it is: "unit 4 \"force
// main\" (pressure conduit)". TRNK takes every branch as a gravity pipe;
// `pumped` marks a pressure conduit or a lift station, which is none.
struct TrnkBranch {
    int branch = 0;
    int unit = 0;
    std::string unitname;
    bool pumped = false;
};
inline constexpr int liftStationType = 15;
// The branches of the current project's sheet 2 in TRNK's numbering, with
// the water `inflows` bring in from units off the sewer.
std::vector<TrnkBranch> trnkbranches(const Session& s, const std::vector<SewerInflow>& inflows = {});
// What the exchange says before the run: the pumped units it hands to TRNK
// as gravity pipes, by unit and branch; empty when there are none.
std::string pumpedbranchestext(const std::vector<TrnkBranch>& branches);

// The report headings (for the project and the current compound) and
// sections; `quorrun` with the two inputs first. Below TRNK's stop on a
// branch ("Diameter too small for prescribed flowrate in branch number 4")
// a section names the unit that branch is among `branches`.
void quorheading(Session& s);
void quorsection(Report& report, const std::string& heading, const std::string& path,
                 const std::vector<TrnkBranch>& branches = {});

// Writes both input files (atomically) for the current compound; throws
// SewerExchangeError naming what is wrong, before anything is written.
// The water that units off a sewer (a treatment unit, a flow diversion, a
// unit of another sheet) bring into its lines is what a calculation of the
// compound, the exchange's own, gives each to pass on: its flow, the
// compound's load in it and the temperature of its water (a collection or
// treatment unit's water temperature, a steam stripper's treated water, a
// diversion's that of the unit it takes from; the line's own where the unit
// keeps none, and a note says so). A plant that cannot be calculated, or
// whose calculation of the compound stops, is refused with why. Returns
// what the files hand the models otherwise than the project holds it and
// the waters brought in, each sentence naming its file; `entering` receives
// those waters.
std::vector<std::string> writesewerinputs(Session& s, std::vector<SewerInflow>* entering = nullptr);

// Why the text of trnk.out is no whole report of TRNK (its stop message,
// or what is missing); empty when the report is whole: the banner, the
// network's flows, temperatures and air flows and an emission block that
// ends with its totals.
std::string trnkreportproblem(const std::string& text);

// The whole command; the error message box on failure, the report through
// `showreport` when the models ran. A run whose TRNK report is not whole
// (TRNK stopped on its input, a pipe too small, a balance that did not
// close, a script that ended with a status other than 0) shows the report
// with what TRNK wrote, then the error message with TRNK's message, and
// ends as Failed.
SewerRunResult cmdquorvane(Session& s, SewerRunWait& wait, const std::function<void()>& showreport,
                           std::chrono::milliseconds limit = sewerRunLimit);

// The viewer: the two output sections as the files stand, under the
// heading of the run that wrote them. A missing output file shows a line
// saying so in its section.
void cmdviewquor(Session& s, const std::function<void()>& showreport);

} // namespace tarven::exchange
