// The air of the collection system's air-flow network carries its compound
// and balances at every node, in every vent design mode, and what the
// network cannot balance is told with the figure that balances it. Sets
// and sheets are run as a user runs them ("A$", "auto[" name "]") and
// checked from outside.
#include "plantsheets.h"
#include "ventpattern.h"

#include "support/reportlines.h"

#include "engine/sums.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/wastelistings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

// The predecessor example imported into a new project, units 1 and 2
// exchanged, vent design mode 2, and manhole 1 (now unit 1, which takes the
// sewer's 40 L/s) given the design ventilation velocity that carries the
// 40000 cm3/s its water displaces: 40000 / 45.6 cm/s = 1726.758 ft/min.
// Its line air carries to manhole 2 what its water gives off. Run by "A$"
// the set exits 0 with nothing in auto.err and a figure for every
// compound; calculated as Update does, every unit's own balance closes
// (what enters it in its water and air is what it emits, removes and
// passes on in both). Before, the line air left manhole 1 without its
// compound: trichloroethylene and tetrachloroethylene stopped there (49.4
// and 61.6 % of its load missing) and chloroform was published with 27 %
// of manhole 1's load missing.
TEST(VentNodes, TheLineAirOfVentDesignModeTwoCarriesItsCompound) {
    FacilityRun run("");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "mode2-import/";
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        std::filesystem::copy_file(from + "imp" + ext, run.work + "imp" + ext);
    const std::string out = run.d.folder("agauto");
    run.rerun({}, "A$" + run.work + "imp.wwd|" + out);
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.file("auto.err"), "");
    const std::string summary = readFile(out + "agauto.txt");
    EXPECT_EQ(summary.find("calculation stopped"), std::string::npos) << summary;

    FacilityRun fresh("");
    Session& s = *fresh.s;
    fresh.headless.messages.answers = {platform::Answer::Ok};
    s.project.loadname = run.work + "imp.wwd";
    s.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(s));
    ASSERT_EQ(s.project.generalSettings().venttargetmode(), 2);
    ASSERT_EQ(std::string(s.project.units[1].name.trimmed()), "manhole 1");
    const int compounds = reports::projectcompoundcount(s);
    ASSERT_EQ(compounds, 6);
    for (int k = 1; k <= compounds; ++k) {
        updatewith(s, k);
        SCOPED_TRACE(s.calc.curcompound.name);
        EXPECT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering + 1e-15) << "unit " << u;
        }
        // Manhole 1's line air takes what its water gives off on to manhole 2.
        EXPECT_GT(balanceofunit(s.project, s.calc, 1).passedonbygas, 0) << s.calc.stopnote;
    }
}

// The chemical plant without its water recycle, its vent link 25 from the
// oil-water separator's swept headspace (18 L/s) to the junction box as
// given (0: it takes all the separator gives out) and set to 1,800,000
// cm3/s, far above what the separator gives out. Either way the link
// brings the junction box the separator's 18 L/s: the air-flow network
// balances on that, not on the link's flow, and both runs give the same
// figures; and every node of the vent pattern listing balances within the
// network's tolerance (1 cm3/s), the head
// manhole's too (its listing counted the steam stripper's inlet
// temperature, 45, as air its line brought). Before, the network balanced
// the junction box on the 1,800,000 cm3/s the link never brought: the
// listing said "air the node of unit 4 (junction box) leaves unbalanced
// 1793.762" L/s and methanol's emission rose from .00988 to .0663 of what
// enters; and the head manhole (unit 9) was off by 0.0378 L/s.
TEST(VentNodes, ALinkSetAboveWhatItsTreatmentUnitGivesOutBringsWhatTheUnitGivesOut) {
    std::string figures[2];
    const char* flows[] = {"0", "1800000"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(std::string("link 25 at ") + flows[k]);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith("chem-no-water-recycle", "chem", sheets, {{25, 14, flows[k]}});
        FacilityRun run("chem", sheets);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        EXPECT_EQ(run.file("auto.err"), "");
        figures[k] = run.file("auto[chem].out");
        Session& s = *run.s;
        ASSERT_EQ(s.project.units[25].type, 16);
        eachcompound(s, [&s](reports::ReportContext& c) {
            EXPECT_EQ(s.calc.stopnote, "");
            EXPECT_EQ(unbalancednodes(s, c), std::vector<std::string>{});
            // The link brings the separator's swept 0.0005 m3/s per m2 over
            // its 12 x 3 m.
            EXPECT_NEAR(s.project.units[25].uvent, 18000, 1e-2);
        });
    }
    EXPECT_EQ(figures[1], figures[0]);
}

} // namespace
} // namespace tarven::testing
