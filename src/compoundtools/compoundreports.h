// Reports on the project's own compounds: the UNIFAC groups of each, the
// fragment table, the property report with the steps of the estimates, and
// how the group contributions add up to the biorate estimate. Each command
// returns true when its report is ready to be shown.
#pragma once

namespace tarven {
class Session;
}

namespace tarven::compoundtools {

// Appends the fragment table: number, name, biorate and molecular weight
// of groups 1 to 110.
void fragmentshow(Session& s);

// "selected compound structure": the first six group pairs of each project
// compound, then the fragment table.
bool cmdstructures(Session& s);
// "compound property report": the property report at 25 C of every project
// compound with a database number, with the steps of its estimates; the
// completed compound is stored back into its project slot.
bool cmdautocomp(Session& s);
// "biorate estimation": each compound's group contributions to K1 and
// their sum, then the fragment table.
bool cmdshowbioestimation(Session& s);

} // namespace tarven::compoundtools
