// The lift station of the refinery plant laid in the window
// (facilities/refinery-plant): unit 3, open to the air at 40 C, takes the
// 12 L/s of drain hubs 1 (8 L/s at 45 C) and 2 (4 L/s at 35 C) and the air of
// their lines, 8000 and 4000 cm3/s; its vent links 12 (to the separator,
// 5000 cm3/s) and 13 (to the tank, 3000 cm3/s) take of the air it lets out.
// Loaded by name as a user loads it and calculated as Update does.
#include "facilityrun.h"

#include "support/detailtables.h"
#include "support/reportlines.h"
#include "support/storedsums.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/driver.h"
#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/unitdetail.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int station = 3;

struct RefineryPlant : LaidPlant {
    RefineryPlant() : LaidPlant("refinery-plant", "refinery") {}
    // The station's detailed report, as the report window shows it.
    std::vector<std::string> stationreport() {
        reports::RecordingReportHost host(s);
        StoredSums stored;
        reports::ReportContext c{s, host, stored};
        s.window.selectedunit = station;
        reports::unitdetailreport(c);
        return shownlines(s.report);
    }
};

// The cells of row `label` of the node material balance.
std::vector<std::string> noderow(const Report& r, const std::string& label) {
    return tablerow(r, "  Node Material balance______________", label);
}

// By hand: the lines' air takes the station's temperature, 8000 x 313/318 =
// 7874.21 and 4000 x 313/308 = 4064.94 cm3/s, 11939.15 together (the volumes
// of the air-flow network's molar flows, 22.4 L/mol at 273 K). The pump
// draws in the 12000 cm3/s it displaces, at its open surface; the station
// lets out all it takes in, 23939.15 cm3/s, of which its links take 5000 and
// 3000 and the atmosphere 15939.15. Before, the node gas flow summary listed
// the lines at their own temperatures (8000 and 4000) against the station's
// 11939.15 and ended "balance gas flow 60.9 cc/s" (the node material balance
// a flow total of 6.085E-02 L/s), and both it and the gas table labelled the
// air let out as coming in ("Flow from atmosphere to unit  -  15939.2",
// "air addition from unit -15.93915"); the makeup-air line showed the first
// link's 5000 alone.
TEST(RefineryLiftStation, ItsAirClosesInEveryTableOfItsReport) {
    RefineryPlant plant;
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    const unitrec& u = s.project.units[station];
    ASSERT_EQ(u.type, 15);
    ASSERT_EQ(u.open, 1);
    ASSERT_EQ(u.temp, 40.0f);
    ASSERT_EQ(s.project.units[1].temp, 45.0f);
    ASSERT_EQ(s.project.units[2].temp, 35.0f);
    const double line1 = 8000.0 * 313 / 318, line2 = 4000.0 * 313 / 308;
    const double up = line1 + line2, makeup = 12000, links = 8000, letout = up + makeup - links;
    for (int compound : {1, 2}) {
        SCOPED_TRACE("compound " + std::to_string(compound));
        plant.update(compound);
        ASSERT_EQ(s.project.units[1].uvent, 8000.0f);
        ASSERT_EQ(s.project.units[2].uvent, 4000.0f);
        ASSERT_EQ(s.project.units[12].uvent, 5000.0f);
        ASSERT_EQ(s.project.units[13].uvent, 3000.0f);
        plant.stationreport();
        expecttablesclose(s.report);

        // The gas table: lines and makeup air in, links and what it lets
        // out out; its printed flows add up to its balance of 0.
        const Report& r = s.report;
        const auto flow = [&](const std::string& label) {
            const std::vector<std::string> c = gasrow(r, label);
            EXPECT_EQ(c.size(), 6u) << "no gas table row " << label;
            return c.size() > 3 ? leadingnumber(c[3]) : std::nan("");
        };
        EXPECT_NEAR(flow("gas flow from upstream"), up / 1000, 1e-4);
        EXPECT_NEAR(flow("air let out to atmosphere"), letout / 1000, 1e-4);
        // The emission leaves; the 12 L/s the pump draws in at the open
        // surface enters, on a row of its own that says so.
        EXPECT_EQ(gasrow(r, "air emissions")[3], "");
        EXPECT_NEAR(flow("air drawn in at surface"), makeup / 1000, 1e-4);
        EXPECT_TRUE(rowlabelled(r, "air addition from unit").empty());
        EXPECT_EQ(gasrow(r, "balance gas flow at unit"), (std::vector<std::string>{"", "balance gas flow at unit",
                                                                                  "0.", "0.", "", ""}));

        // The node gas flow summary lists the same flows, to its printed
        // tenth, and closes.
        const auto unit = [](int k) { return formatmask(k, "####  "); };
        const struct {
            std::string label;
            double flow;
        } rows[] = {
            {"Flow added from line " + unit(1), line1},
            {"Flow added from line " + unit(2), line2},
            {"Flow out unit duct " + unit(12), -5000},
            {"Flow out unit duct " + unit(13), -3000},
            {"Flow to atmosphere from unit  ", -letout},
            {"Flow from atm. at open unit surface " + unit(station), makeup},
        };
        for (const auto& row : rows) {
            const std::string l = linestarting(r, row.label);
            ASSERT_FALSE(l.empty()) << row.label;
            EXPECT_NEAR(detailtablereading::lastnumber(l), row.flow, 0.05 + 1e-6 * std::fabs(row.flow)) << l;
        }
        EXPECT_EQ(linestarting(r, "balance gas flow       "),
                  "balance gas flow       " + maskfigure(0.0f, "   ######.#") + " cc/s");
        EXPECT_EQ(linestarting(r, "Flow from atmosphere to unit"), "");
        EXPECT_EQ(linestarting(r, "Flow to atm. at open unit surface"), "");

        // The node material balance books the same air.
        const std::vector<std::string> total = noderow(r, "TOTAL loading at node");
        const std::vector<std::string> out = noderow(r, "air let out from unit");
        ASSERT_EQ(total.size(), 6u);
        ASSERT_EQ(out.size(), 6u);
        EXPECT_EQ(total[3], "0E+00");
        // All the air it lets out leaves the node there, its links' part
        // with it (the table has no rows of its own for them).
        // (Three digits: the minus sign takes the room of a fourth in the
        // mask's nine characters, "-2.39E+01".)
        EXPECT_NEAR(leadingnumber(out[3]), -(letout + links) / 1000, 0.005 * (letout + links) / 1000);
        EXPECT_TRUE(noderow(r, "ambient air to unit").empty());
        // The station's emission at its open surface leaves the node (below
        // 0, with no flow of its own: air does not leave there), and the
        // makeup air it draws in there enters.
        const std::vector<std::string> emitted = noderow(r, "air emissions from open unit");
        const std::vector<std::string> drawn = noderow(r, "air drawn in at surface");
        ASSERT_EQ(emitted.size(), 6u);
        ASSERT_EQ(drawn.size(), 6u);
        const resultrec& q = s.calc.unitresults[station];
        EXPECT_NEAR(leadingnumber(emitted[2]), -(q.eheadin + q.eheadout + q.ehub), 1e-3 * q.e);
        EXPECT_LT(leadingnumber(emitted[2]), 0);
        EXPECT_EQ(emitted[3], "");
        EXPECT_EQ(drawn[2], "");
        EXPECT_NEAR(leadingnumber(drawn[3]), makeup / 1000, 1e-3);
        // (expecttablesclose above adds the rows as printed, signed as they
        // stand, to the printed total.)
        EXPECT_EQ(total[2], "0");

        // Its links together take the air beyond its line's (none).
        EXPECT_EQ(linestarting(r, "  Excess Inlet flow of makeup air"),
                  "  Excess Inlet flow of makeup air from outside (cc/s) 8000.");
    }
}

// Results that hold no gas (a compound's results cleared by a stopped
// calculation) give the station's links no flow and no load to split: its
// report shows zeros, not the "NaN" the split printed in its duct rows.
TEST(RefineryLiftStation, ItsReportOnResultsWithoutGasShowsNoTraces) {
    RefineryPlant plant;
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    plant.update(1);
    for (resultrec& r : s.calc.unitresults) r = resultrec{};
    const std::vector<std::string> lines = plant.stationreport();
    ASSERT_NE(std::find(lines.begin(), lines.end(), "  Gas Material balance______________"), lines.end());
    for (const std::string& l : lines) {
        std::string lower = l;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(lower.find("nan"), std::string::npos) << l;
    }
}

// Covered (not open to the air), the station takes the 12000 cm3/s its pump
// displaces and the air of its lines, 11939.15 cm3/s at its 40 C (as
// above), and its line, into the force main, takes none: its links take
// their 8000 cm3/s, and its vent lets out the rest, 23939.15 - 8000 =
// 15939.15 cm3/s, the air its pump draws in coming in by it: a net
// 3939.15 cm3/s out. The air flows balance, every compound calculates and
// every table of its report closes. Before, no pressure let that air out
// but through its links, the air flows did not balance and every compound
// stopped at the station ("the air at unit 3 (lift station) has no way
// out ... and the flow at its opening is set"), though the station's own
// model let the surplus out by its vent.
TEST(RefineryLiftStation, CoveredItsVentLetsOutWhatItsLinksDoNotTake) {
    RefineryPlant plant;
    ASSERT_TRUE(plant.load());
    Session& s = plant.s;
    s.project.units[station].open = 0;
    const double up = 8000.0 * 313 / 318 + 4000.0 * 313 / 308, makeup = 12000, links = 8000;
    for (int compound : {1, 2, 3}) {
        SCOPED_TRACE("compound " + std::to_string(compound));
        plant.update(compound);
        ASSERT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
        EXPECT_EQ(s.calc.stopnote, "");
        EXPECT_EQ(s.calc.ventrec[station].residual, 0.0f);
        EXPECT_EQ(s.project.units[12].uvent, 5000.0f);
        EXPECT_EQ(s.project.units[13].uvent, 3000.0f);
        plant.stationreport();
        expecttablesclose(s.report);
        // What its vent lets out to the atmosphere, beside the air its pump
        // draws in by it.
        const std::vector<std::string> out = gasrow(s.report, "air let out to atmosphere");
        ASSERT_EQ(out.size(), 6u);
        EXPECT_NEAR(leadingnumber(out[3]), (up + makeup - links) / 1000, 1e-4);
    }
}

} // namespace
} // namespace tarven::testing
