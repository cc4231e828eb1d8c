// The standard waste print file into the waste grid and the project compound
// list, on the headless main window, from small fixture files.
#include "session/wasteimports.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "properties/compounddb.h"
#include "session/wasteediting.h"
#include "sessionfixture.h"
#include "support/numberneighbours.h"

#include <algorithm>

namespace tarven {
namespace {

std::string pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}
std::string right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// One compound line in the fixed columns of a print file: 1-2, 3-13, 14-46,
// 47-56, 57-72, 73-87.
struct Line {
    std::string lead, rate, compound, number, conc, tail;
    std::string text() const {
        return pad(lead, 2) + right(rate, 11) + pad(compound, 33) + right(number, 10) + right(conc, 16) + pad(tail, 15);
    }
};

constexpr char kNumbered[] = "3  numbered wastes";
constexpr char kNamed[] = "   named wastes";

class WastePrintImport : public testing::SessionTest {
protected:
    void SetUp() override {
        testing::SessionTest::SetUp();
        // What the project held before: the import empties the list.
        for (int k = 1; k <= 2; ++k) {
            s->project.compounds[k] = testing::sampleCompound(k, static_cast<std::int16_t>(k + 10));
            view().compoundlist.append(s->project.compounds[k].name);
        }
        rebuildwastegrid(*s);
        grid().setText(11, 1, "old");
    }

    std::string write(const char* third, const std::vector<Line>& body) {
        std::string text = "WASTE PRINT\r\nsampling programme\r\n" + std::string(third) + "\r\n";
        for (const Line& l : body) text += l.text() + "\r\n";
        d.write("wastes.prn", text);
        return d.file("wastes.prn");
    }
    PrintImport import(const char* third, const std::vector<Line>& body) {
        return importwasteprint(*s, write(third, body));
    }
    platform::TableGrid& grid() { return view().wastegrid; }
    std::vector<std::string>& list() { return view().compoundlist.entries; }
};

TEST_F(WastePrintImport, TheNumberedFormTakesWastesByNumberAndCompoundsByDatabaseNumber) {
    const std::vector<Line> body = {
        {"2", "90", "Benzene", "95", "5.5", "Plant A"},
        {"2", "120", "Toluene", "0", "1234.56", "Other name"}, // waste 2 again: its name and flow stay
        {"3", "30", "Xylene", "0", "999.9", "Plant B"},
        {"1", "60", "benzene, again", "95", "2", "Plant C"}, // not above the highest: no name, no flow
    };
    const PrintImport r = import(kNumbered, body);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.lines, 7);
    EXPECT_EQ(r.wastes, 2);
    EXPECT_EQ(r.compounds, 3);

    EXPECT_EQ(list(), (std::vector<std::string>{pad("Benzene", 33), pad("Toluene", 33), pad("Xylene", 33)}));
    EXPECT_EQ(s->project.compounds[1], s->databases.compounds.master(95)); // record 95 entire
    for (int k : {2, 3}) {
        EXPECT_EQ(s->project.compounds[k].number, 0) << k;
        EXPECT_EQ(s->project.compounds[k].mw, 0.0f) << k; // nothing of the project's former compound
    }
    EXPECT_EQ(s->project.compounds[2].name, pad("Toluene", 40));
    EXPECT_EQ(s->project.compounds[3].name, pad("Xylene", 40));
    EXPECT_EQ(grid().text(11, 0), pad("Benzene", 33));
    EXPECT_EQ(grid().text(13, 0), pad("Xylene", 33));

    EXPECT_EQ(grid().text(1, 2), pad("Plant A", 15));
    EXPECT_EQ(grid().text(7, 2), "1.5"); // 90 / 60
    EXPECT_EQ(grid().text(11, 2), right("5.5", 16));
    EXPECT_EQ(grid().text(12, 2), "1235"); // above 1000: a whole number
    EXPECT_EQ(grid().text(1, 3), pad("Plant B", 15));
    EXPECT_EQ(grid().text(7, 3), ".5"); // 30 / 60
    EXPECT_EQ(grid().text(13, 3), right("999.9", 16)); // as read
    EXPECT_EQ(grid().text(11, 1), right("2", 16));
    EXPECT_EQ(grid().text(1, 1), "");
    EXPECT_EQ(grid().text(7, 1), "");

    EXPECT_EQ(s->window.listloaded, 1);
    EXPECT_EQ(s->listfile, d.file("wastes.prn"));
    EXPECT_EQ(s->listloadfile, d.file("wastes.prn"));
    EXPECT_EQ(s->project.needupdate, 1);
}

// In the numbered form a compound of one's own (database number 0) has no
// record to tell it by, and is known by its name: two of them in one waste
// are two compounds, each with its own concentration, and one named again
// (in any case, trailing blanks aside) in another waste is the same. (The
// second was taken as the first: waste 1 held 12 ppm of compound 1 and 0 of
// compound 2 where 5.5 and 12 were given.)
TEST_F(WastePrintImport, CompoundsOfOnesOwnAreKnownByTheirNamesInTheNumberedForm) {
    const std::vector<Line> body = {
        {"1", "60", "Solvent A", "0", "5.5", "Plant A"},
        {"1", "60", "Solvent B", "0", "12", "Plant A"},
        {"1", "60", "Benzene", "95", "1", "Plant A"},
        {"2", "30", "SOLVENT A  ", "0", "3", "Plant B"},
        {"2", "30", "Solvent B", "0", "4", "Plant B"},
    };
    const PrintImport r = import(kNumbered, body);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.compounds, 3);
    EXPECT_EQ(list(), (std::vector<std::string>{pad("Solvent A", 33), pad("Solvent B", 33), pad("Benzene", 33)}));
    EXPECT_EQ(s->project.compounds[1].name, pad("Solvent A", 40));
    EXPECT_EQ(s->project.compounds[2].name, pad("Solvent B", 40));
    for (int w = 1; w <= 2; ++w) readwastecolumn(s->project, grid(), w);
    const auto conc = [&](int w, int k) {
        return s->project.wastes[static_cast<std::size_t>(w)].conc[static_cast<std::size_t>(k)];
    };
    EXPECT_EQ(conc(1, 1), 5.5f);
    EXPECT_EQ(conc(1, 2), 12.0f);
    EXPECT_EQ(conc(1, 3), 1.0f);
    EXPECT_EQ(conc(2, 1), 3.0f);
    EXPECT_EQ(conc(2, 2), 4.0f);
    EXPECT_EQ(conc(2, 3), 0.0f);
}

TEST_F(WastePrintImport, TheNamedFormStartsAWasteWheneverTheNameOrTimeChanges) {
    const std::vector<Line> body = {
        {"AB", "1000", "Toluene", "0", "3", "8760"},
        {"AB", "1000", "Benzene", "0", "4", "8760"},    // the same waste
        {"CD", "500", "toluene   ", "0", "5", "720"},   // a new name: the next waste
        {"CD", "500", "TOLUENE", "0", "6", "8760"},     // a new time: the next waste
        {"CD", "500", "Phenol", "7", "7", "8760"},
        {"CD", "500", "Cresol", "0", "8", "8760"},      // number 0 identifies nothing
    };
    const PrintImport r = import(kNamed, body);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.wastes, 3);
    EXPECT_EQ(list(), (std::vector<std::string>{pad("Toluene", 33), pad("Benzene", 33), pad("Phenol", 33),
                                                pad("Cresol", 33)}));
    EXPECT_EQ(s->project.compounds[3].number, 0); // the named form copies no database record
    EXPECT_EQ(s->project.compounds[3].name, pad("Phenol", 40));

    EXPECT_EQ(grid().text(1, 1), right("1000", 11));
    // 1000 x 0.000126 / 24 x 8760 / 365 = 0.126
    EXPECT_EQ(grid().text(7, 1), ".126");
    EXPECT_EQ(grid().text(5, 1), "AB8760");
    EXPECT_EQ(grid().text(11, 1), right("3", 16));
    EXPECT_EQ(grid().text(12, 1), right("4", 16));
    // 500 x 0.000126 / 24 x 720 / 365 = 0.00517808...
    EXPECT_EQ(grid().text(7, 2), ".0052");
    EXPECT_EQ(grid().text(5, 2), "CD720");
    EXPECT_EQ(grid().text(11, 2), right("5", 16));
    // 500 x 0.000126 / 24 x 8760 / 365 = 0.063
    EXPECT_EQ(grid().text(7, 3), ".063");
    EXPECT_EQ(grid().text(11, 3), right("6", 16));
    EXPECT_EQ(grid().text(13, 3), right("7", 16));
    EXPECT_EQ(grid().text(14, 3), right("8", 16));
    EXPECT_EQ(grid().text(1, 4), "");
}

// What the project held before an import that is refused: the compound
// list, its records, the grid's cells and the list file names.
struct PrintState {
    std::vector<std::string> list;
    std::vector<compoundrec> compounds;
    std::vector<std::string> cells;
    std::string listfile, listloadfile;
    std::int16_t listloaded;
    bool operator==(const PrintState&) const = default;
};

// A file with one value that a load would refuse, or a number field that
// holds no number read whole (a text, "12abc", a database number 7.5 or
// one that names a record holding no compound), is not imported at all: the
// list, the project's compounds, the grid and the list file names stay as
// they were, and every refused value is named by file, line, waste or
// compound, field and value. (A waste with such a value was left out and the
// others taken; a rate of "12abc" was read as 12.)
TEST_F(WastePrintImport, AFileWithARefusedValueChangesNothing) {
    auto state = [&] {
        PrintState p{list(), {s->project.compounds.begin(), s->project.compounds.begin() + 5}, {}, s->listfile,
                     s->listloadfile, s->window.listloaded};
        for (int r = 0; r <= 14; ++r)
            for (int c = 0; c <= 4; ++c) p.cells.push_back(grid().text(r, c));
        return p;
    };
    struct Case {
        const char* third;
        Line bad;         // the second line of the file (line 5)
        std::string said; // after "<file> line 5: "
    };
    std::vector<Case> cases = {
        {kNumbered, {"2", "90", "Toluene", "0", "-5", "Plant A"}, "waste 2: field conc(2) value -5 is negative"},
        {kNumbered, {"2", "90", "Toluene", "0", "3.4e38", "Plant A"},
         "waste 2: field conc(2) value 3.4e+38 is above 1000000 ppm (all of the water)"},
        {kNumbered, {"2", "90", "Toluene", "0", "abc", "Plant A"}, "waste 2: field conc(2) text \"abc\" is not a number"},
        // Below what a double holds: not the 0 it was read as.
        {kNumbered, {"2", "90", "Toluene", "0", "1e-400", "Plant A"},
         "waste 2: field conc(2) value 4.94065646e-324 is too small for single precision, which holds it as 0"},
        {kNumbered, {"2", "90", "Toluene", "0", "12abc", "Plant A"}, "waste 2: field conc(2) text \"12abc\" is not a number"},
        {kNumbered, {"2", "90", "Toluene", "0", "", "Plant A"}, "waste 2: field conc(2) (columns 57-72) is empty"},
        {kNumbered, {"3", "-60", "Toluene", "0", "1", "Plant A"}, "waste 3: field flow value -1 is negative"},
        {kNumbered, {"3", "nan", "Toluene", "0", "1", "Plant A"},
         "waste 3: field flow rate (columns 3-13) text \"nan\" is not a number"},
        {kNumbered, {"3", "12abc", "Toluene", "0", "1", "Plant A"},
         "waste 3: field flow rate (columns 3-13) text \"12abc\" is not a number"},
        {kNumbered, {"3", "1e", "Toluene", "0", "1", "Plant A"},
         "waste 3: field flow rate (columns 3-13) text \"1e\" is not a number"},
        {kNamed, {"CD", "Plant A", "Toluene", "0", "1", "8760"},
         "waste 2: field flow rate (columns 3-13) text \"Plant A\" is not a number"},
        {kNamed, {"CD", "1000", "Toluene", "0", "1", "a year"},
         "waste 2: field flow time (columns 73-87) text \"a year\" is not a number"},
        {kNamed, {"CD", "1000x", "Toluene", "0", "1", "8760"},
         "waste 2: field flow rate (columns 3-13) text \"1000x\" is not a number"},
        {kNumbered, {"2", "90", "Toluene", "148x", "1", "Plant A"},
         "compound \"Toluene\": field database number (columns 47-56) text \"148x\" is not a number"},
        {kNumbered, {"2", "90", "Toluene", "150.5", "1", "Plant A"},
         "compound \"Toluene\": field database number (columns 47-56) value 150.5 is not a whole number"},
        {kNumbered, {"2", "90", "Toluene", "-150", "1", "Plant A"},
         "compound \"Toluene\": field database number (columns 47-56) value -150 is negative"},
        {kNumbered, {"2", "90", "Toluene", "2", "1", "Plant A"},
         "compound \"Toluene\": field database number (columns 47-56) value 2 names a database record that holds "
         "no compound"},
        // A compound given twice in one waste: the later concentration
        // replaced the earlier without a word.
        {kNumbered, {"2", "90", "benzene, again", "95", "7", "Plant A"},
         "waste 2: field conc(1) value 7 gives compound \"benzene, again\" a second time in the waste (line 4 gave "
         "it first)"},
        {kNamed, {"AB", "1000", "BENZENE", "0", "7", "8760"},
         "waste 1: field conc(1) value 7 gives compound \"BENZENE\" a second time in the waste (line 4 gave it "
         "first)"},
    };
    // The numbers past the database's last record, which named no record
    // and were taken as a compound of every property 0 (the import reads no
    // record past 2200, whatever the database holds).
    const long last = std::min(s->databases.compounds.recordCount(), kCopyMasterLimit);
    ASSERT_GT(last, 150);
    for (const long n : {last + 1, 2200L, 2201L, 3000L}) {
        if (n <= last) continue;
        cases.push_back({kNumbered, {"2", "90", "Toluene", std::to_string(n), "1", "Plant A"},
                         "compound \"Toluene\": field database number (columns 47-56) value " + std::to_string(n) +
                             " is above " + std::to_string(last) +
                             ", the last record of the compound database the import reads"});
    }
    // A NUL in the compound name: the line is named with the NUL written
    // as its code.
    const Line nul{"2", "90", std::string("Tol\0uene", 8), "0", "1", "Plant A"};
    std::string shown(trimright(nul.text()));
    shown.replace(shown.find('\0'), 1, "\\x00");
    cases.push_back({kNumbered, nul, "text \"" + shown + "\" holds a control character"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const PrintState before = state();
        const Line first = c.third == kNumbered ? Line{"2", "90", "Benzene", "95", "5.5", "Plant A"}
                                                : Line{"AB", "1000", "Benzene", "0", "5.5", "8760"};
        const PrintImport r = import(c.third, {first, c.bad});
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.refused.size(), 1u);
        EXPECT_EQ(r.refused[0], d.file("wastes.prn") + " line 5: " + c.said);
        EXPECT_EQ(r.message, d.file("wastes.prn") + ": 1 value is refused; nothing of the file is imported: the grid "
                                                    "and the compound list are as they were.");
        EXPECT_TRUE(state() == before);
    }
    // The same lines with sound values are taken: 90 / 60 = 1.5 L/s, the
    // rate read whole with blanks around it.
    const PrintImport r = import(kNumbered, {{"2", " 90 ", "Benzene", "95", "5.5", "Plant A"},
                                             {"2", "90", "Toluene", "150", "1", "Plant A"}});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(grid().text(7, 2), "1.5");
    EXPECT_EQ(s->project.compounds[2], s->databases.compounds.master(150));
}

// The flow rate is read whole and judged as read before the flow (rate / 60
// L/s) is figured from it, the flow then in the flow range as the grid
// takes it: a rate too small for single precision is refused by its
// columns, not taken as a flow of 0, and the range's end is taken.
TEST_F(WastePrintImport, TheFlowRateIsJudgedAsReadBeforeTheFlowIsFiguredFromIt) {
    struct Case {
        std::string rate;
        std::string flow; // the grid's flow text when taken
        std::string said; // after "<file> line 4: waste 2: field "; empty when taken
    };
    std::vector<Case> cases = {
        {"0", ".", ""},
        {"-0", ".", ""},
        {"", ".", ""},
        {"0.6", ".01", ""},
        {"90", "1.5", ""},
        {"6e21", "100000000000000000000.", ""},
        {"6.1e21", "", "flow value 1.01666667e+20 is above 1e+20 L/s"},
        {"-60", "", "flow value -1 is negative"},
        {"1e39", "", "flow rate (columns 3-13) value 1e+39 is beyond single precision"},
    };
    for (const std::string& t : testing::nonumbertexts)
        cases.push_back({t, "", "flow rate (columns 3-13) text \"" + t + "\" is not a number"});
    for (const auto& t : testing::toosmalltexts)
        cases.push_back({t.text, "", "flow rate (columns 3-13) value " + t.named + " " + testing::toosmallwhy});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        grid().setText(7, 2, "old");
        const PrintImport r = import(kNumbered, {{"2", c.rate, "Benzene", "95", "5.5", "Plant A"}});
        if (c.said.empty()) {
            ASSERT_TRUE(r.ok) << r.message << (r.refused.empty() ? "" : r.refused[0]);
            EXPECT_EQ(grid().text(7, 2), c.flow);
            continue;
        }
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.refused.size(), 1u);
        EXPECT_EQ(r.refused[0], d.file("wastes.prn") + " line 4: waste 2: field " + c.said);
        EXPECT_EQ(grid().text(7, 2), "old");
    }
}

// A file without the three heading lines, or none, is refused and changes
// nothing: the compound list, the grid and the list file stay as they were.
TEST_F(WastePrintImport, ShortAndMissingFilesSayWhy) {
    view().compoundlist.append("kept");
    grid().setText(11, 1, "kept");
    const std::vector<std::string> kept = list();
    const std::string listfile = s->listfile;
    d.write("two.prn", "WASTE PRINT\r\n3\r\n");
    PrintImport r = importwasteprint(*s, d.file("two.prn"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(d.file("two.prn")), std::string::npos) << r.message;
    EXPECT_EQ(list(), kept);
    EXPECT_EQ(grid().text(11, 1), "kept");
    EXPECT_EQ(s->listfile, listfile);

    r = importwasteprint(*s, d.file("none.prn"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, d.file("none.prn") + ": the file cannot be opened (No such file or directory).");
    EXPECT_EQ(list(), kept);
    EXPECT_EQ(grid().text(11, 1), "kept");
    EXPECT_EQ(s->listfile, listfile);
}

// Files whose heading is not a print file's, chosen through the menu: a
// units sheet (tab-separated, its third line "2<tab>0<tab>4..." taken as the
// form line, its lines as wastes), a print file of its three heading lines
// alone (it emptied the grid) and one whose heading is two lines (its first
// compound line taken as the third heading line). Each is refused naming
// the file, the line and why; the list, the grid, the list file and the
// windows stay as they were.
TEST_F(WastePrintImport, AFileWhoseHeadingIsNotAPrintFilesChangesNothing) {
    using platform::Answer;
    const Line benzene{"1", "60", "Benzene", "7", "1", "a"};
    const struct {
        const char* what;
        std::string text;
        std::string said;
    } cases[] = {
        {"a units sheet",
         "1\t1\t-999\t30\t0\t0\t90\t0\t0\t1000\t600\r\n"
         "1\t3\t0\t3\t0\t0\t1\t0\t0\t0\tdrain hub A\t25\t0\t45.6\t5.1\t90\r\n"
         "2\t0\t4\t0\t0\t0\t2\t0\t0\t0\tdrain hub B\t25\t0\t45.6\t5.1\t90\r\n"
         "3\t2\t0\t4\t0\t0\t0\t0\t0\t0\tcovered trench\t25\t0\t0\t5.1\t90\r\n",
         " line 1 holds tab characters"},
        {"the heading alone", "WASTE PRINT\r\nsampling programme\r\n3  numbered wastes\r\n",
         " holds no compound line"},
        {"a heading of two lines", "WASTE PRINT\r\n3  numbered wastes\r\n" + benzene.text() + "\r\n" +
                                        benzene.text() + "\r\n",
         " line 3 is a compound line"},
    };
    view().available = {SubWindow::CompoundSelection};
    const std::vector<std::string> kept = list();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.write("chosen.prn", c.text);
        const std::string path = d.file("chosen.prn");
        headless.messages.answers = {Answer::Ok, Answer::Ok};
        headless.files.answers = {path};
        cmdwasteprint(*s);
        const std::string& said = headless.messages.shown.back().text;
        EXPECT_EQ(said.rfind(path + c.said, 0), 0u) << said;
        EXPECT_TRUE(said.ends_with(": it is not a waste print file, nothing was imported.")) << said;
        EXPECT_EQ(list(), kept);
        EXPECT_EQ(grid().text(11, 1), "old");
        EXPECT_EQ(grid().text(1, 1), "");
        EXPECT_TRUE(s->listfile.empty());
        EXPECT_TRUE(view().opened.empty());
    }
}

// A waste number that is no whole number 1 to 100 (0, -0, .5, -1, a text,
// nothing), a 101st waste or a 101st compound stops the import at its line,
// and the file changes nothing: the project's compounds and wastes were
// replaced by what was read before the line, and a file whose only waste
// was refused left the grid and the list empty.
TEST_F(WastePrintImport, AStopChangesNothing) {
    struct Case {
        const char* what;
        const char* third;
        std::vector<Line> body;
        int line; // where it stops
        const char* said;
    };
    std::vector<Line> named101, compounds101;
    for (int w = 1; w <= 101; ++w) named101.push_back({"", std::to_string(w), "Toluene", "0", "1", "24"});
    for (int k = 1; k <= 101; ++k) compounds101.push_back({"", "10", "compound " + std::to_string(k), "0", "1", "24"});
    const Line benzene{"1", "60", "Benzene", "95", "1", "a"};
    auto after = [&](const char* lead) { return std::vector<Line>{benzene, {lead, "60", "Xylene", "0", "1", "b"}}; };
    const Case cases[] = {
        {"0", kNumbered, after(" 0"), 5, "field waste number (columns 1-2) value 0 is not a waste 1 to 100"},
        {"-0", kNumbered, after("-0"), 5, "field waste number (columns 1-2) value -0 is not a waste 1 to 100"},
        {".5", kNumbered, after(".5"), 5, "field waste number (columns 1-2) value 0.5 is not a waste 1 to 100"},
        {"-1", kNumbered, after("-1"), 5, "field waste number (columns 1-2) value -1 is not a waste 1 to 100"},
        {"na", kNumbered, after("na"), 5, "field waste number (columns 1-2) text \"na\" is not a number"},
        {"1x", kNumbered, after("1x"), 5, "field waste number (columns 1-2) text \"1x\" is not a number"},
        {"nothing", kNumbered, after(""), 5, "field waste number (columns 1-2) is empty"},
        {"the only waste", kNumbered, {{"0", "60", "Benzene", "95", "1", "a"}}, 4,
         "field waste number (columns 1-2) value 0 is not a waste 1 to 100"},
        {"a 101st waste", kNamed, named101, 104, "a waste beyond the 100 that the waste grid holds"},
        {"a 101st compound", kNamed, compounds101, 104,
         "a compound beyond the 100 that the waste grid holds (compound 101)"},
    };
    const std::vector<std::string> kept = list();
    const std::vector<compoundrec> compounds(s->project.compounds.begin(), s->project.compounds.begin() + 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintImport r = import(c.third, c.body);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, d.file("wastes.prn") + " line " + std::to_string(c.line) + ": " + c.said +
                                 ". The import stopped there; nothing of the file is imported: the grid and the "
                                 "compound list are as they were.");
        EXPECT_EQ(list(), kept);
        EXPECT_EQ(std::vector<compoundrec>(s->project.compounds.begin(), s->project.compounds.begin() + 4), compounds);
        EXPECT_EQ(grid().text(11, 1), "old");
        EXPECT_EQ(grid().text(1, 1), "");
        EXPECT_TRUE(s->listfile.empty());
    }
    // 100 wastes and 100 compounds fill the grid.
    named101.pop_back();
    ASSERT_TRUE(import(kNamed, named101).ok);
    EXPECT_EQ(grid().text(1, 100), right("100", 11));
    EXPECT_EQ(grid().text(11, 100), right("1", 16));
    compounds101.pop_back();
    ASSERT_TRUE(import(kNamed, compounds101).ok);
    EXPECT_EQ(grid().text(110, 0), pad("compound 100", 33));
    EXPECT_EQ(grid().text(110, 1), right("1", 16));
    EXPECT_EQ(grid().text(111, 0), "");
}

// Lines that end in a CR alone are read as the sheets read them: the file
// is a print file of its lines, not one "line" of every line.
TEST_F(WastePrintImport, LinesEndingInACarriageReturnAloneAreLines) {
    std::string text = "WASTE PRINT\rsampling programme\r" + std::string(kNumbered) + "\r";
    text += Line{"1", "60", "Benzene", "95", "5.5", "Plant A"}.text() + "\r";
    text += Line{"2", "30", "Toluene", "150", "2", "Plant B"}.text() + "\r";
    d.write("cr.prn", text);
    const PrintImport r = importwasteprint(*s, d.file("cr.prn"));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.lines, 5);
    EXPECT_EQ(r.wastes, 2);
    EXPECT_EQ(list(), (std::vector<std::string>{pad("Benzene", 33), pad("Toluene", 33)}));
    EXPECT_EQ(grid().text(7, 1), "1."); // 60 / 60, as "###.####" writes it
    EXPECT_EQ(grid().text(7, 2), ".5"); // 30 / 60
    EXPECT_EQ(grid().text(12, 2), right("2", 16));
}

TEST_F(WastePrintImport, TheMenuCommandAsksTwiceAndEndsInTheSelectionWindow) {
    const std::string path = write(kNumbered, {{"1", "60", "Benzene", "95", "1", "a"}});
    using platform::Answer;

    // Cancel at the first question: no file is asked for.
    headless.messages.answers = {Answer::Cancel};
    cmdwasteprint(*s);
    EXPECT_TRUE(headless.files.asked.empty());
    EXPECT_EQ(headless.messages.shown.back().title, "Waste Print Import");

    // A cancelled dialog, then Cancel at the second question: nothing changes.
    headless.messages.answers = {Answer::Ok};
    headless.files.answers = {std::nullopt};
    cmdwasteprint(*s);
    ASSERT_EQ(headless.files.asked.size(), 1u);
    const platform::FileDialogRequest& q = headless.files.asked[0];
    EXPECT_EQ(q.title, "Import from standard waste print file");
    EXPECT_EQ(q.defaultExtension, "prn");
    EXPECT_EQ(q.initialName, "*.prn");
    EXPECT_EQ(q.filter, "Print and text (*.prn,*.txt)|*.prn;*.txt|Print (*.prn)|*.prn|Text(*.txt)|*.txt");
    headless.messages.answers = {Answer::Ok, Answer::Cancel};
    headless.files.answers = {path};
    cmdwasteprint(*s);
    EXPECT_EQ(headless.messages.shown.back().title, "Import Print Waste File");
    EXPECT_EQ(list().size(), 2u);
    EXPECT_EQ(grid().text(11, 1), "old");
    EXPECT_TRUE(s->listfile.empty());

    view().available = {SubWindow::CompoundSelection};
    headless.messages.answers = {Answer::Ok, Answer::Ok};
    headless.files.answers = {path};
    cmdwasteprint(*s);
    EXPECT_EQ(list(), std::vector<std::string>{pad("Benzene", 33)});
    EXPECT_EQ(headless.messages.shown.back().text,
              "You need to manually identify the compound names that you have imported with compound names in the "
              "data base.  Use the utility at the base of the window.");
    EXPECT_EQ(view().opened, std::vector<SubWindow>{SubWindow::CompoundSelection});

    // A stop names its line, and the selection window is not opened.
    const std::string bad = write(kNumbered, {{"0", "60", "Benzene", "95", "1", "a"}});
    headless.messages.answers = {Answer::Ok, Answer::Ok};
    headless.files.answers = {bad};
    cmdwasteprint(*s);
    EXPECT_NE(headless.messages.shown.back().text.find("line 4"), std::string::npos);
    EXPECT_EQ(view().opened.size(), 1u);
}

} // namespace
} // namespace tarven
