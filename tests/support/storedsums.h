// A stand-in for the system sums over all compounds: the calculation runs as
// the real preparation runs it (the Update calculation of compound 1, then
// every list position), but the sums each position gets are the ones a test
// put into `found`. Tests that need no calculation set `stored` and mark the
// sums current.
#pragma once

#include "core/project.h"
#include "engine/driver.h"
#include "engine/system.h"
#include "reports/summaries/systemsums.h"

#include <array>
#include <cstddef>

namespace tarven::testing {

class StoredSums : public reports::SystemSums {
public:
    // What the calculation "finds" for list position i.
    std::array<reports::compoundsumrec, lastResultUnit + 1> found{};
    // What the preparation stored for list position i.
    std::array<reports::compoundsumrec, lastResultUnit + 1> stored{};
    // How often the preparation calculated.
    int runs = 0;

    void setsums(Engine& e, int count) override {
        if (e.project.sumsvalid == 2) return;
        ++runs;
        e.calc.compoundindex = 1;
        e.calc.curcompound = e.project.compounds[1];
        totalcalculate(e);
        for (int i = 1; i <= count && i <= lastCompound; ++i) {
            clearhead(e.calc);
            calccompounds(e, i);
            stored[at(i)] = e.calc.curcompound.number < 1 ? reports::compoundsumrec{} : found[at(i)];
        }
        e.project.sumsvalid = 2;
    }
    reports::compoundsumrec sums(int i) const override { return i >= 0 && i <= lastResultUnit ? stored[at(i)] : reports::compoundsumrec{}; }
    reports::compoundsumrec findsums(Engine& e) override { return found[at(e.calc.compoundindex)]; }
    // The DIVERT inlets of the unit: their flows, and their loads of the
    // current compound (flow x concentration / 1000).
    void wastescan(const Project& project, const Calc& calc, int unit, double& load, double& flow) const override {
        load = 0;
        flow = 0;
        if (unit < 0 || unit > maxUnits) return;
        const unitrec& u = project.units[static_cast<std::size_t>(unit)];
        for (int w : {u.waste, u.waste2, u.waste3}) {
            if (w < 0 || w > lastWaste) continue;
            const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
            if (waste.code.str().compare(0, 6, "DIVERT") != 0) continue;
            flow += waste.flow;
            const int k = calc.compoundindex >= 0 && calc.compoundindex <= 100 ? calc.compoundindex : 0;
            load += static_cast<double>(waste.flow) * waste.conc[static_cast<std::size_t>(k)] / 1000;
        }
    }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastResultUnit ? i : 0); }
};

} // namespace tarven::testing
