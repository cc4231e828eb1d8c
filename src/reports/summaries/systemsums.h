// The sums of every project compound over the whole system, as the reports
// over all compounds read them. EngineSums gives the calculation's own sums
// (engine/sums.h); tests may put a stand-in in its place.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/road.h"
#include "engine/sums.h"

#include <string>

namespace tarven::reports {

using tarven::compoundsumrec;
using tarven::sumcolumn;

class SystemSums {
public:
    virtual ~SystemSums() = default;

    // Whether the stored sums are those of the project as it stands, over
    // list positions 1 to `count` (sumsvalid set to 0 when not).
    virtual bool current(Project& project, int /*count*/) { return project.sumsvalid == 2; }
    // The all-compound preparation over list positions 1 to `count`: returns
    // at once while the sums are current; otherwise calculates
    // compound 1 with the Update calculation, then every position with
    // calccompounds, stores each one's sums and sets sumsvalid to 2.
    virtual void setsums(Engine& e, int count) = 0;
    // The stored sums of list position i (zeros outside the table).
    virtual compoundsumrec sums(int i) const = 0;
    // Where and on what the calculation of list position i stopped: such a
    // compound has no figures. Empty when it ran to its end.
    virtual std::string stopped(int /*i*/) const { return {}; }
    // The sums of the current compound from the unit results as the last
    // calculation left them.
    virtual compoundsumrec findsums(Engine& e) = 0;
    // The load (g/s of the current compound) and flow (L/s) of the unit's
    // inlet wastes whose tag begins "DIVERT"; both 0 without such inlets.
    virtual void wastescan(const Project& project, const Calc& calc, int unit, double& load,
                           double& flow) const = 0;
    // The column map of the emitting units: the columns in use (numbered from
    // 1, in the order the units first emitted), the unit of column c (0 for
    // none) and the values of list position i in column c (position 0: only
    // the emission summed over the compounds; zeros outside the table).
    virtual int columncount() const = 0;
    virtual std::int16_t colunit(int c) const = 0;
    virtual sumcolumn column(int i, int c) const = 0;
};

// The calculation's sums, kept in `table` (the session's compoundsums).
class EngineSums : public SystemSums {
public:
    explicit EngineSums(CompoundSums& table, SumsThreads threads = {}) : table_(table), threads_(threads) {}

    bool current(Project& project, int count) override { return sumscurrent(project, count); }
    void setsums(Engine& e, int count) override { tarven::setsums(e, table_, count, threads_); }
    compoundsumrec sums(int i) const override { return table_.sums(i); }
    std::string stopped(int i) const override { return table_.stopped(i); }
    compoundsumrec findsums(Engine& e) override { return tarven::findsums(e.project, e.calc); }
    void wastescan(const Project& project, const Calc& calc, int unit, double& load, double& flow) const override {
        WASTESCAN(project, calc, unit, load, flow);
    }
    int columncount() const override { return table_.columncount(); }
    std::int16_t colunit(int c) const override { return table_.colunit(c); }
    sumcolumn column(int i, int c) const override { return table_.column(i, c); }

private:
    CompoundSums& table_;
    SumsThreads threads_;
};

} // namespace tarven::reports
