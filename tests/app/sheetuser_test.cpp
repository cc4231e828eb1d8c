// The sheet, its dialogs and the unit windows met as a new user meets them:
// offscreen, through the keys, menu items, buttons and pointer a user uses,
// on the data files of the build.
#include "mainwindowfixture.h"
#include "sheet/unitranges.h"
#include "support/storedsums.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmcondenser.h"
#include "core/reportoutput.h"
#include "core/textutil.h"
#include "core/ui/frmdisplay.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

using StartScreen = MainWindowFixture;

TEST_F(StartScreen, F1OpensTheHelpTheStartScreenPromises) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 541);
    EXPECT_EQ(headless.help.requests[0].helpFile, session->databases.datafolder + "TARVEN.hlp");
    EXPECT_FALSE(headless.help.requests[0].finder);
}

class SheetUser : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->endProgram = [] {};
        click(3000, 3000); // the start screen gives way to an empty project
        popup = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        range = window->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        readout = control<QLabel>(window.get(), "Label1");
    }
    unitrec& place(int n, int type, int xs, int ys, int xe, int ye) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.name = "unit " + std::to_string(n);
        u.xstart = static_cast<std::int16_t>(xs);
        u.ystart = static_cast<std::int16_t>(ys);
        u.xend = static_cast<std::int16_t>(xe);
        u.yend = static_cast<std::int16_t>(ye);
        u.endunit = static_cast<std::int16_t>(n);
        u.stat1 = 1;
        if (session->project.unitcount < n) session->project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
    QAction* menuitem(const char* name, int index = -1) const { return control<QAction>(window.get(), name, index); }
    void press(QWidget* parent, const char* name) {
        QPushButton* b = control<QPushButton>(parent, name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(const char* box, std::string_view text) {
        auto* t = control<QLineEdit>(window.get(), box);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    QString text(const char* box) const { return control<QLineEdit>(window.get(), box)->text(); }

    QGroupBox* popup = nullptr;
    QGroupBox* range = nullptr;
    QLabel* readout = nullptr;
};

TEST_F(SheetUser, TheReadoutGoesWithItsUnitOrProjectAndThePopupStandsBesideIt) {
    place(1, 5, 1500, 1500, 3500, 1500);
    place(2, 5, 4500, 3000, 6500, 3000);
    window->sheet().Label6Click(0);

    // The pop-up opens beside the readout of its unit, not over its values.
    rest(1500, 1500);
    ASSERT_TRUE(readout->isVisible());
    click(1500, 1500);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(readout->isVisible());
    EXPECT_FALSE(popup->geometry().intersects(readout->geometry()))
        << "pop-up " << popup->geometry().x() << "," << popup->geometry().y() << " readout " << readout->geometry().x()
        << "," << readout->geometry().y() << " " << readout->geometry().width() << "x" << readout->geometry().height();
    grabWindow(window.get(), "main-window-popup-beside-readout");

    // "Delete line": the readout of the unit goes with it.
    press(popup, "Command11");
    EXPECT_EQ(session->project.units[1].type, 0);
    EXPECT_FALSE(readout->isVisible());

    // Another project: the readout of the last one's unit goes.
    rest(4500, 3000);
    ASSERT_TRUE(readout->isVisible());
    headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel};
    menuitem("cmdnew")->trigger();
    EXPECT_EQ(session->project.unitcount, 0);
    EXPECT_FALSE(readout->isVisible());
}

TEST_F(SheetUser, ALoadedProjectTakesTheReadoutOfTheOneBefore) {
    testing::TempDir scratch;
    session->databases.appfolder = scratch.folder("app");
    session->databases.workfolder = scratch.folder("work");
    place(1, 5, 1500, 1500, 3500, 1500).rad = 10.16f;
    window->sheet().Label6Click(0);
    headless.files.answers = {scratch.file("work/plant.wwd")};
    headless.messages.answers = {platform::Answer::Ok};
    menuitem("cmdsave")->trigger();
    session->project.units[2] = session->project.units[1];
    session->project.units[2].xstart = 5000;
    session->project.units[2].xend = 7000;
    session->project.unitcount = 2;
    window->sheet().Label6Click(0);
    rest(5000, 1500);
    ASSERT_TRUE(readout->isVisible());
    headless.files.answers = {scratch.file("work/plant.wwd")};
    headless.messages.answers = {platform::Answer::No};
    menuitem("cmdload")->trigger();
    EXPECT_EQ(session->project.unitcount, 1);
    EXPECT_FALSE(readout->isVisible());
}

TEST_F(SheetUser, TheRangeDialogStartsEachOperationWithItsOwnTexts) {
    place(1, 5, 1500, 1500, 3500, 1500);
    place(2, sheet::fenceType, 1000, 1000, 4000, 1000);
    window->sheet().Label6Click(0);

    menuitem("cmddeleteline")->trigger();
    type("Text4", "9");
    press(range, "Command22");
    menuitem("cmdaddline")->trigger();
    EXPECT_EQ(text("Text4"), "0");
    EXPECT_EQ(text("Text5"), "0");
    EXPECT_EQ(text("Text6"), "0");
    type("Text5", "4");
    type("Text6", "12");
    menuitem("cmdrenumber", 1)->trigger();
    EXPECT_EQ(text("Text4"), "50");
    EXPECT_EQ(text("Text5"), "0");

    // "Edit" of a fence unit turns the dialog into the save of the fenced
    // units, whose file-name box starts empty.
    menuitem("cmdeditunitline")->trigger();
    type("Text4", "2");
    press(range, "Command21");
    EXPECT_EQ(range->title(), QStringLiteral("Save fenced units to a file"));
    EXPECT_EQ(text("Text4"), "");
}

// A vent link's name typed in its property sheet, opened through Units >
// "Unit property edit", is the name the sheet shows again and the unit
// listing prints. The box shows the name without the blanks that fill its
// field: typed after them, the name was cut off at the field's end.
TEST_F(SheetUser, AVentLinksNameTypedInItsSheetIsKept) {
    platform::QtPrinter printer;
    tarven::testing::StoredSums sums;
    window->addReports(printer, &sums);
    place(1, 5, 1500, 1500, 3500, 1500).endunit = 2;
    place(2, 5, 4500, 1500, 6500, 1500);
    unitrec& link = place(3, 16, 1500, 1500, 4500, 1500);
    link.startunit = 1;
    link.endunit = 2;
    link.cmr = 5000;
    link.name = ""; // as drawn: no name yet
    window->sheet().Label6Click(0);

    menuitem("cmdeditunitline")->trigger();
    type("Text4", "3");
    press(range, "Command21");
    unitinput::ui::FrmProperty* sheet = window->propertyWindow();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QLineEdit* name = control<QLineEdit>(sheet, "text1", 1);
    ASSERT_TRUE(name && name->isVisible());
    // The user clicks into the box, right of what it shows, and types.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    QTest::keyClicks(name, QStringLiteral("vent link 8-3"));
    EXPECT_EQ(name->text(), QStringLiteral("vent link 8-3"));
    QTest::keyClick(name, Qt::Key_Return); // on to the next row
    grabWindow(sheet, "vent-link-name-typed");
    press(sheet, "Command1");
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(trimright(session->project.units[3].name.str()), "vent link 8-3");
    EXPECT_EQ(session->project.units[3].cmr, 5000.0f);

    // The sheet opens with the name again.
    menuitem("cmdeditunitline")->trigger();
    type("Text4", "3");
    press(range, "Command21");
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(control<QLineEdit>(sheet, "text1", 1)->text(), QStringLiteral("vent link 8-3"));
    press(sheet, "Command2");

    // The unit listing names the link.
    menuitem("cmdunitwaterflow")->trigger();
    tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report && report->isVisible());
    grabWindow(report, "vent-link-name-listed");
    bool named = false;
    for (const DrawnLine& line : report->drawnLines()) {
        std::string text;
        for (const DrawnRun& run : line) text += run.text;
        named = named || text.find("vent link 8-3") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(SheetUser, APastedUnitSetStaysWithinTheCanvas) {
    const double W = window->canvas()->widthTwips(), H = window->canvas()->heightTwips();
    // A set of two units, the second far below the first.
    const int drop = static_cast<int>(H / 2);
    auto set = std::make_unique<Project>();
    {
        unitrec& a = set->units[1];
        a.type = 5;
        a.rad = 10.16f;
        a.xstart = 500, a.ystart = 500, a.xend = 1500, a.yend = 500;
        a.endunit = 2;
        unitrec& b = set->units[2];
        b.type = 5;
        b.rad = 10.16f;
        b.xstart = 1500, b.ystart = static_cast<std::int16_t>(500 + drop), b.xend = 2500;
        b.yend = static_cast<std::int16_t>(500 + drop);
        b.endunit = 2;
        set->unitcount = 2;
    }
    testing::TempDir scratch;
    scratch.write("set.cld", sheet::rangefile(*set, {1, 2}));

    // Pasted onto a unit low on the sheet: the second would stand below it.
    const int y = static_cast<int>(H * 0.7);
    place(1, 5, 2000, y, 3000, y);
    window->sheet().Label6Click(0);
    menuitem("cmdcopyset")->trigger();
    type("Text4", "-48");
    type("Text6", "1");
    headless.files.answers = {scratch.file("set.cld")};
    headless.messages.answers = {platform::Answer::Ok};
    press(range, "Command21");
    ASSERT_EQ(session->project.unitcount, 2);
    for (int n : {1, 2}) {
        const unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        for (double x : {double(u.xstart), double(u.xend)}) {
            EXPECT_GE(x, 0) << n;
            EXPECT_LE(x, W) << n;
        }
        for (double v : {double(u.ystart), double(u.yend)}) {
            EXPECT_GE(v, 0) << n;
            EXPECT_LE(v, H - 500) << n << ": under the sheet tabs";
        }
    }
    // The set keeps its shape.
    EXPECT_EQ(session->project.units[2].ystart - session->project.units[1].ystart, drop);
    EXPECT_EQ(session->project.units[2].xstart - session->project.units[1].xstart, 1000);
    // And its units can be picked where they stand.
    const unitrec& low = session->project.units[2];
    click(low.xstart, low.ystart);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->title(), QStringLiteral("Unit  2"));
}

TEST_F(SheetUser, PropertySheetsNameTheirRowsAndOfferOnlyTheirOwnHelp) {
    place(1, 5, 1500, 1500, 3500, 1500);
    place(2, 18, 1500, 3500, 3500, 3500);
    window->sheet().Label6Click(0);

    click(1500, 1500);
    press(popup, "Command2"); // "Edit Properties"
    unitinput::ui::FrmProperty* sheet = window->propertyWindow();
    ASSERT_TRUE(sheet && sheet->isVisible());
    QLabel* first = control<QLabel>(sheet, "label1", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text().trimmed(), QStringLiteral("unit name"));
    EXPECT_EQ(control<QLineEdit>(sheet, "text1", 1)->text().trimmed(), QStringLiteral("unit 1"));
    ASSERT_TRUE(control<QPushButton>(sheet, "Command5")->isVisible());
    EXPECT_EQ(control<QPushButton>(sheet, "Command5")->text(), QStringLiteral("Unit Help"));

    // The project's sheet belongs to no unit: no unit's help.
    window->menuBar()->findChild<QAction*>(QStringLiteral("cmdprojinfo"))->trigger();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("project information"));
    EXPECT_FALSE(control<QPushButton>(sheet, "Command5")->isVisible());
    grabWindow(sheet, "project-information");

    // The condenser's rows each say what they hold.
    click(1500, 3500);
    press(popup, "Command2");
    auto* condenser = window->findChild<unitinput::ui::FrmCondenser*>(QStringLiteral("frmcondenser"));
    ASSERT_TRUE(condenser);
    const QString stored = control<QLabel>(condenser, "Label1", 8)->text().trimmed();
    const QString cooling = control<QLabel>(condenser, "Label1", 12)->text().trimmed();
    EXPECT_EQ(cooling, QStringLiteral("cooling-water temperature, C"));
    EXPECT_NE(stored, cooling);
    EXPECT_FALSE(stored.isEmpty());
    grabWindow(condenser, "condenser-rows");
    delete condenser;
}

} // namespace
} // namespace tarven::app
