// One whole TRNK run (reading trnk.in to the text of trnk.out) on the largest
// network the model accepts: 198 branches and 100 nodes, numbered against
// the flow (the outlet node is node 1), so that every pass over the nodes
// moves the water one node further and the compound needs a hundred
// open-trench passes to reach the outlet.
#include "sewermodel/trnk.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string largestnetwork() {
    std::string t;
    auto line = [&](const std::string& s) { t += s + "\n"; };
    line("branches");
    line("198");
    line("nodes");
    line("100");
    line("outlet branch, outlet node");
    line("1,1");
    line("vents");
    line("80,4,0.0081");
    line("sealed");
    line("20");
    line("sealed nodes");
    for (int k = 5; k <= 100; k += 5) line(std::to_string(k));
    line("wind");
    line("3.353");
    line("ambient");
    line("21.4,0.74");
    for (int i = 0; i < 10; ++i) line("henry");
    line("1");
    line("8.5136,4090.1");
    line("diffusivities");
    line("1.02e-05,0.0894");
    line("phase");
    line("phase switch");
    line("3");
    line("phase record");
    line("1000,800000,30");
    for (int i = 0; i < 5; ++i) line("phase option");
    line("2");
    line("0.01");
    for (int i = 0; i < 3; ++i) line("geometry");
    line("0");
    line("kl option");
    line("1");
    for (int i = 0; i < 5; ++i) line("nodes");
    // Node k leaves branch k into node k - 1; node k (3..100) also takes
    // the source branch 98 + k.
    for (int k = 1; k <= 100; ++k) {
        std::string links;
        int count = 1;
        if (k < 100) {
            links += std::to_string(k + 1) + ",1\n";
            ++count;
        }
        if (k >= 3) {
            links += std::to_string(98 + k) + ",1\n";
            ++count;
        }
        line(std::to_string(count));
        t += links;
        line(std::to_string(k) + ",-1");
    }
    line("drops");
    line("10,1");
    for (int k = 10; k <= 100; k += 10) line(std::to_string(k - 1) + "," + std::to_string(k) + ",0.8,0.5");
    line("sources");
    line("98");
    line("source records");
    line("source records");
    // About 30 L/s at the outlet: well inside the laminar range of the
    // headspace air, where the friction factor settles.
    for (int k = 3; k <= 100; ++k)
        line(std::to_string(98 + k) + "," + std::to_string(0.2 + 0.002 * k) + "," + std::to_string(20 + k % 15) + "," +
             std::to_string(1 + k % 7) + ",0");
    return t;
}

void BM_TrnkLargestNetwork(benchmark::State& state) {
    const std::string input = largestnetwork();
    for (auto _ : state) {
        trnk::RunOutcome run = trnk::runtrnk(input);
        if (run.status != trnk::exitReport) {
            state.SkipWithError(run.console.c_str());
            break;
        }
        benchmark::DoNotOptimize(run.out.data());
    }
}
BENCHMARK(BM_TrnkLargestNetwork)->Unit(benchmark::kMillisecond);

} // namespace
