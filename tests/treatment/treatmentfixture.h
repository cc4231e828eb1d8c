// One treatment unit and one compound, with every object a treatment model
// works on, and the check that a model left only finite numbers behind.
// The compound has both biorates set (every shipped compound has them at 0).
#pragma once

#include "core/fixedrec.h"
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"
#include "engine/road.h"
#include "engine/resultrec.h"
#include "estimation/databases.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {

// The compound of the treatment cases (treatment_reference.py): benzene's
// Henry's law constant, vapour pressure, diffusivities and log Kow at 25 C,
// with K1 2 L/g-h and Kmax 20 mg/g-h.
inline void fixturecompound(compoundrec& c) {
    c.number = 4;
    c.name = fixedText("benzene", 40);
    c.mw = 78.11f;
    c.hl = 5.5e-3f;
    c.vp25 = 95.2f;
    c.dl = 9.8e-6f;
    c.dv = 0.088f;
    c.logkow = 2.13f;
    c.k1 = 2.0f;
    c.kmax = 20.0f;
}

struct TreatmentWorld {
    platform::HeadlessPlatform headless;
    Project project;
    Databases databases;
    Report report;
    Calc calc{databases.unifac};
    RecordingCalcWindow window;
    Road road;
    std::vector<std::string> typenames;

    Engine engine() { return Engine{project, calc, databases, report, headless.platform(), window, road, typenames, {}}; }

    TreatmentWorld() {
        project.generalSettings().windSpeed() = 335.3f;
        fixturecompound(calc.curcompound);
        project.compounds[1] = calc.curcompound;
        calc.compoundindex = 1;
    }

    // Unit n of a type, its own exit, carrying `cin` g/s in `flow` L/s.
    unitrec& unit(int n, int type, double cin, float flow) {
        unitrec& u = project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.endunit = static_cast<std::int16_t>(n);
        u.wflow = flow;
        u.pH = 7;
        if (n > project.unitcount) project.unitcount = static_cast<std::int16_t>(n);
        results(n).cin = cin;
        results(n).uwflow = flow;
        calc.currentunit = static_cast<std::int16_t>(n);
        return u;
    }
    // Vent link n (type 16) from unit `from` to unit `to`.
    unitrec& ventlink(int n, int from, int to) {
        unitrec& link = project.units[static_cast<std::size_t>(n)];
        link.type = 16;
        link.startunit = static_cast<std::int16_t>(from);
        link.endunit = static_cast<std::int16_t>(to);
        if (n > project.unitcount) project.unitcount = static_cast<std::int16_t>(n);
        return link;
    }
    resultrec& results(int n) { return calc.unitresults[static_cast<std::size_t>(n)]; }
    // parmlist elements of the unit being calculated.
    void parms(std::initializer_list<std::pair<int, double>> values) {
        for (const auto& [k, v] : values) calc.parmlist[static_cast<std::size_t>(k)] = v;
    }
};

inline std::unique_ptr<TreatmentWorld> makeTreatmentWorld() { return std::make_unique<TreatmentWorld>(); }

// Runs one model on unit n and checks that every slot of the unit's results
// and every element of resultlist is finite afterwards.
inline void runmodelfinite(TreatmentWorld& w, int n,
                           const std::function<void(TreatmentWorld&, std::int16_t&)>& model) {
    std::int16_t unit = static_cast<std::int16_t>(n);
    model(w, unit);
    const resultrec& r = w.results(n);
    for (const ResultSlot& s : resultslots())
        EXPECT_TRUE(std::isfinite(slotvalue(r, s.slot))) << "unit " << n << " slot " << s.slot << " " << s.name;
    for (std::size_t i = 0; i < w.calc.resultlist.size(); ++i)
        EXPECT_TRUE(std::isfinite(w.calc.resultlist[i])) << "resultlist " << i;
    EXPECT_TRUE(std::isfinite(w.calc.unitfe));
    EXPECT_TRUE(std::isfinite(w.calc.controleff));
}

// The report lines written so far, in order.
inline std::vector<std::string> reportedlines(const Report& report) {
    return {report.reportlines.begin() + 1, report.reportlines.begin() + 1 + report.reportcount};
}

} // namespace tarven::testing
