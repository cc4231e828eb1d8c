// The continuous steam stripper (unit type 19): wastewater enters the top of
// a tray column, external steam the bottom, and the vapour leaving the top
// carries the stripped compound, the steam and the gas dissolved in the
// water on to the unit's vent link (a condenser, for example).
//
// parmlist of the unit: 2 tray-efficiency option (1: the stages are actual
// trays, turned into theoretical ones by the tray-efficiency table; else
// theoretical), 3 feed temperature at the top (C), 4 external steam to feed
// ratio (0 means 0.001), 6 stages, 7 supplied steam pressure (psig), 8
// wastewater temperature before the feed heater (C), 9 column pressure
// (psia; 0 counts as 1 for the equilibrium constant and is written back), 10
// non-condensable gas dissolved in the water (m3 per m3), 19 pH. Written: 13
// the Henry's law constant at the column (y/x), 14 the vapour to feed ratio,
// 17 the temperature of the treated water, 18 the saturation temperature at
// the column pressure. Elements 5, 11, 12, 15 and 16 are not read.
#pragma once

#include "engine/road.h"

#include <cstdint>
#include <vector>

namespace tarven {

// Saturation temperature (C) of steam at P psia, from the steam table
// (0.088 psia 0 C to 20.8 psia 110 C; below the table along its first
// interval, above it 110 C).
float steamsaturation(float psia);

// The steam and heat balance of the column, in single precision, from
// parmlist 3, 4, 6, 7, 8 and 9 (the compound recovery listings call it with
// their own standard column, without a unit):
//   rs    external steam per feed (element 4; 0 becomes 0.001)
//   LG    liquid to vapour ratio of the column: (1 + qh) / g with a feed
//         above 94.5 C, else (1 + qh) / v; a negative or undefined ratio,
//         or a column without vapour, gives 100,000,000
//   nact  the stages (element 6)
//   texit temperature of the treated water, Ts - (Tf - Tin) / s
//   s     liquid leaving per feed, 1 + qh - f
//   v     vapour in the column per feed, g - qh; 0 when that is 0 or less
//         (the steam does not bring the feed to the boiling point)
// A feed that the heat boils away wholly (s of 0 or less) leaves no liquid:
// s = 0, v = 1 + rs (the feed and the steam) and texit = Ts.
// with lam = 1.8 (100 - Ts) + hg - 180.07 Btu/lb, f = rs (Hs - hg) / lam the
// flash steam, g = rs + f the steam available and qh = 1.8 (Ts - Tf) / lam the
// heating of the feed; Hs the enthalpy of the supplied steam at element 7
// (psig), Ts and hg the saturation temperature and vapour enthalpy at
// element 9 (psia). Writes elements 14 (v), 17 (texit) and 18 (Ts).
void steamtable(std::vector<double>& parmlist, float& rs, float& LG, float& nact, float& texit, float& s, float& v);

// Set-up of the column: element 18 := the saturation temperature Ts at
// element 9; the current compound's Henry's law constant (y/x) there: its K
// at 100 C when 95 < Ts < 105 and that K is set and above 0, else by UNIFAC
// (or from the compound's constants at 25 and 100 C where the settings take
// them); where neither gives one (a compound without a group code, a
// compound of the compounds sheet's own), the compound's own Henry's law
// constant taken to Ts as the other models take it (a report line says so);
// corrected for the pH of element 19 and stored in element 13. A compound
// that UNIFAC cannot take is not given to it. A compound for which nothing
// gives a constant gets 0 (nothing is stripped) and the user is told once
// per unit and compound in a calculation, with what is lacking. Returns the
// constant.
double stripperconditions(Engine& e, std::int16_t& unit);

// The column: the set-up and the steam balance, the theoretical trays (with
// the tray-efficiency option, the actual trays times the efficiency at the
// compound's K at 100 C as this run works it out: the record's, else the
// column's own constant where it runs at 100 C, else the estimate that
// completes a record without one; never a value a report stored), the
// fraction fr stripped by the equilibrium stages at K = 14.7 x element 13 /
// element 9, the vapour and dissolved gas of the feed (the unit's water
// `wflow`, which leaves the column, over s), a column without vapour told
// to the user once,
// a column that boils its feed away (s of 0) strips all of it (fr = 1, told
// once) and takes as its feed the water that reaches it,
// `cout` = (1 - fr) `cin`, the vent gas handed to the unit's vent link
// (without one, fr x `cin` is the unit's emission), resultlist 172 to 181,
// 196 and 197, the unit's temperature := element 18 and its water-flow factor
// `wfactor` := s. Eight report lines while report.printdetails is 1.
void steamstrippermodel(Engine& e, std::int16_t& unit);

// Runs the column once for the unit.
void stripperrates(Engine& e, std::int16_t& unit);

// What the column works out from unit `unit`'s parameters for the current
// compound before it strips, as a run of its model writes it: element 13
// (the Henry's law constant at the column, y/x), 14 (the vapour to feed
// ratio), 17 (the temperature of the treated water, C) and 18 (the column
// temperature, C). The set-up and the steam balance alone, without a word
// (no message, no step line): what the calculation holds (its parameter
// list, work unit and messages told) is as before.
struct StripperColumn {
    double henry = 0;
    double vapour = 0;
    double exit = 0;
    double column = 0;
};
StripperColumn strippercolumn(Engine& e, int unit);

} // namespace tarven
