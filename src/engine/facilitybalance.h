// The balance of a compound over the whole facility, checked after every
// calculation of a compound before its figures are taken: what enters (the
// wastes' load and what livestock units form) is what the units emit,
// biodegrade, send to control devices and keep, and what leaves at the exits
// (dissolved or sorbed) - the columns of the batch summary file and of the
// summaries. A calculation whose figures do not close lost or made some of
// the compound; its figures are no result.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/sums.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven {

// How far the two sides of a balance may differ, as a share of the larger
// side. The loads of the result records are singles (24 bits: 6e-8 of the
// value each time one is stored), and a load passes some tens of stores on
// its way through the units and the routing passes: the shipped plants
// close within 1.5e-8, and some eighteen thousand runs of six plants, each
// with one field of their sheets changed, closed within 1.5e-7 where they
// gave figures. A load booked twice or in no column misses by far more
// (the smallest such fault those runs found missed by 1.5e-6).
inline constexpr double balanceTolerance = 1e-6;

// What a collection unit's headspace stage makes of nothing: it runs a water
// without compound on a weight fraction of 1e-14 (collection/stage.h), so
// that it gives off up to 1e-14 of the water it carries (g/s) that no waste
// brought. Ten times that over the water of every collection unit, with the
// traces a waste without the compound brings (traceLoad), is the floor
// below which the two sides of a balance may differ: a lift station pumping
// 17 L/s of such water gives off some 1.2e-10 g/s, against a floor of
// 1.7e-9 g/s, while a load booked twice or lost is at least some parts in a
// million of what enters.
inline constexpr double headspaceTrace = 1e-14;
double balancefloor(const Project& project);
// The same floor for the loads a calculation left: a stage makes something
// of nothing only where the water it works on carries none of the
// compound, so only the collection units whose water, or the wastes that
// drop into whose hub, carry none of it (no more than what such a stage
// makes of their water) count their water. A unit whose water a load
// reaches gives off a share of that load and makes none: a compound that
// enters 0.08 g/s into a plant whose lines carry 700 L/s is judged by the
// rounding of its loads, not by a floor of 7e-8 g/s (some 1e-6 of them).
double balancefloor(const Project& project, const Calc& calc);

// The same floor for the balance of unit u alone: the traces a waste brings
// and what its own headspace stage may make of the water it carries.
double unitbalancefloor(const Project& project, int u);

// The load whose rounding one unit's own balance is judged by (g/s): the
// largest of what enters it and what leaves it by all its ways together,
// what goes round through it (a recycle's water, a gas loop's air) included
// in both. Each unit is judged by its own loads, whatever its share of the
// facility's: a unit that loses a quarter of a load too small to move the
// facility's balance has lost it all the same.
double unitbalancescale(const unitbalance& b);

// How far a load handed over to unit v (the water of the lines that end at
// it, the gas of the vent links that do) may differ from what v took in of
// it, g/s: the tolerance of the largest load through v (unitbalancescale,
// or the load handed over where it is larger) and v's floor. The balance
// check and the passes that settle what goes round judge a hand-over by it.
double handoverroom(const Project& project, const Calc& calc, int v, double taken, double given);
// The same with the project's neighbour lists at hand: what goes through
// the units builds them once.
double handoverroom(const Project& project, const Calc& calc, int v, double taken, double given,
                    const UnitNeighbours& near);

// The facility's two sides of the current compound's balance as the unit
// results hold them, g/s: what enters it (the wastes' load and what
// livestock units form) and what leaves it in every column together.
struct FacilitySides {
    double entering = 0;
    double leaving = 0;
};
FacilitySides facilitysides(const Project& project, const Calc& calc);

// What the vent links that end at a unit (not at themselves, at a link or at
// a unit that lets no gas in) carry to it, as the links' records hold it
// (g/s), and what the unit took in of that gas when it was last worked out
// (its `vup`); `link` is the one of them that carries most.
struct LinkDelivery {
    int unit = 0;
    int link = 0;
    double carried = 0;
    double taken = 0;
};
// Every unit that vent links end at, in number order.
std::vector<LinkDelivery> linkdeliveries(const Project& project, const Calc& calc);

// Where the balance of the current compound, as the last calculation left
// the unit results, does not close.
struct OpenBalance {
    // The facility's two sides, g/s: what enters it and what leaves it in
    // every column together.
    double entering = 0;
    double leaving = 0;
    // The first unit in the order of the calculation (upstream first) whose
    // own balance misses by more than the tolerance of its own loads and by
    // more than a tenth of what the facility's misses; where no unit's
    // misses that much, the unit whose own balance misses most of those that
    // miss by more than their tolerance; else the unit that takes in with
    // the water of the lines ending at it a load farthest from what the
    // units above pass on, beyond the tolerance of the two (linesent); else
    // the vent link whose end unit took in a load farthest from what the
    // link carries (linkcarried); else (the facility's balance open) the
    // unit whose own balance misses most, within the tolerance; 0 only where
    // every unit's own balance closes exactly.
    int unit = 0;
    double unitentering = 0;
    double unitleaving = 0;
    // Where every unit's own balance closes but unit `unit` takes in with
    // the water of the lines that end at it (cup) another load than the
    // units above it pass on (their cout): the two, g/s.
    std::optional<double> linesent;
    std::optional<double> linetaken;
    // Where every unit's own balance closes and every line hands on what it
    // carries, but vent link `unit` carries another load to the unit it ends
    // at (`linkto`, as unitcalled names it) than that unit took in of it:
    // the two, g/s.
    std::string linkto;
    std::optional<double> linkcarried;
    std::optional<double> linktaken;
    // Whether the facility's own balance is open; where it closes, a unit
    // (or a line or link between two) lost or made more of its own loads
    // than their rounding, a load too small to show in the facility's.
    bool facilityopen = true;
};

// Nothing when the balance closes: both sides within balanceTolerance of the
// larger one, or both below what traces alone bring, and every unit's own
// balance within balanceTolerance of its own loads (unitbalancescale) and
// its floor (unitbalancefloor), and so every line and vent link between two
// units. Where the facility's closes but a unit's does not, the unit (line,
// link) first in the order of the calculation.
std::optional<OpenBalance> openbalance(const Project& project, const Calc& calc);
// The same, the units taken in `order`, the order of the calculation that
// left the results (calculationorder of the project).
std::optional<OpenBalance> openbalance(const Project& project, const Calc& calc, std::span<const int> order);

// The reason a calculation stops on an open balance, told after "stopped at
// unit N (name): ".
std::string openbalancereason(const OpenBalance& gap);

} // namespace tarven
