/*
 * Shows a grid whose row 0 and column 0 are headings on a QTableWidget, which keeps headings apart
 * from cells. Cell (r, c) lies at (r - 1, c - 1) of the table, the headings are header items, and
 * a label stands for cell (0, 0). The user's moves and selections arrive as Qt signals and are
 * passed to the GridControl side; the program's own changes set syncing_ while they touch the
 * table, so that those signals are ignored. Keys, clicks and focus go to the callbacks in events
 * where one is set.
 */
#include "platform/qt/qtgrid.h"

#include "platform/qt/qtplatform.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace tarven::platform {

namespace {

Qt::Alignment qtAlign(CellAlign a) {
    switch (a) {
    case CellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::Centre: return Qt::AlignCenter;
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    // General has no look of its own here and is shown like Left.
    case CellAlign::General: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The key code of a key event, as the key-down handlers number keys.
int keyDownCode(const QKeyEvent* e) {
    // Qt numbers letters and digits by their ASCII capitals, so they pass unchanged; function keys
    // count from 112, which makes F5 116. A result of 0 means that keyDown is not called.
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::backspace;
    case Qt::Key_Tab: return key::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::enter;
    case Qt::Key_Escape: return key::escape;
    case Qt::Key_PageUp: return key::pageUp;
    case Qt::Key_PageDown: return key::pageDown;
    case Qt::Key_End: return key::end;
    case Qt::Key_Home: return key::home;
    case Qt::Key_Left: return key::left;
    case Qt::Key_Up: return key::up;
    case Qt::Key_Right: return key::right;
    case Qt::Key_Down: return key::down;
    case Qt::Key_Insert: return key::insert;
    case Qt::Key_Delete: return key::del;
    default: return 0;
    }
}

int keyShiftState(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= shiftMask;
    if (e->modifiers() & Qt::ControlModifier) s |= ctrlMask;
    if (e->modifiers() & Qt::AltModifier) s |= altMask;
    return s;
}

int keyPressCode(const QKeyEvent* e) {
    // Delete types no character; the handlers hear of it through keyDownCode alone.
    if (e->key() == Qt::Key_Delete) return 0;
    // Ctrl with a letter types its control character (Ctrl+X is 24), as
    // every platform's text of the key does not say.
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    // Ctrl together with Alt is excluded above because AltGr can be reported that way; such a key
    // goes by its text below.
    if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return e->key() - Qt::Key_A + 1;
    if (e->text().isEmpty()) return 0;
    const std::string typed = fromQString(e->text());
    // The cast keeps bytes above 127 positive: 0xE4 becomes 228, not -28 where char is signed.
    const int code = typed.empty() ? 0 : static_cast<unsigned char>(typed[0]);
    return code == 127 ? 0 : code;
}

QtGrid::QtGrid(QWidget* parent) : QTableWidget(parent) {
    // Cells are edited through the key-press handler and the window's editor line.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One unbroken block is all that a current cell and an opposite corner can describe.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as high as a line of the grid's font, as a spreadsheet shows them.
    verticalHeader()->setMinimumSectionSize(0);
    // The height is in pixels: a font 16 pixels high gives rows of 20. The minimum is lowered
    // first so that it cannot hold the rows higher.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table has no item for its corner, so this label carries the text; mouse events pass
    // through it to what lies below.
    corner_ = new QLabel(this);
    corner_->setObjectName(QStringLiteral("GridCorner"));
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    corner_->setAutoFillBackground(true);
    corner_->setIndent(2);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // Qt reports -1 when there is no current cell.
        if (syncing_ || r < 0 || c < 0) return;
        movecurrent(r + 1, c + 1);
    });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (syncing_) return;
        for (const QTableWidgetSelectionRange& s : selectedRanges()) {
            const int top = s.topRow() + 1, bottom = s.bottomRow() + 1;
            const int left = s.leftColumn() + 1, right = s.rightColumn() + 1;
            // A Qt range does not tell where the selection began, so the range that holds the
            // current cell is looked for.
            if (row() < top || row() > bottom || col() < left || col() > right) continue;
            // The corner is the one opposite the current cell: in rows 2 to 5 and columns 2 to 4,
            // current cell (2, 2) gives (5, 4), and (5, 4) gives (2, 2). The base method is called
            // directly, so the table's selection is not set again from within its own signal.
            GridControl::setSelectionCorner(row() == top ? bottom : top, col() == left ? right : left);
            return;
        }
    });
    // A double click on a row's header cell is a double click in the row, at column 1.
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
        setCurrentCell(logical + 1, 1);
        if (events.dblClick) events.dblClick();
    });
    placeCorner();
}

// Null for a position outside the grid, for the corner, and for a cell that has no item yet
// because nothing was written to it.
QTableWidgetItem* QtGrid::item(int r, int c) const {
    if (!inside(r, c)) return nullptr;
    if (r == 0 && c == 0) return nullptr;
    if (r == 0) return horizontalHeaderItem(c - 1);
    if (c == 0) return verticalHeaderItem(r - 1);
    return QTableWidget::item(r - 1, c - 1);
}

// Items come into being with the first write to a cell; the table owns them from then on. The
// corner gives null, so callers treat it separately.
QTableWidgetItem* QtGrid::makeItem(int r, int c) {
    if (QTableWidgetItem* it = item(r, c)) return it;
    if (!inside(r, c) || (r == 0 && c == 0)) return nullptr;
    auto* it = new QTableWidgetItem;
    if (r == 0) {
        setHorizontalHeaderItem(c - 1, it);
    } else if (c == 0) {
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setVerticalHeaderItem(r - 1, it);
    } else {
        QTableWidget::setItem(r - 1, c - 1, it);
    }
    return it;
}

void QtGrid::setRows(int n) {
    // The count includes the heading row: 3 makes two table rows, and 0 or less is taken as 1, the
    // heading alone.
    setRowCount(std::max(n, 1) - 1);
    keepinside();
}

void QtGrid::setCols(int n) {
    setColumnCount(std::max(n, 1) - 1);
    keepinside();
}

void QtGrid::setScale(const TwipScale& scale) {
    std::vector<double> widths;
    // The widths are read in twips under the old scale and set again under the new one, so columns
    // keep their size in twips while their pixels change.
    for (int c = 0; c < cols(); ++c) widths.push_back(colWidth(c));
    scale_ = scale;
    for (int c = 0; c < cols(); ++c) setColWidth(c, widths[static_cast<std::size_t>(c)]);
}

double QtGrid::colWidth(int c) const {
    // Column 0 gives back exactly the twips it was given; the others are converted back from whole
    // pixels and may differ a little.
    if (c == 0) return col0Width_;
    if (c < 1 || c >= cols()) return 0;
    return scale_.twips(columnWidth(c - 1));
}

void QtGrid::setColWidth(int c, double twips) {
    if (c == 0) {
        col0Width_ = twips;
        verticalHeader()->setFixedWidth(scale_.px(twips));
        placeCorner();
    } else if (c >= 1 && c < cols()) {
        setColumnWidth(c - 1, scale_.px(twips));
    }
}

std::string QtGrid::text(int r, int c) const {
    if (r == 0 && c == 0) return fromQString(corner_->text());
    const QTableWidgetItem* it = item(r, c);
    // A cell without an item reads as empty, and reading does not create one.
    return it ? fromQString(it->text()) : std::string();
}

void QtGrid::setText(int r, int c, std::string_view text) {
    if (r == 0 && c == 0) {
        corner_->setText(toQString(std::string(text)));
        return;
    }
    if (QTableWidgetItem* it = makeItem(r, c)) it->setText(toQString(std::string(text)));
}

CellAlign QtGrid::alignment(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    if (!it) return CellAlign::General;
    // The value also holds vertical flags, so single horizontal bits are tested instead of
    // comparing the whole.
    const int a = it->textAlignment();
    if (a & Qt::AlignHCenter) return CellAlign::Centre;
    if (a & Qt::AlignRight) return CellAlign::Right;
    if (a & Qt::AlignLeft) return CellAlign::Left;
    return CellAlign::General;
}

void QtGrid::setAlignment(int r, int c, CellAlign a) {
    if (QTableWidgetItem* it = makeItem(r, c)) it->setTextAlignment(qtAlign(a));
}

void QtGrid::setCurrentCell(int r, int c) {
    if (!inside(r, c)) return;
    // The table cannot make a heading its current cell, so a heading position is passed to
    // movecurrent() alone.
    if (r >= 1 && c >= 1) {
        // Without the flag the table's signal would call movecurrent() as well, before the call
        // below.
        syncing_ = true;
        QTableWidget::setCurrentCell(r - 1, c - 1);
        syncing_ = false;
    }
    movecurrent(r, c);
}

void QtGrid::setSelectionCorner(int r, int c) {
    if (!inside(r, c)) return;
    GridControl::setSelectionCorner(r, c);
    // With the current cell or the corner in a heading, the corner is recorded but the table's
    // selection stays as it is.
    if (row() < 1 || col() < 1 || r < 1 || c < 1) return;
    syncing_ = true;
    clearSelection();
    // The corner may lie above or left of the current cell: current (5, 4) with corner (2, 2)
    // selects table rows 1 to 4 and columns 1 to 3.
    setRangeSelected(QTableWidgetSelectionRange(std::min(row(), r) - 1, std::min(col(), c) - 1,
                                                std::max(row(), r) - 1, std::max(col(), c) - 1),
                     true);
    syncing_ = false;
}

void QtGrid::insertRow(int r) {
    // A row number equal to rows() is allowed and adds a row below the last; removeRow() stops one
    // short of it, and neither touches heading row 0.
    if (r < 1 || r > rows()) return;
    QTableWidget::insertRow(r - 1);
}

void QtGrid::removeRow(int r) {
    if (r < 1 || r >= rows()) return;
    QTableWidget::removeRow(r - 1);
    keepinside();
}

void QtGrid::scrollToStart() {
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void QtGrid::setSize(double widthTwips, double heightTwips) {
    resize(scale_.px(widthTwips), scale_.px(heightTwips));
}

void QtGrid::keyPressEvent(QKeyEvent* event) {
    if (events.keyDown) {
        const int code = keyDownCode(event);
        if (code != 0) events.keyDown(code, keyShiftState(event));
    }
    // A key that yields a character ends here when a keyPress handler is set. An arrow key yields
    // 0 and goes on to the table, which moves the current cell and so reaches the signal handler
    // of the constructor.
    if (int ascii = keyPressCode(event); events.keyPress && ascii != 0) {
        events.keyPress(ascii);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void QtGrid::mousePressEvent(QMouseEvent* event) {
    // The table handles the press first, so the click handler finds the current cell already
    // moved.
    QTableWidget::mousePressEvent(event);
    if (events.click) events.click();
}

void QtGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (events.dblClick) events.dblClick();
}

void QtGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (events.gotFocus) events.gotFocus();
}

void QtGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    placeCorner();
}

void QtGrid::placeCorner() {
    const int f = frameWidth();
    // The label starts inside the frame and is as wide as the row headings and as high as the
    // column headings, so it must be placed again when the grid or column 0 changes size.
    corner_->setGeometry(f, f, verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
}

} // namespace tarven::platform
