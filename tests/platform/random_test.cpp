#include "platform/headless.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarven::platform;

namespace {
std::vector<float> draw(Random& r, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(r.uniform());
    return v;
}
} // namespace

TEST(Random, ValuesAreUniformInZeroToOneAndExactInSinglePrecision) {
    Random r = Random::withFixedSeed(7);
    const int n = 200000;
    double sum = 0, sumsq = 0;
    int below = 0;
    for (float u : draw(r, n)) {
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // A multiple of 2^-24.
        ASSERT_EQ(std::ldexp(static_cast<double>(u), 24), std::floor(std::ldexp(static_cast<double>(u), 24)));
        sum += u;
        sumsq += static_cast<double>(u) * u;
        if (u <= 0.5f) ++below;
    }
    // Uniform on [0, 1): mean 1/2, variance 1/12; the standard error of the
    // mean is about 0.00065 here, so 0.005 is far outside chance.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    EXPECT_NEAR(sumsq / n - (sum / n) * (sum / n), 1.0 / 12.0, 0.002);
    EXPECT_NEAR(static_cast<double>(below) / n, 0.5, 0.005);
}

TEST(Random, AFixedSeedRepeatsItsSequenceOnEveryClockSeeding) {
    Random r = Random::withFixedSeed(42);
    EXPECT_TRUE(r.fixed());
    r.seedFromClock();
    const auto first = draw(r, 50);
    r.seedFromClock();
    EXPECT_EQ(draw(r, 50), first);
    // The headless platform's generator is such a one.
    HeadlessPlatform hp;
    Platform p = hp.platform();
    p.random.seedFromClock();
    const auto a = draw(p.random, 20);
    p.random.seedFromClock();
    EXPECT_EQ(draw(p.random, 20), a);
}

TEST(Random, TheProgramsGeneratorTakesANewSeedFromTheClockEachTime) {
    Random r;
    EXPECT_FALSE(r.fixed());
    r.seedFromClock();
    const auto first = draw(r, 50);
    r.seedFromClock();
    // Two seedings in a row, even within one tick of the wall clock, differ.
    EXPECT_NE(draw(r, 50), first);
    // An explicit seed repeats.
    r.seed(3);
    const auto b = draw(r, 10);
    r.seed(3);
    EXPECT_EQ(draw(r, 10), b);
}
