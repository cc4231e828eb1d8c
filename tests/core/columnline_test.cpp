// Texts written over a line of blanks from their columns.
#include "core/columnline.h"

#include <gtest/gtest.h>

#include <string>

using tarven::writecolumn;

TEST(WriteColumn, ReplacesFromTheColumnAndNeverLengthensTheLine) {
    const struct { long column; const char* text; const char* expect; } cases[] = {
        {1, "ab", "ab--------"},
        {4, "xyz", "---xyz----"},
        {9, "12345", "--------12"}, // cut at the line's end
        {10, "Q", "---------Q"},
        {11, "Q", "----------"},    // past the end: nothing
        {0, "Q", "----------"},     // below column 1: nothing
        {-5, "Q", "----------"},
        {3, "", "----------"},
    };
    for (const auto& c : cases) {
        std::string line(10, '-');
        writecolumn(line, c.column, c.text);
        EXPECT_EQ(line, c.expect) << c.column << " " << c.text;
    }
}

TEST(WriteColumn, LaterTextsOverwriteEarlierOnes) {
    std::string line(12, ' ');
    writecolumn(line, 1, "compound name long");
    writecolumn(line, 6, "1.5");
    EXPECT_EQ(line, "compo1.5 nam");
}
