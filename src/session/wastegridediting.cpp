#include "session/wastegridediting.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/wastegrid.h"
#include "session/wasteediting.h"

#include <algorithm>

namespace tarven {

namespace {

using platform::GridControl;

constexpr char kNewRowCaption[] = "new compd";
constexpr char kNewCompoundName[] = "New compound";
constexpr long kNewCompoundRecord = 2; // the database record a new compound row starts from
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kCtrlX = 24;
constexpr int kCtrlY = 25;

GridControl& wastegrid(Session& s) { return s.mainview().grid(); }

// The cells, rows and compound list changed: the calculation's inputs are no
// longer what the last results were computed from.
void markchanged(Session& s) { s.project.needupdate = 1; }

// The editor takes a text; when that changes its text, its change rule
// copies it into the current cell.
void seteditor(Session& s, const std::string& text) {
    MainView& v = s.mainview();
    if (v.editorText() == text) return;
    v.setEditorText(text);
    text2change(s);
}

// The editor shows the current cell's text as it stands, after an operation
// changed cells; what is typed on the grid next is a new value.
void showcurrentcell(Session& s) {
    const GridControl& g = wastegrid(s);
    seteditor(s, g.text(g.row(), g.col()));
    s.window.celltyping = false;
}

void moverow(Session& s, int by) {
    GridControl& g = wastegrid(s);
    const int r = g.row() + by;
    if (r < 1 || r >= g.rows()) return; // the first and the last row stay where they are
    g.setCurrentCell(r, g.col());
}

// Compound slot k made a new compound: the database's template record, named.
void newcompound(Session& s, int k) {
    compoundrec c = s.databases.compounds.master(kNewCompoundRecord);
    c.name = fixedText(kNewCompoundName, compoundfield::nameWidth);
    s.project.compounds[static_cast<std::size_t>(k)] = c;
}

} // namespace

std::string copyblock(const GridControl& grid, int r1, int c1, int r2, int c2) {
    std::string out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1) out += '\t';
            out += grid.text(r, c);
        }
        out += "\r\n";
    }
    return out;
}

void pasteblock(GridControl& grid, int row, int col, std::string_view text) {
    int r = row, c = col;
    std::string field;
    bool first = true; // the field that starts the text
    auto write = [&] {
        if (!(first && field.empty()) && r <= pasteLastRow && c <= pasteLastCol) grid.setText(r, c, field);
        first = false;
        field.clear();
    };
    bool lineend = false; // the text so far ends with a line end
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        lineend = false;
        if (ch >= 16) {
            field += static_cast<char>(ch);
        } else if (ch == '\r' || ch == '\n') {
            write();
            ++r;
            c = col;
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lineend = true;
        } else { // TAB, and any other control character
            write();
            ++c;
        }
    }
    if (!lineend) write();
}

void connectwastegrid(Session& s, GridControl& grid) {
    grid.events.keyDown = [&s](int keycode, int shift) { gridkeydown(s, keycode, shift); };
    grid.events.keyPress = [&s](int& ascii) { gridkeypress(s, ascii); };
    grid.events.rowColChange = [&s] { gridrowcolchange(s); };
    grid.events.dblClick = [&s] { griddblclick(s); };
    grid.events.click = [&s] { gridclick(s); };
    grid.events.gotFocus = [] {};
}

void gridkeydown(Session& s, int keycode, int shift) {
    GridControl& g = wastegrid(s);
    const int r1 = std::min(g.row(), g.rowSel()), r2 = std::max(g.row(), g.rowSel());
    const int c1 = std::min(g.col(), g.colSel()), c2 = std::max(g.col(), g.colSel());
    if (keycode == platform::key::del && shift == 0) {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) g.setText(r, c, "");
        showcurrentcell(s);
        markchanged(s);
    } else if (keycode == platform::key::del && shift == platform::shiftMask) {
        const std::string block = copyblock(g, r1, c1, r2, c2);
        s.platform.clipboard.clear();
        s.platform.clipboard.setText(block);
        g.setCurrentCell(r2, c2);
    } else if (keycode == platform::key::home && shift == platform::shiftMask) {
        // Every row a compound may stand on, the headers and labels included.
        const std::string all = copyblock(g, 0, 0, wasteGridFieldRows + wasteGridCompounds, lastWaste);
        s.platform.clipboard.clear();
        s.platform.clipboard.setText(all);
        g.setCurrentCell(1, 1);
    } else if (keycode == platform::key::insert && shift == platform::shiftMask) {
        pasteblock(g, g.row(), g.col(), s.platform.clipboard.text());
        showcurrentcell(s);
        markchanged(s);
    }
}

void gridkeypress(Session& s, int& ascii) {
    MainView& v = s.mainview();
    GridControl& g = wastegrid(s);
    if (ascii == kEnter) {
        moverow(s, 1);
        return;
    }
    if (ascii == kBackspace) {
        // Backspace edits what the cell holds: typing goes on from there.
        std::string text = v.editorText();
        if (text.empty()) return;
        text.pop_back();
        seteditor(s, text);
    } else {
        // The first character typed on a chosen cell starts a new value, as
        // in any grid; the ones after it go on from it. The editor line
        // changes what the cell holds.
        seteditor(s, (s.window.celltyping ? g.text(g.row(), g.col()) : std::string()) + static_cast<char>(ascii));
    }
    s.window.celltyping = true;
    v.editorCursorToEnd();
}

void gridclick(Session& s) { s.window.celltyping = false; }

void gridrowcolchange(Session& s) {
    s.window.celltyping = false;
    const GridControl& g = wastegrid(s);
    const std::string text = g.text(g.row(), g.col());
    const std::size_t first = text.find_first_not_of(' ');
    seteditor(s, first == std::string::npos ? std::string() : text.substr(first));
}

void text2change(Session& s) {
    GridControl& g = wastegrid(s);
    g.setText(g.row(), g.col(), s.mainview().editorText());
}

void text2keydown(Session& s, int keycode) {
    GridControl& g = wastegrid(s);
    const int r = g.row(), c = g.col();
    const int lastrow = g.rows() - 1, lastcol = g.cols() - 1;
    switch (keycode) {
    case platform::key::down:
        if (r < lastrow) g.setCurrentCell(r + 1, c);
        break;
    case platform::key::up:
        if (r > 1) g.setCurrentCell(r - 1, c);
        break;
    case platform::key::left:
        if (c > 1) g.setCurrentCell(r, c - 1);
        break;
    case platform::key::right:
        if (c < lastcol) g.setCurrentCell(r, c + 1);
        break;
    case platform::key::home: g.setCurrentCell(1, 1); break;
    case platform::key::end: g.setCurrentCell(lastrow, lastcol); break;
    default: return;
    }
    g.setFocus();
}

void text2keypress(Session& s, int ascii) {
    s.mainview().setActiveUnitLabel(std::to_string(ascii));
    if (ascii == kEnter || ascii == kCtrlY) moverow(s, 1);
    else if (ascii == kCtrlX) moverow(s, -1);
}

void cmdshiftwaste(Session& s) { s.mainview().showShiftWaste(true); }

void text9keypress(Session& s, int ascii) {
    MainView& v = s.mainview();
    // The waste number is read whole: "3abc" names no waste.
    const double n = wholenumber(v.shiftWasteText()).value_or(0.0);
    if (!(n >= 1) || ascii != kEnter) return;
    v.showShiftWaste(false);
    GridControl& g = wastegrid(s);
    const int from = g.col();
    if (from == 0) return;
    const double to = roundhalfeven(n);
    if (to > lastWaste) return; // no such waste
    const int t = static_cast<int>(to);
    if (t == from) return;
    for (int r = 1; r <= wasteGridFieldRows + wasteGridCompounds; ++r) {
        g.setText(r, t, g.text(r, from));
        g.setText(r, from, "");
    }
    showcurrentcell(s);
    markchanged(s);
}

void cmddeletecompound(Session& s) {
    GridControl& g = wastegrid(s);
    const int r = g.row();
    if (r <= wasteGridFieldRows) return;
    if (!s.platform.messages.confirm("You will delete the entire row and its' contents.  Are you certain?",
                                     "Delete compound row"))
        return;
    const int k = r - wasteGridFieldRows;
    ListControl& list = s.mainview().list3();
    const int n = list.count();
    g.removeRow(r);
    if (k <= n) {
        list.remove(k - 1);
        auto& c = s.project.compounds;
        for (int i = k; i <= n - 1 && i < lastCompound; ++i)
            c[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i) + 1];
    }
    g.insertRow(wasteGridFieldRows + wasteGridCompounds);
    showcurrentcell(s);
    markchanged(s);
}

void cmdinsertrow(Session& s) {
    GridControl& g = wastegrid(s);
    const int r = g.row();
    if (r <= wasteGridFieldRows) return;
    const int p = r - wasteGridFieldRows;
    ListControl& list = s.mainview().list3();
    const int n = list.count();
    // The read-back reaches compounds 1 to 100 only: a row pushed past them
    // would lose its concentrations.
    if (std::max(n + 1, p) > wasteGridCompounds) {
        s.platform.messages.inform("The waste grid holds " + std::to_string(wasteGridCompounds) +
                                       " compounds, and the list would have more: no row was inserted.",
                                   "Insert row", platform::Icon::Exclamation);
        return;
    }
    auto& c = s.project.compounds;
    if (p <= n) {
        g.insertRow(r);
        g.setText(r, 0, kNewRowCaption);
        list.insert(p - 1, kNewRowCaption);
        for (int i = n + 1; i > p; --i) c[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i) - 1];
        newcompound(s, p);
    } else {
        // Below the last compound: every entry up to the chosen row is a new
        // compound on a row of its own.
        for (int q = n + 1; q <= p; ++q) {
            const int row = wasteGridFieldRows + q;
            g.setCurrentCell(row, g.col());
            g.insertRow(row);
            g.setText(row, 0, kNewRowCaption);
            list.append(kNewRowCaption);
            newcompound(s, q);
        }
    }
    showcurrentcell(s);
    markchanged(s);
}

void cmdaddwaste(Session& s) {
    s.platform.messages.inform("This feature works for all wastes with the capital letter S in the waste name.");
    GridControl& g = wastegrid(s);
    for (int w = 1; w <= lastWaste; ++w) {
        if (g.text(1, w).find('S') == std::string::npos) continue;
        g.setText(6, w, "40");
        g.setText(9, w, "10");
        g.setText(10, w, "3");
    }
    showcurrentcell(s);
    s.project.sumsvalid = 0;
    markchanged(s);
}

} // namespace tarven
