// The converter's seventeen conversions. Expected texts worked out by hand.
#include "unitinput/conversion.h"

#include <gtest/gtest.h>

using namespace tarven::unitinput;

// The list counts from 0 but convert() takes entries from 1, with 0 for nothing chosen: names[7],
// "F to C", is entry 8 below, and the last name is entry 17.
TEST(Conversion, ListHoldsTheSeventeenEntriesInOrder) {
    const auto& names = conversionnames();
    EXPECT_EQ(names.front(), "ft to meters");
    EXPECT_EQ(names[7], "F to C");
    EXPECT_EQ(names[9], "m2 to m dia.");
    EXPECT_EQ(names[12], "hr HLife> L/g-hr");
    EXPECT_EQ(names.back(), "cm/hr > m2");
}

TEST(Conversion, ResultsInTheirForms) {
    struct Case {
        int entry;
        const char* input;
        double wflow;
        const char* caption;
    };
    // Captions come in two forms. Entries 8, 10, 11 and 17 keep a blank where a minus sign would
    // stand, as in " 100" against "-17.7777777777778"; the others start with the digit. Only the
    // case for entry 17 needs the flow in wflow.
    const Case cases[] = {
        {8, "212", 0, " 100"},                // (212 - 32) x 5 / 9
        {8, "0", 0, "-17.7777777777778"},     // -160 / 9, 15 digits
        {10, "1", 0, " 1.12837964364637"},    // sqrt(4 / 3.14159) = 1.1283796436463...
        {13, "2", 0, "0.1733"},               // 0.3466 / 2, "0.#####"
        {13, "0", 0, "0"},                    // no half-life: "0"
        {13, "-4", 0, "0"},
        {17, "10", 5, " 180"},                // 360 x 5 L/s / 10 cm/hr
        {1, "10", 0, "3.048"},                // "0.#####"
        {2, "1", 0, "2.54"},
        {5, "1", 0, "4046.9"},                // "###0.###"
        {7, "1000", 0, "0.4719"},
        {11, "2", 0, " 12.56636"},            // 2 x 2 x 3.14159
        {12, "1", 0, "0.00508"},              // 0.00047195 / 0.0929 = 0.00508019..., "0.######"
        {15, "10", 0, "4.4704"},
        {16, "1", 0, "1.9685"},               // 1 / 0.508 = 1.968503..., "0.#####" -> 1.9685
        {0, "12.5", 0, "12.5"},               // nothing chosen: the number through fmtnum
    };
    for (const Case& c : cases) {
        const ConversionResult r = convert(c.entry, c.input, c.wflow);
        EXPECT_TRUE(r.changes) << c.entry;
        EXPECT_FALSE(r.refusedNegative) << c.entry;
        EXPECT_EQ(r.caption, c.caption) << "entry " << c.entry << " input " << c.input;
    }
}

// A refused number still gets a caption, " 0", so callers must look at refusedNegative to tell it
// from a true zero. Entry 8 accepts -1 because a temperature may lie below zero.
TEST(Conversion, DiametersAndAreasRefuseNegativeNumbers) {
    for (int entry : {9, 10, 11}) {
        const ConversionResult r = convert(entry, "-1", 0);
        EXPECT_TRUE(r.refusedNegative) << entry;
        EXPECT_EQ(r.caption, " 0") << entry;
    }
    EXPECT_FALSE(convert(8, "-1", 0).refusedNegative);
}

// The flow is divided by the entered rate, so 0 has no result; changes is false and the caption
// shown before stays.
TEST(Conversion, FlowOverInfiltrationKeepsItsCaptionForZero) {
    EXPECT_FALSE(convert(17, "0", 5).changes);
}

TEST(Conversion, CopyTakesTheNumberOfTheResult) {
    EXPECT_EQ(copiedresult(" 100"), "100");
    EXPECT_EQ(copiedresult("-17.7777777777778"), "-17.7777777777778");
    EXPECT_EQ(copiedresult("5.08e-03"), ".00508");
    EXPECT_EQ(copiedresult("error"), "0");
}
