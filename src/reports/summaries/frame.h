// The frame every report of the main window follows: open the report buffer
// and write the heading lines, prepare the data, write the body, close the
// last page and show the report window.
#pragma once

#include "core/report.h"
#include "engine/road.h"
#include "platform/platform.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {
class Session;
struct Calc;
}

namespace tarven::reports {

// What a report works on: the run's state, the main window and the sums
// over all compounds.
struct ReportContext {
    Session& session;
    ReportHost& host;
    SystemSums& sums;

    Engine engine();
    Report& report();
};

// ---------------------------------------------------------------------------
// Opening

// Counted opening: the line count to 0 and the page table to `pagetable`, the
// digit of the report's heading count ("0", "3", "6", ...) or the empty text
// for a report that gives none. The heading lines follow with printline.
void countedopening(Report& report, std::string_view pagetable);

// Preset opening: heading lines 1 to k stored as they stand, the line count
// and the page table set to k.
void presetopening(Report& report, std::span<const std::string> headings);

// After the last heading line of a preset opening: the page table becomes the
// digit of the line count, so that every line written so far heads each page.
void closeheadings(Report& report);

// The date and time of the report headings: "12-31-2005" and "17:05:09".
std::string reportdate(const platform::Platform& platform);
std::string reporttime(const platform::Platform& platform);

// ---------------------------------------------------------------------------
// Lines

// A line image: `width` blanks, into which texts are written by column
// (writecolumn, core/columnline.h).
std::string lineimage(std::size_t width);
// Stores a line image as the next line, trailing blanks kept.
void storeline(Report& report, std::string image);
// A rule of `width` "_".
std::string rule(std::size_t width);
// The name of a unit type as the main window's unit-type list holds it;
// types 57 to 62, which the list lacks, by the caption of their type record.
std::string unittypetext(const Session& session, int type);

// ---------------------------------------------------------------------------
// Data preparation

enum class Prepared {
    Ready,   // the data are there
    Stopped, // the calculation was stopped: the figures are incomplete
    NoExit,  // the network has no exit: the message was given, no report
};

// The first body line of a report whose calculation was stopped.
inline constexpr std::string_view stoppedline =
    "The calculation was stopped before it ended: the figures of this report are incomplete.";

// The sums of list positions 1 to `count` (at once when they are current).
// They calculate every compound; the compound chosen and its label stay,
// also when a stop ends them before the compound chosen is calculated again.
void calculatesums(ReportContext& c, int count);

// All-compound sums: the exit check once, then the sums of every list
// position (at once when they are current). A stop during the calculation
// leaves the sums marked out of date and writes the stopped line.
Prepared preparesums(ReportContext& c);

// ---------------------------------------------------------------------------
// A compound whose calculation stopped
//
// Its results were cleared: it has no figures. Every report that shows a
// compound's figures says in their place where and on what its calculation
// stopped (the note of the stop), and its totals leave the compound out and
// say so.

// The text of a stopped compound's row, in place of its figures.
inline constexpr std::string_view stoppedfigures = "calculation stopped: no figures";

// The note of a stop under the row of its compound, indented.
void stoppednote(Report& r, const std::string& note);

// A row of a compound table `width` wide: the compound's name from
// `namecolumn`, stoppedfigures from `column`, and the note under it.
void stoppedrow(Report& r, std::size_t width, long namecolumn, std::string_view name, long column,
                const std::string& note);

// The compounds of a report over compounds: those whose calculation stopped
// and whether any had figures. The totals add up the compounds with
// figures and are shown only while there is one; the line after them (or
// in their place) names the compounds they leave out.
class StoppedCompounds {
public:
    // A row of a compound with figures was written.
    void figured() { ++figured_; }
    // The stopped row of compound `name` was written.
    void stopped(std::string_view name);
    // Whether the totals are shown: some compound has figures, or none stopped.
    bool totals() const { return figured_ > 0 || names_.empty(); }
    // Nothing when no compound stopped; else "The totals leave out ..." (or
    // another subject `what`) or, with no totals, `none` and why.
    void leftout(Report& r, std::string_view what = "The totals",
                 std::string_view none = "No totals are shown") const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    int figured_ = 0;
};

// A report of the current compound's figures: when its calculation stopped,
// the note in place of every figure, then `instead`, and true; else false,
// and nothing written.
bool stoppedreport(Report& r, const Calc& calc,
                   std::string_view instead = "No figures are shown: the compound has no results.");

// A report of the figures the last calculation left: when they are not
// those of the project as it stands (resultsfresh: it changed since they
// were calculated, or none was), the line that says so, and true; else
// false, and nothing written.
bool stalereport(Report& r, const Session& session);

// When the compound just calculated stopped (it has no figures): its note,
// which says where, written in place of its row, it counted in `stopped`
// (when given), and true.
bool compoundstopped(ReportContext& c, StoppedCompounds* stopped = nullptr);

// Per-compound runs: the exit check once, then for each list position whose
// compound has a database number above 0, the network for that compound
// (its unit results cleared first when `clearfirst`), its system sums, and
// `row`(position, sums) to write its lines. A stop ends the runs with the
// stopped line; a compound whose calculation stopped gets the line that
// says where, in place of its row; `stopped` (when given) counts the rows
// of both kinds, for the totals. When the runs end, the project and the
// results are as they were before them (KeptResults).
Prepared percompoundruns(ReportContext& c, bool clearfirst,
                         const std::function<void(int position, const compoundsumrec& sums)>& row,
                         StoppedCompounds* stopped = nullptr);

// The figures of the compound chosen for evaluation: the Update first
// unless the stored results are its own (and, with `fresh`, the project's as
// it stands, or its stop), so that a report of them never shows another
// compound's figures under its name; afterwards they are its figures, or
// its stop.
void calculatechosen(ReportContext& c, bool fresh = false);

// Update first: the Update calculation of the current compound.
// The compound the main window shows selected (project compound 1 when
// none is): made current, and calculated first unless the stored results
// are already its own.
void calculateselected(ReportContext& c);
void updatefirst(ReportContext& c);

// ---------------------------------------------------------------------------
// Closing

// "#", then newpage with the line count once more.
void closepages(Report& report);

// Hides the calculation's progress display.
void hideprogress(ReportContext& c);

struct Closing {
    bool calculated = false; // ran the all-compound or per-compound preparation: hide the progress
    bool sheet1 = true;      // show sheet 1 of the drawing again
};
// closepages, the progress hidden, sheet 1 shown, the step lines switched off
// and the report window shown.
void closereport(ReportContext& c, const Closing& how);

// ---------------------------------------------------------------------------
// Precondition of the reports about one unit

enum class NoUnitText {
    ClickOnUnit,   // "There is no unit selected. Click the mouse on an unit."
    SelectByMouse, // "You need to select a unit by using your mouse to click on the unit"
};
// The active unit; nothing after the message box of `text` when it is below 1
// (or, with `zeroonly`, when it is 0).
std::optional<int> activeunit(ReportContext& c, NoUnitText text, bool zeroonly = false);

} // namespace tarven::reports
