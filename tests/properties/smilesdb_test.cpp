// The SMILES data set: moving through SMILECAS and finding rows by a
// criterion whose value is bound, never pasted into the SQL.
#include "properties/smilesdb.h"

#include "dbfixture.h"
#include "smilesfixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace tarven {
namespace {

std::string makeDataSet(const testing::TempFolder& dir, const std::vector<SmilesEntry>& rows) {
    const std::string path = dir.file("smilecas.db");
    testing::writeSmilesDataSet(path, rows);
    return path;
}

const std::vector<SmilesEntry> kRows = {
    {"000071-43-2", "benzene", "c1ccccc1"},
    {"000108-88-3", "toluene", "Cc1ccccc1"},
    {"000067-56-1", "methanol", "CO"},
    {"000064-17-5", "ethanol", "CCO"},
    {"007732-18-5", "water", "O"},
    {"000999-99-9", "it's quoted", "CO"},
};

TEST(SmilesDataSetCas, ZeroFillsTheFirstPart) {
    EXPECT_EQ(dataSetCas("71-43-2"), "000071-43-2");
    EXPECT_EQ(dataSetCas(" 7732-18-5 "), "007732-18-5");
    EXPECT_EQ(dataSetCas("000071-43-2"), "000071-43-2");
    EXPECT_EQ(dataSetCas("1234567-89-0"), "1234567-89-0");
    EXPECT_EQ(dataSetCas(""), kNoDataSetCas);
    EXPECT_EQ(dataSetCas("   "), kNoDataSetCas);
}

TEST(SmilesDataSet, MovesThroughTheRowsInStoredOrder) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(makeDataSet(dir, kRows), error)) << error;
    EXPECT_EQ(ds.count(), 6);
    ASSERT_TRUE(ds.current());
    EXPECT_EQ(*ds.current(), kRows[0]); // opens on the first record
    EXPECT_EQ(ds.position(), 0);
    EXPECT_FALSE(ds.movePrevious());    // before the start: stays
    EXPECT_EQ(ds.position(), 0);
    EXPECT_TRUE(ds.moveNext());
    EXPECT_EQ(ds.current()->chemname, "toluene");
    EXPECT_TRUE(ds.moveLast());
    EXPECT_EQ(ds.position(), 5);
    EXPECT_FALSE(ds.moveNext());        // past the end: stays
    EXPECT_EQ(ds.position(), 5);
    EXPECT_TRUE(ds.movePrevious());
    EXPECT_EQ(ds.current()->casno, "007732-18-5");
    EXPECT_TRUE(ds.moveFirst());
    EXPECT_EQ(ds.current()->chemname, "benzene");
}

TEST(SmilesDataSet, FindsByCriterionFirstNextAndPrevious) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(makeDataSet(dir, kRows), error)) << error;

    EXPECT_TRUE(ds.findFirst({SmilesField::casno, dataSetCas("67-56-1")}));
    EXPECT_EQ(ds.current()->chemname, "methanol");
    EXPECT_TRUE(ds.findFirst({SmilesField::smiles, "CO"}));
    EXPECT_EQ(ds.position(), 2);
    EXPECT_TRUE(ds.findNext({SmilesField::smiles, "CO"}));
    EXPECT_EQ(ds.current()->chemname, "it's quoted");
    EXPECT_FALSE(ds.findNext({SmilesField::smiles, "CO"}));
    EXPECT_EQ(ds.position(), 5); // a failed find leaves the record where it was
    EXPECT_TRUE(ds.findPrevious({SmilesField::smiles, "CO"}));
    EXPECT_EQ(ds.position(), 2);
    EXPECT_FALSE(ds.findFirst({SmilesField::chemname, "Benzene"})); // exact characters
    EXPECT_EQ(ds.position(), 2);
    EXPECT_TRUE(ds.lastError().empty());

    // Quotes and SQL in the value are matched as text, not run.
    EXPECT_TRUE(ds.findFirst({SmilesField::chemname, "it's quoted"}));
    EXPECT_FALSE(ds.findFirst({SmilesField::casno, "x' OR '1'='1"}));
    EXPECT_FALSE(ds.findFirst({SmilesField::casno, "'; DROP TABLE SMILECAS; --"}));
    EXPECT_EQ(ds.count(), 6);
}

// Contains-walks: the next or previous row holding a text, from the current
// row on; names in any case, structures with exact characters.
TEST(SmilesDataSet, ContainsWalksStepFromTheCurrentRow) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(makeDataSet(dir, kRows), error)) << error;
    const auto name = [](std::string t) { return SmilesCriterion{SmilesField::chemname, std::move(t), SmilesMatch::contains}; };
    const auto smiles = [](std::string t) { return SmilesCriterion{SmilesField::smiles, std::move(t), SmilesMatch::contains}; };

    EXPECT_TRUE(ds.findNext(name("ANOL"))); // after benzene: methanol, any case
    EXPECT_EQ(ds.position(), 2);
    EXPECT_TRUE(ds.findNext(name("anol")));
    EXPECT_EQ(ds.current()->chemname, "ethanol");
    EXPECT_FALSE(ds.findNext(name("anol"))); // none after ethanol: the row stays
    EXPECT_EQ(ds.position(), 3);
    EXPECT_TRUE(ds.findPrevious(name("Ene")));
    EXPECT_EQ(ds.current()->chemname, "toluene");
    EXPECT_TRUE(ds.findNext(name(""))); // every row holds the empty text: the next one
    EXPECT_EQ(ds.position(), 2);

    EXPECT_TRUE(ds.findPrevious(smiles("c1")));
    EXPECT_EQ(ds.current()->chemname, "toluene");
    EXPECT_FALSE(ds.findNext(smiles("CC1"))); // case matters in structures
    EXPECT_EQ(ds.position(), 1);
    EXPECT_TRUE(ds.findNext(smiles("CO")));
    EXPECT_EQ(ds.current()->chemname, "methanol");

    // A quote or SQL in the text is only text.
    EXPECT_TRUE(ds.findNext(name("it's")));
    EXPECT_EQ(ds.position(), 5);
    EXPECT_FALSE(ds.findPrevious(name("x' OR '1'='1")));
    EXPECT_FALSE(ds.findPrevious(smiles("%' OR 1=1 --")));
    EXPECT_EQ(ds.position(), 5);
    EXPECT_TRUE(ds.lastError().empty());
}

TEST(SmilesDataSet, NameWalkFoldsTheCodePagesAccentedLetters) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    // "ÉTHER" and "Œ" in UTF-8 in the file; looked for in the code page.
    ASSERT_TRUE(ds.open(makeDataSet(dir, {{"000001-00-0", "first", "C"},
                                          {"000002-00-0", "di\xC3\x89THER \xC5\x92uvre", "O"},
                                          {"000003-00-0", "last", "N"}}),
                        error))
        << error;
    EXPECT_TRUE(ds.findNext({SmilesField::chemname, "\xE9ther", SmilesMatch::contains}));
    EXPECT_EQ(ds.position(), 1);
    ds.moveFirst();
    EXPECT_TRUE(ds.findNext({SmilesField::chemname, "\x9Cuv", SmilesMatch::contains}));
    EXPECT_EQ(ds.position(), 1);
}

TEST(SmilesDataSet, OpenFailuresAreReportedAndNothingIsCreated) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    EXPECT_FALSE(ds.open(dir.file("missing.db"), error));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.db")));
    EXPECT_FALSE(ds.isOpen());
    EXPECT_FALSE(ds.moveFirst());
    EXPECT_FALSE(ds.lastError().empty());

    std::ofstream(dir.file("text.db")) << "not a database";
    EXPECT_FALSE(ds.open(dir.file("text.db"), error));
    EXPECT_FALSE(error.empty());

    const std::string other = dir.file("other.db");
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE OTHER (X TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(ds.open(other, error));
    EXPECT_NE(error.find("no SMILES data set"), std::string::npos);
}

TEST(SmilesDataSet, EmptyTableHasNoRecord) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(makeDataSet(dir, {}), error)) << error;
    EXPECT_FALSE(ds.current());
    EXPECT_EQ(ds.position(), -1);
    EXPECT_FALSE(ds.moveNext());
    EXPECT_FALSE(ds.moveLast());
    EXPECT_FALSE(ds.findFirst({SmilesField::casno, "000071-43-2"}));
}

TEST(SmilesDataSet, TextsAreConvertedToAndFromTheProgramsCodePage) {
    testing::TempFolder dir;
    SmilesDataSet ds;
    std::string error;
    ASSERT_TRUE(ds.open(makeDataSet(dir, {{"000001-00-0", "\xCE\xB2-pinene", "C"}, {"000002-00-0", "caf\xC3\xA9", "O"}}), error))
        << error;
    EXPECT_EQ(ds.current()->chemname, "?-pinene"); // beta has no Windows-1252 character
    EXPECT_TRUE(ds.findFirst({SmilesField::chemname, "caf\xE9"}));
    EXPECT_EQ(ds.current()->chemname, "caf\xE9");
}

} // namespace
} // namespace tarven
