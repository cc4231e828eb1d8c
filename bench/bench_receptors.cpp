// The receptor sums of the calculation's receptor step: 10 receptor units
// (391 to 400) over 390 emitting units of 100 m2 spread over a 2 km x 1 km
// sheet, the wind towards the east, each source a grid of 100 point
// sources. The dispersion table is read once before the timing: a table in
// the layout of the program's (sigma-y angles per class, sigma-z power laws
// per class and distance record), with coefficients of the bench's own.
#include "engine/dispatch.h"
#include "engine/enginefixture.h"
#include "livestock/receptor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

using namespace tarven;

namespace {

class TableSpread : public PlumeSpread {
public:
    TableSpread() {
        for (int k = 1; k <= 6; ++k) {
            c_[k] = 24 - 3.5 * k;
            d_[k] = 2.5 - 0.3 * k;
            for (int r = 1; r <= 9; ++r) {
                a_[k][r] = 200 / (k + r / 3.0);
                b_[k][r] = 1.6 - 0.1 * k + 0.01 * r;
            }
        }
        for (int r = 1; r <= 9; ++r) x_[r] = 1000.0 * (30 - 3 * r); // km x 1000, farthest first
    }
    void dispersion(double x, int k, double& sy, double& sz) const override {
        int rec = 1;
        for (int i = 1; i <= 8; ++i)
            if (x < x_[i] / 1000) rec = i + 1;
        sy = std::max(0.0, 465.11628 * (x / 1000) * std::tan(0.017453293 * (c_[k] - d_[k] * x / 1000)));
        sz = a_[k][rec] * std::pow(x / 1000, b_[k][rec]);
    }

private:
    std::array<double, 7> c_{}, d_{};
    std::array<std::array<double, 10>, 7> a_{}, b_{};
    std::array<double, 10> x_{};
};

struct Farm {
    std::unique_ptr<testing::EngineWorld> w = testing::makeWorld();
    TableSpread spread;
    ReceptorWork work{w->project, w->calc, w->report, spread, {}, {}, {}};

    Farm() {
        SheetMapSettings<unitrec> m(w->project.unittemplates[1]);
        m.screenWidth() = 2000;
        m.screenHeight() = 1000;
        for (int n = 1; n <= 390; ++n) {
            unitrec& u = w->unit(n, 51, n);
            u.sheet = 1;
            u.xstart = static_cast<std::int16_t>((n % 30) * 200);
            u.ystart = static_cast<std::int16_t>((n / 30) * 400);
            resultrec& r = w->results(n);
            r.e = 0.001f * (1 + n % 7);
            r.area = 100;
            r.srcheight = static_cast<float>(n % 5);
        }
        for (int n = 391; n <= 400; ++n) {
            unitrec& u = w->unit(n, 57, n);
            u.sheet = 1;
            u.xstart = 8000;
            u.ystart = static_cast<std::int16_t>((n - 390) * 500);
            u.leng = 300;
            u.cmr = 90;
            u.cmdrop = static_cast<float>(1 + n % 6);
            u.cmarea = 1.5f;
            u.vent = 1;
        }
        w->road.steps.receptorsource = [this](Engine&, std::int16_t& s, std::int16_t& r) {
            receptorsource(work, s, r);
        };
    }
};

void BM_ReceptorSums10x390(benchmark::State& state) {
    Farm farm;
    Engine e = farm.w->engine();
    for (auto _ : state) {
        for (std::int16_t r = 391; r <= 400; ++r) {
            std::int16_t unit = r;
            receptorstep(e, unit);
        }
        benchmark::DoNotOptimize(farm.w->calc.receptors);
    }
    state.counters["per_receptor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceptorSums10x390)->Unit(benchmark::kMillisecond);

} // namespace
