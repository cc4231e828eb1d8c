// A small project for the optimization window's logic: a collection unit,
// a biological unit fed back by a flow diversion, and two compounds, with
// the calculation replaced by a stub the case chooses.
#pragma once

#include "analysis/optimizer.h"
#include "core/project.h"
#include "engine/calc.h"
#include "estimation/databases.h"
#include "platform/headless.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarven::testing {

struct OptimizerWorld {
    platform::HeadlessPlatform headless;
    Databases databases;
    Project project;
    Calc calc{databases.unifac};
    int calculations = 0;
    // What a calculation does; counts the runs when empty.
    std::function<void()> stub;
    // The wastes whose dissolved solids the optimizer said it wrote.
    std::vector<int> wastesshown;
    analysis::Optimizer optimizer{analysis::OptimizeContext{project, calc, databases.unifac, headless.platform(),
                                                            [this] {
                                                                ++calculations;
                                                                if (calc.stopflag == 1) return;
                                                                if (stub) stub();
                                                            },
                                                            "", nullptr, nullptr,
                                                            [this](int n) { wastesshown.push_back(n); }}};

    OptimizerWorld() {
        // Unit 3: a collection unit (type 5); unit 5: an aerated basin (type
        // 28), the exit; unit 7: the diversion that returns flow to unit 5.
        unitrec& drain = project.units[3];
        drain.name = "drain";
        drain.type = 5;
        drain.wflow = 2;
        unitrec& basin = project.units[5];
        basin.name = "basin";
        basin.type = 28;
        basin.wflow = 10;
        basin.rad = 20;
        basin.cmr = 10;
        basin.cmarea = 50;
        basin.vent = 2;
        basin.leng = 20;
        basin.rsv2 = 0.001f;
        basin.endunit = 5;
        unitrec& diversion = project.units[7];
        diversion.name = "recycle";
        diversion.type = 47;
        diversion.startunit = 5;
        diversion.endunit = 5;
        diversion.rsv4 = 0.3f;
        diversion.twastef = 4;
        project.unitcount = 7;
        project.compounds[1].number = 4;
        project.compounds[1].name = fixedText("benzene", 40);
        project.compounds[1].hl = 5.5e-3f;
        project.compounds[1].kmax = 20;
        project.compounds[1].k1 = 2;
        project.compounds[2].number = 7;
        project.compounds[2].name = fixedText("toluene", 40);
        project.compounds[2].hl = 6.6e-3f;
        project.compounds[2].kmax = 30;
        project.compounds[2].k1 = 3;
        project.wastes[1].dissolved = 400;
        project.wastecount = 1;
        calc.compoundindex = 1;
        calc.curcompound = project.compounds[1];
    }

    analysis::OptimizeForm& form() { return optimizer.form; }
};

} // namespace tarven::testing
