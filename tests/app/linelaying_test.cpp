// A line laid on the sheet belongs to the unit its press started and to no
// other: a double-click on the canvas is one click, and New project, a load,
// an import of units and another sheet end a line being laid, giving its
// unit back, so that the next click on a unit opens that unit's pop-up and
// changes no unit. Offscreen, through the canvas's own mouse events, the
// File menu and the sheet tabs, on the municipal example.
#include "mainwindowfixture.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "session/projectcommands.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <array>
#include <functional>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

using Units = std::array<unitrec, maxUnits + 2>;

class LineLaying : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->endProgram = [] {};
        popup = control<QGroupBox>(window.get(), "Frame1");
    }

    // A double-click as a hand gives it: press, release, the double-click
    // (the second press) and its release.
    void doubleclick(double x, double y) {
        QWidget* c = window->canvas();
        QTest::mousePress(c, Qt::LeftButton, {}, at(x, y));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(x, y));
        QTest::mouseDClick(c, Qt::LeftButton, {}, at(x, y));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(x, y));
    }
    // File > "Import units spreadsheet .txt file" of examples/municipal; the
    // units as imported.
    Units importmunicipal() {
        headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal.unt"};
        control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
        EXPECT_EQ(session->project.unitcount, 8);
        return units();
    }
    Units units() const {
        Units u;
        std::copy(session->project.units.begin(), session->project.units.end(), u.begin());
        return u;
    }
    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
    // A left click on the tab of sheet s.
    void showsheet(int s) {
        QLabel* tab = control<QLabel>(window.get(), "Label6", s - 1);
        ASSERT_TRUE(tab && tab->isVisible());
        QTest::mouseClick(tab, Qt::LeftButton);
        ASSERT_EQ(session->window.currentsheet, s);
    }
    // Sheet 2, one click on manhole 1's icon: its pop-up opens, and no unit
    // changed.
    void clickmanhole1(const Units& imported) {
        showsheet(2);
        click(unit(1).xstart, unit(1).ystart);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->title(), "Unit  1");
        EXPECT_EQ(session->window.layingline, 0);
        EXPECT_EQ(session->project.unitcount, 8);
        for (int n = 1; n <= maxUnits; ++n) EXPECT_TRUE(unit(n) == imported[static_cast<std::size_t>(n)]) << "unit " << n;
        // The industrial lateral, which the click used to turn into a unit of
        // the active type draining into manhole 1.
        EXPECT_EQ(unit(8).type, 5);
        EXPECT_EQ(unit(8).sheet, 2);
        EXPECT_EQ(unit(8).endunit, 2);
        EXPECT_EQ(unit(8).name, "industrial lateral");
    }

    QGroupBox* popup = nullptr;
};

TEST_F(LineLaying, ADoubleClickOnTheStartScreenIsOneClickAndLaysNoLine) {
    ASSERT_TRUE(window->canvas()->pictureShown());
    doubleclick(3000, 3000);
    EXPECT_FALSE(window->canvas()->pictureShown());
    EXPECT_EQ(session->window.layingline, 0);
    EXPECT_EQ(session->project.unitcount, 0);
    const Units imported = importmunicipal();
    clickmanhole1(imported);
    grabWindow(window.get(), "main-window-municipal-manhole-1-popup");
}

TEST_F(LineLaying, ALineStartedBeforeNewProjectEndsWithIt) {
    click(3000, 3000); // the start screen gives way
    click(5000, 2500); // a line starts there and waits for its second click
    ASSERT_EQ(session->window.layingline, 1);
    ASSERT_EQ(session->project.unitcount, 1);
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Cancel};
    control<QAction>(window.get(), "cmdnew")->trigger();
    EXPECT_EQ(session->window.layingline, 0);
    EXPECT_EQ(session->project.unitcount, 0);
    const Units imported = importmunicipal();
    clickmanhole1(imported);
}

// A line waiting for its second click on sheet 1 of the imported example,
// and then what ends it: its unit 9 is given back.
TEST_F(LineLaying, ImportsLoadsAndAnotherSheetEndTheLineBeingLaid) {
    tarven::testing::TempDir dir;
    const std::string saved = dir.file("municipal.wwd");
    session->databases.appfolder = dir.folder("app");
    session->databases.workfolder = dir.folder("work");
    click(3000, 3000);
    const Units imported = importmunicipal();
    ASSERT_TRUE(saveproject(*session, saved));
    const struct {
        const char* what;
        std::function<void()> command;
    } enders[] = {
        {"the tab of sheet 2", [&] { showsheet(2); }},
        {"an import of units", [&] { importmunicipal(); }},
        {"Load project",
         [&] {
             headless.files.answers = {saved};
             headless.messages.answers = {platform::Answer::No};
             control<QAction>(window.get(), "cmdload")->trigger();
         }},
    };
    for (const auto& e : enders) {
        SCOPED_TRACE(e.what);
        showsheet(1);
        click(4000, 4000);
        ASSERT_EQ(session->window.layingline, 1);
        ASSERT_EQ(session->project.unitcount, 9);
        e.command();
        EXPECT_EQ(session->window.layingline, 0);
        EXPECT_EQ(session->project.unitcount, 8);
        EXPECT_EQ(unit(9).type, 0);
        EXPECT_TRUE(unit(9) == session->project.units[0]);
        clickmanhole1(imported);
        QTest::mouseClick(control<QWidget>(popup, "Command13"), Qt::LeftButton); // "Close"
    }
}

} // namespace
} // namespace tarven::app
