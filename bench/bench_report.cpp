// The report number formatter and the report buffer: every report calls
// fmtnum for most of its numbers, and project summaries write tens of
// thousands of lines.
#include "core/report.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Values spread over every mask of fmtnum, both signs, and zero.
std::vector<double> spreadOfValues() {
    // 25 exponents times 4 mantissas times 2 signs, plus the zero, give 201 values from about
    // 1e-12 to 1e13 in size.
    std::vector<double> v;
    for (int e = -12; e <= 12; ++e) {
        for (double m : {1.0, 1.2345678, 3.3333333, 9.87654321}) {
            v.push_back(m * std::pow(10.0, e));
            v.push_back(-m * std::pow(10.0, e));
        }
    }
    v.push_back(0.0);
    return v;
}

} // namespace

static void BM_FmtnumDouble(benchmark::State& state) {
    const auto values = spreadOfValues();
    for (auto _ : state) {
        for (double x : values) benchmark::DoNotOptimize(tarven::fmtnum(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_FmtnumDouble);

static void BM_FmtnumSingle(benchmark::State& state) {
    // Narrowed before the timing starts, so the loop passes floats to fmtnum and the conversion
    // costs nothing in the result. The largest value, near 1e13, is well within a float's range.
    std::vector<float> values;
    for (double x : spreadOfValues()) values.push_back(static_cast<float>(x));
    for (auto _ : state) {
        for (float x : values) benchmark::DoNotOptimize(tarven::fmtnum(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_FmtnumSingle);

static void BM_ParsedMask(benchmark::State& state) {
    const auto values = spreadOfValues();
    // Built once outside the loop, so only apply is timed; BM_MaskGivenAsText hands over its mask
    // as text on every call. The two masks differ, so the gap between the timings is not parsing
    // alone.
    const tarven::NumberMask mask("#.###e+00 (y/x)");
    for (auto _ : state) {
        for (double x : values) benchmark::DoNotOptimize(mask.apply(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_ParsedMask);

static void BM_MaskGivenAsText(benchmark::State& state) {
    const auto values = spreadOfValues();
    for (auto _ : state) {
        for (double x : values) benchmark::DoNotOptimize(tarven::formatmask(x, "###0.###"));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_MaskGivenAsText);

// A 40,000-line report: headings, rows of five numbers through printcols,
// text lines through printline, page closes and forced sheets.
static void BM_Build40000LineReport(benchmark::State& state) {
    tarven::Report r;
    for (auto _ : state) {
        // The same Report serves every pass, so the count goes back to zero before the headings
        // are written again.
        r.reportcount = 0;
        r.printline("LOADING SUMMARY");
        r.printline("unit      air       bio       sorbed    out");
        r.pagetable() = "2";
        double x = 0.000123;
        for (long i = 3; i <= 40000; ++i) {
            if (i % 500 == 0) {
                r.printline("@NEW PAGE");
            } else if (i % 2 == 0) {
                r.printcols(1, std::to_string(i), 12, tarven::fmtnum(x), 24, tarven::fmtnum(x * 3.7), 36,
                            tarven::fmtnum(-x / 7), 48, tarven::fmtnum(x * 1e6));
            } else {
                r.printline("Unit " + std::to_string(i) + "Tab(20)" + tarven::fmtnum(x));
            }
            // Compounds over 39,998 lines from 0.000123 to about 1.8e8, so the numbers being
            // formatted change in magnitude along the report.
            x *= 1.0007;
        }
        r.printline("#");
        benchmark::DoNotOptimize(r.pagetable().size());
    }
    state.SetItemsProcessed(state.iterations() * 40000);
}
BENCHMARK(BM_Build40000LineReport)->Unit(benchmark::kMillisecond);
