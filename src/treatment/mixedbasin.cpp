#include "treatment/mixedbasin.h"

#include "core/numtext.h"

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

} // namespace tarven
