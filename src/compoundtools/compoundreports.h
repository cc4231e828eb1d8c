// Reports on the project's own compounds: the UNIFAC groups of each, the
// fragment table, the property report with the steps of the estimates, and
// how the group contributions add up to the biorate estimate. Each command
// returns true when its report is ready to be shown.
#pragma once

#include "core/compoundrec.h"
#include "estimation/estimation.h"

#include <vector>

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

// "waste report": waste 1 compound by compound with the receptor's
// concentrations and weather (after a calculation), then the lowest flame
// temperature, the total concentration and the TOC of wastes 1 to 10. The
// project compounds are completed and stored back.
bool cmdwastereport(Session& s);

// The Henry's law constant (atm-m3/mol) of ctx.curcompound at T (C); the
// flame scan takes it from UNIFAC (henryat), tests give their own.
using HenryAt = double (*)(EstimationContext& ctx, double T, int compound);
double henryat(EstimationContext& ctx, double T, int compound);

// The lowest whole temperature from -40 C at which the headspace over a
// waste holding conc[i] ppm of compounds[i] carries a flame: the first T
// with sum(K c H / M) / (1500 - T) above 1, K the compound's group
// combustion constant / (1.8 x 30 x 0.29) and H corrected for the pH (0:
// none); 750 when none up to 750 does. A compound without groups or
// molecular weight adds nothing.
int flametemperature(EstimationContext& ctx, const std::vector<compoundrec>& compounds, const std::vector<double>& conc,
                     double pH, HenryAt henry);

} // namespace tarven::compoundtools
