// Two surfaces that carry an oil phase which can be skimmed off: the open
// pool with an oil-film zone and a weir (type 33), and the covered channel
// whose surface meets a stream of air (type 39).
//
// The share of the compound skimmed off with the oil leaves the unit: it is
// stored as removed, so it is not passed downstream. A skimmed share of the
// oil outside 0 to 1 counts as its nearer end.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The weir surface (type 33): the water crosses a quiescent pool, then a zone
// partly covered by an oil film, and falls over a weir.
// parmlist of the unit: 2 water temperature (C), 3 pool area (m2), 4 oil-film
// zone area (m2), 5 oil-covered share of that zone, 6 oil content (% by
// weight; 0 takes it from the unit's loads), 7 oil density (g/cm3), 8 oil
// molecular weight, 9 weir drop (cm), 10 weir length (m), 11 skimmed share of
// the oil, 19 pH.
//
// The pool and the zone see the gas side of the pool's equivalent diameter
// (the zone's when there is no pool) and the wind-shear liquid side at a
// fetch-to-depth ratio of 180; the oil film loses by the oil's own vapour
// pressure (Raoult), none at an oil density of 0; the weir follows the
// correlation with the pool depth (0.3 m below it). A compound wholly in the
// oil does not strip from the water.
//
// A unit without flow (or with a flow below 0) ends at once, its results
// and calc.unitfe untouched.
// Otherwise the fractions go into the unit's results (area, foil, the emitted
// fraction; the skimmed share as removed) and resultlist (107, 172 to 183);
// calc.unitfe is the emitted fraction. While report.printdetails is 1 it
// reports the oil-corrected Henry's law constant and the residence time at
// 1 m depth.
void weirsurfacemodel(Engine& e, std::int16_t& unit);

// The sorbing surface (type 39): water and air move together along a covered
// channel, so the loss approaches the equilibrium the air flow allows.
// parmlist of the unit: 2 water temperature (C), 3 surface area (cm2), 4 air
// velocity (ft/min), 5 length, 6 width and 7 depth (m), 8 air flow per area
// (m3/s per m2, when the air velocity is 0), 9 gas-space height (cm), 11
// skimmed share of the oil, 12 oil content (% by weight; 0 takes it from the
// unit's loads), 19 pH.
//
// The air: velocity x area; else the flow per area x length x width; else a
// tenth of the flow per area. The contact runs at an overall coefficient of
// 0.001 gmol/(cm2 s) over length x width; without that area the equilibrium
// with the air holds. The gas and liquid coefficients of the channel are
// worked out and listed only.
//
// The compound's properties are evaluated (and reported) first; a unit
// without flow (or with a flow below 0) then ends, its results untouched. Otherwise the fractions go
// into the unit's results (the depth as its source height) and resultlist
// (172 to 185), calc.unitfe is the emitted fraction, a molecular weight of 0
// becomes 100 in calc.curcompound, and the air (m3/s) goes to the unit's
// vent link.
void sorbingsurfacemodel(Engine& e, std::int16_t& unit);

} // namespace tarven
