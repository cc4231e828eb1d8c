// The gas side of the collection units (types below 16) for the current
// compound: the balance of a unit's headspace against its neighbours and its
// vent links, its emission breakdown, its report values, and the properties
// every unit needs before the passes.
//
// Signs follow the air-flow network: `gmline` > 0 gas moves down the line,
// `gmout` > 0 gas leaves through the line exit, `gmvent` > 0 air enters
// through the vent; a compound flow carries the sign of its gas flow.
#pragma once

#include "engine/road.h"

#include <vector>

namespace tarven {

// Closes the gas side of a collection unit: the compound arriving from the
// upstream units and the vent links, the headspace mixture, the line, vent
// and exit flows, the gas pushed back into the first six feeders when the
// line flows upstream; then the emission breakdown and report values, and
// the hand-over to the vent link that starts at the unit. The gas that vent
// links bring to the unit is booked as its `vup` (collectionlinkgas). A
// pressure conduit (type 14) only has its gas fields cleared and emits that
// gas. A molecular weight of 0 is balanced as 100 and stays so in the
// current compound.
void collectunitbalance(Engine& e, int unit);

// The gas of the lines of the collection units that end at collection unit
// `unit` and pass air (line state 0), as those units leave it: what comes
// down them (`down` mol/s carrying `load` g/s) and what is drawn back up
// them (`back` mol/s), booked at the unit as its `gmup`, `yup` and
// `gmtoup`. A molecular weight of 0 counts as 100.
struct LinesAbove {
    std::vector<int> feeders;
    double down = 0, load = 0, back = 0;
};
LinesAbove booklinesabove(Engine& e, int unit);

// The emission breakdown of a collection unit (hub, headspace ends, unit,
// line, end of line, control device) and its total emission `e`. The gas a
// vent link draws (`gmduct`) is no part of it: the end of the line emits
// only the line gas flowing down that the link leaves, max(0, gmline -
// gmduct) x yout x MW. The gas that vent links bring (`vup`) counts in the
// headspace-in emission only at an open unit (its headspace is the open
// air); a closed unit mixes it into its headspace (linkgasjoins), an onward
// link carries it on (onwardlink).
void collectgasbalance(Engine& e, int unit);

// Whether the gas the vent links bring to collection unit `unit` joins its
// headspace and leaves it with the air, by the ways the air-flow network
// sends that air (down or up the line, out of the opening or vent, down a
// vent link of its own): a unit closed to the air, with a headspace (not a
// pressure conduit), whose own link does not carry that gas on
// (onwardlink). Its compound then leaves by those ways at the headspace's
// mixture, and the unit's water meets that mixture.
bool linkgasjoins(const Project& p, const Calc& c, int unit);

// Whether the model of collection unit `u` works its water against the gas
// the vent links bring it, in a stage (a covered sump, a weir, a lift
// station): the model books that gas (collectionlinkgas) and the unit's
// balance keeps it through the sweeps of the pass, so that the gas its
// headspace mixes is the gas its water met. What the sweeps hand the links
// reaches it in the next pass (a loop of links through it settles over
// passes, as the gas loops do): a stage held through the sweeps would
// otherwise give up its water's compound again at every round of the air.
bool stagemeetslinkgas(const unitrec& u);

// The gas the vent links bring to collection unit `unit` that joins its
// headspace (linkgasjoins): mol/s of gas (`ventin` at the unit's
// temperature, as the air-flow network counts it there) and mol/s of the
// compound in it (`vup` / MW); both 0 where it does not join. A molecular
// weight of 0 or below gives no compound.
struct JoiningLinkGas {
    double gas = 0, compound = 0;
};
JoiningLinkGas joininglinkgas(const Project& p, const Calc& c, int unit);

// The gas the vent link that starts at collection unit `unit` draws
// (`gmduct`, mol/s) from the end of the unit's line: first the line gas
// flowing down (mole fraction `yout`); when the unit's headspace sends no
// gas down the line, out of the line exit or back to its feeders, the air it
// takes in at its opening (`gmvent` above 0, units not open) can leave only
// through the link, which takes it with its compound `vin` up to its draw
// (the share min(1, gmduct / gmvent) of vin; the opening gas beyond the draw
// returns its compound at the opening, `ehub`); the rest of the draw comes
// from below the line, outside air at an exit or a treatment unit, else the
// gas of the collection unit below at the fraction it gives up that gas at
// (drawnupfraction). A lift station's link takes the air its pumping
// displaces, at `yout`.
// The compound (g/s) that gas brings into the closed headspace of
// collection unit `u` when no gas leaves it (not down the line, out of the
// vent or back up the feeders' lines): the line air of the units above, gas
// coming up the line, the air taken in at the opening and the `linkgas`
// mol/s the vent links bring that joins it (joininglinkgas), less the
// opening's own compound `vin` (which returns out of the opening). The
// air-flow network can leave a sealed headspace taking in gas that it lets
// out nowhere; the compound that gas brings then leaves at the unit: to the
// air (headspace-in emission) or, where a vent link draws the unit's gas,
// down that link. 0 for an open unit, a pressure conduit or a lift station.
double trappedgas(const unitrec& u, const resultrec& r, double MW, double linkgas);

// What the water of collection unit `r` gives off into its headspace gas,
// less what it takes up of that gas (g/s): its stage takes up `unittrans`
// and gives off the share `feunit` of all its water then holds (the load
// that reaches it, `cin`, with that take-up).
double stagegivenoff(const resultrec& r);

// What the vent links of lift station `r` take of the air it lets out (g/s):
// its duct's molar flow (`gmduct`) at its headspace's mole fraction, which
// its model keeps in the `gasfraction` of its node `v`.
double stationducted(const resultrec& r, const ventrec& v, double MW);

struct DuctDraw {
    double fraction = 0;        // the mole fraction of the drawn gas
    double fromopening = 0;     // the share of vin it takes
    bool closedopening = false; // the opening's gas has no path but the link
};
DuctDraw ductdraw(const Project& p, const Calc& c, int unit, double MW);

// The mole fraction of the gas that comes up into the end of collection unit
// `unit`'s line from the unit below (gmout below 0: its line flows up, or a
// vent link draws more at the line's end than the line brings): the headspace
// mixture of the unit below (its `ytoup`), over which that unit shares its
// compound with the gas it gives up; 0 where the line ends at an exit or a
// treatment unit (outside air), where the unit below is open upstream or the
// line does not pass air, and in design mode 2 for every unit but unit 1.
double drawnupfraction(const Project& p, const Calc& c, int unit);
// The unit whose headspace mixture that gas is (0: outside air, or none).
int drawnupfrom(const Project& p, const Calc& c, int unit);

// What the gas that crosses the end of collection unit `r`'s line carries
// (g/s; down out of the line above 0): the line's own gas at its end
// fraction `yout` where it flows on down, else the gas coming up from the
// unit below, as `vout` books it (drawnupfraction).
double lineendload(const resultrec& r, double MW);

// The sum of a collection unit's emission paths: hub, waste drop, headspace
// ends, unit surface, line and end of line.
double collectionemission(const resultrec& r);

// The unit's report values in resultlist 171 to 189, only while printdetails
// is 1.
void collectresults(Engine& e, int unit);

// resultlist 171 to 188 of a collection unit after its model.
void collectsummary(Engine& e, int unit);

// Clears the emission and fraction fields of a pressure conduit.
void conduitresultclear(Engine& e, int unit);

// For every unit: the compound's diffusivities at the unit's temperature and
// pH, the water flow with the flows of its diversions, and the Henry's-law
// value corrected for the unit's oil.
void unitflowprops(Engine& e);

} // namespace tarven
