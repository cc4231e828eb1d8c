// What a report that calculates leaves of the calculation: nothing. A report
// that runs the unit models again to explain them, or calculates compounds
// in turn (every compound of the project, or those of the compound
// database through a project slot), keeps what it calculates to itself:
// when it ends, the project's records, the compound chosen, the unit
// results and what they hold (their compound, whether they completed, the
// note of a stop, the project they are of), and the compound the main
// window's label names are as they were before it. So the figures shown
// after it are those of the last Update, and they are the project's while
// the project is unchanged, whichever reports ran meanwhile.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"

#include <string>
#include <vector>

namespace tarven {

// The compound chosen for evaluation, kept over a command that works on
// other compounds: its record, its place in the project list, the place the
// compound editor writes back to, the mixture's component 1 and the main
// window's compound label. When the record was the project's record of the
// chosen place, it is that place's record afterwards, as the project then
// holds it (a command that stores estimates in the project compounds leaves
// the chosen compound with them); any other record (one only looked up in
// the compound selection) comes back as it was.
class KeptChoice {
public:
    KeptChoice(const Project& project, Calc& calc, CalcWindow& window)
        : project_(project), calc_(calc), window_(window), curcompound_(calc.curcompound),
          compoundindex_(calc.compoundindex), editslot_(calc.editslot), mixcompound_(calc.mixture.mixcompoundindex[1]),
          fromslot_(inlist(compoundindex_) && project.compounds[static_cast<std::size_t>(compoundindex_)] == curcompound_),
          label_(window.compoundlabel()) {}
    ~KeptChoice() {
        calc_.curcompound = fromslot_ ? project_.compounds[static_cast<std::size_t>(compoundindex_)] : curcompound_;
        calc_.compoundindex = compoundindex_;
        calc_.editslot = editslot_;
        calc_.mixture.mixcompoundindex[1] = mixcompound_;
        if (window_.compoundlabel() != label_) window_.setcompoundcaption(label_);
    }
    KeptChoice(const KeptChoice&) = delete;
    KeptChoice& operator=(const KeptChoice&) = delete;

private:
    static bool inlist(int k) { return k >= 1 && k <= lastCompound; }

    const Project& project_;
    Calc& calc_;
    CalcWindow& window_;
    compoundrec curcompound_;
    std::int16_t compoundindex_;
    std::int16_t editslot_;
    std::int16_t mixcompound_;
    bool fromslot_;
    std::string label_;
};

class KeptResults {
public:
    KeptResults(Project& project, Calc& calc, CalcWindow& window)
        : choice_(project, calc, window), project_(project), calc_(calc), records_(project),
          results_(calc.unitresults), vents_(calc.ventrec), compound_(calc.resultcompound), state_(calc.resultstate),
          image_(calc.resultimage), stopnote_(calc.stopnote), unsettledair_(calc.unsettledair),
          unsettledairunit_(calc.unsettledairunit), faultunit_(calc.faultunit) {}
    // The records and results first; the choice (a member) after them, so
    // that the chosen compound is taken from the project as it was.
    ~KeptResults() {
        project_ = records_;
        calc_.unitresults = results_;
        calc_.ventrec = vents_;
        calc_.resultcompound = compound_;
        calc_.resultstate = state_;
        calc_.resultimage = image_;
        calc_.stopnote = stopnote_;
        calc_.unsettledair = unsettledair_;
        calc_.unsettledairunit = unsettledairunit_;
        calc_.faultunit = faultunit_;
    }
    KeptResults(const KeptResults&) = delete;
    KeptResults& operator=(const KeptResults&) = delete;

private:
    KeptChoice choice_;
    Project& project_;
    Calc& calc_;
    Project records_;
    decltype(Calc::unitresults) results_;
    decltype(Calc::ventrec) vents_;
    compoundrec compound_;
    Calc::Results state_;
    std::vector<std::uint8_t> image_;
    std::string stopnote_;
    std::string unsettledair_;
    std::int16_t unsettledairunit_;
    std::int16_t faultunit_;
};

} // namespace tarven
