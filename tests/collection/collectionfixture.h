// The engine's small world with the collection library's entries on its
// road and a benzene-like current compound whose properties at 25 C are the
// stored ones (no Antoine slope): Dl 8.8e-6 and Dv 0.088 cm2/s, Henry's law
// 0.0055 atm-m3/mol, molecular weight 78.11.
#pragma once

#include "collection/register.h"
#include "engine/enginefixture.h"

#include <string>
#include <vector>

namespace tarven::testing {

struct CollectionWorld : EngineWorld {
    CollectionWorld() {
        registercollection(road);
        compoundrec& c = calc.curcompound;
        c.name = fixedText("benzene", 40);
        c.number = 4;
        c.mw = 78.11f;
        c.dl = 8.8e-6f;
        c.dv = 0.088f;
        c.hl = 0.0055f;
    }

    // The report lines written since the buffer was last emptied.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= report.reportcount; ++i) out.push_back(report.line(i));
        return out;
    }
    void details() {
        report.printdetails = 1;
        report.reportcount = 0;
    }
};

} // namespace tarven::testing
