// Sheet lines, the value fill by mode and the layout arithmetic of the
// property dialog's sheets. Expected places are worked out by hand from the
// grid: rows of 220 twips, columns of 105, characters of 115.
#include "unitinput/sheetbuilder.h"

#include "sheetfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::unitinput;

namespace {

const std::string kFolderLine = " 1  1  2 41 18  4  1  directory for program files ; 0";

using tarven::testing::unitLine;
std::vector<std::string> sheet(std::initializer_list<std::string> lines) { return tarven::testing::sheetLines(lines); }

SheetFill fillFor(std::int16_t mode, const unitrec* unit = nullptr, const systemrec* desc = nullptr) {
    SheetFill f;
    f.propmode = mode;
    f.workunit = unit;
    f.sysdesc = desc;
    return f;
}

SheetPlan plan(const std::vector<std::string>& lines, SheetValues& values, int purpose = 0, SheetFill fill = {},
               const PurposeRules& rules = PurposeRules::standard()) {
    return plansheet(lines, static_cast<int>(lines.size()) - 1, values, fill, purpose, rules);
}

const Placement& label(const SheetPlan& p, int line) { return p.placements.at(static_cast<std::size_t>(2 * (line - 1))); }
const Placement& value(const SheetPlan& p, int line) { return p.placements.at(static_cast<std::size_t>(2 * line - 1)); }

} // namespace

TEST(SheetLine, FileLocationsLineReadsItsFieldsLabelAndDefault) {
    EXPECT_EQ(readsheetline(kFolderLine), (SheetLineFields{1, 1, 2, 41, 18, 4, 1}));
    int position = 0;
    EXPECT_EQ(sheetlabel(kFolderLine, position), " 0");
    EXPECT_EQ(position, 52); // the ";" stands in column 51
    EXPECT_EQ(sheetlinelabel(kFolderLine, position), "directory for program files ");
}

TEST(SheetLine, FieldsReadByValueWhereverTheDigitsStand) {
    EXPECT_EQ(readsheetline("1   1 2  41 18  4  1  x;"), readsheetline("  1  1  2 41 18  4  1  x;"));
    // A short line: the fields it does not reach read 0.
    EXPECT_EQ(readsheetline(" 3  1  4"), (SheetLineFields{3, 1, 4, 0, 0, 0, 0}));
}

TEST(SheetLine, SemicolonInTheLastPositionDoesNotCount) {
    int position = 0;
    EXPECT_EQ(sheetlabel(" 1  1  2 41 18  4  1  rate; 5;", position), " 5;");
    EXPECT_EQ(position, 28);
    // Without another ";" the position of the previous call stands.
    position = 25;
    EXPECT_EQ(sheetlabel(" 1  1  2 41 18  4  1  rate 5;", position), "te 5;");
    EXPECT_EQ(position, 25);
    // A line shorter than two characters gives nothing and leaves the position.
    EXPECT_EQ(sheetlabel(";", position), "");
    EXPECT_EQ(position, 25);
}

TEST(SheetLine, PadfieldLeftAlignsAndCutsToTheWidth) {
    EXPECT_EQ(padfield(7, 3), "7  ");
    EXPECT_EQ(padfield(12, 4), "12  ");
    EXPECT_EQ(padfield(-3, 3), "-3 ");
    EXPECT_EQ(padfield(1234, 3), "123");
    EXPECT_EQ(padfield(0.5, 3), ".5 ");
    EXPECT_EQ(unitLine(2, "water temperature (C)"), "2  1  3   42  8  22    water temperature (C); ");
}

TEST(SheetBuilder, ValueReadingAsZeroTakesTheDefault) {
    for (const char* v : {"", "0", "   ", "abc", " 0.0", "-0"}) {
        SheetValues values(2, 1);
        values.set(1, 1, v);
        plan(sheet({kFolderLine}), values);
        EXPECT_EQ(values.get(1, 1), " 0") << "value \"" << v << "\"";
    }
    SheetValues kept(2, 1);
    kept.set(1, 1, " 7.5 m");
    plan(sheet({kFolderLine}), kept);
    EXPECT_EQ(kept.get(1, 1), " 7.5 m");
}

TEST(SheetBuilder, UnitSheetsShowTheNameInLineOne) {
    unitrec u;
    u.name = "Sump A";
    u.twastef = 2.5f;
    u.rsv5 = 0.1f;
    u.rsv4 = 300;
    for (std::int16_t mode : {9, 11, 12}) {
        SheetValues values(4, 1);
        values.set(1, 1, "0"); // reads as 0: the default (one blank) first, then the name
        const SheetPlan p = plan(sheet({unitLine(1, "name"), unitLine(2, "flow"), unitLine(3, "fraction"),
                                        unitLine(4, "height")}),
                                 values, 20, fillFor(mode, &u));
        // Without the blanks that fill the 18-character field: a name typed
        // after them would pass the field's end and be lost.
        EXPECT_EQ(values.get(1, 1), "Sump A") << "mode " << mode;
        EXPECT_EQ(value(p, 1).text, "Sump A");
        if (mode == 12) {
            EXPECT_EQ(values.get(2, 1), "2.5");
            EXPECT_EQ(values.get(3, 1), ".1");
            EXPECT_EQ(values.get(4, 1), "300");
        } else {
            EXPECT_EQ(values.get(2, 1), " ") << "a parameter of 0 shows as a blank box";
        }
    }
}

TEST(SheetBuilder, ProjectInformationAndFileLocationsFillFromTheProject) {
    systemrec d;
    d.maintitle = "Plant A";
    d.author = "J. Doe";
    d.projectcomments[1] = "first";
    d.projectcomments[4] = "fourth";
    std::vector<std::string> lines{""};
    for (int i = 1; i <= 6; ++i) lines.push_back(padfield(i, 3) + "  1" + padfield(i + 1, 3) + " 12 40  1  0  text; ");
    SheetValues values(6, 1);
    plan(lines, values, 0, fillFor(10, nullptr, &d));
    // The texts without the blanks that fill their fields.
    EXPECT_EQ(values.get(1, 1), "Plant A");
    EXPECT_EQ(values.get(2, 1), "J. Doe");
    EXPECT_EQ(values.get(3, 1), "first");
    EXPECT_EQ(values.get(6, 1), "fourth");

    SheetValues folders(2, 1);
    SheetFill fill = fillFor(14);
    fill.datafolder = "/opt/tarven/data/";
    fill.workfolder = "/home/u/work/";
    plan(sheet({kFolderLine, " 2  1  3 41 18  4  2  directory for project files ; 0"}), folders, 0, fill);
    EXPECT_EQ(folders.get(1, 1), "/opt/tarven/data/");
    EXPECT_EQ(folders.get(2, 1), "/home/u/work/");
}

TEST(SheetBuilder, LabelColumnZeroWidthZeroAndSharedEntries) {
    SheetValues values(3, 1);
    values.set(2, 1, "12 m3 of water/d");
    const SheetPlan p = plan(sheet({" 1  1  2 10  8  0  1  no label shown;5",
                                    " 2  1  3 30  0  2  2  hidden label;x",
                                    " 1  1  4 10  8  2  3  later label;6",
                                    " 3  1  5 10  8  0  4  none;9"}),
                             values);
    // Label column 0 with no label text for the entry: an empty
    // one-character label at column 0.
    EXPECT_EQ(label(p, 4), (Placement{Placement::Kind::Label, 4, 5 * 220 - 25, 0, 115, ""}));
    // Two lines of entry 1 share one label text (the later line's) and one value.
    EXPECT_EQ(label(p, 1), (Placement{Placement::Kind::Label, 1, 2 * 220 - 25, 0, 11 * 115, "later label"}));
    EXPECT_EQ(label(p, 3).text, "later label");
    EXPECT_EQ(value(p, 1), (Placement{Placement::Kind::TextBox, 1, 2 * 220 - 50, 10 * 105, 8 * 115, "5"}));
    EXPECT_EQ(value(p, 3).text, "5") << "the second line of entry 1 shows the value the first one set";
    // Width 0: the value is plain text in the line's label slot, 16 characters long.
    EXPECT_EQ(value(p, 2), (Placement{Placement::Kind::Label, 2, 3 * 220 - 25, 30 * 105, 16 * 115, "12 m3 of water/d"}));
    EXPECT_EQ(p.columns, 46) << "30 + the value's 16 characters";
}

TEST(SheetBuilder, PurposeZeroSizesTheDialogToItsRows) {
    SheetValues values(2, 1);
    // One line on row 2: the row extent stays at its floor of 3.
    SheetPlan p = plan(sheet({kFolderLine}), values);
    EXPECT_FALSE(p.hasHelpLine);
    EXPECT_EQ(p.rows, 3);
    EXPECT_EQ(p.columns, 59);
    EXPECT_DOUBLE_EQ(p.height, 3 * 220 + 1300);
    EXPECT_DOUBLE_EQ(p.width, 59 * 105 + 500);
    EXPECT_DOUBLE_EQ(p.buttonTop, 3 * 220 + 400);
    EXPECT_DOUBLE_EQ(p.okLeft, 59 * 105 - 3100);
    EXPECT_DOUBLE_EQ(p.cancelLeft, 59 * 105 - 2000);
    EXPECT_DOUBLE_EQ(p.printLeft, 59 * 105 - 800);
    // A line on row 8 raises the extent; narrow boxes keep the column floor
    // of 31, at which OK (columns x 105 - 3100) stands 155 twips inside.
    SheetValues more(2, 1);
    p = plan(sheet({" 1  1  8  2  5  0  0  x; "}), more);
    EXPECT_EQ(p.rows, 8);
    EXPECT_EQ(p.columns, 31);
    EXPECT_DOUBLE_EQ(p.height, 8 * 220 + 1300);
    EXPECT_DOUBLE_EQ(p.okLeft, 155);
}

TEST(SheetBuilder, ASheetWithoutRowsKeepsItsButtonsInside) {
    // A unit type whose list names nothing: no rows, the help line and the
    // room of a unit sheet.
    SheetValues values(0, 1);
    const SheetPlan p = plan(sheet({}), values, 20);
    EXPECT_TRUE(p.placements.empty());
    EXPECT_EQ(p.columns, 31);
    EXPECT_EQ(p.rows, 3 + 5);
    EXPECT_GT(p.okLeft, 0);
    EXPECT_LE(p.printLeft + 975, p.width);
}

TEST(SheetBuilder, PurposesAddRowsUnderTheHelpLine) {
    struct Case {
        int purpose;
        int extra;
    };
    const Case cases[] = {{13, 10}, {20, 5}, {30, 7}, {41, 5}, {51, 6}, {57, 6}, {62, 6}, {47, 0}, {16, 0}};
    for (const Case& c : cases) {
        SheetValues values(3, 1);
        const SheetPlan p = plan(sheet({unitLine(1, "name"), unitLine(2, "depth"), unitLine(3, "area")}), values, c.purpose);
        ASSERT_TRUE(p.hasHelpLine) << c.purpose;
        // Last line on row 4: the help line two rows lower, 40 blanks wide.
        EXPECT_EQ(p.helpline, (Placement{Placement::Kind::HelpLine, 1, 6 * 220 - 25, 105, 4600, std::string(40, ' ')}));
        EXPECT_EQ(p.rows, 4 + c.extra) << c.purpose;
        EXPECT_DOUBLE_EQ(p.height, (4 + c.extra) * 220 + 1300) << c.purpose;
        EXPECT_EQ(p.columns, 50);
    }
    // A calculator sheet gives its purpose room of its own: the H2S burst
    // calculator 25 columns and 17 rows for its result text.
    SheetValues values(1, 1);
    const SheetPlan p = plan(sheet({unitLine(1, "name")}), values, 48);
    EXPECT_EQ(p.columns, 32 + 18 + 25);
    EXPECT_EQ(p.rows, 3 + 17);
    EXPECT_DOUBLE_EQ(p.printLeft, 75 * 105 - 800);
}

TEST(SheetBuilder, LayoutTableKeepsEveryFieldOfTheLines) {
    SheetValues values(2, 1);
    const SheetPlan p = plan(sheet({kFolderLine, " 2  1  3 41 18  4  7  directory for project files ; 0"}), values);
    EXPECT_EQ(p.sheetlayout[1], (SheetLineFields{1, 1, 2, 41, 18, 4, 1}));
    EXPECT_EQ(p.sheetlayout[2].binding, 7);
    EXPECT_EQ(label(p, 2), (Placement{Placement::Kind::Label, 2, 3 * 220 - 25, 4 * 105, 28 * 115,
                                      "directory for project files "}));
}

TEST(SheetBuilder, StoreModeZeroRemembersValuesByBinding) {
    std::vector<double> calc(1000);
    calc[3] = 45; // remembered from an earlier sheet
    SheetValues values(2, 1);
    SheetFill fill = fillFor(0);
    fill.calcvalues = &calc;
    plan(sheet({" 1  1  2 30  8  2  3  temperature (C); 25", " 2  1  3 30  8  2  4  pressure (atm); 1.5"}), values, 0,
         fill);
    EXPECT_EQ(values.get(1, 1), "45");
    EXPECT_EQ(values.get(2, 1), " 1.5");
    EXPECT_DOUBLE_EQ(calc[4], 1.5);
}
