// How the current compound passing a unit divides between the water, the
// oil, the biomass (sludge) and the other suspended solids that leave the
// unit and its flow diversions.
//
// The shares follow from the unit's and its diversions' oil, solids, biomass
// and water flows (the last solids routing and water routing) and from the
// compound's partition coefficients:
//   oil      koilwater at the given temperature, by the project's oil-water
//            partition method (g/kg oil per g/m3 water)
//   biomass  Kb = 10^(0.67 log Kow - 2.61) (g/kg biomass per g/m3)
//   solids   Kb when the carbon fraction of the solids is not given
//            (solidscarbon negative); otherwise
//            solidscarbon x (UNIFAC organic-carbon coefficient at 25 C / 1000) / 0.533
//            (0.533: the carbon share of the organic matter in humic carbon)
// Each phase holds R = mass x K / water volume of the compound for every part
// in the water, and its share is R / (1 + Ro + Rb + Rs). A stream that is at
// least as much oil as water puts the compound wholly into the oil (none on
// the biomass and solids).
#pragma once

#include "engine/road.h"
#include "engine/water.h"

#include <optional>

namespace tarven {

// The oil-water and organic-carbon coefficients of the current compound,
// worked out once and kept while the compound and the project's method stay:
// the stream balance asks for them at every unit.
class PartitionCoefficients {
public:
    double koil(Engine& e, double temperature);
    double koc(Engine& e);

private:
    std::optional<double> kocvalue_;
    std::optional<double> koiltemp_;
    double koilvalue_ = 0;
};

// Stores the unit's `foil` (a weir surface, type 33, keeps its own), `fsludge`
// and `fsolids` and fills Calc::partitionconc. The oil coefficient is taken
// at `temperature` (C). With reportflag 1 it appends the lines that name the
// coefficients it used. A unit without water, itself or in its diversions,
// gets no shares and no lines. A unit number outside 1 to 400 changes nothing.
void partitionreport(Engine& e, double temperature, int unit, int reportflag);
void partitionreport(Engine& e, double temperature, int unit, int reportflag, PartitionCoefficients& k);

// The same shares and concentrations for a layer that holds the given water
// (L/s), oil, solids and biomass (g/s) in place of the unit's and its
// diversions' streams: a land unit spreads all that reaches it (its
// `throughloads`), whatever its diversions take of what leaves it.
void layerpartition(Engine& e, double temperature, int unit, const ThroughLoads& layer);

} // namespace tarven
