// A copy of the calculation state with a report of its own, over which the
// readout runs the routines that overwrite what they work on: what the
// session's calculation, report and dialogs use stays as it was, also when a
// pointer movement comes in the middle of a calculation.
#pragma once

#include "core/report.h"
#include "engine/calc.h"
#include "engine/road.h"
#include "session/session.h"

#include <memory>

namespace tarven::sheet {

// Whether a calculation has run, and the compound the unit results are of:
// the one the last calculation ran, or the compound chosen while none has run.
inline bool anycalculated(const Calc& c) {
    const compoundrec& r = c.resultcompound;
    return r.number != 0 || r.name.find_first_not_of(' ') != std::string::npos;
}
inline const compoundrec& figurescompound(const Calc& c) { return anycalculated(c) ? c.resultcompound : c.curcompound; }

struct ReadoutScratch {
    explicit ReadoutScratch(Session& s)
        : session(s), calc(std::make_unique<Calc>(s.calc)),
          engine{s.project, *calc, s.databases, report, s.platform, *s.calcwindow, s.road, s.window.unittypes, {}} {
        // The routines work on the unit results, and so on their compound.
        calc->curcompound = figurescompound(s.calc);
    }
    Session& session;
    Report report;
    std::unique_ptr<Calc> calc;
    Engine engine;
};

} // namespace tarven::sheet
