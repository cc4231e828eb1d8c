// The grid control: a table of text cells with one fixed header row (row 0)
// and one fixed header column (column 0), column widths in twips, a current
// cell and a selected block, and the events a window hands to its handlers.
// Rows and columns are counted from 0, the headers included. The desktop
// program shows a table widget (qt/qtgrid.h); batch runs and tests use the
// plain table model TableGrid.
//
// A cell outside the grid reads as the empty text and takes no text, so no
// caller can read or write outside the table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::platform {

enum class CellAlign { General, Left, Centre, Right };

// The Shift state of a key event.
inline constexpr int shiftMask = 1;
inline constexpr int ctrlMask = 2;
inline constexpr int altMask = 4;

// Key codes of the key-down event: the codes of the desktop key constants
// (letters and digits as their upper-case character codes).
namespace key {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int pageUp = 33;
inline constexpr int pageDown = 34;
inline constexpr int end = 35;
inline constexpr int home = 36;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;
inline constexpr int del = 46;
} // namespace key

struct GridEvents {
    // A key went down: its key code and the Shift state (shiftMask, ctrlMask, altMask).
    std::function<void(int keycode, int shift)> keyDown;
    // A character was typed: its code; a handler that sets it to 0 eats the key.
    std::function<void(int& ascii)> keyPress;
    std::function<void()> dblClick;
    // A mouse button went down on a cell (after the current cell moved there).
    std::function<void()> click;
    std::function<void()> gotFocus;
    // The current cell changed, by the user or by the program.
    std::function<void()> rowColChange;
};

class GridControl {
public:
    virtual ~GridControl() = default;

    // Row and column counts, the fixed header row and column included. A
    // smaller count drops the cells beyond it; a larger one adds empty cells.
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void setRows(int n) = 0;
    virtual void setCols(int n) = 0;

    virtual double colWidth(int c) const = 0; // twips
    virtual void setColWidth(int c, double twips) = 0;

    virtual std::string text(int r, int c) const = 0;
    virtual void setText(int r, int c, std::string_view text) = 0;
    virtual CellAlign alignment(int r, int c) const = 0;
    virtual void setAlignment(int r, int c, CellAlign a) = 0;

    // The current cell; setting it collapses the selected block to it and
    // raises rowColChange when the cell changes. Cells outside the grid are
    // not taken.
    int row() const { return row_; }
    int col() const { return col_; }
    virtual void setCurrentCell(int r, int c) { movecurrent(r, c); }
    // The corner of the selected block opposite the current cell.
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    virtual void setSelectionCorner(int r, int c) {
        if (!inside(r, c)) return;
        rowSel_ = r;
        colSel_ = c;
    }

    // A new empty row before row r (1 to rows()); removing row r (1 to rows() - 1).
    virtual void insertRow(int r) = 0;
    virtual void removeRow(int r) = 0;

    virtual bool visible() const = 0;
    virtual void setVisible(bool shown) = 0;
    // Scrolls the cells back to their start: row 1 and column 1 stand first
    // in view, next to the fixed headers. A grid that shows nothing has no
    // view to scroll.
    virtual void scrollToStart() {}
    // The control's size, in twips.
    virtual void setSize(double widthTwips, double heightTwips) = 0;
    virtual void setFocus() = 0;

    GridEvents events;

    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows() && c < cols(); }

protected:
    // Takes (r, c) as the current cell with the block collapsed to it, and
    // raises rowColChange when it moved. False for a cell outside the grid.
    bool movecurrent(int r, int c);
    // Keeps the current cell and the block inside a grid that shrank.
    void keepinside();

private:
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
};

// The plain table model: the cells in memory, nothing shown.
class TableGrid : public GridControl {
public:
    TableGrid() { setRows(1); setCols(1); }

    int rows() const override { return static_cast<int>(cells_.size()); }
    int cols() const override { return cols_; }
    void setRows(int n) override;
    void setCols(int n) override;
    double colWidth(int c) const override;
    void setColWidth(int c, double twips) override;
    std::string text(int r, int c) const override;
    void setText(int r, int c, std::string_view text) override;
    CellAlign alignment(int r, int c) const override;
    void setAlignment(int r, int c, CellAlign a) override;
    void insertRow(int r) override;
    void removeRow(int r) override;
    bool visible() const override { return visible_; }
    void setVisible(bool shown) override { visible_ = shown; }
    void setSize(double widthTwips, double heightTwips) override {
        width_ = widthTwips;
        height_ = heightTwips;
    }
    void setFocus() override { if (events.gotFocus) events.gotFocus(); }
    double width() const { return width_; }
    double height() const { return height_; }

private:
    struct Cell {
        std::string text;
        CellAlign align = CellAlign::General;
    };
    std::vector<std::vector<Cell>> cells_;
    std::vector<double> widths_;
    int cols_ = 0;
    bool visible_ = false;
    double width_ = 0, height_ = 0;
};

} // namespace tarven::platform
