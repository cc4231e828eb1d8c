// The recovery properties of one compound that the compound recovery reports
// and database listings share: what the standard ten-stage steam stripper
// removes (fr), what the two stack test methods recover (fm25D, fm305), the
// fraction emitted by the Henry's law correlation (fe), the Antoine
// completion from the boiling point and the saturated vapour concentrations.
#pragma once

#include "core/compoundrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "estimation/estimation.h"

#include <optional>
#include <string>
#include <vector>

namespace tarven::compoundtools {

// A Henry's law constant as y/x (mole fractions) is the constant in
// atm-m3/mol times this factor.
inline constexpr double kRatioPerHl = 55555.0;

// The fraction emitted from the Henry's law constant H (y/x at 25 C): the
// nine-point table (0, 0), (0.0122, 0.048), (0.3, 0.1), (5, 0.3),
// (21, 0.445), (50, 0.55), (150, 0.7), (550, 0.85), (3500, 0.98),
// interpolated linearly; above the last point its value.
float fetable(double H);

// The standard steam stripper, set up once per report: feed at 95 C, steam
// to feed 0.04, 10 stages, steam at 100 psig, column at 14.7 psia.
struct StandardStripper {
    float rs = 0;     // steam to feed ratio as steamtable took it
    float q = 0;      // liquid-to-vapour ratio L/V of the stripping section
    float stages = 0; // the actual stage count N0
    float texit = 0;  // outlet temperature
    float outlet = 0; // liquid leaving per feed
    float vapour = 0; // vapour in the column per feed
    float inverse = 0; // 1 / q, the moles of steam per mole of wastewater
};
// Writes the stripper's conditions into parmlist elements 3, 4, 6, 7, 8, 9
// and 12 (steamtable writes 14, 17 and 18) and returns what steamtable gives.
StandardStripper standardstripper(std::vector<double>& parmlist);
// The same on a parameter list of its own.
StandardStripper standardstripper();

// The fraction the standard stripper removes from a compound of the given K
// at 100 C (y/x): N = the tray-efficiency factor times N0, L/V back from the
// kept reciprocal, then the counter-current stage equation. Nothing for a K
// of 0 (the equation gives no fraction there). *stages receives N as the
// stage equation used it.
std::optional<float> stripperfraction(const StandardStripper& st, const compoundrec& compound,
                                      float* stages = nullptr);

// The fractions the two test methods recover. With a usable group code:
// the recovery R (percent) and factor F of the purge method at 70 C from the
// reference solvent PEG400, fm305 = R / 100 and fm25D = R x F / 100 (none
// above 1, see fm25dfraction). Without one, `corr` holds the
// molecular-weight correlation text for both.
struct MethodFractions {
    bool structured = false;
    std::optional<double> fm25d = 0.0;
    double fm305 = 0;
    std::string corr;

    // fm25D as the reports write it: under the mask (fmtnum without one),
    // or kFm25dOver for a value above 1.
    std::string fm25dtext(const FigureMask* mask = nullptr) const;
};
// `compound` is the mixture identifier of ctx.curcompound (a number above 0).
MethodFractions methodfractions(EstimationContext& ctx, int compound, bool structured);

// Antoine completion: when `master` (the database record of the compound)
// has no Antoine B and `structured` is true, master becomes a copy of
// ctx.curcompound, the boiling-point estimate gives the copy its vapour
// pressure and Antoine constants, and only the three constants go into
// ctx.curcompound. True when it ran.
bool antoinecompletion(EstimationContext& ctx, compoundrec& master, bool structured);

// The saturated vapour concentrations (mg per dry standard cubic foot) at
// 40 F and 70 F: 1000 x M x p / V, p the Antoine pressure (atm) at each
// temperature and V the molar gas volume (cubic feet) at 40 F for both.
void vapourconcentrations(const compoundrec& compound, double& c40, double& c70);

// The columns of the database recovery tables (the number and name end with
// a blank before "(M)", which ends with a blank before fr), and their
// heading, each text over its column: fr, fm25D, fm305, fe, CAS, and with
// `estimates` the Henry's law constant and K1, with the remark after them.
inline constexpr long kMarkColumn = 37;
inline constexpr long kFrColumn = 41, kFm25dColumn = 48, kFm305Column = 56, kFeColumn = 64, kCasColumn = 72;
inline constexpr long kHlColumn = 85, kK1Column = 97, kRemarkColumn = 107;
std::string recoveryheading(bool estimates);

// The class codes the database reports never list: "R" as the second
// character, or "sur" as the first three.
bool excludedclass(const compoundrec& compound);

} // namespace tarven::compoundtools
