// What a unit window's own runs of a model leave: the unit windows compute
// with the unit's figures to show them, but the project's records and the
// calculation's unit results are the project's, not the window's. A run
// lives in a WindowRun; when it ends, the records and results are as they
// were before it, and so is what the results hold (the window's own boxes, the working list's elements,
// stay as the window keeps them).
//
// The figures a window opens with are those of the last calculation while
// they are the project's (resultsfresh) and of the current compound;
// otherwise the window starts from no results and says so (notcalculated).
#pragma once

#include "engine/driver.h"
#include "engine/system.h"
#include "session/session.h"

#include <string>

namespace tarven::unitinput {

class WindowRun {
public:
    explicit WindowRun(Session& s)
        : s_(s), project_(s.project), results_(s.calc.unitresults), vents_(s.calc.ventrec),
          state_(s.calc.resultstate), stopnote_(s.calc.stopnote) {}
    ~WindowRun() {
        s_.project = project_;
        s_.calc.unitresults = results_;
        s_.calc.ventrec = vents_;
        s_.calc.resultstate = state_;
        s_.calc.stopnote = stopnote_;
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

private:
    Session& s_;
    Project project_;
    decltype(Calc::unitresults) results_;
    decltype(Calc::ventrec) vents_;
    Calc::Results state_;
    std::string stopnote_;
};

// Whether the unit results are the project's and of the current compound.
inline bool calculatedresults(const Session& s) {
    return resultsfresh(s.project, s.calc) && s.calc.resultsof(s.calc.curcompound);
}

// What a window says in place of figures of no calculation of its unit.
inline std::string notcalculated(int unit) {
    return "Unit " + std::to_string(unit) +
           " is not calculated for the project as it stands: the figures of its inflow are 0 until Update.";
}

// Inside a WindowRun: the results a window opens with are cleared when they
// are not the project's; the text it shows then (empty otherwise).
inline std::string startingresults(Session& s, int unit) {
    if (calculatedresults(s)) return {};
    clearhead(s.calc);
    return notcalculated(unit);
}

} // namespace tarven::unitinput
