#pragma once
// Estimates that sum fixed contributions over a compound's UNIFAC groups:
// two normal boiling points, the first-order biorate K1, the compound class
// and the molecular, carbon and chlorine weights. A group number outside the
// fragment records (0 to 115) contributes nothing.

#include "core/compoundrec.h"
#include "estimation/estimation.h"

#include <array>
#include <vector>

namespace tarven {

// Normal boiling point (C) of the current compound from the molar
// refraction a, parachor b and structural constant c of its groups:
// Tb = -273.16 + (637 A^1.47 + C) / B with A, B, C the sums of count x a, b,
// c. The constants come from a fixed table of 81 groups, for other groups
// from the second fragment records. A group without constants (neither in
// the table nor with a parachor b in its record) is not summed as 0: the
// estimate is missing and `missing` (when given) receives the group numbers.
// 0 without groups, and with a missing-data line when a group lacks its
// constants or A or B is not positive. Writes its steps while printdetails is
// 1 (the compound line only outside the estimation chain's report).
void boilpoint(EstimationContext& ctx, double& result, std::vector<int>* missing = nullptr);

// The same with every group's constants from the second fragment records and
// the method's constants c4 to c7 from records 3 to 6:
// Tb = -273.16 + (c5 A^c4 + C) / B (a negative A taken as 0), plus c6 D^c7
// when the record's molecular weight exceeds the groups' by D above 2. A group
// whose parachor b is 0 (no value at hand) goes into `missing` and makes the
// data missing (0 and the missing-data line), as do c4 or c5 not positive.
void boilpoint2(EstimationContext& ctx, double& result, std::vector<int>* missing = nullptr);

// First-order biorate K1 (mode 1, the only mode): the sum of count x the
// group's biorate over the six (count, group) pairs of `compound`'s code1, a
// running total never below 0 after a pair. A blank code1 is stored back as
// "00000000000000". Other modes leave k1 as it was.
void k1estimate(EstimationContext& ctx, float mode, compoundrec& compound, float& k1);

// The class number 1 to 10 of a compound: the last class whose code letter
// (classcodes[1] to [10]) is the compound's class letter; 1 when none is.
int compoundclass(const compoundrec& compound, const std::array<char, 11>& classcodes);

// Molecular weight, carbon weight and chlorine weight of one mole of the
// current compound from its groups (all 11 slots of its code); a compound
// without groups counts as one carbon atom: 12, 12 and 0.
void groupsums(EstimationContext& ctx, double& molweight, double& carbon, double& chlorine);

// The molecular weight of the current compound's groups alone (all 11
// slots of its code, decoded into row 0 of the mixture); 0 without groups.
double groupmolweight(EstimationContext& ctx);

} // namespace tarven
