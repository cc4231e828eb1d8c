// The data build tool: its source-table reader and the checks of the UNIFAC
// group data and compound generators, on small fixtures.
#include "support/tempdir.h"
#include "tarven-data/generator.h"
#include "tarven-data/tsv.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

using namespace tarven::datagen;
using tarven::testing::readFile;
using tarven::testing::TempDir;

namespace tarven::datagen {
// Runs the table reader and the two generators on temporary folders and checks either the loaded
// result or the text of the DataError that stops a run. The reader tests write small tables by
// hand. The generator tests copy the shipped sources into one folder, change one of them, generate
// into a second folder and look for the file name and reason in the message. Cases within one test
// share both folders, so each calls SetUp again to restore the sources before its edit. A refused
// run must leave no output file behind, which later cases in the same loop rely on too.
void generateUnifacFiles(const Context& ctx);
void generateCompoundFiles(const Context& ctx);
}

namespace {
// Gives the message of a DataError thrown by the callable, or the text "no error" when it returns
// normally. Other exception types are not caught here and fail the test through the framework.
// Callers search the result for a fragment, so a run that wrongly succeeds fails that search and
// prints "no error".
std::string errorOf(auto&& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}
} // namespace

TEST(SourceTables, HeaderCommentsAndBlankLinesAreSkipped) {
    TempDir dir;
    // The text mixes bare and carriage-return line ends on purpose; a carriage return kept in the
    // last field would spoil the column name "value" or the number +2e1.
    dir.write("t.tsv", "# about this table\n\nname\tvalue\r\nA\t1.5\n# a note\nB\t+2e1\r\n\nC\t\n");
    TsvTable t = TsvTable::read(dir.file("t.tsv"), {"value"});
    ASSERT_EQ(t.rows().size(), 3u);
    EXPECT_EQ(t.rows()[0].text("name"), "A");
    EXPECT_EQ(t.rows()[0].number("value"), 1.5);
    EXPECT_EQ(t.rows()[1].number("value"), 20);
    EXPECT_EQ(t.rows()[1].line(), 6);
    // Row C ends in a tab, so its value field exists but is empty, and the optional reading gives
    // no value instead of an error.
    EXPECT_FALSE(t.rows()[2].optionalNumber("value").has_value());
}

TEST(SourceTables, MalformedRowsAreReportedWithFileAndLine) {
    TempDir dir;
    const struct { const char* text; const char* expect; } cases[] = {
        {"a\tb\n1\t2\n3\n", "t.tsv:3: 1 fields where the header has 2"},
        {"a\tb\n1\t2\t\n", "t.tsv:2: 3 fields"},
        {"a\tb\n#\n1\tx2\n", "t.tsv:3: column b: \"x2\" is not a number"},
        {"a\tb\n1\t\n", "t.tsv:2: column b is empty"},
        {"a\tb\n1.5\t2\n", "t.tsv:2: column a: \"1.5\" is not a whole number from 0 to 9"},
        {"a\n1\n", "the header lacks the column \"b\""},
        {"# only a comment\n", "no header line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("t.tsv", c.text);
        // Reading the table and reading its fields both happen inside the callable, so a fault is
        // caught whichever of the two steps reports it. Column a is read first, so a case about
        // column b needs a valid a.
        std::string err = errorOf([&] {
            TsvTable t = TsvTable::read(dir.file("t.tsv"), {"a", "b"});
            for (const auto& row : t.rows()) {
                row.integer("a", 0, 9);
                row.number("b");
            }
        });
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    EXPECT_NE(errorOf([&] { TsvTable::read(dir.file("missing.tsv")); }).find("missing.tsv: cannot be read"),
              std::string::npos);
}

// A generator on a copy of the shipped sources, one source line changed per case.
class GeneratorOnSources : public ::testing::Test {
protected:
    // The folder macro and the file name are joined without a separator, so the macro has to end
    // in one. Copying again overwrites earlier edits, which is what lets a loop call SetUp per
    // case. All three output folders of the context are the same one.
    void copySources(std::initializer_list<const char*> files) {
        for (const char* f : files) src.write(f, readFile(std::string(TARVEN_DATA_SOURCE_DIR) + f));
        ctx = Context{src.path(), out.path(), out.path(), out.path()};
    }
    // Replaces the first line of `file` that starts with `start`.
    void edit(const std::string& file, const std::string& start, const std::string& line) {
        // The search includes the line break before the row, so the very first line of a file can
        // never match. The replacement starts after that break and stops before the next one, so
        // both survive. The new text may itself contain line breaks, which is how some cases put
        // two rows in place of one.
        std::string text = readFile(src.file(file));
        std::size_t at = text.find("\n" + start);
        ASSERT_NE(at, std::string::npos) << start;
        std::size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, line);
        src.write(file, text);
    }
    TempDir src, out;
    Context ctx;
};

class UnifacGenerator : public GeneratorOnSources {
protected:
    void SetUp() override {
        copySources({"unifac_elements.tsv", "unifac_groups.tsv", "unifac_interactions.tsv", "fragment_values.tsv"});
    }
};

class CompoundGenerator : public GeneratorOnSources {
protected:
    void SetUp() override {
        copySources({"compounds_constants.tsv", "smiles_fragments.tsv", "cmpref_sources.tsv", "defprop_classes.tsv",
                     "compounds_master.tsv", "compounds_fixed.tsv", "odour_thresholds.tsv"});
    }
};

TEST_F(UnifacGenerator, FragmentValuesLandInTheirRecordsAndFieldsAndAreReadBack) {
    std::string text = readFile(src.file("fragment_values.tsv"));
    // The new rows go at the end of the shipped file, which must therefore end in a line break.
    // Rows for bpa and biorate leave the index column empty because these names mean a single
    // value, while fragparams and pkarow need an index.
    text += "17\tbpa\t\t1.5\ttest\n2\tfragparams\t99\t-4.25\ttest\n105\tpkarow\t100\t3\ttest\n17\tbiorate\t\t0.5\ttest\n";
    src.write("fragment_values.tsv", text);
    generateUnifacFiles(ctx);

    auto t = std::make_unique<tarven::unifac::UnifacTables>();
    std::string error;
    ASSERT_TRUE(tarven::unifac::loadunifac(out.path(), *t, error)) << error;
    // The chosen numbers are exact in binary, so they can be compared for equality after passing
    // through the float records. Group 17 gets one value in each of the two fragment files, which
    // shows that the field name picks the right file.
    EXPECT_EQ(t->fragdata2[17].frag2consts[tarven::unifac::kBpa], 1.5f);
    EXPECT_EQ(t->fragdata[2].fragparams[99], -4.25f);
    EXPECT_EQ(t->fragdata2[105].pkarow[100], 3.0f);
    EXPECT_EQ(t->fragdata[17].biorate, 0.5f);
    EXPECT_EQ(t->fragdata[17].HMgroup2, 0.0f);
    // A composed fragment: AC + CH3CO gives the aryl ketone.
    EXPECT_EQ(t->fragdata[90].rr, static_cast<float>(0.3652 + 1.6724));
    // The expected sum is formed in double and rounded to float once: 0.12 + 1.488 = 1.608, as
    // 0.3652 + 1.6724 = 2.0376 for R. Adding two floats could differ in the last bit.
    EXPECT_EQ(t->fragdata[90].qq, static_cast<float>(0.12 + 1.488));
}

TEST_F(UnifacGenerator, BadSourceRowsStopTheRunNamingFileAndLine) {
    // Most rows differ from a valid one in a single respect. The first renumbers row 5 as 4, which
    // then exists twice, and the interaction row for 1,3 collides with the one already shipped.
    // The pair bpa and frag2consts index 1 is refused because both names lead to the same slot, so
    // repeats are found by slot and not by field name.
    const struct { const char* file; const char* start; const char* line; const char* expect; } cases[] = {
        {"unifac_groups.tsv", "5\t", "4\tCH2=CH\t2\t5\t1.3454\t1.176\t\tC2H3\tx", "unifac_groups.tsv:"},
        {"unifac_groups.tsv", "5\t", "5\tCH2=CH\t2\t5\t1.3454\t1.176\t\tC2Xy3\tx", "element Xy has no atomic weight"},
        {"unifac_groups.tsv", "5\t", "5\tCH2=CH-TOO-LONG\t2\t5\t1.3454\t1.176\t\tC2H3\tx", "1 to 12 characters"},
        {"unifac_groups.tsv", "5\t", "5\tCH2=CH\t2\t5\t1.3454\t1.176\t\tC2H3\t", "says nowhere where"},
        {"unifac_groups.tsv", "5\t", "5\tCH2=CH\t2\t5\t1.3454\t\t\tC2H3\tx", "R and Q are given together"},
        {"unifac_groups.tsv", "5\t", "5\tCH2=CH\t101\t5\t1.3454\t1.176\t\tC2H3\tx", "main_group"},
        {"unifac_groups.tsv", "90\t", "90\tACCOCH3\t9\t\t\t\t11+86\tC3H3O\tx", "group 86 has no R and Q"},
        {"unifac_groups.tsv", "90\t", "90\tACCOCH3\t9\t\t\t\t11*19\tC3H3O\tx", "'+' or '-' expected"},
        {"unifac_interactions.tsv", "1\t2\t", "1\t3\t5\tORIG", "a(1,3) given twice"},
        {"unifac_interactions.tsv", "1\t2\t", "1\t1\t5\tORIG", "with itself"},
        {"unifac_elements.tsv", "C\t", "C\tabc\tx", "unifac_elements.tsv:"},
        {"fragment_values.tsv", "79\t", "79\trr\t\t0\tx", "\"rr\" is not a field"},
        {"fragment_values.tsv", "79\t", "79\taqrow\t102\t0\tx", "index"},
        {"fragment_values.tsv", "79\t", "80\taqrow\t17\t0\tx", "given twice"},
        {"fragment_values.tsv", "79\t", "106\taqrow\t17\t0\tx", "group"},
        {"fragment_values.tsv", "79\t", "79\tbpa\t\t1\tx\n79\tfrag2consts\t1\t2\tx", "given twice"},
        // A second value for a shipped one (group 1's oxygen atoms).
        {"fragment_values.tsv", "79\taqrow\t17", "79\taqrow\t17\t0\tx\n1\tfrag2consts\t8\t2\tx",
         "group 1 frag2consts given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Restores the sources, since the previous case left its bad row in the copied file.
        SetUp();
        edit(c.file, c.start, c.line);
        std::string err = errorOf([&] { generateUnifacFiles(ctx); });
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        // The output folder is not emptied between cases, so a file written by one case would also
        // fail the ones after it.
        EXPECT_FALSE(std::filesystem::exists(out.file("UNIFAC.CH7"))) << "nothing is written after a bad row";
    }
}

// An odour row the extended records cannot take stops the run, naming the
// file; a row for a compound that is not shipped is passed over.
TEST_F(CompoundGenerator, BadOdourRowsStopTheRun) {
    // The ammonia row with its threshold and description replaced.
    auto ammonia = [&](const std::string& threshold, const std::string& description) {
        // The row has nine fields here and the loop adds seven empty ones, sixteen in all. The
        // reader refuses a row whose field count differs from the header's, which would hide the
        // fault under test.
        std::string row = "7664-41-7\tammonia\t\t1.5\t\t" + threshold + "\t17.03052\t\t" + description;
        for (int k = 0; k < 7; ++k) row += "\t";
        return row;
    };
    // The long description has 21 characters against a limit of 14, while "night soil" has 10 and
    // passes. The last case puts two ammonia rows in place of one.
    const struct { std::string line; const char* expect; } cases[] = {
        {ammonia("1.045", "a smell of night soil"), "at most 14 characters"},
        {ammonia("0", "night soil"), "above 0"},
        {ammonia("-1.045", "night soil"), "above 0"},
        {ammonia("1.045", "night soil") + "\n" + ammonia("2", "night soil"), "listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        edit("odour_thresholds.tsv", "7664-41-7\t", c.line);
        const std::string err = errorOf([&] { generateCompoundFiles(ctx); });
        EXPECT_NE(err.find("odour_thresholds.tsv:"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out.file("master.ch7")));
    }
    SetUp();
    // Dropping the first nine characters removes exactly the identifier 7664-41-7, so the row
    // stays well formed and differs only in the compound it names.
    edit("odour_thresholds.tsv", "7664-41-7\t", "9999-99-9" + ammonia("1.045", "night soil").substr(9));
    EXPECT_EQ(errorOf([&] { generateCompoundFiles(ctx); }), "no error");
}

// A group list holds whole numbers small enough for a group code: a group or
// a count beyond what an int holds stops the run instead of being wrapped into
// a code.
TEST_F(CompoundGenerator, GroupListNumbersOutOfRangeStopTheRun) {
    // A run on unchanged sources shows that master.ch7 is the name really written, so its absence
    // below means something. It is removed because the cases share the output folder.
    generateCompoundFiles(ctx);
    ASSERT_TRUE(std::filesystem::exists(out.file("master.ch7"))) << "the shipped sources pass";
    std::filesystem::remove(out.file("master.ch7"));

    // 4294967297 is 2^32 + 1 and 4294967313 is 2^32 + 17, so cut to 32 bits both lists would read
    // as the valid 17:1. 1e300 is whole but far beyond an int.
    for (const char* groups : {"17:4294967297", "17:1e300", "4294967313:1"}) {
        SCOPED_TRACE(groups);
        SetUp();
        edit("compounds_fixed.tsv", "981\t",
             std::string("981\tevaporation calculator compound\tno\twater\t7732-18-5\tI\t18.01528\t") + groups + "\t\t");
        std::string err = errorOf([&] { generateCompoundFiles(ctx); });
        EXPECT_NE(err.find("compounds_fixed.tsv:"), std::string::npos) << err;
        EXPECT_NE(err.find("is not group:count"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out.file("master.ch7")));
    }
}

// A mixture names database record n by the identifier -n, and -1 to -6 and -8
// are the built-in solvents and the reference oil: a compound placed at one of
// those records stops the run, naming the file and line. Record 7 and a blank
// or template row at a reserved record are accepted.
TEST_F(CompoundGenerator, ACompoundAtARecordOfAReservedIdentifierStopsTheRun) {
    // The line number of the first line of `file` that starts with `start`.
    auto lineOf = [&](const std::string& file, const std::string& start) {
        const std::string text = readFile(src.file(file));
        const std::size_t at = text.find("\n" + start);
        return 2 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    };
    auto masterRowAt = [&](const std::string& record) {
        const std::string text = readFile(src.file("compounds_master.tsv"));
        const std::size_t at = text.find("\n547\t") + 1;
        // Skips the three digits of 547 but keeps the tab after them, so the new record number
        // takes their place and the rest of the row is unchanged.
        return record + text.substr(at + 3, text.find('\n', at) - at - 3); // acetaldehyde moved
    };
    // The fixed-table cases show that the contents decide: record 8 is labelled blank but names a
    // compound with an identifier, and the template at record 2 carries a group list, so both
    // count as compounds.
    const struct { const char* file; const char* start; std::string line; const char* expect; } cases[] = {
        {"compounds_master.tsv", "547\t", masterRowAt("4"), "identifier -4 of a mixture names a built-in solvent"},
        {"compounds_master.tsv", "547\t", masterRowAt("1"), "identifier -1 of a mixture names a built-in solvent"},
        {"compounds_master.tsv", "547\t", masterRowAt("6"), "record 6 cannot hold a compound"},
        {"compounds_fixed.tsv", "8\t", "8\tblank record\tno\tsome compound\t50-00-0\t\t\t\t\t",
         "identifier -8 of a mixture names the reference oil"},
        {"compounds_fixed.tsv", "2\t", "2\tnew-compound template\tno\tnew compound template\t\t\t\t17:1\t\t",
         "record 2 cannot hold a compound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        SetUp();
        // Taken before the edit, because the changed row may no longer start with the searched
        // text. One line replaces one line, so the number stays right.
        const long line = lineOf(c.file, c.start);
        edit(c.file, c.start, c.line);
        const std::string err = errorOf([&] { generateCompoundFiles(ctx); });
        EXPECT_NE(err.find(std::string(c.file) + ":" + std::to_string(line) + ":"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out.file("master.ch7")));
    }

    // Identifier -7 names record 7.
    SetUp();
    edit("compounds_master.tsv", "547\t", masterRowAt("7"));
    EXPECT_EQ(errorOf([&] { generateCompoundFiles(ctx); }), "no error");
}
