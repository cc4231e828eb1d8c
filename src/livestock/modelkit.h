// What the livestock unit models share: the reach of a unit's record and
// results, the compound's properties at the unit, the step lines, and the
// values the models hand the result store.
#pragma once

#include "engine/road.h"
#include "livestock/datarecords.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarven {

inline constexpr double nh3PerN = 17.0 / 14; // g NH3 per g N
inline constexpr double nPerNH3 = 14.0 / 17;
inline constexpr double yxPerAtm = 55555.0; // Henry's law y/x per atm-m3/mol

// A unit number the models calculate: 1 to 401.
inline bool livestockunit(int u) { return u >= 1 && u <= lastResultUnit; }
inline unitrec& unitof(Engine& e, int u) { return e.project.units[static_cast<std::size_t>(u)]; }
inline resultrec& resultsof(Engine& e, int u) { return e.calc.unitresults[static_cast<std::size_t>(u)]; }
inline double& parm(Engine& e, int k) { return e.calc.parmlist[static_cast<std::size_t>(k)]; }
inline bool details(const Engine& e) { return e.report.printdetails == 1; }

// The fraction emitted that a livestock or treatment model hands the result
// store (not cleared between units).
inline double& treatfractionemitted(Calc& c) { return c.treatfraction; }

// Writes a step line while printdetails is 1.
void stepline(Engine& e, std::string_view text);

// The current compound at T (C); a selector above 0 is a unit whose pH is
// used, 0 no pH (see compoundprops).
struct UnitProps {
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
};
UnitProps unitprops(Engine& e, double T, double phSelector);

// The unit's inlet as unitinlet gives it.
struct LivestockInlet {
    std::int16_t count = 1; // identical barns or lots, at least 1
    double conc = 0;        // mg/L (also calc.inletconc)
    double wind = 0;        // cm/s
    double flow = 0;        // m3/s
    double temp = 0;        // C, parmlist element 2
};
LivestockInlet livestockinlet(Engine& e, int unit);

// The result store with the fraction and the shares of the models
// (storeunitresults); fe is written back as the share emitted to the air.
void storeresults(Engine& e, int unit, double& fe, double fb, double spare, double area, double height,
                  double control, double other);

// listresultsconv with seven values.
void listconv(Engine& e, double a1, double a2, double a3, double a4, double a5, double a6, double a7);

// True when the current compound is ammonia.
bool isammonia(const Engine& e);

// a / b, or 0 when b is 0 (or the quotient is not a finite number).
double quotient(double a, double b);

} // namespace tarven
