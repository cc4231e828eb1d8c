// A water droplet falling through air: its fall velocity and the overall
// liquid-side coefficient of the compound between the droplet and the air.
// The sprays of the packed air system, the trickling filter and the
// livestock spray field share it; each caller takes the share of the
// compound a droplet loses in its fall as 1 - exp(-K (6 / d) (h / v)).
#pragma once

namespace tarven {

// Droplet diameter d (cm), fall height h (cm), the compound's gas and liquid
// diffusivities Dv and Dl (cm2/s) and Henry's law constant HL
// (atm-m3/mol). Gives the fall velocity v (cm/s): the terminal velocity of
// the drag regime of d (below 0.0101 cm Stokes, below 0.051 cm the
// intermediate law, above the constant drag), but no more than the mean
// speed of a free fall over h; and the overall liquid-side coefficient K
// (cm/s) from the droplet's Sherwood number (gas side) and a penetration
// over the free-fall time (liquid side). A Dl of 0 is written back as 1e-5.
// No height (h 0 or less) gives v = 0 and K = 0; no droplet (d 0 or less),
// no gas diffusivity or no Henry's law constant gives K = 0.
void droplettransfer(double d, double& v, double h, double Dv, double& Dl, double HL, double& K);

} // namespace tarven
