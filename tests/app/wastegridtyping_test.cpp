// The waste grid typed on as a user types, through key events on the grid
// and its edit line.
#include "mainwindowfixture.h"

#include "core/wastegrid.h"
#include "platform/qt/qtgrid.h"
#include "session/wasteediting.h"
#include "support/numberneighbours.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tarven::app {
namespace {

class WasteGridTyping : public MainWindowFixture {
protected:
    template <class T>
    T* control(const char* name) const {
        return tarven::testing::control<T>(window.get(), name);
    }
    // Waste 1, "town sewage" of 40 L/s, in the grid opened by its menu item.
    platform::QtGrid* editwasteone() {
        Project& p = session->project;
        p.wastes[1].name = "town sewage";
        p.wastes[1].flow = 40;
        p.wastecount = 1;
        showwastes(*session);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickmenu("mnuwaste", "cmdeditwaste");
        auto* grid = control<platform::QtGrid>("Grid1");
        EXPECT_TRUE(grid && grid->isVisible());
        return grid;
    }
};

// Waste editing, typed as a user types: the first key on a chosen cell
// starts a new value (45 typed over 40 gives 45, not 4045; a name typed
// over the same name is that name), and a click in the edit line above the
// grid edits what the cell holds.
TEST_F(WasteGridTyping, TypingOnAChosenCellStartsANewValue) {
    Project& p = session->project;
    auto* grid = editwasteone();
    auto* text2 = control<QLineEdit>("Text2");
    ASSERT_TRUE(grid && text2);
    auto clickcell = [grid](int row, int col) {
        auto* table = static_cast<QTableWidget*>(grid);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row - 1, col - 1)).center());
    };
    clickcell(wasteGridFlowRow, 1);
    ASSERT_EQ(grid->row(), wasteGridFlowRow);
    QTest::keyClicks(grid, "45");
    EXPECT_EQ(grid->text(wasteGridFlowRow, 1), "45");
    EXPECT_EQ(text2->text(), "45");
    clickcell(1, 1);
    QTest::keyClicks(grid, "town sewage");
    EXPECT_EQ(grid->text(1, 1), "town sewage");

    // The edit line: a click at its end and the keys typed there change the
    // text.
    QTest::mouseClick(text2, Qt::LeftButton, {}, QPoint(text2->width() - 4, text2->height() / 2));
    QTest::keyClicks(text2, " east");
    EXPECT_EQ(grid->text(1, 1), "town sewage east");
    QApplication::processEvents();
    tarven::testing::grabWindow(window.get(), "waste-grid-typed-over");

    QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton); // "Return from waste edit"
    EXPECT_FLOAT_EQ(p.wastes[1].flow, 45);
    EXPECT_EQ(p.wastes[1].name.trimmed(), "town sewage east");
}

// A flow typed key by key that the waste cannot hold, and "Return from
// waste edit" pressed: the message names the waste and the row, the grid
// stays open and the waste keeps its flow; the flow range's end, typed over
// it, is stored as the record holds it.
TEST_F(WasteGridTyping, AFlowTheWasteCannotHoldIsRefusedByItsRow) {
    Project& p = session->project;
    auto* grid = editwasteone();
    ASSERT_TRUE(grid);
    auto* table = static_cast<QTableWidget*>(grid);
    const QPoint flowcell = table->visualItemRect(table->item(wasteGridFlowRow - 1, 0)).center();
    struct Case {
        std::string typed;
        std::string said;
    };
    std::vector<Case> refused = {{"1.0000001e20", "waste 1: field flow (l/s) value 1.0000001e20 is above 1e+20 L/s"}};
    for (const std::string& t : tarven::testing::nonumbertexts)
        refused.push_back({t, "waste 1: field flow (l/s) text \"" + t + "\" is not a number"});
    for (const auto& t : tarven::testing::toosmalltexts)
        refused.push_back({t.text, "waste 1: field flow (l/s) text \"" + t.text + "\" " + tarven::testing::toosmallwhy});
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, flowcell);
        QTest::keyClicks(grid, QString::fromStdString(c.typed));
        ASSERT_EQ(grid->text(wasteGridFlowRow, 1), c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton); // "Return from waste edit"
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  c.said + "\nNothing was stored: correct the cells and return again.");
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(p.wastes[1].flow, 40.0f);
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, flowcell);
    QTest::keyClicks(grid, "1e20");
    headless.messages.shown.clear();
    QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(p.wastes[1].flow, 1e20f);
}

} // namespace
} // namespace tarven::app
