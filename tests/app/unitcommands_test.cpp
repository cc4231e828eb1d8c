// The unit commands in the main window, offscreen, through their buttons:
// break, delete, change unit, no wastes, straighten, the number prompt that
// diverts a unit's outflow, a receptor's report, the unit comments, the
// diversion buttons the property dialog takes away, a water diversion's
// property window, the packed air system's window beside a condenser's, the
// receptor's figure after the first Update, and the tips of the buttons
// beside and below the canvas.
#include "facilityrun.h"
#include "farmexample.h"
#include "mainwindowfixture.h"
#include "support/captioncheck.h"
#include "support/numberneighbours.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "treatment/treatmentfixture.h"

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
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>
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
    // Project compound 1, benzene, made current, and waste 1: 10 L/s
    // holding 10 mg/L of it.
    void benzenewaste() {
        Project& p = session->project;
        tarven::testing::fixturecompound(p.compounds[1]);
        session->calc.curcompound = p.compounds[1];
        session->calc.compoundindex = 1;
        processwater(1);
    }
    // "Update", which shows no message.
    void update() {
        QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
        ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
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

// The prompt's number is read whole, typed key by key: a text that is no
// one number (once "12abc" diverted to unit 12 and "abc" to unit 0) or one
// single precision holds as 0 is refused naming the prompt, and nothing is
// diverted; a fraction goes to the nearest unit, as the prompt always did.
TEST_F(UnitCommandsTest, ThePromptReadsItsNumberWhole) {
    place(12, 3, 1000, 2000, 3000, 2000);
    place(7, 3, 1000, 4000, 3000, 4000);
    window->sheet().Label6Click(0);
    auto* text3 = control<QLineEdit>(window.get(), "Text3");
    const std::string prompt = "\"TRANSFER FROM UNIT  12 TO UNIT NUMBER?\": ";
    struct Case {
        std::string typed;
        int endunit;       // 12: nothing diverted
        std::string said;  // empty: no message
    };
    std::vector<Case> cases = {
        {"7", 7, ""},
        {"6.8", 7, ""},
        {"-1", 12, ""}, // below 0: nothing, as the prompt always took it
        {"0", 12, "There is no unit 0: unit numbers run from 1 to 400."},
        {"-0", 12, "There is no unit 0: unit numbers run from 1 to 400."},
        {"", 12, "There is no unit 0: unit numbers run from 1 to 400."},
        {"400", 12, "There is no unit 400 in this project: nothing was diverted."},
        {"1e39", 12, prompt + "text \"1e39\" is beyond single precision; nothing was diverted."},
        {"abc", 12, prompt + "text \"abc\" is not a number; nothing was diverted."},
    };
    for (const std::string& t : tarven::testing::nonumbertexts)
        cases.push_back({t, 12, prompt + "text \"" + t + "\" is not a number; nothing was diverted."});
    for (const auto& t : tarven::testing::toosmalltexts)
        cases.push_back({t.text, 12, prompt + "text \"" + t.text + "\" " + tarven::testing::toosmallwhy +
                                          "; nothing was diverted."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        unit(12).endunit = 12;
        unit(12).divert = 0;
        headless.messages.shown.clear();
        rest(3000, 2000);
        press("Command8", 0);
        ASSERT_TRUE(text3->isVisible());
        text3->selectAll();
        QTest::keyClick(text3, Qt::Key_Delete);
        QTest::keyClicks(text3, QString::fromStdString(c.typed));
        press("Command7");
        EXPECT_FALSE(text3->isVisible());
        EXPECT_EQ(unit(12).endunit, c.endunit);
        if (c.said.empty()) {
            EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown[0].text;
        } else {
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            EXPECT_EQ(headless.messages.shown[0].text, c.said);
        }
    }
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

// The first Update of a fresh import gives the receptor the figure that the
// receptor's report and the unattended run give: the field works out its
// area from the nitrogen the pit passes on after its own losses, not from
// what the barn alone sent before the pit was worked out.
TEST_F(FarmReceptorTest, TheFirstUpdateGivesTheFigureOfTheReportAndTheUnattendedRun) {
    update();

    // The field (unit 3) spreads the pit's nitrogen (unit 2 ends at it) at
    // 165 lb N per acre over its 7 days of application.
    const resultrec& pit = session->calc.unitresults[2];
    const resultrec& field = session->calc.unitresults[3];
    ASSERT_EQ(unit(2).endunit, 3);
    ASSERT_GT(pit.nocout, 0);
    const double acres = pit.nocout * 7 * 24 * 3600 / 453.6 / 165;
    EXPECT_NEAR(field.area / (acres * 4046.87), 1, 1e-5);

    // The readout resting on the receptor.
    rest(unit(5).xstart, unit(5).ystart);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    ASSERT_TRUE(label1->isVisible());
    const QStringList lines = label1->text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    const QRegularExpressionMatch conc =
        QRegularExpression(QStringLiteral("^air concentration ([0-9.]+) ug/m3$")).match(lines[2]);
    const QRegularExpressionMatch ppbv = QRegularExpression(QStringLiteral("^ +([0-9,.]+) ppbv")).match(lines[3]);
    ASSERT_TRUE(conc.hasMatch()) << lines[2].toStdString();
    ASSERT_TRUE(ppbv.hasMatch()) << lines[3].toStdString();
    const double readout = conc.captured(1).toDouble();

    // The unattended run of the same three sheets keeps the receptor's
    // ammonia concentration; the readout shows it to 5 figures, and its
    // ppbv (24.4 x ug/m3 / M) to the digits it needs (whole numbers from
    // 1000 on).
    tarven::testing::FacilityRun batch("farm");
    ASSERT_EQ(batch.status, 0) << batch.file("auto.err");
    const receptorrow& stored = batch.s->calc.receptors[1];
    ASSERT_EQ(stored.receptorowner, 5);
    const double unattended = stored.conc[1];
    EXPECT_NEAR(readout, unattended, 0.0005 + 1e-6 * unattended);
    const double share = 24.4 * unattended / session->project.compounds[1].mw;
    EXPECT_NEAR(ppbv.captured(1).remove(QLatin1Char(',')).toDouble(), share, share >= 1000 ? 0.5 : 1e-3 * share);

    // The receptor's report, from its pop-up, sums the same figure (to the
    // three figures it prints).
    click(unit(5).xstart, unit(5).ystart);
    ASSERT_TRUE(frame->isVisible());
    press("Command10", 0);
    const OdourRow row = odourrow(session->report, "ammonia");
    EXPECT_NEAR(row.concentration / readout, 1, 0.005);
}

// Hydrogen sulfide, the barn's, reaches the receptor at well under 1 ppbv:
// the readout gives its share with the digits it needs, not a bare point.
TEST_F(FarmReceptorTest, ASmallShareInPpbvIsReadable) {
    ASSERT_EQ(trimright(session->project.compounds[2].name), "hydrogen sulfide");
    session->calc.curcompound = session->project.compounds[2];
    session->calc.compoundindex = 2;
    update();
    rest(unit(5).xstart, unit(5).ystart);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    ASSERT_TRUE(label1->isVisible());
    tarven::testing::grabWindow(window.get(), "receptor-readout-small-ppbv");
    const QStringList lines = label1->text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    const QRegularExpressionMatch conc =
        QRegularExpression(QStringLiteral("^air concentration ([0-9.e+-]+) ug/m3$")).match(lines[2]);
    const QRegularExpressionMatch ppbv = QRegularExpression(QStringLiteral("^    ([0-9.e+-]+) ppbv, ")).match(lines[3]);
    ASSERT_TRUE(conc.hasMatch()) << lines[2].toStdString();
    ASSERT_TRUE(ppbv.hasMatch()) << lines[3].toStdString();
    const double share = 24.4 * conc.captured(1).toDouble() / session->project.compounds[2].mw;
    ASSERT_GT(share, 0);
    ASSERT_LT(share, 1) << "not a small share";
    bool number = false;
    const double shown = ppbv.captured(1).toDouble(&number);
    ASSERT_TRUE(number) << lines[3].toStdString();
    EXPECT_NEAR(shown, share, 1e-3 * share) << lines[3].toStdString();
}

TEST_F(UnitCommandsTest, CommentsKeepsTheTextWithTheProjectAndTheReadoutShowsIt) {
    unitrec& sump = place(3, 3, 1000, 1500, 3000, 1500);
    sump.name = "sump";
    sump.rad = 10.16f;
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


// A water diversion whose fraction is typed in its property window: waste 1
// (10 L/s) enters an open surface (unit 1) that ends at exit 2; diversion 12
// starts at unit 1 and ends at exit 3, drawn from (1000, 2000) to the start
// of exit 3 at (4000, 3000).
class DiversionSheetTest : public UnitCommandsTest {
protected:
    void SetUp() override {
        UnitCommandsTest::SetUp();
        benzenewaste();
        quiescentsurface(place(1, 21, 1000, 1000, 3000, 1000, 2), 2);
        unit(1).waste = 1;
        place(2, 46, 3000, 1000, 5000, 1000);
        place(3, 46, 4000, 3000, 6000, 3000);
        unitrec& d = place(12, 47, 1000, 2000, 4000, 3000, 3);
        d.startunit = 1;
        d.name = "to the second exit";
        session->project.generalSettings().windSpeed() = 335.3f;
        window->sheet().Label6Click(0);
    }
    unitinput::ui::FrmProperty* sheet() const { return window->propertyWindow(); }
    QLineEdit* row(int k) { return control<QLineEdit>(sheet(), "text1", k); }
    QLabel* label(int k) { return control<QLabel>(sheet(), "label1", k); }
};

TEST_F(DiversionSheetTest, TheFractionTypedInTheWindowSendsWaterToTheEndUnit) {
    // Without a fraction or a target flow the diversion takes nothing.
    update();
    EXPECT_NEAR(unit(2).wflow, 10, 1e-5);
    EXPECT_EQ(unit(3).wflow, 0);

    // The pointer on the end of the diversion names it beside the canvas.
    rest(4000, 3000);
    auto* command9 = control<QPushButton>(window.get(), "Command9");
    ASSERT_TRUE(command9->isVisible());
    EXPECT_EQ(command9->text(), "edit water diversion  12");
    press("Command9");
    ASSERT_TRUE(sheet() && sheet()->isVisible());
    EXPECT_EQ(sheet()->windowTitle(), QStringLiteral("water diversion  (no.  12)"));
    EXPECT_EQ(row(1)->text().trimmed(), QStringLiteral("to the second exit"));
    EXPECT_EQ(label(4)->text(), QStringLiteral(" diverted fraction of the water"));
    ASSERT_TRUE(row(4)->isVisible());

    // 30 % of the water passing unit 1: 3 of its 10 L/s go to exit 3.
    row(4)->setFocus(Qt::OtherFocusReason);
    row(4)->selectAll();
    QTest::keyClicks(row(4), "0.3");
    QTest::mouseClick(control<QPushButton>(sheet(), "Command1"), Qt::LeftButton);
    EXPECT_FALSE(sheet()->isVisible());
    EXPECT_FLOAT_EQ(unit(12).rsv4, 0.3f);
    EXPECT_EQ(std::string(unit(12).name.trimmed()), "to the second exit");
    update();
    EXPECT_NEAR(unit(3).wflow, 3, 1e-4);
    EXPECT_NEAR(unit(2).wflow, 7, 1e-4);
    EXPECT_NEAR(unit(12).wflow, 3, 1e-4);
}

// An oil or a solids diversion takes its own fraction of the oil or of the
// solids from its third row.
TEST_F(DiversionSheetTest, OilAndSolidsDiversionsTakeTheirOwnFractionInTheThirdRow) {
    const struct {
        int type;
        const char* button;
        const char* caption;
    } cases[] = {{48, "edit oil diversion  12", " fraction of the passing oil"},
                 {49, "edit solids diversion  12", " fraction of passing solids and biomass"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        unit(12).type = static_cast<std::uint8_t>(c.type);
        unit(12).rsv5 = 0;
        rest(4000, 3000);
        EXPECT_EQ(control<QPushButton>(window.get(), "Command9")->text(), c.button);
        press("Command9");
        ASSERT_TRUE(sheet() && sheet()->isVisible());
        EXPECT_EQ(label(2)->text(), QStringLiteral(" target flow, L/s"));
        EXPECT_EQ(label(3)->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(label(4)->text(), QStringLiteral(" diverted fraction of the water"));
        row(3)->setFocus(Qt::OtherFocusReason);
        row(3)->selectAll();
        QTest::keyClicks(row(3), "0.4");
        QTest::mouseClick(control<QPushButton>(sheet(), "Command1"), Qt::LeftButton);
        EXPECT_FLOAT_EQ(unit(12).rsv5, 0.4f);
    }
}

// Opened from the diversion's own pop-up ("Edit Properties"), which offers
// the unit's help: every row, the help line and every button stand whole
// inside the window at its default size.
TEST_F(DiversionSheetTest, TheWindowShowsItsRowsAndButtonsWhole) {
    // The diversion's grab point: a quarter of the way along, 100 twips up.
    click(0.75 * 1000 + 0.25 * 4000, 0.75 * 2000 + 0.25 * 3000 - 100);
    ASSERT_TRUE(frame->isVisible());
    ASSERT_EQ(session->window.selectedunit, 12);
    press("Command2");
    ASSERT_TRUE(sheet() && sheet()->isVisible());

    // The name, the target flow, nothing the routing reads, the fraction.
    const char* captions[] = {" unit name", " target flow, L/s", " reserved...", " diverted fraction of the water"};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(row(k)->isVisible()) << k;
        EXPECT_EQ(label(k)->text(), QString::fromLatin1(captions[k - 1])) << k;
    }
    EXPECT_FALSE(row(5)->isVisible());

    // The help line of the fraction's row, and the unit's help.
    row(4)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    auto* help = control<QLabel>(sheet(), "Label2", 1);
    EXPECT_TRUE(help->text().startsWith(QStringLiteral("water diversions: share of passing water; 0: target flow")))
        << help->text().toStdString();
    auto* unithelp = control<QPushButton>(sheet(), "Command5");
    ASSERT_TRUE(unithelp->isVisible());
    EXPECT_EQ(unithelp->text(), QStringLiteral("Unit Help"));

    std::vector<QWidget*> shown{help};
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"})
        shown.push_back(control<QWidget>(sheet(), name));
    for (int k = 1; k <= 4; ++k) shown.insert(shown.end(), {row(k), label(k)});
    for (QWidget* w : shown)
        EXPECT_TRUE(sheet()->rect().contains(w->geometry()))
            << w->objectName().toStdString() << "(" << w->property("index").toInt() << ")";
    EXPECT_EQ(tarven::testing::cutcaptions(sheet()), std::vector<std::string>{});
    EXPECT_EQ(tarven::testing::overlappingcontrols(sheet()), std::vector<std::string>{});
    grabWindow(sheet(), "diversion-sheet");
}

// The packed air system's window opened from the unit's pop-up, with the
// real bed. Waste 1 (10 L/s holding 10 mg/L of benzene) enters packed air
// system 1, which ends at exit 2; condenser 3 ends there too. Units 1 and 3
// take their type's defaults, as units just drawn have them.
class AirStripWindowTest : public UnitCommandsTest {
protected:
    void SetUp() override {
        UnitCommandsTest::SetUp();
        benzenewaste();
        place(1, 17, 1000, 1000, 3000, 1000, 2).waste = 1;
        place(2, 46, 3000, 1000, 5000, 1000);
        place(3, 18, 1000, 3000, 3000, 3000, 2);
        unit(1).stat1 = unit(3).stat1 = 0;
        window->sheet().Label6Click(0);
        // Update says only that the new bed, without diameter or depth,
        // computes nothing.
        QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
        std::vector<std::string> said;
        for (const auto& m : headless.messages.shown) said.push_back(m.text);
        EXPECT_EQ(said, std::vector<std::string>{"Unit 1 (def.packed air sys) has no bed (its \"bed diameter, m\" and "
                                                 "\"packing depth, m\" are 0); no emission is computed and its load "
                                                 "passes on unchanged."});
        headless.messages.shown.clear();
    }
    // "Edit Properties" of the pop-up of the unit that starts at (x, y).
    QWidget* editproperties(double x, double y, const char* name) {
        click(x, y);
        press("Command2");
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(w && w->isVisible()) << name;
        return w;
    }
    static void type(QWidget* w, const char* name, int index, const char* text) {
        QLineEdit* box = control<QLineEdit>(w, name, index);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    static QString text(QWidget* w, const char* name) { return control<QLabel>(w, name)->text(); }
};

// A new unit's packing (holdup and porosity 0) is named in the help line
// instead of giving a result no bed can give, and a condenser window opened
// beside it changes neither what this bed works on nor what it stores.
TEST_F(AirStripWindowTest, NamesThePackingAtZeroAndWorksOnItsOwnUnit) {
    QWidget* strip = editproperties(1000, 1000, "frmAirStrip");
    ASSERT_TRUE(strip);
    // This unit's inlet: 10 L/s holding 10 mg/L.
    EXPECT_EQ(control<QLineEdit>(strip, "Text4")->text().trimmed(), QStringLiteral(".01"));
    EXPECT_EQ(control<QLineEdit>(strip, "Text2")->text().trimmed(), QStringLiteral("10"));

    // 0.1 m3/s of air through a bed 1 m across whose packing holds no liquid.
    type(strip, "Text1", 8, "0.1");
    type(strip, "Text1", 14, "1");
    type(strip, "Text2", -1, "10");
    EXPECT_EQ(text(strip, "Label4"), QString());
    EXPECT_EQ(text(strip, "Label9"),
              QStringLiteral("No results: the packing holds no liquid (\"liquid holdup, volume fraction\" is 0)."));
    tarven::testing::grabWindow(strip, "frmairstrip-no-holdup");

    type(strip, "Text1", 4, "0.1");
    type(strip, "Text2", -1, "10");
    EXPECT_EQ(text(strip, "Label9"), QStringLiteral("No results: the bed has no depth (\"packing depth, m\" is 0)."));

    // A bed 2 m deep: the water leaves with less than it brought.
    type(strip, "Text1", 7, "2");
    type(strip, "Text2", -1, "10");
    EXPECT_EQ(text(strip, "Label9"), QString());
    const QString exitwater = text(strip, "Label4");
    ASSERT_TRUE(exitwater.endsWith(QStringLiteral(" ppmw"))) << exitwater.toStdString();
    const double ppmw = exitwater.left(exitwater.size() - 5).remove(QLatin1Char(' ')).toDouble();
    EXPECT_GT(ppmw, 0);
    EXPECT_LT(ppmw, 10);
    const QString gas = text(strip, "Label6"), bio = text(strip, "Label13");

    // The condenser's window, opened and typed in beside it, leaves this
    // bed's packing as its boxes show it.
    QWidget* condenser = editproperties(1000, 3000, "frmcondenser");
    ASSERT_TRUE(condenser);
    type(condenser, "Text1", 3, "35");
    type(strip, "Text2", -1, "10");
    EXPECT_EQ(text(strip, "Label9"), QString());
    EXPECT_EQ(text(strip, "Label4"), exitwater);
    EXPECT_EQ(text(strip, "Label6"), gas);
    EXPECT_EQ(text(strip, "Label13"), bio);

    // Saved: the unit keeps what its boxes hold.
    QTest::mouseClick(control<QPushButton>(strip, "Command1"), Qt::LeftButton);
    const unitrec& u = session->project.units[1];
    EXPECT_FLOAT_EQ(u.cmr, 0.1f);   // holdup
    EXPECT_FLOAT_EQ(u.vent, 2);     // packing depth
    EXPECT_FLOAT_EQ(u.rsv6, 1);     // bed diameter
    EXPECT_EQ(u.cmdrop, 0);         // porosity, left 0
    QTest::mouseClick(control<QPushButton>(condenser, "Command1"), Qt::LeftButton);
}

// The window keeps the size it opened with through its results and
// " update" (its calculation label, its help line), its buttons stay where
// they were, and no figure reads as a bare point: a zero share bioremoved
// and the exit temperature of a bed no vent link feeds show "0".
TEST_F(AirStripWindowTest, KeepsItsSizeAndShowsZerosAsZero) {
    QWidget* strip = editproperties(1000, 1000, "frmAirStrip");
    ASSERT_TRUE(strip);
    QApplication::processEvents();
    const QSize opened = strip->size();
    auto* command1 = control<QPushButton>(strip, "Command1");
    auto* command2 = control<QPushButton>(strip, "Command2");
    const QPoint buttons[] = {command1->pos(), command2->pos()};
    auto same = [&](const char* when) {
        QApplication::processEvents();
        EXPECT_EQ(strip->size(), opened) << when;
        EXPECT_EQ(command1->pos(), buttons[0]) << when;
        EXPECT_EQ(command2->pos(), buttons[1]) << when;
        EXPECT_EQ(tarven::testing::cutcaptions(strip), std::vector<std::string>{}) << when;
    };

    // A bed 2 m deep and 1 m across holding 0.1 of liquid, 0.1 m3/s of air.
    type(strip, "Text1", 8, "0.1");
    type(strip, "Text1", 14, "1");
    type(strip, "Text1", 4, "0.1");
    same("with a help line");
    type(strip, "Text1", 7, "2");
    type(strip, "Text2", -1, "10");
    ASSERT_EQ(text(strip, "Label9"), QString());
    same("with results");
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(command2, Qt::LeftButton);
        same("after update");
    }
    tarven::testing::grabWindow(strip, "frmairstrip-updated");
    ASSERT_FALSE(text(strip, "Label15").isEmpty());
    EXPECT_EQ(session->calc.unitresults[1].gastempin, 0) << "a vent link feeds the bed";
    EXPECT_EQ(text(strip, "Label10"), QStringLiteral("0"));
    for (const char* name : {"Label4", "Label13", "Label6", "Label10", "Label15"}) {
        const QString shown = text(strip, name);
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            EXPECT_FALSE(line.trimmed() == QStringLiteral(".") || line.trimmed().startsWith(QStringLiteral(". ")) ||
                         line.contains(QStringLiteral("= .")) || line.trimmed().endsWith(QStringLiteral(" 0.")) ||
                         line.trimmed() == QStringLiteral("0."))
                << name << ": " << line.toStdString();
        }
    }
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// Every command of the pop-up closes it: "Comments" (it stayed open, and
// the sheet took no press until "Close") and "Edit Diversion" on a unit
// that no diversion leaves (the message, and the pop-up stayed open). A
// press on the canvas that the sheet does not act on says why, as a user
// meets each: a drag while the pop-up is open, a press on the end point of
// a unit that is no exit, in move mode, with lines off, with the vent-link
// and the diversion tool away from where they start. Before, each laid
// nothing and said nothing.
TEST_F(UnitCommandsTest, EveryPopupCommandClosesItAndARefusedPressSaysWhy) {
    place(3, 3, 1000, 1500, 3000, 1500);
    place(4, 3, 1000, 3000, 1000, 1500, 3);
    place(5, 3, 5000, 3000, 6000, 3000, 3); // its end point stands on no icon
    window->sheet().Label6Click(0);
    const int units = session->project.unitcount;
    headless.messages.shown.clear();

    click(1000, 3000);
    ASSERT_TRUE(frame->isVisible());
    press("Command10", 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->commentBox()->isVisible());
    grabWindow(window.get(), "comments-closes-the-popup");
    window->commentBox()->hide();

    click(1000, 3000);
    ASSERT_TRUE(frame->isVisible());
    press("Command12");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "Unit 4 has no flow or vent diversion to edit.");
    EXPECT_FALSE(frame->isVisible());
    headless.messages.shown.clear();

    // A drag on the free canvas while the pop-up is open only closes it.
    click(1000, 3000);
    ASSERT_TRUE(frame->isVisible());
    QTest::mousePress(window->canvas(), Qt::LeftButton, {}, at(6000, 4500));
    rest(7500, 4500);
    QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, at(7500, 4500));
    grabWindow(window.get(), "press-while-popup-open");
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(session->project.unitcount, units);
    EXPECT_EQ(session->window.layingline, 0);

    struct Case {
        const char* what;
        std::function<void()> before;
        double x, y;
        std::string said;
    };
    QPushButton* toggle = control<QPushButton>(window.get(), "Command3");
    ASSERT_TRUE(toggle);
    const Case cases[] = {
        {"end point of a unit that is no exit", [] {}, 6000, 3000, sheet::notexittext(5, 3)},
        {"move mode", [&] { QTest::mouseClick(toggle, Qt::LeftButton); }, 6000, 4500, sheet::moveModeText},
        {"lines off", [&] { QTest::mouseClick(toggle, Qt::LeftButton); }, 6000, 4500, sheet::linesOffText},
        {"the vent-link tool on the free canvas",
         [&] {
             QTest::mouseClick(toggle, Qt::LeftButton); // draw lines again
             choosetype(16);
         },
         6000, 4500, sheet::ventStartText},
        {"the diversion tool on the free canvas", [&] { choosetype(47); }, 6000, 4500, sheet::diversionStartText},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.before();
        headless.messages.shown.clear();
        QTest::mousePress(window->canvas(), Qt::LeftButton, {}, at(k.x, k.y));
        rest(k.x + 1500, k.y);
        QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, at(k.x + 1500, k.y));
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, k.said);
        EXPECT_EQ(session->project.unitcount, units);
    }
    // In draw mode with a unit's type, the same drag lays a unit.
    choosetype(3);
    headless.messages.shown.clear();
    QTest::mousePress(window->canvas(), Qt::LeftButton, {}, at(6000, 4500));
    rest(7500, 4500);
    QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, at(7500, 4500));
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(session->project.unitcount, units + 1);
}

} // namespace
} // namespace tarven::app
