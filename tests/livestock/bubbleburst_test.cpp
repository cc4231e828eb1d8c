// The H2S bubble-burst estimate and its result text. Texts and numbers from
// bubbleburst_reference.py, with the fixture's Henry's law constant of 0.1
// atm-m3/mol for hydrogen sulfide.
#include "livestock/bubbleburst.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::TempDir;

namespace {

// Checks the bubble-burst estimate twice over: the numbers bubbleburstcalc returns, and the text
// bubbleburstreport builds from the same input and result. Tests start from initialrows, change a
// field or two, and mostly go through report, which makes both calls and cuts the text into lines.
// Lines are then addressed by position: the summary takes 0 to 6 and the bursts start at 7, so a
// line added to the summary shifts the indices used below. The last test takes the Henry's law
// constant from a compound database instead of an argument.
constexpr double kHenry = 0.1;

// The twelve rows as the sheet first shows them (the rate constant per second).
BubbleBurstInput initialrows() {
    BubbleBurstInput in;
    in.area = 800;
    in.depth = 1.2;
    in.sulfur = 1000;
    in.retention = 100;
    // Divided by 3600 to turn an hourly rate into one per second; the carbon rate below keeps the
    // same figure undivided.
    in.h2srate = 0.000015 / 3600;
    in.ventrate = 9100;
    in.solids = 0.2;
    in.density = 1.015;
    in.temperature = 25;
    in.carbonrate = 0.000015;
    in.entrainment = 0.5;
    in.methane = 0.67;
    return in;
}

// The newline that ends the text adds no empty element, so the size of the result is the number of
// lines printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}

// The input is taken by value because the calculation may correct it (a depth of 0 becomes 0.1);
// the caller's rows stay as set, while the text sees the corrected ones. The final newline is
// checked here because lines() drops it.
std::vector<std::string> report(BubbleBurstInput in, double henry = kHenry) {
    const BubbleBurstResult r = bubbleburstcalc(in, henry);
    const std::string text = bubbleburstreport(in, r);
    EXPECT_EQ(text.back(), '\n');
    return lines(text);
}

TEST(BubbleBurst, InitialRowsGiveTheWorkedEstimate) {
    BubbleBurstInput in = initialrows();
    const BubbleBurstResult r = bubbleburstcalc(in, kHenry);
    // Solids times the density above 1: 0.2 x (1.015 - 1) = 0.003.
    EXPECT_NEAR(r.excess, 0.003, 1e-15);
    ASSERT_TRUE(r.interval);
    EXPECT_NEAR(*r.interval, 4129.340954, 1e-5);
    // 800 x 1.2 m3 at 1000 g/m3 sulfur is 960000 g; times 0.000015/3600 per second, times 0.2
    // solids, times 34/32 from sulfur to H2S gives 0.00085 g/s.
    EXPECT_NEAR(r.release, 0.00085, 1e-15);
    EXPECT_NEAR(r.carbonflux, 3.085714286, 1e-9);
    ASSERT_TRUE(r.buildup);
    EXPECT_NEAR(*r.buildup, 167928.2114, 1e-3);
    EXPECT_NEAR(r.henry, 5555.5, 1e-9);

    // The burst count is 100 h x 3600 / 4129.341 s = 87.181. Burst k releases k x 4129.341 /
    // 167928.2 of the equilibrium 3.06 g/hr, so burst 1 gives 0.075245, and the share stops at 1
    // once the build-up time has passed. The last six keep the fraction .181 in their hours,
    // though their labels drop it: 82.181 x 1.14704 = 94.265 hrs.
    const std::vector<std::string> expected{
        "The equil. H2S buildup time is 1.679e+05 sec  (46.647 hr)",
        "The average release rate is 8.5e-04 g/sec (3.06 g/hr) (0.24132 ppmv gas)",
        "The minimum long term release rate is 4.25e-04 g/sec (1.53 g/hr) (0.12066 ppmv gas)",
        "The carbon emission rate is 3.08571 g/m2-hr (2.46857 kg/hr) (551.586 ppmv gas)",
        "The carbon dioxide (33%) rate is 3.73371 g/m2-hr (2.98697 kg/hr)",
        "The burst frequency is 4129.341 sec  (1.14704 hr)",
        "Uniform bursts 87.181",
        // Bursts 1 to 5 build up towards the equilibrium rate 3.06 g/hr...
        " 1  1.14704 hrs.  g/hr= 0.075245",
        " 2  2.29408 hrs.  g/hr= 0.15049",
        " 3  3.44112 hrs.  g/hr= 0.22574",
        " 4  4.58816 hrs.  g/hr= 0.30098",
        " 5  5.7352 hrs.  g/hr= 0.37623",
        // ...which k = 82.18 to 87.18 have reached.
        " 82  94.265 hrs.  g/hr= 3.06",
        " 83  95.412 hrs.  g/hr= 3.06",
        " 84  96.559 hrs.  g/hr= 3.06",
        " 85  97.706 hrs.  g/hr= 3.06",
        " 86  98.853 hrs.  g/hr= 3.06",
        " 87  100. hrs.  g/hr= 3.06",
    };
    EXPECT_EQ(report(initialrows()), expected);
}

TEST(BubbleBurst, FullEntrainmentLeavesNoLongTermRelease) {
    BubbleBurstInput in = initialrows();
    // The long term rate is the average times (1 - entrainment): half of it in the initial rows,
    // nothing here. The average itself must not move.
    in.entrainment = 1;
    const std::vector<std::string> l = report(in);
    EXPECT_EQ(l[1], "The average release rate is 8.5e-04 g/sec (3.06 g/hr) (0.24132 ppmv gas)");
    EXPECT_EQ(l[2], "The minimum long term release rate is 0. g/sec (0. g/hr) (0. ppmv gas)");
}

TEST(BubbleBurst, AllMethaneLeavesNoCarbonDioxide) {
    BubbleBurstInput in = initialrows();
    in.methane = 1;
    // A share of 0 percent prints with no digits before the percent sign.
    EXPECT_EQ(report(in)[4], "The carbon dioxide (%) rate is 0. g/m2-hr (0. kg/hr)");
}

TEST(BubbleBurst, TemperatureChangesNothing) {
    BubbleBurstInput in = initialrows();
    in.temperature = -40;
    EXPECT_EQ(report(in), report(initialrows()));
}

TEST(BubbleBurst, DepthZeroIsTakenAsATenthOfAMetre) {
    BubbleBurstInput in = initialrows();
    in.depth = 0;
    const BubbleBurstResult r = bubbleburstcalc(in, kHenry);
    // The correction is written back into the caller's input, which is why the release below is
    // that of 0.1 m: a twelfth of the 1.2 m value.
    EXPECT_EQ(in.depth, 0.1);
    EXPECT_NEAR(r.release, 0.00085 / 12, 1e-15);
}

// Up to ten bursts are listed from the first; of more, the first five and
// the last six. No burst is listed twice.
TEST(BubbleBurst, EveryBurstIsListedOnce) {
    BubbleBurstInput in = initialrows();
    // The factor 1.0001 keeps the count just above 6, so that rounding cannot drop it below and
    // lose the sixth burst.
    in.retention = 6 * 4129.340954 / 3600 * 1.0001; // 6.0006 bursts
    std::vector<std::string> l = report(in);
    // Seven summary lines and six bursts.
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[6], "Uniform bursts 6.0006");
    EXPECT_EQ(l[7], " 1  1.14704 hrs.  g/hr= 0.075245");
    EXPECT_EQ(l[12], " 6  6.88223 hrs.  g/hr= 0.45147");

    in.retention = 3.5 * 4129.340954 / 3600; // 3.5 bursts: 1, 2, 3
    l = report(in);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[9], " 3  3.44112 hrs.  g/hr= 0.22574");

    // 10.5 bursts: 1 to 5, then 6 to 10 (5.5 would show burst 5 again).
    in.retention = 10.5 * 4129.340954 / 3600;
    l = report(in);
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[11], " 5  5.7352 hrs.  g/hr= 0.37623");
    EXPECT_EQ(l[12], " 6  6.88223 hrs.  g/hr= 0.45147");
    EXPECT_EQ(l[16], " 10  11.47 hrs.  g/hr= 0.75245");

    // Many bursts: 1 to 5, then the last six at fractional counts (past
    // the build-up time of 46.6 hours every burst gives the full 3.06 g/hr).
    l = report(initialrows());
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(l[12], " 82  94.265 hrs.  g/hr= 3.06");
}

// A wet density below 1 gives a negative interval: one line, no bursts.
TEST(BubbleBurst, ANegativeIntervalListsNoBursts) {
    BubbleBurstInput in = initialrows();
    // The excess turns negative, 0.2 x (0.9 - 1) = -0.02, and takes the interval with it.
    in.density = 0.9;
    const std::vector<std::string> l = report(in);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[6], "Uniform bursts: no value, the burst interval is below 0 (a wet density below 1 g/cc) or the "
                    "count of bursts has none");
}

// An input that leaves a denominator at 0 gives a line that names it.
TEST(BubbleBurst, InputsWithoutAValueAreNamed) {
    struct Case {
        const char* what;
        void (*set)(BubbleBurstInput&);
        double henry;
        std::vector<std::pair<int, std::string>> expected;
    };
    // Each case zeroes one input or the Henry's law constant, or sets the density to 1, and lists
    // only the lines this changes, by index from 0. The constant is not part of the input, so "no
    // Henry" leaves the rows alone and passes 0 instead.
    const Case cases[] = {
        {"no entrainment", [](BubbleBurstInput& in) { in.entrainment = 0; }, kHenry,
         {{5, "The burst frequency has no value: the gas entrainment factor is 0"},
          {6, "Uniform bursts: no value, the burst frequency has none"}}},
        {"no vent", [](BubbleBurstInput& in) { in.ventrate = 0; }, kHenry,
         {{1, "The average release rate is 8.5e-04 g/sec (3.06 g/hr) (no ppmv gas value: the vent rate is 0)"},
          {3, "The carbon emission rate is 3.08571 g/m2-hr (2.46857 kg/hr) (no ppmv gas value: the vent rate is 0)"}}},
        {"no sulfur", [](BubbleBurstInput& in) { in.sulfur = 0; }, kHenry,
         {{0, "The equil. H2S buildup time has no value: the H2S generation is 0 (total sulfur, H2S rate constant "
              "or solids)"},
          {7, " 1  1.14754 hrs.  g/hr= no value"}}}, // P from the carbon gas alone: 4131.1475 s
        {"no Henry", [](BubbleBurstInput&) {}, 0,
         {{0, "The equil. H2S buildup time has no value: the Henry's law constant of hydrogen sulfide (compound "
              "record 592) is 0"}}},
        {"no gas", [](BubbleBurstInput& in) { in.solids = 0; }, kHenry,
         {{0, "The equil. H2S buildup time has no value: the H2S generation is 0 (total sulfur, H2S rate constant "
              "or solids)"},
          {5, "The burst frequency has no value: the gas rate is 0 (no carbon conversion and no H2S generation)"}}},
        {"no area", [](BubbleBurstInput& in) { in.area = 0; }, kHenry,
         {{0, "The equil. H2S buildup time has no value: the area of the surface is 0"}}},
        {"no excess", [](BubbleBurstInput& in) { in.density = 1; }, kHenry,
         {{5, "The burst frequency is 0. sec  (0. hr)"},
          {6, "Uniform bursts: no value, the burst interval is 0 (no solids, or a wet density of 1 g/cc)"}}},
    };
    for (const Case& c : cases) {
        BubbleBurstInput in = initialrows();
        c.set(in);
        const std::vector<std::string> l = report(in, c.henry);
        for (const auto& [index, text] : c.expected) {
            // Stops the test before a report that is too short is read past its end.
            ASSERT_LT(static_cast<std::size_t>(index), l.size()) << c.what;
            EXPECT_EQ(l[static_cast<std::size_t>(index)], text) << c.what;
        }
        for (const std::string& line : l) {
            // Runs over every line, not just the expected ones, so a division by zero that reaches
            // the text elsewhere also fails.
            EXPECT_EQ(line.find("inf"), std::string::npos) << c.what << ": " << line;
            EXPECT_EQ(line.find("nan"), std::string::npos) << c.what << ": " << line;
            EXPECT_EQ(line.find("error"), std::string::npos) << c.what << ": " << line;
        }
    }
}

TEST(BubbleBurst, HenrysLawConstantComesFromRecord592) {
    TempDir dir;
    CompoundDatabases db;
    std::string error;
    ASSERT_TRUE(db.openFiles(dir.path(), &error)) << error;
    compoundrec h2s;
    h2s.number = 592;
    h2s.hl = 0.1f;
    ASSERT_TRUE(db.writeMaster(592, h2s));
    BubbleBurstInput in = initialrows();
    const BubbleBurstResult r = bubbleburstcalc(db, in);
    // The record holds a float, and 0.1f is about 1.5e-9 above 0.1. Times 55555 that is 8e-5, far
    // outside the tolerance, so the expected value starts from the float too.
    EXPECT_NEAR(r.henry, 55555 * static_cast<double>(0.1f), 1e-9);
    ASSERT_TRUE(r.buildup);
    // A relative difference of 1.5e-8 in 167928 s is about 0.0025 s, hence a wider tolerance than
    // in the first test.
    EXPECT_NEAR(*r.buildup, 167928.2114, 1e-2);
    // A database without the record: no Henry's law constant, no build-up time.
    TempDir empty;
    ASSERT_TRUE(db.openFiles(empty.path(), &error)) << error;
    EXPECT_FALSE(bubbleburstcalc(db, in).buildup);
}

} // namespace
