/*
 * Turns a finished simulation into statistics, list lines and graph points. calculate runs the
 * simulation and passes a completed run to evaluate, which first has statistics compute the
 * residence-time figures and fit a dispersion number to their variance. The list lines are then
 * appended in display order: summary, reactor profile, histogram. xset must run before
 * histogramrows, because it fills the bin counts those rows are read from.
 */
#include "dispersionresults.h"

#include "core/numtext.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>

namespace tarven::analysis {

double openvariance(double g) { return 2 * g + 3 * g * g; }

double restrictedvariance(double g) { return 2 * g - 2 * g * g * (1 - std::exp(-1 / g)); }

double modelvariance(double g, ExitKind exit) {
    return exit == ExitKind::Wide ? openvariance(g) : restrictedvariance(g);
}

std::optional<double> fitdispersion(double variance, ExitKind exit) {
    for (int i = 1; i <= 100000; ++i) {
        // g is computed from the counter, so no rounding error builds up over the steps. Both
        // models grow with g, so the first hit is the smallest fitting number on the grid: a
        // variance of 0.5 with the open exit gives 0.1938.
        const double g = i * 0.0001;
        if (modelvariance(g, exit) > variance) return g;
    }
    if (exit == ExitKind::Narrow) return std::nullopt;
    for (int i = 0; i <= 9000; ++i) {
        const double g = 10 + i * 0.01;
        if (openvariance(g) > variance) return g;
    }
    return 0.0;
}

DispersionStats statistics(const DispersionRun& run) {
    DispersionStats st;
    const int N = run.N;
    // Samples 1 to N (a simulation always records at least N).
    const auto first = run.samples.begin(), last = first + std::min<std::ptrdiff_t>(N, std::ssize(run.samples));
    const double m = run.meantime;
    st.meanhours = m / 3600;
    double sum = 0;
    for (auto it = first; it != last; ++it) {
        // Samples are in minutes and the mean is in hours. With a mean of 2 h a sample of 180
        // minutes deviates by 0.5 and adds 0.25.
        const double dev = (*it / 60.0 - st.meanhours) / st.meanhours;
        sum += dev * dev;
    }
    st.variance = sum / N;

    const double mmin = m / 60;
    // Searches from half the mean to twice the mean in steps of a twentieth: a mean of 100 minutes
    // tries 50, 55, 60 and so on. The median is thus a grid value, and stays 0 when no trial has
    // fewer than half the samples above it.
    for (double c = mmin / 2; c <= 2 * mmin; c += mmin / 20) {
        const auto above = std::count_if(first, last, [c](float v) { return v > c; });
        if (above < N / 2.0) {
            st.median = c;
            break;
        }
    }
    st.exitconc = run.sumconc / N;
    st.exitbiomass = run.sumbiomass / N;

    const auto& g = run.geo;
    st.specified = run.input.diffusivity / (g.unom * g.L);
    st.expected = modelvariance(st.specified, run.input.exit);
    st.measured = fitdispersion(st.variance, run.input.exit);
    return st;
}

double binwidth(double restime) {
    if (restime > 50) return 4;
    if (restime > 20) return 2;
    if (restime < 5) return 0.5;
    return 1;
}

int xset(const std::vector<float>& samples, int N, double restime, CurveMode mode, BinCounts& counts,
         GraphData& graph) {
    counts.fill(0);
    const double w = binwidth(restime);
    const int n = std::min<int>(N, static_cast<int>(samples.size()));
    for (int i = 0; i < n; ++i) {
        const double v = samples[i];
        double bin;
        if (mode == CurveMode::Mixing5hr) {
            // Times from 295 minutes on, close to the 5-hour end of the walks, stay out of the
            // histogram; the negated test drops NaN as well. The 170 below does the same for the
            // 3-hour mode.
            if (!(v < 295)) continue;
            bin = std::floor(v / 2);
        } else if (mode == CurveMode::Mixing) {
            if (!(v < 170)) continue;
            bin = std::floor(v / 2);
        } else {
            bin = std::floor((v / 60) / w);
        }
        // The range is tested on the double before the cast, and later times are dropped. With at
        // most 4000 samples a 16-bit count cannot overflow.
        if (bin >= 0 && bin < 300) ++counts[static_cast<std::size_t>(bin)];
    }

    graph.clearpoints(1, 1000);
    int last = 2;
    for (int i = 299; i >= 1; --i)
        if (counts[i] > 0) {
            last = i;
            break;
        }
    int p = 1;
    for (int i = 1; i <= last; ++i) {
        if (counts[i] <= 0) continue;
        if (p >= 300) break;
        ++p;
        graph.graphy[p] = counts[i];
        // Full mode plots the middle of the bin, the others its start: with a 1 h width bin 2 is
        // drawn at 2.5 h, while the 2-minute bin 45 is drawn at 1.5 h.
        graph.graphx[p] = static_cast<float>(mode == CurveMode::Full ? (i + 0.5) * w : i / 30.0);
    }
    return p;
}

namespace {

// A line of fixed width with texts written over it from 1-based columns,
// appended without its trailing blanks.
class FixedLine {
public:
    explicit FixedLine(std::size_t width) : s_(width, ' ') {}
    FixedLine& at(std::size_t column, std::string_view text) {
        // Columns count from 1. Text beyond the width is cut off, and a later text overwrites an
        // earlier one in the same columns.
        for (std::size_t i = 0; i < text.size() && column - 1 + i < s_.size(); ++i) s_[column - 1 + i] = text[i];
        return *this;
    }
    std::string str() const { return std::string(trimright(s_)); }

private:
    std::string s_;
};

std::string profilerow(std::string_view first, double conc, double biomass) {
    return FixedLine(70)
        .at(2, first)
        .at(30, formatmask(conc, "####.###"))
        .at(50, formatmask(biomass, "#.####"))
        .str();
}

void profilerows(const DispersionRun& run, const DispersionStats& st, std::vector<std::string>& lines) {
    const auto& grids = run.grids;
    double sc = 0, sx = 0;
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 30; ++j)
            for (int k = 1; k <= 10; ++k) {
                const int at = CellGrids::at(i, j, k);
                // Cells without concentration are left out of the entrance mean, so n can be 0 and
                // is tested below.
                if (grids.conc[at] > 0) {
                    sc += grids.conc[at];
                    sx += grids.biomass[at];
                    ++n;
                }
            }
    lines.push_back(profilerow("Entrance", n > 0 ? sc / n : 0, n > 0 ? sx / n : 0));
    for (int i = 1; i <= 29; i += 2) {
        sc = sx = 0;
        n = 0;
        // Each of these rows averages 2 x 11 x 6 = 132 cells, empty ones counting as 0, so n needs
        // no test.
        for (int a = i; a <= i + 1; ++a)
            for (int j = 10; j <= 20; ++j)
                for (int k = 5; k <= 10; ++k) {
                    const int at = CellGrids::at(a, j, k);
                    sc += grids.conc[at];
                    sx += grids.biomass[at];
                    ++n;
                }
        // The label is i + 1 cells: with r = 3 a cell is 0.2 m and the rows run from 0.4 to 6, the
        // full width.
        lines.push_back(profilerow(formatmask(run.geo.cell * (i + 1), "###.###"), sc / n, sx / n));
    }
    lines.push_back(profilerow("Exit stream", st.exitconc, st.exitbiomass));
}

void histogramrows(const BinCounts& counts, CurveMode mode, std::vector<std::string>& lines) {
    for (int i = 1; i <= 300; ++i) {
        if (counts[i] <= 0) continue;
        if (mode == CurveMode::Full)
            lines.push_back(numtext(i) + ", " + numtext(counts[i]));
        else
            lines.push_back(numtext(2 * i) + "   min,     " + numtext(counts[i]));
    }
}

} // namespace

DispersionResult evaluate(const DispersionRun& run, GraphData& graph) {
    DispersionResult res;
    res.stats = statistics(run);
    const auto& st = res.stats;
    const auto& in = run.input;
    const auto& g = run.geo;
    const bool narrow = in.exit == ExitKind::Narrow;
    // Only the restricted exit can leave the fit empty; the uses of *st.measured below depend on
    // this test.
    const bool nofit = !st.measured;
    const NumberMask F3("###.###"), F4("##.####");
    auto& L = res.lines;
    L.push_back("number of runs " + numtext(run.N));
    L.push_back("model increment time (s) " + numtext(g.dt));
    L.push_back("shift length (m) " + numtext(g.s));
    L.push_back("average time " + F3.apply(st.meanhours) + " hrs.");
    L.push_back("median time " + F3.apply(st.median / 60) + " hrs.");
    L.push_back(narrow ? "model restricted exit: sigma2= 2 * dn - 2 * dn * dn * (1 - Exp(-1 / dn))"
                       : "model open exit: sigma2= 2 * dn + 3 * dn * dn");
    L.push_back("expected variance " + F3.apply(st.expected));
    L.push_back("Monte Carlo variance " + F3.apply(st.variance));
    L.push_back("____");
    L.push_back("dispersion number specified " + F3.apply(st.specified));
    L.push_back(nofit ? "plug flow dispersion number greater than 10"
                      : "plug flow dispersion number measured " + F3.apply(*st.measured));
    L.push_back("____");
    L.push_back("diffusivity specified " + F4.apply(in.diffusivity));
    L.push_back(nofit ? "diffusivity greater than " + F4.apply(g.uadv * g.L * 10)
                      : "diffusivity measured " + F4.apply(g.uadv * g.L * *st.measured));
    // The narrow exit's dimension: the length of its exit zone along the flow.
    L.push_back(narrow ? "exit dimensions " + formatmask(g.xexit - g.xzone, "##.## ")
                       : "exit at reactor end");
    L.push_back(std::string(35, '_'));
    L.push_back("concentrations in reactor (dispersion model) ");
    L.push_back(" position across (m)               conc (ppm)   act. biomass (g/l)");
    profilerows(run, st, L);

    res.graphpoints = xset(run.samples, run.N, in.restime, in.curvemode, res.counts, graph);
    histogramrows(res.counts, in.curvemode, L);
    graph.graphylabel = "counts";
    graph.graphtitle = "Comparison of numbers vs retention time";
    // The plotted residence times are hours in every curve mode.
    graph.graphxlabel = "hours";
    return res;
}

std::optional<DispersionResult> calculate(const DispersionInput& input, platform::Platform& platform,
                                          GraphData& graph, const DispersionHooks& hooks) {
    auto run = simulate(input, platform, hooks);
    // A refused input has already been reported by simulate, so nothing is shown here.
    if (!run) return std::nullopt;
    return evaluate(*run, graph);
}

} // namespace tarven::analysis
