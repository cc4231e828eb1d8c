// The records the unit material balance reads, as the last calculation left
// them in the run's state: the air-flow network nodes of Calc::ventrec and
// the organic nitrogen of the livestock nitrogen balance.
#pragma once

#include "reports/unitbalance/unitbalance.h"

namespace tarven {
class Session;
}

namespace tarven::app {

class CalcBalanceRecords : public reports::BalanceRecords {
public:
    explicit CalcBalanceRecords(Session& session) : session_(session) {}

    // Unit u's vent record: the load carried in its vent conduit, the mole
    // fraction of the compound in the gas it passes on, the node residual and
    // the line state.
    reports::ventnode node(int unit) const override;
    // The nitrogen balance's own organic-nitrogen inflow of the unit (NOC
    // wastes plus the units ending at it), which also leaves tknadded and
    // tknconc set.
    double nocload(const Project& project, Calc& calc, int unit) override;

private:
    Session& session_;
};

} // namespace tarven::app
