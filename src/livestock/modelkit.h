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
// A liquid-side coefficient in gmol/(cm2 s) times this is m/s (18 cm3 of
// water per gmol).
inline constexpr double klToMs = 0.18;

// A unit number the models calculate: 1 to 401.
inline bool livestockunit(int u) { return u >= 1 && u <= lastResultUnit; }
inline unitrec& unitof(Engine& e, int u) { return e.project.units[static_cast<std::size_t>(u)]; }
inline resultrec& resultsof(Engine& e, int u) { return e.calc.unitresults[static_cast<std::size_t>(u)]; }
inline double& parm(Engine& e, int k) { return e.calc.parmlist[static_cast<std::size_t>(k)]; }
inline bool details(const Engine& e) { return e.report.printdetails == 1; }

// The fraction emitted that a livestock or treatment model hands the result
// store (not cleared between units).
inline double& treatfractionemitted(Calc& c) { return c.unitfe; }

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

// What a livestock model works on for one unit; constructing it runs the
// unit's inlet.
struct LivestockRun {
    LivestockRun(Engine& e, int unit);
    Calc& c;
    NitrogenState& s;
    NitrogenWork w;
    resultrec& r;
    LivestockInlet in;
};

// The water through one of n identical barns or lots (m3/s); a flow of 0
// becomes `floor`, and the unit's heading text then reads "water rate is
// zero." (else it is left as it was).
double unitwater(double flow, int n, double floor, std::string& heading);

// The result store with the fraction and the shares of the models
// (storeunitresults); fe is written back as the share emitted to the air.
void storeresults(Engine& e, int unit, double& fe, double fb, double spare, double area, double height,
                  double control, double other);

// listresultsconv with seven values.
void listconv(Engine& e, double a1, double a2, double a3, double a4, double a5, double a6, double a7);

// True when the current compound is ammonia.
bool isammonia(const Engine& e);

// Overall liquid-side coefficient of two films in series, gmol/(cm2 s), from
// kl and kg (gmol/(cm2 s)) and Henry's law H (atm-m3/mol); 0 when either film
// passes nothing.
double twofilmcoefficient(double kl, double kg, double H);

// a / b, or 0 when b is 0 (or the quotient is not a finite number).
double quotient(double a, double b);

} // namespace tarven
