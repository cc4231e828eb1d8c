// The floating-roof tank (unit type 55): its yearly standing and withdrawal
// losses by the floating-roof tank equations (rim seal, withdrawal, deck
// fittings, deck seams) in pounds per year of the whole vapour, the current
// compound's share of that vapour, and the fraction of the compound's yearly
// loading that it makes.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 liquid temperature (C), 3 diameter (m), 4 shell
// height (ft), 5 liquid height (m), 6 roof out of the wind (1), 7 downward
// roof travel (ft/yr; 0 estimated from flow and diameter), 8 product factor
// Kc, 9 and 10 the two deck-seam factors, 11 effective column diameter Fc
// (ft), 12 clingage factor Cs (bbl/1000 ft2), 13 roof support columns Nc, 14
// and 15 the rim-seal factors KRa and KRb, 16 total deck-fitting factor FF,
// 17 wind exponent of the rim seal, 18 liquid molecular weight (18, or less,
// marks water), 19 pH.
//
// The vapour over the liquid comes from the oil and water partitioning of a
// spare waste (80 to 99) that freewasteslot reserves for the unit under the
// code "VOC": the tank's liquid (dissolved solids, flow, temperature, oil,
// solids and the current compound's concentration) is written into it
// before every use, and the other compounds keep what earlier calls wrote.
// Without a spare waste a message says so and the compound's pressure
// follows Raoult's law alone, with no withdrawal loss. A tank without flow
// ends with a message after the partitioning; a tank with liquid height but
// no cross-section ends silently. Otherwise calc.unitfe (0 to 1), resultlist
// 182 to 188 (185 the fraction), 192 and the unit's results are written;
// nothing goes to a vent link. Messages go to the message boxes.
void floatingroofmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
