// The detailed unit calculations (every unit's inputs, the steps its model
// writes and its standard results) and the line listings (oil and solids in
// the lines, the unit connections and every unit's input values).
#pragma once

#include <string>

#include "reports/summaries/frame.h"

#include <functional>
#include <optional>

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
