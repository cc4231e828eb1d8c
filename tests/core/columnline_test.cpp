// Texts written over a line of blanks from their columns.
#include "core/columnline.h"

#include <gtest/gtest.h>

#include <string>

using tarven::fittedfigure;
using tarven::FigureMask;
using tarven::maskfigure;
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

// A figure printed by a report's mask is whole: a value the mask's places
// cannot show (which it wrote "." or "-." or "0.") is in exponent form with
// the mask's other text around it, a zero is "0", and every value the mask
// shows stays as the mask writes it.
TEST(MaskFigure, AValueBelowTheMasksLastPlaceIsWrittenInExponentForm) {
    const struct { double v; const char* mask; const char* expect; } cases[] = {
        {0.9146, "#.####", ".9146"},
        {0.00012, "#.####", ".0001"},           // in range: the mask's text
        {0.00003, "#.####", "3E-05"},
        {0.0000314159, "#.####", "3.14E-05"},
        {-3.2e-8, "#.######", "-3.2E-08"},      // was "-."
        {1e-12, "####.####", "1E-12"},
        {4.2e-5, "#####.## Mg/yr", "4.2E-05 Mg/yr"}, // its unit stays
        {2.5e-7, "(##0.### lb/yr.)", "(2.5E-07 lb/yr.)"},
        {0.003, "#0.##", "3E-03"},               // was "0."
        {0.0004, "0.000", "4E-04"},              // was "0.000"
        {0.3, "####", "3E-01"},
        {0, "#.####", "0"},
        {-0.0, "#.####", "0"},
        {0, "0.000", "0.000"},
        {12.5, "####.####", "12.5"},
        {1000, "###.#####", "1000."},
        {1.5e-40, "#.## E+00", "1.5 E-40"},      // an exponent mask shows it already
        {7, "#", "7"},
        {2e-7, "##.### %", "2E-05 %"},           // a hundred times the value
        {0.5, "##.### %", "50. %"},
    };
    for (const auto& c : cases) EXPECT_EQ(maskfigure(c.v, c.mask), c.expect) << c.v << " by " << c.mask;
    EXPECT_EQ(maskfigure(3.1415926e-6f, "#.####"), "3.14E-06");
    EXPECT_EQ(FigureMask("#.#####").apply(1.23456789e-9), "1.23E-09");
}
