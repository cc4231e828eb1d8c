// The load of the current compound through the unit network: what each
// unit's own wastes bring, carried down the chains of end units with the loss
// fractions the unit models left at every unit, each flow diversion taking
// its share where it starts, and the diverted loads released again in the
// routing passes so that recycles settle.
//
// It fills cwaste, ewaste, fedrop, cvent and ehub (the unit's own wastes; a
// gas unit, type 20, keeps those of earlier runs), cin, cup, cline, cout and
// crem of every unit's result record, in g/s, and the phase shares foil,
// fsludge and fsolids through the partition step.
//
// The own wastes enter the water at (1 - dropfraction) (1 - fevent) of their
// load, and a unit venting to the air (vent below 0) sends the fevent share
// to ehub. A hub whose stage took in gas from the line (vin below 0) sends
// the gas leaving its opening (-vvent) to ehub instead, and its water takes
// the stage's outlet: the wastes' load after their drops, plus -vin, less
// -vvent (never below 0).
//
// While it runs the loads are mg/s (ppm x L/s). At each unit a walk takes up
// the unit's own load and additions once (cvent, 1000 cmtr after the line,
// 1000 unittrans at the unit), then loses F = feunit + fbio + fsludgekept (and
// the share a land unit's model keeps, fkept) of what arrived and feline in
// the line. Where the gas a unit's vent links bring passes through it (its
// model takes in none, passinggas), that gas leaves with the unit's gas and
// none of it enters the water: the water loses the shares the model worked
// out of it alone (waterlost, waterkept) and takes up what the model added
// (wateradded), and crem is waterbio of what the water held.
// A steam stripper (type 19) loses its
// fraction removed, fe, of what arrives with the water as well, before its
// diversions take their share; its cmtr, the load its model stripped of the
// load it worked on, is not taken up. A diversion's share of the load at its
// start unit: the water part (1 - foil - fsludge - fsolids) x its share of
// the water, the oil part foil x its share of the oil, the sorbed part
// (fsludge + fsolids) x its share of solids and biomass. An impoundment that
// diverts its water before settling (type 36, csectl 1) hands its diversions
// their water share of the whole arriving load before its losses.
#pragma once

#include "engine/road.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarven {

// daysmode above 0 weights every seasonal ("DAYS") waste by its days / 365.25.
// singlewaste receives the only waste number (1 to 100) that feeds the units,
// else 0; a stopped run leaves it. A waste of the current compound above
// 1000000 ppm is reported once in the calculation: up to 1001000 ppm it counts
// as 1000000 ppm, above that as no load; the waste record keeps its value.
// A stop request ends the routing passes; what was written is still in g/s.
void streambalance(Engine& e, std::int16_t& daysmode, std::int16_t& singlewaste);

// The balance (daysmode 0) of one system pass carried on from unit to unit:
// after a unit, only what changed at it is carried on (its own loads, phases
// and losses, those of the vent links it hands its gas to, and the walks
// through them down to the end of their lines; a recycle, the diversions
// whose released loads reach each other, released again when what its
// diversions gathered or a unit its released loads pass changed, and the
// other recycles left as they were), and every value comes out as a whole
// streambalance would leave it. It serves a network without units that
// write their outflow into a waste, diversions that take from more than one
// unit or loops of end units (carriesunits); any other network is balanced
// whole after every unit.
class PassBalance {
public:
    explicit PassBalance(Engine& e);
    ~PassBalance();
    PassBalance(const PassBalance&) = delete;
    PassBalance& operator=(const PassBalance&) = delete;

    bool carriesunits() const { return suits_; }
    // The whole balance, its walks kept (a stop request drops them).
    void whole();
    // The order the system pass calculates the units in (for afterunit).
    void calculatedin(std::vector<int> order);
    // After `unit` was calculated: its changes carried on; with `routed` the
    // solids were routed again, and every unit whose oil, solids or biomass
    // changed is carried on too. Without kept walks, the whole balance.
    // next: the unit calculated after it (0: none). With the order given,
    // the changes are carried on only as far as the next unit's loads and
    // those of every unit before it in the order need (the units below
    // wait for theirs until their turn comes), so that a pass carries every
    // change down its line once; without it, or with next 0, to the end.
    void afterunit(int unit, bool routed, int next = 0);
    // Forgets the walks: the next afterunit balances whole.
    void drop();
    // For checking: afterunit, then the whole balance from the same records;
    // false when they differ at any unit afterunit leaves current (`what`
    // names the units).
    bool afterunitmatcheswhole(int unit, bool routed, int next, std::string& what);

private:
    struct Walks;
    Engine& e_;
    bool suits_;
    std::vector<std::vector<int>> links_; // the vent links that start at each unit
    std::unique_ptr<Walks> walks_;
    std::vector<int> order_;
};

} // namespace tarven
