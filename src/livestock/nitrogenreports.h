// The nitrogen sections of a livestock unit's step-by-step report: what
// entered or was generated in the unit, and its balance with the species
// released to air. Both write only while printdetails is 1.
//
// The models pass these titles, flags (0: with the animal lines) and labels:
//   confinement structure  " confinement inlet Nitrogen loadings"         0  "confinement structure"
//   feed lot               " feed lot Nitrogen loadings"                  0  "feed lot"
//   pit storage            " pit storage inlet Nitrogen loadings"         0  "pit storage"
//   impoundment            " impoundment inlet Nitrogen loadings"         1  "Impoundment"
//   spray field            " spray inlet Nitrogen loadings"               1  "spray on field"
//   broadcast application  " broadcast Nitrogen loadings"                 1  "Broadcast"
//   field application      " field application inlet Nitrogen loadings"   1  "field application"
#pragma once

#include "livestock/datarecords.h"

#include <string_view>

namespace tarven {

void nitrogengenreport(NitrogenWork& w, std::string_view firstline, std::string_view title, int flag, int unit);

// area in m2; 0 or less: the fluxes are not shown.
void nitrogensummaryreport(NitrogenWork& w, std::string_view label, double area, int unit);

} // namespace tarven
