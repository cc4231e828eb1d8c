/*
 * A no-op body: all four arguments come back to the caller unchanged.
 */
#include "treatment/ventcalls.h"

namespace tarven {

void unitlinkventflow(Engine& e, std::int16_t& unit, double& gasflow, double& T) {
    (void)e, (void)unit, (void)gasflow, (void)T;
}

} // namespace tarven
