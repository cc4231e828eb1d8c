#include "treatment/mixedbasin.h"

#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/road.h"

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

void handonbasinair(Engine& e, int unit, double covercode, double Qa, double Q, double T, double cair) {
    if (covercode != 1 || !(Qa > 0)) return;
    Calc& calc = e.calc;
    const double mw = calc.curcompound.mw;
    if (mw > 0)
        calc.unitresults[static_cast<std::size_t>(unit)].yout =
            static_cast<float>(Q * calc.inletconc * calc.unitfe / (Qa * cair * mw));
    linkventflow(e, unit, Qa, T);
}

} // namespace tarven
