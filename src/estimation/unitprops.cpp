/*
 * Brings a compound's stored 25 C constants to the temperature and pH of a unit, and offers
 * diffusivity estimates, report lines and a stage calculation beside that. compoundprops leaves
 * the record unchanged and returns everything through its reference arguments, which
 * printcompoundprops can then print. The diffusivity and stage functions stand alone, but write
 * replaced inputs back to the caller.
 */
#include "estimation/unitprops.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/compounddb.h"

#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kKelvin = 273.16;
constexpr double kReferenceKelvin = 298.16;
constexpr double kDefaultTheta = 1.046;

// The pH that a selector names: below 0 its magnitude, above 0 the pH of the
// unit of that number (1 to 401), else 0.
double selectedPh(const Project& project, double selector) {
    if (selector < 0.0) return -selector;
    if (selector > 0.0) {
        const double n = roundhalfeven(selector);
        // The range check comes before the cast to an index; a number outside it falls through to
        // 0, meaning no pH.
        if (n >= 1.0 && n <= static_cast<double>(optimizeElement))
            return project.units[static_cast<std::size_t>(n)].pH;
    }
    return 0.0;
}

} // namespace

void compoundprops(const compoundrec& c, const Project& project, Report& report, double& k1, double& kmax,
                   double& dl, double& dv, double& vp, double& hl, double T, double phSelector) {
    const bool details = report.printdetails == 1;
    if (details) {
        std::string name = c.name;
        report.printline("Properties of " + trimtext(name) + " at " + formatmask(T, "##0.#") + " deg.C (" +
                         formatmask(T * 9.0 / 5.0 + 32.0, "##0.#") + " deg.F)");
    }

    const double stored = c.tempfactor;
    // A stored factor of 0 also falls below 0.99 and takes the default. At 35 C the default raises
    // the rate by 1.046^10, about 1.57.
    const double theta = stored > 1.1 || stored < 0.99 ? kDefaultTheta : stored;
    kmax = c.kmax * std::pow(theta, T - 25.0);

    const double Tr = (T + kKelvin) / kReferenceKelvin;
    dv = c.dv * std::pow(Tr, 1.75);
    dl = c.dl * Tr;
    if (dl == 0.0) dl = 0.00001;

    // Ratio of the Antoine vapour pressures at T and 25 C. The Antoine form
    // holds only where T + C and 25 + C are above 0: elsewhere the 25 C
    // values stand uncorrected.
    double E = 1.0;
    if (T + c.antoinec > 0.0 && c.antoinec + 25.0 > 0.0) {
        // The 25 C term is rounded to single precision, so E at 25 C can differ from 1 by a
        // rounding error. With B 1500 and C 230, 50 C gives an E of about 3.35.
        const float at25 = static_cast<float>(1.0 / (c.antoinec + 25.0));
        E = std::exp(2.30258 * c.antoineb * (at25 - 1.0 / (T + c.antoinec)));
        // An overflowing ratio becomes 0, which makes vp 0 and sends hl to its lower limit.
        if (!std::isfinite(E)) E = 0.0;
    } else if (details) {
        report.printline("   The Antoine constant C allows no temperature correction here: the 25 C values are used.");
    }

    double H = c.hl;
    const double pH = selectedPh(project, phSelector);
    const char kind = kindLetter(c);
    if (pH != 0.0 && H > 0.0 && (kind == 'k' || kind == 'b')) {
        double Ka = c.hydroka;
        // Ammonia's constant follows the temperature instead of the record: at 25 C it is
        // 10^-9.25.
        if (c.number == masterrecord::ammonia) Ka = std::pow(10.0, -(10.0 - 0.03 * T));
        const double hplus = std::pow(10.0, -pH);
        if (Ka != 0.0 && hplus != 0.0) {
            // r is the ratio of ionised to un-ionised acid. With Ka 1e-5 at pH 6 it is 10, so an
            // acid keeps 1/11 of its constant and a base 10/11.
            const double r = Ka / hplus;
            H = kind == 'k' ? H / (1.0 + r) : H * r / (1.0 + r);
            if (details) {
                report.printline("   pH = " + fmtnum(pH));
                report.printline("   Ka = " + fmtnum(Ka));
                report.printline("   The pH adjusted active fraction is " + fmtnum(H / c.hl));
            }
        }
    }

    hl = E * H;
    vp = E * c.vp25;
    k1 = c.k1 * std::pow(kDefaultTheta, T - 25.0);
    // The floor is applied before the report, so the printed hl is the one returned.
    if (hl < 1e-25) hl = 1e-25;

    if (details) {
        report.printline("   hl= " + fmtnum(hl) + " atm-m3/mol      vp= " + fmtnum(vp) + " mmHg (" +
                         fmtnum(vp / 760.0 * 14.7) + " psia)");
        report.printline("       " + fmtnum(hl * 55555.0) + " y/x");
        report.printline("       " + fmtnum(hl * 273.0 / (0.0224 * (T + 273.0))) + " g/L gas per g/L liquid");
        // The factor the rates above are corrected with; a stored factor
        // outside .99 to 1.1 is not used, and the line says so.
        std::string factor = "   Temperature adjustment factor = " + fmtnum(theta) + " ^(T-25), deg. C";
        if (theta != kDefaultTheta) factor += " (Kmax; k1 uses " + fmtnum(kDefaultTheta) + ")";
        if (stored != theta) factor += " (the stored factor " + fmtnum(stored) + " is outside .99 to 1.1: not used)";
        report.printline(factor);
        report.printline("   k1= " + fmtnum(k1) + " L/g-hr          dl= " + fmtnum(dl) + " cm2/s  dv= " + fmtnum(dv) +
                         " cm2/s");
    }
    // This floor comes after the report lines, which therefore show dv as calculated.
    if (dv < 0.001) dv = 0.001;
}

double dlestimate(float& mw, float& density) {
    if (mw == 0.0f) mw = 90.0f;
    if (density == 0.0f) density = 1.0f;
    // With both inputs 0 this is 0.0001518 x 90^-0.6, about 1.02e-5.
    double d = 0.0001518 * std::pow(static_cast<double>(mw) / density, -0.6);
    return shortnum(d, 9);
}

double dvestimate(float& mw, float& density) {
    if (mw == 0.0f) mw = 90.0f;
    if (density == 0.0f) density = 1.0f;
    const double M = mw;
    // The factor falls with the square of the molecular weight: 0.85 at 100 and 0.4 at 200.
    // Without the floor it would turn negative for heavy compounds.
    double x = 1.0 - 0.000015 * M * M;
    if (x < 0.4) x = 0.4;
    double d = x * 0.00229 * std::pow(kReferenceKelvin, 1.5) * std::sqrt(1.0 / M + 0.034) *
               std::pow(std::pow(M / density / 2.5, 0.333) + 1.8, -2.0);
    return shortnum(d, 9);
}

void printcompoundprops(const compoundrec& c, Report& report, double k1, double kmax, double dl, double dv,
                        double vp, double hl) {
    report.printline("The first order biorate constant is " + fmtnum(k1) + "L/g hr");
    report.printline("The zero order biorate constant is " + fmtnum(kmax) + " mg/g-hr.");
    report.printline("The liquid diffusion coefficient " + fmtnum(dl) + " cm2/s.");
    report.printline("The gas diffusion coefficient " + fmtnum(dv) + " cm2/s.");
    report.printline("The log of the octanol water partition coefficient is " + fmtnum(c.logkow));
    report.printline("The vapor pressure is " + fmtnum(vp) + " mmHg.");
    report.printline("The Henry's law constant is " + fmtnum(hl) + " atm-m3/g mol.");
}

// The limits on stages and ratio are applied before K is tested, so the caller's variables change
// even when K is 0.
void stagefactor(float K, float& fraction, float& stages, float& ratio) {
    if (!(stages > 0.0f)) stages = 1.0f; // no stages, or a count below 0, is one
    if (stages > 30.0f) stages = 30.0f;
    if (ratio == 0.0f) ratio = 1.0f;
    if (K == 0.0f) return;
    float s = ratio / K;
    // A ratio of exactly 1 would make A equal 1 and the fraction 0/0, so it is nudged aside.
    if (s == 1.0f) s = 1.001f;
    const double y = (static_cast<double>(stages) + 1.0) * std::log(1.0 / static_cast<double>(s));
    // A is (K / ratio)^(stages + 1). K 2, ratio 1 and one stage give A = 4 and a fraction of (4 -
    // 2) / (4 - 1), about 0.67. From 88 on, A nears the limit of single precision and the fraction
    // is taken as 1.
    if (y < 88.0) {
        const double A = static_cast<float>(std::exp(y));
        fraction = static_cast<float>((A - 1.0 / s) / (A - 1.0));
    } else {
        fraction = 1.0f;
    }
}

} // namespace tarven
