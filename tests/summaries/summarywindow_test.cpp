// The summaries from the main window: the View-menu actions, the labels and
// the compound list read by their control names, and the report window.
#include "summaryfixture.h"
#include "support/pdf.h"
#include "support/qtapp.h"

#include "core/reportoutput.h"
#include "platform/qt/qtprinter.h"
#include "reports/summaries/ui/windowreporthost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

// Drives the summaries through a real main window. The constructor gives the window controls under
// the object names the report host reads, fills the View menu with the summary actions and shows
// the window. A test then triggers an action by name, which writes the summary into the session's
// report and shows it in the report window. The tests check that report, the window, the selected
// compound and the sheet numbers collected in tabs.
class SummaryWindow : public SummaryFixture {
protected:
    SummaryWindow() {
        auto* central = new QWidget(&main);
        main.setCentralWidget(central);
        auto* label8 = new QLabel(QStringLiteral("Project plant.wwd"), central);
        label8->setObjectName(QStringLiteral("Label8"));
        // Index 1 is created first, with text 11, and index 0 second, with 10. A lookup by name
        // alone that took the first child would give 11, while the tests expect 10.
        for (int i : {1, 0}) { // a control array: the index tells them apart
            auto* l = new QLabel(QString::number(10 + i), central);
            l->setObjectName(QStringLiteral("Label2"));
            l->setProperty("index", i);
        }
        list3 = new QListWidget(central);
        list3->setObjectName(QStringLiteral("List3"));
        // The names stand in the order of the fixture's compound positions, so row r of the list
        // is position r + 1.
        for (const char* n : {"benzene", "unlisted solvent", "toluene", "ammonia"}) list3->addItem(QString::fromLatin1(n));
        view = main.menuBar()->addMenu(QStringLiteral("View"));
        view->setObjectName(QStringLiteral("mnuview"));
        // The host must exist before the actions are added, since their context refers to it. The
        // first hook records each sheet number the host asks for.
        windowhost = std::make_unique<reports::ui::WindowReportHost>(
            main, *session,
            tarven::ui::FrmDisplay::Context{session->report, platformset, printer, settings,
                                            [this]() -> double& { return session->calc.parmlist[885]; },
                                            [] { return std::string(); }, [this] { return work.path(); }},
            reports::ui::WindowReportHost::Hooks{[this](int i) { tabs.push_back(i); }, nullptr});
        reports::ui::addsummaryactions(*view, ReportContext{*session, *windowhost, sums});
        main.show();
    }
    // This body runs before the members and the base are destroyed, so the report window goes
    // while the report, printer and settings it was given still exist.
    ~SummaryWindow() override {
        if (windowhost->reportwindow()) delete windowhost->reportwindow();
    }

    void trigger(const char* name) {
        // A failed assertion leaves only this helper; the calling test goes on.
        QAction* a = view->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    // Members are built in this order: Qt needs the application before the first widget, so it
    // stands ahead of the main window.
    QApplication& app = testApplication();
    QMainWindow main;
    QListWidget* list3 = nullptr;
    QMenu* view = nullptr;
    platform::Platform platformset = headless.platform();
    platform::QtPrinter printer;
    ReportPrintSettings settings;
    std::unique_ptr<reports::ui::WindowReportHost> windowhost;
    std::vector<int> tabs;
};

TEST_F(SummaryWindow, TheViewMenuRunsTheSummariesIntoTheReportWindow) {
    EXPECT_EQ(windowhost->projectcaption(), "Project plant.wwd");
    EXPECT_EQ(windowhost->activeunitcaption(), "10");
    EXPECT_EQ(windowhost->compoundlistcount(), 4);
    EXPECT_EQ(view->findChild<QAction*>(QStringLiteral("cmdoverall"))->text(), QStringLiteral("overall summary"));
    EXPECT_EQ(view->findChild<QAction*>(QStringLiteral("cmdemissumII"))->text(),
              QStringLiteral("emission summary II"));

    // Position and row disagree on purpose: position 3 is row 2, yet row 0 is selected, so finding
    // row 2 afterwards shows that the report moved the selection.
    session->calc.compoundindex = 3;
    list3->setCurrentRow(0);
    trigger("cmdoverall");
    tarven::ui::FrmDisplay* window = windowhost->reportwindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(window->drawnLines().empty());
    EXPECT_EQ(window->drawnLines()[0][0].text, "  WASTEWATER TREATMENT SUMMARY I   12-31-2005   17:05:09");
    // Sheet 1 shown; the compound selected before the report is current again.
    EXPECT_EQ(tabs, std::vector<int>{0});
    EXPECT_EQ(list3->currentRow(), 2);
    EXPECT_EQ(session->calc.compoundindex, 3);

    trigger("cmdemissumII");
    EXPECT_EQ(windowhost->reportwindow(), window); // the loaded window comes forward
    EXPECT_EQ(cleantabs(session->report, 1), "WASTEWATER TREATMENT SUMMARY II 12-31-2005   17:05:09");
    EXPECT_EQ(tabs, (std::vector<int>{0, 0}));

    // The pointer while busy.
    windowhost->setbusypointer(true);
    // Qt stacks override cursors, so the null after the second call shows that nothing was left on
    // the stack for later tests.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    windowhost->setbusypointer(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SummaryWindow, SummaryTwoPrintsOnOnePage) {
    // The print takes its lines from the session's report, so the summary has to run first.
    trigger("cmdemissumII");
    const std::string file = work.file("summary2.pdf");
    printer.setPdfFile(file);
    long headings = 0;
    ASSERT_TRUE(printReport(session->report, printer, headless.messages, settings, {}, headings));
    EXPECT_EQ(pdfPageCount(readFile(file)), 1);
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(SummaryWindow, TheViewMenuRunsSummariesThreeAndFourAndTheUnitPages) {
    const std::pair<const char*, const char*> items[] = {{"cmdemissum3", "emission summary III"},
                                                          {"cmdsumm4", "Emission summary IV"},
                                                          {"cmdspecial3", "All unit All compound fe,fbio"}};
    for (const auto& [name, caption] : items) {
        QAction* a = view->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption));
    }
    // Unit 2 emitted benzene: its page.
    const int c = sums.addcolumn(2);
    sums.setcolumn(1, c, {1, 0.5f, 0.25f, 0, 0.5f});
    const std::pair<const char*, const char*> firstlines[] = {
        {"cmdemissum3", "  WASTEWATER TREATMENT SUMMARY III 12-31-2005   17:05:09"},
        {"cmdsumm4", "  WASTEWATER TREATMENT SUMMARY IV 12-31-2005   17:05:09"},
        {"cmdspecial3", "  SUMMARY FOR EMISSIONS AT UNIT 2"}};
    for (const auto& [name, first] : firstlines) {
        // The window stays open between items, so each round starts with an empty sheet log and is
        // told apart by its heading.
        tabs.clear();
        trigger(name);
        tarven::ui::FrmDisplay* window = windowhost->reportwindow();
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        // The expected headings start with two blanks, which are put before the cleaned line. The
        // cut to the heading's length leaves any text after it uncompared.
        EXPECT_EQ(("  " + cleantabs(session->report, 1)).substr(0, std::string(first).size()), first) << name;
        EXPECT_EQ(tabs, std::vector<int>{0}) << name;
    }
}
