// Commands that run many calculations in one action of the user: the
// parameter sweep and the optimization window's "Optimize". With a pressure
// increment of 0 the air-flow network of the municipal example cannot
// balance; each such command says so once, not once per calculation.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/windowtest.h"

#include "analysis/ui/frmoptzp.h"
#include "app/batch/sweep.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>

namespace tarven::testing {
namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Three cases of the sweep over the example whose network cannot balance:
// auto.err holds the air flows' message once, every case stops on them and
// says so, none gets a row of figures, and the exit status is 1.
TEST(SweepOfAStuckNetwork, WritesTheMessageOnce) {
    FacilityRun run("municipal");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    run.s->project.generalSettings().convergenceIncrement() = 0;
    ASSERT_TRUE(saveproject(*run.s, run.work + "stuck"));
    run.d.write("work/cases.txt", "case\twater C\tfe\te\r\n"
                                  "\t1\t999\r\n"
                                  "\t8\t8\t8\r\n"
                                  "\t1\t2\t4\r\n"
                                  "1\t10\r\n"
                                  "2\t25\r\n"
                                  "999\t40\r\n");
    EXPECT_EQ(run.sweep("stuck.wwd", "cases.txt"), 1);
    const std::string errors = run.file("auto.err");
    EXPECT_EQ(occurrences(errors, "did not converge"), 1u) << errors;
    EXPECT_EQ(occurrences(errors, "its calculation stopped on the result named before; no row is written"), 3u)
        << errors;
    EXPECT_EQ(occurrences(errors, "\n"), 4u) << errors;
    EXPECT_EQ(crlflines(run.file("cases out.txt")).size(), 1u);
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

using analysis::ui::FrmOptzp;
using tarven::testing::control;

// The example imported through the File menu into the maintenance build's
// main window, its network made unable to balance.
class StuckWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        session->build.maintflag = 1;
        window->load();
        window->show();
        const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal";
        headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton); // "Return from waste edit"
        session->project.generalSettings().convergenceIncrement() = 0;
    }
    void TearDown() override {
        if (optimizer) delete optimizer.data();
        MainWindowFixture::TearDown();
    }
    long boxes() const {
        return std::count_if(headless.messages.shown.begin(), headless.messages.shown.end(),
                             [](const platform::MessageRequest& m) {
                                 return m.text.find("did not converge") != std::string::npos;
                             });
    }
    void type(const char* name, int index, const char* text) {
        QLineEdit* box = control<QLineEdit>(optimizer, name, index);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }

    QPointer<FrmOptzp> optimizer;
};

// One pass of Optimize tries the ticked Henry's law constant eleven times,
// each try a calculation of the project: one box. Evaluate, one more
// action, shows it once more.
TEST_F(StuckWindow, OptimizeShowsTheMessageOnce) {
    control<QAction>(window.get(), "cmdoptimize")->trigger();
    optimizer = window->findChild<FrmOptzp*>(QStringLiteral("frmoptzp"));
    ASSERT_TRUE(optimizer && optimizer->isVisible());
    type("Text3", 0, "8");
    type("Text2", 0, "2");
    QTest::mouseClick(control<QCheckBox>(optimizer, "Check1", 0), Qt::LeftButton);
    type("Text6", -1, "1");
    const long before = boxes();
    QTest::mouseClick(control<QPushButton>(optimizer, "Command4"), Qt::LeftButton);
    const std::string results = control<QLabel>(optimizer, "Label7")->text().toStdString();
    EXPECT_EQ(results.rfind("finished", 0), 0u) << results;
    EXPECT_EQ(boxes() - before, 1);
    QTest::mouseClick(control<QPushButton>(optimizer, "Command1"), Qt::LeftButton);
    EXPECT_EQ(boxes() - before, 2);
}

} // namespace
} // namespace tarven::app
