// The main window's exchange items: the sewer models' output viewer, the
// sewer-model run, and the predecessor import with its log command.
#include "mainwindowfixture.h"

#include "support/tempdir.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace tarven::app {
namespace {

class MainWindowExchange : public MainWindowFixture {
protected:
    QAction* action(const char* name) {
        QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }
    tarven::testing::TempDir d;
};

TEST_F(MainWindowExchange, OutputViewerShowsTheReportWindow) {
    window->addReports(printer, nullptr);
    session->databases.workfolder = d.path();
    d.write("isbl.out", "inside result\n");
    d.write("trnk.out", "outside result\n");
    ASSERT_TRUE(action("cmdquorvane"));
    EXPECT_EQ(action("cmdquorvane")->text(), "Save as Quorvane input file");
    action("cmdviewquor")->trigger();
    ASSERT_TRUE(window->reportHost()->reportwindow());
    EXPECT_TRUE(window->reportHost()->reportwindow()->isVisible());
    EXPECT_EQ(session->report.line(1).substr(0, 37), "         Quorvane Outside Battery Run");
    // No run of this program wrote these files: the viewer says so.
    EXPECT_EQ(session->report.line(4), "  No record names the run that wrote the output files below.");
    EXPECT_EQ(session->report.line(10), "inside result");
}

TEST_F(MainWindowExchange, CancelledImportShowsSheetOneAndTheLogItemStaysHidden) {
    session->window.currentsheet = 3;
    action("cmdmosketimp")->trigger();
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text.substr(0, 20), "Remember that you ca");
    EXPECT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(session->window.currentsheet, 1);
    EXPECT_FALSE(action("cmdprocessmoskettab")->isVisible());
}

} // namespace
} // namespace tarven::app
