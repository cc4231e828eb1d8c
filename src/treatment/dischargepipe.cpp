#include "treatment/dischargepipe.h"

#include "collection/stage.h"
#include "core/numtext.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "treatment/frame.h"

#include <algorithm>

namespace tarven {

namespace {

// The general sorption option that keeps the sorbed compound from the air.
constexpr int kSorptionOn = 1;
// Mode of the waste drop: an open pipe pouring a unit's flow.
constexpr std::int16_t kOpenPipe = 1;

} // namespace

void dischargepipemodel(Engine& e, std::int16_t& unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;

    // No end for a unit without flow: the drop works with a flow of 0.
    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    r.area = 0;
    calc.parmlist[5] = 1000000.0 * in.flow;

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, in.temp, unit);

    double solids = 0, biomass = 0, oil = 0, dissolved = 0;
    sumupstream(project, &calc, unit, solids, biomass, oil, dissolved);
    calc.inletsolids = solids + biomass + oil;

    const double fsolids = r.fsolids, fbiomass = r.fsludge, foil = r.foil;
    const double sorbed = fsolids + fbiomass + foil;
    // Shares that add up to more than the whole leave nothing free, never
    // less than nothing.
    calc.parmlist[6] = project.generalSettings().modelOption() == kSorptionOn ? std::clamp(1.0 - sorbed, 0.0, 1.0)
                                                                              : 1.0;
    wastedrop(e, unit, kOpenPipe);

    if (report.printdetails != 1) return;
    report.printline("Flow from open discharge pipe over surface");
    report.printline("__Sorption partitioning of component_______");
    report.printline("    The fraction sorbed on solids and oil is " + fmtnum(sorbed) + ".");
    report.printline("   solids fraction sorbed   " + fmtnum(fsolids));
    report.printline("   biomass fraction sorbed  " + fmtnum(fbiomass));
    report.printline("   oil fraction sorbed      " + fmtnum(foil));
}

} // namespace tarven
