/*
 * Books what the drop of water into a drain hub strips into the air passing its opening, and in
 * which direction that gas goes. Four of the entry points only print a heading and then call
 * drainhubmodel, which does the work for the whole family. It takes the unit's waste flow first,
 * runs one equilibrium stage if both water and vent air are present, and writes the outcome to the
 * unit's results. The sign of the vent decides whether the stripped compound is booked as emission
 * or as gas going down the line.
 */
#include "collection/hubs.h"

#include "collection/stage.h"
#include "collection/unitaccess.h"
#include "core/numtext.h"
#include "engine/water.h"

#include <cmath>
#include <cstddef>

namespace tarven {

void drainhubmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);

    float F = 0;
    std::int16_t gaswaste = -1;
    wasteinflow(e, unit, F, gaswaste);
    // Cleared up front because a unit with flow but a vent of 0 enters none of the branches below
    // and must not keep an earlier pass's values.
    r.fevent = 0;
    r.yvent = 0;
    const float vent = u.vent;

    if (F > 0 && vent != 0) {
        // Grams per second over litres per second, then over 1000 g of water per litre: 0.02 g/s
        // in 2 L/s gives 0.00001 g/g.
        const double X0 = (static_cast<double>(r.cwaste) - r.ewaste) / F / 1000.0;
        // Headspace gas on its way out already carries yin; outside air drawn in starts without
        // the compound.
        const double Y0 = vent < 0 ? r.yin : 0.0;
        double Xo = 0, Yo = 0, N = 0;
        // The gas through the opening as the air-flow network counts it, so
        // that what the stage strips is what the hub's balance books (the
        // vent's gas is its mole fraction times gmvent); without a network
        // flow, the vent flow at the unit's temperature.
        if (r.gmvent != 0) {
            N = std::fabs(r.gmvent);
            r.fevent = headspacestage(e.calc, F * 1000.0, N, r.koc, X0, Xo, Y0, Yo, 1);
        } else {
            r.fevent = 
                headspaceloss(e.calc, F * 1000.0, std::fabs(vent), r.koc, u.temp, X0, Xo, Y0, Yo, N, 1);
        }
        if (stepdetails(e)) {
            Report& rep = e.report;
            rep.printline(" Equilibrium partitioning in drain drop hub is assumed.");
            rep.printline("   Total drain flow is " + numtext(F) + " l/s.");
            rep.printline("   Weight fraction down is " + numtext(static_cast<float>(X0)));
            rep.printline("   Gas concentration in " + numtext(static_cast<float>(Y0)) + " mol fraction.");
            rep.printline("   Gas flow " + numtext(std::fabs(vent) / 1000.0f) + " L/s");
            rep.printline("   Weight fraction out at base of drop is " + numtext(static_cast<float>(Xo)));
            rep.printline("   fraction transferred in the drain drop from hub is " + formatmask(r.fevent, "#.######"));
        }
        const double MW = e.calc.curcompound.mw;
        if (vent < 0) {
            // Mole fraction times mol/s times molecular weight gives g/s. The vent and inlet rates
            // are negative for gas moving up and out.
            r.ehub = Yo * N * MW;
            r.vvent = -r.ehub;
            r.yvent = Yo;
            r.yin = Y0;
            r.vin = -(Y0 * N * MW);
        } else {
            r.ehub = 0;
            r.vvent = 0;
            r.yvent = 0;
            r.yin = Yo;
            r.vin = Yo * N * MW;
        }
    } else if (u.open == 1 && F == 0) {
        r.vvent = 0;
        r.yvent = 0;
        r.cvent = 0;
        r.vin = 0;
        r.yin = 0;
        r.gmvent = 0;
    } else if (vent < 0) {
        // No water, so no stage ran: the gas leaves at the headspace's own fraction, replacing the
        // 0 set above.
        r.yvent = r.yin;
    }
}

void coveredhubmodel(Engine& e, std::int16_t& unit) {
    if (stepdetails(e)) {
        e.report.printline(" ");
        e.report.printline("Covered drain hub.  UNIT:" + numtext(unit));
    }
    drainhubmodel(e, unit);
}

void manholemodel(Engine& e, std::int16_t& unit) {
    if (stepdetails(e)) e.report.printline("Manhole cover loss due to wind effect and density.  UNIT: " + numtext(unit));
    drainhubmodel(e, unit);
}

void areadrainmodel(Engine& e, std::int16_t& unit) {
    // The unit number is checked here too, since the vent is read before drainhubmodel makes its
    // own check.
    if (stepdetails(e) && collectionunit(unit)) {
        e.report.printline("Opening in systen, area drain or open sump. UNIT: " + numtext(unit));
        // Negated so that leaving gas prints as positive: a vent of -500 shows 500.
        e.report.printline("  The vent exit rate is " +
                           fmtnum(-unitof(e, unit).vent));
    }
    drainhubmodel(e, unit);
}

void sealedheadspacemodel(Engine& e, std::int16_t& unit) {
    if (stepdetails(e)) e.report.printline(" sealed headspace unit.  UNIT: " + numtext(unit));
    drainhubmodel(e, unit);
}

} // namespace tarven
