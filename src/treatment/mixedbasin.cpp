#include "treatment/mixedbasin.h"

#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/road.h"

#include <algorithm>
#include <cstddef>

namespace tarven {

int basinventmode(double flowmode, double volume) {
    return volume == 0 || roundhalfeven(flowmode) == 0 ? 0 : 1;
}

void diffusedairlines(Report& report, double Qa, double hl, double cair, double V, double kd) {
    report.printline("kdiff (/hr) = air * hl * airdens / vol");
    report.printline("    The air rate is " + fmtnum(Qa) + " L per hr.");
    report.printline("    The Henry's law constant for air stripping is " + fmtnum(hl) + " atm-m3/gm mol.");
    report.printline("    The air density is " + fmtnum(cair) + " g-m/m3.");
    report.printline("    The volume of the system is " + fmtnum(V) + " L.");
    report.printline("    The rate constant for submerged bubbles is " + fmtnum(kd) + " per hr.");
}

void handonbasinair(Engine& e, int unit, const BasinCover& cover, double Qa, double T) {
    if (!cover.covered) return;
    const double gas = std::max(0.0, Qa) + cover.sweep / litresPerHourPerM3s; // m3/s
    // Without air through it the basin gives off nothing: its first link
    // carries its design flow of outside air (the link's sheet says why).
    if (gas > 0) linkventflow(e, unit, gas, T);
}

} // namespace tarven
