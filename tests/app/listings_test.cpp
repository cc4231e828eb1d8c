// The unit listings of the View menu, chosen from the main window's menu bar
// as a user does, offscreen, on the data files of the build: each opens the
// report window on the listing it wrote.
#include "app/ui/frmcolls.h"
#include "core/fixedrec.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "session/startup.h"
#include "support/qtapp.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

// Each test gets a fresh session, main window and four-unit plant from SetUp, then picks listings
// with choose and reads the result back with shownpage. The expected texts in the tests are worked
// from the figures stored in SetUp, so changing a flow, load or name here changes those lines too.
class ListingMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The QApplication has to exist before frmcolls is built, since Qt allows no widget
        // without one.
        tarven::testing::testApplication();
        const auto failure = startup(session->databases, std::string(TARVEN_BINARY_DIR) + "/bin/",
                                     session->calc.curcompound, session->platform);
        // A fatal failure here ends SetUp; the test body is skipped, but TearDown still runs, with
        // window still null.
        ASSERT_FALSE(failure) << failure->message;
        window = std::make_unique<frmcolls>(*session);
        window->load();
        window->addReports(printer, &sums);
        window->show();
        // choose clicks at positions taken from the menu bar's geometry, so the window has to be
        // on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        // A drain to a conduit, a vent link and a livestock unit, with stored
        // results of benzene.
        Project& p = session->project;
        compoundrec& c = p.compounds[1];
        c.name = fixedText("benzene", compoundfield::nameWidth);
        c.number = 4;
        c.logkow = 2.13f;
        // The record is copied, so its fields must be filled in before these three assignments.
        // Slot 1, the current compound and the result compound then all agree on benzene.
        session->calc.curcompound = c;
        session->calc.compoundindex = 1;
        session->calc.resultcompound = c;
        // Fills slot n, counted from 1, and returns it so that the caller can set one more field.
        // The units form a chain, 1 to 2 to 3 to 4, and unit 4 ends at itself.
        auto unit = [&](int n, int type, const char* name, float wflow) -> unitrec& {
            unitrec& u = p.units[static_cast<std::size_t>(n)];
            u.type = static_cast<std::uint8_t>(type);
            u.name = name;
            u.endunit = static_cast<std::int16_t>(n == 4 ? 4 : n + 1);
            u.wflow = wflow;
            return u;
        };
        unit(1, 3, "inlet drain", 12.5f).pH = 7.2f;
        unit(2, 14, "hard pipe", 20).temp = 25;
        unit(3, 16, "vent to stack", 0).uvent = 350.5f;
        unit(4, 51, "hog barn", 3.25f);
        p.unitcount = 4;
        auto& r = session->calc.unitresults;
        // Loads that give round figures in the listings: cout 0.0375 over the flow 12.5, times
        // 1000, is the 3. of the concentration listing. The loss listing shows .0576, which is
        // 0.0288 / 0.5, and a total of .072, which is 0.0288 / 0.4.
        r[1].cout = 0.0375f;
        r[1].e = 0.0288f;
        r[1].cwaste = 0.4f;
        r[1].cin = 0.5f;
        r[1].cup = 0.1f;
        r[1].feline = 0.0456f;
        r[1].eline = 0.0288f;
        // With unit 2's flow of 20 this gives 0.45 / 20 x 1000 = 22.5, the concentration expected
        // in the partitioning listing.
        r[2].cin = 0.45f;
    }
    // A test may end with its report window still open, so it is deleted here while the main
    // window and its host still exist. The checks cover a SetUp that stopped early and a report
    // that was never opened or is already closed.
    void TearDown() override {
        if (window && window->reportHost() && window->reportHost()->reportwindow())
            delete window->reportHost()->reportwindow();
    }

    QMenu* view() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview")); }

    // Opens the View menu with a click on the menu bar and clicks the item.
    void choose(const char* name) {
        // A failed ASSERT leaves only this function, not the calling test, so callers check for
        // themselves that a report came up.
        QMenu* menu = view();
        ASSERT_TRUE(menu);
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << name;
        // Read only once the menu is exposed, when its rows are laid out. The position is relative
        // to the menu, which is therefore also the widget clicked.
        const QRect at = menu->actionGeometry(item);
        ASSERT_TRUE(at.isValid()) << name;
        // The item's caption fits its row.
        EXPECT_LE(QFontMetrics(menu->font()).horizontalAdvance(item->text()), at.width()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
    }

    // The text of the report window's first page.
    std::vector<std::string> shownpage() const {
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        // Without a report window the page is empty, so a caller must check its size before
        // indexing lines.
        return report ? tarven::testing::drawnpage(report->drawnLines()) : std::vector<std::string>{};
    }

    // The order matters: session is built from headless and so has to follow it, and window, which
    // refers to the session, is destroyed before it.
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<frmcolls> window;
    platform::QtPrinter printer;
    tarven::testing::StoredSums sums;
};

TEST_F(ListingMenu, EachListingItemShowsItsReport) {
    struct Item {
        const char* name;
        const char* caption;
        std::vector<std::string> lines; // lines the first page shows
    };
    // Lines are compared whole, blanks included, but may stand anywhere on the page. The vent's
    // 350.5 appears unchanged in the vent listing and as .3505, a thousandth of it, among the
    // water flows.
    const Item items[] = {
        {"cmdunitwaterflow", "unit wastewater flows",
         {"    A LISTING OF WATER FLOWS IN EACH UNIT",
          "   1  inlet drain              drain drop hub            12.5                7.2",
          "   3  vent to stack            Vent gas flow ...         .3505               0"}},
        {"cmdconcunit", "a compound unit concentrations",
         {"    A LISTING OF WATER FLOWS IN EACH UNIT, benzene",
          "   1   inlet drain             drain drop hub           12.5      3."}},
        {"cmdwloss", "waste loss in collection system",
         {"    A LISTING OF FE FOR UNITS IN THE SYSTEM",
          "   1 inlet drain               0         0         .0576     5.e-01    2.88e-02",
          "  TOTAL AIR RATE               .072                                    2.88e-02"}},
        {"cmdpartit", "line compound partitioning",
         {"    A LISTING OF COMPOUND PARTITIONING AT HARD PIPE CONNECTIONS",
          "  hard pipe           benzene                  22.5      0.        0.        0."}},
        {"cmdlinedes", "line waste flows",
         {"    A LISTING OF WASTE FLOWS INTO THE PROJECT UNITS",
          "  Each unit with an entrance waste stream from the waste set is included."}},
        {"cmdvents2", "flow and ventilation patterns",
         {"    A LISTING OF CALCULATED VENT PATTERNS",
          "   3  vent to stack            vent link                0         350.5     no water"}},
        // The plant's units take no waste and it holds none: no waste has a row.
        {"cmdwastedes", "waste descriptions", {"    A LISTING OF WASTES"}},
        {"cmdwasteconc", "waste concentrations",
         {"    A LISTING OF WASTE CONCENTRATIONS LEAVING PROCESS UNITS",
          "  Compound                     waste 1   waste 2   waste 3   waste 4   waste 5"}},
    };
    for (const Item& item : items) {
        QAction* a = view()->findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_TRUE(a) << item.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        choose(item.name);
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report) << item.name;
        EXPECT_TRUE(report->isVisible()) << item.name;
        const std::vector<std::string> page = shownpage();
        // EXPECT rather than ASSERT, so one run reports every missing line and still goes on to
        // the next item.
        for (const std::string& want : item.lines)
            EXPECT_NE(std::find(page.begin(), page.end(), want), page.end()) << item.name << ": " << want;
        tarven::testing::grabWindow(report, item.name);
        // Done reading: the report window's Exit closes it.
        QPushButton* exit = tarven::testing::control<QPushButton>(report, "Command1");
        ASSERT_TRUE(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        // Qt holds back deferred deletions until control returns to the event loop, which does not
        // happen inside this test. Sending them by hand destroys the closed window, after which
        // report must not be used and the host should hold no window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window->reportHost()->reportwindow()) << item.name;
    }
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// The line listings from the menu: the water column in g/s, and each unit's
// upstream units, type and name apart, and pressures as numbers, drawn whole
// in the report window.
TEST_F(ListingMenu, LineListingsShowWhatTheirColumnsSay) {
    // Only unit 1 gets pressures, one positive and one negative, so the connections listing shows
    // both signs on its row and plain zeros on the others.
    session->calc.ventrec[1].pup = 0.0695f;
    session->calc.ventrec[1].pdown = -0.012f;
    choose("cmdoilandsol");
    std::vector<std::string> page = shownpage();
    ASSERT_GT(page.size(), 5u);
    EXPECT_NE(page[3].find("Biomass   Water (g/s)"), std::string::npos) << page[3];
    // The water column is the flow of 12.5 times 1000, hence 1.25e+04.
    EXPECT_EQ(page[5], "   1  inlet drain              0e+00     0e+00     0e+00         0.     1.25e+04");

    // The first listing has not been closed, so this choice is made with a report already open,
    // and the page has to be read again afterwards.
    choose("cmdunitcon");
    page = shownpage();
    ASSERT_GT(page.size(), 8u);
    EXPECT_EQ(page[3], "  No.      Name                Upstream        Downstream  Split flows   pressure up, down");
    // No unit ends at unit 1, so its upstream entry is none; its downstream entry is its endunit,
    // 2.
    EXPECT_EQ(page[5], "   1: 3    inlet drain         none             2           0  0         0.0695  -0.012");
    EXPECT_EQ(page[6], "   2: 14   hard pipe           1                3           0  0         0.  0.");
    // Unit 4 is its own endunit, yet only unit 3 is listed as upstream of it.
    EXPECT_EQ(page[8], "   4: 51   hog barn            3                4           0  0         0.  0.");
    tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report);
    report->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/line-unit-connections.png");
}

} // namespace
} // namespace tarven::app
