// The evaluation of a dispersion calculation on fixed residence-time
// lists. Expected numbers and lines come from dispersion_reference.py
// beside this file, which works them out from the published formulas.
#include "analysis/dispersionresults.h"
#include "dispersionfixture.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven;
using namespace tarven::analysis;

namespace {

DispersionInput tank(ExitKind exit) {
    DispersionInput in = tarven::testing::defaults();
    in.exit = exit;
    return in;
}

// A finished run over the given times (minutes); the mean particle time is
// their mean.
DispersionRun runof(const DispersionInput& in, std::vector<float> samples, int N = -1) {
    DispersionRun r;
    r.input = in;
    r.N = N < 0 ? static_cast<int>(samples.size()) : N;
    r.input.runs = r.N;
    r.geo = geometry(r.input);
    r.samples = std::move(samples);
    double sum = 0;
    for (int i = 0; i < r.N; ++i) sum += r.samples[i];
    r.meantime = sum / r.N * 60;
    return r;
}

// Twenty times of a plug flow of 270 minutes followed by a stirred tank of
// 270 minutes: exponential quantiles.
std::vector<float> plugandtank() {
    std::vector<float> v;
    for (int i = 1; i <= 20; ++i) v.push_back(static_cast<float>(270 + 270 * -std::log(1 - (i - 0.5) / 20)));
    return v;
}

} // namespace

TEST(DispersionModel, VariancesOfTheTwoExitsAndTheirFit) {
    // Open: 2g + 3g^2; restricted: 2g - 2g^2 (1 - e^(-1/g)), which reaches
    // only 0.9674836 at g = 10 (its limit is 1).
    EXPECT_DOUBLE_EQ(openvariance(0.1), 0.23);
    EXPECT_NEAR(restrictedvariance(10), 0.9674836071919017, 1e-12);
    EXPECT_NEAR(restrictedvariance(0.01), 0.0198, 1e-12); // e^-100 vanishes
    // First grid number above the variance (dispersion_reference.py).
    struct Case { double v; ExitKind exit; std::optional<double> g; };
    const Case cases[] = {
        {0.2, ExitKind::Wide, 0.0884},     {0.2, ExitKind::Narrow, 0.1127}, {0.5, ExitKind::Narrow, 0.3911},
        {0.9, ExitKind::Narrow, 3.0794},   {0.99, ExitKind::Narrow, std::nullopt},
        {400, ExitKind::Wide, 11.22},      // beyond 10 in steps of 0.01
        {1e5, ExitKind::Wide, 0.0},        // not even by 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        const auto g = fitdispersion(c.v, c.exit);
        ASSERT_EQ(g.has_value(), c.g.has_value());
        if (g) {
            EXPECT_NEAR(*g, *c.g, 1e-9);
        }
    }
}

TEST(DispersionResults, TheResultLinesTextForText) {
    auto r = runof(tank(ExitKind::Wide), plugandtank());
    EXPECT_NEAR(r.meantime, 32120.962371826172, 1e-6);
    r.sumconc = 180;
    r.sumbiomass = 12;
    auto set = [&r](int i, int j, int k, double c, double b) {
        r.grids.conc[CellGrids::at(i, j, k)] = c;
        r.grids.biomass[CellGrids::at(i, j, k)] = b;
    };
    set(1, 1, 1, 10, 0.8);
    set(3, 30, 10, 6, 0.4);
    set(0, 5, 5, 100, 9);  // along-flow cell 0: not the entrance
    set(2, 0, 5, 50, 9);   // cross-flow cell 0: not the entrance
    set(1, 10, 5, 13.2, 0.264);
    set(2, 20, 10, 13.2, 0.264);
    set(30, 15, 7, 132, 2.64);
    GraphData graph;
    const auto res = evaluate(r, graph);
    EXPECT_NEAR(res.stats.variance, 0.21738342138439268, 1e-12);
    EXPECT_NEAR(res.stats.median, 481.8144355773925, 1e-9);
    EXPECT_NEAR(*res.stats.measured, 0.0952, 1e-12);
    const std::vector<std::string> expected = {
        "number of runs  20",
        "model increment time (s)  10.8",
        "shift length (m)  1.21194059260345",
        "average time 8.922 hrs.",
        "median time 8.03 hrs.",
        "model open exit: sigma2= 2 * dn + 3 * dn * dn",
        "expected variance 4.093",
        "Monte Carlo variance .217",
        "____",
        "dispersion number specified .881",
        "plug flow dispersion number measured .095",
        "____",
        "diffusivity specified .068",
        "diffusivity measured .0058",
        "exit at reactor end",
        "___________________________________",
        "concentrations in reactor (dispersion model) ",
        " position across (m)               conc (ppm)   act. biomass (g/l)",
        " Entrance                    10.6                .432",
        " 3.333                       .2                  .004",
        " 6.667                       .                   .",
        " 10.                         .                   .",
        " 13.333                      .                   .",
        " 16.667                      .                   .",
        " 20.                         .                   .",
        " 23.333                      .                   .",
        " 26.667                      .                   .",
        " 30.                         .                   .",
        " 33.333                      .                   .",
        " 36.667                      .                   .",
        " 40.                         .                   .",
        " 43.333                      .                   .",
        " 46.667                      .                   .",
        " 50.                         1.                  .02",
        " Exit stream                 9.                  .6",
        " 4,  2",
        " 5,  4",
        " 6,  3",
        " 7,  2",
        " 8,  2",
        " 9,  1",
        " 10,  1",
        " 11,  1",
        " 12,  1",
        " 13,  1",
        " 16,  1",
        " 21,  1",
    };
    EXPECT_EQ(res.lines, expected);

    // The graph: the origin, then one point per bin with a count, at the
    // bin's middle in hours.
    const std::vector<std::pair<float, float>> points = {{0, 0},    {4.5, 2},  {5.5, 4},  {6.5, 3},  {7.5, 2},
                                                         {8.5, 2},  {9.5, 1},  {10.5, 1}, {11.5, 1}, {12.5, 1},
                                                         {13.5, 1}, {16.5, 1}, {21.5, 1}};
    ASSERT_EQ(res.graphpoints, static_cast<int>(points.size()));
    for (std::size_t p = 0; p < points.size(); ++p) {
        EXPECT_EQ(graph.graphx[p + 1], points[p].first) << p + 1;
        EXPECT_EQ(graph.graphy[p + 1], points[p].second) << p + 1;
    }
    EXPECT_EQ(graph.graphtitle, "Comparison of numbers vs retention time ");
    EXPECT_EQ(graph.graphylabel.trimmed(), "counts");
    EXPECT_EQ(graph.graphxlabel.trimmed(), "hours");
}

TEST(DispersionResults, ANearlyMixedTankWithANarrowExitHasNoFit) {
    // Half the times at 0, half at twice the mean of 540 minutes: every
    // deviation is 1, so the variance is exactly 1, beyond the restricted
    // model's 0.9675 at g = 10.
    auto r = runof(tank(ExitKind::Narrow), {0, 0, 1080, 1080});
    GraphData graph;
    const auto res = evaluate(r, graph);
    EXPECT_DOUBLE_EQ(res.stats.variance, 1);
    EXPECT_FALSE(res.stats.measured);
    EXPECT_EQ(res.lines[5], "model restricted exit: sigma2= 2 * dn - 2 * dn * dn * (1 - Exp(-1 / dn))");
    EXPECT_EQ(res.lines[10], "plug flow dispersion number greater than 10");
    // u_adv x L x 10 = (3.141592 x 25 / 2 / 32400) x 50 x 10 = 0.606
    EXPECT_EQ(res.lines[13], "diffusivity greater than .606");
    // The narrow exit's dimension: its exit zone, 0.025 L = 1.25 m.
    EXPECT_EQ(res.lines[14], "exit dimensions 1.25 ");
    // Median: from 270 in steps of 27 minutes, the first value that fewer
    // than 2 of the 4 times exceed is 1080 (1053 still has two above).
    EXPECT_NEAR(res.stats.median, 1080, 1e-9);
    EXPECT_EQ(res.lines[4], "median time 18. hrs.");
}

TEST(DispersionResults, WithoutAQualifyingValueTheMedianIsZero) {
    // Every time far beyond twice the mean (the mean particle time is set
    // apart from the list): no step of the search qualifies.
    auto r = runof(tank(ExitKind::Wide), {5000, 5000, 5000});
    r.meantime = 60 * 100;
    GraphData graph;
    EXPECT_EQ(evaluate(r, graph).stats.median, 0);
}

TEST(DispersionResults, OnlySamplesOneToNCount) {
    // Recycled times stand behind the particles' own; only the first N are
    // the sample.
    auto r = runof(tank(ExitKind::Wide), {540, 540, 540, 9000, 9000}, 3);
    GraphData graph;
    const auto res = evaluate(r, graph);
    EXPECT_DOUBLE_EQ(res.stats.variance, 0);
    EXPECT_EQ(res.counts[9], 3);
    EXPECT_EQ(res.counts[150], 0);
}

TEST(DispersionHistogram, BinWidthByResidenceTime) {
    const std::pair<double, double> cases[] = {{50.1, 4}, {50, 2}, {30, 2}, {20.1, 2}, {20, 1},
                                               {5, 1},    {4.9, 0.5}, {0.1, 0.5}};
    for (auto [T, w] : cases) EXPECT_EQ(binwidth(T), w) << T;
}

TEST(DispersionHistogram, MixingModesCountTwoMinuteBinsBelowTheirLimit) {
    BinCounts counts;
    GraphData graph;
    const std::vector<float> samples = {1.5, 2, 3.9, 168, 169.99f, 170, 200, 294.9f, 295, 300};
    // Mode 1: below 170 minutes; bin Int(t / 2).
    int p = xset(samples, 10, 9, CurveMode::Mixing, counts, graph);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[84], 2);
    EXPECT_EQ(counts[85], 0);
    EXPECT_EQ(counts[100], 0);
    // Points: the origin, then bins 1 and 84 at i / 30 hours; bin 0 is not plotted.
    EXPECT_EQ(p, 3);
    EXPECT_EQ(graph.graphx[2], 1.0f / 30);
    EXPECT_EQ(graph.graphy[2], 2);
    EXPECT_EQ(graph.graphx[3], 84.0f / 30);
    EXPECT_EQ(graph.graphy[3], 2);
    // Mode 2: below 295 minutes.
    p = xset(samples, 10, 9, CurveMode::Mixing5hr, counts, graph);
    EXPECT_EQ(counts[85], 1);
    EXPECT_EQ(counts[100], 1);
    EXPECT_EQ(counts[147], 1);
    EXPECT_EQ(counts[150], 0);
    EXPECT_EQ(p, 6);
}

TEST(DispersionHistogram, BinZeroIsCountedButNeitherListedNorPlotted) {
    auto r = runof(tank(ExitKind::Wide), {10, 20, 30, 130});
    GraphData graph;
    const auto res = evaluate(r, graph);
    EXPECT_EQ(res.counts[0], 3);
    EXPECT_EQ(res.counts[2], 1);
    EXPECT_EQ(res.lines.back(), " 2,  1");
    EXPECT_EQ(res.lines[res.lines.size() - 2], " Exit stream                 .                   .");
    EXPECT_EQ(res.graphpoints, 2);
    EXPECT_EQ(graph.graphx[2], 2.5f);
    EXPECT_EQ(graph.graphy[2], 1);
}

TEST(DispersionHistogram, StalePointsAreClearedAndAtMost300AreSet) {
    GraphData graph;
    for (std::size_t i = 0; i <= GraphData::last; ++i) graph.graphx[i] = graph.graphy[i] = 7;
    // Mode 0 with a bin width of 0.5 hours: 299 bins of one time each, then
    // times past bin 300 are not counted.
    std::vector<float> samples;
    for (int i = 1; i <= 320; ++i) samples.push_back(static_cast<float>((i + 0.25) * 30));
    BinCounts counts;
    const int p = xset(samples, 320, 4, CurveMode::Full, counts, graph);
    EXPECT_EQ(counts[299], 1);
    EXPECT_EQ(counts[300], 0);
    EXPECT_EQ(p, 300); // the origin and 299 bins
    EXPECT_EQ(graph.graphx[1], 0);
    EXPECT_EQ(graph.graphy[1], 0);
    EXPECT_EQ(graph.graphx[300], 299.5f * 0.5f);
    for (std::size_t i = 301; i <= 1000; ++i) ASSERT_EQ(graph.graphx[i] + graph.graphy[i], 0) << i;
    EXPECT_EQ(graph.graphx[1001], 7); // beyond the entries the graph reads
    // No time counted at all: only the origin.
    EXPECT_EQ(xset({0.5f}, 1, 4, CurveMode::Full, counts, graph), 1);
}

TEST(DispersionCalculation, RefusedOrStoppedCalculationsLeaveTheGraphAlone) {
    platform::HeadlessPlatform hp;
    auto p = hp.platform();
    GraphData graph;
    graph.graphx[5] = 3;
    auto in = tank(ExitKind::Wide);
    in.runs = 0;
    EXPECT_FALSE(calculate(in, p, graph));
    in.runs = 3;
    EXPECT_FALSE(calculate(in, p, graph, {{}, [] { return true; }}));
    EXPECT_EQ(graph.graphx[5], 3);
    in.restime = 0.2;
    const auto res = calculate(in, p, graph);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->lines[0], "number of runs  3");
    EXPECT_EQ(graph.graphx[5], 0);
}
