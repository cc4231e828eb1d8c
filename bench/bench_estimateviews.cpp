// The compound editing window's pop-ups: every one of them built once for a
// compound of ten UNIFAC groups, as hovering over each box does.
#include "compoundtools/estimateviews.h"

#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AllPopups(benchmark::State& state) {
    tarven::platform::HeadlessPlatform headless;
    tarven::Session s(headless.platform());
    std::string error;
    if (!tarven::unifac::loadunifac(TARVEN_BUILD_DATA_DIR, s.databases.unifac, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tarven::compoundrec& c = s.calc.curcompound;
    c.name = tarven::fixedText("ten groups", tarven::compoundfield::nameWidth);
    c.number = 0;
    c.mw = 180;
    c.density = 1;
    c.hl = 1e-4f;
    // Groups 1 to 10 once each.
    tarven::codetorecord(std::string(":111213141516789:01") + char(16) + char(15), c);
    s.calc.editslot = -1;
    tarven::compoundtools::CompoundEditor ed(s);
    ed.load();
    ed.settext(4, "12");
    ed.settext(16, "800");
    ed.settext(10, "150");
    for (auto _ : state) {
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 31})
            benchmark::DoNotOptimize(tarven::compoundtools::mousetag(ed, n));
        benchmark::DoNotOptimize(tarven::compoundtools::kmaxpopup(ed));
        benchmark::DoNotOptimize(tarven::compoundtools::temperaturepopup(ed));
    }
}
BENCHMARK(BM_AllPopups)->Unit(benchmark::kMillisecond);

} // namespace
