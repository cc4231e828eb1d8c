/*
 * Models a set of identical feed lots: water and nitrogen from inlet and animals, conversion of
 * that nitrogen while the waste lies on the lot, and the ammonia its surface gives off. Flows,
 * waste and loads are partly per lot and partly for the whole set, so the factor n has to be
 * followed from line to line. The order matters, as the animals' water must be in the flow before
 * concentrations are formed, and conversion must run before the surface transfer. Results are
 * stored for any compound; the closing balance and reports are for ammonia alone.
 */
#include "livestock/feedlot.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "livestock/slabtransfer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

// One lb per year is about 0.0000144 g/s, so 1000 lb of nitrogen per year is about 0.0144 g/s.
constexpr double kGramsPerSecond = 453.6 / 365.25 / 24 / 3600; // per lb per year
constexpr double kSquareMetresPerFoot2 = 0.0929;

bool cattle(int animal) { return animal == 7 || animal == 8 || animal == 11; }

} // namespace

// Codes below 4 are tested first, then cattle, then the rest. Animal 8 gives record 522 under
// management 1 and 526 under management 8; any other management gives 0, which is no record.
long feedlotmanurerecord(int management, int animal) {
    if (management == 1) return animal < 4 ? 521 : cattle(animal) ? 522 : 523;
    if (management == 8) return animal < 4 ? 525 : cattle(animal) ? 526 : 524;
    return 0;
}

void feedlotmodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    // 1 to 4. Inlet, water per lot, the animals and the lot.
    LivestockRun run(e, unit);
    auto& [c, s, w, r, in] = run;
    const int n = in.count;
    const double T = in.temp;
    double fe = 0;
    double Q = in.flow;
    std::string heading;
    double q = unitwater(Q, n, 0.001, heading);
    const double animals = parm(e, 3), mass = parm(e, 4), wateruse = parm(e, 6), interval = parm(e, 7);
    const int animal = storedcodeaway(parm(e, 5));
    const int M = storedcodeaway(parm(e, 14));
    const double lotarea = parm(e, 15);
    const double K = animals * mass / 1000; // thousands of lb of animal per lot
    // Pounds per year become grams per second, then m3 at 1000000 g of water per m3. It is per
    // lot, so the total flow below takes it n times.
    const double Wa = wateruse * K * kGramsPerSecond / 1e6; // m3/s per lot
    Q += n * Wa;
    // Repeated because the total flow has changed: both q and the heading have to include the
    // animals' water.
    q = unitwater(Q, n, 0.001, heading);
    s.residencehours = 24 * interval;
    const double X = 100 * parm(e, 8);
    const double A = kSquareMetresPerFoot2 * lotarea * n;
    r.area = static_cast<float>(A);
    // Half the removal interval, since waste is laid down evenly between two removals and its mean
    // age is half of it. Ten days give 432000 s, or five days.
    const double ts = 3600 * s.residencehours / 2;

    // 5 to 8. Properties, nitrogen entering and generated.
    unitprops(e, T, unit);
    double noc = 0, wf = 0;
    nocload(w, unit, noc);
    animaldatalookup(w, animal, s.nperanimal, wf);
    const double G = s.nperanimal * K;
    // The animals of all lots plus the organic nitrogen that came in with the water.
    const double Na = n * kGramsPerSecond * G + s.tknadded;
    s.tkngenerated = n * kGramsPerSecond * G;
    // The ammonia entering is nitrogen available too.
    s.navailable = Na + nPerNH3 * s.nh3added;
    // Pounds of water per year to gallons at 8.35 lb, to litres, then to m3 per second, for one
    // lot.
    s.animalwaterflow = K * wateruse / 8.35 * 3.785 / 365 / 24 / 3600 / 1000;
    s.solidwasteflow = wf * K * 1000 * 0.4536 / 24 / 3600 / 1000; // as the livestock data step has it
    const double Ms = 900 * n * ts * s.solidwasteflow; // kg at 900 kg/m3
    r.nocadd = static_cast<float>(Na);
    // Na covers all lots while q is the flow of one, hence the division by both.
    s.liquidnconc = Na / q / n;
    // Runs after Na is formed: with no nitrogen from the animals, the recycled load stands in as
    // the amount generated.
    if (s.tkngenerated == 0) s.tkngenerated = Na;

    // 9 and 10. Conversion and the ammonia it forms.
    nitrogenspecies(w, unit, M == 2 || M == 3 ? 9 : 3, s.liquidnconc, ts, X);
    r.nocloss = static_cast<float>(s.nconvertedfraction * Na);
    if (s.ammoniaflag == 1) {
        r.unittrans = nh3PerN * n * q * s.liquidnconc * s.nconvertedfraction;
        c.inletconc += nh3PerN * s.liquidnconc * s.nconvertedfraction;
        // Lasts only for management codes outside 1 to 3; the surface branches below replace it.
        fe = quotient(nh3PerN * s.nh3released / q / n, c.inletconc);
    }

    // 11. Step lines.
    if (details(e)) {
        stepline(e, heading);
        stepline(e, "The average residence time in the feed lot waste is " + fmtnum(s.residencehours / 24 / 2) +
                        " days. (" + fmtnum(s.residencehours / 2) + " hrs.)");
        stepline(e, "_______for the set of lots___________________________");
        stepline(e, "The water added to the lot is " + fmtnum(1e6 * Q) + " g/s.");
        stepline(e, "The waste generation on the lot is " + fmtnum(1e6 * s.solidwasteflow) + " g/s.");
        stepline(e, "The total nitrogen concentration from recycle is " + fmtnum(s.tknconc) + " ppm N organic");
        stepline(e, "The total nitrogen loading from recycle is " + fmtnum(s.tknadded) + " g/s N organic");
        stepline(e, "The total nitrogen loading from the animals is " + fmtnum(Na) + " g N/s");
        stepline(e, "The total nitrogen as reactive (urea) from the animals is " + fmtnum(s.ureafraction * Na) +
                        " g N/s");
    }

    // 12 and 13. The ammonia solids method.
    const bool surface = lotarea > 0;
    if (M >= 1 && M <= 3 && !surface) {
        // Without a surface nothing is laid down or transferred.
        roadmessageonce(e, "feed lot area" + numtext(unit),
                        "The feed lot unit" + numtext(unit) + " has no area: no ammonia leaves its surface.",
                        "Feed lot");
        stepline(e, "The feed lot has no area: no ammonia is transferred from its surface.");
        fe = 0;
        s.nh3released = 0;
    } else if (M >= 1 && M <= 3) {
        s.liquidnconccopy = s.liquidnconc;
        // Waste volume of one lot over the area of one lot, in cm per day. At 0.5 cm/day the 2 cm
        // layer takes 48 / 0.5 = 96 hours.
        double rate = 24 * 3600 * 100 * quotient(s.solidwasteflow, lotarea * kSquareMetresPerFoot2); // cm/day
        const double tapp = quotient(24 * 2, rate); // hours to lay 2 cm
        // From here the variable holds the fixed rate given to the transfer call and printed
        // below, so the application time has to be worked out before this.
        rate = M == 3 ? 20 : 2;
        // The share of the available nitrogen that is ammonia, at most all.
        const double share = std::min(quotient(s.nh3loading, s.navailable), 1.0);
        const double formed = s.nh3formed;
        // Code 3 is code 2's layer laid faster: a fresh manure layer (kind 2).
        const int kind = M == 3 ? 2 : M;
        double limited = 0.25, pt = 0, conc = 0, E = 0, fs = 0, decayed = 0, remaining = 0;
        // The area goes in as cm2, for all lots together. The emitted fraction comes back in fs
        // and is taken over only after the step lines.
        ammoniasurfacetransfer(e, services, unit, s.liquidnconc, limited, pt, tapp, T, kind, rate, conc, E, fs, decayed,
                               remaining, 10000 * A, s.no2released, 0, share);
        // The ammonia formed is of the organic nitrogen: the ammonia that
        // entered is counted once, in the loading the release is a share of.
        s.nh3formed = formed;
        stepline(e, "_______The ammonia solids method___Bear and Royston_____");
        stepline(e, "The method of waste management is to scrape the waste accumulated on a surface.");
        stepline(e, "The waste is scraped every " + fmtnum(s.residencehours / 24) + " days.");
        stepline(e, "The loss is estimated from the surface over an application time");
        stepline(e, "application rate " + fmtnum(rate) + " cm/day.");
        stepline(e, "application time " + fmtnum(tapp) + " hrs.");
        stepline(e, "The percent TKN emitted is " + fmtnum(pt));
        stepline(e, "The ammonia generation rate from conversion is " + fmtnum(nh3PerN * s.nh3formed) + " g/s");
        stepline(e, heading);
        fe = fs;
        // Release and fraction are kept consistent: the loading times the fraction that is stored
        // for the unit.
        s.nh3released = s.nh3loading * fe;
    } else {
        stepline(e, "This type of waste management system is not implemented: 3-20-04.");
    }

    // 14 to 17. Manure record, lists and the first stores.
    double area = A;
    // Management codes other than 1 and 8 pass record 0 here.
    manurenitrogen(w, feedlotmanurerecord(M, animal), area, animal, Ms);
    s.nreserved = 0;
    if (M != 1) unitof(e, unit).twastef = 0;
    listconv(e, 0, 0, 0, fe, 0, 0, 0);
    storenitrogentable(w, unit, n);
    double& fet = treatfractionemitted(c);
    // The fraction was kept in a local until now; this puts the final one into the calculation
    // state before the results are stored.
    fet = fe;
    storeresults(e, unit, fet, 0, 0, A, 0, 0, 0);
    c.resultlist[192] = c.inletconc * (1 - fet);
    s.nreserved = 0;
    // The results are already stored by now, so other compounds are finished at this point.
    if (s.ammoniaflag != 1) return;

    // 18 and 19. Ammonia: its lines, the balance again and the reports.
    const double N1 = s.nh3released;
    stepline(e, "The fraction nitrogen conversion as ammonia is " + maskfigure(s.nconvertedfraction, "##0.00"));
    // The share of all nitrogen that leaves as ammonia is the product of both steps: 0.50
    // converted and 0.40 of that emitted prints as 0.20.
    stepline(e, "The fraction nitrogen volatilization as ammonia is " +
                    maskfigure(fet * s.nconvertedfraction, "##0.00"));
    stepline(e, "The ammonia volatilization in the feedlot is " + maskfigure(r.e, "##0.00") + " g-N/s");
    stepline(e, "The nitrogen loading leaving the feedlot is " + maskfigure(Na - r.e, "##0.00") + " g-N/s");
    stepline(e, "Part 2..");
    stepline(e, "The fraction of residual TKN emitted as other N is " + fmtnum(0.0));
    stepline(e, "The ammonia release to air is " + fmtnum(nh3PerN * N1) + " g/s");
    stepline(e, "The ammonia rate (as N) is " + fmtnum(N1) + " g/s");
    storenitrogentable(w, unit, n);
    nitrogengenreport(w, heading, " feed lot Nitrogen loadings", 0, unit);
    nitrogensummaryreport(w, "feed lot", A, unit);
    storeresults(e, unit, fet, 0, 0, A, 0, 0, 0);
}

} // namespace tarven
