// The compound at unit conditions, the diffusivity correlations, the
// multi-stage fraction and the pH adjustment of Henry's law.
#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"
#include "estimation/phadjust.h"
#include "estimation/unitprops.h"
#include "platform/headless.h"
#include "properties/compounddb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;

namespace {

compoundrec sample(char kind = ' ', float ka = 0) {
    compoundrec c;
    c.number = 12;
    c.name = "phenolic thing" + std::string(26, ' ');
    c.vp25 = 0.35f;
    c.hl = 3.3e-7f;
    c.dl = 9e-6f;
    c.dv = 0.08f;
    c.antoinea = 7.13f;
    c.antoineb = 1516.8f;
    c.antoinec = 175.0f;
    c.logkow = 1.46f;
    c.kmax = 20.0f;
    c.k1 = 1.5f;
    c.hydroka = ka;
    c.tempfactor = 1.03f;
    c.tail[5] = kind;
    return c;
}

struct Props {
    double k1 = -1, kmax = -1, dl = -1, dv = -1, vp = -1, hl = -1;
};

class UnitProps : public ::testing::Test {
protected:
    std::unique_ptr<Project> project = std::make_unique<Project>();
    Report report;

    Props at(const compoundrec& c, double T, double ph) {
        Props p;
        compoundprops(c, *project, report, p.k1, p.kmax, p.dl, p.dv, p.vp, p.hl, T, ph);
        return p;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= report.reportcount; ++i) out.push_back(report.line(i));
        return out;
    }
};

} // namespace

TEST_F(UnitProps, AtTwentyFiveTheStoredValues) {
    const compoundrec c = sample();
    const Props p = at(c, 25, 0);
    // Tr = 1 and the Antoine ratio is 1 up to the single-precision 1/(C + 25).
    EXPECT_DOUBLE_EQ(p.k1, c.k1);
    EXPECT_DOUBLE_EQ(p.kmax, c.kmax);
    EXPECT_DOUBLE_EQ(p.dl, c.dl);
    EXPECT_DOUBLE_EQ(p.dv, c.dv);
    EXPECT_NEAR(p.vp / c.vp25, 1, 1e-6);
    EXPECT_NEAR(p.hl / c.hl, 1, 1e-6);
}

TEST_F(UnitProps, TemperatureCorrections) {
    // At 40 C: Kmax x 1.03^15, K1 x 1.046^15, Dl x Tr, Dv x Tr^1.75 with Tr =
    // 313.16 / 298.16, and the Antoine ratio exp(2.30258 B (1/(C + 25) - 1/(C + 40))).
    const compoundrec c = sample();
    const Props p = at(c, 40, 0);
    const double Tr = 313.16 / 298.16;
    const double E = std::exp(2.30258 * 1516.8 * (1.0 / 200.0 - 1.0 / 215.0));
    EXPECT_NEAR(p.kmax, 20 * std::pow(static_cast<double>(1.03f), 15), 1e-9);
    EXPECT_NEAR(p.k1, 1.5 * std::pow(1.046, 15), 1e-9);
    EXPECT_NEAR(p.dl, static_cast<double>(9e-6f) * Tr, 1e-15);
    EXPECT_NEAR(p.dv, static_cast<double>(0.08f) * std::pow(Tr, 1.75), 1e-12);
    EXPECT_NEAR(p.vp / (static_cast<double>(c.vp25) * E), 1, 1e-6);
    EXPECT_NEAR(p.hl / (static_cast<double>(c.hl) * E), 1, 1e-6);
}

TEST_F(UnitProps, PhSelectorAndKindLetter) {
    project->units[3].pH = 5;
    project->units[401].pH = 7;
    struct Case {
        char kind;
        float ka;
        double selector;
        double factor; // H out / H stored at 25 C
    } cases[] = {
        {'k', 1e-7f, 0, 1},        // no pH: no adjustment even for an acid
        {'k', 1e-7f, -7, 0.5},     // r = 1: an acid is halved
        {'b', 1e-7f, -7, 0.5},     // and so is a base, r / (1 + r)
        {'k', 1e-5f, 3, 0.5},      // unit 3's pH 5
        {'k', 1e-5f, 2.6, 0.5},    // rounded to unit 3
        {'k', 1e-5f, 401, 1 / 101.0}, // the last unit element
        {'k', 1e-5f, 402, 1},      // outside the units: no pH
        {'k', 1e-5f, 0.4, 1},      // rounds to 0: no pH
        {'K', 1e-7f, -7, 1},       // upper-case kinds mean nothing
        {'B', 1e-7f, -7, 1},
        {'k', 0, -7, 1},           // no Ka
        {' ', 1e-7f, -7, 1},
    };
    for (const Case& c : cases) {
        const Props p = at(sample(c.kind, c.ka), 25, c.selector);
        EXPECT_NEAR(p.hl / static_cast<double>(3.3e-7f), c.factor, 1e-5) << c.kind << " " << c.selector;
    }
}

TEST_F(UnitProps, AmmoniaTakesItsKaFromTheTemperature) {
    // Ka = 10^-(10 - 0.03 x 25) = 10^-9.25: at pH 9.25 half is un-ionised,
    // whatever the record stores; the kind letter must still be b or k.
    compoundrec c = sample('b', 1e-3f);
    c.number = static_cast<std::int16_t>(masterrecord::ammonia);
    EXPECT_NEAR(at(c, 25, -9.25).hl / static_cast<double>(c.hl), 0.5, 1e-5);
    c.tail[5] = ' ';
    EXPECT_NEAR(at(c, 25, -9.25).hl / static_cast<double>(c.hl), 1, 1e-5);
}

TEST_F(UnitProps, FloorsAndTheSubstitutedTheta) {
    compoundrec c = sample();
    c.dl = 0;
    c.dv = 0;
    c.hl = 0;
    c.tempfactor = 2;
    report.printdetails = 1;
    const Props p = at(c, 35, 0);
    EXPECT_EQ(p.dl, 0.00001);
    EXPECT_EQ(p.dv, 0.001);
    EXPECT_EQ(p.hl, 1e-25);
    EXPECT_NEAR(p.kmax, 20 * std::pow(1.046, 10), 1e-9);
    // The report shows the factor used, says that the stored one is not, and
    // shows Dv before its floor (the report masks always write the decimal
    // point).
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[4], "   Temperature adjustment factor = 1.046 ^(T-25), deg. C (the stored factor 2. is outside .99 to "
                    "1.1: not used)");
    EXPECT_NE(l[5].find("dv= 0. cm2/s"), std::string::npos) << l[5];

    c.tempfactor = 0; // below 0.99: 1.046 as well
    EXPECT_NEAR(at(c, 35, 0).kmax, 20 * std::pow(1.046, 10), 1e-9);
    c.tempfactor = 1.1f; // the single 1.1 lies above 1.1
    EXPECT_NEAR(at(c, 35, 0).kmax, 20 * std::pow(1.046, 10), 1e-9);
}

// Where T + C or 25 + C is not above 0 the Antoine form gives no ratio (a
// pole, or an overflow just past it): the 25 C values stand, said in the
// property lines.
TEST_F(UnitProps, OffTheAntoineRangeTheTwentyFiveCValuesStand) {
    struct Case {
        const char* what;
        float C;
        double T;
    } cases[] = {
        {"on the pole T + C = 0", 175.0f, -175},
        {"just past the pole", 175.0f, -175.0001},
        {"25 + C = 0", -25.0f, 40},
        {"25 + C below 0", -30.0f, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        compoundrec c = sample();
        c.antoinec = k.C;
        report = Report{};
        report.printdetails = 1;
        const Props p = at(c, k.T, 0);
        EXPECT_FLOAT_EQ(static_cast<float>(p.vp), c.vp25);
        EXPECT_FLOAT_EQ(static_cast<float>(p.hl), c.hl);
        bool said = false;
        for (const std::string& l : lines()) said = said || l.find("no temperature correction") != std::string::npos;
        EXPECT_TRUE(said);
    }
    // Inside the range nothing is said.
    report = Report{};
    report.printdetails = 1;
    at(sample(), 40, 0);
    for (const std::string& l : lines()) EXPECT_EQ(l.find("no temperature correction"), std::string::npos);
}

TEST_F(UnitProps, ReportLines) {
    report.printdetails = 1;
    compoundrec c = sample('k', 1e-7f);
    at(c, 25, -7);
    const auto l = lines();
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "Properties of phenolic thing at 25. deg.C (77. deg.F)");
    EXPECT_EQ(l[1], "   pH = 7.");
    EXPECT_EQ(l[2], "   Ka = 1.e-07");
    EXPECT_EQ(l[3], "   The pH adjusted active fraction is 0.5");
    EXPECT_EQ(l[4].substr(0, 8), "   hl= 1");
    // A stored factor within .99 to 1.1 corrects Kmax; k1 is corrected by 1.046.
    EXPECT_EQ(l[7], "   Temperature adjustment factor = 1.03 ^(T-25), deg. C (Kmax; k1 uses 1.046)");

    // printcompoundprops: seven lines, the K1 number joined to its unit.
    report.reportcount = 0;
    printcompoundprops(c, report, 1.5, 20, 9e-6, 0.08, 0.35, 3.3e-7);
    const std::vector<std::string> expect = {
        "The first order biorate constant is 1.5L/g hr",
        "The zero order biorate constant is 20. mg/g-hr.",
        "The liquid diffusion coefficient 9.e-06 cm2/s.",
        "The gas diffusion coefficient 0.08 cm2/s.",
        "The log of the octanol water partition coefficient is 1.46",
        "The vapor pressure is 0.35 mmHg.",
        "The Henry's law constant is 3.3e-07 atm-m3/g mol.",
    };
    EXPECT_EQ(lines(), expect);
}

TEST(Diffusivity, CorrelationsShortenedAndZeroesReplaced) {
    // Dl = 0.0001518 x 90^-0.6 = 1.02029619231913E-05, shortened to 1.02E-05.
    float mw = 90, density = 1;
    EXPECT_DOUBLE_EQ(dlestimate(mw, density), 1.02e-5);
    // Dv, MW 90: 0.8785 x 0.00229 x 298.16^1.5 x (1/90 + 0.034)^0.5 x
    // (36^0.333 + 1.8)^-2 = 0.0846439456954813, cut to 0.0846439.
    EXPECT_DOUBLE_EQ(dvestimate(mw, density), 0.0846439);
    // MW 250: 1 - 0.000015 x 250^2 is below 0.4, so 0.4: 0.0222042387903289.
    mw = 250;
    EXPECT_DOUBLE_EQ(dvestimate(mw, density), 0.0222042);
    // Zeroes become 90 and 1 in the caller's variables.
    mw = 0;
    density = 0;
    EXPECT_DOUBLE_EQ(dlestimate(mw, density), 1.02e-5);
    EXPECT_EQ(mw, 90);
    EXPECT_EQ(density, 1);
    mw = 0;
    density = 0;
    EXPECT_DOUBLE_EQ(dvestimate(mw, density), 0.0846439);
    EXPECT_EQ(mw, 90);
    EXPECT_EQ(density, 1);
}

TEST(Stagefactor, KremserFractionAndItsLimits) {
    // K equal to the ratio: s = 1.001; one stage (A = exp(2 ln(1/1.001)))
    // gives 0.499754, five stages 0.832917.
    struct Case {
        float K, stages, ratio, expect, stagesAfter, ratioAfter;
    } cases[] = {
        {1, 1, 1, 0.4997541f, 1, 1},
        {1, 5, 1, 0.8329173f, 5, 1},
        {2, 3, 1, 0.9333333f, 3, 1},     // S = 2: (16 - 2) / (16 - 1)
        {1, 40, 1, 0.9672559f, 30, 1},   // 40 stages become 30
        {1, 0, 0, 0.4997541f, 1, 1},     // 0 stages and ratio 0 become 1
        {1, -3, 1, 0.4997541f, 1, 1},    // so does a count below 0 (taken as it
        {1, -0.5f, 1, 0.4997541f, 1, 1}, // stands: 1.4993 and -0.9995)
        {1e30f, 5, 1, 1.0f, 5, 1},       // y = 6 ln(1e30) is above 88: 1
    };
    for (const Case& c : cases) {
        float f = -1, n = c.stages, r = c.ratio;
        stagefactor(c.K, f, n, r);
        EXPECT_NEAR(f, c.expect, 2e-6) << c.K << " " << c.stages;
        EXPECT_EQ(n, c.stagesAfter);
        EXPECT_EQ(r, c.ratioAfter);
    }
    float f = 0.25f, n = 3, r = 1;
    stagefactor(0, f, n, r);
    EXPECT_EQ(f, 0.25f); // K 0 leaves the fraction
}

TEST(Phadjust, UnionisedShareOfAcidsAndBases) {
    platform::ScriptedMessageBoxes boxes;
    struct Case {
        char kind;
        float ka;
        double hl, pH, expect;
    } cases[] = {
        {'k', 1e-5f, 1, 5, 0.5},
        {'k', 1e-5f, 1, 7, 1 / 101.0},
        {'b', 1e-9f, 1, 9, 0.5},
        {'b', 1e-9f, 1, 7, 0.01 / 1.01},
        {'k', 1e-5f, 1, 0, 1},   // pH 0: unchanged
        {'k', 1e-5f, 0, 5, 0},   // HL 0: unchanged
        {'K', 1e-5f, 1, 5, 1},
        {'k', 0, 1, 5, 1},
    };
    for (const Case& c : cases) {
        double hl = c.hl;
        phadjust(sample(c.kind, c.ka), boxes, hl, c.pH);
        EXPECT_NEAR(hl, c.expect, 1e-6) << c.kind << " " << c.pH;
    }
    EXPECT_TRUE(boxes.shown.empty());
    double hl = 1;
    phadjust(sample('k', 1e-5f), boxes, hl, 400); // 10^-400 is 0
    EXPECT_EQ(hl, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "error in pH");
}

TEST(Phreport, SaturatedSolutionOfAWeakAcid) {
    // Ka 1e-5, 1000 ppm, MW 100: M = 0.01, s = 0.001, alpha =
    // (sqrt(s^2 + 4s) - s) / 2 = 0.0311267, pH = -log10(alpha M) = 3.51.
    Report report;
    report.printdetails = 1;
    platform::ScriptedMessageBoxes boxes;
    float mw = 100;
    double H = 0, alpha = 0;
    phreport(report, boxes, 'k', 1000, 3, mw, 1e-5, H, alpha);
    EXPECT_NEAR(alpha, 0.0311267, 1e-7);
    // H = 100 x 3 / (1000 (1 - alpha)) / 0.01368 = 22.6344.
    EXPECT_NEAR(H, 22.634358, 1e-5);
    EXPECT_EQ(report.line(1), "The compound is a acidic."); // trailing blank dropped
    EXPECT_EQ(report.line(3), "The molarity at solubility is 1.000e-02");
    EXPECT_EQ(report.line(4), "The estimated pH is  3.51");
    EXPECT_EQ(report.reportcount, 8);
}

TEST(Phreport, DegenerateInputs) {
    Report report;
    platform::ScriptedMessageBoxes boxes;
    struct Case {
        char kind;
        double sol, vp;
        float mw;
        double ka, expectH, expectAlpha;
    } cases[] = {
        {'k', 0, 3, 100, 1e-5, 0, -1},                 // no solubility
        {'k', 1000, 3, 100, 0, 300 / 1000.0 / 0.01368f, 0}, // Ka 0: the plain ratio
        {'b', 1000, 0, 100, 1e-9, 0, -2},              // VP 0: H 0 whatever the kind
        {'k', 1000, 3, 0, 1e-5, 0, -1},                // acid without MW
        {'x', 1000, 3, 100, 1e-5, 7, -1},              // another kind keeps H
        // Fully ionised (alpha 1 in double): the unadjusted constant.
        {'k', 1e-12, 3, 100, 1e10, 100 * 3 / 1e-12 / 0.01368f, -2},
    };
    for (const Case& c : cases) {
        float mw = c.mw;
        double H = 7, alpha = -1;
        phreport(report, boxes, c.kind, c.sol, c.vp, mw, c.ka, H, alpha);
        EXPECT_NEAR(H / (c.expectH == 0 ? 1 : c.expectH), c.expectH == 0 ? 0 : 1, 1e-6) << c.kind << c.sol;
        EXPECT_TRUE(std::isfinite(H));
        if (c.expectAlpha > -2) {
            EXPECT_EQ(alpha, c.expectAlpha) << c.kind;
        }
    }
    // A weak base far from its saturation pH: s = (1e-14 / Ka) / M = 1e9.
    // The ionised fraction 2 s / (s + sqrt(s^2 + 4 s)) keeps its digits, so
    // 1 - alpha = alpha^2 / s (the defining equation) holds to rounding; the
    // difference form loses about seven of them here.
    {
        float mw100 = 100;
        double Hb = 0, a = 0;
        phreport(report, boxes, 'b', 1000, 3, mw100, 1e-14 / 1e9 / 0.01, Hb, a);
        const double s = 1e9, exact = 2 * s / (s + s * std::sqrt(1 + 4 / s));
        EXPECT_NEAR(a, exact, 1e-15);
        const double share = exact * exact / s; // the neutral share, about 1e-9
        EXPECT_NEAR(Hb, 100.0 * 3 / (1000 * share) / 0.01368, 1e-6 * Hb);
    }
    // A base without molecular weight takes 100, after a message.
    float mw = 0;
    double H = 0, alpha = 0;
    phreport(report, boxes, 'b', 1000, 3, mw, 1e-9, H, alpha);
    EXPECT_EQ(mw, 100);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "molecular weight=0~!");
    EXPECT_GT(H, 0);
}
