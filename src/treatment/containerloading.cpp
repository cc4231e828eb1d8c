/*
 * Estimates the share of a compound lost to the air when waste liquid is filled into containers
 * and held there. The container kind fixes a saturation factor and a nominal height and area; the
 * oil split and the compound's properties then give the vapour pressure that drives the loading
 * loss. That loss and a fixed spill share add up to calc.unitfe, which goes to the result store.
 * Report lines are written along the way and feed nothing back.
 */
#include "treatment/containerloading.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "treatment/frame.h"
#include "treatment/storagevapour.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarven {

namespace {

// Container kinds of element 3.
constexpr double kBarrels = 0, kTrucks = 1, kRailCars = 2, kShips = 3, kBarges = 4;

constexpr double kGramsPerPound = 453.6;
constexpr double kLitresPerGallon = 3.785;
constexpr double kVolatilized = 0.5; // share of a spill that volatilizes

// The kind's saturation factor S, the height h and area a handed to the
// result store.
struct Loading {
    double S = 0, h = 0, a = 0;
};

// Trucks and rail cars: the first service that applies.
double servicefactor(bool splash, bool clean, bool dedicated, bool balance) {
    // The order decides when several services are set: clean comes before dedicated, and both
    // before vapour balance. A submerged truck that is both clean and in dedicated service gets
    // 0.5, not 0.6, and vapour balance counts only where neither of the others is set.
    if (!splash && clean) return 0.5;
    if (splash && clean) return 1.45;
    if (!splash && dedicated) return 0.6;
    if (splash && dedicated) return 1.45;
    if (balance) return 1.0;
    return 0;
}

} // namespace

void containerloadingmodel(Engine& e, std::int16_t& unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const bool details = report.printdetails == 1;

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double n = in.count, C = in.conc, Q = in.flow, T = in.temp;
    const auto& p = calc.parmlist;
    const double kind = p[3], Vc = p[4];
    double t = p[5];
    const bool sealed = p[6] == 1, splash = p[7] == 1;
    const double MWliq = std::max(p[8], kWaterLiquidMw);
    const bool clean = p[9] == 1, dedicated = p[10] == 1, balance = p[11] == 1;

    Loading k;
    std::vector<std::string> kindlines;
    if (kind == kBarrels) {
        k = {1.45, 1, n};
        kindlines = {"The containers are barrels with splash filling."};
    } else if (kind == kTrucks || kind == kRailCars) {
        k = {servicefactor(splash, clean, dedicated, balance), 1, 30.0 * n};
        if (kind == kTrucks)
            kindlines = {"The containers are tank trucks.",
                         splash ? "The trucks are splash loaded." : "The trucks are submerged loaded."};
        else
            kindlines = {"The containers are rail tanks.",
                         splash ? "The tanks are splash loaded." : "The tanks are submerged loaded."};
    } else if (kind == kShips) {
        k = {0.2, 10, 10};
        kindlines = {"The transport/storage are marine ships.", "The ships are assumed to be submerged loading."};
    } else if (kind == kBarges) {
        k = {0.5, 5, 10};
        kindlines = {"The transport/storage are barges.", "The barges are assumed to be submerged loading."};
    }
    // With half of a spill volatilizing, the storage share becomes 0.0001 * 0.5 = 0.00005 for
    // barrels and 0.000005 for the other kinds.
    const double sf = kind == kBarrels ? 0.0001 : 0.00001;

    if (details) {
        for (const std::string& line : kindlines) report.printline(line);
        report.printline(sealed ? "The unit is sealed after loading." : "The unit is not sealed after loading.");
        if (clean) report.printline("The unit is clean before loading.");
        if (dedicated) report.printline("The unit is in dedicated service.");
        if (balance) report.printline("The unit is has vapor balance service.");
    }

    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double fo = 0, Koil = 0, ratio = 0, phi = 0, a = 0;
    oilpartition(ctx, project, fo, Koil, ratio, phi, unit, a, T);
    // Cleared before the early returns, so that a unit that ends there does not keep the fraction
    // of an earlier calculation.
    calc.unitfe = 0;

    // With both zero the next line would divide by a zero flow. A given holding time with zero
    // flow passes: the yearly load is then 0, while the loss fractions, which are not computed
    // from Q, are still worked out.
    if (t == 0 && Q == 0) return;
    // Time to fill all containers at the unit's flow: 10 of 20 m3 at 0.001 m3/s take 200000 s,
    // about 2.31 days.
    if (t == 0) t = n * Vc / Q / 3600.0 / 24.0;
    // Still 0 when the count or the volume is 0; the report divides by t further down.
    if (t == 0) return;

    double k1 = 0, kmax = 0, dl = 0, dv = 0, VP = 0, HL = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, VP, HL, T, unit);
    const double MWrec = calc.curcompound.mw;
    const StoredVapour vapour = storedvapour(C, a, phi, fo, HL, VP, MWrec, MWliq, false);
    if (details && vapour.aqueous)
        report.printline("The oil corrected aqueous HL is " + maskfigure(yxPerHl * a * HL, "#.###e+00 (y/x)"));

    // Celsius to degrees Rankine: 25 C gives 45 + 32 + 460 = 537.
    const double TR = 1.8 * T + 32.0 + 460.0;
    const double I = Q * 365.25 * 24.0 * 3600.0; // m3/yr, reported as Mg/yr
    const double W = C * I;                      // g/yr
    const double L = 12.46 * k.S * MWrec * vapour.p / TR; // lb per 1000 gal loaded
    // A thousand gallons are 3.785 m3, so pounds per thousand gallons times 453.6 / 3.785, about
    // 119.8, are grams per m3. With S 0.6, molecular weight 78, 1 psia and 537 R, L is about 1.086
    // and Lg about 130.
    const double Lg = L * kGramsPerPound / kLitresPerGallon; // g/m3
    // C in ppmw is read as g/m3, which holds for a liquid about as dense as water. An Lg of 130 at
    // 1000 ppmw gives 0.13; without compound the ratio would divide by 0, so the share is set to
    // 0.
    const double fload = C > 0 ? Lg / C : 0.0;
    const double E = sf * I * (C / 1000000.0) * kVolatilized; // Mg/yr
    const double fstore = sf * kVolatilized;
    // A loss cannot pass what is loaded.
    calc.unitfe = std::clamp(fload + fstore, 0.0, 1.0);

    if (details) {
        // This is the flow for one container, not for the whole unit: with t derived from the flow
        // it comes back as Q / n.
        const std::string holding = maskfigure(Vc / t / 24.0 / 3600.0, "#.###e+00") + " M3/s";
        const std::string lines[] = {
            "Part 1. loading emissions.",
            "The concentration to the container loading area is " + maskfigure(C, "#.###e+00 ppmw"),
            "The flowrate of waste liquid is " + maskfigure(Q, "#.###e+00") + " M3/s",
            "liquid flowrate (from unit holding) is " + holding,
            "The total loading of the compound is " + maskfigure(W, "#.##e+00") + " g/yr.",
            "The equation for the loading emissions is L =12.46 SMP/T",
            "  The loading factor S is " + maskfigure(k.S, "0.###") + ".",
            "  The molecular weight of vapors is " + maskfigure(MWrec, "###.##"),
            "  The true vapor pressure of the compound is " + maskfigure(vapour.p, ".##e+##") + " psia.",
            "  The temperature (R) is " + maskfigure(TR, "##0.##"),
            "  The air emissions from loading is " + maskfigure(L, "0.##e+00") +
                " lb./thousand gal. of liquid loaded.",
            "  The fraction air emissions from loading is " + maskfigure(fload, "0.##e+00"),
            " ",
            "Part 2. storage spill emissions.",
            " ",
            "The flowrate of liquid is " + maskfigure(Q, "#.###e+00") + " M3/s",
            "liquid flowrate (from unit holding) is " + holding,
            "The total loading of the compound is " + maskfigure(W, "#.##e+00") + " g/yr.",
            "The equation for storage emissions is E = sf I W V",
            "  The spill factor sf is  " + maskfigure(sf, "0.######"),
            "  The throughput I, Mg/yr is " + maskfigure(I, "0.###") + ".",
            "  The compound weight fraction W is " + maskfigure(C / 1000000.0, "0.####e+00"),
            "  The volatilization fraction V is " + maskfigure(kVolatilized, "0.###"),
            "  The storage emissions are estimated as " + maskfigure(E, "0.###E+00") + " Mg/yr.",
            "  The fraction air emissions from storage is " + maskfigure(fstore, "0.##e+00"),
            "The storage emissions are estimated based upon spills due to container failure.",
            "For more accurate site-specific modeling of a spill, consider the use of other TARVEN units.",
        };
        for (const std::string& line : lines) report.printline(line);
        // An open container changes only these lines; its evaporation is not added to calc.unitfe.
        if (!sealed) {
            report.printline("The container is not sealed. The storage emissions from open containers should be");
            report.printline("estimated from another model.  There is a storage tank unit and there is a");
            report.printline("porous solids unit.");
        }
        report.printline(" ");
        report.printline("Part 3. Total loading and storage emissions.");
        // The loading loss over the year and the spills, as emitted.
        report.printline("The total air emissions are " + maskfigure(calc.unitfe * W / 1000000.0, "0.###e+##") +
                         " Mg/yr.");
        report.printline("The total fraction loss loading and storage spills is " +
                         maskfigure(calc.unitfe, "0.###e+##"));
    }

    // The area k.a goes before the height k.h in this call, the reverse of the order of the fields
    // in Loading.
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, k.a, k.h, 0, 0);
}

} // namespace tarven
