/*
 * Works out what share of a compound a tank with a floating roof gives off. The tank's liquid goes
 * into a spare waste record, the partitioning turns that record into total and compound vapour
 * pressures, and these drive four yearly losses in pounds of whole vapour. The compound's mass
 * share of that vapour, set against its yearly load, becomes calc.unitfe. The order matters: the
 * oil fraction must be known before the record is filled, and the record filled before the
 * partitioning reads it. The early returns leave calc.unitfe at 0 and store no unit results.
 */
#include "treatment/floatingroof.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/wastegrid.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/wastepartition.h"
#include "estimation/watervapor.h"
#include "treatment/frame.h"
#include "treatment/storagevapour.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
constexpr double kGramsPerPound = 453.59;
constexpr double kFeetPerMetre = 3.28;
constexpr double kLitresPerGallon = 3.785;
// The highest total vapour pressure the standing-loss function takes, atm.
constexpr double kHighestTotal = 0.999;
// Vapour molecular weight taken when none is known.
constexpr double kMissingVapourMw = 100.0;
// Below this oil fraction an oily liquid is still called aqueous.
constexpr double kTraceOil = 5e-05;

// The deck's standing and withdrawal losses of the whole vapour, lb/yr.
struct TankLosses {
    double rim = 0, withdrawal = 0, fittings = 0, seams = 0;
    double total() const { return rim + withdrawal + fittings + seams; }
};

} // namespace

void floatingroofmodel(Engine& e, std::int16_t& unit) {
    if (unit < 1 || unit > maxUnits) return;
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const bool details = report.printdetails == 1;

    ModelInlet in;
    // With false a tank without flow is not ended here and calc.unitfe is left alone; the
    // partitioning below still runs for such a tank before it is ended.
    modelinlet(project, calc, unit, in, false);
    const double n = in.count, C = in.conc, U = in.wind, Q = in.flow, T = in.temp;
    const auto& p = calc.parmlist;
    const double D = p[3], H = p[4], hliq = p[5];
    const bool sheltered = p[6] == 1;
    const double Rgiven = p[7], Kc = p[8], S1 = p[9], S2 = p[10], Fc = p[11], Cs = p[12], Nc = p[13];
    const double KRa = p[14], KRb = p[15], FF = p[16], nw = p[17];
    // An entry below kWaterLiquidMw, 0 included, is raised to it, so the vapour weight worked out
    // without a spare waste has a usable figure for the liquid.
    const double MWliq = std::max(p[18], kWaterLiquidMw);

    const double A = kPi * D * D / 4.0;
    const double V = A * hliq;
    const double Dft = kFeetPerMetre * D;
    const double Vgal = V * 1000.0 / kLitresPerGallon;
    // U is in cm/s: 447 gives 10 mph.
    const double wind = sheltered ? 0.0 : 10.0 * U / 447.0; // mph

    // The compound's yearly load in pounds, the divisor of the fraction lost. With C = 100 g/m3
    // and Q = 0.001 m3/s, 0.1 g/s makes about 6,957 lb/yr.
    const double Wlb = C * Q * 3600.0 * 24.0 * 365.25 / kGramsPerPound;
    const double section = kPi * (D / 2.0) * (D / 2.0);
    // The speed at which the flow would draw the liquid level down, in ft/yr. With D = 10 m and Q
    // = 0.001 m3/s it is about 1,317. A tank without cross-section gets 0 instead of a division by
    // zero.
    const double Rest = section > 0 ? Q / section * 3.2808 * 3600.0 * 24.0 * 365.0 : 0.0;

    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double fo = 0, Koil = 0, ratio = 0, phi = 0, a = 0;
    oilpartition(ctx, project, fo, Koil, ratio, phi, unit, a, T);

    int slot = 0;
    freewasteslot(project, "VOC", slot, unit);
    // Slot 0 means that no spare waste was found. The model goes on, and the pressures are
    // replaced further down.
    if (slot == 0) {
        roadmessage(e, "There is not an available waste available for unit" + numtext(unit), "TARVEN",
                    platform::Icon::None);
    } else {
        const unitrec& u = project.units[static_cast<std::size_t>(unit)];
        wasterec& w = project.wastes[static_cast<std::size_t>(slot)];
        w.dissolved = 100.0f * u.dissol;
        w.flow = u.wflow;
        w.temp = static_cast<float>(T);
        // The oil fraction is stored in parts per million: fo = 0.002 becomes 2000. The solids
        // entries around it are scaled by 100 instead.
        w.oil = static_cast<float>(1000000.0 * fo);
        w.solids = 100.0f * u.solids;
        // An index outside the concentration array writes nothing, which keeps the store within
        // bounds.
        if (calc.compoundindex >= 0 && calc.compoundindex < static_cast<int>(wasterec::concCount))
            w.conc[static_cast<std::size_t>(calc.compoundindex)] = static_cast<float>(C);
    }
    double pw = 0, Ptot = 0, pc = 0, WL = 0, MV = 0;
    std::int16_t status = 0;
    // The pressures come back in atm, hence the factor kPsiaPerAtm wherever they are printed in
    // psia. WL enters the withdrawal loss alone, and an MV of 0 counts as unknown.
    wastepartition(ctx, project, calc.compoundindex, slot, fo, pw, Ptot, pc, WL, MV, status);

    calc.unitfe = 0;
    // This has to come before the residence time, which divides by Q.
    if (Q == 0) {
        roadmessage(e, "no volume or flow specified for tank, unit" + numtext(unit), "TARVEN", platform::Icon::None);
        return;
    }
    const double t = n * V / Q / 3600.0 / 24.0; // days
    // With a flow and a liquid height, a time of 0 comes from a missing diameter or a count of 0.
    // A liquid height of 0 goes on: the standing losses do not need the volume, and the lines
    // resting on t are skipped.
    if (t == 0 && hliq > 0) return;
    // A figure for the report. Since t holds n V / Q, count and volume cancel and the load follows
    // C Q: 100 g/m3 at 0.001 m3/s gives 3,153,600 g/yr.
    const double W = t > 0 ? 365.0 * n * C * V / t : 0.0; // g/yr

    const bool given = Rgiven != 0;
    // The travel enters the withdrawal loss alone; the three standing losses do not depend on it.
    const double R = given ? Rgiven : Rest;
    if (details) {
        report.printline(given ? "The roof travel downward is specified."
                               : "The roof travel downward is estimated from flow and diameter.");
        report.printline("  The flow rate is " + fmtnum(Q) + " m3/s");
        report.printline((given ? "  The roof travel from flow and diameter is " : "  The roof travel is ") +
                         fmtnum(Rest) + " ft/year.");
        if (given) report.printline("  The roof travel specified " + fmtnum(Rgiven) + " ft/year.");
    }

    double k1 = 0, kmax = 0, dl = 0, dv = 0, VP = 0, HL = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, VP, HL, T, unit);
    const double MWrec = calc.curcompound.mw;
    const StoredVapour vapour = storedvapour(C, a, phi, fo, HL, VP, MWrec, MWliq, true);
    // The wider test changes the printed matrix name and no computed figure.
    const bool aqueouslabel = vapour.aqueous || (fo > 0 && fo < kTraceOil);
    if (details && vapour.aqueous)
        report.printline("The oil corrected aqueous HL is " + maskfigure(yxPerHl * a * HL, "#.###e+00 (y/x)"));

    if (slot == 0) {
        // Raoult's law on the compound alone: the rest of the vapour is the
        // liquid's own, and the vapour's molecular weight is the mole-weighted
        // mean of the two.
        Ptot = 1;
        // With the total set to 1 atm, the compound's pressure in atm is also its mole fraction.
        // For y = 0.01, MWrec = 78 and MWliq = 18 the vapour weighs 18.6 g/mol, and the compound's
        // mass share below is about 0.042.
        pc = vapour.p / kPsiaPerAtm;
        const double y = std::clamp(pc, 0.0, 1.0);
        MV = y * MWrec + (1.0 - y) * MWliq;
    }

    if (details) {
        if (slot == 0) report.printline("Raoults law is used for the estimated vapor pressure.");
        report.printline("The concentration in the tank inlet is " + maskfigure(C, "#.###e+00 ppmw"));
        report.printline("The flowrate of liquid is " + maskfigure(Q, "#.###e+00") + " M3/s");
        if (t > 0)
            report.printline("liquid flowrate (from tank holding) is " + maskfigure(V / t / 24.0 / 3600.0, "#.###e+00") +
                             " M3/s");
        report.printline("The total loading of the compound is " + maskfigure(W, "#.##e+00") + " g/yr.");
        report.printline("The estimated molecular weight of the vapor phase is " + fmtnum(MV));
    }

    const double MVp = MV == 0 ? kMissingVapourMw : MV;
    // The replaced total also serves the compound's share and the printed pressures, so this must
    // stay ahead of them.
    if (Ptot > 1) Ptot = kHighestTotal;
    // The vapour-pressure function of the standing losses, P over the
    // atmosphere's 14.7 psia.
    const double P = kPsiaPerAtm * Ptot;
    const double PA = kPsiaPerAtm;
    // Rises from 0 without vapour pressure to 1 at atmospheric pressure; half an atmosphere gives
    // about 0.172. The max keeps a rounding excess from putting a negative number under the root.
    const double Pstar = (P / PA) / std::pow(1.0 + std::sqrt(std::max(1.0 - P / PA, 0.0)), 2.0);

    TankLosses loss;
    // A roof out of the wind has no wind term, whatever its exponent.
    const double windterm = wind > 0 ? KRb * std::pow(wind, nw) : 0.0;
    // The three standing losses share Kc, MVp and Pstar. The rim loss grows with the diameter, the
    // seam loss with its square, and the fitting loss does not depend on it.
    loss.rim = Kc * MVp * Pstar * Dft * (KRa + windterm);
    // Liquid left clinging as the roof goes down, so vapour pressure plays no part. The bracket
    // adds the columns' surface: one column with Fc = 1 ft in a 32.8 ft tank raises the loss by
    // about 3%. The test on Dft guards the division.
    loss.withdrawal = Dft > 0 ? 0.131946864 * R * Dft * Cs * WL * (1.0 + Nc * Fc / Dft) : 0.0;
    loss.fittings = Kc * MVp * Pstar * FF;
    loss.seams = Kc * MVp * Pstar * Dft * Dft * S1 * S2;
    const double L = loss.total();
    // The compound's share of the vapour by mass; it cannot pass the whole.
    const double w = Ptot > 0 ? std::clamp((pc / Ptot) * MWrec / MVp, 0.0, 1.0) : 0.0;
    // For w = 0.04, L = 1000 lb/yr and a load of 6,957 lb/yr the fraction is about 0.0057. A load
    // of 0 keeps the 0 set earlier.
    if (Wlb != 0) calc.unitfe = std::clamp(w * L / Wlb, 0.0, 1.0);

    if (details) {
        report.printline("The working volume is " + maskfigure(V, "#.###e+00  m3 ;") + maskfigure(Vgal, "#.###e+00  gal"));
        report.printline("The total vapor pressure of all compounds is " + fmtnum(kPsiaPerAtm * Ptot) + " psia (" +
                         fmtnum(Ptot) + " atm)");
        report.printline("The compound vapor pressure is " + fmtnum(kPsiaPerAtm * pc) + " psia (" + fmtnum(pc) +
                         " atm compd)");
        report.printline("The vapor pressure of the water is " + maskfigure(kPsiaPerAtm * pw, "#.######") + " psia.");
        report.printline("_____________________________");
        struct Path {
            const char* heading;
            const char* whole; // the source in the VOC+water line
            const char* part;  // the source in the compound line
            double loss;
        };
        // One share w applies to each source, so the compound's four losses add up to the last
        // row. These losses are not held to the load as calc.unitfe is.
        const Path paths[] = {
            {"    rim seal losses  ", "the rim seal", "the rim seal", loss.rim},
            {"    withdrawal losses  ", "tank withdrawal", "withdrawal", loss.withdrawal},
            {"    deck fitting losses  ", "the deck fittings", "the deck fittings", loss.fittings},
            {"    deck seam losses  ", "the deck seams", "the deck seams", loss.seams},
            {"    TOTAL standing and withdrawal losses  ", "the tank", "the tank", L},
        };
        for (const Path& path : paths) {
            report.printline(path.heading);
            report.printline(std::string("The VOC+water loss from ") + path.whole + " is " + fmtnum(path.loss) +
                             " lb/yr.");
            report.printline(std::string("The compound loss from ") + path.part + " is " + fmtnum(w * path.loss) +
                             " lb/yr.");
        }
        report.printline("The fraction loss of compound from the tank is " + fmtnum(calc.unitfe));
        report.printline("____________________________________________");
    }
    listresultsconv(calc, {0, 0, 0, 0, 0, 0, 0});
    if (details) {
        report.printline("The temperature in the tank is " + maskfigure(T, "###.#") + " deg.C");
        report.printline(std::string("The type of liquid is ") + (aqueouslabel ? " Aqueous matrix" : " Oily matrix"));
        report.printline("The concentration in the liquid waste is " + maskfigure(C, "#.###e+00 g/m3"));
        if (t > 0) report.printline("The residence time in the tank is " + maskfigure(t, "###.###") + " days.");
    }

    // The shell height is handed on in cm: 40 ft becomes 1219.2.
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, A, H * 12.0 * 2.54, 0, 0);
    calc.resultlist[192] = C * (1.0 - calc.unitfe);
    // Written after listresultsconv, which put a 0 in this element.
    calc.resultlist[185] = calc.unitfe;
}

} // namespace tarven
