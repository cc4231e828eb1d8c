// Editing inside the waste grid, on the headless main window: the keys that
// clear, copy and paste cell blocks, typing into cells and the editor line,
// moving a waste, deleting and inserting compound rows, the sewer-inlet preset.
#include "session/wastegridediting.h"

#include "core/wastegrid.h"
#include "session/wasteediting.h"
#include "sessionfixture.h"

#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace tarven {
namespace {

using Cells = std::map<std::pair<int, int>, std::string>;

class WasteGridEditing : public testing::SessionTest {
protected:
    void SetUp() override {
        testing::SessionTest::SetUp();
        listcompounds(3);
        connectwastegrid(*s, grid());
        cmdeditwaste(*s);
        s->project.needupdate = 0;
    }

    // Compounds 1 to n in the list and the grid, each concentration cell
    // "w.k" (waste w, compound k) in wastes 1 to 5.
    void listcompounds(int n) {
        view().compoundlist.clear();
        for (int k = 1; k <= n; ++k) {
            s->project.compounds[k] = testing::sampleCompound(k, static_cast<std::int16_t>(k + 10));
            view().compoundlist.append(s->project.compounds[k].name);
        }
        rebuildwastegrid(*s);
        for (int k = 1; k <= n; ++k)
            for (int w = 1; w <= 5; ++w) grid().setText(10 + k, w, std::to_string(w) + "." + std::to_string(k));
    }

    platform::TableGrid& grid() { return view().wastegrid; }

    Cells cells() {
        Cells out;
        for (int r = 0; r < grid().rows(); ++r)
            for (int c = 0; c < grid().cols(); ++c)
                if (!grid().text(r, c).empty()) out[{r, c}] = grid().text(r, c);
        return out;
    }
    // The cells that differ between two snapshots, with their new texts.
    static Cells changed(const Cells& before, const Cells& after) {
        Cells out;
        for (const auto& [at, text] : after)
            if (auto it = before.find(at); it == before.end() || it->second != text) out[at] = text;
        for (const auto& [at, text] : before)
            if (!after.count(at)) out[at] = "";
        return out;
    }

    void key(int code, int shift = 0) { gridkeydown(*s, code, shift); }
    void type(int ascii) { gridkeypress(*s, ascii); }
    void select(int r1, int c1, int r2, int c2) {
        grid().setCurrentCell(r1, c1);
        grid().setSelectionCorner(r2, c2);
    }
    std::string& clipboard() { return headless.clipboard.held; }
};

TEST_F(WasteGridEditing, APasteWritesItsFieldsCellByCellFromTheCurrentCell) {
    struct Case {
        const char* what;
        int row, col;
        std::string text;
        Cells written;
    };
    const Case cases[] = {
        {"one field, no line end", 7, 2, "1.5", {{{7, 2}, "1.5"}}},
        {"two rows ended by CR LF", 2, 3, "a\tb\r\nc\td\r\n",
         {{{2, 3}, "a"}, {{2, 4}, "b"}, {{3, 3}, "c"}, {{3, 4}, "d"}}},
        {"a leading TAB leaves the anchor", 2, 3, "\tx", {{{2, 4}, "x"}}},
        {"a leading line end leaves the anchor", 2, 3, "\r\nx", {{{3, 3}, "x"}}},
        {"an empty line empties its first cell", 11, 1, "7\r\n\r\n9\r\n", {{{11, 1}, "7"}, {{12, 1}, ""}, {{13, 1}, "9"}}},
        {"a lone LF ends a row", 2, 3, "a\tb\nc\td\n", {{{2, 3}, "a"}, {{2, 4}, "b"}, {{3, 3}, "c"}, {{3, 4}, "d"}}},
        {"a trailing TAB empties the next cell", 11, 2, "8\t", {{{11, 2}, "8"}, {{11, 3}, ""}}},
        {"leading blanks stay", 6, 1, " 25\t 3", {{{6, 1}, " 25"}, {{6, 2}, " 3"}}},
        {"past column 100 is dropped", 4, 99, "1\t2\t3\t4\r\n5\t6\t7", {{{4, 99}, "1"}, {{4, 100}, "2"}, {{5, 99}, "5"}, {{5, 100}, "6"}}},
        {"past row 111 is dropped", 110, 1, "a\r\nb\r\nc\r\nd", {{{110, 1}, "a"}, {{111, 1}, "b"}}},
        {"a CR not before LF ends the row and keeps the next character", 2, 1, "a\rb", {{{2, 1}, "a"}, {{3, 1}, "b"}}},
        {"an empty clipboard", 2, 1, "", {}},
    };
    for (const Case& c : cases) {
        grid().setText(4, 3, "keep");
        grid().setText(2, 3, "anchor");
        grid().setText(12, 1, "3");
        const Cells before = cells();
        grid().setCurrentCell(c.row, c.col);
        const Cells moved = cells(); // the current-cell change may strip the anchor's blanks
        clipboard() = c.text;
        key(platform::key::insert, platform::shiftMask);
        EXPECT_EQ(changed(moved, cells()), c.written) << c.what;
        EXPECT_EQ(grid().rows(), wasteGridRows) << c.what;
        EXPECT_EQ(grid().cols(), wasteGridCols) << c.what;
        EXPECT_EQ(grid().row(), c.row) << c.what;
        EXPECT_EQ(s->project.needupdate, 1) << c.what;
        // Put back what the case wrote.
        for (const auto& [at, text] : before) grid().setText(at.first, at.second, text);
        for (const auto& [at, text] : c.written)
            if (!before.count(at)) grid().setText(at.first, at.second, "");
        s->project.needupdate = 0;
    }
}

TEST_F(WasteGridEditing, DeleteEmptiesTheBlockAndShiftDeleteCopiesIt) {
    const char* texts[2][3] = {{"a", " b", "c"}, {"d", "e", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid().setText(2 + r, 3 + c, texts[r][c]);

    // The block counts from either corner.
    select(3, 5, 2, 3);
    key(platform::key::del, platform::shiftMask);
    EXPECT_EQ(clipboard(), "a\t b\tc\r\nd\te\t\r\n");
    EXPECT_EQ(grid().row(), 3);
    EXPECT_EQ(grid().col(), 5);
    EXPECT_EQ(s->project.needupdate, 0); // a copy changes nothing

    // Ctrl or Alt with Delete does nothing; Delete alone empties the block.
    select(2, 3, 3, 4);
    key(platform::key::del, platform::ctrlMask);
    EXPECT_EQ(grid().text(2, 3), "a");
    key(platform::key::del, 0);
    for (int r = 2; r <= 3; ++r)
        for (int c = 3; c <= 4; ++c) EXPECT_EQ(grid().text(r, c), "") << r << " " << c;
    EXPECT_EQ(grid().text(2, 5), "c");
    EXPECT_EQ(s->project.needupdate, 1);

    // What was copied pastes back where it came from.
    grid().setCurrentCell(2, 3);
    key(platform::key::insert, platform::shiftMask);
    EXPECT_EQ(grid().text(2, 3), "a");
    EXPECT_EQ(grid().text(2, 4), " b");
    EXPECT_EQ(grid().text(3, 4), "e");
}

TEST_F(WasteGridEditing, ShiftHomeCopiesEveryCompoundRow) {
    listcompounds(95);
    grid().setText(105, 4, "4.95");
    grid().setCurrentCell(30, 30);
    key(platform::key::home, platform::shiftMask);

    std::vector<std::string> lines;
    std::istringstream in(clipboard());
    for (std::string line; std::getline(in, line);) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 111u); // rows 0 to 110
    EXPECT_EQ(lines[0].substr(0, 35), "All compound concentrations in ppm\t");
    EXPECT_EQ(lines[7].substr(0, 11), "flow (l/s)\t");
    for (int k = 1; k <= 95; ++k)
        EXPECT_EQ(lines[10 + static_cast<std::size_t>(k)].substr(0, 40), s->project.compounds[k].name) << k;
    EXPECT_EQ(lines[105], s->project.compounds[95].name + "\t1.95\t2.95\t3.95\t4.95\t5.95" + std::string(95, '\t'));
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(grid().col(), 1);
}

// Typing on a chosen cell starts a new value: 45 typed over 40 gives 45,
// a name typed over a name gives the new name; the characters after the
// first go on from it. Backspace edits what the cell holds, and typing then
// goes on from what is left.
TEST_F(WasteGridEditing, TheFirstCharacterTypedOnAChosenCellStartsANewValue) {
    grid().setText(7, 2, "40");
    grid().setText(1, 2, "town sewage");
    grid().setCurrentCell(7, 2);
    EXPECT_EQ(view().editortext, "40");
    const int ends = view().editorcursorends;
    type('4');
    EXPECT_EQ(grid().text(7, 2), "4");
    type('5');
    EXPECT_EQ(grid().text(7, 2), "45");
    EXPECT_EQ(view().editortext, "45");
    EXPECT_EQ(view().editorcursorends, ends + 2);
    grid().setCurrentCell(1, 2);
    for (char c : std::string("town sewage")) type(c);
    EXPECT_EQ(grid().text(1, 2), "town sewage");

    grid().setText(11, 2, "25");
    grid().setCurrentCell(11, 2);
    type(8);
    EXPECT_EQ(grid().text(11, 2), "2");
    type('7');
    EXPECT_EQ(grid().text(11, 2), "27");
    type(8);
    type(8);
    type(8); // an empty editor: nothing
    EXPECT_EQ(grid().text(11, 2), "");
    type(13);
    EXPECT_EQ(grid().row(), 12);
    EXPECT_EQ(grid().col(), 2);
    // Enter on the last row stays there.
    grid().setCurrentCell(111, 2);
    type(13);
    EXPECT_EQ(grid().row(), 111);
}

// What makes the next character typed start a new value: another cell
// chosen, a click on the cell being typed, an operation that changed the
// cells. The editor line changes what the cell holds.
TEST_F(WasteGridEditing, AClickOrAnOperationStartsANewValueAndTheEditorLineEdits) {
    grid().setText(7, 3, "40");
    grid().setCurrentCell(7, 3);
    type('1');
    grid().events.click();
    type('4');
    type('5');
    EXPECT_EQ(grid().text(7, 3), "45");
    clipboard() = "12";
    key(platform::key::insert, platform::shiftMask);
    EXPECT_EQ(grid().text(7, 3), "12");
    type('3');
    EXPECT_EQ(grid().text(7, 3), "3");

    // The edit line: the text as it stands, the user's change kept.
    grid().setCurrentCell(7, 4);
    grid().setCurrentCell(7, 3);
    EXPECT_EQ(view().editortext, "3");
    view().editortext = "3.5";
    text2change(*s);
    EXPECT_EQ(grid().text(7, 3), "3.5");
}

TEST_F(WasteGridEditing, ArrivingAtACellStripsItsLeadingBlanks) {
    grid().setText(7, 3, "   4.5");
    grid().setCurrentCell(7, 3);
    EXPECT_EQ(view().editortext, "4.5");
    EXPECT_EQ(grid().text(7, 3), "4.5");
    // When the editor already reads the stripped text, nothing changes it.
    grid().setText(7, 4, " 4.5");
    grid().setCurrentCell(7, 4);
    EXPECT_EQ(grid().text(7, 4), " 4.5");

    // Typing in the editor line is the cell's text.
    view().editortext = "12";
    text2change(*s);
    EXPECT_EQ(grid().text(7, 4), "12");
}

TEST_F(WasteGridEditing, TheEditorLineMovesTheCurrentCellAndShowsTheCharacterCode) {
    struct Move {
        int fromrow, fromcol;
        bool keydown; // a key-down code, else a typed character
        int code;
        int row, col;
    };
    const int last = wasteGridRows - 1;
    const Move moves[] = {
        {5, 5, true, platform::key::down, 6, 5},   {last, 5, true, platform::key::down, last, 5},
        {5, 5, true, platform::key::up, 4, 5},     {1, 5, true, platform::key::up, 1, 5},
        {5, 5, true, platform::key::left, 5, 4},   {5, 1, true, platform::key::left, 5, 1},
        {5, 5, true, platform::key::right, 5, 6},  {5, 100, true, platform::key::right, 5, 100},
        {5, 5, true, platform::key::home, 1, 1},   {5, 5, true, platform::key::end, last, 100},
        {5, 5, false, 13, 6, 5},                   {last, 5, false, 13, last, 5},
        {5, 5, false, 25, 6, 5},                   {last, 5, false, 25, last, 5},
        {5, 5, false, 24, 4, 5},                   {1, 5, false, 24, 1, 5},
        {5, 5, false, 'x', 5, 5},
    };
    for (const Move& m : moves) {
        grid().setCurrentCell(m.fromrow, m.fromcol);
        if (m.keydown) text2keydown(*s, m.code);
        else text2keypress(*s, m.code);
        EXPECT_EQ(grid().row(), m.row) << m.code << " from " << m.fromrow << "," << m.fromcol;
        EXPECT_EQ(grid().col(), m.col) << m.code << " from " << m.fromrow << "," << m.fromcol;
        if (!m.keydown) {
            EXPECT_EQ(view().activeunitlabel, std::to_string(m.code));
        }
    }
    EXPECT_EQ(grid().text(5, 5), ""); // typing in the editor is the text box's own affair
}

TEST_F(WasteGridEditing, ShiftWasteMovesAColumnToTheNumberTyped) {
    for (int r = 1; r <= 13; ++r) grid().setText(r, 4, "c4." + std::to_string(r));
    grid().setText(111, 4, "not moved");
    const Cells before = cells();
    auto shift = [&](const std::string& number, int key) {
        grid().setCurrentCell(2, 4);
        cmdshiftwaste(*s);
        EXPECT_TRUE(view().shiftwasteshown);
        view().shiftwastetext = number;
        text9keypress(*s, key);
    };

    shift("no.", 13); // the initial text: nothing
    EXPECT_TRUE(view().shiftwasteshown);
    shift("9", 'x'); // only Enter acts
    EXPECT_TRUE(view().shiftwasteshown);
    shift("4", 13);
    EXPECT_FALSE(view().shiftwasteshown);
    shift("101", 13); // no such waste
    EXPECT_FALSE(view().shiftwasteshown);
    // A number followed by more, or a bare exponent, names no waste.
    for (const char* text : {"9abc", "9e", "1e-400"}) {
        shift(text, 13);
        EXPECT_TRUE(view().shiftwasteshown) << text;
    }
    EXPECT_EQ(changed(before, cells()), Cells{});
    EXPECT_EQ(s->project.needupdate, 0);

    shift("8.5", 13); // the nearest whole number, a half to the even one: 8
    for (int r = 1; r <= 13; ++r) {
        EXPECT_EQ(grid().text(r, 8), "c4." + std::to_string(r));
        EXPECT_EQ(grid().text(r, 4), "");
    }
    EXPECT_EQ(grid().text(0, 4), "waste  4");
    EXPECT_EQ(grid().text(111, 4), "not moved");
    EXPECT_EQ(s->project.needupdate, 1);
    // The editor no longer shows what the emptied cell held: typing in it
    // cannot bring the moved text back into column 4.
    EXPECT_EQ(view().editortext, "");
    int key = '7';
    gridkeypress(*s, key);
    EXPECT_EQ(grid().text(2, 4), "7");
}

TEST_F(WasteGridEditing, TheEditorFollowsTheCurrentCellThatAnOperationChanged) {
    grid().setText(12, 2, "1.25");
    auto typedafter = [&](const std::function<void()>& operation) {
        grid().setCurrentCell(12, 2);
        operation();
        view().editortext += "9"; // the user types at the end of the editor line
        text2change(*s);
        return grid().text(12, 2);
    };
    EXPECT_EQ(typedafter([&] { key(platform::key::del); }), "9");
    headless.messages.answers = {platform::Answer::Ok};
    EXPECT_EQ(typedafter([&] { cmddeletecompound(*s); }), "2.39"); // compound 3's row moved up
    EXPECT_EQ(typedafter([&] { cmdinsertrow(*s); }), "9");
    grid().setText(1, 2, "Sewer");
    grid().setCurrentCell(6, 2);
    cmdaddwaste(*s);
    EXPECT_EQ(view().editortext, "40");
}

TEST_F(WasteGridEditing, DeletingACompoundRowMovesTheCompoundsBelowUp) {
    listcompounds(5);
    const auto former = s->project.compounds;
    grid().setCurrentCell(12, 2);

    headless.messages.answers = {platform::Answer::Cancel};
    cmddeletecompound(*s);
    EXPECT_EQ(view().compoundlist.count(), 5);
    EXPECT_EQ(grid().text(12, 1), "1.2");
    EXPECT_EQ(headless.messages.shown.back().title, "Delete compound row");
    EXPECT_EQ(headless.messages.shown.back().defaultButton, platform::Answer::Cancel);

    headless.messages.answers = {platform::Answer::Ok};
    cmddeletecompound(*s);
    EXPECT_EQ(s->project.needupdate, 1);
    EXPECT_EQ(view().compoundlist.count(), 4);
    EXPECT_EQ(grid().rows(), wasteGridRows);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(s->project.compounds[k], former[k + 1]) << k;
        EXPECT_EQ(view().compoundlist.item(k - 1), former[k + 1].name) << k;
    }
    EXPECT_EQ(s->project.compounds[5], former[5]); // beyond the list
    EXPECT_EQ(grid().text(12, 0), former[3].name);
    EXPECT_EQ(grid().text(110, 0), "");

    returnfromwasteedit(*s);
    for (int w = 1; w <= 5; ++w) {
        EXPECT_FLOAT_EQ(s->project.wastes[w].conc[2], static_cast<float>(w) + 0.3f) << w;
        EXPECT_FLOAT_EQ(s->project.wastes[w].conc[4], static_cast<float>(w) + 0.5f) << w;
        EXPECT_EQ(s->project.wastes[w].conc[5], 0.0f) << w;
    }

    // Rows of the waste fields are not compound rows.
    cmdeditwaste(*s);
    grid().setCurrentCell(10, 1);
    const std::size_t boxes = headless.messages.shown.size();
    cmddeletecompound(*s);
    EXPECT_EQ(headless.messages.shown.size(), boxes);
    EXPECT_EQ(grid().text(10, 0), "radius (cm)");
}

TEST_F(WasteGridEditing, InsertingARowMakesANewCompoundFromTheDatabaseTemplate) {
    const auto former = s->project.compounds;
    compoundrec expected = s->databases.compounds.master(2);
    expected.name = fixedText("New compound", compoundfield::nameWidth);

    grid().setCurrentCell(12, 3);
    cmdinsertrow(*s);
    EXPECT_EQ(view().compoundlist.entries,
              (std::vector<std::string>{former[1].name, "new compd", former[2].name, former[3].name}));
    EXPECT_EQ(s->project.compounds[2], expected);
    EXPECT_EQ(s->project.compounds[3], former[2]);
    EXPECT_EQ(s->project.compounds[4], former[3]);
    EXPECT_EQ(grid().text(12, 0), "new compd");
    EXPECT_EQ(grid().text(12, 1), "");
    EXPECT_EQ(grid().text(13, 0), former[2].name);
    EXPECT_EQ(grid().text(13, 1), "1.2");
    EXPECT_EQ(s->project.needupdate, 1);

    // The read-back takes the concentrations with their compounds.
    returnfromwasteedit(*s);
    EXPECT_FLOAT_EQ(s->project.wastes[2].conc[3], 2.2f);
    EXPECT_EQ(s->project.wastes[2].conc[2], 0.0f);
}

TEST_F(WasteGridEditing, InsertingBelowTheLastCompoundGivesEveryNewEntryItsRowAndRecord) {
    compoundrec expected = s->databases.compounds.master(2);
    expected.name = fixedText("New compound", compoundfield::nameWidth);
    grid().setText(15, 2, "typed below");

    grid().setCurrentCell(15, 2); // two rows below compound 3
    cmdinsertrow(*s);
    ASSERT_EQ(view().compoundlist.count(), 5);
    EXPECT_EQ(view().compoundlist.item(3), "new compd");
    EXPECT_EQ(view().compoundlist.item(4), "new compd");
    for (int k = 4; k <= 5; ++k) {
        EXPECT_EQ(s->project.compounds[k], expected) << k;
        EXPECT_EQ(grid().text(10 + k, 0), "new compd") << k;
        EXPECT_EQ(grid().text(10 + k, 2), "") << k;
    }
    // No captioned row without a compound below them.
    EXPECT_EQ(grid().text(16, 0), "");
    EXPECT_EQ(grid().text(17, 2), "typed below");
}

TEST_F(WasteGridEditing, InsertingIntoAFullListIsRefused) {
    listcompounds(100);
    const auto former = s->project.compounds;
    for (int row : {15, 110}) {
        grid().setCurrentCell(row, 1);
        const Cells moved = cells();
        cmdinsertrow(*s);
        EXPECT_EQ(view().compoundlist.count(), 100);
        EXPECT_EQ(cells(), moved);
        EXPECT_EQ(grid().rows(), wasteGridRows);
        EXPECT_EQ(headless.messages.shown.back().title, "Insert row");
    }
    EXPECT_EQ(s->project.compounds, former);
    EXPECT_EQ(s->project.needupdate, 0);

    // Row 111 lies below compound 100: with 99 listed it would make a 101st.
    listcompounds(98);
    grid().setCurrentCell(111, 1);
    cmdinsertrow(*s);
    EXPECT_EQ(view().compoundlist.count(), 98);
    grid().setCurrentCell(110, 1);
    cmdinsertrow(*s);
    EXPECT_EQ(view().compoundlist.count(), 100);
    EXPECT_EQ(grid().text(110, 0), "new compd");
}

TEST_F(WasteGridEditing, SewerInletsGoToWastesWithACapitalS) {
    grid().setText(1, 2, "Sink");
    grid().setText(1, 3, "sink");
    grid().setText(6, 3, "12");
    const Cells before = cells();
    cmdaddwaste(*s);
    EXPECT_EQ(headless.messages.shown.back().text,
              "This feature works for all wastes with the capital letter S in the waste name.");
    EXPECT_EQ(changed(before, cells()), (Cells{{{6, 2}, "40"}, {{9, 2}, "10"}, {{10, 2}, "3"}}));
    EXPECT_EQ(s->project.sumsvalid, 0);
    EXPECT_EQ(s->project.needupdate, 1);
}

} // namespace
} // namespace tarven
