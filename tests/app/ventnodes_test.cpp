// The air of the collection system's air-flow network carries its compound
// and balances at every node, in every vent design mode, and what the
// network cannot balance is told with the figure that balances it. Sets
// and sheets are run as a user runs them ("A$", "auto[" name "]") and
// checked from outside.
#include "plantsheets.h"
#include "ventpattern.h"

#include "support/reportlines.h"
#include "support/sheetruns.h"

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

// Vent design mode 2 on a line of three manholes beside the refinery's
// wastes (vent-design/mode-2-free-node.unt): MH-A at the head takes in the
// 8 L/s of air its waste displaces and its line carries them on, MH-B takes
// in its waste's 4 L/s and its line, at the design velocity that balances
// it (507.167 ft/min), carries on both, and MH-C, numbered 1 and so the free
// node, lets them out. The line air carries to the next manhole what each
// water gives off: run by "auto[" the sheets exit 0 with nothing in
// auto.err and a figure for every compound; calculated as Update does,
// every unit's own balance closes (what enters it in its water and air is
// what it emits, removes and passes on in both). Before, the line air left
// a manhole without its compound: trichloroethylene and
// tetrachloroethylene stopped there (49.4 and 61.6 % of its load missing)
// and chloroform was published with 27 % of the manhole's load missing.
// The predecessor example imported with units 1 and 2 exchanged and
// manhole 1 (now unit 1, which takes the sewer's 40 L/s) given the velocity
// that carries them on (1726.758 ft/min) has no balance in the mode: its
// line brings them to manhole 2, whose opening takes in the design flow its
// line carries on, so that no velocity of manhole 2 lets them out. Run by
// "A$" its every compound stops, saying so. (It calculated while manhole 2
// held the 40 L/s.)
TEST(VentNodes, TheLineAirOfVentDesignModeTwoCarriesItsCompound) {
    FacilityRun run("");
    const std::string sheets = std::string(TARVEN_FACILITY_FIXTURES);
    std::filesystem::copy_file(sheets + "vent-design/mode-2-free-node.unt", run.work + "hand.unt");
    for (const char* ext : {".cmp", ".was"})
        std::filesystem::copy_file(sheets + "refinery-plant/hand" + ext, run.work + "hand" + ext);
    run.rerun({}, "auto[hand]");
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.file("auto.err"), "");

    FacilityRun fresh("");
    Session& s = *fresh.s;
    fresh.headless.messages.answers = {platform::Answer::Ok};
    s.project.loadname = run.work + "hand.wwd";
    s.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(s));
    ASSERT_EQ(s.project.generalSettings().venttargetmode(), 2);
    ASSERT_EQ(std::string(s.project.units[1].name.trimmed()), "MH-C");
    const int compounds = reports::projectcompoundcount(s);
    ASSERT_EQ(compounds, 3);
    for (int k = 1; k <= compounds; ++k) {
        updatewith(s, k);
        SCOPED_TRACE(s.calc.curcompound.name);
        EXPECT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering + 1e-15) << "unit " << u;
        }
        // The line air of MH-A and MH-B takes what their water gives off on.
        for (int u : {3, 5}) EXPECT_GT(balanceofunit(s.project, s.calc, u).passedonbygas, 0) << "unit " << u;
        EXPECT_EQ(airfaults(s), std::vector<std::string>{});
    }

    FacilityRun imported("");
    const std::string from = sheets + "mode2-import/";
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        std::filesystem::copy_file(from + "imp" + ext, imported.work + "imp" + ext);
    const std::string out = imported.d.folder("agauto");
    imported.rerun({}, "A$" + imported.work + "imp.wwd|" + out);
    EXPECT_NE(imported.status, 0);
    EXPECT_NE(imported.file("auto.err").find("The air at unit 4 (manhole 2) has no way out: in vent design mode 2 "
                                             "its line carries only its design flow"),
              std::string::npos)
        << imported.file("auto.err");
    EXPECT_NE(imported.file("auto.err").find("no design ventilation velocity of unit 4 (manhole 2) balances it, "
                                             "since its opening takes in the design flow its line carries on"),
              std::string::npos)
        << imported.file("auto.err");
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

// The municipal works with its vent link 8 (primary clarifier -> aeration
// basin) at a design flow of 0, which takes all the clarifier gives out,
// and its link 15 (grit channel -> clarifier) at 5000 cm3/s as laid or at
// 0: link 15 draws that flow of the channel's gas and carries on the 5000
// cm3/s of outside air link 26 (clarifier -> grit channel, passed over by
// the clarifier for link 8) brings the channel. The clarifier's model takes
// in no gas: what link 15 brings leaves down link 8 with the clarifier's own
// swept air, 0.0005 m3/s per m2 of its 18 m circle, all at 17 C. So link 8
// carries 127234.5 + 5000 cm3/s and link 15's own flow, the moles of all of
// it, and with them the
// compound the clarifier gives off and what link 15 brings; every batch
// line and every unit's balance closes. Before, with link 15 at 0, link 8
// carried the clarifier's 127,234 cm3/s alone: air that brought no compound
// left by no way.
TEST(VentNodes, ALinkAtZeroPassesOnAllTheAirItsUnitIsBrought) {
    for (const double link15 : {5000.0, 0.0}) {
        SCOPED_TRACE("link 15 at " + std::to_string(link15));
        TempDir d;
        const std::string sheets = d.folder("sheets");
        // (Unit k is on line k + 1 of the sheet.)
        sheetswith("municipal-odour", "plant", sheets, {{9, 14, "0"}, {16, 14, link15 == 0 ? "0" : "5000"}});
        FacilityRun run("plant", sheets);
        EXPECT_EQ(openlines(run.file("auto[plant].out")), "");
        Session& s = *run.s;
        ASSERT_EQ(s.project.units[8].type, 16);
        ASSERT_EQ(s.project.units[15].type, 16);
        const double swept = 0.0005 * 3.141592653589793 * 9 * 9 * 1e6; // cm3/s
        eachcompound(s, [&s, swept, link15](reports::ReportContext&) {
            ASSERT_EQ(s.calc.stopnote, "");
            const resultrec& pc = s.calc.unitresults[12];
            const resultrec& in = s.calc.unitresults[15];
            const resultrec& out = s.calc.unitresults[8];
            EXPECT_NEAR(s.project.units[8].uvent, swept + 5000 + link15, 1);
            EXPECT_NEAR(out.gmvent, pc.gmvent + in.gmvent, 1e-6 * out.gmvent);
            for (int u = 1; u <= s.project.unitcount; ++u) {
                const unitbalance b = balanceofunit(s.project, s.calc, u);
                EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering + 1e-15) << "unit " << u;
            }
            EXPECT_EQ(airfaults(s), std::vector<std::string>{});
        });
    }
}

} // namespace
} // namespace tarven::testing
