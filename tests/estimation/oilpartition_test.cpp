// The oil of a unit's water and the current compound's split between oil and
// water. The compound has no log Kow, so K = 100 (and 2000 by a solubility
// of 500 ppm); the expected values are worked out by hand in the comments.
#include "estfixture.h"

#include "core/project.h"
#include "estimation/watervapor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tarven;
using namespace tarven::testing;

namespace {

class OilPartition : public EstimationFixture {
protected:
    std::unique_ptr<Project> project = std::make_unique<Project>();

    void SetUp() override {
        cur.number = 150;
        cur.logkow = 0;
        cur.solubility = 500;
    }

    struct Split {
        double fo, K = -1, R = -1, phi = -1, a = -1;
    };
    Split run(double fo, int unit = 0) {
        Split s{fo};
        oilpartition(ctx, *project, s.fo, s.K, s.R, s.phi, unit, s.a, 25);
        return s;
    }
};

} // namespace

TEST_F(OilPartition, SplitBelowTheOilyLimit) {
    struct Case {
        double fo, R, phi, a;
    } cases[] = {
        // R = fo K / (1 - fo), phi = R / (R + 1), a = (1 - phi) / (1 - fo)
        {0.0, 0.0, 0.0, 1.0},
        {0.5, 100.0, 100.0 / 101, (1.0 / 101) / 0.5},
        {0.1, 10.0 / 0.9, (10.0 / 0.9) / (10.0 / 0.9 + 1), (1 - (10.0 / 0.9) / (10.0 / 0.9 + 1)) / 0.9},
        // At 0.95 exactly still this branch: R = 1900, a = (1/1901) / 0.05.
        {0.95, 1900.0, 1900.0 / 1901, (1.0 / 1901) / 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fo);
        const Split s = run(c.fo);
        EXPECT_EQ(s.fo, c.fo);
        EXPECT_EQ(s.K, 100);
        EXPECT_NEAR(s.R, c.R, 1e-12 * (1 + c.R));
        EXPECT_NEAR(s.phi, c.phi, 1e-14);
        EXPECT_NEAR(s.a, c.a, 1e-14);
    }
}

TEST_F(OilPartition, AboveTheLimitTheWaterIsAFivePerCentPhase) {
    // R5 = 0.95 x 100 / 0.05 = 1900, phi5 = 1900 / 1901, a = (1 / 1901) / 0.05
    // = 0.0105207785, whatever fo is.
    const double a5 = (1.0 / 1901) / 0.05;
    Split s = run(0.96);
    EXPECT_EQ(s.fo, 0.96);
    EXPECT_NEAR(s.R, 2400, 1e-9); // 0.96 x 100 / 0.04
    EXPECT_NEAR(s.phi, 2400.0 / 2401, 1e-14);
    EXPECT_NEAR(s.a, a5, 1e-14);
    EXPECT_NEAR(s.a, 0.0105207785, 1e-10);

    for (double fo : {1.0, 1.2}) {
        SCOPED_TRACE(fo);
        s = run(fo);
        EXPECT_EQ(s.fo, 1);
        EXPECT_EQ(s.R, 99999);
        EXPECT_EQ(s.phi, 1);
        EXPECT_NEAR(s.a, a5, 1e-14);
    }
}

TEST_F(OilPartition, TheUnitsLoadsGiveTheOilAndNoFlowNone) {
    unitrec& u = project->units[7];
    // (0.2 x 1.0 + 0.1 + 0.2 x 0.5) / 2 / 1000 = 0.0002
    u.wflow = 2;
    u.oil = 0.1f;
    u.solids = 0.5f;
    u.sludge = 1.0f;
    Split s = run(0.7, 7);
    const double fo = (0.2 * static_cast<double>(1.0f) + static_cast<double>(0.1f) + 0.2 * static_cast<double>(0.5f)) / 2 / 1000;
    EXPECT_NEAR(s.fo, 0.0002, 1e-12);
    EXPECT_EQ(s.fo, fo);
    EXPECT_NEAR(s.R, fo * 100 / (1 - fo), 1e-15);

    // No water flow: no oil, the compound wholly in the water.
    u.wflow = 0;
    s = run(0.7, 7);
    EXPECT_EQ(s.fo, 0);
    EXPECT_EQ(s.R, 0);
    EXPECT_EQ(s.phi, 0);
    EXPECT_EQ(s.a, 1);

    // A number that names no unit keeps the caller's oil.
    for (int n : {0, -3, maxUnits + 1}) EXPECT_EQ(run(0.5, n).fo, 0.5) << n;
}

TEST_F(OilPartition, ThePartitionCoefficientFollowsTheProjectsMethod) {
    // Method 1: 1e6 / 500 ppm = 2000; R = 0.5 x 2000 / 0.5.
    project->generalSettings().oilWaterPartitionMethod() = 1;
    const Split s = run(0.5);
    EXPECT_EQ(s.K, 2000);
    EXPECT_EQ(s.R, 2000);
}

// A log Kow of the compound sheet that is finite but takes K past the double
// range (10^400), or K within it but R past it: the oil holds all the
// compound that oil can hold, never a share that is no number.
TEST_F(OilPartition, APartitionCoefficientPastTheDoubleRangeGivesWholeShares) {
    struct Case {
        float logkow;
        double fo, R, phi, a;
    } cases[] = {
        // No oil: nothing in the oil, whatever K is.
        {400, 0.0, 0.0, 0.0, 1.0},
        // K infinite: R infinite, phi 1, a = (1 - 1) / (1 - fo) = 0.
        {400, 0.5, HUGE_VAL, 1.0, 0.0},
        // K = 10^307.9 is finite; R = 0.95 K / 0.05 is not.
        {307.9f, 0.95, HUGE_VAL, 1.0, 0.0},
        // Above the oily limit: phi5 = 1, a = 0.
        {400, 0.97, HUGE_VAL, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.logkow) + " " + std::to_string(c.fo));
        cur.logkow = c.logkow;
        const Split s = run(c.fo);
        EXPECT_EQ(s.R, c.R);
        EXPECT_EQ(s.phi, c.phi);
        EXPECT_EQ(s.a, c.a);
    }
}
