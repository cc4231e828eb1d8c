/*
 * Keeps the current cell, the selected block and an in-memory cell table consistent with each
 * other. TableGrid changes its counts first and then calls keepinside(), which clamps all four
 * stored indexes to the new size. Reads and writes outside the table fall back to an empty value
 * or do nothing.
 */
#include "platform/grid.h"

#include <algorithm>

namespace tarven::platform {

namespace {
constexpr double kDefaultWidth = 1000; // twips, a column never sized
}

bool GridControl::movecurrent(int r, int c) {
    if (!inside(r, c)) return false;
    // Only a real move raises the event; taking the same cell again still collapses the block. The
    // handler runs last, so it already sees the new position.
    const bool moved = r != row_ || c != col_;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (moved && events.rowColChange) events.rowColChange();
    return true;
}

// Clamps without raising rowColChange. The setters hold the counts at 1 or more, so no index drops
// below 0.
void GridControl::keepinside() {
    row_ = std::min(row_, rows() - 1);
    rowSel_ = std::min(rowSel_, rows() - 1);
    col_ = std::min(col_, cols() - 1);
    colSel_ = std::min(colSel_, cols() - 1);
}

void TableGrid::setRows(int n) {
    n = std::max(n, 1);
    cells_.resize(static_cast<std::size_t>(n));
    // Added rows arrive with no cells, so each row is brought to cols_ cells.
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(cols_));
    keepinside();
}

void TableGrid::setCols(int n) {
    n = std::max(n, 1);
    cols_ = n;
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(n));
    // The default fills only added columns; kept ones retain their width.
    widths_.resize(static_cast<std::size_t>(n), kDefaultWidth);
    keepinside();
}

double TableGrid::colWidth(int c) const {
    return c >= 0 && c < cols_ ? widths_[static_cast<std::size_t>(c)] : 0;
}

void TableGrid::setColWidth(int c, double twips) {
    if (c >= 0 && c < cols_) widths_[static_cast<std::size_t>(c)] = twips;
}

std::string TableGrid::text(int r, int c) const {
    return inside(r, c) ? cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].text : std::string();
}

void TableGrid::setText(int r, int c, std::string_view text) {
    if (inside(r, c)) cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].text.assign(text);
}

CellAlign TableGrid::alignment(int r, int c) const {
    return inside(r, c) ? cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].align : CellAlign::General;
}

void TableGrid::setAlignment(int r, int c, CellAlign a) {
    if (inside(r, c)) cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].align = a;
}

void TableGrid::insertRow(int r) {
    // r == rows() appends a row; row 0 can be neither displaced nor removed.
    if (r < 1 || r > rows()) return;
    std::vector<Cell> blank(static_cast<std::size_t>(cols_));
    cells_.insert(cells_.begin() + r, std::move(blank));
}

void TableGrid::removeRow(int r) {
    if (r < 1 || r >= rows()) return;
    cells_.erase(cells_.begin() + r);
    keepinside();
}

} // namespace tarven::platform
