// The main window's unit-range dialog, its flowsheet printing and sheet
// pictures, and the readout of the display modes, driven offscreen through
// the menu items and buttons a user presses.
#include "mainwindowfixture.h"
#include "support/numberneighbours.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "platform/qt/twips.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

// Sets up four units in a row on sheet 1, numbered from 1, so that each test knows the answer to
// every unit number it types. Tests reach controls by name through control() and read outcomes
// from the session's project and from the headless printer, files and messages.
class RangeCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below could use a window that was not made.
        if (HasFatalFailure()) return;
        window->endProgram = [] {};
        // Printing goes to the fixture's own printer, whose documents the flowsheet test counts
        // afterwards.
        window->setPrinter(&headless.printer);
        window->sheet().clearscr();
        // Unit n runs from x 1000n to 1000n + 1000 at y 2000, so unit 2 spans 2000 to 3000 and
        // ends where unit 3 starts. Unit 4 names itself as its end unit, which makes it the exit,
        // and unit 1 has start unit 0.
        for (int n = 1; n <= 4; ++n) {
            unitrec& u = session->project.units[static_cast<std::size_t>(n)];
            u.type = 5;
            u.sheet = 1;
            u.name = "line " + std::to_string(n);
            u.xstart = static_cast<std::int16_t>(1000 * n), u.ystart = 2000;
            u.xend = static_cast<std::int16_t>(1000 * n + 1000), u.yend = 2000;
            u.endunit = static_cast<std::int16_t>(n < 4 ? n + 1 : n);
            u.startunit = static_cast<std::int16_t>(n - 1);
        }
        // The units are written straight into the table, so the count has to be set by hand to
        // match them.
        session->project.unitcount = 4;
        // The index counts from 0 while a unit's sheet counts from 1, so 0 shows the sheet the
        // units lie on.
        window->sheet().Label6Click(0);
    }
    // Selecting the old text first lets the typed keys replace it. With an empty text no key is
    // sent and the old content stays.
    void type(const char* box, const std::string& text) {
        auto* t = control<QLineEdit>(window.get(), box);
        t->selectAll();
        QTest::keyClicks(t, QString::fromStdString(text));
    }

};

TEST_F(RangeCommandsTest, TheRangeDialogRunsWhatItsButtonSays) {
    auto* frame = control<QGroupBox>(window.get(), "Frame2");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    // The index tells apart menu items that share a name, as the two cmdrenumber entries do; -1
    // stands for an item without one.
    struct Item {
        const char* name;
        int index;
        const char* caption;
        const char* action;
    } items[] = {
        {"cmdaddline", -1, "Add line connecting two lines", "connect"},
        {"cmdcopyset", -1, "Copy unit set", "copy"},
        {"cmddeleteline", -1, "Delete unit line", "delete"},
        {"cmdeditunitline", -1, "Edit unit", "edit"},
        {"cmdrenumber", 0, "Renumber a unit set", "renumber"},
        {"cmdrenumber", 1, "Shrink or expand this sheet", "change size"},
        {"cmdglobbuttons", -1, "Global input options", "Apply to all"},
    };
    auto* action = control<QPushButton>(window.get(), "Command21");
    // The dialog is not closed between items, so each command must retitle a frame and a button
    // that still carry the previous command's words.
    for (const Item& it : items) {
        control<QAction>(window.get(), it.name, it.index)->trigger();
        EXPECT_TRUE(frame->isVisible()) << it.name;
        EXPECT_EQ(frame->title().toStdString(), it.caption);
        EXPECT_EQ(action->text().toStdString(), it.action);
    }
    // The option's horsepower as it is typed.
    type("Text4", "3");
    // This relies on the global options command being the last one opened by the loop. The label
    // follows the box as it is typed, before any button is pressed.
    EXPECT_EQ(control<QLabel>(window.get(), "Label11")->text().toStdString(), "option 3 hp=  40");
    QTest::mouseClick(control<QPushButton>(window.get(), "Command22"), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());

    // Connect unit 4 (an exit) to unit 1 with a new line of type 12.
    control<QAction>(window.get(), "cmdaddline")->trigger();
    type("Text4", "4");
    type("Text5", "1");
    type("Text6", "12");
    grabWindow(window.get(), "main-window-range-connect");
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    // The new line takes the next free number: four units before, so it is unit 5.
    EXPECT_EQ(session->project.unitcount, 5);
    EXPECT_EQ(session->project.units[5].type, 12);
    // A unit number the project lacks: a message, the dialog stays.
    control<QAction>(window.get(), "cmddeleteline")->trigger();
    type("Text4", "9");
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_FALSE(headless.messages.shown.empty());
    // The upper limit in the message counts the line just connected, hence 5 and not 4.
    EXPECT_EQ(headless.messages.shown.back().text, "9 is not a unit of this project: units are numbered 1 to 5.");
    type("Text4", "2");
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    // Deleting only empties the slot by setting type 0; the units after it keep their numbers
    // until the set is compressed.
    EXPECT_EQ(session->project.units[2].type, 0);

    // "compress line set" closes the gap.
    control<QAction>(window.get(), "cmdcrpmress")->trigger();
    // Of five slots, number 2 is empty, so four units remain and the former unit 3 moves down to
    // number 2.
    EXPECT_EQ(session->project.unitcount, 4);
    EXPECT_EQ(session->project.units[2].name.trimmed(), "line 3");
}

// Each box the dialog shows is read whole when its button is pressed, as
// typed key by key: a text that is no one number (once "2abc" deleted unit
// 2, "abc" named unit 0 and "75 %" shrank the sheet) or one single
// precision holds as 0 is refused naming the box, the dialog stays and
// nothing changes.
TEST_F(RangeCommandsTest, EachShownBoxIsReadWholeBeforeAnythingChanges) {
    auto* frame = control<QGroupBox>(window.get(), "Frame2");
    auto* action = control<QPushButton>(window.get(), "Command21");
    // Unlike type(), this deletes the old text with a key of its own, so an empty text really
    // leaves the box empty.
    auto retype = [&](const char* box, const std::string& text) {
        auto* t = control<QLineEdit>(window.get(), box);
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, QString::fromStdString(text));
    };
    struct Case {
        const char* command;
        int index;
        const char* box;
        const char* caption;
    } commands[] = {
        {"cmddeleteline", -1, "Text4", "unit number"},
        {"cmdaddline", -1, "Text5", "ending unit no."},
        {"cmdaddline", -1, "Text6", "unit type number: 1 to 49 or 51 to 56"},
        {"cmdrenumber", 1, "Text4", "shrinkage factor, %"},
    };
    std::vector<std::string> texts = {"abc", "2abc", "75 %", "1e39"};
    for (const std::string& t : tarven::testing::nonumbertexts) texts.push_back(t);
    for (const auto& t : tarven::testing::toosmalltexts) texts.push_back(t.text);
    const auto before = session->project.units;
    for (const Case& c : commands)
        for (const std::string& t : texts) {
            SCOPED_TRACE(std::string(c.command) + " " + c.box + " " + t);
            control<QAction>(window.get(), c.command, c.index)->trigger();
            // All three boxes first get values that would connect unit 4 to unit 1, so the text
            // put in the tested box afterwards is the only reason to refuse.
            if (std::string(c.command) == "cmdaddline") {
                retype("Text4", "4");
                retype("Text5", "1");
                retype("Text6", "12");
            }
            retype(c.box, t);
            // Messages of earlier rounds are dropped so that the count below proves this press
            // gave exactly one.
            headless.messages.shown.clear();
            QTest::mouseClick(action, Qt::LeftButton);
            EXPECT_TRUE(frame->isVisible());
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            // The reason is picked from the text's spelling: 1e39 exceeds the largest single,
            // about 3.4e38, and a leading "1e-" marks a value too small. A too-small text spelled
            // another way would be matched with the wrong reason here.
            const std::string why = t == "1e39"                          ? "is beyond single precision"
                                    : t.starts_with("1e-") ? tarven::testing::toosmallwhy
                                                           : "is not a number";
            EXPECT_EQ(headless.messages.shown[0].text,
                      "\"" + std::string(c.caption) + "\": text \"" + t + "\" " + why + "; nothing was changed.");
            EXPECT_TRUE(session->project.units == before);
            // The refused dialog is still open, so it is closed here and the next round opens its
            // command afresh.
            QTest::mouseClick(control<QPushButton>(window.get(), "Command22"), Qt::LeftButton);
        }
    // The number itself is taken: unit 2 is deleted.
    control<QAction>(window.get(), "cmddeleteline")->trigger();
    retype("Text4", "2");
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(session->project.units[2].type, 0);
}

TEST_F(RangeCommandsTest, FlowsheetPrintingAndPicturesFromTheViewMenu) {
    control<QAction>(window.get(), "cmdflowsheet")->trigger();
    ASSERT_EQ(headless.printer.documents.size(), 1u);
    EXPECT_EQ(headless.printer.documents[0].pages.size(), 1u);
    EXPECT_TRUE(headless.printer.documents[0].ended);

    tarven::testing::TempDir dir;
    // Both answers are queued before the menu item is triggered, because trigger() runs the
    // command, dialogs included, before it returns.
    headless.files.answers.push_back(dir.file("plant.bmp"));
    headless.messages.answers.push_back(platform::Answer::Ok);
    control<QAction>(window.get(), "cmdsavegraph")->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir.file("plant1.bmp")));
    // One entry in the folder means that neither plant.bmp itself nor a picture of a further sheet
    // was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(RangeCommandsTest, TheReadoutOfAModeChosenFromTheMenu) {
    auto* canvas = control<QWidget>(window.get(), "Picture1");
    auto* label1 = control<QLabel>(window.get(), "Label1");
    const platform::TwipScale& k = window->scale();
    control<QAction>(window.get(), "cmdwastenumb")->trigger();
    // Unit 2 starts at 2000, 2000, so a pointer 50 twips off in both directions still has to find
    // it.
    QTest::mouseMove(canvas, QPoint(k.px(2050), k.px(2050)));
    QApplication::processEvents();
    ASSERT_TRUE(label1->isVisible());
    EXPECT_EQ(label1->text().toStdString(), "unit 2 to 3\nwaste1: 0\nwaste2: 0\nwaste3: 0");
    // The input values: a label of its own at the canvas's corner.
    control<QAction>(window.get(), "cmdspeds", 0)->trigger();
    QTest::mouseMove(canvas, QPoint(k.px(3050), k.px(2040)));
    QApplication::processEvents();
    EXPECT_EQ(label1->font().family(), QStringLiteral("DejaVu Sans Mono"));
    // The label is placed against the canvas corner, one twip in, and not beside the pointer as it
    // rests on unit 3.
    EXPECT_EQ(label1->geometry().topLeft(), canvas->pos() + QPoint(k.px(1), k.px(1)));
    EXPECT_TRUE(label1->text().startsWith(QLatin1Char('\n')));
    // One row per parameter of the type's list: caption and value.
    EXPECT_NE(label1->text().indexOf(QStringLiteral("\nwater temperature, C                   0\n")), -1)
        << label1->text().toStdString();
}

} // namespace
} // namespace tarven::app
