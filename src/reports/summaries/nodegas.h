// The air that meets at a collection unit's node, as its detailed report's
// node gas flow summary lists it: what the lines, ducts and vent bring and
// take, and what the unit takes in from and lets out to the atmosphere. The
// vent pattern listing counts a unit's air in and out from the same rows.
// The vent links around a unit are read from the neighbour lists of the
// calculation or report in progress where it holds them (GasTableScope):
// a report that lists every unit opens one first.
#pragma once

#include "core/project.h"
#include "engine/calc.h"

#include <string>
#include <vector>

namespace tarven::reports {

// A sum whose magnitude lies below what single-precision terms of the given
// total magnitude can resolve is rounding noise: 0.
double resolved(double sum, double scale);

// The molar gas volume at the unit's temperature, cm3/mol: of the lift
// station's headspace air (gmunit), and of the molar flows of the air-flow
// network (gmup, gmtoup), each as its model works it out.
double molarvolume(const unitrec& un);

// The headspace air unit u lets out to the atmosphere (cm3/s): gmunit (the
// lift station's displaced air, which its vent flow has brought in) at the
// molar volume of the unit's other molar flows; 0 when gmunit is not above 0.
double airletout(const Project& p, const Calc& c, int u);

// What of that air leaves to the atmosphere (cm3/s): a lift station's vent
// links take their part of it (its duct, `ventgas`).
double airtoatmosphere(const Project& p, const Calc& c, int u);

// The air unit u takes in by its vent or opening (cm3/s; below 0 it lets
// air out there), as the air-flow network balanced its node. A node whose
// vent takes up its balance (a line head whose line carries only the flow
// set at its opening, a lift station whose line takes no air) has the flow
// in its node record, which may differ from the flow set for the unit.
double ventair(const Project& p, const Calc& c, int u);

// The unit's headspace is the open air: a unit open to it (its `open` flag)
// or an open U drain, as the air-flow network takes them. What reaches such
// a unit and goes neither down its line nor back up leaves at its surface.
bool opentoair(const unitrec& un);

// The gas flows that meet in unit u (cm3/s), as its gas table books them.
struct GasFlows {
    double vent = 0, up = 0, toup = 0, line = 0, out = 0, duct = 0, links = 0;
    // An open unit's headspace is the open air: what reaches it and goes
    // neither down the line nor back up leaves at its surface with its
    // emission.
    double surface = 0;
    double balance() const { return vent + up - toup - line - out - duct + links - surface; }
    double magnitude() const;
};
// The gas vent links bring to collection unit u that its own link carries
// on (cm3/s at the unit's temperature); 0 for a unit without such a link.
double carriedon(const Project& p, const Calc& c, int u);

GasFlows gasflows(const Project& p, const Calc& c, int u);

// Vent link k brings gas to unit u: it ends at the unit and does not start
// there (the gas a unit's own link carries is the unit's own).
bool bringsgas(const Project& p, int u, int k);

// The gas unit k's line brings to the unit it ends at (cm3/s): its line flow
// less what its own duct takes at the line's end; a unit other than a
// collection unit has no duct there, and a lift station's duct takes the air
// it lets out, not its line gas.
float afterduct(const Project& p, const Calc& c, int k);

// That gas as it arrives at unit u, at u's temperature (cm3/s): the line's
// molar flow at the molar volume by which u's gas table counts the gas from
// upstream (gmup), so that lines at other temperatures add up to it.
double arrivingair(const Project& p, const Calc& c, int u, int k);

// What each vent link that starts at unit u takes of the unit's duct: its
// flow (cm3/s, its share of the duct's `ventgas`) and its load (g/s, its
// part of the duct's load `conduitload`, as the links carry it: the link
// that carries on the gas other links bring takes that too). Without a link
// that starts at the unit, the duct alone under the unit's own number.
struct DuctLink {
    int link = 0;
    double flow = 0, load = 0;
};
std::vector<DuctLink> ductlinks(const Project& p, const Calc& c, int u);

// One row of the node gas flow summary: its label, the unit it names (none
// for the air a unit lets out), its flow into the node (cm3/s, below 0 out
// of it), whether the flow is exchanged with the atmosphere, whether it is
// the unit's own line air, which goes to (or comes up from) the unit the
// line ends at, and what of the air a line brings is its warming or cooling
// from the temperature of the unit it comes from to this unit's (cm3/s).
struct NodeGasRow {
    std::string label;
    int unit = 0;
    bool numbered = true;
    double value = 0;
    bool atmosphere = false;
    bool downline = false;
    double warming = 0;
};
std::vector<NodeGasRow> nodegasrows(const Project& p, const Calc& c, int u);

// What unit u exchanges with the atmosphere and with other units (cm3/s,
// into the unit above 0, out of it below 0), every flow at the temperature
// the unit counts it at, so that a unit's rows add to 0:
// - a collection unit: its node gas flow summary's rows; what they leave
//   is the node's residual;
// - a vent link: the gas it takes from its start unit and hands to its end
//   unit (to the atmosphere where it ends at itself);
// - a unit of another type (a packed air system, a condenser, a steam
//   stripper, a gas-phase unit): the gas the vent links bring it, its exhaust
//   (the gas it lets out) to its vent link, up to the link's flow, and to the
//   atmosphere, and what it raises or condenses (a packed air system the air
//   it draws in from the atmosphere instead).
struct AirExchange {
    enum class Kind { Atmosphere, Unit, Change, Residual };
    Kind kind = Kind::Atmosphere;
    int unit = 0; // the other unit (Kind::Unit)
    double flow = 0;
    double warming = 0; // what of the flow is warming or cooling on the way
};
std::vector<AirExchange> airexchanges(const Project& p, const Calc& c, int u);

// The gas a unit of a type above 16 lets out (cm3/s at its gas
// temperature): its vent gas's molar flow, which its vent link takes up to
// the link's flow and the atmosphere the rest of.
double exhaustgas(const Project& p, const Calc& c, int u);

} // namespace tarven::reports
