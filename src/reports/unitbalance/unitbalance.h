// The unit material balance of the current compound: for every unit what
// entered in the liquid and the gas against what left, the losses by path
// with the error of the whole balance, for ammonia the nitrogen balance and
// the nitrogen compounds emitted, and the headspace gas flows and mole
// fractions. It reads the stored results of the last calculation only.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "reports/summaries/frame.h"

#include <cstdint>

namespace tarven::reports {

// What the report reads of a unit's node in the collection air-flow network.
struct ventnode {
    float ventconduitload = 0; // g/s carried out through the unit's vent duct
    float ygas = 0;            // mole fraction of the compound in the gas a condenser passes to its vent node
    float residual = 0;        // cm3/s, flow imbalance of the node
    std::int16_t nodestate = 0; // node state 0 to 3
};

// The records the report reads that the air-flow network and the nitrogen
// balance keep.
class BalanceRecords {
public:
    virtual ~BalanceRecords() = default;
    // The node of unit 0 to 401 (zeros for other numbers).
    virtual ventnode node(int unit) const = 0;
    // The organic nitrogen (g/s as N) that the unit's inlet wastes tagged
    // "NOC" bring; leaves the nitrogen entering the unit in the nitrogen
    // working state.
    virtual double nocload(const Project& project, Calc& calc, int unit) = 0;
};

// The compound load (g/s) of the unit's inlet wastes whose tag holds "GAS":
// each such waste's flow (L/s) as gas at its temperature, 22.4 L/mol at
// 273.16 K, times its concentration of the current compound (ppm by volume)
// and the compound's molecular weight. The loads of all GAS inlets are added;
// a waste at or below -273.16 C adds nothing.
double gasmatbal(const Project& project, const Calc& calc, int unit);

// The View-menu item "material balance" (cmdmatbal): writes the report
// "UNIT MATERIAL BALANCE" from line 1 and shows the report window, unless a
// batch mode runs; in a batch mode the report of ammonia ends after the
// nitrogen compound emissions.
void unitmaterialbalance(ReportContext& c, BalanceRecords& records);

// The View-menu item: the stored results may be of another compound (the
// last of a summary over all compounds, or the one selected before), so the
// current compound is calculated first, as "Update" does, and its balance
// written from those results. With no compound chosen yet, project
// compound 1 is.
void cmdmatbal(ReportContext& c, BalanceRecords& records);

} // namespace tarven::reports
