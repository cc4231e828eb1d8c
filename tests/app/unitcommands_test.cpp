// The unit commands in the main window, offscreen, through their buttons:
// break, delete, change unit, no wastes, straighten, the number prompt that
// diverts a unit's outflow, a receptor's report, the unit comments, the
// diversion buttons the property dialog takes away, and the tips of the
// buttons beside and below the canvas.
#include "farmexample.h"
#include "mainwindowfixture.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/projectfiles.h"
#include "core/reportoutput.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "session/projectcommands.h"
#include "unitinput/ui/commentbox.h"
#include "unitinput/ui/frmproperty.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class UnitCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        click(3000, 3000); // the start screen gives way to an empty project
        frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    }
    unitrec& unit(int n) { return session->project.units[static_cast<std::size_t>(n)]; }
    void press(const char* name, int index = -1) {
        QWidget* parent = std::string_view(name) == "Command8" || std::string_view(name) == "Command7" ||
                                  std::string_view(name) == "Command20" || std::string_view(name) == "Command9"
                              ? static_cast<QWidget*>(window.get())
                              : frame;
        QPushButton* b = control<QPushButton>(parent, name, index);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QGroupBox* frame = nullptr;
};

TEST_F(UnitCommandsTest, BreakDeleteAndNoWastesFromThePopup) {
    place(5, 3, 1000, 1500, 3000, 1500, 6).waste = 2;
    place(6, 12, 3000, 1500, 5000, 1500).startunit = 5;
    window->sheet().Label6Click(0);
    click(1000, 1500);
    press("Command29");
    EXPECT_EQ(unit(5).endunit, 5);
    EXPECT_EQ(unit(5).xend, 1300);
    EXPECT_EQ(unit(6).startunit, 0);
    EXPECT_TRUE(frame->isVisible()); // break leaves the pop-up open

    // The waste inlet "1" shows the waste list with "No wastes to unit".
    session->project.sumsvalid = 2;
    press("Command14", 0);
    EXPECT_EQ(session->project.sumsvalid, 0);
    press("Command20");
    EXPECT_EQ(unit(5).waste, 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(control<QListWidget>(window.get(), "List2")->isVisible());

    click(3000, 1500);
    ASSERT_TRUE(frame->isVisible());
    headless.help.requests.clear();
    QTest::mousePress(control<QPushButton>(frame, "Command11"), Qt::RightButton);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 509);
    press("Command11");
    EXPECT_EQ(unit(6).type, 0);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(UnitCommandsTest, ChangeUnitKeepsThePlaceLinksAndWastesAndTakesTheNewDefaults) {
    unitrec& u = place(4, 34, 2000, 2000, 4000, 2000, 7);
    u.waste = 3;
    u.startunit = 2;
    u.name = "my tank";
    place(7, 12, 4000, 2000, 6000, 2000);
    window->sheet().Label6Click(0);
    click(2000, 2000);
    press("Command4");
    auto* list = control<QListWidget>(window.get(), "List1");
    ASSERT_TRUE(list->isVisible());
    QListWidgetItem* clarifier = list->item(24); // type 25
    list->scrollToItem(clarifier);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(clarifier).center());
    EXPECT_EQ(unit(4).type, 25);
    EXPECT_EQ(unit(4).xstart, 2000);
    EXPECT_EQ(unit(4).endunit, 7);
    EXPECT_EQ(unit(4).startunit, 2);
    EXPECT_EQ(unit(4).waste, 3);
    EXPECT_EQ(std::string(unit(4).name.trimmed()).substr(0, 4), "def.");
    EXPECT_EQ(session->window.activeunittype, 25);
}

TEST_F(UnitCommandsTest, StraightenFromTheBottomRow) {
    place(1, 3, 1000, 1000, 3000, 1299, 2);
    place(2, 12, 3000, 1299, 5000, 1299);
    window->sheet().Label6Click(0);
    press("Command8", 3);
    EXPECT_EQ(unit(1).yend, 1000);
    EXPECT_EQ(unit(2).ystart, 1000);
}

TEST_F(UnitCommandsTest, TheNumberPromptDivertsTheUnitUnderThePointer) {
    place(12, 3, 1000, 2000, 3000, 2000);
    window->sheet().Label6Click(0);
    rest(3000, 2000);
    auto* divert = control<QPushButton>(window.get(), "Command8", 0);
    EXPECT_EQ(divert->text(), "divert flow from  12");
    press("Command8", 0);
    auto* label7 = control<QLabel>(window.get(), "Label7");
    auto* text3 = control<QLineEdit>(window.get(), "Text3");
    ASSERT_TRUE(label7->isVisible());
    EXPECT_EQ(label7->text(), "TRANSFER FROM UNIT  12 TO UNIT NUMBER? ");
    EXPECT_EQ(text3->text(), "0");
    grabWindow(window.get(), "main-window-number-prompt");
    // With the prompt open the pointer on an end point only asks to select.
    rest(3000, 2000);
    EXPECT_EQ(divert->text(), "SELECT UNIT ");
    text3->setText(QStringLiteral("500"));
    press("Command7");
    EXPECT_FALSE(label7->isVisible());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "There is no unit 500: unit numbers run from 1 to 400.");
    EXPECT_EQ(unit(12).endunit, 12);

    rest(3000, 2000);
    press("Command8", 1);
    EXPECT_EQ(label7->text(), "WASTE TRANSFER FROM UNIT  12 enter waste number");
    text3->setText(QStringLiteral("4"));
    press("Command7");
    EXPECT_EQ(unit(12).endunit, 0);
    EXPECT_EQ(unit(12).divert, 5);
}


// The farm example on sheet 1 (farmexample.h).
class FarmReceptorTest : public UnitCommandsTest {
protected:
    void SetUp() override {
        UnitCommandsTest::SetUp();
        window->addReports(printer, &sums);
        ASSERT_TRUE(importfarm(*session));
        window->sheet().Label6Click(0);
    }
    reports::EngineSums sums{session->compoundsums};
};

// A row of the compound table, as the report window shows it: the
// concentration (ug/m3), threshold (mg/m3), ratio and odour columns.
struct OdourRow {
    double concentration = 0, threshold = 0, ratio = 0;
    std::string odour;
};
OdourRow odourrow(const Report& r, const std::string& compound) {
    for (long i = 1; i <= r.reportcount; ++i) {
        const std::string l = cleantabs(r, i);
        if (!l.starts_with(compound + "  ") || l.size() < 78) continue;
        return {std::stod(l.substr(49, 10)), std::stod(l.substr(59, 10)), std::stod(l.substr(69, 8)),
                std::string(trimright(l.substr(77)))};
    }
    ADD_FAILURE() << "no row of " << compound;
    return {};
}

TEST_F(FarmReceptorTest, ViewOnTheReceptorShowsItsOdourReport) {
    const unitrec& receptor = unit(5);
    ASSERT_EQ(receptor.type, 57);
    click(receptor.xstart, receptor.ystart);
    ASSERT_TRUE(frame->isVisible());
    press("Command10", 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown[0].text;
    tarven::ui::FrmDisplay* shown = window->reportHost()->reportwindow();
    ASSERT_TRUE(shown && shown->isVisible());
    grabWindow(shown, "receptor-report");

    const Report& r = session->report;
    EXPECT_EQ(r.line(4), "Name of the receptor: neighbour east");
    // The concentrations the calculation stored for the receptor (ug/m3), and
    // the thresholds worked from the published ones in ppm by volume at 25 C
    // and 1 atm: ammonia 1.5 ppm x 17.03052 / 24.45, hydrogen sulfide 0.00041
    // ppm x 34.08088 / 24.45 (mg/m3).
    const receptorrow& stored = session->calc.receptors[1];
    ASSERT_EQ(stored.receptorowner, 5);
    const struct {
        const char* compound;
        int index;
        double threshold;
        const char* odour;
    } expected[] = {{"ammonia", 1, 1.5 * 17.03052 / 24.45, "night soil"},
                    {"hydrogen sulfide", 2, 0.00041 * 34.08088 / 24.45, "rotten egg"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.compound);
        const OdourRow row = odourrow(r, e.compound);
        const double conc = stored.conc[static_cast<std::size_t>(e.index)];
        ASSERT_GT(conc, 0);
        EXPECT_NEAR(row.concentration / conc, 1, 0.005);
        EXPECT_NEAR(row.threshold / e.threshold, 1, 0.005);
        // The ratio of the concentration (mg/m3) to the threshold, shown to
        // three decimals.
        EXPECT_NEAR(row.ratio, conc / 1000 / e.threshold, 0.0005);
        EXPECT_EQ(row.odour, e.odour);
    }
}

TEST_F(UnitCommandsTest, CommentsKeepsTheTextWithTheProjectAndTheReadoutShowsIt) {
    place(3, 3, 1000, 1500, 3000, 1500).name = "sump";
    window->sheet().Label6Click(0);
    click(1000, 1500);
    press("Command10", 1);
    unitinput::ui::CommentBox* box = window->commentBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), "");
    grabWindow(window.get(), "main-window-comment-box");
    QTest::keyClicks(box, "pump pit near the gate");
    headless.messages.answers = {platform::Answer::Yes};
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(unit(3).commentslot, 1);

    // The pointer on the unit's midpoint shows the comment.
    rest(2000, 1500);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    EXPECT_TRUE(label1->isVisible());
    EXPECT_EQ(label1->text().toStdString(), "pump pit near the gate");

    // Saved with the project, and read back with it.
    tarven::testing::TempDir d;
    ASSERT_TRUE(saveproject(*session, d.path() + "commented.wwd"));
    Project back;
    int compounds = 0;
    ASSERT_FALSE(readprojectset(d.path() + "commented.wwd", back, compounds));
    EXPECT_EQ(back.commentowners[1], 3);
    EXPECT_EQ(back.unitcomments[1], "pump pit near the gate");
    EXPECT_EQ(back.units[3].commentslot, 1);

    // Opened again, the box shows the kept text.
    click(1000, 1500);
    press("Command10", 1);
    EXPECT_EQ(box->toPlainText().toStdString(), "pump pit near the gate");
}

// Diversion 12 ends on unit 5's icon: the pointer there names it beside the
// canvas, and its button opens its property dialog with "delete no. 12" and
// "view 12" below the canvas. OK and Cancel of the dialog take both away, so
// the diversion survives the dialog.
TEST_F(UnitCommandsTest, TheDialogsOkAndCancelTakeAwayTheDiversionsDeleteButton) {
    place(3, 3, 1000, 1000, 4000, 3000, 5);
    place(5, 3, 4000, 3000, 6000, 3000);
    place(12, 47, 1000, 1000, 4000, 3000).endunit = 5;
    window->sheet().Label6Click(0);
    for (const char* button : {"Command1", "Command2"}) {
        SCOPED_TRACE(button);
        rest(4000, 3000);
        auto* command9 = control<QPushButton>(window.get(), "Command9");
        ASSERT_TRUE(command9->isVisible());
        EXPECT_EQ(command9->text(), "edit water diversion  12");
        press("Command9");
        auto* deleteline = control<QPushButton>(window.get(), "Command8", 4);
        auto* view = control<QPushButton>(window.get(), "Command8", 6);
        EXPECT_TRUE(deleteline->isVisible());
        EXPECT_EQ(deleteline->text(), "delete no.  12");
        EXPECT_TRUE(view->isVisible());
        ASSERT_TRUE(window->propertyWindow() && window->propertyWindow()->isVisible());
        QTest::mouseClick(control<QPushButton>(window->propertyWindow(), button), Qt::LeftButton);
        EXPECT_FALSE(deleteline->isVisible());
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(unit(12).type, 47);
    }
}

// The input values of display mode 18 end the readout early: the pointer on
// an icon where a diversion ends no longer names the diversion.
TEST_F(UnitCommandsTest, TheInputValuesDisplayDoesNotNameTheDiversionUnderThePointer) {
    place(3, 3, 1000, 1000, 4000, 3000, 5);
    place(5, 3, 4000, 3000, 6000, 3000);
    place(12, 47, 1000, 1000, 4000, 3000).endunit = 5;
    window->sheet().Label6Click(0);
    QAction* inputvalues = nullptr;
    for (QAction* a : window->findChildren<QAction*>(QStringLiteral("cmdspeds")))
        if (a->property("index").toInt() == 0) inputvalues = a;
    ASSERT_TRUE(inputvalues);
    inputvalues->trigger();
    rest(4000, 3000);
    EXPECT_EQ(session->window.hoverunit, 5);
    EXPECT_FALSE(control<QPushButton>(window.get(), "Command9")->isVisible());
    EXPECT_TRUE(control<QLabel>(window.get(), "Label1")->isVisible()) << "the input values show";
}

TEST_F(UnitCommandsTest, TheButtonsBesideAndBelowTheCanvasCarryTheirTips) {
    const struct {
        const char* name;
        int index;
        const char* tip;
    } tips[] = {
        {"Command1", -1, "Click here to select active unit type from a list."},
        {"Command3", -1, "Toggle for three draw modes."},
        {"Command9", -1, "Edit flow diversion lines.  Use scroll bar below to change diversion unit for this option."},
        {"Command8", 0, "use this to specify a downstream unit for the unit exit wastewater."},
        {"Command8", 1, "use this to specify the unit exit wastewater as a special  waste stream."},
        {"Command8", 2, "Updates the connections for the active unit on the screen.  This is used after drag and drop "
                        "when moving end of unit lines."},
        {"Command8", 3, "Press this to straighten the display vertically and horizontally."},
        {"Command8", 4, "Delete the selected unit."},
    };
    for (const auto& t : tips) {
        QPushButton* b = control<QPushButton>(window.get(), t.name, t.index);
        ASSERT_TRUE(b) << t.name;
        EXPECT_EQ(b->toolTip().toStdString(), t.tip) << t.name << "(" << t.index << ")";
    }
}

} // namespace
} // namespace tarven::app
