#pragma once
// pH and Henry's law: only the neutral form of an acid or base volatilises.
// The kind letter (character 6 of the record's tail) says what hydroka is:
// "k" the Ka of an acid, "b" the Ka of the protonated form of a base.

#include "core/compoundrec.h"
#include "core/report.h"
#include "platform/platform.h"

namespace tarven {

// Reduces a Henry's law constant (any unit) of `compound` to its un-ionised
// share at the pH: HL / (1 + r) for an acid, HL r / (1 + r) for a base, r =
// Ka / 10^-pH. Nothing happens for HL not above 0, pH 0, Ka 0 or another kind
// letter; a pH so high that 10^-pH is 0 shows "error in pH" and leaves HL.
void phadjust(const compoundrec& compound, platform::MessageBoxes& messages, double& HL, double pH);

// The pH of a saturated solution of a compound, its ionised fraction alpha
// there and its Henry's law constant H as y/x adjusted for it, from the
// solubility (ppm by weight), vapour pressure (mmHg), molecular weight and
// Ka. kind: 'k' acid, 'b' base, anything else no ionisation. A base without
// molecular weight shows "molecular weight=0~!" and takes 100 (written
// back). A fully ionised solution (alpha 1) gets the unadjusted constant.
// Explains itself in the report while printdetails is 1.
void phreport(Report& report, platform::MessageBoxes& messages, char kind, double sol, double vp, float& mw,
              double ka, double& H, double& alpha);

} // namespace tarven
