// The refinery plant's lift station as a user reads it in the window: File >
// Load of the set, Update, then the station's pop-up: its material-balance
// diagram (a click on the pop-up's empty part) and its report ("View").
// The station (unit 3, open) has two vent links, 12 to the separator
// (5000 cm3/s) and 13 to the tank (3000 cm3/s), and its pump draws 12 L/s
// of air in at its open surface.
#include "reportwindowfixture.h"

#include "support/captioncheck.h"
#include "support/detailtables.h"
#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/numtext.h"
#include "reports/unitbalance/ui/form1.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::app {
namespace {


constexpr int station = 3;

class StationWindow : public ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        opensbalancediagram();
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
    }
    // Box `i` of the diagram, as it shows.
    static std::string box(reports::ui::Form1* d, int i) {
        for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("Label1")))
            if (l->property("index").toInt() == i) return l->text().toStdString();
        return {};
    }
    // The number that follows `prefix` in `text`; NaN where it is not there.
    static double after(const std::string& text, const std::string& prefix) {
        const std::size_t at = text.find(prefix);
        return at == std::string::npos ? std::nan("") : leadingnumber(text.substr(at + prefix.size()));
    }
};

// Before, the diagram's duct box showed the first link alone ("Duct out 12;
// 5000. cc/s" and its load): the second link's 3000 cc/s and its load were
// nowhere, and the boxes did not add up to the air the station lets out to
// its links.
TEST_F(StationWindow, TheBalanceDiagramDrawsEveryVentLinkWithItsFlowAndLoad) {
    ASSERT_EQ(session->project.units[12].startunit, station);
    ASSERT_EQ(session->project.units[13].startunit, station);
    update();
    ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    reports::ui::Form1* diagram = balancediagramof(station);
    ASSERT_NE(diagram, nullptr);
    QApplication::processEvents();
    tarven::testing::grabWindow(diagram, "balance-diagram-two-links");
    EXPECT_EQ(tarven::testing::cutcaptions(diagram), std::vector<std::string>{});

    const std::string ducts = box(diagram, 7);
    const double flow12 = after(ducts, "Duct out " + fmtnum(12) + "; ");
    const double flow13 = after(ducts, "Duct out " + fmtnum(13) + "; ");
    EXPECT_EQ(flow12, 5000) << ducts;
    EXPECT_EQ(flow13, 3000) << ducts;
    // Each link's load follows its own line, below its flow.
    const std::size_t second = ducts.find("Duct out " + fmtnum(13) + "; ");
    ASSERT_NE(second, std::string::npos) << ducts;
    const double load12 = leadingnumber(ducts.substr(ducts.find("cc/s.\n") + 6));
    const double load13 = leadingnumber(ducts.substr(ducts.find("cc/s.\n", second) + 6));
    // Both links draw the station's one headspace gas: their loads stand
    // as their flows, 5 to 3, and each is what the link itself carries.
    ASSERT_GT(load12, 0);
    ASSERT_GT(load13, 0);
    EXPECT_NEAR(load12 / load13, 5.0 / 3.0, 1e-3) << ducts;
    EXPECT_NEAR(load12, session->calc.unitresults[12].vup, 1e-3 * load12);
    EXPECT_NEAR(load13, session->calc.unitresults[13].vup, 1e-3 * load13);
    diagram->close();
}

// Before, the node material balance printed the station's emission at its
// open surface as a positive row ("air emissions from open unit 1.57E-03"
// with "-12" L/s) that its total subtracted: the rows as printed added to
// 3.14E-03 g/s and -24 L/s against a printed total of 0. The gas table
// printed "air emissions ... -12" L/s for the 12 L/s the surface draws in.
TEST_F(StationWindow, ItsNodeBalanceRowsAddToThePrintedTotal) {
    for (const char* compound : {"hexane", "phenol"}) {
        SCOPED_TRACE(compound);
        choose(compound);
        update();
        ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
        viewunitreport(station);
        const Report& r = session->report;
        // Every row as printed, signed as it stands, adds to the printed
        // total of each table (the node table's 0 g/s and 0 L/s among them).
        tarven::testing::expecttablesclose(r);
        const std::vector<std::string> total =
            tarven::testing::tablerow(r, "  Node Material balance______________", "TOTAL loading at node");
        ASSERT_EQ(total.size(), 6u);
        EXPECT_EQ(total[2], "0");
        EXPECT_EQ(total[3], "0E+00");
        const std::vector<std::string> emitted = tarven::testing::tablerow(
            r, "  Node Material balance______________", "air emissions from open unit");
        ASSERT_EQ(emitted.size(), 6u);
        EXPECT_LT(leadingnumber(emitted[2]), 0);
        const std::vector<std::string> drawn = tarven::testing::tablerow(
            r, "  Node Material balance______________", "air drawn in at surface");
        ASSERT_EQ(drawn.size(), 6u);
        EXPECT_NEAR(leadingnumber(drawn[3]), 12, 1e-3);
        // The gas table: the 12 L/s enters on its own row.
        EXPECT_EQ(tarven::testing::gasrow(r, "air emissions")[3], "");
        EXPECT_NEAR(leadingnumber(tarven::testing::gasrow(r, "air drawn in at surface")[3]), 12, 1e-3);
    }
}

} // namespace
} // namespace tarven::app
