// The evaluation of a dispersion calculation: mean, median and normalized
// variance of the residence times, the dispersion number a dispersion model
// needs to match that variance, the result lines of the window's list, the
// concentration and biomass profile of the reactor, and the residence-time
// histogram with the points and texts of its graph.
#pragma once

#include "analysis/dispersion.h"
#include "core/graphdata.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarven::analysis {

// Variance of the residence time (normalized by the mean squared) of the
// dispersion model with dispersion number g: open exit 2g + 3g^2,
// restricted exit 2g - 2g^2 (1 - e^(-1/g)).
double openvariance(double g);
double restrictedvariance(double g);
double modelvariance(double g, ExitKind exit);

// The first dispersion number of 0.0001, 0.0002, ... 10 whose model
// variance exceeds the given one; beyond that, with the open exit only, the
// first of 10, 10.01, ... 100, else 0. Nothing when the restricted model
// does not reach it by 10.
std::optional<double> fitdispersion(double variance, ExitKind exit);

struct DispersionStats {
    double meanhours = 0;      // M
    double variance = 0;       // Monte Carlo variance
    double median = 0;         // minutes; 0 when none was found
    double exitconc = 0;       // mean exit concentration
    double exitbiomass = 0;    // mean exit active biomass
    double specified = 0;      // dispersion number D / (u_nom L)
    double expected = 0;       // model variance of the specified number
    std::optional<double> measured; // the fitted number; nothing: restricted model short of it
};
DispersionStats statistics(const DispersionRun& run);

// The bin counts of the histogram, bins 0 to 300.
using BinCounts = std::array<std::int16_t, 301>;

// Bin width in hours by the residence time: 4 above 50 h, 2 above 20 h, 0.5
// below 5 h, else 1.
double binwidth(double restime);

// Fills the bin counts from samples 1 to N (minutes) and sets the graph
// points from entry 2 on, one per bin with a count (entry 1 is the origin).
// Entries 1 to 1000 are cleared first. Returns the number of points set,
// entry 1 included (at most 300).
int xset(const std::vector<float>& samples, int N, double restime, CurveMode mode, BinCounts& counts,
         GraphData& graph);

// Everything a calculation shows.
struct DispersionResult {
    DispersionStats stats;
    std::vector<std::string> lines; // the result list, in order
    BinCounts counts{};
    int graphpoints = 0;            // graph entries 1 to graphpoints hold the histogram
};

// The evaluation of a finished simulation: statistics, result lines,
// profile and histogram rows; the histogram and the graph texts go into
// `graph`.
DispersionResult evaluate(const DispersionRun& run, GraphData& graph);

// The whole calculation: simulation, then evaluation. Nothing when the
// input was refused or the calculation stopped; `graph` is then untouched.
std::optional<DispersionResult> calculate(const DispersionInput& input, platform::Platform& platform,
                                          GraphData& graph, const DispersionHooks& hooks = {});

} // namespace tarven::analysis
