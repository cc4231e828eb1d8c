// Monte Carlo dispersion of a single flow reactor: tracer particles are
// released one at a time into a model aerated tank (circular plan) or
// rectangular trench, each follows a three-dimensional random walk with
// advection until it leaves, and its residence time and the concentrations
// it meets are recorded. A particle may carry a compound that a Monod-type
// biomass consumes on the way, and part of the outflow may come back
// through a clarifier.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::analysis {

enum class ReactorShape { AeratedTank, Trench };
enum class ExitKind { Wide, Narrow };
enum class InletKind { Edge, Centre, Distributed };
// Full curve; mixing time (10 s steps, walks end after 3 hours); mixing
// time with walks ending after 5 hours.
enum class CurveMode { Full = 0, Mixing = 1, Mixing5hr = 2 };

// The settings as the window's toggle buttons show them by their captions.
ReactorShape shapeFromCaption(std::string_view caption);    // "trench model": trench
ExitKind exitFromCaption(std::string_view caption);         // "narrow exit": narrow
InletKind inletFromCaption(std::string_view caption);       // "Center inlet": centre
CurveMode curveModeFromCaption(std::string_view caption);   // "Full Curve" 0, "Mixing Time 5hr" 2, else 1

// What one calculation starts from.
struct DispersionInput {
    double width = 0;        // m; half-width r = width / 2
    double depth = 0;        // m
    double restime = 0;      // mean residence time T, hours
    double runs = 0;         // number of particles N (above 4000 taken as 4000)
    double diffusivity = 0;  // m2/s
    double length = 0;       // m; the trench's length (the tank uses 2r)
    double biomass = 0;      // g/L
    double biorate = 0;      // K1, L/g-s
    double inletconc = 0;    // C0, ppmw
    double speciated = 0;    // fraction of the biomass active
    double kmax = 0;         // mg/g-hr
    double recycled = 0;     // fraction recycled R (above 0.95 taken as 0.95)
    double clarifier = 0;    // clarifier time Tc, hours
    ReactorShape shape = ReactorShape::AeratedTank;
    ExitKind exit = ExitKind::Narrow;
    InletKind inlet = InletKind::Edge;
    CurveMode curvemode = CurveMode::Full;
    // Why a box's text was not taken as its number, naming the box ("\"width
    // (m)\": text \"12abc\" is not a number"): the box reads 0 and the
    // calculation is refused with this. Empty when every box held a number.
    std::string refused;
};

// The window's thirteen boxes (Text1 to Text13, in that order) and the
// captions of its four toggles, as they stand.
struct DispersionBoxes {
    std::array<std::string, 13> text;
    std::string shape;     // Command3
    std::string exit;      // Command4
    std::string inlet;     // Command7
    std::string curvemode; // Command8
};
// Every box read whole, blanks ignored (0 when it is blank); the first box
// that holds anything but one number (a text, "12abc", "1e") or one that
// single precision cannot hold ("1e-400") is named in `refused`.
DispersionInput readinput(const DispersionBoxes& boxes);

// The reason a calculation is refused, naming the box and its value:
// nothing when the input can be calculated. A width, depth, residence time,
// diffusivity, or the trench's length must be a number above 0 and the
// number of runs 1 or more; the inlet concentration, biorate, Kmax, biomass
// and clarifier time must not be negative; the fractions speciated and
// recycled lie from 0 to 1; with Kmax and the active biomass above 0 the
// biorate must not be 0. A value that is no finite number is refused.
std::optional<std::string> inputproblem(const DispersionInput& in);

inline constexpr int maxruns = 4000;
inline constexpr double maxrecycled = 0.95;
inline constexpr int recycleslots = 30;

// The cell grids: along-flow cell 0 to 30, cross-flow cell 0 to 30, layer 0 to 10.
struct CellGrids {
    static constexpr int along = 31, across = 31, layers = 11;
    std::vector<std::int64_t> visits = std::vector<std::int64_t>(along * across * layers);
    std::vector<double> conc = std::vector<double>(along * across * layers);    // mean concentration of the visits
    std::vector<double> biomass = std::vector<double>(along * across * layers); // mean active biomass of the visits
    static int at(int i, int j, int k) { return (i * across + j) * layers + k; }
};

// Values derived from the input, fixed for one calculation (times in s).
struct ReactorGeometry {
    double r = 0;       // half-width
    double d = 0;       // depth
    double L = 0;       // length used
    double V = 0;       // volume, m3
    double Q = 0;       // flow, m3/s
    double uadv = 0;    // advection speed
    double unom = 0;    // nominal speed
    double xexit = 0;   // exit wall
    double xin = 0;     // inlet wall
    double dt = 0;      // time step
    double s = 0;       // shift length
    double pexit = 0;   // exit probability per step (narrow exit)
    double xzone = 0;   // start of the exit zone
    double cell = 0;    // cell size along and across the flow
};
ReactorGeometry geometry(const DispersionInput& in);

// What the simulation leaves for the evaluation.
struct DispersionRun {
    DispersionInput input;  // with the caps applied
    int N = 0;              // particles released
    ReactorGeometry geo;
    // Residence times in minutes, in the order of recording (sample i of
    // the list is element i - 1); at most 4000 are kept.
    std::vector<float> samples;
    double meantime = 0;    // sum of the particles' times / N, s
    double sumconc = 0;     // sum of the final concentrations
    double sumbiomass = 0;  // sum of the final active biomass
    CellGrids grids;
};

// Hooks of a calculation: after every particle `progress` hears the run
// number, that particle's time and the mean time so far (s), and the
// interface gets a turn; `stop` is asked then and during very long walks,
// and true ends the calculation without results.
struct DispersionHooks {
    std::function<void(int run, double seconds, double meanseconds)> progress;
    std::function<bool()> stop;
};

// The progress line: "iteration " & Str(run) & " time: " & t hours &
// " hr. avg= " & mean hours, the hours in the form "###.###".
std::string progressline(int run, double seconds, double meanseconds);

// Runs the simulation. The generator is seeded once, from the clock (a
// fixed-seed generator starts its sequence over). An input that cannot be
// calculated is refused with a message box naming the box; then, and when
// stopped, nothing is returned.
std::optional<DispersionRun> simulate(const DispersionInput& input, platform::Platform& platform,
                                      const DispersionHooks& hooks = {});

} // namespace tarven::analysis
