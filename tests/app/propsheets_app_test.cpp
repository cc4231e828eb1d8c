// The main window's property sheets: the settings items, the sheet of a
// unit and the unit windows, on the data files of the build.
#include "mainwindowfixture.h"

#include "support/windowtest.h"
#include "unitinput/ui/frmcondenser.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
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

// OK on a unit's sheet with a value its model cannot take (the oil-water
// separator's oil-film fraction, row 9, at -0.5) stores nothing: the sheet
// stays open on the value and a message names the row, field and value.
// A value in range is stored and the sheet closes.
TEST_F(MainWindowSheets, OkRefusesAValueOutOfItsRowsRange) {
    Project& p = session->project;
    quiescentsurface(p.units[1], 1);
    p.unitcount = 1;
    session->window.selectedunit = 1;
    window->setwaterspecs();
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    const unitrec before = p.units[1];
    QLineEdit* film = row(w, 9);
    ASSERT_TRUE(film);
    film->setFocus();
    film->selectAll();
    QTest::keyClicks(film, QStringLiteral("-0.5"));
    headless.messages.shown.clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(p.units[1], before);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    const std::string told = headless.messages.shown[0].text;
    EXPECT_EQ(told.rfind("unit 1: field csecth value -0.5 is not a fraction from 0 to 1 (row 9, ", 0), 0u) << told;
    EXPECT_NE(told.find("). Correct it, or Cancel to keep the unit as it was."), std::string::npos) << told;
    tarven::testing::grabWindow(w, "propsheet-refused");

    film->selectAll();
    QTest::keyClicks(film, QStringLiteral("0.5"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FLOAT_EQ(p.units[1].csecth, 0.5f);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tarven::app
