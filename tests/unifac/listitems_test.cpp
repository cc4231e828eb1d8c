// The list-item reading of the group data text.
#include "unifac/listitems.h"

#include <gtest/gtest.h>

#include <string>

using tarven::unifac::ListItemReader;

// Feeds short texts to ListItemReader and checks the items it hands out, the line it reports and
// the messages it gives. The reader moves forward through its text, so the calls in a test must
// follow the order of the items, each with the reading that fits: number, integer or text. A
// failed reading returns false and fills the error string.
TEST(ListItems, ItemsAreSeparatedByCommasOrLineEndsAndQuotesGuardCommas) {
    ListItemReader in("  1.5, -2e3 ,\"a, b\" , plain text  \r\n\n   .25,,+7\n\"\"");
    std::string err, s;
    double v = 0;
    ASSERT_TRUE(in.number(v, err)) << err;
    EXPECT_EQ(v, 1.5);
    ASSERT_TRUE(in.number(v, err)) << err;
    EXPECT_EQ(v, -2000);
    ASSERT_TRUE(in.text(s, err)) << err;
    EXPECT_EQ(s, "a, b");
    ASSERT_TRUE(in.text(s, err)) << err;
    EXPECT_EQ(s, "plain text");
    ASSERT_TRUE(in.number(v, err)) << err; // the empty line is no item
    EXPECT_EQ(v, 0.25);
    EXPECT_EQ(in.line(), 3);
    ASSERT_TRUE(in.number(v, err)) << err; // an empty item reads as 0
    EXPECT_EQ(v, 0);
    long n = 0;
    ASSERT_TRUE(in.integer(n, 0, 10, err)) << err;
    EXPECT_EQ(n, 7);
    ASSERT_TRUE(in.text(s, err)) << err;
    EXPECT_EQ(s, "");
    // At the end of the text a reading fails, unlike the empty item between two commas, which
    // gives 0. The quoted empty string counts as an item, which makes eight.
    EXPECT_FALSE(in.number(v, err));
    EXPECT_NE(err.find("ends after 8 items"), std::string::npos) << err;
}

TEST(ListItems, ACommaAtTheEndOfALineDoesNotMakeAnEmptyItem) {
    // A comma directly before a line end, with or without a carriage return, acts as one separator
    // with it. Otherwise a 0 would appear between 1 and 2.
    ListItemReader in("1,\n2,\r\n3");
    std::string err;
    double v = 0;
    for (double want : {1.0, 2.0, 3.0}) {
        ASSERT_TRUE(in.number(v, err)) << err;
        EXPECT_EQ(v, want);
    }
}

TEST(ListItems, WhatIsNotANumberIsRefusedWithItsLine) {
    // Common library conversions accept nan, inf and 0x10, but here they are refused. 1e999
    // overflows a double, 40000 exceeds the 32767 passed below, and the last text has characters
    // after its closing quote.
    const struct { const char* text; bool integer; } bad[] = {
        {"\n\nabc", false}, {"1.2.3", false}, {"nan", false}, {"inf", false}, {"1e999", false},
        {"0x10", false},    {"++1", false},   {"3.5", true},  {"40000", true}, {"\"x\" y", false},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        ListItemReader in(b.text);
        std::string err;
        double v = 0;
        long n = 0;
        EXPECT_FALSE(b.integer ? in.integer(n, -32768, 32767, err) : in.number(v, err));
        EXPECT_NE(err.find("line "), std::string::npos) << err;
    }
    ListItemReader in("\n\nabc");
    std::string err;
    double v = 0;
    in.number(v, err);
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
}
