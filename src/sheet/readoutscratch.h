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

struct ReadoutScratch {
    explicit ReadoutScratch(Session& s)
        : session(s), calc(std::make_unique<Calc>(s.calc)),
          engine{s.project, *calc, s.databases, report, s.platform, *s.calcwindow, s.road, s.window.unittypes, {}} {}
    Session& session;
    Report report;
    std::unique_ptr<Calc> calc;
    Engine engine;
};

} // namespace tarven::sheet
