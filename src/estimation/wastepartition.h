#pragma once
// The vapour over a waste liquid that may carry an oil phase: the total and
// partial pressures, the vapour's mean molecular weight and the liquid's
// density. An aqueous waste follows Henry's law; a waste with oil is split
// into a water phase and an oil phase by UNIFAC activity coefficients, and
// its vapour then follows Raoult's law with the activities of the phases.

#include "core/project.h"
#include "estimation/estimation.h"
#include "unifac/mixture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarven {

// Where the oil phase comes from (the oil-source result).
inline constexpr std::int16_t kOilFromReference = 33; // the reference oil of the compound database
inline constexpr std::int16_t kOilFromCompound = 100; // a project compound named "OIL..."
// Molecular weight the reference oil counts with (g/mol).
inline constexpr double kReferenceOilMw = 142.0;
// Passes of the liquid-liquid split.
inline constexpr int kPartitionPasses = 20;

// The two-phase split of one call as its passes left it: what the report
// table shows. Mixture components 1..count: the project compounds of the
// waste that the mixture holds, in slot order, then water, then the
// reference oil when it stands in for the oil.
struct PhaseSplit {
    static constexpr int kSlots = unifac::kMaxComponents + 1;
    using Values = std::array<double, kSlots>;

    int count = 0;
    int water = 0; // the water component
    int oil = 0;   // the oil component: the oil compound or the reference oil
    // The project compound of each component; 0 for water and the reference oil.
    std::array<int, kSlots> slot{};
    // The name the table gives each component (40 characters).
    std::array<std::string, kSlots> name{};
    // Moles per 100 g of liquid in all, in the water phase and in the oil
    // phase; mole fractions and activity coefficients of the two phases; pure
    // vapour pressure (atm), Henry's law constant (atm-m3/mol) and molecular
    // weight.
    Values n{}, nw{}, no{}, xw{}, xo{}, gw{}, go{}, P{}, H{}, m{};
    // The phase fractions after the pass before the last.
    Values xwBefore{}, xoBefore{};
    double Nw = 0, No = 0; // phase totals
    double Mo = 0;         // molecular weight of the oil phase
    // Passes done: all of them, or those before the first for which UNIFAC
    // gave no activity coefficients.
    int passes = 0;
    bool aqueous = false; // the water phase holds more than 1000 times the oil phase's moles
    // Project compounds with a concentration in the waste that the mixture
    // does not hold (no database record with a group code, or beyond the
    // components and groups the engine takes); each keeps its Raoult estimate.
    struct LeftOut {
        int slot = 0;
        std::string name;
    };
    std::vector<LeftOut> leftout;
};

// The vapour over waste `waste` (1 to 100 of project.wastes; any other number
// only sets compoundpressure to 0) whose liquid holds the mass fraction
// `oilfraction` of oil, for project compound `compoundindex`:
//   waterpressure, totalpressure, compoundpressure  atm
//   density   lb/gal
//   vapourmw  g/mol
//   oilsource kOilFromReference or kOilFromCompound
// An oil fraction of 0 or exactly 30 takes the aqueous estimate: Henry's law
// for the compounds plus the vapour pressure of water, density 8.22 lb/gal,
// waterpressure left as it was. Otherwise the compounds are split between
// water and oil over twenty passes.
//
// Reads the waste, project compounds 1 to 100 and record 763 of the compound
// database (the reference oil, used when no project compound's name begins
// with "OIL"). Writes the bulk-oil concentration of the oil compound into
// the waste, overwrites ctx.mixture and work-list entry 15, and restores
// ctx.curcompound. While ctx.report.printdetails is 1 the split writes its
// table. Inconsistent wastes are told through ctx.messages and the procedure
// goes on with a substitute. `split`, when given, receives the phase split.
void wastepartition(EstimationContext& ctx, Project& project, int compoundindex, int waste, double oilfraction,
                    double& waterpressure, double& totalpressure, double& compoundpressure, double& density,
                    double& vapourmw, std::int16_t& oilsource, PhaseSplit* split = nullptr);

// The partitioning table of a split: the summary lines, one line per
// component, the three total lines, the compounds left out, and "#".
void partitionreport(Report& report, const PhaseSplit& split);

} // namespace tarven
