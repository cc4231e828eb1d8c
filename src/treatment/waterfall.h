// The waterfall or weir inside the collection network (type 13): the water
// falls over a weir into a pool, and the falling sheet exchanges the
// compound with the air. An open weir loses what open air takes from the
// sheet; a covered waterfall exchanges with the gas that flows through its
// headspace instead.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit (the collection layout): 2 water temperature (C), 4
// weir length (m), 5 drop (cm), 6 depth of the pool below the fall (m; 0
// means 0.3), 7 opening (0 covered, otherwise an open weir), 19 pH. The
// unit's `uvent` is the gas through a covered headspace (cm3/s).
//
// The sheet's liquid side follows the weir correlation with the pool depth;
// with the fixed gas side it gives the overall coefficient after taking out
// the gas-side resistance (1/356) / (0.05/240) cm2 s/gmol, but never more
// than half the liquid-side resistance, so the coefficient stays bounded and
// changes continuously with the drop. The open-air fraction f is
// 1 - exp(-KL x fall area / flow).
//
// Open weir: the unit loses f (feunit, cline, the store of its results with
// the drop as its source height; resultlist 172 to 176).
// Covered: the water and the headspace gas (`inletgasmix`) go half-way to
// equilibrium; the water loses at most f of its load, and takes up at most
// f of the compound the gas brings (into unittrans, feunit 0). feunit,
// unittrans, cline and the gas leaving (ytoup, and yline or yin by the
// direction of the gas) are written; the gas goes to the vent link.
// resultlist 188 holds f in both cases.
//
// A molecular weight of 0 becomes 100 in calc.curcompound. No flow (or a
// flow below 0), no weir length, no liquid-side or gas-side coefficient or no
// Henry's law constant end the model with calc.unitfe 0 and
// calc.fractionemitted 1, the unit's results untouched. While report.printdetails is 1 it reports the covered
// exchange or the open weir's fraction.
void waterfallmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
