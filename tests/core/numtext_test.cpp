#include "core/numtext.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>
#include <string>

using namespace tarven;

namespace {

struct DoubleCase {
    double v;
    const char* text;
};

struct MaskCase {
    double v;
    const char* mask;
    const char* text;
};

} // namespace

// The report number text by magnitude, at the bounds where it changes masks.
TEST(Fmtnum, ExamplesByMagnitude) {
    const DoubleCase cases[] = {
        {12345.678, "1.235e+04"}, {10000.5, "1.e+04"},   {10000, "10000."},       {123.4567, "123.457"},
        {9, "9."},                {2.5, "2.5"},          {0.1, "0.1"},            {0.0123456, "0.012346"},
        {0.001, "0.001"},         {0.000999, "9.99e-04"}, {0, "0."},              {-3.14159, "-3.1416"},
        {-0.05, "-0.05"},         {-0.0001, "-0.0001"},  {-0.00009, "-9.e-05"},   {1e30, "1.e+30"},
        {-1e30, "error"},         {2e30, "error"},       {-12345.678, "-1.235e+04"}, {-9, "-9."},
        {-123.4567, "-123.457"},  {0.0009999999, "1.e-03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmtnum(c.v), c.text) << "double " << c.v;
        // A single-precision argument gives the same texts at these bounds.
        EXPECT_EQ(fmtnum(static_cast<float>(c.v)), c.text) << "single " << c.v;
    }
}

TEST(Fmtnum, NegativeBoundsAreTestedInSinglePrecision) {
    // 0.0001 is not exactly a single: its single is just below 0.0001 but
    // equal to the single of the bound, so the plain mask is kept.
    EXPECT_EQ(fmtnum(-0.0001), "-0.0001");
    // 10000.0004 rounds to the single 10000, which is not above the bound.
    EXPECT_EQ(fmtnum(-10000.0004), "-10000.");
    // As given, the positive value is above the bound.
    EXPECT_EQ(fmtnum(10000.0004), "1.e+04");
}

TEST(Fmtnum, NonNumbersAndInfinities) {
    EXPECT_EQ(fmtnum(std::numeric_limits<double>::quiet_NaN()), "0.");
    EXPECT_EQ(fmtnum(std::numeric_limits<double>::infinity()), "error");
    EXPECT_EQ(fmtnum(-std::numeric_limits<double>::infinity()), "error");
    EXPECT_EQ(fmtnum(-1e300), "error");
    EXPECT_EQ(fmtnum(5), "5.");

    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(fmtnumRef(nan), "0.");
    EXPECT_EQ(nan, 0.0);
    float negZero = -0.0f;
    EXPECT_EQ(fmtnumRef(negZero), "0.");
    EXPECT_FALSE(std::signbit(negZero));
    double kept = 2.5;
    EXPECT_EQ(fmtnumRef(kept), "2.5");
    EXPECT_EQ(kept, 2.5);
}

// Each rule of the number masks, as every report and grid uses them.
TEST(NumberMask, DigitPointAndLiteralRules) {
    const MaskCase cases[] = {
        // "0" always written, "#" only when significant
        {5, "0.#####", "5."},
        {0.5, "#.####", ".5"},
        {0, "#.####", "."},
        {0, "####", ""},
        {1, "#", "1"},
        {0, "#", ""},
        {0.25, "#.#####", ".25"},
        {100, "####.##", "100."},
        {0.5, "###.###", ".5"},
        {12.345, "00000.00", "00012.35"},
        {3.1, "##0.0#", "3.1"},
        {0.1, "0.0000", "0.1000"},
        {7, "000", "007"},
        // integer digits beyond the mask's are all written
        {12345.678, "#.##", "12345.68"},
        {123456, "0", "123456"},
        {12.5, ".##", "12.5"},
        // rounding half away from zero at the last fraction digit
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {1.0005, "0.###", "1.001"},
        {9.999, "0.##", "10."},
        {0.0049, "#.##", "."},
        // negative values
        {-123.4567, "###0.###", "-123.457"},
        {-0.5, "#.#", "-.5"},
        // a negative value keeps its sign when it rounds to zero at the mask's digits
        {-0.001, "0.00", "-0.00"},
        {-0.04, "##0.0", "-0.0"},
        {-0.4, "#", "-"},
        {-0.0, "0.00", "0.00"},
        // literals stand where they are; a second point is a literal
        {12.5, "(##0.### Mg/yr.)", "(12.5 Mg/yr.)"},
        {5, " #0'", " 5'"},
        {42.6, "###### min.", "43 min."},
        {0, "## ", " "},
        {3.25, "####.#  ft.", "3.3  ft."},
        // percent and thousands
        {0.25, "##%", "25%"},
        {0, "##%", "%"},
        {1.5, "###%", "150%"},
        {1234567.4, "##,###.", "1,234,567."},
        {999, "##,###.", "999."},
        // sections for negative values and zero
        {-1.25, "0.0;(0.0)", "(1.3)"},
        {1.25, "0.0;(0.0)", "1.3"},
        {0, "0.0;(0.0);zero", "zero"},
        {-1, "0.0;;zero", "-1.0"},
        // no mask at all: the plain number text without its blank
        {0.5, "", ".5"},
        {-2, "", "-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatmask(c.v, c.mask), c.text) << c.v << " with \"" << c.mask << "\"";
}

// A figure at the mask's places never reads as a bare point: where the mask
// would leave one, the digit 0 stands alone; every other text is the
// mask's, masks without a point included. (The printer of figures shown on
// their own builds on it and writes a value below the last place in
// exponent form: core/columnline.)
TEST(NumberMask, FiguresShowZeroForABarePoint) {
    const MaskCase cases[] = {
        {0.41548, "##,###.", "0"},
        {0.892, "##,###.", "1."},
        {1234567.4, "##,###.", "1,234,567."},
        {0, "###.###", "0"},
        {0.0004, "###.###", "0"},
        {0.0006, "###.###", ".001"},
        {1.5, "###.###", "1.5"},
        {0, "#.####", "0"},
        {0.0049, "#.##", "0"},
        {-0.004, "#.##", "-0"},
        {0, "#.#### ", "0 "},
        {0, "####.# m, ", "0 m, "},
        {0, ".##", "0"},
        {0, "0.#####", "0."},
        {0, "#.### E+00 ppmw", "0 E+00 ppmw"},
        {0.00123, "#.### E+00 ppmw", "1.23 E-03 ppmw"},
        {0, "##", ""},
        {0, "## ", " "},
        {0, "", "0"},
    };
    for (const auto& c : cases) {
        const NumberMask mask(c.mask);
        EXPECT_EQ(mask.figure(c.v), c.text) << c.v << " with \"" << c.mask << "\"";
        EXPECT_EQ(mask.figure(static_cast<float>(c.v)), c.text) << "single " << c.v << " with \"" << c.mask << "\"";
    }
    // The report texts stay as they were.
    EXPECT_EQ(formatmask(0.0, "#.####"), ".");
    EXPECT_EQ(formatmask(0.41548, "##,###."), ".");
}

// Written as a number at the mask's places: a 0 before a point with no
// integer digit, no point without a fraction digit; the mask's places
// otherwise. (The unit windows' printer builds on it: core/columnline.)
TEST(NumberMask, NumbersHaveADigitBeforeThePointAndNoBarePoint) {
    const MaskCase cases[] = {
        {0.15344, ".####", "0.1534"},
        {0, ".####", "0"},
        {1, "#.#####", "1"},
        {0, "#.#####", "0"},
        {0.99996, "#.####", "1"},
        {0.5, "#.####", "0.5"},
        {-0.5, "#.####", "-0.5"},
        {2.25, "#0.####", "2.25"},
        {0.004, "####.##", "0"},
        {1234.5, "####.##", "1234.5"},
        {12, "##0.##", "12"},
        {99.44, "###.# C", "99.4 C"},
        {100, "###.## C", "100 C"},
        {0, "0.####", "0"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {0, "#.#### E+00 ppmv", "0 E+00 ppmv"},
        {0.0000123, "#.######", "0.000012"},
    };
    for (const auto& c : cases) {
        const NumberMask mask(c.mask);
        EXPECT_EQ(mask.number(c.v), c.text) << c.v << " with \"" << c.mask << "\"";
        EXPECT_EQ(mask.number(static_cast<float>(c.v)), c.text) << "single " << c.v << " with \"" << c.mask << "\"";
    }
    // fmtnum's masks by magnitude, written the same way.
    const std::pair<double, const char*> byMagnitude[] = {
        {0, "0"}, {1, "1"}, {40, "40"}, {0.25, "0.25"}, {-0.5, "-0.5"}, {123456, "1.235e+05"}, {1e31, "error"}};
    for (const auto& [v, text] : byMagnitude) EXPECT_EQ(fmtnumber(v), text) << v;
}

TEST(NumberMask, ExponentForms) {
    const MaskCase cases[] = {
        {12345, "#.###e+00", "1.235e+04"}, // half away from zero, not to even
        {0.00123, "#.###e+00 (y/x)", "1.23e-03 (y/x)"},
        {1e-100, "0.###e+00", "1.e-100"},
        {1e100, "0.###e+00", "1.e+100"},
        {0, "0.###e+00", "0.e+00"},
        {0, "#.###e+00", ".e+00"},
        {123, "0.000E+00", "1.230E+02"},
        {0.00123, "#.###E-00", "1.23E-03"},
        {1230, "#.###E-00", "1.23E03"},
        {12345, "#.## E+00", "1.23 E+04"},
        {12345, "##.##E+00", "12.35E+03"},
        {12345, "0.###e+##", "1.235e+4"},
        {1.5, "0.###e+##", "1.5e+0"},
        {123, ".##e+##", ".12e+3"},
        {9.9996, "0.###e+00", "1.e+01"},
        {-0.00009, "0.###e+00", "-9.e-05"},
        {-12345, "0.00E+00 Mg/yr)", "-1.23E+04 Mg/yr)"},
        {5, "0 deg", "5 deg"}, // a letter e without sign and digit is a literal
        {5, "0 e+x", "5 e+x"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatmask(c.v, c.mask), c.text) << c.v << " with \"" << c.mask << "\"";
}

TEST(NumberMask, SingleValuesAreReadWithSevenDigits) {
    // The single nearest 0.1 is 0.100000001490116...; as a single it reads 0.1.
    EXPECT_EQ(formatmask(0.1f, "0.000000000"), "0.100000000");
    EXPECT_EQ(formatmask(static_cast<double>(0.1f), "0.000000000"), "0.100000001");
    EXPECT_EQ(formatmask(2.675f, "0.00"), "2.68");
    // A parsed mask gives the same texts as the one-off call.
    const NumberMask m("#.###e+00");
    EXPECT_EQ(m.apply(12345.0), formatmask(12345.0, "#.###e+00"));
    EXPECT_EQ(m.apply(12345.0f), "1.235e+04");
}

TEST(NumberMask, NonFiniteValuesGiveAWordNotGarbage) {
    EXPECT_EQ(formatmask(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NaN");
    EXPECT_EQ(formatmask(std::numeric_limits<double>::infinity(), "0.00"), "Inf");
    EXPECT_EQ(formatmask(-std::numeric_limits<double>::infinity(), "#.##e+00"), "-Inf");
    // The largest double in a plain mask writes all its integer digits.
    const std::string big = formatmask(std::numeric_limits<double>::max(), "0.0");
    EXPECT_EQ(big.size(), 311u);
    EXPECT_EQ(big.substr(0, 5), "17976");
    EXPECT_EQ(big.substr(big.size() - 2), ".0");
}

TEST(NumberText, PlainTextOfSinglesAndDoubles) {
    struct FloatCase {
        float v;
        const char* text;
    };
    const FloatCase singles[] = {
        {0.5f, " .5"},         {-2.5f, "-2.5"},        {5, " 5"},
        {0, " 0"},             {-0.0f, " 0"},          {100, " 100"},
        {1234567, " 1234567"}, {1e7f, " 1E+07"},       {12345678, " 1.234568E+07"},
        {1.0f / 3, " .3333333"}, {0.0001f, " .0001"},  {0.00001f, " 1E-05"},
        {1.5e-5f, " 1.5E-05"}, {-1.5e-5f, "-1.5E-05"}, {1e30f, " 1E+30"},
        {-0.25f, "-.25"},      {0.1f, " .1"},          {12.75f, " 12.75"},
    };
    for (const auto& c : singles) EXPECT_EQ(numtext(c.v), c.text) << c.v;

    const DoubleCase doubles[] = {
        {1.0 / 3, " .333333333333333"},
        {1e15, " 1E+15"},
        {999999999999999.0, " 999999999999999"},
        {1.23456789e-05, " 1.23456789E-05"},
        {1e-300, " 1E-300"},
        {0.1 + 0.2, " .3"},
        {-1234.5, "-1234.5"},
        {0.1f, " .100000001490116"},
    };
    for (const auto& c : doubles) EXPECT_EQ(numtext(c.v), c.text) << c.v;
    EXPECT_EQ(numtext(42), " 42");
    EXPECT_EQ(numtext(std::numeric_limits<double>::quiet_NaN()), " NaN");
    EXPECT_EQ(numtext(-std::numeric_limits<float>::infinity()), "-Inf");
}

TEST(NumberText, LeadingNumber) {
    struct Case {
        const char* text;
        double v;
    };
    const Case cases[] = {
        {"  12.5abc", 12.5}, {"-3", -3},     {"+4", 4},       {".088", 0.088}, {"1.27 ", 1.27},
        {"abc", 0},          {"", 0},        {"   ", 0},      {"1e3", 1000},   {"1E-2x", 0.01},
        {"1e", 1},           {"1e+", 1},     {"2.5.3", 2.5},  {"- 5", 0},      {".", 0},
        {"-.5", -0.5},       {"5.", 5},      {"0e-999", 0},   {"\t7", 7},      {"12 34", 12},
        {"0007", 7},         {"-0", 0},      {" 1.23E-05", 1.23e-05}, {"1.5D2", 150}, {"2d-1x", 0.2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingnumber(c.text), c.v) << '"' << c.text << '"';
    EXPECT_EQ(leadingnumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingnumber("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingnumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    // The text is read only up to its end: a view into a longer buffer stops there.
    const std::string buf = "12345";
    EXPECT_EQ(leadingnumber(std::string_view(buf).substr(0, 2)), 12);
    // Every plain number text reads back to its value.
    for (double v : {0.5, -2.5, 1.23456789e-05, 1e15, 123456.789, -1e-300})
        EXPECT_DOUBLE_EQ(leadingnumber(numtext(v)), v) << v;
}

TEST(NumberText, WholeNumberAcceptsOnlyANumberWithBlanksAround) {
    struct Case {
        const char* text;
        std::optional<double> v;
    };
    const Case cases[] = {
        {" 12.5 ", 12.5}, {"\t-3", -3},       {"1D2", 100},        {"+.5", 0.5},
        {"", std::nullopt}, {"  ", std::nullopt}, {"12x", std::nullopt}, {"1 2", std::nullopt},
        {"1e999", std::nullopt}, {"--1", std::nullopt}, {"++1", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholenumber(c.text), c.v) << '"' << c.text << '"';
}

// A number field read whole: "12abc" and "1e" are no numbers (they were
// read as 12 and 1), an empty field is 0, a number too large for a double
// an infinity that the ranges refuse.
TEST(NumberText, ANumberFieldIsReadWhole) {
    struct Case {
        std::string text;
        std::optional<double> v;
    };
    const Case cases[] = {
        {"0", 0.0},      {"-0", -0.0},         {"-1", -1.0},          {"1.5", 1.5},          {"1e30", 1e30},
        {"", 0.0},       {" \t ", 0.0},        {" 12 ", 12.0},        {"4e1", 40.0},         {".5", 0.5},
        {"12abc", std::nullopt}, {"1e", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {std::string(1, '\0'), std::nullopt}, {"5 ppm", std::nullopt}, {"71-43-2", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> v = numberfield(c.text);
        ASSERT_EQ(v.has_value(), c.v.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_EQ(*v, *c.v) << '"' << c.text << '"';
            EXPECT_EQ(std::signbit(*v), std::signbit(*c.v)) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(numberfield("1e999"), std::numeric_limits<double>::infinity());
}

// A number too small for a double is not 0: it is read as the least
// magnitude a double holds, with its sign, and refused as 1e-50 is, as a
// value single precision holds as 0 ("1e-400" was read as 0 and passed that
// check: a flag 1 typed so became 0). Its neighbours, and their forms with a
// "+" or a leading point, by every reader of a number: the value read and
// what the check of a single-precision field says of it.
TEST(NumberText, ANumberTooSmallForADoubleIsNotZero) {
    constexpr double least = std::numeric_limits<double>::denorm_min();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::string toosmall = "is too small for single precision, which holds it as 0";
    const std::string infinite = "is not a finite number";
    const std::string zeros(700, '0');
    struct Case {
        std::string text;
        double v;
        std::string why; // of a field of any range; empty: taken
    };
    const Case cases[] = {
        {"1e-400", least, toosmall},    {"-1e-400", -least, toosmall},  {"1e-324", least, toosmall},
        {"4.9e-324", least, toosmall},  {"-4.9e-324", -least, toosmall}, {"1e-50", 1e-50, toosmall},
        {"-1e-50", -1e-50, toosmall},   {"1e-45", 1e-45, ""},            {"0", 0.0, ""},
        {"-0", -0.0, ""},               {"1e400", inf, infinite},        {"-1e400", -inf, infinite},
        {"0e-400", 0.0, ""},            {"-0e-400", -0.0, ""},           {" 1e-400 ", least, toosmall},
        {"+1e-400", least, toosmall},   {"+1e-324", least, toosmall},    {"+4.9e-324", least, toosmall},
        {"+1e-50", 1e-50, toosmall},    {"+1e-45", 1e-45, ""},           {"+0", 0.0, ""},
        {"+1e400", inf, infinite},      {"+0e-400", 0.0, ""},            {" +1e-400 ", least, toosmall},
        {".1e-400", least, toosmall},   {"-.1e-400", -least, toosmall},  {".1e-323", least, toosmall},
        {".49e-323", least, toosmall},  {".1e-49", 1e-50, toosmall},     {".1e-44", 1e-45, ""},
        {".0", 0.0, ""},                {"-.0", -0.0, ""},               {".1e401", inf, infinite},
        {".0e-400", 0.0, ""},           {" .1e-400 ", least, toosmall},  {"+.1e-400", least, toosmall},
        {"1D-400", least, toosmall},    {"1e-99999999999", least, toosmall},
        // Zeros after the point count in the magnitude: this is 1e-696, not
        // a number too large for a double.
        {"0." + zeros + "1e5", least, toosmall},
        {"0." + zeros + "e400", 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        const std::optional<double> field = numberfield(c.text);
        ASSERT_TRUE(field.has_value());
        EXPECT_EQ(*field, c.v);
        EXPECT_EQ(std::signbit(*field), std::signbit(c.v));
        EXPECT_EQ(leadingnumber(c.text), c.v);
        EXPECT_EQ(wholenumber(c.text), std::isfinite(c.v) ? std::optional<double>(c.v) : std::nullopt);
        EXPECT_EQ(fieldvalueproblem(*field), c.why);
        // A flag 1 typed "1e-400" is refused, not taken as the flag 0.
        if (c.why == toosmall) {
            EXPECT_EQ(fieldvalueproblem(*field, FieldRange::Flag), toosmall);
        }
    }
}

TEST(NumberText, RoundHalfEven) {
    for (auto [in, out] : {std::pair{0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-2.5, -2.0}, {2.6, 3.0}, {-0.4, -0.0}})
        EXPECT_EQ(roundhalfeven(in), out) << in;
}

// A stored code converts to int only within range: a model field of 1e31
// (or one that is no number) gives the fallback, never an out-of-range cast.
TEST(NumberText, StoredCodesAreRangeChecked) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        int even, away;
    };
    const Case cases[] = {
        {2.5, 2, 3},         {-2.5, -2, -3},    {3.0, 3, 3},         {32767.4, 32767, 32767},
        {-32768.0, -32768, -32768}, {32767.6, -1, -1}, {1e31, -1, -1}, {-1e31, -1, -1},
        {inf, -1, -1},       {-inf, -1, -1},    {nan, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedcode(c.v, -1), c.even) << c.v;
        EXPECT_EQ(storedcodeaway(c.v, -1), c.away) << c.v;
    }
    EXPECT_EQ(storedcode(1e31), 0);
}

TEST(Shortnum, KeepsTheFirstDigitsAndTheExponent) {
    double d = 1.23456789e-05;
    EXPECT_DOUBLE_EQ(shortnum(d, 9), 1.23e-05);
    EXPECT_DOUBLE_EQ(d, 1.23e-05);

    float f = 1.2345678e-5f;
    EXPECT_FLOAT_EQ(shortnum(f, 9), 1.23e-5f);
    EXPECT_FLOAT_EQ(f, 1.23e-5f);

    double neg = -4.5678912e-7;
    EXPECT_DOUBLE_EQ(shortnum(neg, 9), -4.56e-7);

    // A text of at most n characters leaves the value as it is.
    for (double v : {0.5, 123.4567, -2.0, 0.0, 1.5e-5}) {
        double x = v;
        EXPECT_EQ(shortnum(x, 9), v);
        EXPECT_EQ(x, v);
    }
}

TEST(Shortnum, PlainTextsAreCutInTheirFractionNeverInTheirMagnitude) {
    // Joining the first five and last four characters of " 1234.5678" would
    // give 12345678; the fraction is cut instead.
    double a = 1234.5678;
    EXPECT_DOUBLE_EQ(shortnum(a, 9), 1234.567);
    double b = 0.0876543219;
    EXPECT_DOUBLE_EQ(shortnum(b, 9), 0.0876543);
    // An integer part longer than n cannot be cut.
    double c = 123456789012.0;
    EXPECT_EQ(shortnum(c, 9), 123456789012.0);
    // A three-digit exponent is kept whole.
    double d = 1.23456789e-100;
    EXPECT_DOUBLE_EQ(shortnum(d, 9), 1.2e-100);
}

TEST(Interpstr, NinePointTable) {
    const char* xs = " .088.178 .51   1.27 2.22 4.74 11.5 14.7 20.8";
    const char* ys = "    0  10   27    43   54   71   93  100  110";
    struct Case {
        float x;
        float y;
    };
    const Case cases[] = {
        {0.178f, 10},  {0.344f, 18.5f}, {30, 110},       {20.8f, 110}, {0.088f, 0},
        {1.27f, 43},   {0.0f, -9.7777778f}, // below the table: the first segment extended
        {1000, 110},   {16.0f, 102.131148f},
    };
    for (const auto& c : cases) {
        float y = -1;
        EXPECT_NEAR(interpstr(5, c.x, y, xs, ys), c.y, 1e-4) << c.x;
        EXPECT_NEAR(y, c.y, 1e-4) << c.x;
    }
}

TEST(Interpstr, EqualPointsShortAndEmptyTables) {
    float y = 0;
    // Two equal X values: the earlier point's Y.
    EXPECT_FLOAT_EQ(interpstr(5, 2.0f, y, "    1    2    2    3", "   10   20   30   40"), 20.0f);
    // A ys shorter than xs reads its missing fields as 0.
    EXPECT_FLOAT_EQ(interpstr(5, 1.5f, y, "    1    2", "   10"), 5.0f);
    // One point: its Y everywhere.
    EXPECT_FLOAT_EQ(interpstr(5, 7.0f, y, "    2", "    9"), 9.0f);
    // No whole field, or no width: 0.
    EXPECT_FLOAT_EQ(interpstr(5, 1.0f, y, "  1", "  2"), 0.0f);
    EXPECT_FLOAT_EQ(interpstr(0, 1.0f, y, "    1", "    2"), 0.0f);
    EXPECT_FLOAT_EQ(interpstr(-3, 1.0f, y, "    1", "    2"), 0.0f);
}
