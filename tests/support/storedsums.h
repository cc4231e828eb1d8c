// A stand-in for the system sums over all compounds: the calculation runs as
// the real preparation runs it (the Update calculation of compound 1, then
// every list position), but the sums each position gets are the ones a test
// put into `found`. Tests that need no calculation set `stored` and mark the
// sums current.
#pragma once

#include "core/project.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "engine/system.h"
#include "reports/summaries/systemsums.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tarven::testing {

class StoredSums : public reports::SystemSums {
public:
    // What the calculation "finds" for list position i.
    std::array<reports::compoundsumrec, lastResultUnit + 1> found{};
    // What the preparation stored for list position i.
    std::array<reports::compoundsumrec, lastResultUnit + 1> stored{};
    // How often the preparation calculated.
    int runs = 0;
    // The column map as a test sets it: units[c] is the unit of column c
    // (element 0 unused), values[i][c] list position i's values there.
    std::vector<std::int16_t> units{0};
    std::map<std::pair<int, int>, reports::sumcolumn> values;

    // Gives unit `unit` the next column; returns the column.
    int addcolumn(std::int16_t unit) {
        units.push_back(unit);
        return static_cast<int>(units.size()) - 1;
    }
    // Position i's values in column c; its emission is added to position 0's.
    void setcolumn(int i, int c, const reports::sumcolumn& v) {
        values[{i, c}] = v;
        values[{0, c}].colemission += v.colemission;
    }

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
    void wastescan(const Project& project, const Calc& calc, int unit, double& load, double& flow) const override {
        WASTESCAN(project, calc, unit, load, flow);
    }
    int columncount() const override { return static_cast<int>(units.size()) - 1; }
    std::int16_t colunit(int c) const override {
        return c >= 1 && c < static_cast<int>(units.size()) ? units[static_cast<std::size_t>(c)] : std::int16_t{0};
    }
    reports::sumcolumn column(int i, int c) const override {
        const auto it = values.find({i, c});
        return it == values.end() ? reports::sumcolumn{} : it->second;
    }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastResultUnit ? i : 0); }
};

} // namespace tarven::testing
