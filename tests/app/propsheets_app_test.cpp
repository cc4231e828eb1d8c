// The main window's property sheets: the settings items, the sheet of a
// unit and the unit windows, on the data files of the build.
#include "mainwindowfixture.h"

#include "support/windowtest.h"
#include "unitinput/ui/frmcondenser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarven::app {
namespace {

using MainWindowSheets = MainWindowFixture;

QLineEdit* row(QWidget* w, int k) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
        if (e->property("index").toInt() == k) return e;
    return nullptr;
}

// `typed` typed over the text of row box `box` of sheet `w`, then the focus
// moved away from the row (to row 1), as before OK.
void typeover(QWidget* w, QLineEdit* box, const char* typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(typed));
    row(w, 1)->setFocus();
}

TEST_F(MainWindowSheets, SettingsSheetsStoreWhileTheBurstSheetStoresNothing) {
    QAction* burst = window->menuBar()->findChild<QAction*>(QStringLiteral("cmddiffusion"));
    QAction* info = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdprojinfo"));
    ASSERT_TRUE(burst && info);
    ASSERT_TRUE(window->menuBar()->findChild<QAction*>(QStringLiteral("cmdgd2")));

    burst->trigger();
    info->trigger();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("project information"));
    row(w, 1)->setFocus();
    row(w, 1)->selectAll();
    QTest::keyClicks(row(w, 1), QStringLiteral("Lagoon study"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Lagoon study");

    // The burst sheet again: its OK leaves the project alone.
    session->project.needupdate = 0;
    burst->trigger();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Lagoon study");
    EXPECT_EQ(session->project.needupdate, 0);
}

TEST_F(MainWindowSheets, EditingAUnitOpensItsSheetOrItsWindow) {
    Project& p = session->project;
    quiescentsurface(p.units[1], 1);
    p.units[2].type = 18;
    p.units[2].endunit = 2;
    p.units[2].stat1 = 1;
    p.unitcount = 2;
    session->window.selectedunit = 1;
    window->setwaterspecs();
    ASSERT_TRUE(window->propertyWindow());
    EXPECT_TRUE(window->propertyWindow()->isVisible());
    EXPECT_TRUE(window->propertyWindow()->windowTitle().endsWith(QStringLiteral("  (no.  1)")));

    session->window.selectedunit = 2;
    window->setwaterspecs();
    EXPECT_FALSE(window->propertyWindow()->isVisible());
    auto* condenser = window->findChild<unitinput::ui::FrmCondenser*>(QStringLiteral("frmcondenser"));
    ASSERT_TRUE(condenser);
    EXPECT_TRUE(condenser->isVisible());
    EXPECT_TRUE(condenser->windowTitle().endsWith(QStringLiteral("unit  2")));
    delete condenser;
}

// OK on a unit's sheet with a value its model cannot take stores nothing:
// the sheet stays open on the value, and the message names the row by the
// caption the user reads beside it (the unit field after it in brackets).
// The refused row's help line gives the range the row accepts, and the
// unit's help stays on offer. The sheet is opened as the user opens it, by
// "Edit Properties" of the unit's pop-up; a value in range is stored and the
// sheet closes.
TEST_F(MainWindowSheets, OkRefusesAValueOutOfItsRowsRangeInTheUsersWords) {
    using tarven::testing::control;
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    quiescentsurface(place(1, 21, 1000, 1000, 3000, 1000), 1);
    unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
    ASSERT_TRUE(w);
    QPushButton* unithelp = control<QPushButton>(w, "Command5");
    QLabel* helpline = control<QLabel>(w, "Label2");
    ASSERT_TRUE(unithelp && helpline);
    ASSERT_TRUE(unithelp->isVisible());
    const unitrec before = p.units[1];

    struct Case {
        int row;
        const char* typed;
        const char* told; // the message up to ". Correct it"
        const char* high; // the help line's range (numbers as plain number texts)
        const char* low;
        const char* accepted;
    };
    const Case cases[] = {
        {2, "150",
         "unit 1: \"water temperature, C\" (leng), row 2: value 150 is not a water temperature from 0 to 100 C",
         "Expected high of range =  100", "Expected low of range =  0",
         "Accepted values: a water temperature from 0 to 100 C"},
        {9, "-0.5",
         "unit 1: \"oil-film fraction, fraction\" (csecth), row 9: value -0.5 is not a fraction from 0 to 1",
         "Expected high of range =  1", "Expected low of range =  0", "Accepted values: a fraction from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit* box = row(w, c.row);
        ASSERT_TRUE(box);
        const QString kept = box->text();
        typeover(w, box, c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(p.units[1], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string(c.told) + ". Correct it, or Cancel to keep the unit as it was.");
        // The focus is back on the refused row, whose help line tells its range.
        EXPECT_TRUE(box->hasFocus());
        // The refused text is selected: a digit typed replaces it (it was
        // appended: "1509").
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.typed));
        if (c.row == 2) {
            tarven::testing::grabWindow(w, "propsheet-refused-selected");
            QTest::keyClicks(box, QStringLiteral("9"));
            EXPECT_EQ(box->text(), QStringLiteral("9"));
        }
        const std::string help = helpline->text().toStdString();
        for (const char* line : {c.high, c.low, c.accepted}) EXPECT_NE(help.find(line), std::string::npos) << help;
        EXPECT_TRUE(unithelp->isVisible());
        EXPECT_EQ(unithelp->text(), QStringLiteral("Unit Help"));
        // Moving on to another row keeps the unit's help.
        row(w, 3)->setFocus();
        ASSERT_TRUE(row(w, 3)->hasFocus());
        EXPECT_TRUE(unithelp->isVisible());
        box->setFocus();
        if (c.row == 9) tarven::testing::grabWindow(w, "propsheet-refused");
        box->selectAll();
        QTest::keyClicks(box, kept);
    }

    QLineEdit* film = row(w, 9);
    film->selectAll();
    QTest::keyClicks(film, QStringLiteral("0.5"));
    headless.messages.shown.clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(p.units[1].csecth, 0.5f);
    EXPECT_FLOAT_EQ(p.units[1].leng, 25.0f);
    EXPECT_FALSE(w->isVisible());
}

// Units > "Edit general defaults" > "general default set 1": OK with a
// humidity of 150 %, an air temperature of -300 C or a wind of -5 cm/s
// stores nothing (the sheet took them all): the sheet stays open and names
// the row by its caption, with the range of the field that the units sheet,
// a load and the parameter sweep hold it to. A humidity of 80 % is stored.
TEST_F(MainWindowSheets, TheGeneralSettingsSheetRefusesWhatNoAirCanHave) {
    click(3000, 3000); // the start screen gives way to an empty project
    QMenu* units = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnugendefaults"));
    ASSERT_TRUE(units);
    QAction* set1 = units->findChild<QAction*>(QStringLiteral("cmdgd1"));
    ASSERT_TRUE(set1);
    set1->trigger();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("general defaults"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const unitrec before = session->project.unittemplates[generalSettingsTemplate];

    const struct {
        int row;
        const char* typed;
        const char* told;
    } cases[] = {
        {5, "150",
         "the general settings: \"relative humidity of the air, %\" (oil), row 5: value 150 is not a relative "
         "humidity from 0 to 100 %"},
        {6, "-300", "the general settings: \"air temperature, C\" (solids), row 6: value -300 is below absolute "
                    "zero (-273.15 C)"},
        {10, "-5", "the general settings: \"wind speed, cm/s\" (dissol), row 10: value -5 is negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit* box = row(w, c.row);
        ASSERT_TRUE(box);
        const QString kept = box->text();
        typeover(w, box, c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(session->project.unittemplates[generalSettingsTemplate], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string(c.told) + ". Correct it, or Cancel to keep the settings as they were.");
        EXPECT_TRUE(box->hasFocus());
        if (c.row == 5) tarven::testing::grabWindow(w, "general-refused");
        box->selectAll();
        QTest::keyClicks(box, kept);
    }
    QLineEdit* humidity = row(w, 5);
    humidity->setFocus();
    humidity->selectAll();
    QTest::keyClicks(humidity, QStringLiteral("80"));
    headless.messages.shown.clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(session->project.generalSettings().relativeHumidity(), 80.0f);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tarven::app
