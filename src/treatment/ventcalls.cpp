#include "treatment/ventcalls.h"

namespace tarven {

void unitventaddition(Project& project, Calc& calc, Report& report, std::int16_t& unit, int mode, double& conc,
                      double flow, double volume, double& air, double& out) {
    (void)project, (void)calc, (void)report, (void)unit, (void)mode, (void)conc, (void)flow, (void)volume, (void)air,
        (void)out;
}

void unitlinkventflow(Project& project, Calc& calc, std::int16_t& unit, double gasflow, double T) {
    (void)project, (void)calc, (void)unit, (void)gasflow, (void)T;
}

} // namespace tarven
