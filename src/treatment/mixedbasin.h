// What the mixed and aerated basins share: the cover and the report lines
// of the stripping by the air blown through the water.
//
// The cover code: 0 open; 1 covered, the headspace leaving only with the air
// blown through the water; any other positive value covered and swept with
// that much air per m2 of surface (m3/s per m2); a negative value covered,
// with a control device capturing minus the value (at most all) of what the
// basin emits.
#pragma once

#include "core/report.h"

namespace tarven {

struct Engine;

// Litres per hour in one m3/s.
inline constexpr double litresPerHourPerM3s = 3600000.0;

struct BasinCover {
    bool covered = false;
    double sweep = 0; // L/hr of sweep air over the surface
};

// The cover of code c over a surface of A m2; a control device sets
// controleff, every other code leaves it as it is.
inline BasinCover basincover(double c, double A, double& controleff) {
    BasinCover cover;
    if (c > 0 && c != 1) {
        cover.covered = true;
        cover.sweep = A * litresPerHourPerM3s * c;
    } else if (c == 1) {
        cover.covered = true;
    } else if (c < 0) {
        cover.covered = true;
        controleff = c < -1 ? 1.0 : -c;
    }
    return cover;
}

// The mode the vent-gas addition gets for a basin's flow mode and volume
// (m3): 0 for a completely mixed basin, 1 (a source along the residence
// time) for any plug flow, whatever non-zero code marks it. A basin without
// volume, which calculates nothing, takes 0: it has no time to spread the
// source over.
int basinventmode(double flowmode, double volume);

// The six lines that explain the rate kd (1/hr) of stripping by the air Qa
// (L/hr) through the volume V (L), with Henry's law hl (atm-m3/mol) and the
// molar density of air cair (mol/m3).
void diffusedairlines(Report& report, double Qa, double hl, double cair, double V, double kd);

// A covered basin hands the gas leaving its headspace, the air Qa (m3/s)
// blown through its water and its sweep air, at temperature T, to its first
// vent link, with what the unit gives off of the compound (its emission,
// past its control device): the link takes it up to its design flow, the
// rest leaving to the air at the unit. A covered basin through which no
// air passes gives off nothing. An open basin's gas leaves to the air at
// the unit.
void handonbasinair(Engine& e, int unit, const BasinCover& cover, double Qa, double T);

} // namespace tarven
