// The clock of report headings: date and time texts, and a clock fixed for tests.
#include "platform/clock.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

using namespace tarven::platform;

TEST(Clock, DateAndTimeTextsAndAFixedClock) {
    struct Case {
        DateTime t;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {{2005, 12, 31, 17, 5, 9}, "12-31-2005", "17:05:09"},
        {{1999, 1, 2, 0, 0, 0}, "01-02-1999", "00:00:00"},
        {{2024, 2, 29, 23, 59, 59}, "02-29-2024", "23:59:59"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(datetext(k.t), k.date);
        EXPECT_EQ(timetext(k.t), k.time);
    }

    HeadlessPlatform headless;
    // Unfixed, the headless clock reads the system's time.
    const DateTime system = headless.platform().clock.now();
    EXPECT_GE(system.year, 2020);
    EXPECT_EQ(datetext(system).size(), 10u);
    headless.clock.fixed = DateTime{2005, 12, 31, 17, 5, 9};
    EXPECT_EQ(headless.platform().clock.now(), (DateTime{2005, 12, 31, 17, 5, 9}));
}
