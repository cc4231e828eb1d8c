// The per-compound calculation over the whole network: the air flows of the
// collection system, the compound balance, the system passes over every unit
// and the exit loads; with the clearing of the result records.
#pragma once

#include "core/project.h"
#include "engine/road.h"

#include <string>

namespace tarven {

// keepvent 1 keeps the air flows of the collection system computed for an
// earlier compound; any other value computes them. Makes systempasses passes
// (none for 0 or less); in each: every unit in number order (waste inflow,
// calcunit, the dissolved and suspended solids routed again), the compound
// balance with the year shares of seasonal wastes, the NOC and SOC routing,
// the sweeps of the collection units' lines and gas balances until they
// settle (in the order the water reaches the units and against it, by
// turns), and the gas links. Then the exit loads. A stop at the start of a
// pass ends it without exit loads.
//
// With printdetails 1 only unit 1 is calculated: the unit's report closes with
// the fraction it emitted and the fraction of the system input emitted up to
// it, "#" ends the page, and printdetails returns to 0.
void calcsystem(Engine& e, int keepvent);

// Clears the emission and fraction fields, the unit's addition (unittrans)
// and the waste lying in an exposed waste (cexposed) of one result record,
// and of units 1 to unitcount.
void clearemissions(resultrec& r);
void resetresults(const Project& project, Calc& calc);
// Clears every result of the current compound that a report, the sheet or a
// batch file prints: every number of the result records 0 to 401 (loads,
// concentrations, flows, fractions; not the vent classes and diversion
// slots), the nitrogen table when a value of it is no finite number, the compound's receptor concentrations and the
// receptor factors, the phase concentrations and the waste drops' emitted
// fractions that are no finite number.
void clearcompoundresults(Project& project, Calc& calc);
// Clears the load (unittrans too), emission, mole-fraction, gas-load and
// fraction fields of one unit (0 to 401; any other number changes nothing),
// and what its model works out for the compound besides (its emitting area,
// the organic carbon it adds, loses and passes on, what it removes by
// hydrolysis): a compound's calculation that keeps the air flows of the one
// before starts from none of that compound's figures.
void clearunitresults(Calc& calc, int unit);
// clearunitresults of units 1 to 401, in use or not.
void clearhead(Calc& calc);
// exitload := cout at every exit (a unit whose end unit is itself), 0 elsewhere.
void exitloads(const Project& project, Calc& calc);

// The compound entering the system (g/s): the waste loads of every unit and
// what livestock units (type above 50) generate, less the loads of wastes
// written from diverted outflows ("DIVERT"), which entered the system before
// (systemloads, engine/sums.h).
double systeminput(const Project& project, const Calc& calc);

// A unit's results hold a value no calculation may report: the compound's
// calculation stops there. The message names the compound, the unit, the
// field and its value; faultunit becomes the unit and, while a run of the
// driver is in progress, stopflag 1 (the driver then clears the compound's
// results). Nothing when a fault was already found in this calculation.
void stopcompound(Engine& e, int unit, const ResultFault& fault);

// What a stop's cause lies in: the compound's own calculation (its values,
// what the unit models made of it), or the water or air flows, which are
// the same for every compound, so that every compound's calculation stops
// on them while the project stays as it is.
enum class StopCause { Compound, Flows };

// The same stop for another reason, told after "stopped at unit N (name): "
// (after "stopped: " for a unit number below 1), with `advice` after it
// (what to change: ". Lower ...", or a clause that goes on the reason's
// sentence, ", which ..."): the stop note, Calc::stopnote, is the whole
// text, ending with its full stop, and the message says it. Nothing when a
// fault was already found in this calculation; no message when `advice` is
// empty (the reason and what to change were told already: the reason then
// holds both). `what` names the stop's cause among the stops of the compound
// at the unit, whatever figures or direction its reason tells (an open
// balance, a result field): one action of the user that calculates the
// compound again names the same stop once. Empty: the reason with its
// figures left out names it.
void stopcompound(Engine& e, int unit, const std::string& reason, const std::string& advice,
                  StopCause cause = StopCause::Compound, const std::string& what = {});

// The progress display: 0 shows it, a value above -1 sets the bar to 30
// twips per per cent, -1 or below hides it.
void showprogress(Engine& e, double percent);

} // namespace tarven
