// The grid control: the table model and the table widget keep the same
// cells, headers, current cell, selected block and events.
#include "platform/grid.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/twips.h"
#include "support/qtapp.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarven::platform {
namespace {

// Both implementations, so every case runs on each.
class GridTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            tarven::testing::testApplication();
            grid = std::make_unique<QtGrid>();
        } else {
            grid = std::make_unique<TableGrid>();
        }
        grid->setRows(5);
        grid->setCols(4);
    }
    std::unique_ptr<GridControl> grid;
};

TEST_P(GridTest, CellsHeadersAndBounds) {
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cols(), 4);
    grid->setText(0, 0, "corner");
    grid->setText(0, 2, "header");
    grid->setText(3, 0, "label");
    grid->setText(4, 3, "last");
    grid->setText(2, 1, "caf\xe9"); // a code-page character
    EXPECT_EQ(grid->text(0, 0), "corner");
    EXPECT_EQ(grid->text(0, 2), "header");
    EXPECT_EQ(grid->text(3, 0), "label");
    EXPECT_EQ(grid->text(4, 3), "last");
    EXPECT_EQ(grid->text(2, 1), "caf\xe9");
    EXPECT_EQ(grid->text(1, 1), "");

    // Outside the grid nothing is read or written.
    for (auto [r, c] : {std::pair{5, 0}, {0, 4}, {-1, 1}, {1, -1}}) {
        grid->setText(r, c, "x");
        EXPECT_EQ(grid->text(r, c), "") << r << " " << c;
    }

    grid->setColWidth(0, 3400);
    grid->setColWidth(2, 1500);
    EXPECT_NEAR(grid->colWidth(0), 3400, 15);
    EXPECT_NEAR(grid->colWidth(2), 1500, 15);
    grid->setAlignment(3, 0, CellAlign::Left);
    EXPECT_EQ(grid->alignment(3, 0), CellAlign::Left);

    // Shrinking drops the cells beyond; growing again gives empty ones.
    grid->setRows(1);
    grid->setCols(1);
    grid->setRows(5);
    grid->setCols(4);
    EXPECT_EQ(grid->text(4, 3), "");
    EXPECT_EQ(grid->text(3, 0), "");
}

TEST_P(GridTest, TheCurrentCellTheBlockAndTheirEvent) {
    int changes = 0;
    grid->events.rowColChange = [&] { ++changes; };
    grid->setCurrentCell(2, 3);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(changes, 1);
    grid->setCurrentCell(2, 3);
    EXPECT_EQ(changes, 1); // no move, no event
    grid->setSelectionCorner(4, 1);
    EXPECT_EQ(grid->rowSel(), 4);
    EXPECT_EQ(grid->colSel(), 1);
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(grid->rowSel(), 1); // the block collapses to the new cell
    grid->setCurrentCell(9, 1);
    EXPECT_EQ(grid->row(), 1);
    grid->setCurrentCell(0, 2); // a header cell may be current
    EXPECT_EQ(grid->row(), 0);
    EXPECT_EQ(changes, 3);

    grid->setCurrentCell(4, 2);
    grid->setRows(3);
    EXPECT_EQ(grid->row(), 2);
}

TEST_P(GridTest, InsertingAndRemovingRows) {
    for (int r = 1; r < 5; ++r) grid->setText(r, 1, "row " + std::to_string(r));
    grid->insertRow(2);
    EXPECT_EQ(grid->rows(), 6);
    EXPECT_EQ(grid->text(2, 1), "");
    EXPECT_EQ(grid->text(3, 1), "row 2");
    grid->removeRow(1);
    EXPECT_EQ(grid->text(1, 1), "");
    EXPECT_EQ(grid->text(4, 1), "row 4");
    grid->removeRow(0); // the header row stays
    grid->removeRow(5);
    EXPECT_EQ(grid->rows(), 5);
}

INSTANTIATE_TEST_SUITE_P(Implementations, GridTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TableWidget" : "TableModel"; });

TEST(QtGrid, TheHeadersStayInViewAndRaiseTheEvents) {
    tarven::testing::testApplication();
    QtGrid grid;
    grid.setRows(112);
    grid.setCols(101);
    grid.setColWidth(0, 3400);
    grid.setText(0, 0, "All compound concentrations in ppm");
    grid.setText(0, 1, "waste  1");
    grid.setText(11, 0, "benzene");
    grid.resize(600, 300);
    grid.show();
    EXPECT_EQ(grid.verticalHeader()->width(), twipsToPixels(3400));
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "waste  1");
    EXPECT_EQ(grid.verticalHeaderItem(10)->text(), "benzene");
    EXPECT_EQ(grid.findChild<QLabel*>("GridCorner")->text(), "All compound concentrations in ppm");

    // A click moves the current cell; a double click on a row label is a
    // double click in that row at column 1.
    int moved = 0, doubled = 0;
    grid.events.rowColChange = [&] { ++moved; };
    grid.events.dblClick = [&] { ++doubled; };
    grid.QTableWidget::setCurrentCell(3, 4);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 5);
    EXPECT_EQ(moved, 1);
    const int y = grid.verticalHeader()->sectionViewportPosition(10) + 2;
    QTest::mouseDClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, y));
    EXPECT_EQ(doubled, 1);
    EXPECT_EQ(grid.row(), 11);
    EXPECT_EQ(grid.col(), 1);

    // Keys reach the key-down handler with their codes and Shift state.
    std::vector<std::pair<int, int>> keys;
    grid.events.keyDown = [&](int code, int shift) { keys.push_back({code, shift}); };
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Home);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(key::del, shiftMask));
    EXPECT_EQ(keys[1], std::make_pair(key::home, 0));
}

} // namespace
} // namespace tarven::platform
