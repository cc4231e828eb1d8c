#include "core/textutil.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace tarven;

TEST(Splittabs, FieldsAreTheTabSeparatedParts) {
    struct Case {
        std::string text;
        std::vector<std::string> fields; // fields 1, 2, ... (the rest empty)
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\t", {"a", ""}},
        {"\tb", {"", "b"}},
        {"a\t\tb", {"a", "", "b"}},
        {" 12 \t x", {" 12 ", " x"}}, // nothing is trimmed
        {"\t", {""}},
    };
    for (const auto& c : cases) {
        std::array<std::string, 41> f;
        f.fill("stale");
        splittabs(c.text, f);
        EXPECT_EQ(f[0], "");
        for (std::size_t k = 1; k < f.size(); ++k) {
            const std::string want = k <= c.fields.size() ? c.fields[k - 1] : "";
            EXPECT_EQ(f[k], want) << "field " << k << " of \"" << c.text << '"';
        }
    }
}

TEST(Splittabs, PartsFromThirtyEightOnAreDropped) {
    std::string line;
    for (int i = 1; i <= 40; ++i) line += (i > 1 ? "\t" : "") + std::to_string(i);
    std::array<std::string, 41> f;
    splittabs(line, f);
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[37], "37");
    EXPECT_EQ(f[38], "");
    EXPECT_EQ(f[40], "");

    // An array shorter than the parts is written only where it has elements:
    // the elements after the four handed over keep their texts.
    std::array<std::string, 6> room;
    room.fill("untouched");
    splittabs(line, std::span<std::string>(room).first(4));
    EXPECT_EQ(room[3], "3");
    EXPECT_EQ(room[4], "untouched");
    EXPECT_EQ(room[5], "untouched");
    splittabs("a\tb", std::span<std::string>());
}

TEST(Blankzero, GridCellTexts) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},           {-0.0, ""},         {5, " 5"},         {-2.5, "-2.5"},
        {0.5, " .5"},      {1e-5, " 1E-05"},   {1.0 / 3, " .3333333"}, // seven digits, even for a double
        {12345678.0, " 1.234568E+07"}, {1e300, " 1E+300"}, {1500, " 1500"},
    };
    for (const auto& c : cases) EXPECT_EQ(blankzero(c.v), c.text) << c.v;
    EXPECT_EQ(blankzero(0.1f), " .1");
}

TEST(Trimtext, CutsAfterTheLastVisibleCharacter) {
    struct Case {
        std::string in;
        const char* kept;     // what the variable keeps
        const char* returned; // without leading blanks
    };
    const Case cases[] = {
        {std::string("Benzene") + std::string(33, '\0'), "Benzene", "Benzene"},
        {std::string(40, ' '), "", ""},
        {"  Toluene  \t\r\n", "  Toluene", "Toluene"},
        {"Caf\xe9", "Caf\xe9", "Caf\xe9"}, // a character above 127 is visible
        {"\tx", "\tx", "\tx"},              // only blanks are taken from the front
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(trimtext(t), c.returned);
        EXPECT_EQ(t, c.kept);
    }
}

TEST(Showhelp, OpensTheTopicOrTheFinderInTheDataFolder) {
    platform::RecordingHelpViewer help;
    showhelp(help, "/opt/tarven/data/", 522);
    showhelp(help, "/opt/tarven/data/", 0);
    showhelp(help, "/opt/tarven/data/", -3);
    ASSERT_EQ(help.requests.size(), 3u);
    EXPECT_EQ(help.requests[0].helpFile, "/opt/tarven/data/TARVEN.hlp");
    EXPECT_EQ(help.requests[0].context, 522);
    EXPECT_FALSE(help.requests[0].finder);
    EXPECT_EQ(help.requests[1].helpFile, "/opt/tarven/data/TARVEN.hlp");
    EXPECT_TRUE(help.requests[1].finder);
    EXPECT_EQ(help.requests[2].context, -3);
    EXPECT_FALSE(help.requests[2].finder);
}

TEST(TextUtil, TrimRightAndTrimEndsCutOnlyTheGivenCharacters) {
    struct Case {
        std::string_view text, chars, right, ends;
    };
    const Case cases[] = {
        {"  ab c  ", " ", "  ab c", "ab c"},
        {"", " ", "", ""},
        {"   ", " ", "", ""},
        {"\tx\t ", " \t", "\tx", "x"},
        {"\tx\t ", " ", "\tx\t", "\tx\t"},
        {std::string_view("name\0\0 ", 8), std::string_view(" \0", 2), "name", "name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimright(c.text, c.chars), c.right);
        EXPECT_EQ(trimends(c.text, c.chars), c.ends);
    }
}

namespace tarven {
namespace {

// Lines end at LF, CR LF or a CR alone, as the sheets and the waste print
// file of any system end them; a last line end makes no empty line after it.
TEST(TextUtil, NextLineEndsAtLfCrLfOrACrAlone) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\r", {"a", "b"}},  {"a\nb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}}, {"\r\n", {""}},          {"", {}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        std::size_t at = 0;
        for (std::string line; nextline(c.text, at, line);) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.text.size();
    }
}

// A control character (a NUL among them) is told and shown by its code.
TEST(TextUtil, ControlCharactersAreToldAndShownByTheirCode) {
    EXPECT_EQ(controlcharacter(std::string("ab\0c", 4)), '\0');
    EXPECT_EQ(controlcharacter("a\x7f"), '\x7f');
    EXPECT_EQ(controlcharacter("plain text, 12.5 \xc2\xb5g"), std::nullopt);
    EXPECT_EQ(shownfieldtext(std::string(" a\0b\x1f ", 6)), "a\\x00b\\x1f");
}

} // namespace
} // namespace tarven
