/*
 * Turns a weir's geometry and flow into an oxygen deficit ratio, then into a mass transfer
 * coefficient for the compound. The flow becomes a discharge per metre of weir, the selector picks
 * a correlation for ln R, and R gives the oxygen share lost. Oxygen's coefficient is then scaled
 * by diffusivity. Detail lines come last and leave the numbers alone, but q and H may be changed
 * for the caller.
 */
#include "treatment/weir.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "treatment/frame.h"

#include <cmath>
#include <string>

namespace tarven {

namespace {

// Coefficients of the Nakasone form: ln R = a h^t q_u^u H^0.31.
struct NakasoneRow {
    double a, t, u;
};

// The row of the drop h (m) and the unit discharge qu (m3/h per m); both
// bounds belong to the lower side.
NakasoneRow nakasonerow(double h, double qu) {
    const bool highdrop = h > 1.2;
    // The discharge exponent changes sign across 235: below it more flow raises ln R, above it
    // more flow lowers it. A drop of 1.2 at 235 takes 0.0785, 1.31, 0.428.
    if (qu <= 235) return highdrop ? NakasoneRow{0.0861, 0.816, 0.428} : NakasoneRow{0.0785, 1.31, 0.428};
    return highdrop ? NakasoneRow{5.92, 0.816, -0.363} : NakasoneRow{5.39, 1.31, -0.363};
}

bool pincince(int sel) { return sel == weirPrimary || sel == weirSecondary || sel == weirPrimaryRectangular; }

} // namespace

WeirTransfer weirtransfer(Report& report, double Lw, double& q, double h, double Dl, int sel, double& H) {
    if (q < 0) q = 0;
    WeirTransfer w;
    std::string label;
    const bool falls = Lw != 0 && h != 0 && q != 0;
    // The guard avoids dividing by a zero length. For q = 0.1 and Lw = 2, qu is 180.
    const double qu = falls ? 3600.0 * q / Lw : 0.0;
    // The compound's correction of an oxygen coefficient.
    const double correction = std::pow(Dl / 2.4e-5, 0.67);
    bool nakasone = false;
    NakasoneRow row{};

    if (falls) {
        // The Pincince exponent carries its own diffusivity factor.
        const double pincincediffusion = std::pow(Dl / 2.5e-5, 0.67);
        if (sel == weirPrimary || sel == weirPrimaryRectangular) {
            w.lnR = 0.042 * std::pow(h, 0.872) * std::pow(qu, 0.509) * pincincediffusion;
            label = "Pincince 11/7/89 primary model";
        } else if (sel == weirSecondary) {
            w.lnR = 0.077 * std::pow(h, 0.623) * std::pow(qu, 0.66) * pincincediffusion;
            label = "Pincince 11/7/89 secondary model";
        } else if (sel == weirNakasone) {
            nakasone = true;
            // A depth of 0 would make H^0.31, and so ln R, zero.
            if (H == 0) H = 0.3;
            row = nakasonerow(h, qu);
            w.lnR = row.a * std::pow(h, row.t) * std::pow(qu, row.u) * std::pow(H, 0.31);
            // Uses ln R, not fO2, so that 1 - exp(-KO2 Lw h / q) gives back fO2. With qu 180, h 1
            // and H 0.3, ln R is about 0.499, R 1.65, fO2 0.39 and KO2 0.025.
            w.KO2 = q * w.lnR / (Lw * h);
            label = "Nakasone model with a pool depth " + maskfigure(H, "0.0") + " m ";
        }
        w.R = std::exp(w.lnR);
    }
    w.fO2 = 1.0 - 1.0 / w.R;

    if (pincince(sel)) {
        if (w.fO2 > 0) {
            w.KO2 = q * w.fO2 / (Lw * h);
            w.Kc = w.KO2 * correction;
        } else {
            // Also reached when nothing falls, since R is still 1. The tiny positive Kc keeps its
            // reciprocal finite.
            w.KO2 = 0;
            w.Kc = 1e-20;
        }
    } else if (sel == weirNakasone) {
        w.Kc = w.KO2 * correction;
    }

    if (report.printdetails != 1) return w;
    detailline(report, "Weir mass transfer is estimated from the " + label);
    detailline(report, " The water drop was " + fmtnum(h) + " m.");
    if (Lw == 0) {
        detailline(report, "weir is specified as zero, please correct.");
    } else {
        detailline(report, " The water flow rate was " + fmtnum(q) + " m3/s. (" + fmtnum(3600.0 * q / Lw) + " m3/hr-m)");
        // The flag is set only where a row was chosen, so the zeroed default row is not printed.
        if (nakasone)
            detailline(report, " R = Exp(" + fmtnum(row.a) + "* drop ^ " + fmtnum(row.t) + "* (q * 3600 / cir) ^ " +
                                   fmtnum(row.u) + "* " + fmtnum(H) + " ^ 0.31");
        detailline(report, " R = " + fmtnum(w.R));
    }
    detailline(report, "The diffusion constant correction is (" + fmtnum(Dl) + "/.000024)^.677");
    detailline(report, "The unadjusted fraction O2 lost from the model is " + fmtnum(w.fO2) + ".");
    detailline(report, "The overall O2 mass transfer coefficient from the model is " + fmtnum(w.KO2) + " m/s.");
    detailline(report, "The overall compound mass transfer coefficient from the model is " + fmtnum(w.Kc) + " m/s.");
    return w;
}

} // namespace tarven
