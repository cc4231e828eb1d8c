// The walk-through window as a user drives it: offscreen, through its real
// boxes, labels, lists and buttons; grabbed at its default size with no
// caption cut.
#include "guidance/ui/frmwalk.h"
#include "support/numberneighbours.h"
#include "support/qtapp.h"
#include "support/windowtest.h"
#include "walkfixture.h"

#include "core/textutil.h"
#include "core/wastegrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace tarven;
using namespace tarven::guidance;
using tarven::testing::control;

namespace {

// Puts a shown FrmWalk on top of the session that WalkSession sets up. A test clicks the window's
// controls by name and index, then checks three places for the result: the widgets themselves, the
// units in the session, and the messages, sheets and close calls recorded along the way. Control
// indexes count from 0 while units count from 1, so row index 4 is unit 5.
class WalkWindow : public tarven::testing::WalkSession {
protected:
    void SetUp() override {
        // Qt cannot build a widget without an application object, so this has to come before the
        // window is made.
        tarven::testing::testApplication();
        WalkSession::SetUp();
        window = new ui::FrmWalk(session, recording());
        window->show();
    }
    // The QPointer turns null when the window is destroyed, and deleting null does nothing, so a
    // test may end with the window already gone.
    void TearDown() override { delete window.data(); }

    // The default index of -1 is for controls that stand alone, such as List1; the repeated ones,
    // such as Text1 or Command10, are picked by their index.
    template <class T>
    T* child(const char* name, int index = -1) {
        return control<T>(window, name, index);
    }
    // Asking for QAbstractButton lets one helper press both push buttons and check boxes.
    void click(const char* name, int index = -1) { QTest::mouseClick(child<QAbstractButton>(name, index), Qt::LeftButton); }
    // A list item is not a widget, so the click is sent to the list's viewport at the middle of
    // the item's rectangle. The list is scrolled first because a row out of view has its rectangle
    // outside the viewport, where the click would miss it.
    void clickItem(QListWidget* list, int row) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(list->isVisible());
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    QPointer<ui::FrmWalk> window;
};

// Every shown label and button of the window shows its whole caption.
void expectNoCaptionCut(QWidget* w) {
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // A wrapped label's needed size depends on the width it is given, so it cannot be measured
        // by the unbounded rectangle used below.
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
        // The rectangle is far larger than a caption needs, so nothing is constrained by it. Line
        // breaks in the text still count, which gives the widest line and the height of all lines
        // together.
        const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, l->text());
        EXPECT_GE(l->contentsRect().width(), need.width()) << l->objectName().toStdString();
        EXPECT_GE(l->contentsRect().height(), need.height()) << l->objectName().toStdString();
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        // The width is held to the preferred size, since a narrower button would cut its caption,
        // while the height only has to reach the minimum hint.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << b->text().toStdString();
    }
    std::vector<QWidget*> shown;
    // findChildren also returns nested widgets. Only direct children are kept, because their
    // geometry is in the coordinates of w and can be compared with its rectangle and with each
    // other.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisible() && c->parentWidget() == w) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
            // Only labels and buttons go into the overlap check; edit boxes and lists are merely
            // required to lie inside the window.
            if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)) shown.push_back(c);
        }
    // Captions do not cover each other.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
}

TEST_F(WalkWindow, DefaultSizeShowsEveryCaptionWhole) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Walk through new project creation steps"));
    EXPECT_EQ(child<QLabel>("Label6", 0)->text(), QStringLiteral("unit type unknown, enter a unit number on left."));
    EXPECT_EQ(child<QLineEdit>("Text1", 9)->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QListWidget>("List1")->isVisible());
    EXPECT_FALSE(child<QPushButton>("Command11")->isVisible());
    EXPECT_EQ(child<QPushButton>("Command2", 1)->toolTip(),
              QStringLiteral("This will open a special waste spreadsheet.  You will then return here."));
    expectNoCaptionCut(window);
    tarven::testing::grabWindow(window, "frmwalk");
}

TEST_F(WalkWindow, AutoConfiguredMunicipalPlantBecomesSixLinkedUnitsInALine) {
    // The answers are queued before the click, because the message boxes are answered from this
    // list while the click is being handled.
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Ok};
    click("Command8");
    EXPECT_EQ(child<QLabel>("Label6", 9)->text(), QStringLiteral("Auto configure.........."));
    clickItem(child<QListWidget>("List1"), 0);
    EXPECT_FALSE(child<QListWidget>("List1")->isVisible());
    // Choosing a train fills the rows: Text1 holds the type number and the Label6 of the same
    // index its name. The leading space here and the trailing one in the label below are part of
    // the text compared.
    EXPECT_EQ(child<QLineEdit>("Text1", 5)->text(), QStringLiteral(" 32"));
    EXPECT_EQ(child<QLabel>("Label6", 3)->text(), QStringLiteral("aerated_trench "));

    click("Check1");
    EXPECT_TRUE(child<QCheckBox>("Check1")->isChecked());
    ASSERT_EQ(session.project.unitcount, 6);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(unit(k).sheet, 1);
        EXPECT_EQ(unit(k).ystart, unit(1).ystart);
        // Each unit links to the next one and the last links to itself: unit 3 has endunit 4, unit
        // 6 has endunit 6.
        EXPECT_EQ(unit(k).endunit, k < 6 ? k + 1 : 6);
        if (k > 1) {
            EXPECT_GT(unit(k).xstart, unit(k - 1).xstart);
        }
        if (k < 6) {
            // Neighbours share an x position: a unit's line ends exactly where the next unit
            // starts.
            EXPECT_EQ(unit(k).xend, unit(k + 1).xstart);
        }
    }
    EXPECT_TRUE(child<QPushButton>("Command11")->isVisible());
    EXPECT_TRUE(child<QLineEdit>("Text2")->isVisible());
    expectNoCaptionCut(window);
    tarven::testing::grabWindow(window, "frmwalk-built");

    click("Command12");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(session.window.redrawpending, 1);
}

TEST_F(WalkWindow, WasteButtonGivesEachWasteOnce) {
    // The surface biotreatment train puts waste 1 on unit 1. Doing what the
    // window asks (press the Waste button of the unit the waste enters) and
    // choosing waste 1 there again, or on another unit, adds nothing.
    refreshgrid(headlessview().wastegrid, {});
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Ok};
    click("Command8");
    clickItem(child<QListWidget>("List1"), 2);
    ASSERT_EQ(unit(1).waste, 1);
    EXPECT_NE(headless.messages.shown.back().text.find("units 4 and 5"), std::string::npos);

    // Cleared so that the counts below cover only the refusals: one after the first repeat, two
    // after the second, and still two once other wastes are accepted.
    headless.messages.shown.clear();
    click("Command10", 0);
    clickItem(child<QListWidget>("List3"), 0);
    EXPECT_FALSE(child<QListWidget>("List3")->isVisible());
    EXPECT_EQ(unit(1).waste, 1);
    EXPECT_EQ(unit(1).waste2, 0);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "Waste 1 already enters unit 1; a waste enters the train once.");

    click("Command10", 3);
    clickItem(child<QListWidget>("List3"), 0);
    // Zero means that no waste enters the unit, so the refused choice left unit 4 untouched.
    EXPECT_EQ(unit(4).waste, 0);
    EXPECT_EQ(headless.messages.shown.size(), 2u);

    // Another waste is added where it is chosen.
    click("Command10", 3);
    clickItem(child<QListWidget>("List3"), 1);
    EXPECT_EQ(unit(4).waste, 2);
    // Unit 1 already holds waste 1, so the chosen waste 3 goes into waste2 and the first entry
    // stays.
    click("Command10", 0);
    clickItem(child<QListWidget>("List3"), 2);
    EXPECT_EQ(unit(1).waste, 1);
    EXPECT_EQ(unit(1).waste2, 3);
    EXPECT_EQ(headless.messages.shown.size(), 2u);
    expectNoCaptionCut(window);
    tarven::testing::grabWindow(window, "frmwalk-biotreatment");
}

TEST_F(WalkWindow, TypeListFromTheRowLabelAndTypedNumbers) {
    QTest::mouseClick(child<QLabel>("Label6", 2), Qt::RightButton);
    QListWidget* list2 = child<QListWidget>("List2");
    ASSERT_TRUE(list2->isVisible());
    // List2 has a row for type 0, so the row number equals the type number.
    clickItem(list2, 21);
    EXPECT_FALSE(list2->isVisible());
    EXPECT_EQ(child<QLineEdit>("Text1", 2)->text(), QStringLiteral(" 21"));
    EXPECT_EQ(child<QLabel>("Label6", 2)->text().trimmed(), QString::fromStdString(tarven::testing::typecaption(21)));
    EXPECT_EQ(unit(3).type, 21);

    QLineEdit* box = child<QLineEdit>("Text1", 4);
    box->setFocus();
    box->selectAll();
    // The 5 alone is in range, but the second key makes 50, above the limit of 49; the box falls
    // back to 0 and the label gives the reason.
    QTest::keyClicks(box, "50");
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>("Label6", 4)->text(), QStringLiteral("the number must be 1 through 49"));
    expectNoCaptionCut(window);
}

// A row's number is judged whole when it is used, not on each key: typing
// "-1" passes "-", which is left alone, and "12abc", "2.5" or "1e-400" typed
// key by key are refused by "Edit properties" and by the completed check,
// naming the row, with no sheet shown and no unit made (once "12abc" edited
// a type 12 and "1e-400" a type 0).
TEST_F(WalkWindow, TypeNumbersAreReadWholeWhenTheRowIsUsed) {
    QLineEdit* box = child<QLineEdit>("Text1", 4);
    auto type = [&](const std::string& text) {
        box->setFocus();
        box->selectAll();
        // The Delete key empties the box even when the text is empty, as keyClicks would then send
        // nothing and leave the old number standing.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    };
    type("-");
    EXPECT_EQ(box->text(), QStringLiteral("-"));
    EXPECT_EQ(child<QLabel>("Label6", 4)->text(), QString());
    QTest::keyClicks(box, "1");
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>("Label6", 4)->text(), QStringLiteral("the number must be 1 through 49"));

    const std::string row = "\"number (1-49) of unit 5\": ";
    struct Case {
        std::string typed;
        // Holds only the part shared by both refusals; each check below adds its own ending about
        // editing or making units.
        std::string said; // empty: taken
        std::size_t sheets; // sheets shown once taken
    };
    // 9 and 49 each open one sheet, whereas 0, -0 and an empty box open none and say nothing.
    std::vector<Case> cases = {
        {"9", "", 1},     {"49", "", 1},   {"0", "", 0}, {"-0", "", 0}, {"", "", 0},
        {"2.5", row + "value 2.5 is not a whole number", 0},
        {"abc", row + "text \"abc\" is not a number", 0},
    };
    for (const std::string& t : tarven::testing::nonumbertexts)
        cases.push_back({t, row + "text \"" + t + "\" is not a number", 0});
    for (const auto& t : tarven::testing::toosmalltexts)
        cases.push_back({t.text, row + "text \"" + t.text + "\" " + tarven::testing::toosmallwhy, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        // Shows that the text survived being typed key by key; without that the refusals below
        // would be about some other text.
        ASSERT_EQ(box->text().toStdString(), c.typed);
        sheets.clear();
        headless.messages.shown.clear();
        click("Command1", 4);
        if (c.said.empty()) {
            // The streamed text is evaluated only when the expectation fails, and then the list
            // has a first message to read.
            EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown[0].text;
            EXPECT_EQ(sheets.size(), c.sheets);
            continue;
        }
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, c.said + "; no unit was edited.");
        EXPECT_TRUE(sheets.empty());
        // Nor is a train built on it.
        headless.messages.shown.clear();
        // Starts from zero units so that the count checked at the end proves the refusal made
        // none.
        session.project.unitcount = 0;
        click("Check1");
        // The refused check box is cleared again, so the next case's click starts from the same
        // unchecked state.
        EXPECT_FALSE(child<QCheckBox>("Check1")->isChecked());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, c.said + "; no unit was made.");
        EXPECT_EQ(session.project.unitcount, 0);
    }
}

TEST_F(WalkWindow, StepBoxesExcludeEachOtherAndButtonsReachTheHooks) {
    click("Check2");
    click("Check3");
    EXPECT_FALSE(child<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("Check3")->isChecked());

    click("Command7", 1);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].caption, "general defaults 2");

    QTest::keyClicks(child<QLineEdit>("Text1", 0), "9");
    click("Command1", 0);
    ASSERT_EQ(sheets.size(), 2u);
    // The first 14 characters are exactly "type 9 caption"; whatever follows in the caption is not
    // checked.
    EXPECT_EQ(sheets[1].caption.substr(0, 14), "type 9 caption");

    refreshgrid(headlessview().wastegrid, {});
    click("Command10", 0);
    clickItem(child<QListWidget>("List3"), 4);
    EXPECT_EQ(unit(1).waste, 5);
    EXPECT_FALSE(child<QListWidget>("List3")->isVisible());

    headless.messages.shown.clear();
    click("Command9");
    ASSERT_EQ(headless.messages.shown.size(), 3u);
    EXPECT_EQ(headless.messages.shown[1].text.substr(0, 6), "Hint2:");
}

} // namespace
