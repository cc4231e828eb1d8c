// The detailed unit calculations (every unit's inputs, the steps its model
// writes and its standard results) and the line listings (oil and solids in
// the lines, the unit connections and every unit's input values).
#pragma once

#include <string>

#include "reports/summaries/frame.h"

#include "core/project.h"
#include "engine/calc.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarven::reports {

// What the input listing writes: the parameters of one unit, or one of the
// two lists of general defaults. Each listing ends with an empty line and "#".
struct InputListingRequest {
    enum class Kind { Unit, GeneralDefaults, SecondDefaults };
    Kind kind = Kind::Unit;
    int unit = 0; // the unit of Kind::Unit
};
using InputListing = std::function<void(Session&, const InputListingRequest&)>;

// The View-menu item "Detailed unit calculations" (cmddetcalc). Runs the
// Update calculation first when the stored results belong to another
// compound than the current one; then reruns each covered unit's model with
// the step lines on.
void detailedunitcalcs(ReportContext& c, const InputListing& listing);

// What the note under unit u's result lines says (gasonwardnote, empty
// where none) and the figure of the fraction given off to its gas
// (givenofffigure), formed from the results the calculation left, before
// any model runs again.
struct UnitNote {
    std::string text;
    std::optional<double> given;
};
UnitNote unitnote(const Session& session, int u);

// Runs unit u's model once more as both detailed reports explain it, from
// the results the calculation left: its waste inflow and its wastes' drops
// worked out again, the model, and for a collection unit its line run and
// gas balance with its neighbours in turn, as the passes' line sweeps take
// them, until its emission settles (the step lines of the line run show
// once). A stopped calculation runs no model.
void rerununit(Engine& e, int u);

// The units whose records the rerun of each unit may write (rerununit):
// the unit itself, the units its record names (its end and start unit) and
// those whose records name it (the units and vent links that end or start
// at it), for the project as it is when it is made. Made once for a report,
// each unit's list is as long as its neighbours are many.
class RerunReach {
public:
    explicit RerunReach(const Project& project);
    const std::vector<std::int16_t>& of(int u) const;

private:
    std::vector<std::vector<std::int16_t>> reach_;
};

// Keeps what the rerun of unit u may change, and puts it back when it ends:
// the records of the units in its reach (unit, results, air-flow node and
// what the calculation filled in), its wastes and the one its outflow is
// diverted to, the unit defaults and the state of the results. After it
// the project and the results are what they were before the rerun, at a
// cost that does not grow with the project.
class KeptRerun {
public:
    KeptRerun(Session& session, const RerunReach& reach, int u);
    ~KeptRerun();
    KeptRerun(const KeptRerun&) = delete;
    KeptRerun& operator=(const KeptRerun&) = delete;

private:
    struct Unit {
        std::int16_t number;
        unitrec record;
        resultrec results;
        ventrec node;
        Project::FilledRecord filled;
    };
    Session& s_;
    std::vector<Unit> units_;
    std::vector<std::pair<int, wasterec>> wastes_;
    decltype(Project::unittemplates) templates_;
    decltype(Project::filledtemplates) filledtemplates_;
    std::int16_t unitcount_, wastecount_, compoundchanged_, sumsvalid_, needupdate_;
    int sumscount_;
    compoundrec resultcompound_;
    Calc::Results resultstate_;
    std::string stopnote_, unsettledair_;
    std::int16_t unsettledairunit_, faultunit_;
};

// Unit u's part of the detailed unit calculations: its heading, its input
// listing, the steps of its model's rerun (rerununit, which leaves its
// results in the calculation) and its standard results with `note`.
void unitdetailsection(ReportContext& c, const InputListing& listing, int u, const UnitNote& note);

// The standard results of unit u: sets result slots 189 to 192 and writes its
// result lines, then the note of where its load went (`note`), then "#".
void printresults(Session& session, int u, const UnitNote& note = {});

// The View-menu items "Oil and solids in line" (cmdoilandsol), "line unit
// connections" (cmdunitcon) and "unit input values"
// (cmdunitinputspecs).
void lineoilsolids(ReportContext& c);
void unitconnections(ReportContext& c);
void unitinputspecs(ReportContext& c, const InputListing& listing);

} // namespace tarven::reports
