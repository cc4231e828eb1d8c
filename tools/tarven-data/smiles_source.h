// The SMILES fragment rows of data/src/smiles_fragments.tsv, shared by the
// generator of SMILESRIP.TXT and by the compound generator (which gives the
// compounds without a published group assignment the code of their SMILES).
#pragma once

#include "generator.h"

#include "properties/smilesfrags.h"

#include <optional>
#include <string>

namespace tarven::datagen {

inline constexpr const char* kSmilesFragmentSource = "smiles_fragments.tsv";

// The table as the program reads it back from SMILESRIP.TXT (element 0 holds
// the row count). Throws DataError on a bad row.
SmilesFragTable readSmilesFragments(const Context& ctx);

// The published original-UNIFAC subgroup numbers in this program's numbering:
// 1-8 and 71-84 keep their numbers, 70 is group 9, 9-69 are groups 10-70, and
// the amide subgroups 94, 97, 98, 99 are groups 98, 87, 88, 89. 0 for a
// published subgroup the program has no group for (85, the whole NMP molecule,
// among them: group 85 is a bare tertiary amine nitrogen).
int programGroup(int publishedSubgroup);

// The code a SMILES string gets from the fragment table: only when every atom
// was consumed (nothing but "x" is left of the letters), no triple bond is
// left standing (its two atoms would have been counted by the rows for
// single-bonded atoms: acetylene would read as two CH3) and the code holds.
std::optional<std::string> smilesGroupCode(const std::string& smiles, const SmilesFragTable& frags);

} // namespace tarven::datagen
