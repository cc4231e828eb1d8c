// What the main window shows for units once their project is gone: a new
// project, a load and an import of units close the unit pop-up and take away
// what named the old units (the active-unit box, the diversion beside the
// canvas with its delete and view buttons, the divert buttons' captions);
// and the pop-up's "Edit Diversion" of a unit that no diversion leaves. All
// offscreen, through the menu items, the pop-up and the buttons.
#include "farmexample.h"
#include "mainwindowfixture.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "session/projectcommands.h"
#include "unitinput/ui/frmproperty.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <string_view>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class ProjectSwitchTest : public EmptyProjectFixture {
protected:
    void SetUp() override {
        EmptyProjectFixture::SetUp();
        if (HasFatalFailure()) return;
        frame = control<QGroupBox>(window.get(), "Frame1");
    }
    // Unit 3 runs into unit 5 and water diversion 20 leaves it for unit 5's
    // icon; unit 12, an exit, has no diversion.
    void plant() {
        place(3, 3, 1000, 1000, 4000, 1000, 5);
        place(5, 3, 4000, 1000, 6000, 1000);
        unitrec& d = place(20, 47, 1000, 1000, 4000, 1000, 5);
        d.startunit = 3;
        place(12, 3, 1000, 3500, 3000, 3500);
        window->sheet().Label6Click(0);
    }
    QPushButton* button(const char* name, int index = -1) {
        return control<QPushButton>(std::string_view(name) == "Command8" || std::string_view(name) == "Command9"
                                        ? static_cast<QWidget*>(window.get())
                                        : frame,
                                    name, index);
    }
    void press(const char* name, int index = -1) {
        QPushButton* b = button(name, index);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << name << "(" << index << ")";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool propertyShown() const { return window->propertyWindow() && window->propertyWindow()->isVisible(); }
    QGroupBox* frame = nullptr;
};

// The old project's controls as a user leaves them: the divert buttons name
// unit 12, diversion 20 is open beside the canvas with "delete no. 20" and
// "view 20" below it, and the pop-up of unit 12 stands open.
TEST_F(ProjectSwitchTest, ANewLoadedOrImportedProjectTakesAwayWhatNamedTheOldUnits) {
    tarven::testing::TempDir dir;
    const std::string other = dir.file("other.wwd");
    ASSERT_TRUE(saveproject(*session, other)); // an empty project
    const std::string farm = std::string(TARVEN_EXAMPLES_DIR) + "farm/farm.unt";
    const struct {
        const char* item;
        std::function<void()> answers;
    } commands[] = {
        {"cmdnew", [&] { headless.messages.answers = {platform::Answer::No, platform::Answer::Cancel}; }},
        {"cmdload",
         [&] {
             headless.files.answers = {other};
             headless.messages.answers = {platform::Answer::No};
         }},
        {"cmdimportspreadsheet", [&] { headless.files.answers = {farm}; }},
        {"cmdclearunit", [&] { headless.messages.answers = {platform::Answer::Ok}; }},
    };
    auto* label2 = control<QLabel>(window.get(), "Label2", 0);
    auto* scroll = control<QScrollBar>(window.get(), "HScroll1");
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        plant();
        rest(3000, 3500); // unit 12's end point
        ASSERT_EQ(button("Command8", 0)->text(), "divert flow from  12");
        ASSERT_EQ(button("Command8", 1)->text(), "Divert 12 to waste");
        rest(4000, 1000); // where diversion 20 ends
        ASSERT_EQ(button("Command9")->text(), "edit water diversion  20");
        press("Command9");
        ASSERT_EQ(button("Command8", 4)->text(), "delete no.  20");
        ASSERT_TRUE(button("Command8", 6)->isVisible());
        ASSERT_TRUE(propertyShown());
        click(1000, 3500);
        ASSERT_TRUE(frame->isVisible());
        ASSERT_EQ(frame->title(), "Unit  12");
        ASSERT_EQ(label2->text(), " 12");
        if (std::string_view(c.item) == "cmdnew") grabWindow(window.get(), "main-window-before-new-project");

        session->project.projectopen = 1;
        c.answers();
        control<QAction>(window.get(), c.item)->trigger();

        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(button("Command12")->text(), "Edit Diversion");
        EXPECT_FALSE(label2->isVisible());
        EXPECT_FALSE(button("Command9")->isVisible());
        EXPECT_FALSE(scroll->isVisible());
        EXPECT_FALSE(button("Command8", 4)->isVisible());
        EXPECT_FALSE(button("Command8", 6)->isVisible());
        EXPECT_FALSE(propertyShown());
        EXPECT_EQ(button("Command8", 0)->text(), "Divert from unit");
        EXPECT_EQ(button("Command8", 1)->text(), "Divert to waste");
        EXPECT_EQ(session->window.selectedunit, 0);
        EXPECT_EQ(session->window.divertsource, 0);
        EXPECT_EQ(session->window.diversionunit, 0);
        if (std::string_view(c.item) == "cmdnew") grabWindow(window.get(), "main-window-after-new-project");
        // The divert buttons name no unit any more: pressed, they open no prompt.
        press("Command8", 0);
        EXPECT_FALSE(control<QLabel>(window.get(), "Label7")->isVisible());
    }
}

TEST_F(ProjectSwitchTest, EditDiversionOpensTheDiversionLeavingThePopupsUnitOrSaysThereIsNone) {
    plant();
    // Unit 3's pop-up opens the diversion that leaves it, whatever the
    // pointer last named.
    click(1000, 1000);
    ASSERT_TRUE(frame->isVisible());
    press("Command12");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(propertyShown());
    EXPECT_EQ(session->window.selectedunit, 20);
    EXPECT_EQ(button("Command8", 4)->text(), "delete no.  20");
    EXPECT_EQ(button("Command8", 6)->text(), "view  20");
    EXPECT_EQ(button("Command9")->text(), "edit water diversion  20");
    window->propertyWindow()->hide();

    // Unit 12 has none: a message says so, nothing opens, and the pop-up
    // closes, as every command of it does.
    click(1000, 3500);
    ASSERT_TRUE(frame->isVisible());
    ASSERT_EQ(session->window.diversionunit, 20);
    press("Command12");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "Unit 12 has no flow or vent diversion to edit.");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(propertyShown());
    EXPECT_EQ(session->window.selectedunit, 12);
    EXPECT_EQ(button("Command8", 4)->text(), "delete no.  20");
    EXPECT_EQ(button("Command8", 6)->text(), "view  20");
    grabWindow(window.get(), "main-window-no-diversion");
}

// A diversion deleted after the button beside the canvas named it: the
// button goes with it, and nothing opens for the blank record.
TEST_F(ProjectSwitchTest, TheDiversionButtonOfADeletedDiversionOpensNothing) {
    plant();
    rest(4000, 1000);
    ASSERT_EQ(button("Command9")->text(), "edit water diversion  20");
    click(1750, 900); // the diversion's grab point, a quarter along it
    ASSERT_EQ(frame->title(), "Unit  20");
    press("Command11"); // "Delete line"
    ASSERT_EQ(session->project.units[20].type, 0);
    EXPECT_FALSE(button("Command9")->isVisible());
    EXPECT_EQ(session->window.diversionunit, 0);
    EXPECT_FALSE(button("Command8", 4)->isVisible());
    EXPECT_FALSE(button("Command8", 6)->isVisible());
    EXPECT_FALSE(propertyShown());
}

// A unit deleted after the window named it: through Units > "Delete a line"
// or the pop-up's "Delete line", whatever named it lets go, and the divert
// buttons, pressed, open no prompt for it.
TEST_F(ProjectSwitchTest, WhatNamedADeletedUnitLetsGoOfIt) {
    auto* label2 = control<QLabel>(window.get(), "Label2", 0);
    auto* label7 = control<QLabel>(window.get(), "Label7");
    auto* range = control<QGroupBox>(window.get(), "Frame2");
    auto menudelete = [&](int n) {
        control<QAction>(window.get(), "cmddeleteline")->trigger();
        auto* text4 = control<QLineEdit>(window.get(), "Text4");
        text4->selectAll();
        QTest::keyClicks(text4, QString::number(n));
        QTest::mouseClick(control<QPushButton>(range, "Command21"), Qt::LeftButton);
        ASSERT_EQ(session->project.units[static_cast<std::size_t>(n)].type, 0);
    };
    // Unit 12 named by the divert buttons, and its pop-up open.
    auto name12 = [&] {
        plant();
        rest(3000, 3500);
        ASSERT_EQ(button("Command8", 0)->text(), "divert flow from  12");
        ASSERT_EQ(button("Command8", 1)->text(), "Divert 12 to waste");
        click(1000, 3500);
        ASSERT_TRUE(frame->isVisible());
        ASSERT_EQ(label2->text(), " 12");
    };
    const struct {
        const char* what;
        std::function<void()> named, deleted;
    } cases[] = {
        {"the divert buttons and the pop-up, Units > Delete a line", name12, [&] { menudelete(12); }},
        {"the divert buttons, the pop-up's Delete line", name12, [&] { press("Command11"); }},
        {"the number prompt open for it",
         [&] {
             plant();
             rest(3000, 3500);
             press("Command8", 0);
             ASSERT_TRUE(label7->isVisible());
             ASSERT_EQ(label7->text(), "TRANSFER FROM UNIT  12 TO UNIT NUMBER? ");
         },
         [&] { menudelete(12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.named();
        headless.messages.shown.clear();
        c.deleted();
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(label2->isVisible());
        EXPECT_FALSE(label7->isVisible());
        EXPECT_EQ(button("Command8", 0)->text(), "Divert from unit");
        EXPECT_EQ(button("Command8", 1)->text(), "Divert to waste");
        EXPECT_EQ(session->window.divertsource, 0);
        EXPECT_EQ(session->window.selectedunit, 0);
        if (std::string_view(c.what).find("Units >") != std::string_view::npos)
            grabWindow(window.get(), "main-window-after-deleting-unit-12");
        press("Command8", 0);
        press("Command8", 1);
        EXPECT_FALSE(label7->isVisible());
        EXPECT_TRUE(headless.messages.shown.empty());
    }

    // The diversion open beside the canvas, with its property window and its
    // delete and view buttons.
    plant();
    rest(4000, 1000);
    press("Command9");
    ASSERT_TRUE(propertyShown());
    ASSERT_EQ(button("Command8", 4)->text(), "delete no.  20");
    window->propertyWindow()->hide();
    menudelete(20);
    EXPECT_FALSE(button("Command9")->isVisible());
    EXPECT_FALSE(control<QScrollBar>(window.get(), "HScroll1")->isVisible());
    EXPECT_FALSE(button("Command8", 4)->isVisible());
    EXPECT_FALSE(button("Command8", 6)->isVisible());
    EXPECT_EQ(session->window.diversionunit, 0);
}

// A diversion from a unit to a unit number that no unit holds is refused
// with a message naming the number; the unit keeps its outflow.
TEST_F(ProjectSwitchTest, ADiversionToAUnitThatDoesNotExistIsRefused) {
    plant();
    auto* label7 = control<QLabel>(window.get(), "Label7");
    auto* text3 = control<QLineEdit>(window.get(), "Text3");
    for (const char* to : {"7", "401", "5"}) {
        SCOPED_TRACE(to);
        headless.messages.shown.clear();
        rest(3000, 3500);
        press("Command8", 0);
        ASSERT_TRUE(label7->isVisible());
        text3->setText(QString::fromLatin1(to));
        QTest::mouseClick(control<QPushButton>(window.get(), "Command7"), Qt::LeftButton);
        EXPECT_FALSE(label7->isVisible());
        const unitrec& u = session->project.units[12];
        if (std::string_view(to) == "5") {
            EXPECT_TRUE(headless.messages.shown.empty());
            EXPECT_EQ(u.endunit, 5);
            EXPECT_EQ(u.divert, 1);
        } else {
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            EXPECT_EQ(headless.messages.shown[0].text,
                      std::string_view(to) == "7" ? "There is no unit 7 in this project: nothing was diverted."
                                                  : "There is no unit 401: unit numbers run from 1 to 400.");
            EXPECT_EQ(u.endunit, 12);
            EXPECT_EQ(u.divert, 0);
        }
    }
}

} // namespace
} // namespace tarven::app
