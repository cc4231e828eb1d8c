// Stripping where water falls freely over a weir or down a waterfall: the
// share of the dissolved-oxygen deficit the falling sheet loses and the
// compound's overall liquid-side coefficient referred to the sheet's area
// (weir length x drop). The weir surface, the clarifiers and the waterfall
// turn the coefficient into their weir loss.
#pragma once

#include "core/report.h"

namespace tarven {

// Correlations of `weirtransfer`, by selector.
enum WeirCorrelation : int {
    weirNakasone = 0,          // Nakasone, with the depth of the pool below the weir
    weirPrimary = 5,           // Pincince 11/7/89, primary clarifier weir
    weirSecondary = 11,        // Pincince 11/7/89, secondary clarifier weir
    weirPrimaryRectangular = 20 // the primary form, as the rectangular clarifier asks for it
};

struct WeirTransfer {
    double lnR = 0; // log of the deficit ratio R
    double R = 1;   // deficit ratio upstream / downstream of the drop
    double fO2 = 0; // unadjusted share of the oxygen deficit lost, 1 - 1/R
    double KO2 = 0; // overall oxygen coefficient, m/s
    double Kc = 0;  // overall coefficient of the compound, m/s
};

// The weir of length Lw (m) carrying q (m3/s) down a drop of h (m), for a
// compound of liquid diffusivity Dl (cm2/s) at the unit's temperature, by
// the correlation `sel`; H is the pool depth (m) of the Nakasone form.
//
// The unit discharge q_u = 3600 q / Lw (m3/h per m) enters both families.
// Pincince: ln R = c h^a q_u^b (Dl / 2.5e-5)^0.67; K_O2 = q fO2 / (Lw h).
// Nakasone: ln R = a h^t q_u^u H^0.31 with (a, t, u) by drop (above 1.2 m or
// not) and discharge (above 235 or not); K_O2 = q ln R / (Lw h). Both give
// K_c = K_O2 (Dl / 2.4e-5)^0.67.
//
// A negative q becomes 0 in the caller's variable. Without length, drop or
// flow nothing falls: R = 1, fO2 = 0 and K_c is 1e-20 for the Pincince forms
// and 0 for the Nakasone form. When the Nakasone form is worked out, a pool
// depth of 0 becomes 0.3 m in the caller's variable. Any other selector
// has no correlation: R = 1 and K_c = 0.
//
// While report.printdetails is 1 it writes its lines after the computation:
// the correlation, the drop, the flow with its unit discharge (or, without a
// weir length, "weir is specified as zero, please correct."), the Nakasone
// formula with its coefficients, R, the diffusivity correction, fO2, K_O2
// and K_c.
WeirTransfer weirtransfer(Report& report, double Lw, double& q, double h, double Dl, int sel, double& H);

} // namespace tarven
