// Hydraulics of partly full circular pipes and rectangular open channels,
// moist air and near-wall velocity profiles. Stateless: every caller (the
// collection-unit depths, the air-flow network, the collection and trench
// models, the liquid-film correlations, the sheet readout, the predecessor
// import) hands in what a routine reads.
//
// Units: lengths in cm, areas in cm2, flows in cm3/s unless stated, angles in
// degrees, temperatures in C (absolute = T + 273.16), relative humidity in %,
// densities in g/cm3. The circle constant is 3.141592 throughout.
//
// Arguments that a routine writes back (a default put in place of a zero,
// or a result) are references; the others are values.
#pragma once

#include "core/records.h"
#include "platform/platform.h"

namespace tarven {

// The circle constant of the hydraulics.
inline constexpr double hydraulicsPi = 3.141592;
// Degrees per radian as the hydraulics hold it: 180/3.141592 in single precision.
inline constexpr float pipeDegreeFactor = static_cast<float>(180.0 / hydraulicsPi);

// Half-angle of the wetted sector of a pipe of radius r filled to depth h,
// degrees from the downward vertical (0 to 180). A depth equal to the radius
// is raised by the factor 1.000001; a depth above the diameter counts as the
// diameter; an empty pipe (or a negative depth) gives 0.
double pipeangle(double r, double h);

// Wetted arc length of the pipe, cm.
double wettedperimeter(double r, double h);

// Width of the water surface (the chord), cm; below 0.000001 it is 0.
double surfacewidth(double r, double h);

// Water cross-section of the pipe, cm2, kept to the digits of the report
// number text (four significant digits above 10000 or below 0.001, three
// decimals above 9, six below 0.1, five otherwise). An empty pipe gives 0.
double flowarea(double r, double h);

// Headspace cross-section, cm2, in single precision: the pipe section less
// the water section, never below 0; 0 for a negative radius and for a full
// pipe (a depth of the diameter or more), whatever rest the rounding of the
// water section leaves.
float headspacearea(double r, double h);

// Hydraulic radius of the headspace, cm: headspace area over the headspace
// perimeter (the dry arc plus the water surface); r/2 when that perimeter is
// 0, and 0 for a radius of 0 or less and for a full pipe (a depth of the
// diameter or more).
double headspaceradius(double r, double h);

// Uniform-flow depth h (cm) of flow Q (cm3/s) in a pipe of radius r with
// friction factor f and slope S: the first depth of the steps r/100, 2r/100,
// ... 199r/100 whose A^3/W exceeds Q^2 (f/S) / 2 / 980, less half a step; the
// full diameter when none does; 0 for a radius of 0. A zero slope becomes
// 0.01 in the caller's variable. The search takes at most `depthSteps`
// steps; a radius or flow term that is no finite number ends it at once with
// h = 0 and sets `stopped`, for the caller to tell the user.
inline constexpr int depthSteps = 199;
void normaldepth(double Q, double& S, double f, double r, double& h);
void normaldepth(double Q, double& S, double f, double r, double& h, bool& stopped);
// The least radius (cm) of a pipe in which flow Q (cm3/s) at slope S (0:
// 0.01, as normaldepth takes it) and friction factor f does not run full,
// as normaldepth finds its depth: at it and at any larger radius the
// uniform-flow depth stays below the diameter and leaves the air a
// headspace. 0 when no water flows or the flow term is no finite number.
double leastopenradius(double Q, double S, double f);

// Flow depth h (cm) and mean velocity v (ft/s) of flow Q (cm3/s) in a
// rectangular channel of width B (cm) by Manning's equation, with n the
// general settings' roughness. A zero slope becomes the general settings'
// default slope, or 0.015 when that is 0, in the caller's variable. A
// negative flow shows "flow is negative, depth and vel set at 1" and gives
// h = v = 1; zero flow gives h = 0.01 and v = 0; a zero width or roughness
// gives h = v = 0. `general` is the general settings record (unit template 50).
void manningchannel(const unitrec& general, platform::MessageBoxes& messages, double& S, double Q,
                    double& h, double B, double& v);

// Slope S of a rectangular channel of width B (cm) carrying Q (L/s) at the
// velocity v (m/s), by Manning's equation with the general settings'
// roughness, kept to five decimals. A zero velocity, width, roughness or flow
// gives 0.
void manningslope(const unitrec& general, double Q, double v, double B, double& S);

// Friction slope S of a partly full pipe of radius r (cm) carrying Q (L/s)
// at the velocity v (m/s), with the general settings' roughness as the
// friction factor f: f v^2 (100 P / A) / 2 / 9.8 at the first depth step
// whose area exceeds the flow area. A zero velocity or a radius of 0 or less
// gives 0; so does a radius or flow term that is no finite number, which
// also sets `stopped`.
void frictionslope(const unitrec& general, double Q, double v, double r, double& S);
void frictionslope(const unitrec& general, double Q, double v, double r, double& S, bool& stopped);

// Density of moist air (g/cm3) at T (C) and relative humidity RH (%).
double moistairdensity(double T, double RH);

// Velocity pressure of a wind u (cm/s), gram-force per cm2 (cm of water).
double windpressure(double u, double T, double RH);

// Friction velocity u* (in the unit of U) of a mean velocity U over a depth
// h: with a roughness height ks above 0 the rough-wall law U / (2.5 ln(h/ks)
// + 8.5); otherwise the smooth-wall law iterated five times from u* = 1 with
// c the reciprocal kinematic viscosity. A zero product u* h c gives 0, and
// so does an iteration that ends below 0 (a stream too thin or slow for the
// law).
void frictionvelocity(double U, double h, double c, double& ustar, double ks);

// Velocity at the top of the logarithmic profile of a stream of mean
// velocity U and depth h over a roughness height ks; U itself when h does
// not exceed ks. A zero ks becomes 0.21336 in the caller's variable. The
// profile is built over at most `profileLayers` roughness heights: a deeper
// stream (or a depth that is no number) gives U and sets `stopped`, for the
// caller to tell the user.
inline constexpr double profileLayers = 1000000;
double logprofilevelocity(double U, double& ks, double h, bool& stopped);
double logprofilevelocity(double U, double& ks, double h);

} // namespace tarven
