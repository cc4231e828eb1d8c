// Texts written over a line of blanks from their columns.
#include "core/columnline.h"

#include <gtest/gtest.h>

#include "core/textutil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using tarven::fittedfigure;
using tarven::FigureMask;
using tarven::maskfigure;
using tarven::masknumber;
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
        {"-0.0012", 5, "-0.0012"},           // "-0" would be no figure of it: as it stands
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
// shows stays as the mask writes it. No figure is wider than its mask: the
// exponent form takes the mask's blanks before the figure but one, then
// gives up digits of its mantissa.
TEST(MaskFigure, AValueBelowTheMasksLastPlaceIsWrittenInExponentForm) {
    const struct { double v; const char* mask; const char* expect; } cases[] = {
        {0.9146, "#.####", ".9146"},
        {0.00012, "#.####", ".0001"},           // in range: the mask's text
        {0.00003, "#.####", "3E-05"},
        {0.0000314159, "#.####", "3E-05"},      // six characters: one digit
        {0.0000314159, "##.####", "3.1E-05"},
        {-3.2e-8, "#.######", "-3.2E-08"},      // was "-."
        {1e-12, "####.####", "1E-12"},
        {4.2e-5, "#####.## Mg/yr", "4.2E-05 Mg/yr"}, // its unit stays
        {2.5e-7, "(##0.### lb/yr.)", "(2.5E-07 lb/yr.)"},
        {0.003, "#0.##", "3E-03"},               // was "0."
        {0.0004, "0.000", "4E-04"},              // was "0.000"
        {0.3, "####", "3E-01"},                  // the shortest whole form, wider than the mask
        {0, "#.####", "0"},
        {-0.0, "#.####", "0"},
        {0, "0.000", "0.000"},
        {12.5, "####.####", "12.5"},
        {1000, "###.#####", "1000."},
        {1.5e-40, "#.## E+00", "1.5 E-40"},      // an exponent mask shows it already
        {-1.5e-40, "#.## E+00", "-1.5 E-40"},
        {-1.2345e-5, "#.## E+00", "-1.2 E-05"},  // one place less
        {-1.2345e-5, "0.###e+##", "-1.235e-5"},
        {-1.2345e-15, "0.###e+##", "-1.23e-15"},
        {7, "#", "7"},
        {2e-7, "##.### %", "2E-05 %"},           // a hundred times the value
        {0.5, "##.### %", "50. %"},
        // The mask's blanks before the figure take its exponent form, one
        // of them kept: summary III's "3.99E-0" and summary II's "1.79E-1".
        {3.99e-6, "   #.####", " 3.99E-06"},
        {-3.99e-6, "   #.####", " -4E-06"},
        {-0.5, " #.####", " -.5"},               // the sign beside the digits
        {1.7946e-12, "   #.#####", " 1.795E-12"},
        {1e9, "####.##", "1E+09"},               // integer digits beyond the mask's
        {123456789, "######.##", "1.235E+08"},
        {-1234.5678, "###0.###", "-1234.57"},
        {270, "#0.000", "270.00"},               // a place less, its "0" places kept
        {157788.2, "0.###", "2E+05"},
        {-0.0012, "0.###", "-1E-03"},            // never fewer places than show it: not "-0."
        {1234.5, "scientific", "1.23E+03"},
        {-1234.5, "scientific", "-1.2E+03"},
        {-2.5, "##.###### g/s; ", "-2.5 g/s"},    // a section without a figure gives way to the first
    };
    for (const auto& c : cases) EXPECT_EQ(maskfigure(c.v, c.mask), c.expect) << c.v << " by " << c.mask;
    EXPECT_EQ(maskfigure(3.1415926e-6f, "   #.####"), " 3.14E-06");
    EXPECT_EQ(FigureMask("  #.####").apply(1.23456789e-9), " 1.2E-09");
    EXPECT_EQ(FigureMask("##.###### g/s").apply(1.23456789e-9f), "1.235E-09 g/s");
}

// The unit windows' figures, written as numbers: a 0 before the point, no
// point that no digit follows, and, as every printed figure, a value below
// the mask's last place in exponent form (the condenser's vapour "y = " of
// a compound at 1e-7 read "y = 0"), no wider than the mask and that 0.
TEST(MaskNumber, AValueBelowTheMasksLastPlaceIsWrittenInExponentForm) {
    const struct { double v; const char* mask; const char* expect; } cases[] = {
        {0.15344, ".####", "0.1534"},
        {1e-7, ".####", "1E-07"},
        {-1.8e-12, ".####", "-2E-12"},
        {0, ".####", "0"},
        {-0.0, ".####", "0"},
        {1, "#.#####", "1"},
        {3.99e-6, "#.#######", "0.000004"},      // in range: the mask's places
        {7.8458e-05, "#.#####", "0.00008"},
        {3.99e-6, "#.#####", "3.99E-06"},         // in the room of the 0 before the point
        {0.0123456, "#.#######", "0.0123456"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {1e-30, "0.00E+00", "1.00E-30"},
        {99.44, "###.# C", "99.4 C"},
        {1e-7, "###.# C", "1E-07 C"},
        {1e30, "###.# C", "1E+30 C"},
        {12345.678, "##0.##", "12346"},
        {-1e9, "####.##", "-1E+09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(masknumber(c.v, c.mask), c.expect) << c.v << " by " << c.mask;
        EXPECT_EQ(masknumber(static_cast<float>(c.v), c.mask), c.expect) << "single " << c.v << " by " << c.mask;
    }
    EXPECT_EQ(FigureMask(".####", FigureMask::Written::Number).width(), 6u);
    EXPECT_EQ(FigureMask("0.####", FigureMask::Written::Number).width(), 6u);
}

namespace {

// The masks the program prints its figures through: every literal mask of
// a FigureMask, of maskfigure and of masknumber in its sources, with how
// its figures are written (`number`: masknumber's, or a FigureMask's
// written as a number).
struct SourceMask {
    std::string mask;
    bool number = false;
    auto operator<=>(const SourceMask&) const = default;
};
std::vector<SourceMask> masksinsources() {
    std::set<SourceMask> masks;
    const std::regex declared(R"re(\bFigureMask\b[^;{]*;)re"), named(R"re(\(\s*"([^"]*)"\s*[,)])re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(::tarven::testing::sourcePath("/src"))) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declared); it != std::sregex_iterator(); ++it) {
            const std::string statement = it->str();
            const bool number = statement.find("Written::Number") != std::string::npos;
            for (auto m = std::sregex_iterator(statement.begin(), statement.end(), named); m != std::sregex_iterator();
                 ++m)
                masks.insert({(*m)[1], number});
        }
        // maskfigure(<value>, "<mask>") and masknumber(<value>, "<mask>"):
        // the call's last argument, when a literal.
        for (const std::string_view call : {"maskfigure(", "masknumber("})
            for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                int depth = 0;
                std::size_t i = at + call.size() - 1, lastcomma = std::string::npos;
                for (; i < text.size(); ++i) {
                    const char c = text[i];
                    if (c == '"') {
                        for (++i; i < text.size() && text[i] != '"'; ++i)
                            if (text[i] == '\\') ++i;
                    } else if (c == '(') {
                        ++depth;
                    } else if (c == ')') {
                        if (--depth == 0) break;
                    } else if (c == ',' && depth == 1) {
                        lastcomma = i;
                    }
                }
                if (lastcomma == std::string::npos || i >= text.size()) continue;
                const std::string last(
                    tarven::trimends(std::string_view(text).substr(lastcomma + 1, i - lastcomma - 1)));
                if (last.size() >= 2 && last.front() == '"' && last.back() == '"' &&
                    last.find('"', 1) == last.size() - 1)
                    masks.insert({last.substr(1, last.size() - 2), call == "masknumber("});
            }
    }
    std::erase_if(masks, [](const SourceMask& m) { return m.mask.empty(); });
    return {masks.begin(), masks.end()};
}

// The figure a printed text holds: its value and half a unit of its last
// digit ("1.23 E-05" is one figure); nothing without one.
struct Readback {
    std::string figure;
    double value = 0;
    double half = 0;
    char after = 0; // the character after the figure, 0 at the end
};
std::optional<Readback> readback(const std::string& text) {
    static const std::regex figure(R"re((-?)(\d{1,3}(?:,\d{3})+|\d*)(\.?)(\d*)(?: ?([eE])([-+]?\d+))?)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), figure); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[2].length() + m[4].length() == 0) continue;
        Readback r;
        r.figure = m.str();
        const int exponent = m[6].matched ? std::stoi(m[6].str()) : 0;
        std::string whole = m[2].str();
        whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
        const double mantissa = std::stod((whole.empty() ? "0" : whole) + "." + (m[4].length() ? m[4].str() : "0"));
        r.value = (m[1].length() ? -1 : 1) * mantissa * std::pow(10.0, exponent);
        r.half = 0.5 * std::pow(10.0, exponent - static_cast<int>(m[4].length()));
        const std::size_t end = static_cast<std::size_t>(m.position() + m.length());
        r.after = end < text.size() ? text[end] : 0;
        return r;
    }
    return std::nullopt;
}

} // namespace

// Every mask the program prints through, in the reports, the listings, the
// sheet's pop-up lines and the unit windows, with zero, the tiny, the small
// and the huge and their negatives (-0 too), in double and in single
// precision: the figure reads back as the value to the digits it shows,
// never 0 unless the value is, its exponent whole and nothing joined to it;
// it is no wider than its mask (a number a character more where it writes a
// 0 before the point the mask has not; but for the shortest whole form,
// "4E-06", where a mask has not the room for one digit of the mantissa),
// and a mask that begins with a blank keeps one.
TEST(MaskFigure, EveryMaskOfTheProgramPrintsEveryValueWholeInItsSlot) {
    const std::vector<SourceMask> masks = masksinsources();
    ASSERT_GT(masks.size(), 40u);
    const auto found = [&](const char* m, bool number) {
        return std::find(masks.begin(), masks.end(), SourceMask{m, number}) != masks.end();
    };
    for (const char* m : {"   #.####", "###.#####", "   #.#####", "#.####", " #.####", "0.###e+##", "#.## E+00",
                          "scientific", "0.#####", "#.## E+00 g/s ", "####.# m, ", "#.##e+00", "#.#### "})
        EXPECT_TRUE(found(m, false)) << m;
    for (const char* m : {".####", "#.#######", "0.00E+00", "##0.##", "###.# C"}) EXPECT_TRUE(found(m, true)) << m;
    const double values[] = {0, 1e-30, 7.8458e-05, 3.99e-6, 1.8e-12, 1e-7, 1e9, 1e30};
    static const std::regex shortest(R"re(-?\d[eE][-+]\d{2,3})re");
    for (const auto& [mask, number] : masks) {
        const bool percent = mask.find('%') != std::string::npos;
        const std::size_t before = mask.find('.') == std::string::npos ? mask.size() : mask.find('.');
        const bool zeroroom = number && mask.find('.') != std::string::npos &&
                              mask.find_last_of("0", before) == std::string::npos;
        const std::size_t slot = (mask == "scientific" ? 8 : mask.size()) + (zeroroom ? 1 : 0);
        for (double magnitude : values)
            for (double v : {magnitude, -magnitude})
                for (bool single : {false, true}) {
                    const std::string text = number ? (single ? masknumber(static_cast<float>(v), mask) : masknumber(v, mask))
                                                    : (single ? maskfigure(static_cast<float>(v), mask) : maskfigure(v, mask));
                    const std::string where = "\"" + mask + "\"" + (number ? " as a number" : "") + " with " +
                                              std::to_string(v) + (single ? " single" : "") + ": \"" + text + "\"";
                    const std::optional<Readback> r = readback(text);
                    // A mask of "#" places alone writes nothing for 0 (a flag's).
                    if (!r && v == 0 && mask.find_first_of("0.") == std::string::npos) continue;
                    ASSERT_TRUE(r.has_value()) << where;
                    const double expect = (percent ? 100 : 1) * (single ? static_cast<double>(static_cast<float>(v)) : v);
                    EXPECT_LE(std::fabs(r->value - expect), r->half * (1 + 1e-9) + 1e-6 * std::fabs(expect)) << where;
                    EXPECT_EQ(r->value == 0, v == 0) << where;
                    EXPECT_FALSE(r->after != 0 && (std::isdigit(static_cast<unsigned char>(r->after)) || r->after == '.'))
                        << where;
                    EXPECT_TRUE(text.size() <= slot || std::regex_match(r->figure, shortest)) << where;
                    if (mask.front() == ' ') {
                        EXPECT_EQ(text.front(), ' ') << where;
                    }
                }
    }
}
