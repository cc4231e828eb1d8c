// What a report that calculates leaves of the calculation: nothing. A report
// that runs the unit models again to explain them, or calculates compounds
// that are not the project's, keeps what it calculates to itself: when it
// ends, the project's records, the compound chosen, the unit results and
// what they hold (their compound, whether they completed, the note of a
// stop, the project they are of) are as they were before it. So the figures shown after it are
// those of the last Update, and they are the project's while the project is
// unchanged, whichever reports ran meanwhile.
#pragma once

#include "core/project.h"
#include "engine/calc.h"

#include <string>
#include <vector>

namespace tarven {

class KeptResults {
public:
    KeptResults(Project& project, Calc& calc)
        : project_(project), calc_(calc), records_(project), results_(calc.unitresults), vents_(calc.ventrec),
          compound_(calc.resultcompound), state_(calc.resultstate), image_(calc.resultimage),
          stopnote_(calc.stopnote), unsettledair_(calc.unsettledair), unsettledairunit_(calc.unsettledairunit),
          faultunit_(calc.faultunit), curcompound_(calc.curcompound), compoundindex_(calc.compoundindex),
          mixcompound_(calc.mixture.mixcompoundindex[1]) {}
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
        calc_.curcompound = curcompound_;
        calc_.compoundindex = compoundindex_;
        calc_.mixture.mixcompoundindex[1] = mixcompound_;
    }
    KeptResults(const KeptResults&) = delete;
    KeptResults& operator=(const KeptResults&) = delete;

private:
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
    compoundrec curcompound_;
    std::int16_t compoundindex_;
    std::int16_t mixcompound_;
};

} // namespace tarven
