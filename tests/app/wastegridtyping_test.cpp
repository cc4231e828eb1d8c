// The waste grid typed on as a user types, through key events on the grid
// and its edit line.
#include "mainwindowfixture.h"

#include "core/wastegrid.h"
#include "platform/qt/qtgrid.h"
#include "session/wasteediting.h"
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
};

// Waste editing, typed as a user types: the first key on a chosen cell
// starts a new value (45 typed over 40 gives 45, not 4045; a name typed
// over the same name is that name), and a click in the edit line above the
// grid edits what the cell holds.
TEST_F(WasteGridTyping, TypingOnAChosenCellStartsANewValue) {
    Project& p = session->project;
    p.wastes[1].name = "town sewage";
    p.wastes[1].flow = 40;
    p.wastecount = 1;
    showwastes(*session);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clickmenu("mnuwaste", "cmdeditwaste");
    auto* grid = control<platform::QtGrid>("Grid1");
    auto* text2 = control<QLineEdit>("Text2");
    ASSERT_TRUE(grid && grid->isVisible() && text2);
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

} // namespace
} // namespace tarven::app
