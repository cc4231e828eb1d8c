// The main window's "Screen Display" modes, the pointer over the canvas and
// the readout label, driven offscreen as a user would.
#include "support/qtapp.h"
#include "support/windowtest.h"
#include "app/ui/frmcolls.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "platform/headless.h"
#include "platform/qt/twips.h"
#include "session/projectcommands.h"
#include "session/startup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class SheetPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        const auto failure = startup(session->databases, std::string(TARVEN_BINARY_DIR) + "/bin/",
                                     session->calc.curcompound, session->platform);
        ASSERT_FALSE(failure) << failure->message;
        window = std::make_unique<frmcolls>(*session);
        window->endProgram = [] {};
    }
    QMenu* displayMenu() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("mnudisplay")); }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<frmcolls> window;
};

struct ModeItem {
    const char* name;
    const char* caption;
    int mode;
};
// The items in the order the menu shows them (nullptr: the separator, then
// the "mass transfer" submenu holds the three items after "vent concentrations").
const std::vector<ModeItem>& modeItems() {
    static const std::vector<ModeItem> items = {
        {"cmdinout", "inlet and outlet units", 0},
        {"cmdnameandtype", "name and type", 17},
        {"cmdwastenumb", "waste numbers", 8},
        {"cmdfloww", "oil and solids (g/s)", 1},
        {"cmdosppm", "oil and solids(ppm)", 2},
        {"cmdcmdppm", "compound (ppm)", 4},
        {"cmdcompoundpartitioning", "compound partitioning (ppm)", 21},
        {"cmdcomptbiomass", "compound in biomass (g/s)", 19},
        {"cmdconcm", "compound flow (g/s)", 3},
        {nullptr, nullptr, -1},
        {"cmdfraair", "fraction air loss", 7},
        {"cmdheadspace", "headspace", 16},
        {"cmdventp", "vent parameters", 6},
        {"cmdvents", "design ventilation,RT", 5},
        {"cmdventflows", "vent flows (g/s)", 9},
        {"cmdventcon", "vent concentrations", 10},
        {"cmdkgmasstrans", "kg mass trans.coef.", 15},
        {"cmdmasstransf", "kl mass transfer coef.", 12},
        {"cmdkloverall", "overall KL", 13},
        {"cmdshowwater", "water flow", 11},
        {"cmdspeds", "input values", 18},
    };
    return items;
}

TEST_F(SheetPointerTest, EachDisplayItemStoresItsModeOnly) {
    window->load();
    for (const ModeItem& m : modeItems()) {
        if (!m.name) continue;
        // The array item 0 by its index; its item 1 is the Units menu's.
        QAction* a = control<QAction>(window.get(), m.name, std::string(m.name) == "cmdspeds" ? 0 : -1);
        ASSERT_TRUE(a) << m.name;
        EXPECT_EQ(a->text().toStdString(), m.caption);
        EXPECT_TRUE(a->isVisible()) << m.name;
        EXPECT_FALSE(a->isCheckable()) << m.name;
        session->window.displaymode = 99;
        a->trigger();
        EXPECT_EQ(session->window.displaymode, m.mode) << m.name;
    }
    // Units menu: "comments for units" stays hidden.
    QAction* comments = control<QAction>(window.get(), "cmdspeds", 1);
    ASSERT_TRUE(comments);
    EXPECT_FALSE(comments->isVisible());
    EXPECT_EQ(comments->text(), "comments for units");
}

TEST_F(SheetPointerTest, TheModesStandInOrderBeforeTheDisplayToggles) {
    window->load();
    QMenu* display = displayMenu();
    ASSERT_TRUE(display);
    std::vector<std::string> seen;
    for (QAction* a : display->actions()) {
        if (a->isSeparator()) seen.push_back("-");
        else if (a->menu()) {
            seen.push_back("[" + a->text().toStdString() + "]");
            for (QAction* b : a->menu()->actions()) seen.push_back(b->objectName().toStdString());
        } else seen.push_back(a->objectName().toStdString());
    }
    std::vector<std::string> want;
    for (const ModeItem& m : modeItems()) {
        if (!m.name) want.push_back("-");
        else {
            if (std::string(m.name) == "cmdkgmasstrans") want.push_back("[mass transfer]");
            want.push_back(m.name);
        }
    }
    // Then the display switches.
    for (const char* name :
         {"cmdemissimage", "cmdshowload", "cmdshow", "cmdarrows", "cmdlargerfont", "cmdenableundo", "cmdicons"})
        want.push_back(name);
    ASSERT_GE(seen.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(want.size())), want);

    // The menu open, for review.
    display->popup(window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    grabWindow(window.get(), "main-window-display-menu");
    grabWindow(display, "display-menu");
    display->close();
}

TEST_F(SheetPointerTest, ALoadedProjectBringsItsDisplayMode) {
    window->load();
    unitrec& t20 = session->project.displaySettings1();
    t20.split1 = 1;
    t20.split2 = 20;
    session->project.displaySettings2().ystart = 1;
    formsettings(*session, 0);
    EXPECT_EQ(session->window.displaymode, 20);
}

// The label's text laid out in its font fits the label.
bool captionFits(const QLabel* l) {
    const QRect room = l->contentsRect();
    const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return room.contains(QFontMetrics(l->font()).boundingRect(room, flags, l->text()));
}

TEST_F(SheetPointerTest, ThePointerOnAUnitShowsItsReadout) {
    window->load();
    window->sheet().clearscr();
    unitrec& u = session->project.units[1];
    u.type = 3;
    u.sheet = 1;
    u.xstart = 2000, u.ystart = 2000, u.xend = 4000, u.yend = 2000;
    u.endunit = 1;
    u.oil = 1.5f;
    u.solids = 2;
    u.sludge = 0.25f;
    u.dissol = 3;
    session->project.unitcount = 1;
    // The loads set by hand stand for a calculation of the project as it is.
    markresultsfresh(session->project, session->calc);
    window->sheet().Label6Click(0);
    session->window.displaymode = 1;

    auto* canvas = control<QWidget>(window.get(), "Picture1");
    auto* label1 = control<QLabel>(window.get(), "Label1");
    ASSERT_TRUE(canvas && label1);
    EXPECT_FALSE(label1->isVisible());
    const platform::TwipScale& k = window->scale();
    // Near the unit's icon.
    QTest::mouseMove(canvas, QPoint(k.px(2080), k.px(2060)));
    QApplication::processEvents();
    EXPECT_EQ(session->window.hoverunit, 1);
    ASSERT_TRUE(label1->isVisible());
    EXPECT_EQ(label1->text().toStdString(),
              "oil (g/s) 1.5\nsolid (g/s) 2\nbiomass(g/s) .25\ndis.solids(g/s)3.\nOrg.N (g/s)0.");
    const QRect g = label1->geometry();
    EXPECT_EQ(g.topLeft(), canvas->pos() + QPoint(k.px(2000), k.px(2100)));
    EXPECT_EQ(g.height(), k.px(1300)); // five lines
    EXPECT_TRUE(captionFits(label1)) << label1->width() << " x " << label1->height();
    EXPECT_EQ(label1->palette().color(QPalette::Window), QColor(255, 255, 192));
    grabWindow(window.get(), "main-window-readout");

    // Another mode is chosen: the readout shown stays until the pointer moves.
    const QString shown = label1->text();
    control<QAction>(window.get(), "cmdconcm")->trigger();
    EXPECT_EQ(label1->text(), shown);
    QTest::mouseMove(canvas, QPoint(k.px(2060), k.px(2040)));
    QApplication::processEvents();
    // Nothing was calculated: no figure of a compound. The compound shown
    // is none of the project's (the list is empty): Update promises none.
    ASSERT_EQ(control<QListWidget>(window.get(), "List3")->count(), 0);
    EXPECT_EQ(label1->text().toStdString(), "No compound is calculated yet:\nUpdate calculates the project compounds.");
    EXPECT_EQ(label1->geometry().height(), k.px(680));

    // Away from every unit the label keeps what it shows; in move mode the
    // readout of an ordinary unit hides.
    QTest::mouseMove(canvas, QPoint(k.px(6000), k.px(4000)));
    QApplication::processEvents();
    EXPECT_EQ(session->window.hoverunit, 0);
    session->window.drawmode = 1;
    QTest::mouseMove(canvas, QPoint(k.px(2050), k.px(2050)));
    QApplication::processEvents();
    EXPECT_FALSE(label1->isVisible());
}

} // namespace
} // namespace tarven::app
