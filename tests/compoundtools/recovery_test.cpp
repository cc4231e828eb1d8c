// The recovery numbers against values worked from the published relations
// (recovery_reference.py): the fe table, the standard stripper with the tray
// efficiency and the Kremser stages, the 25D correlation and the saturated
// vapour concentrations.
#include "compoundtools/recovery.h"

#include "compoundtools/dbscan.h"

#include "core/compoundrec.h"
#include "estimation/estimationchain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarven::compoundtools {
namespace {

TEST(FeTable, PointsBetweenAndBeyond) {
    const struct {
        double H, fe;
    } cases[] = {{0, 0}, {0.0122, 0.048}, {0.3, 0.1}, {0.15, 0.072898}, {35, 0.49569}, {3500, 0.98}, {5000, 0.98}};
    for (const auto& c : cases) EXPECT_NEAR(fetable(c.H), c.fe, 2e-6) << "H " << c.H;
}

TEST(StandardStripper, SetUpGivesTheRatioAndTenStages) {
    std::vector<double> parmlist(901, -7.0);
    const StandardStripper st = standardstripper(parmlist);
    EXPECT_NEAR(st.q, 24.245, 5e-4);
    EXPECT_EQ(st.stages, 10.0f);
    EXPECT_FLOAT_EQ(st.inverse, 1.0f / st.q);
    const int set[] = {3, 4, 6, 7, 8, 9, 12};
    const double values[] = {95, 0.04, 10, 100, 25, 14.7, 1};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(parmlist[static_cast<std::size_t>(set[k])], values[k]);
}

TEST(StandardStripper, FractionFollowsTheStagesOfTheTrayEfficiency) {
    std::vector<double> parmlist(901);
    const StandardStripper st = standardstripper(parmlist);
    // K at 100 C, theoretical stages, fraction removed (with L/V 24.245).
    const struct {
        float K;
        float N;
        double fr;
    } cases[] = {{0.25f, 4.8f, 0.010311}, {1.0f, 3.63333f, 0.041245}, {5.5f, 3.0f, 0.224798}, {100.0f, 3.0f, 0.989166}};
    for (const auto& c : cases) {
        compoundrec rec;
        rec.k100 = c.K;
        float N = 0;
        const std::optional<float> fr = stripperfraction(st, rec, &N);
        ASSERT_TRUE(fr.has_value()) << c.K;
        EXPECT_NEAR(N, c.N, 1e-4) << c.K;
        EXPECT_NEAR(*fr, c.fr, 2e-5) << c.K;
    }
}

TEST(StandardStripper, NoFractionForAKOfZero) {
    std::vector<double> parmlist(901);
    const StandardStripper st = standardstripper(parmlist);
    compoundrec rec;
    rec.k100 = 0.0f;
    EXPECT_FALSE(stripperfraction(st, rec).has_value());
}

TEST(Corr25d, MolecularWeightCorrelation) {
    const struct {
        float M;
        const char* text;
    } cases[] = {{0.0f, "NO MWT"}, {-5.0f, "0.999"}, {99.0f, "0.999"},   {100.0f, ".999"}, {120.0f, ".6594"},
                 {150.0f, ".15"},  {300.0f, ".075"}, {450.0f, "0.000"}, {900.0f, "0.000"}};
    for (const auto& c : cases) {
        compoundrec rec;
        rec.mw = c.M;
        EXPECT_EQ(CORR25D(rec), c.text) << c.M;
    }
}

TEST(VapourConcentrations, BothOverTheVolumeAt40F) {
    compoundrec rec;
    rec.mw = 78.11f;
    rec.antoinea = 6.90565f;
    rec.antoineb = 1211.033f;
    rec.antoinec = 220.79f;
    double c40 = 0, c70 = 0;
    vapourconcentrations(rec, c40, c70);
    // The program's Antoine exponent takes ln 10 as 2.302528: 3e-4 relative.
    EXPECT_NEAR(c40 / 4714.24, 1.0, 3e-4);
    EXPECT_NEAR(c70 / 11062.8, 1.0, 3e-4);
    EXPECT_NEAR(c70 / c40, 2.34667, 1e-3);
}

TEST(ExcludedClass, SecondLetterRAndSurfactants) {
    const struct {
        const char* code;
        bool excluded;
    } cases[] = {{"AR   ", true}, {"sur  ", true}, {"surfx", true}, {"Sur  ", false}, {"RA   ", false}, {"Ar   ", false}};
    for (const auto& c : cases) {
        compoundrec rec;
        rec.classcode = c.code;
        EXPECT_EQ(excludedclass(rec), c.excluded) << c.code;
    }
}

} // namespace
} // namespace tarven::compoundtools

namespace tarven::compoundtools {
namespace {

// A value below the mask's resolution is written whole, in exponent form;
// a zero is "0".
TEST(Masked, ValuesBelowTheResolutionPrintInExponentForm) {
    const struct {
        double v;
        const char* mask;
        const char* text;
    } cases[] = {{-3.7e-9, "#.###", "-4E-09"}, // the shortest whole form: five characters hold no digit more
                 {0.0004, "#.###", "4E-04"},      {0.0, "#.###E-00", "0E00"},
                 {0.0, "###.##", "0"},          {-0.00004, "#.####", "-4E-05"},    {0.5, "#.###", ".5"},
                 {1.25e-3, "#.###E-00", "1.25E-03"}, {0.99, "#.##", ".99"}, {-0.25, "#.###", "-.25"}};
    for (const auto& c : cases) EXPECT_EQ(masked(FigureMask(c.mask), c.v), c.text) << c.v << " " << c.mask;
}

} // namespace
} // namespace tarven::compoundtools
