// The gas of the vent links (type 16): a link takes gas from its start unit
// and delivers it to its end unit, to the air (a link that ends at itself),
// along a chain of links, or into a treatment unit's gas inlet.
//
// Molar volume 22400 cm3/mol at 273 K; a gas at T C holds 273 / (T + 273) /
// 22400 mol/cm3. Compound flows in the gas are molar flow x mole fraction x
// the molecular weight of the current compound.
#pragma once

#include "engine/road.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tarven {

// The gas-side neighbours of every unit, built for the project as it is.
void buildgasneighbours(const Project& project, GasNeighbours& neighbours);

// The neighbour lists of one calculation: built from the project when the
// calculation starts, they serve every lookup until it ends (a calculation
// changes no unit's type, start or end unit). A report, a pop-up or a
// readout that goes through many units' figures opens one over its run in
// the same way: it changes no unit either. Outside a calculation a
// lookup builds them anew from the project as it is then, so that what they
// give never depends on an earlier calculation or on the edits since.
class GasTableScope {
public:
    GasTableScope(const Project& project, GasNeighbours& neighbours);
    ~GasTableScope();
    GasTableScope(const GasTableScope&) = delete;
    GasTableScope& operator=(const GasTableScope&) = delete;

private:
    GasNeighbours& g_;
};

// The calculation's neighbour lists (see GasTableScope).
const GasNeighbours& gasneighbours(Engine& e);

// The neighbour lists of `calc` where they describe `project` now (a
// calculation of it, or a report that opened a GasTableScope over its run,
// is in progress); none otherwise (a window, a single lookup), where the
// lookups below walk the units instead.
const GasNeighbours* currentgasneighbours(const Project& project, const Calc* calc);
// The vent links that start at `unit` (1 to the unit count), ascending; none
// for a unit outside the project.
std::vector<std::int16_t> linksfromof(const Project& project, const Calc* calc, int unit);
// The vent links other than `unit` that end at it, ascending.
std::vector<std::int16_t> linksintoof(const Project& project, const Calc* calc, int unit);
// The lowest-numbered link that starts at `unit`, 0 = none.
int firstlinkof(const Project& project, const Calc* calc, int unit);

// Before the system passes: every unit a link starts at (and that is no link
// itself) gets the number of the lowest-numbered such link, the gas flows
// `cmr` of all the links it starts as its vent gas and the molar flow of
// that gas at the unit's temperature; every other unit none.
void calcductflow(Engine& e);

// The share of its start unit's duct gas (the unit's `ventgas`, the flows of
// all the links it starts) that vent link `link` draws: 1 for the unit's only
// link, else its flow `cmr` over the flows of all the unit's links (equal
// shares where none has a flow); 0 for a link that starts at no unit.
// Within a calculation `calc` (its neighbour lists) finds the unit's links.
double ductshare(const Project& project, int link, const Calc* calc = nullptr);

// Whether the duct of collection unit `u` (the links it starts) draws its
// gas from the end of the unit's line: a lift station's links take the air
// its pumping lets out instead, and leave its line gas as it is.
inline bool ductfromline(const unitrec& u) { return u.type != 15; }
// The gas the unit's duct draws from its line: its duct's molar flow
// (`gmduct`, mol/s) or volume flow (`ventgas`, cm3/s) where it draws from
// the line, else 0.
inline double lineduct(const unitrec& u, const resultrec& r) { return ductfromline(u) ? r.gmduct : 0.0; }
inline float lineductflow(const unitrec& u, const resultrec& r) { return ductfromline(u) ? r.ventgas : 0.0f; }
// What a line's gas `line` leaves when its duct draws `duct` of it (mol/s).
// A duct that draws the whole of it leaves none: the two flows, one worked
// out from the link flows, the other from the line's air as the unit holds
// it (a single-precision figure), differ then by that figure's rounding
// alone, and that is no gas.
inline double gasleft(double line, double duct) {
    const double left = line - duct;
    const double room = 2 * std::numeric_limits<float>::epsilon() * std::max(std::fabs(line), std::fabs(duct));
    return std::fabs(left) <= room ? 0.0 : left;
}
// The line gas of collection unit `u` that its duct leaves to reach the end
// of its line (mol/s).
inline double linegasleft(const unitrec& u, const resultrec& r) { return gasleft(r.gmline, lineduct(u, r)); }
// Whether vent link `link` carries a gas stream that enters its start unit, a
// collection unit: the link draws nothing from that unit's headspace (nor
// takes any of the air a lift station lets out), and the unit's duct
// (`ventgas`, `gmduct`) is what its other links draw.
bool streamnotduct(const Project& project, int link, const Calc* calc = nullptr);

// A unit model hands its exhaust gas (m3/s at T C) to the first vent link
// that starts at the unit: a link whose flow `cmr` is 0 takes it as its
// flow. A collection unit (type below 16: the lift station, whose exhaust is
// the air it lets out) shares the exhaust over all the links it starts:
// together they take the smaller of their flows and the exhaust, each its
// share (ductshare), with the unit's composition, temperature and water
// vapour; the unit keeps its line gas and the rest. A treatment unit keeps
// its vent gas, composition and water vapour and hands the gas on through
// the vent outflow step.
void linkventflow(Engine& e, int unit, double gasflow, double T);
// The same for a treatment unit whose model knows the water vapour and the
// dry gas of its exhaust (mol/s): they stand for the saturated split at T.
void linkventflow(Engine& e, int unit, double gasflow, double T, double water, double dry);

// Before a treatment unit's model (types 17 and above, not 47 to 49): the
// gas arriving through the links that end at it, its compound and its
// molar-flow-weighted temperature. A molecular weight of 0 becomes 100 in
// the current compound.
void gasinflow(Engine& e, int unit);

// After the model of a unit whose model takes in no gas (a clarifier, an
// impoundment, a land unit, the steam stripper, a livestock unit): the gas
// its vent links bring leaves through the unit's headspace. Its compound is
// the unit's addition (unittrans) and leaves with that gas: to the air at
// the unit (its emission e and eunit), or, where a vent link starts at the
// unit, on down that link with the unit's own vent gas. The unit's other
// shares are taken of the larger load, so that what the unit passes on
// stays as its model left it. A model that left the unit's results as they
// were (it could not work the unit out) did nothing with the water: it
// passes on with its compound and only the gas leaves.
void arrivinggasleaves(Engine& e, int unit, bool untouched = false);

// The compound vent link result `r` carries (g/s): its molar gas flow at its
// mole fraction, as the unit it ends at takes it in. A molecular weight of
// 0 counts as 100.
inline double linkload(const resultrec& r, double MW) {
    return static_cast<double>(r.gmvent) * r.yvent * (MW != 0 ? MW : 100.0);
}

// The first vent link (in number order, units 1 to unitcount) that starts at
// unit u; 0 when none. The form with the engine looks it up in the
// calculation's neighbour lists.
int firstventlink(const Project& project, int u);
int firstventlink(Engine& e, int u);

// What the first vent link of a treatment unit, of design flow `cmr`
// (cm3/s), can take of the `gas` (cm3/s) the unit gives off: its design
// flow, or all of the gas where that flow is 0 (or less). The design flow is
// the user's and stays as typed; what the link takes in a run is in its
// results (the link's uvent and forcedvent).
inline double linkcapacity(double cmr, double gas) { return cmr > 0 ? cmr : std::max(0.0, gas); }

// Why the mixed or aerated basin `unit` (types 24, 26, 28, 29, 30, 38) hands
// its vent links no gas, as its cover and air say it, a phrase that follows
// the unit's name ("is open, what it gives off leaving to the air there");
// empty for a covered basin whose headspace air (sweep air or the air blown
// through its water) leaves down its first link, and for every other unit.
std::string basinwithoutgas(const Project& project, int unit);

// Whether vent link `link` starts at a treatment unit beside a
// lower-numbered link of that unit: the unit hands all it gives off to its
// first link (firstventlink), and this one draws only its design flow of
// outside air, carrying none of the unit's compound. With `calc`, the
// first links are read from the gas-side neighbours of the calculation in
// progress where it has them (firstlinkof), not sought among all units.
bool passedoverlink(const Project& project, int link, const Calc* calc = nullptr);

// The name of the share of what enters a treatment unit that leaves it in
// its gas (past its control device) where a vent link starts at the unit
// and carries that gas on: there it is not all emitted at the unit.
inline constexpr const char* givenoffcaption = "fraction given off to the unit's gas";

// The air (cm3/s) the vent links that start at unit u and take its air
// carry, by their `uvent`: all but the one a gas stream entering the unit
// feeds (streamnotduct), which carries the stream alone; none when no link
// takes the unit's air.
std::optional<double> ventlinksflow(const Project& project, const Calc& calc, int u);

// The vent link that carries on the gas other vent links bring to
// collection unit `unit` (types below 16): the first link that starts at the
// unit, which takes the unit's own gas, unless a gas stream feeds it or it
// leads back into the unit (leadsback: the gas would go round for ever); 0
// when that
// gas leaves to the air at the unit (a pressure conduit, full of water, has
// no headspace to pass it on).
int onwardlink(const Project& project, const Calc& calc, int unit);
// Whether vent link `link` of `unit` leads back to it: along links, the
// links of the collection units it reaches and those of the treatment units
// that take its gas in and vent down a link of their own.
bool leadsback(const Project& project, const Calc& calc, int unit, int link);
// Whether unit `unit` is a lift station whose onward link carries on, with
// the air its pumping displaces, the gas the links that end at it bring: that
// gas passes from link to link, not down the station's line.
bool stationcarrieson(const Project& project, const Calc& calc, int unit);

// The gas the vent links bring to collection unit `unit` (those that start
// at it left out): its compound (g/s) becomes the unit's `vup` and its flow
// (cm3/s) its `ventin`. Returns the compound. It leaves with the unit's
// onward link; without one it joins a closed headspace and leaves with its
// air (linkgasjoins), or leaves to the air at an open unit (its
// headspace-in emission).
double collectionlinkgas(Engine& e, int unit);

// Puts the gas the vent links bring to collection unit `unit` into its
// onward link `link` beside what the link draws of the unit's own gas
// (`drawn` mol/s carrying `q` mol/s of the compound): the link's gmvent,
// yvent and vup hold the two. With `fresh` (the link's gas was just handed
// over) its water vapour, dry gas and volume flow take in the arriving gas
// too. Returns the compound the arriving gas adds (mol/s); nothing changes
// when no gas arrives.
double handonarrivinggas(Engine& e, int unit, int link, double drawn, double q, bool fresh);

// The gas other than water vapour (mol/s) a vent link carries, `lr` its
// results: the dry gas the link's gas was handed with (gmdry), summed
// part by part, where it agrees with the link's whole flow less its water
// vapour; that difference where it does not. Gas that passed a steam
// stripper's column is nearly all water vapour: the difference of the two
// single-precision totals is off by their last place, some parts in 1e5 of
// the dry gas, and a condenser's emission follows its dry gas.
double linkdrygas(const resultrec& lr);

// Tells the user once that unit `unit` hands its vent link `link` no gas, so
// that the unit reports its emission as its own.
void linkwithoutgas(Engine& e, int unit, int link);
// Tells the user once that vent link `link`, which starts at treatment unit
// `unit` beside a lower-numbered link, carries none of the compound the unit
// gives off to its gas: the unit hands it all to its first link
// (firstventlink). Nothing for the first link itself. Where the unit gives
// off no gas (basinwithoutgas), the notice says so: its first link too
// carries only its design flow of outside air.
void linkwithoutshare(Engine& e, int unit, int link);

// At the end of every system pass: the compound carried along every chain
// of links, from the exhaust of a treatment unit, from the gas-stream wastes
// of a start unit or from the line gas a link draws from a collection unit,
// down to the link that discharges to the air, where it is emitted. A chain
// stops at a link it has already passed.
void gaslinks(Engine& e);

// Whether a unit of this type takes in no gas its vent links bring (the flow
// diversions and the receptor): a link that ends at one lets its gas out
// there.
bool letsnogasin(int type);

// Whether the model of a unit of this type takes in the gas its vent links
// bring (the air systems, condenser, gas-phase unit, surfaces, basins and
// filters); a treatment unit whose model does not lets that gas leave down
// its own link, or to the air at the unit.
bool modeltakesgas(int type);

// Whether a treatment unit of this type sends on down its own vent link all
// the air its links bring it besides its own: the condenser, and the units
// whose models take in no gas.
bool addsarrivinggas(int type);

// A vent link whose gas the air-flow network must take from its start unit's
// exhaust: it starts at a treatment unit (type above 16) or a lift station
// (whose model hands its links the air it lets out) and ends at a node of
// the network (a collection unit closed to the air).
bool exhaustintonode(const Project& project, int link);
// The vent links of exhaustintonode, each with the gas it carries now
// (cm3/s) and that gas's temperature: what the vent flow step counts
// (Calc::countedlinks).
std::vector<Calc::CountedLink> exhaustlinks(const Project& project);
// The first link of calc.countedlinks that carries other gas now than the
// network counted for it: the links that end at a node, their gas taken at
// the node's temperature, bring it more or less than counted by more than
// `tolerance` (cm3/s) less what the network left unbalanced at the node
// (by more than nothing where the tolerance is 0); 0 when none does.
int linkairmissed(const Project& project, const Calc& calc, double tolerance);

// Where vent link `link` is laid so that no balance can follow its gas. A
// link ends at a unit that takes gas: itself (it lets its gas out to the
// air), a unit other than the one it starts at (collection units pass what
// links bring on or let it out, treatment units take it in or let it leave
// through their headspace, a receptor lets it out), or a link
// that starts at it (the chain goes on: a link takes gas at its end only
// from the link it starts at, having none of its own). It starts at a unit
// that hands its gas on: a unit (its exhaust, the air it lets out, what it
// draws from its line, a gas stream or the link's design flow of outside
// air), or a link that ends at it. So a link that ends at a link drawing
// from elsewhere, ends at the unit it starts at (its gas would go round into
// the unit it comes from), starts at a link that hands its gas to another
// unit, or starts or ends at a pressure conduit (a full pipe without
// headspace) is laid wrong: the end (true) or the start (false) that does it, and
// why, as a sentence that follows the link's name ("ends at unit 13 (vent),
// a vent link that takes its gas from unit 3 (lift station), not from it").
// Ends and starts that hold no unit are the design check's own faults.
struct LinkLayFault {
    bool atend = true;
    std::string why;
};
std::optional<LinkLayFault> linklayfault(const Project& project, int link);

// What vent link `link`'s design flow `flow` (cm3/s) does at the unit it
// starts from, as the link's sheet says it (`meaning`, a sentence): a
// collection unit's link draws that flow from the unit's headspace (0 draws
// nothing); a lift station's links take the air it lets out up to their
// flows together, each its share (0 none beside a link with a flow, links
// all at 0 all of it in equal shares); the first link of a treatment unit
// takes the gas the unit gives off up to that flow, the rest leaving to the
// air there (0 takes all of it), or carries that flow of outside air where
// the unit gives off no gas (basinwithoutgas), and another link of it
// carries only its flow of outside air; a link a gas stream feeds, or one
// that starts at another link, carries what those bring whatever its flow.
// The sentence says too what becomes of the gas other links bring to the
// unit. `nothing` says that the link carries nothing at that flow ("Vent
// link 11 (name) will carry nothing: ..."); empty when it carries some. For
// a link that starts at no unit, what the flow does at either kind of unit.
// (`calc`: the calculation whose neighbour lists may be read, linksfromof.)
// The flow is the user's: a run never writes over it.
struct LinkFlowRole {
    std::string meaning;
    std::string nothing;
};
LinkFlowRole linkflowrole(const Project& project, int link, double flow, const Calc* calc = nullptr);

// How near (twips, on each coordinate) a run's end or start must lie to
// another run's point for the sheet to link the two.
inline constexpr int linkReach = 100;
// The unit types a vent link may be laid to end on.
bool takesventgas(int type);
// Whether vent link `link` may be linked to unit `unit` from the sheet:
// at its end (`atend`) to any unit but a vent link that takes its gas from
// another unit, at its start to any unit but a vent link that hands its gas
// on to another (linklayfault: a link takes gas at its end only from the
// link it starts at).
bool linkmayjoin(const Project& project, int link, int unit, bool atend);
// The unit the sheet links the end of vent link `link` to when its links
// are made anew from their places (Units > "Reconnect units"): of the units
// other than it on its sheet whose start lies within linkReach of its end
// point and that it may join there, the highest-numbered; 0 for none.
int linkendonsheet(const Project& project, int link);

} // namespace tarven
