// The grid control on the desktop: a table widget whose header row and
// header column are the grid's fixed row 0 and column 0 (they stay in view
// while the cells scroll), with the corner cell (0, 0) shown over the
// headers' corner. Cell texts cross in the system's code page; column widths
// are twips.
#pragma once

#include "platform/grid.h"
#include "platform/qt/twips.h"

#include <QTableWidget>

class QKeyEvent;
class QLabel;

namespace tarven::platform {

// A key event as the grid's and the text boxes' handlers take it: the key
// code of the key-down event (0 for a key without one), the Shift state, and
// the character code of the key-press event (0 when the key types none; the
// Delete key types none).
int keyDownCode(const QKeyEvent* e);
int keyShiftState(const QKeyEvent* e);
int keyPressCode(const QKeyEvent* e);

class QtGrid : public QTableWidget, public GridControl {
    Q_OBJECT
public:
    explicit QtGrid(QWidget* parent = nullptr);
    // How twips become pixels here: the classic mapping unless the window
    // that holds the grid maps with a scale of its own.
    void setScale(const TwipScale& scale);
    using GridControl::row; // the current row, not the table widget's row of an item

    int rows() const override { return rowCount() + 1; }
    int cols() const override { return columnCount() + 1; }
    void setRows(int n) override;
    void setCols(int n) override;
    double colWidth(int c) const override;
    void setColWidth(int c, double twips) override;
    std::string text(int r, int c) const override;
    void setText(int r, int c, std::string_view text) override;
    CellAlign alignment(int r, int c) const override;
    void setAlignment(int r, int c, CellAlign a) override;
    void setCurrentCell(int r, int c) override;
    void setSelectionCorner(int r, int c) override;
    void insertRow(int r) override;
    void removeRow(int r) override;
    bool visible() const override { return isVisible(); }
    void setVisible(bool shown) override { QTableWidget::setVisible(shown); }
    void scrollToStart() override;
    void setSize(double widthTwips, double heightTwips) override;
    void setFocus() override { QTableWidget::setFocus(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidgetItem* item(int r, int c) const; // the widget's item of grid cell (r, c), or null
    QTableWidgetItem* makeItem(int r, int c);    // the item, created when missing
    void placeCorner();

    TwipScale scale_;
    QLabel* corner_ = nullptr;
    double col0Width_ = 1000; // twips
    bool syncing_ = false; // the program is moving the widget's current cell
};

} // namespace tarven::platform
