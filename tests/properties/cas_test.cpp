/*
 * Checks how CAS numbers are packed into a field of nine bytes and read back. casconvert packs
 * with mode 0 and unpacks with mode 1, and it may change both strings it is given; packCas and
 * unpackCas do the same work by return value. Short numbers stay plain text, longer ones become
 * byte codes, and a text whose codes do not fit is refused.
 */
#include "properties/cas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarven;

namespace {
// Going through unsigned char keeps codes above 127 as the intended bytes, whether or not char is
// signed.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// In the packed rows a digit run is cut into pairs from the left, 227 is a dash, and the first
// byte is 227 plus the number of codes after it. 10045-87-3 gives 10, 104 (for 04), 5, 227, 87,
// 227, 3: seven codes, so 234 leads. A pair 00 is 200 and a single 0 is 205.
TEST(CasNumber, PacksAndUnpacksTheStandardForms) {
    struct Case { std::string typed, stored, trimmed, unpacked; };
    const std::vector<Case> cases = {
        // Up to 9 characters: stored as typed.
        {"7732-18-5", "7732-18-5", "7732-18-5", "7732-18-5"},
        {"71-43-2", "71-43-2", "71-43-2", "71-43-2  "},
        // Ten or more characters: packed.
        {"  10045-87-3  ", bytes({234, 10, 104, 5, 227, 87, 227, 3}), "10045-87-3", "10045-87-3"},
        {"1234567-89-0", bytes({235, 12, 34, 56, 7, 227, 89, 227, 205}), "1234567-89-0", "1234567-89-0"},
        {"1000000-00-0", bytes({235, 10, 200, 200, 205, 227, 200, 227, 205}), "1000000-00-0", "1000000-00-0"},
        {"100-00-0000", bytes({234, 10, 205, 227, 200, 227, 200, 200}), "100-00-0000", "100-00-0000"},
        {"9002-89-5-1", bytes({235, 90, 102, 227, 89, 227, 5, 227, 1}), "9002-89-5-1", "9002-89-5-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trimmed);
        std::string text = c.typed, packed = "garbage";
        EXPECT_TRUE(casconvert(0, text, packed));
        EXPECT_EQ(packed, c.stored);
        EXPECT_EQ(text, c.trimmed) << "packing trims the caller's text";
        std::string field = packed;
        // A stored field is always nine bytes wide, which is why 71-43-2 comes back with two
        // blanks behind it.
        field.resize(9, ' ');
        std::string out = "old";
        casconvert(1, out, field);
        EXPECT_EQ(out, c.unpacked);
    }
}

TEST(CasNumber, UnpackingOddFields) {
    struct Case { std::string field, text; };
    const std::vector<Case> cases = {
        {std::string(9, ' '), std::string(9, ' ')},
        {std::string(9, '\0'), std::string(9, ' ')},
        {"50-0", "50-0"},
        {"50-", ""},
        {"", ""},
        // A packed length that runs past the field stops at its end.
        {bytes({255, 12, 227, 34}), "12-34"},
        // A plain field whose stray zero bytes read as blanks.
        {std::string("64-17-5\0\0", 9), "64-17-5  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unpackCas(c.field), c.text);
        // A copy is needed because casconvert writes to the field, while unpackCas leaves its
        // argument alone.
        std::string field = c.field, text;
        casconvert(1, text, field);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(field.find('\0'), std::string::npos) << "unpacking blanks the zero bytes of the field it is given";
    }
}

// The 17 digits make eight pairs and a single digit, nine codes, and the leading byte brings them
// to ten.
TEST(CasNumber, TextsThatDoNotFitAreRefused) {
    // Long digit runs and many dashes pack to more than 9 bytes.
    for (std::string text : {"12345678901234567", "1-2-3-4-5-6-7-8", "12345678901-23-4"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(packCas(text).has_value());
        std::string packed = "123456789";
        EXPECT_FALSE(casconvert(0, text, packed));
        EXPECT_EQ(packed, std::string(9, ' ')) << "no CAS number rather than another one";
    }
}

TEST(CasNumber, OtherCharactersPackWithoutRejection) {
    // Not rejected, but such a text does not come back as typed.
    auto p = packCas("ABCDE-FG-HI");
    ASSERT_TRUE(p.has_value());
    // The result still fits the field, so the loss shows only on unpacking.
    EXPECT_LE(p->size(), 9u);
    EXPECT_NE(unpackCas(*p), "ABCDE-FG-HI");
}
