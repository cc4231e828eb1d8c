// The report and compound windows as a new user meets them, offscreen: the
// sample system of examples/auto*.txt imported through the File menu, the
// windows opened through the menu items and buttons a user would press.
#include "mainwindowfixture.h"

#include "support/captioncheck.h"
#include "support/reportlines.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "core/reportoutput.h"
#include "core/textutil.h"
#include "core/ui/frmdisplay.h"
#include "reports/unitbalance/ui/form1.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

class WindowTour : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        window->openSubWindow = [this](SubWindow w) {
            if (w == SubWindow::BalanceDiagram) return window->showBalanceDiagram();
            return compoundtools::ui::opencompoundwindow(w, *session, compoundwindows, window.get());
        };
        window->show();
    }
    void TearDown() override {
        delete compoundwindows.edit.data();
        delete compoundwindows.tagform.data();
        MainWindowFixture::TearDown();
    }

    QAction* action(const char* name) const {
        QAction* found = nullptr;
        for (QAction* a : window->menuBar()->findChildren<QAction*>(QString::fromLatin1(name)))
            if (!found || a->isVisible()) found = a;
        return found;
    }
    void trigger(const char* name) {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }

    // File > the three imports of examples/auto*.txt.
    // The sample system of examples/auto*.txt, or with `facility` the example
    // facility of that name (examples/name/name.unt, .cmp and .was).
    void importsample(const std::string& facility = "") {
        if (facility.empty()) {
            const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "auto";
            headless.files.answers = {base + "unit.txt", base + "comp.txt", base + "wast.txt"};
        } else {
            const std::string base = std::string(TARVEN_EXAMPLES_DIR) + facility + "/" + facility;
            headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
        }
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"}) trigger(item);
        headless.messages.shown.clear();
        // Benzene, the first compound of the list, is the compound for evaluation.
        auto* list = control<QListWidget>(window.get(), "List3");
        ASSERT_GT(list->count(), 0);
        list->show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }

    // The windows over the main window that are shown now.
    std::vector<QWidget*> shownwindows() const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) out.push_back(w);
        return out;
    }

    reports::EngineSums sums{session->compoundsums};
    compoundtools::ui::CompoundWindows compoundwindows;
};

// The text of drawn line i of the report window's page.
std::string drawn(const tarven::ui::FrmDisplay& w, std::size_t i) {
    std::string text;
    if (i < w.drawnLines().size())
        for (const auto& run : w.drawnLines()[i]) text += run.text;
    return text;
}

TEST_F(WindowTour, AReportChosenWhileTheReportWindowIsOpenShowsAtOnceFromItsFirstPage) {
    importsample();
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update
    // The unit material balance, read to its third page.
    trigger("cmdmatbal");
    tarven::ui::FrmDisplay* display = window->reportHost()->reportwindow();
    ASSERT_TRUE(display);
    ASSERT_GE(display->pagecount(), 3);
    QTest::mouseClick(control<QPushButton>(display, "Command3"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(display, "Command3"), Qt::LeftButton);
    ASSERT_EQ(display->currentpage(), 3);

    // Summaries II (one page) and I, chosen from the View menu while it is open.
    struct Next {
        const char* item;
        const char* heading;
    } next[] = {{"cmdemissumII", "WASTEWATER TREATMENT SUMMARY II"}, {"cmdmatbal", "UNIT MATERIAL BALANCE"},
                {"cmdoverall", "WASTEWATER TREATMENT SUMMARY"}};
    for (const Next& n : next) {
        SCOPED_TRACE(n.item);
        QTest::mouseClick(control<QPushButton>(display, "Command3"), Qt::LeftButton);
        trigger(n.item);
        ASSERT_EQ(window->reportHost()->reportwindow(), display); // the same window
        EXPECT_EQ(display->currentpage(), 1);
        const std::string caption = control<QLabel>(display, "Label1")->text().toStdString();
        EXPECT_TRUE(caption.starts_with("page 1 of")) << caption;
        EXPECT_NE(drawn(*display, 0).find(n.heading), std::string::npos) << drawn(*display, 0);
        // The page drawn is the new report's first page, line for line.
        const auto first = pageView(session->report, 1, "");
        ASSERT_EQ(display->drawnLines().size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(display->drawnLines()[i], first[i]) << i;
    }
}

TEST_F(WindowTour, TheBalanceDiagramIsFoundThroughThePopupsTipAndShowsEveryBoxWhole) {
    importsample();
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update
    auto* popup = control<QGroupBox>(window.get(), "Frame1");
    ASSERT_TRUE(popup);
    // The first drain hub (a collection layout) and the basin (a treatment layout).
    int basin = 0;
    for (int u = 1; u <= session->project.unitcount; ++u)
        if (session->project.units[static_cast<std::size_t>(u)].type == 26) basin = u;
    ASSERT_NE(basin, 0);
    for (int unit : {1, basin}) {
        SCOPED_TRACE(unit);
        const unitrec& u = session->project.units[static_cast<std::size_t>(unit)];
        ASSERT_NE(u.type, 0);
        window->sheet().Label6Click(u.sheet - 1);
        QTest::mouseClick(window->canvas(), Qt::LeftButton, {},
                          QPoint(window->scale().px(u.xstart), window->scale().px(u.ystart)));
        ASSERT_TRUE(popup->isVisible());
        // The box's empty part says what a click there does.
        EXPECT_NE(popup->toolTip().indexOf(QStringLiteral("material-balance diagram")), -1);
        QTest::mouseClick(popup, Qt::LeftButton, {}, emptypoint(popup));
        QPointer<reports::ui::Form1> diagram = window->findChild<reports::ui::Form1*>(QStringLiteral("Form1"));
        ASSERT_TRUE(diagram);
        ASSERT_TRUE(diagram->isVisible());
        EXPECT_EQ(diagram->unit(), unit);
        QApplication::processEvents();
        tarven::testing::grabWindow(diagram, unit == 1 ? "balance-diagram-collection" : "balance-diagram-treatment");
        EXPECT_EQ(tarven::testing::cutcaptions(diagram), std::vector<std::string>{});
        EXPECT_EQ(tarven::testing::overlappingcontrols(diagram), std::vector<std::string>{});
        // Over the main window, and on the screen.
        EXPECT_TRUE(window->frameGeometry().contains(diagram->frameGeometry().center()));
        EXPECT_TRUE(diagram->screen()->availableGeometry().contains(diagram->frameGeometry()));
        diagram->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int basinof(const Project& p) {
    for (int u = 1; u <= p.unitcount; ++u)
        if (p.units[static_cast<std::size_t>(u)].type == 26) return u;
    return 0;
}

// The unit report asked for before Update shows the figures Update gives, not
// the empty results of a project that was never calculated beside the
// fractions it works out itself.
TEST_F(WindowTour, TheUnitReportBeforeUpdateShowsTheFiguresUpdateGives) {
    importsample();
    const int basin = basinof(session->project);
    ASSERT_NE(basin, 0);
    const std::vector<std::string> before = viewunitreport(basin);
    ASSERT_GT(before.size(), 20u);
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update
    const std::vector<std::string> after = viewunitreport(basin);
    // Line for line the same, the figures within the few parts in ten
    // thousand by which a second calculation, starting from the first one's
    // gas flows, settles elsewhere.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::istringstream b(before[i]), a(after[i]);
        std::string x, y;
        while (b >> x) {
            ASSERT_TRUE(a >> y) << before[i] << " | " << after[i];
            char* endx = nullptr;
            char* endy = nullptr;
            const double u = std::strtod(x.c_str(), &endx), v = std::strtod(y.c_str(), &endy);
            if (endx != x.c_str() && endy != y.c_str())
                EXPECT_NEAR(u, v, 1e-3 * std::max(std::abs(u), std::abs(v))) << before[i] << " | " << after[i];
            else
                EXPECT_EQ(x, y) << before[i] << " | " << after[i];
        }
    }
    // The basin's aerator lines, spelled right.
    EXPECT_NE(std::find_if(after.begin(), after.end(),
                           [](const std::string& l) {
                               return l.find("pumping recirculation time") != std::string::npos;
                           }),
              after.end());
    EXPECT_NE(std::find_if(after.begin(), after.end(),
                           [](const std::string& l) { return l.find("to the stripping (surface") != std::string::npos; }),
              after.end());
    // Figures of the calculated system: benzene enters the basin.
    double load = 0;
    for (const std::string& l : after)
        if (l.starts_with("compound rate into the unit ")) load = leadingnumber(l.substr(28));
    EXPECT_GT(load, 1e-4);
}

// The estimates that the compound property report stores are those the
// calculation then uses, and the unit report says so with the same figures.
TEST_F(WindowTour, TheUnitReportShowsThePropertiesTheCompoundPropertyReportGave) {
    importsample();
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update
    trigger("cmdautocomp");
    const std::vector<std::string> property = tarven::testing::shownlines(session->report);
    const int basin = basinof(session->project);
    const std::vector<std::string> unit = viewunitreport(basin);
    // Benzene's section of the property report, and the line of the report
    // `lines` that starts with `start`.
    std::vector<std::string> benzene;
    bool in = false;
    for (const std::string& l : property) {
        if (l.starts_with("COMPOUND PROPERTIES OF ")) in = l.starts_with("COMPOUND PROPERTIES OF benzene ");
        if (in) benzene.push_back(l);
    }
    auto line = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.starts_with(start)) return l;
        return std::string("no line ") + start;
    };
    ASSERT_NE(line(benzene, "biorate K1, L/g-hr").find("0.87"), std::string::npos);
    for (const char* start : {"biorate K1, L/g-hr", "solubility ppmw", "biorate Kmax, mg/g-hr"})
        EXPECT_EQ(line(unit, start), line(benzene, start));
    // The temperature factor the rates are corrected with, and the stored
    // factor it stands in for.
    EXPECT_EQ(line(unit, "   Temperature adjustment factor"),
              "   Temperature adjustment factor = 1.046 ^(T-25), deg. C (the stored factor 0. is outside .99 to 1.1: not "
              "used)");
}

// The sewer models run from the File menu on the municipal example (its
// sewer on sheet 2), their report
// closed with Exit, then the models' output files viewed from the View menu:
// the program goes on and shows them.
TEST_F(WindowTour, TheSewerModelsOutputFilesShowAfterARunWhoseReportWasClosed) {
    tarven::testing::TempDir d;
    const std::string work = d.folder("work");
    for (const char* name : {"isbl.fin", "trnk.fin"})
        std::filesystem::copy_file(session->databases.workfolder + name, work + name);
    session->databases.workfolder = work;
    // The run's turns go to Qt, as the program's event pump does.
    headless.events.hook = [] { QApplication::processEvents(); };
    importsample("municipal");
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update

    trigger("cmdquorvane");
    for (const auto& m : headless.messages.shown) ADD_FAILURE() << "a box in the run: " << m.text;
    QPointer<tarven::ui::FrmDisplay> display = window->reportHost()->reportwindow();
    ASSERT_TRUE(display);
    EXPECT_EQ(session->report.line(1).substr(0, 37), "         Quorvane Outside Battery Run");
    EXPECT_TRUE(std::filesystem::exists(work + "trnk.out"));
    QTest::mouseClick(control<QPushButton>(display, "Command1"), Qt::LeftButton); // Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(display);

    for (int round = 0; round < 3; ++round) {
        trigger("cmdviewquor");
        QApplication::processEvents();
        display = window->reportHost()->reportwindow();
        ASSERT_TRUE(display) << round;
        EXPECT_TRUE(display->isVisible());
        EXPECT_EQ(display->currentpage(), 1);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->ended());
        std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("Outside the battery limit") != std::string::npos; }),
                  lines.end());
        if (round == 1) {
            QTest::mouseClick(control<QPushButton>(display, "Command1"), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Every window that an item of the menus opens on the sample system, and the
// compound editing window, shows over the main window and on the screen, at its
// default size with every caption whole and no control over another.
TEST_F(WindowTour, EveryWindowAMenuItemOpensShowsOverTheMainWindowWithWholeCaptions) {
    importsample();
    QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton); // Update
    std::set<std::string> met;
    auto check = [&](const std::string& item) {
        QApplication::processEvents();
        // The reports spell what they say.
        for (const std::string& l : tarven::testing::shownlines(session->report))
            for (const char* typo : {"recirculaion", "striping", "indictates", "Sturcture"})
                EXPECT_EQ(l.find(typo), std::string::npos) << item << ": " << l;
        for (QWidget* w : shownwindows()) {
            const std::string name = w->objectName().toStdString();
            SCOPED_TRACE(item + " opened " + name);
            met.insert(name);
            const QRect main = window->frameGeometry(), f = w->frameGeometry();
            EXPECT_TRUE(main.contains(f.center()) || f.contains(main.center()))
                << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
            // On the screen: wholly, or from its top left corner where it is larger.
            const QRect a = w->screen()->availableGeometry();
            EXPECT_TRUE(a.contains(f.topLeft()));
            EXPECT_TRUE(f.right() <= a.right() || f.left() == a.left());
            EXPECT_TRUE(f.bottom() <= a.bottom() || f.top() == a.top());
            tarven::testing::grabWindow(w, (item + "-" + name).c_str());
            EXPECT_EQ(tarven::testing::cutcaptions(w), std::vector<std::string>{});
            EXPECT_EQ(tarven::testing::overlappingcontrols(w), std::vector<std::string>{});
            if (name == "frmtagform") {
                EXPECT_EQ(control<QPushButton>(w, "Command19")->text(), "Structure look up");
                // The database list shows no blank row.
                auto* list = control<QListWidget>(w, "List1");
                for (int row = 0; row < list->count(); ++row)
                    if (!list->isRowHidden(row)) {
                        EXPECT_FALSE(list->item(row)->text().trimmed().isEmpty()) << row;
                    }
            }
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Not the items that end the program or put another project in place of
    // this one, nor the sewer models' run (a case of its own).
    const std::set<std::string> leave = {"cmdreturn", "cmdnew", "cmdload", "cmdquorvane"};
    std::vector<QAction*> items;
    for (QAction* a : window->menuBar()->findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator() && a->isVisible() && a->isEnabled() &&
            !leave.contains(a->objectName().toStdString()))
            items.push_back(a);
    for (QAction* a : items) {
        headless.files.answers.clear(); // each file dialog is cancelled
        a->trigger();
        check(a->objectName().toStdString());
    }
    // "Edit compound properties", then a compound of the project list.
    trigger("cmdeditprop");
    auto* list3 = control<QListWidget>(window.get(), "List3");
    ASSERT_GT(list3->count(), 0);
    QTest::mouseClick(list3->viewport(), Qt::LeftButton, {}, list3->visualItemRect(list3->item(0)).center());
    check("cmdeditprop");
    for (const char* name : {"frmDisplay", "frmProperty", "frmtagform", "frmdefau", "frmEdit"})
        EXPECT_TRUE(met.contains(name)) << name;
}

} // namespace
} // namespace tarven::app
