// The municipal works with copies of its junction box (unit 19, a covered
// sump with an open vent) in series below its drop structure, and a vent
// link drawing air from a manhole above them into the aeration basin: the
// draw pulls the air of the line below up past the sumps, against the
// water. Each sump's water gives off compound into that air, which the
// water of the sumps above takes up again: what the air brings a sump
// changes what its water gives off, which changes what the air brings the
// sump above. A system pass works each sump out on the air the pass before
// left, and with a large draw the passes swing from pass to pass (a sump
// giving off a fifth of what reaches it in one pass and taking up in the
// next) for ever. Before, tetrachloroethylene stopped at sump 3 of seven
// under a draw of 100,000 cm3/s from MH-3, "6.77 % more leaves than
// enters", hydrogen sulfide at link 15, and eight or more sumps stopped at
// every draw. The passes after the set ones now step to the steady state
// from the differences of the last ones; they still take more passes the
// more sumps there are (see the disabled case below).
#include "facilityrun.h"
#include "layoutruns.h"

#include "support/batchfile.h"
#include "support/sumpsheets.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace sumpsinseries {

constexpr int kMH3 = sumpsheets::kMH3, kMH1 = sumpsheets::kMH1, kCompounds = 5;

std::string fixture(const std::string& path) { return readFile(std::string(TARVEN_FACILITY_FIXTURES) + path); }

void sheetsin(const std::string& folder, const std::string& unt) { worksheetsin(folder, unt); }

// "auto[plant]" closes every compound by the batch line's own sums, with no
// note beyond the works' own; `more` then checks the same sheets further.
void expectcloses(const std::string& unt, const Plain& plain,
                  const std::function<void(const std::string& sheets, const FacilityRun& run)>& more = {}) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsin(sheets, unt);
    FacilityRun run("plant", sheets);
    expectendsasplain(run, plain, kCompounds);
    if (more) more(sheets, run);
}

// The passes of each compound of the works `unt`, calculated as Update
// does (each closing, its balance open nowhere), the most of them: those
// made to settle what goes round after the set ones, and every pass.
struct Passes {
    int settling = 0, all = 0;
};
Passes mostpasses(const std::string& unt) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsin(sheets, unt);
    FacilityRun run("plant", sheets);
    Passes most;
    updateeverycompound(run.work + "plant.wwd", kCompounds, [&](const Session& s) {
        most.settling = std::max(most.settling, s.calc.settlingpasses);
        most.all = std::max(most.all, s.calc.passesmade);
    });
    return most;
}

// The fixture's layout (seven sumps, a draw of 100,000 cm3/s from MH-3)
// closes on every path: "auto[plant]", facility_summary, and the saved set
// calculated as Update does; and the sheet the test makes of it is the
// fixture's.
TEST(SumpsInSeries, SevenSumpsUnderADrawFromMH3Close) {
    const Plain plain = plainrun();
    const std::string unt = fixture("settling-and-link-gas/works-7-covered-sumps-in-series-draw-MH-3-100000.unt");
    expectcloses(unt, plain, [&](const std::string& sheets, const FacilityRun& run) {
        const FacilitySummary summary = facilitysummaryof("plant", sheets);
        EXPECT_EQ(summary.status, plain.status) << summary.output;
        EXPECT_EQ(summary.errors, plain.notes);
        summary.expectrowsaddtoone();
        updateeverycompound(run.work + "plant.wwd", kCompounds);
    });
}

// The works with 1 to 30 sumps in series (and drop structures between them,
// and water cooling along the line) under no draw and a draw of 40,000 or
// 1,000,000 cm3/s from MH-3 or MH-1: each closes. Under the sanitizers
// (TARVEN_THIN_TABLES set) every third case runs.
TEST(SumpsInSeries, AnyNumberOfSumpsUnderAnyDrawCloses) {
    const Plain plain = plainrun();
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const int counts[] = {1, 3, 8, 15, 30};
    const SumpLayout layouts[] = {SumpLayout::Sumps, SumpLayout::DropsBetween, SumpLayout::Cooling};
    const char* names[] = {"sumps", "drop structures between them", "water cooling along the line"};
    const int flows[] = {0, 40000, 1000000};
    int k = 0;
    for (int sumps : counts)
        for (std::size_t l = 0; l < std::size(layouts); ++l)
            for (int flow : flows) {
                const int from = (sumps + flow / 40000 + static_cast<int>(l)) % 2 == 0 ? kMH3 : kMH1;
                if (thin && k++ % 3 != 0) continue;
                SCOPED_TRACE(std::to_string(sumps) + " sumps, " + names[l] + ", draw of " + std::to_string(flow) +
                             " cm3/s from unit " + std::to_string(from));
                expectcloses(worksunits(sumps, layouts[l], from, flow), plain);
            }
}

// The town with seven junction boxes in series below its lift station
// under a draw of 100,000 cm3/s from MH-2: each compound settles well within
// the settling passes' limit of 50 after the solve of the boxes' air.
// Before, chloroform ran into the limit every time (some 92 passes) and was
// left to the balance check: the return sludge reached the aeration basin a
// few units in the last place of its load apart from what the basin worked
// on, the same in every pass, and the passes took that for a load still
// going round.
TEST(SumpsInSeries, TheTownsJunctionBoxesUnderADrawSettleWithinThePassLimit) {
    TempDir d;
    const std::string sheets = layoutsheets(d, "sheets", "town-plant", "town",
                                            "settling-and-link-gas/town-7-junction-boxes-in-series-draw-MH-2-100000.unt");
    FacilityRun run("town", sheets);
    int most = 0;
    updateeverycompound(run.work + "town.wwd", 4, [&](const Session& s) {
        most = std::max(most, s.calc.settlingpasses);
    });
    // (With the loads held in double precision the boxes' air settles
    // within the set passes: none may be needed.)
    EXPECT_LT(most, 50);
}

// The passes that settle the sumps' air do not grow with the number of
// sumps, under a draw from MH-3 or MH-1: 30 sumps take no more passes than
// 3 but for the few passes that bring the rounding to a repeat
// (kRoundingPasses), both the passes after the set ones and every pass.
// Each pass solves the gas the sumps' lines draw up within its sweeps (the
// gas drawn up into each line's end held at trial values, each sump's stage
// worked out again on the gas its line brings): where a step of it was
// taken on a gas a few parts in a million from what the sumps below give
// up (a line of 30 sumps brings the rounding of each up to the top), the
// passes after it repeat a pass before they end. Before, a pass worked
// each sump out on the gas the pass before drew up, and with 8 sumps or
// more the passes swung from pass to pass, so that the gas was solved for
// after the set passes in system passes, 2 or 3 a trial value: the most of
// five compounds, 13 passes after the set ones for 3 sumps, 39 and 43 for
// 30 (and some 20 set passes before them); with the solve in the sweeps,
// for 3 sumps 0 after the set ones and 11 in all, for 30 sumps 2 to 4 and
// 13 to 17.
constexpr int kRoundingPasses = 8;
TEST(SumpsInSeries, TheSettlingPassesDoNotGrowWithTheNumberOfSumps) {
    for (const int from : {kMH3, kMH1}) {
        SCOPED_TRACE("draw of 100,000 cm3/s from unit " + std::to_string(from));
        const Passes three = mostpasses(worksunits(3, SumpLayout::Sumps, from, 100000));
        const Passes thirty = mostpasses(worksunits(30, SumpLayout::Sumps, from, 100000));
        EXPECT_GT(three.all, 0);
        EXPECT_LE(thirty.settling, three.settling + kRoundingPasses);
        EXPECT_LE(thirty.all, three.all + kRoundingPasses);
    }
}

} // namespace sumpsinseries
} // namespace
} // namespace tarven::testing
