// What the treatment unit models share: how a model starts (the unit's inlet
// state and the end of a unit without flow), the oil-corrected Henry's law
// constant with its floor, the overall surface coefficient, the molar density
// of air, and the split of a total loss over its paths.
//
// A treatment model takes the road's Engine (the project, the calculation
// state, the data files, the report buffer and the platform services) and the
// unit number; it keeps nothing between calls.
// Its order of work: inlet, zero flow, parameters, oil, properties at the
// unit's temperature and pH, coefficients, vent gas arriving, losses, the
// result lists, the store, and last the unit's exhaust to its vent link.
//
// Coefficients are carried in gmol/(cm2 s) (molar flux per unit mole-fraction
// difference): a liquid-side value times 0.18 is m/s; Henry's law in
// mole-fraction form is 55555 x HL (HL in atm-m3/mol).
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/road.h"
#include "estimation/databases.h"
#include "estimation/estimation.h"
#include "platform/platform.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

namespace tarven {

// Henry's law in mole-fraction form (y/x) per atm-m3/mol.
inline constexpr double yxPerHl = 55555.0;
// A liquid-side coefficient in gmol/(cm2 s) times this is m/s.
inline constexpr double klToMs = 0.18;
// A gas-side coefficient in gmol/(cm2 s) times this is m/s (report texts).
inline constexpr double kgToMs = 240.0;

// The inlet state of a unit for its model.
struct ModelInlet {
    std::int16_t count = 1; // identical units in parallel, at least 1
    double conc = 0;        // mg/L, also left in calc.inletconc
    double wind = 0;        // cm/s
    double flow = 0;        // m3/s, with what the unit's diversions take
    double temp = 0;        // C, parmlist element 2
};

// Step one of every model: the unit's inlet state (calc.inletconc is set).
// Returns false when the unit has no flow: the model then ends without
// storing or listing anything; a model that asks for it (`clearfe`) leaves
// calc.unitfe 0.
bool modelinlet(const Project& project, Calc& calc, int unit, ModelInlet& in, bool clearfe);

// The end of a model that cannot work its unit out: calc.unitfe 0 and
// calc.fractionemitted 1, the unit's results untouched.
void unworkedunit(Calc& calc);

// The end of a model whose unit has no size (`what`, e.g. "no volume"):
// without residence time or rates it emits and degrades nothing and passes
// all that enters on (unitfe 0 stored with the unit's `area`, m2), so the
// facility still balances. The unit's step lines say so, and the run's
// messages say once which unit it is, by number and name, and which of its
// size fields (`rows` of its sheet, read in calc.parmlist) hold 0, by their
// captions: "Unit 3 (pond) has no volume (its "depth, m" is 0); ...". `key`
// with the unit number marks the message, `title` heads it.
void unitwithoutsize(Engine& e, int unit, const std::string& name, const std::string& what,
                     std::initializer_list<int> rows, const std::string& key, const std::string& title, double area);
// Only what unitwithoutsize says: the step line and the run's message, for a
// model that goes on to store its own results for a unit without size.
void saywithoutsize(Engine& e, int unit, const std::string& name, const std::string& what,
                    std::initializer_list<int> rows, const std::string& key, const std::string& title);

// The current compound's molecular weight, a 0 first becoming 100 in
// calc.curcompound (it stays so for the later units).
double standinmw(Calc& calc);

// A unit whose vent gas brings `brought` g/s of the compound and takes
// `leaving` g/s of it away (to the air, its vent link or its control
// device), its water passing on unchanged: books what the gas brings as the
// unit's addition (unittrans) and returns the share of the unit's load
// (cin + unittrans) that leaves with the gas, 0 without a load. The rest of
// the load, the water's and what the gas left in the water, then passes on.
double gasborneshare(resultrec& r, double brought, double leaving);

// A unit the water does not cross (no water; a bed without cross-section):
// the gas its vent links bring (Qg m3/s at T C, mole fraction y) passes it
// unchanged and goes on to its vent link or, without one, to the air; the
// compound it brings is the unit's addition and leaves with it, and the
// water's compound goes on with the water.
void gaspasses(Engine& e, int unit, double Qg, double y, double T);
// gaspasses with the gas the vent links brought to the unit (gmup at yup),
// at T C; nothing when none arrived.
void arrivinggaspasses(Engine& e, int unit, double T);

// The efficiency of a unit's control device as its parameter `element`
// gives it, held to 0 to 1 (a share of the emission that the device
// captures); a value outside is taken as the nearer bound and the run says
// so once for the unit.
double controlefficiency(Engine& e, int unit, double value, int element);

// The oil-corrected Henry's law constant a x HL (atm-m3/mol); below 1e-15 it
// becomes 1e-14.
double oilcorrectedhl(double a, double hl);

// The overall liquid-side coefficient 1 / (1/kl + 1/(kg x 55555 H)), all in
// gmol/(cm2 s).
double overallcoefficient(double kl, double kg, double H);

// The compound's oil-to-gas partition by Raoult's law, from its vapour
// pressure vp (mmHg) over an oil of the given molecular weight and density
// (g/cm3): (vp / 760) (0.0012 / 28.8) MW / density. An oil without density
// gives off nothing (0).
double oiltogas(double vp, double oilmw, double oildensity);

// Molar density of air at 1 atm and T (C): (1/0.0224) x 273 / (T + 273) mol/m3.
double airmolardensity(double T);

// The paths of a loss given as dimensionless exponents: the total lost is
// 1 - exp(-sum) and each path takes its exponent's share of it, written into
// `shares` (as long as `exponents`). Returns the total. When the exponents
// add up to 0 every share is 0 and so is the total.
double exponentshares(std::span<const double> exponents, std::span<double> shares);

// The calculation mode of the general settings: 2 in a project imported from
// the older project files, 0 in a new one.
inline int calcmode(const Project& project) { return project.generalSettings().venttargetmode(); }

// The compound-property context of a model's calculation (the oil partition
// and the estimates run on the calculation's compound and mixture).
EstimationContext modelestimation(Calc& calc, const Databases& databases, Report& report,
                                  platform::MessageBoxes& messages);

// A report line, written only while step-by-step lines are asked for.
void detailline(Report& report, const std::string& text);
// The same for a line with figures, given as what makes its text: made only
// while the lines are asked for (every unit of every compound runs its
// model, and formatting its figures would cost more than the model).
template <class Text>
    requires std::is_invocable_r_v<std::string, const Text&>
void detailline(Report& report, const Text& text) {
    if (report.printdetails == 1) detailline(report, text());
}

} // namespace tarven
