// Reading the SMILES fragment table SMILESRIP.TXT.
#include "properties/smilesfrags.h"

#include "dbfixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarven {
namespace {

TEST(SmilesFragFile, ReadsCountRowsAndCutsLongTexts) {
    SmilesFragTable t;
    std::string error;
    // The first line gives the row count; each row is group, a skipped column, pattern, name, code
    // before and code after, split by tabs. A count of 3 takes the next three lines, so the row
    // for group 7 is never stored.
    const std::string text =
        "3\tignored\r\n"
        "1\tx\tC\tx\t9\t1\r\n"
        "54\t\tc(Cl)0123456789ABCDEF\tACCL-and-a-long-name\t0\t255\r\n"
        "-5\t\tO\t\t 1.5 \t2.5\r\n"
        "7\tthis line lies beyond the count\tN\tx\t1\t1\r\n";
    ASSERT_TRUE(parsesmilesfrags(text, t, error)) << error;
    // Four entries for three rows: entry 0 carries the count in its group, and row n of the file
    // sits at index n.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].group, 3);
    // Short texts are padded with blanks to the fixed width, here one letter and 14 blanks.
    EXPECT_EQ(t[1].smiles, "C              ");
    EXPECT_EQ(t[2].smiles, "c(Cl)0123456789");   // first 15 characters
    EXPECT_EQ(t[2].name, "ACCL-and-a-l");         // first 12
    EXPECT_EQ(t[2].codeafter, 255);
    EXPECT_EQ(t[3].group, -5);
    EXPECT_EQ(t[3].codebefore, 2);                // 1.5 and 2.5 go to the even neighbour
    EXPECT_EQ(t[3].codeafter, 2);
    EXPECT_EQ(t[3].name, std::string(12, ' '));
}

TEST(SmilesFragFile, EmptyTableAndBareLineFeeds) {
    SmilesFragTable t;
    std::string error;
    ASSERT_TRUE(parsesmilesfrags("0\n", t, error));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].group, 0);
    // The last row needs no line end, and the table left by the earlier parse is replaced.
    ASSERT_TRUE(parsesmilesfrags("1\n2\t\tCC\txx\t9\t9", t, error));
    EXPECT_EQ(t[1].smiles.substr(0, 3), "CC ");
}

TEST(SmilesFragFile, DamagedFilesAreRefusedAndTheTableKept) {
    // Each pair is a file text and a part of the expected message. 256 and -1 fall outside a
    // one-byte code, and 40000 exceeds the 16-bit group's 32767.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1"},
        {"abc\r\n", "line 1"},
        {"401\r\n", "line 1"},
        {"-1\r\n", "line 1"},
        {"2\r\n1\t\tC\tx\t9\t9\r\n", "fewer"},
        {"1\r\nx\t\tC\tx\t9\t9\r\n", "line 2: the group"},
        {"1\r\n1\t\tC\tx\t256\t9\r\n", "line 2: the code before"},
        {"1\r\n1\t\tC\tx\t9\t-1\r\n", "line 2: the code after"},
        {"1\r\n1\t\tC\tx\t9\r\n", "line 2: the code after"},
        {"1\r\n40000\t\tC\tx\t9\t9\r\n", "line 2: the group"},
    };
    for (const auto& [text, why] : cases) {
        // Starts with two entries so that a refused parse that emptied the table would show in its
        // size.
        SmilesFragTable t(2);
        t[0].group = 1;
        std::string error;
        EXPECT_FALSE(parsesmilesfrags(text, t, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
        EXPECT_EQ(t.size(), 2u);
    }
}

TEST(SmilesFragFile, MissingFileIsReported) {
    testing::TempFolder dir;
    SmilesFragTable t;
    std::string error;
    EXPECT_FALSE(readsmilesfrags(dir.file("SMILESRIP.TXT"), t, error));
    EXPECT_NE(error.find("SMILESRIP.TXT"), std::string::npos);
    // The temporary stream closes at the end of this statement, so the row is on disk before the
    // read; binary mode keeps the line ends as written.
    std::ofstream(dir.file("SMILESRIP.TXT"), std::ios::binary) << "1\r\n15\t\tO\tx\t1\t0\r\n";
    ASSERT_TRUE(readsmilesfrags(dir.file("SMILESRIP.TXT"), t, error)) << error;
    EXPECT_EQ(t[1].group, 15);
}

} // namespace
} // namespace tarven
