// A unit's parameters as the numbered working list: parmlist elements 2 to
// 19 in one of three layouts by unit type.
//
//  element  types 0-15   type 16   types 17 and above
//     2     temp         temp      leng
//     3     twastef      twastef   rad
//     4     cmarea       cmarea    cmr
//     5     cmr          cmr       cmdrop
//     6     cmdrop       -         cmarea
//     7     open         -         vent
//     8     openi        -         uvent
//     9     openo        -         csecth
//    10     rad          -         csectl
//    11     leng         -         depth
//    12     slope        -         dp
//    13     rsv1         -         rsv5
//    14     rsv2         -         rsv6
//    15     rsv3         -         rsv1
//    16     rsv4         -         rsv2
//    17     rsv5         -         rsv3
//    18     rsv6         -         rsv4
//    19     pH           -         pH
//
// "-": not written; the element keeps what the previous unit left. The
// opening counts open, openi and openo are 16-bit whole numbers.
#pragma once

#include "core/project.h"
#include "engine/calc.h"

#include <string>
#include <vector>

namespace tarven {

// The field of element 2 to 19 in the layout of types 17 and above (every
// one a single); nullptr for another element.
float* treatmentfield(unitrec& u, int element);

// The unit fields the calculation reads that no row of the unit's sheet
// shows, from the field its user enters each in. Every unit's water
// temperature (`temp`, C): row 2 (`leng`) of the types whose row 2 it is (the packed air
// system, 17, and types 21 to 61 but the flow splitter, 23, the exit, 46,
// the flow diversions, 47 to 50, and the receptor, 57), the exit
// temperature (`rad`) of a condenser (18). The exit, the flow splitter, the
// receptor and the types without a model (42, 62) have none of their own:
// they take the project's water temperature (the general settings). Other
// types keep `temp` as it is: a collection unit's is its own row, a steam
// stripper's and a gas-phase unit's their models write, a diversion's
// nothing reads. A J trap's oscillation period (`dp`, minutes), which the
// general settings hold for every J trap.
void deriveenteredfields(Project& project);

// The fields of the unit records that a calculation writes (the routed
// loads and water, the depths, the air flows of the collection system, the
// gas a vent link carries, a condenser's condensate and exit gas, the
// temperatures of a gas-phase unit's gas and of a steam stripper's column,
// the water a diversion holds back and the solids it takes out, the manure
// water of the livestock units) set to what a
// unit laid from its sheet holds there before any calculation: no user
// enters them, so a calculation that reads one before its own steps write
// it starts from the project as the user made it, never from what a run
// before (of another compound, or before the set was saved) left. `keepair`
// leaves the air flows of the collection system and of the vent links as
// they are (a compound calculated on the air flows of the one before).
// The calculation of where every compound of a project starts (the flows
// its first compound settles to from none of these values, kept in
// Calc::settledstart) calls it before its first flow step.
void clearrunwritten(Project& project, bool keepair);

// The values those fields hold in every unit record, unit by unit in the
// order of their table: what setrunwritten puts back into a project with
// the same units.
std::vector<float> runwrittenvalues(const Project& project);

// Sets those fields to `values` (of runwrittenvalues; where it holds none,
// to 0 as clearrunwritten does); `keepair` as clearrunwritten.
void setrunwritten(Project& project, const std::vector<float>& values, bool keepair);

// Copies units(unit) into workunit and writes the elements of its type's
// layout. A unit number outside 0 to 401 changes nothing.
void loadunitparms(const Project& project, Calc& calc, int unit);

// Copies units(unit) into workunit, stores the elements of its type into
// workunit's fields, copies workunit back and sets the unit's stat1 to 1:
//  - types 0 to 16: every element by the collection layout; elements 8 and 9
//    above 32000 become 32000 (in parmlist too); the opening counts are
//    rounded into the 16-bit range;
//  - type 18 (condenser): only 2, 3, 6, 8, 12, 13 and 19;
//  - type 19 (steam stripper): 3 to 11 and 14 to 19, then 2 into leng;
//  - every other type: every element by the layout of types 17 and above.
// A unit number outside 0 to 401 changes nothing.
void saveunitparms(Project& project, Calc& calc, int unit);

// texts[r][1], r = 1 to 19, from workunit: row 1 the name (18 characters as
// stored), rows 2 to 19 the parameters as plain number texts (a leading blank
// when not negative). Types 0 to 15 by the collection layout; types 47 to 50
// row 2 twastef, 3 rsv5, 4 rsv4, rows 5 to 18 " 0", row 19 left as it was;
// every other type (the vent link included) by the layout of types 17 and
// above. Missing rows and columns are added as empty texts.
void unitparmtexts(const unitrec& workunit, std::vector<std::vector<std::string>>& texts);

} // namespace tarven
