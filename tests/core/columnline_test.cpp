// Texts written over a line of blanks from their columns.
#include "core/columnline.h"

#include <gtest/gtest.h>

#include <string>

using tarven::fittedfigure;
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

// A figure too wide for its room keeps its exponent and its own form and
// gives up the last digits of its mantissa; what stands around it stays.
TEST(FittedFigure, DropsMantissaDigitsNeverExponentDigits) {
    const struct { const char* text; std::size_t room; const char* expect; } cases[] = {
        {" 1.147e-12", 10, " 1.147e-12"},  // fits
        {" 1.147e-12", 9, " 1.15e-12"},
        {" 1.147e-12", 7, " 1e-12"},
        {" 1.147e-12", 5, " 1.147e-12"},   // not even one digit fits: as it stands
        {"9.996E+05", 7, "1E+06"},          // the rounding carries into the exponent
        {".1234e+03", 7, ".12e+03"},        // no digit before the point stays so
        {"-0.000123", 7, "-0.0001"},
        {".123456", 4, ".123"},
        {".6", 1, "1"},
        {"99999.99", 6, "100000"},
        {"-250000000.", 8, "-2.5E+08"},      // trailing zeros of the mantissa left out
        {"1234567.", 6, "1E+06"},
        {"123456789012.", 9, "1.235E+11"},
        {"(-123.456)", 8, "(-123.5)"},
        {"load 0.12345 g", 8, "load 0.12345 g"}, // ends in a word: no figure
        {"12:5", 3, "12:5"},
        {"MH-21", 4, "MH-21"},
        {"5%", 1, "5%"},
        {"", 0, ""},
        {"1.5   ", 3, "1.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(fittedfigure(c.text, c.room), c.expect) << c.text << " in " << c.room;
}
