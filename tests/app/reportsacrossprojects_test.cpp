// The report window across project switches, offscreen, as a user meets it:
// a project saved and loaded again through the File menu, a unit's
// properties opened from its pop-up (which gives the report window the
// unit's help topic), reports from the View menu, their Help, Exit and close
// box, then "New project" and a load from the recent list. The report window
// is made once, with the main window's reports; every load and every new
// project replaces the calculation's working list, where the report's help
// topic lives. The window wrote 0 into the list it was made over when it
// closed, memory a load had freed by then: the heap broke and the program
// aborted later, at a "New project" or the next load.
#include "mainwindowfixture.h"

#include "support/tempdir.h"
#include "support/windowtest.h"

#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "unitinput/propdialog.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

// A user who answers OK to every question but the offer of the help notes
// for a new project.
class OkUser : public platform::MessageBoxes {
public:
    std::vector<platform::MessageRequest> shown;
    platform::Answer show(const platform::MessageRequest& r) override {
        shown.push_back(r);
        if (r.buttons != platform::Buttons::OkCancel) return platform::defaultAnswer(r);
        return r.title == "Press [OK] for a set of help notes" ? platform::Answer::Cancel : platform::Answer::Ok;
    }
};

class ReportsAcrossProjects : public MainWindowFixture {
protected:
    ReportsAcrossProjects() {
        session = std::make_unique<Session>(platform::Platform{user, headless.files, headless.events, headless.help,
                                                               headless.random, headless.clock, headless.clipboard});
        sums = std::make_unique<reports::EngineSums>(session->compoundsums);
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The program's own sums, as the program hands them to the reports.
        window->addReports(printer, sums.get());
        window->show();
    }

    void trigger(const char* name, int index = -1) {
        QAction* a = control<QAction>(window.get(), name, index);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    // The report window, once a report showed it.
    QWidget* reportwindow() const { return window->reportHost()->reportwindow(); }
    // A View menu report; the report window stands open on it.
    void viewreport(const char* name) {
        trigger(name);
        ASSERT_TRUE(reportwindow()) << name;
        ASSERT_TRUE(reportwindow()->isVisible()) << name;
    }
    // The report window's Help: the topic it opened.
    long reporthelp() {
        const std::size_t before = headless.help.requests.size();
        QTest::mouseClick(control<QPushButton>(reportwindow(), "Command9"), Qt::LeftButton);
        EXPECT_EQ(headless.help.requests.size(), before + 1);
        return headless.help.requests.empty() ? -1 : headless.help.requests.back().context;
    }
    // The report window's Exit.
    void exitreport() {
        QTest::mouseClick(control<QPushButton>(reportwindow(), "Command1"), Qt::LeftButton);
        EXPECT_FALSE(reportwindow() && reportwindow()->isVisible());
    }
    // Unit n's pop-up (a click on its icon) and its "Edit Properties".
    void editproperties(int n) {
        const unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        window->sheet().Label6Click(u.sheet - 1);
        click(u.xstart, u.ystart);
        auto* popup = control<QGroupBox>(window.get(), "Frame1");
        ASSERT_TRUE(popup && popup->isVisible());
        ASSERT_EQ(popup->title().toStdString(), "Unit  " + std::to_string(n));
        QTest::mouseClick(control<QPushButton>(popup, "Command2"), Qt::LeftButton);
    }
    double helpelement() const {
        return session->calc.parmlist[static_cast<std::size_t>(unitinput::unitHelpElement)];
    }

    OkUser user;
    std::unique_ptr<reports::EngineSums> sums;
};

TEST_F(ReportsAcrossProjects, ReportsCloseCleanlyAfterLoadsAndANewProject) {
    tarven::testing::TempDir dir;
    const std::string plant = dir.file("plant.wwd");

    // The process facility brought in through the File menu and saved.
    const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "process/process";
    headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
    for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"}) trigger(item);
    ASSERT_EQ(session->project.unitcount, 10);
    headless.files.answers = {plant};
    trigger("cmdsave");
    ASSERT_TRUE(std::filesystem::exists(plant));

    // File > Load project: the working list is replaced.
    headless.files.answers = {plant};
    trigger("cmdload");
    ASSERT_TRUE(session->project.projectname.ends_with("plant")) << session->project.projectname;
    ASSERT_EQ(session->project.unitcount, 10);

    // The drain hub's properties give the reports its help topic (type 3).
    editproperties(1);
    ASSERT_EQ(helpelement(), 3);
    viewreport("cmdoverall");
    grabWindow(reportwindow(), "report-after-load");
    EXPECT_EQ(reporthelp(), 3);
    exitreport();
    EXPECT_EQ(helpelement(), 0) << "Exit did not clear the help topic of the project loaded";

    // Another report, closed by its close box.
    editproperties(1);
    ASSERT_EQ(helpelement(), 3);
    viewreport("cmdemissumII");
    EXPECT_EQ(reporthelp(), 3);
    reportwindow()->close();
    EXPECT_EQ(helpelement(), 0) << "the close box did not clear the help topic of the project loaded";

    // File > New project > OK: the records cleared, the list replaced again.
    trigger("cmdnew");
    EXPECT_EQ(session->project.unitcount, 0);
    EXPECT_EQ(helpelement(), 0);

    // File > recent projects > plant.
    QAction* recent = control<QAction>(window.get(), "cmdlastfile", 0);
    ASSERT_TRUE(recent && recent->isVisible());
    ASSERT_NE(recent->text().toStdString().find("plant"), std::string::npos) << recent->text().toStdString();
    recent->trigger();
    ASSERT_EQ(session->project.unitcount, 10);

    editproperties(1);
    viewreport("cmdoverall");
    EXPECT_EQ(reporthelp(), 3);
    exitreport();
    EXPECT_EQ(helpelement(), 0);
    // Without a unit's topic the report window opens its own.
    viewreport("cmdemissumII");
    EXPECT_EQ(reporthelp(), 315);
    reportwindow()->close();

    // And once more: a new project, a load, a report and its close box.
    trigger("cmdnew");
    headless.files.answers = {plant};
    trigger("cmdload");
    ASSERT_EQ(session->project.unitcount, 10);
    editproperties(1);
    viewreport("cmdoverall");
    grabWindow(reportwindow(), "report-after-new-and-load");
    reportwindow()->close();
    EXPECT_EQ(helpelement(), 0);
}

} // namespace
} // namespace tarven::app
