// Vapour pressure of the current compound, humid air, the boiling-point
// estimate of the Antoine constants and their fit through points.
#include "estfixture.h"

#include "core/numtext.h"
#include "estimation/vaporpressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

namespace {

compoundrec antoineOnly(float a, float b, float c) {
    compoundrec rec;
    rec.antoinea = a;
    rec.antoineb = b;
    rec.antoinec = c;
    return rec;
}

// The water saturation pressure the dew point is defined by.
double ps(double t) { return std::exp((0.00393673 - 1.0 / (t + 273.16)) / 0.0001841304); }

} // namespace

TEST(Vpantoine, AntoinePressureInAtmShortenedToNineCharacters) {
    // exp(2.302528 x (8 - 1500/255)) / 760 = 0.172496766740183 (Python),
    // whose text " .172496766740183" is cut to " .1724967".
    double P = -1;
    vpantoine(antoineOnly(8, 1500, 230), 25, P);
    EXPECT_DOUBLE_EQ(P, 0.1724967);
    // The exponent stops at 50: exp(50) / 760 = 6.8219809586672E+18, cut to 6.82E+18.
    vpantoine(antoineOnly(29, 1, 100), 25, P);
    EXPECT_DOUBLE_EQ(P, 6.82e18);
}

TEST(Vpantoine, MissingConstantsKeepTheCallersValueAndALargeAGivesZero) {
    struct Case {
        float a, b;
        double expect;
    } cases[] = {{0, 1500, 123.0}, {8, 0, 123.0}, {30.5f, 1500, 0.0}};
    for (const Case& c : cases) {
        double P = 123.0;
        vpantoine(antoineOnly(c.a, c.b, 230), 25, P);
        EXPECT_EQ(P, c.expect) << c.a << " " << c.b;
    }
}

TEST(Humidpressure, WaterVapourOfHumidAir) {
    // exp(20.885 - 5285.3 / 298.16) = 23.54; exp(20.08 - 5018.5 / 373.16) =
    // 758.5; at 60 C the lower pair gives 151.540 (the upper would give 150.908).
    struct Case {
        double T, humidity, expect, tolerance, clamped;
    } cases[] = {
        {25, 1, 23.54, 0.005, 1}, {100, 1, 758.5, 0.05, 1}, {60, 1, 151.5402, 0.0001, 1},
        {25, 0.5, 11.77, 0.005, 0.5}, {25, 1.7, 23.54, 0.005, 1}, {25, -0.3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double P = -1, h = c.humidity;
        humidpressure(c.T, P, h);
        EXPECT_NEAR(P, c.expect, c.tolerance) << c.T << " " << c.humidity;
        EXPECT_EQ(h, c.clamped);
    }
}

TEST(Tempsolve, DewPointIsWhereTheSaturationPressureMeetsTheAirs) {
    double Td = 0, h = 1;
    tempsolve(25, Td, h);
    EXPECT_NEAR(Td, 25, 1e-9);

    h = 2; // clamped in the caller's variable
    tempsolve(40, Td, h);
    EXPECT_EQ(h, 1.0);
    EXPECT_NEAR(Td, 40, 1e-9);

    // Humidity 0.3 at 25 C: 1 / (0.00393673 - 0.0001841304 ln(0.3 ps(25)))
    // - 273.16 = 6.51397 C, far below the 5 C that a stepping search reaches.
    h = 0.3;
    tempsolve(25, Td, h);
    EXPECT_NEAR(Td, 6.513972, 1e-6);
    EXPECT_NEAR(ps(Td), 0.3 * ps(25), 1e-9);
}

TEST(Tempsolve, AgreesWithTheStepSearchWhereThatConvergesAndDryAirKeepsIt) {
    // The 20-step search of the same equation: at 90 % it ends at 23.28522,
    // the exact dew point is 23.28526.
    double Td = 0, h = 0.9;
    tempsolve(25, Td, h);
    EXPECT_NEAR(Td, 23.285218, 0.01);
    // Dry air has no dew point: the search walks 2 + 1.2 + ... = 5 (1 - 0.6^20) down.
    h = 0;
    tempsolve(25, Td, h);
    EXPECT_NEAR(Td, 25 - 5 * (1 - std::pow(0.6, 20)), 1e-9);
}

TEST(Antoinefit, ConstantsThroughTwoPointsAndTheDegenerateSets) {
    auto lg = [](double v) { return std::log(v) / 2.3026; };
    float A = -9, B = -9, C = -9;
    // Two points: C stays 273.16 and the line passes through both.
    antoinefit(25, 100, 100, 760, 0, 0, A, B, C);
    EXPECT_FLOAT_EQ(C, 273.16f);
    EXPECT_NEAR(A - B / (25 + 273.16), lg(100), 1e-5);
    EXPECT_NEAR(A - B / (100 + 273.16), lg(760), 1e-5);

    // P1 = P2: a flat line, B 0, A log10(P1), C 273.16.
    antoinefit(25, 100, 100, 100, 0, 0, A, B, C);
    EXPECT_FLOAT_EQ(B, 0);
    EXPECT_FLOAT_EQ(A, static_cast<float>(lg(100)));
    EXPECT_FLOAT_EQ(C, 273.16f);

    // T1 = T2: a constant pressure.
    antoinefit(25, 100, 25, 300, 0, 0, A, B, C);
    EXPECT_FLOAT_EQ(A, static_cast<float>(lg(100)));
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);

    // No positive first pressure: zeros.
    antoinefit(25, 0, 100, 760, 0, 0, A, B, C);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);

    // A point on the pole (T1 + C = 0) gives zeros, never an infinity.
    antoinefit(-273.16, 100, 100, 760, 0, 0, A, B, C);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);
}

TEST(Antoinefit, ThreePointsRecoverTheCurveThroughThem) {
    // Points of log10 P = 8 - 1500 / (T + 230): the iteration moves C until
    // the third point lies on the curve as well.
    auto P = [](double T) { return std::pow(10.0, 8 - 1500 / (T + 230)); };
    float A = 0, B = 0, C = 0;
    antoinefit(20, P(20), 60, P(60), 100, P(100), A, B, C);
    EXPECT_NEAR(C, 230, 0.5);
    for (double T : {20.0, 60.0, 100.0}) EXPECT_NEAR(A - B / (T + C), std::log(P(T)) / 2.3026, 1e-3) << T;
}

class VpFromBoil : public EstimationFixture {
protected:
    void SetUp() override {
        cur = ethanol(1);
        cur.bp = 100;
    }
};

TEST_F(VpFromBoil, ClassVariantPassesThroughTheNormalBoilingPoint) {
    // Ethanol's first group of a class is OH (main group 5): Kf 1.33, and
    // C = 18 - 0.19 x 373.16 + 273.16 = 220.2596.
    worklist.setNumber(PropWorkList::kEvaluationTemperature, 100);
    float vp = 0, A = 0, B = 0, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    EXPECT_FLOAT_EQ(C, 220.2596f);
    EXPECT_NEAR(vp, 760, 1e-3);
    // The constants give 1 atm at the boiling point.
    cur.antoinea = A;
    cur.antoineb = B;
    cur.antoinec = C;
    double P = 0;
    vpantoine(cur, 100, P);
    EXPECT_NEAR(P, 1.0, 1e-5);
}

TEST_F(VpFromBoil, DerivationLines) {
    // The lines of tests/estimation/estimation_reference.py (vpfromboil_lines).
    report.printdetails = 1;
    float vp = 0, A = 0, B = 0, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    const std::vector<std::string> expect = {
        "   COMPOUND: ethanol",
        "",
        "   Type of Compound  5  CH2=CH        Value of Kf: 1.33",
        "   The boiling point is (C) 100",
        "   Evaluate C: C = 18 - .19 * ( 100 + 273.16) + 273.16",
        "              C =  220.2596",
        "   Evaluate dH: dH =  1.33 * (8.75 + 1.987 * Log( 100 + 273.16))",
        "              dH =  27.2876487449547",
        "   Evaluate BV: BV = dh / .97 / 1.987 * ( 100 + 273.16)",
        "              BV =  5283.13367075024",
        "   Temperature of evaluation, T =  25 C",
        "   Evaluate ln (VP):",
        "         ln (vp) = B*(TB+C)^2/(TB+273.16)^2*(1/(TB+C)-1/(T+C))",
        "         ln (VP) = -3.71568454326091",
        "            VP =  18.49747 mm Hg, or torr  (760 mm Hg = 1 atm)",
        "   Evaluate Antoines coefficients",
        "   Evaluate B:  B = BV * (TB + C) ^ 2 / (TB + 273.16) ^ 2 / 2.3026",
        "            B =  1690.002",
        "   Evaluate A:  A = Log(VP) / 2.302528 + B / (T + C)",
        "            A =  8.15781",
        "   C was evaluated previously as  220.2596",
    };
    EXPECT_EQ(lines(), expect);
    EXPECT_FLOAT_EQ(vp, 18.49747f);

    // Inside the estimation chain's own report the compound line is left out.
    report.reportcount = 0;
    ctx.estimatereport = 1;
    vpfromboil(ctx, vp, A, B, C);
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().front(), expect[2]);
}

TEST_F(VpFromBoil, VeryLowBoilingPointUsesMinus100AfterC) {
    // No groups: Kf 1. C from -150: 18 - 0.19 x 123.16 + 273.16 = 267.7596;
    // the rest from -100: dS = 8.75 + 1.987 ln 173.16, BV = dS / 0.97 / 1.987
    // x 173.16, B = BV (C - 100)^2 / 173.16^2 / 2.3026.
    cur = compoundrec{};
    cur.number = 1;
    cur.bp = -150;
    float vp = 0, A = 0, B = 0, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    EXPECT_FLOAT_EQ(C, 267.7596f);
    const double dS = 8.75 + 1.987 * std::log(173.16);
    const double BV = dS / 0.97 / 1.987 * 173.16;
    const double c = C;
    EXPECT_FLOAT_EQ(B, static_cast<float>(BV * (c - 100) * (c - 100) / (173.16 * 173.16) / 2.3026));
}

TEST_F(VpFromBoil, TemperatureOnThePoleGivesZeros) {
    // T + C = 0: no constants, never an infinity in the record.
    float vp = 0, A = 0, B = 0, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    worklist.setNumber(PropWorkList::kEvaluationTemperature, -static_cast<double>(C));
    vpfromboil(ctx, vp, A, B, C);
    EXPECT_EQ(vp, 0);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);
}

TEST_F(VpFromBoil, BoilingPointBeyondThePoleGivesZeros) {
    // Tb 1500 C: C = 18 - 0.19 x 1773.16 + 273.16 = -45.74, so T + C =
    // -20.74 at 25 C, where the equation turns and would give 1e25 atm.
    cur = compoundrec{};
    cur.number = 1;
    cur.bp = 1500;
    float vp = 0, A = 0, B = 0, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    EXPECT_EQ(vp, 0);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);
}

TEST_F(VpFromBoil, GroupConstantVariantAveragesTheGroupFactors) {
    // A = B = -1 selects the factors and constants of the group data. With
    // fragment records of our own: CH3 1.0, CH2 1.2, OH 1.6, and the class
    // constants as method constants, Kf = (1.0 + 1.2 + 1.6) / 3 = 1.2667.
    auto& f2 = db->unifac.fragdata2;
    f2[1].frag2consts[unifac::kVpConst] = 1.0f;
    f2[2].frag2consts[unifac::kVpConst] = 1.2f;
    f2[15].frag2consts[unifac::kVpConst] = 1.6f;
    const float constants[][2] = {{1, 0}, {2, 1}, {7, 18}, {8, 0.19f}, {9, 8.75f}, {10, 1.987f}, {11, 0.97f}};
    for (const auto& c : constants) f2[static_cast<std::size_t>(c[0])].frag2consts[unifac::kAqconst] = c[1];
    report.printdetails = 1;
    float vp = 0, A = -1, B = -1, C = 0;
    vpfromboil(ctx, vp, A, B, C);
    const std::string kf = numtext(static_cast<float>((1.0 + static_cast<double>(1.2f) + static_cast<double>(1.6f)) / 3));
    EXPECT_EQ(lines()[2].substr(0, 23), "   Type of Compound  0 ");
    EXPECT_NE(lines()[2].find("Value of Kf:" + kf), std::string::npos) << lines()[2];
    EXPECT_FLOAT_EQ(C, 220.2596f);
}

class ActivityVp : public EstimationFixture {
protected:
    void SetUp() override { cur = withAntoine(benzene(1), 6.90565f, 1211.033f, 220.79f, 0.0055f); }
};

TEST_F(ActivityVp, AtTwentyFiveTheStoredConstant) {
    double yx = -1, h = -1;
    activityvp(ctx, cur.hl, 25, yx, h);
    EXPECT_FLOAT_EQ(static_cast<float>(h), 0.0055f);
    EXPECT_DOUBLE_EQ(yx, 55555 * h);
    EXPECT_GT(worklist.number(15), 1000); // benzene's coefficient in water
    EXPECT_EQ(mix->mixcomponents[1], -1);
}

TEST_F(ActivityVp, WithoutAConstantHIsZeroAndTheRatioStays) {
    mix->mixcompoundindex[1] = 7;
    double yx = -1, h = -1;
    activityvp(ctx, 0.0f, 50, yx, h);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(yx, -1);
    EXPECT_EQ(mix->mixcompoundindex[2], 7);
}

TEST_F(ActivityVp, CarriedToATemperatureByBothRatios) {
    // h(50) = hl x P(50)/P(25) x gamma(50)/gamma(25), the coefficients being
    // what the engine gives for the same mixture.
    double yx = 0, h = 0;
    activityvp(ctx, cur.hl, 25, yx, h);
    const double g25 = worklist.number(15);
    activityvp(ctx, cur.hl, 50, yx, h);
    const double g50 = worklist.number(15);
    double p25 = 0, p50 = 0;
    vpantoine(cur, 25, p25);
    vpantoine(cur, 50, p50);
    EXPECT_NEAR(h, static_cast<double>(cur.hl) * p50 / p25 * g50 / g25, 1e-15);
}

TEST_F(ActivityVp, VpantoinerangeHenryBelowTheSolubilityAntoineAbove) {
    // At or below the solubility: x y/x with x the mole fraction of 1780 ppm
    // of benzene (MW 78.11) in water; above it the pure Antoine pressure.
    const double c = 1780;
    const double x = (c / 78.11) / (c / 78.11 + (1e6 - c) / 18);
    double P = -1;
    vpantoinerange(ctx, 25, P, c, c);
    EXPECT_NEAR(P, 55555 * static_cast<double>(cur.hl) * x, 1e-6);
    double pure = 0;
    vpantoine(cur, 25, pure);
    vpantoinerange(ctx, 25, P, c + 1, c);
    EXPECT_EQ(P, pure);
    // No Antoine B: the caller's value stays.
    cur.antoineb = 0;
    P = -1;
    vpantoinerange(ctx, 25, P, c, c);
    EXPECT_EQ(P, -1);
}

TEST_F(VpFromBoil, GroupConstantVariantOnTheShippedConstants) {
    // The shipped group data: each group's Kf is the class factor of its main
    // group (ACH 1, ACOH 1.15) and the method constants are the class
    // method's, so phenol gets Kf = (5 x 1 + 1.15) / 6 = 1.025 and the class
    // method's C.
    cur = compoundWith("phenol", {{5, kACH}, {1, 18}}, 94.11f, 1);
    cur.bp = 181.7f;
    float vp = 0, A = -1, B = -1, C = 0;
    report.printdetails = 1;
    vpfromboil(ctx, vp, A, B, C);
    EXPECT_NE(lines()[2].find("Value of Kf: 1.025"), std::string::npos) << lines()[2];
    EXPECT_FLOAT_EQ(C, static_cast<float>(18 - 0.19 * (181.7f + 273.16) + 273.16));
    EXPECT_GT(vp, 0);
}
