// The air-flow network of the collection system: before the air flows are
// balanced, the headspace of every unit becomes one node (its ventrec in
// Calc) with its sealed ends, line state, openings, imposed vent flow, stack
// pressure and conductances and the units that feed it, and every unit gets
// its vent class (result slot 49):
//   6 open U drain; 5 opening above 9900 cm2 or an open surface; 4 opening
//   above 200 cm2; 3 opening above 0.01 cm2; 2, 1, 0 no opening with
//   neither, one or both ends sealed.
// The walkers follow the line down and up from a unit and say whether they
// meet the open air.
#pragma once

#include "collection/airflownodes.h"
#include "engine/road.h"

#include <cstdint>
#include <string>

namespace tarven {

// Vent design mode 2 leaves one node of the network free, the unit of this
// number, and imposes every other collection unit's vent flow from its
// design velocity (`rsv4`, ft/min, times its opening); so the numbering
// decides which unit the air of the network balances at.
inline constexpr int designFreeNode = 1;
inline constexpr int designModeFreeNode = 2; // the vent design mode that does so

// That rule as a sentence of a message, `freenode` naming the unit it frees
// ("unit 1 (upstream opening.)"): "Vent design mode 2 takes <freenode> as the
// free node of the air-flow network and imposes every other unit's vent flow
// from its design velocity" (without the full stop).
std::string freenodetext(const std::string& freenode);
// The same naming the project's unit designFreeNode.
std::string freenodetext(const Project& project);

// The rule of the set-up that decides the vent flow of unit `number` (`u`,
// whose wastes bring Q L/s of water) in vent design mode `mode`, the first
// that applies: a covered drain hub without an opening and a J trap have no
// vent; in mode 1 a collection unit's design velocity (`rsv4`, ft/min, times
// its opening) sets its flow; an opening above 10 cm2 of a collection unit
// takes the air that a waste inflow above 0.1 L/s displaces (1000 cm3/s per
// L/s); in mode 2 the unit designFreeNode is free and every other collection
// unit's flow is set by its design velocity. A collection unit without an
// opening then has no vent, whatever the rule.
enum class VentRule { noventhub, jtrap, designvelocity, wasteinflow, freenode, designmode, none };
VentRule ventrule(const unitrec& u, int number, double Q, int mode);

// Why unit `u`, whose wastes bring Q L/s of water, cannot be the free node
// of vent design mode 2 when it is numbered designFreeNode: a rule that
// comes first sets or forbids its vent flow ("the 40 L/s of waste it takes
// in set the flow at its opening to the 40000 cm3/s of air they
// displace", "it has no opening", "a J trap takes in no air at its
// opening", "a lift station's vent passes the air its pumping displaces"),
// or it is no node of the network ("it is no collection unit and so no node
// of the network", "it is open to the air and so no node of the network");
// empty where it can. The renumbering's question, the predecessor import
// and the message of a network that does not balance all judge by it.
std::string nofreenode(const unitrec& u, double Q);
// The same for unit `unit` of the project as it stands.
std::string nofreenode(const Project& project, int unit);

// Rebuilds the records of units 1 to unitcount, the vent classes and the link
// numbers (result slot 0 of the unit a vent link starts at: the lowest-
// numbered such link), and writes the unit fields `vflag`, `vent` and `uvent`
// (and `openi`, `openo` of a pressure conduit), which are saved with the
// project. Every unit's entrance seal is settled before any exit seal and the
// covered trenches and gas-stream links are marked after every record was
// reset, so the network depends on the units' links and not on their
// numbering. A unit that would feed a node whose six feeder slots are taken
// is reported (once in a run) and left out.
void ventnetwork(Engine& e);

// Sets `openup` and `opendown` of covered trench u from the units that end
// at it (an open U drain, or a line state of 3) and the unit it ends at (an
// open U drain, or a unit open to the air).
void linkventnodes(const Project& project, Calc& calc, const UnitFeeders& feeders, int u);

// Walks down the end units from u (never examining the exit itself), at most
// 15 steps: count is the number of open elements met (open U drains, open
// surfaces, openings of class 3 or 4), found is 1 when an open drain or
// surface, or an end unit of class 5, was met. A unit whose exit is sealed
// (`openo` 1) does not move.
void ventpathdown(const Project& project, const Calc& calc, int u, std::int16_t& count, std::int16_t& found);

// Walks up every line that reaches u (the units that end at it, then those
// that end at them, ...) while it meets units sealed at both ends or of vent
// class 3, at most ventpathsteps steps along each; a unit whose exit is open
// to the unit below it ends its line's walk. found is 1 when some line met
// an open U drain or a unit of class 5 whose exit is sealed. A unit is met
// from at most ventpathsteps units below it, so walking up from every unit
// costs no more than that many steps per unit.
inline constexpr int ventpathsteps = 15;
void ventpathup(const Project& project, const Calc& calc, const UnitFeeders& feeders, int u, std::int16_t& found);

// Why the line of collection unit u passes no air, as the last set-up of the
// network found it: "runs full", "is sealed at its exit", "has no
// headspace", "ends at unit 5 (name), which takes no air from it" or "is a
// dead end"; empty where air passes along it.
std::string lineclosure(const Project& project, const Calc& calc, int u);

// Whether unit u is a lift station closed to the air whose line takes no
// air from it (its exit sealed, or its line closed), as the last set-up found
// it. The station lets out through its vent what reaches its headspace and
// goes on by no line or onward link (the air its pumping displaces, what
// links and the lines above bring), and takes in by it what its links draw
// beyond that: its vent holds its headspace at the outside air's pressure,
// whatever its opening.
bool stationventbalances(const Project& project, const Calc& calc, int u);

// Whether the vent links that start at collection unit `u` (node `v`)
// draw their air from its headspace: its line is closed below it, its exit
// sealed, so that no unit below takes their draw (`linkdraw`, cm3/s) from
// the end of its line. That air comes in where the network lets it into the
// unit (its opening, the lines that reach it) and its line carries it to
// the links. Not a pressure conduit, a unit open to the air or one without
// a headspace. (In vent design mode 2 too: what the links draw there is
// part of the unit's balance, which its opening's design flow must meet.)
bool drawsfromheadspace(const unitrec& u, const ventrec& v);

// Whether unit u is the head of its line, closed to the air, with a
// headspace and an opening whose
// flow is set (the air its waste water displaces, or its design flow) and
// whose line carries only that flow, as the last set-up found it. What
// reaches its headspace beyond that (the gas of the vent links that end at
// it) leaves by its opening, as a lift station's vent lets it out: its
// opening holds the headspace at the outside air's pressure.
bool headventbalances(const Project& project, const Calc& calc, int u);

// The note the unit reports give a collection unit whose line runs full, or
// a line head closed to the air whose water's air was not imposed (no air
// passes it); empty for every other unit.
std::string airwaynote(const Project& project, const Calc& calc, int u);

} // namespace tarven
