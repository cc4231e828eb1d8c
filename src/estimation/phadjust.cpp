/*
 * Scales a Henry's law constant to the neutral share of a weak acid or base, in two independent
 * ways. phadjust takes the pH as given and changes an existing constant in place. phreport is
 * given no pH: it gets the ionised fraction from Ka and the molarity at solubility, then builds H
 * from vapour pressure and solubility. Results go back through reference arguments, and no state
 * is kept between calls.
 */
#include "estimation/phadjust.h"

#include "core/numtext.h"

#include <cmath>
#include <string>

namespace tarven {

namespace {

// 18 x 760 / 1000000 in single precision: vapour pressure (mmHg) over
// solubility (ppm by weight) times it is the mole-fraction ratio y/x.
constexpr double kVpSolRatio = static_cast<double>(0.01368f);
constexpr double kWaterIonProduct = 1e-14;
constexpr const char* kEquationLine = "vp / (ppmw*fract) / (18! * 760! / 1000000!) * mwt";

// The ionised fraction alpha of a weak electrolyte of alpha^2 / (1 - alpha) = s.
// Taken in the form 2 s / (s + sqrt(s^2 + 4 s)), which keeps its digits where
// s is large (the difference form cancels there).
double ionisedFraction(double s) {
    // Above 1, s is taken out of the root so that s * s cannot overflow. For s = 0.5 the root is
    // 1.5 and alpha is 1 / 2 = 0.5, which satisfies 0.25 / 0.5 = s.
    const double root = s > 1.0 ? s * std::sqrt(1.0 + 4.0 / s) : std::sqrt(s * s + 4.0 * s);
    return s + root > 0.0 ? 2.0 * s / (s + root) : 0.0;
}

} // namespace

void phadjust(const compoundrec& c, platform::MessageBoxes& messages, double& HL, double pH) {
    const char kind = kindLetter(c);
    // Written as a negated comparison so that a NaN constant is also left alone.
    if (!(HL > 0.0) || pH == 0.0 || (kind != 'k' && kind != 'b')) return;
    const double Ka = c.hydroka;
    if (Ka == 0.0) return;
    const double hplus = std::pow(10.0, -pH);
    // 10^-pH underflows to 0 for a pH beyond about 323, and r would then divide by zero.
    if (hplus == 0.0) {
        messages.inform("error in pH");
        return;
    }
    const double r = Ka / hplus;
    // With Ka 1e-5 at pH 7, r is 100: an acid keeps 1/101 of HL, a base 100/101.
    HL = kind == 'k' ? HL / (1.0 + r) : HL * r / (1.0 + r);
}

void phreport(Report& report, platform::MessageBoxes& messages, char kind, double sol, double vp, float& mw,
              double ka, double& H, double& alpha) {
    const bool details = report.printdetails == 1;
    if (sol == 0.0) {
        H = 0.0;
        return;
    }
    auto unadjusted = [&] { return mw * vp / sol / kVpSolRatio; };
    // H of the un-ionised share; alpha 1 (fully ionised) leaves no neutral
    // share to scale by: the unadjusted constant then.
    auto adjusted = [&] {
        // alpha is the caller's variable, so this reset also reaches the caller and the report
        // lines.
        if (!std::isfinite(alpha)) alpha = 0.0;
        return 1.0 - alpha > 0.0 ? mw * vp / (sol * (1.0 - alpha)) / kVpSolRatio : unadjusted();
    };
    auto ionisationLines = [&](const std::string& title, double M, double pHvalue) {
        report.printline(title);
        report.printline("The solubility (ppmw) is " + fmtnum(sol));
        report.printline("The molarity at solubility is " + formatmask(M, "0.000e+00"));
        report.printline("The estimated pH is " + formatmask(pHvalue, " ##.##"));
        report.printline("The fraction not ionized is " + fmtnum(1.0 - alpha));
    };

    if (ka == 0.0) {
        alpha = 0.0;
        H = unadjusted();
        if (details) {
            report.printline("The value of Ka is zero.  The estimation equation is ");
            report.printline("vp / ppmw / (18! * 760! / 1000000!) * mwt");
        }
    } else if (kind == 'b') {
        if (mw == 0.0f) {
            messages.inform("molecular weight=0~!");
            mw = 100.0f;
        }
        // Takes ppm as mg per litre: 1000 ppm at a molecular weight of 100 is 0.01 mol/L.
        const double M = sol / mw / 1000.0;
        // Ka belongs to the protonated form, so the ion product over Ka gives the base constant.
        const double s = (kWaterIonProduct / ka) / M;
        alpha = ionisedFraction(s);
        H = adjusted();
        if (details) {
            // alpha * M is the hydroxide concentration here, hence 14 plus its base-10 logarithm;
            // 2.30258 is ln 10.
            ionisationLines("The compound is basic. ", M, std::log(alpha * M) / 2.30258 + 14.0);
            report.printline("The adjusted Hl is estimated with the following equation.");
            report.printline(kEquationLine);
        }
    } else if (kind == 'k') {
        if (mw > 0.0f) {
            const double M = sol / mw / 1000.0;
            const double s = ka / M;
            // For large s alpha approaches 1 - 1/s; s = 1e8 gives 0.99999999.
            alpha = s > 10000000.0 ? 1.0 - 1.0 / s : ionisedFraction(s);
            H = adjusted();
            if (details) {
                ionisationLines("The compound is a acidic. ", M, -std::log(alpha * M) / 2.30258);
                report.printline("The unadjusted Hl is " + fmtnum(unadjusted()));
                report.printline("The adjusted Hl is estimated with the following equation.");
                report.printline(kEquationLine);
            }
        } else {
            H = 0.0;
            if (details) {
                report.printline("The compound is a acidic. ");
                if (sol > 0.0) report.printline("The solubility (ppmw) is " + fmtnum(sol));
                report.printline("The molecular weight is missing for this compound.");
            }
        }
    }
    if (vp == 0.0) H = 0.0;
}

} // namespace tarven
