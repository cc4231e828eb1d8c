#include "treatment/gasunit.h"

#include "core/idealgas.h"
#include "collection/linkgas.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "treatment/frame.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kMolarVolume = gasMolarVolume; // cm3/mol at 0 C
constexpr float kHeight = 10;          // the unit's source height for the dispersion, m

} // namespace

void gasunitmodel(Engine& e, std::int16_t& unit) {
    if (unit < 1 || unit > lastResultUnit) return;
    Calc& c = e.calc;
    ventinflow(e, unit);
    unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];
    double eff = u.leng;
    if (eff > 1) {
        roadmessageonce(e, "gasunitefficiency " + std::to_string(unit),
                        "The removal efficiency of the gas-phase unit (unit" + numtext(unit) + ") is above 1: " +
                            fmtnum(eff) + " is read as a percentage.",
                        "Gas-phase unit");
        eff /= 100;
    }
    eff = std::clamp(eff, 0.0, 1.0);
    const double Cg = r.vup;       // g/s
    const double Tg = r.gastempin; // C
    double Qg = (Tg + gasZeroC) * r.gmup * kMolarVolume / gasZeroC; // cm3/s

    u.vent = static_cast<float>(Qg);
    u.uvent = 0;
    u.temp = static_cast<float>(Tg);
    r.gmvent = r.gmup;
    // The gas leaving is the gas arriving, less the compound removed.
    r.gmout = r.gmup;
    r.ventgas = static_cast<float>(Qg);
    r.gastemp = static_cast<float>(Tg);
    r.gmwater = r.gmwaterin;
    r.gmdry = r.gmdryin;

    r.econtrol = Cg * eff;
    r.cout = 0;
    r.vout = (1 - eff) * Cg;
    r.yvent = (1 - eff) * r.yup;
    r.yout = r.yvent;
    std::int16_t link = -1;
    runstep(e.road.steps.ventoutflow, e, unit, Qg, link);

    const double fnc = r.gmup > 0 ? static_cast<double>(r.gmdryin) / r.gmup : 0;
    std::fill(c.resultlist.begin() + 170, c.resultlist.begin() + 193, 0.0);
    listresults10(c, {Qg, fnc, r.e, eff, Qg, r.yvent, 0, 0, 0, 0});

    // The compound the gas brings is the unit's addition, and all of it
    // leaves with the gas, to the control device or on: its whole share of
    // the unit's load, not only the part that is not removed (with 1 - eff
    // the stream balance passed the removed part on in the water as well).
    // Water that reaches the unit passes on as it came.
    r.feunit = gasborneshare(r, Cg, Cg);
    r.crem = 0;
    r.area = 0;
    r.srcheight = kHeight;
}

} // namespace tarven
