// The exposed waste. Expected numbers come from spillpipe_reference.py beside
// this file (the same cases by name), worked from the model's equations.
#include "treatmentfixture.h"

#include "treatment/exposedwaste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int kTypeExposedwaste = 35;

void runexposed(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    exposedwastemodel(e, unit);
}

// The one-day spill: P 100, 5 m x 5 m, 0.07 m deep, density 1, 0.033
// months, molecular weight 99, at 25 C.
void spillparms(TreatmentWorld& w) {
    w.parms({{2, 25}, {3, 100}, {4, 5}, {5, 5}, {6, 0.07}, {7, 0}, {8, 1}, {9, 0.033}, {10, 99}, {19, 7}});
}

// A spill without flow whose concentration (1000 mg/L) comes from the unit's
// first waste.
unitrec& spillunit(TreatmentWorld& w) {
    unitrec& u = w.unit(1, kTypeExposedwaste, 0, 0);
    w.project.wastes[1].conc[1] = 1000;
    u.waste = 1;
    spillparms(w);
    return u;
}

// A unit passing 1 L/s that carries 0.01 g/s (10 mg/L).
void flowunit(TreatmentWorld& w, double months) {
    w.unit(1, kTypeExposedwaste, 0.01f, 1.0f);
    spillparms(w);
    w.parms({{9, months}});
}

void nearExposedwaste(double actual, double expected, const char* what, double rel = 1e-6) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * rel, 1e-25)) << what;
}

TEST(ExposedWaste, OneDaySpillWithoutFlow) {
    auto w = makeTreatmentWorld();
    spillunit(*w);
    runmodelfinite(*w, 1, runexposed);
    const resultrec& r = w->results(1);
    // t = 0.033 x 30.4375 x 86400 = 86,783.4 s, about one day.
    nearExposedwaste(w->calc.resultlist[173], 1.0044375, "exposure days");
    nearExposedwaste(w->calc.resultlist[172], 7.0, "P x depth");
    nearExposedwaste(w->calc.resultlist[107], 5.643326479831003, "equivalent diameter");
    nearExposedwaste(w->calc.unitfe, 0.9887445891254062, "unitfe");
    nearExposedwaste(w->calc.resultlist[185], 0.9887445891254062, "resultlist 185");
    nearExposedwaste(w->calc.resultlist[182], 2.918433679795169e-05 / 0.00409, "kg in m/s");
    // The waste lying exposed is the load: m0 / t and the emission fe m0 / t.
    nearExposedwaste(r.cin, 0.020165146790745693, "cin", 1e-6);
    nearExposedwaste(r.e, 0.019938179778269356, "e", 1e-6);
    nearExposedwaste(r.area, 25, "area");
    // resultlist 192 = C (1 - unitfe).
    nearExposedwaste(w->calc.resultlist[192], 11.255410874593807, "concentration left", 1e-5);
    EXPECT_EQ(w->calc.controleff, 0);
}

// Without flow the waste lying in the unit is a load of its own waste
// (cexposed), which the balances count where it enters; what reaches the
// unit from another unit without flow joins it. The unit emits its share fe
// of the two and passes the rest on down its line.
TEST(ExposedWaste, WasteLyingWithoutFlowIsALoadThatEntersAndPassesOn) {
    // m0 / t = 1000 g/m3 x 0.07 m x 25 m2 / (0.033 x 2,629,800 s).
    const double lying = 1000.0 * 0.07 * 25 / (0.033 * 2629800.0);
    for (const double arriving : {0.0, 0.004}) {
        SCOPED_TRACE(arriving);
        auto w = makeTreatmentWorld();
        spillunit(*w);
        w->results(1).cup = static_cast<float>(arriving);
        runmodelfinite(*w, 1, runexposed);
        const resultrec& r = w->results(1);
        const double fe = w->calc.unitfe;
        nearExposedwaste(r.cexposed, lying, "cexposed", 1e-6);
        nearExposedwaste(r.cin, lying + arriving, "cin", 1e-6);
        nearExposedwaste(r.e, fe * (lying + arriving), "e", 1e-6);
        nearExposedwaste(r.cout, (1 - fe) * (lying + arriving), "cout: the rest passes on", 1e-5);
        EXPECT_EQ(r.cline, r.cout);
        EXPECT_NEAR(static_cast<double>(r.e) + r.cout, r.cin, 1e-7 * r.cin) << "what enters leaves";
    }
}

// Only a unit worked out without flow books a waste lying in it: a flow,
// a percentage of 0, inputs that cannot be worked out and an exposure time
// of 0 leave none, also where an earlier call booked some.
TEST(ExposedWaste, NothingLyingBookedOtherwise) {
    struct Case {
        const char* name;
        bool flow;
        int element;
        double value;
    } cases[] = {
        {"flow through", true, 9, 0},         {"flow with an exposure time", true, 9, 1},
        {"percentage 0", false, 3, 0},        {"zero depth", false, 6, 0},
        {"no exposure time", false, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        if (c.flow) flowunit(*w, 0);
        else spillunit(*w);
        w->parms({{c.element, c.value}});
        w->results(1).cexposed = 0.5f;
        std::int16_t unit = 1;
        runexposed(*w, unit);
        EXPECT_EQ(w->results(1).cexposed, 0);
    }
}

TEST(ExposedWaste, FlowThroughKeepsTheLoadThatReachesTheUnit) {
    auto w = makeTreatmentWorld();
    flowunit(*w, 0);
    runmodelfinite(*w, 1, runexposed);
    const resultrec& r = w->results(1);
    // t = depth x A / Q = 0.07 x 25 / 0.001 = 1750 s; the load is C x Q.
    nearExposedwaste(w->calc.resultlist[173], 1750.0 / 86400.0, "exposure days");
    nearExposedwaste(w->calc.unitfe, 0.0865065963580447, "unitfe");
    nearExposedwaste(r.cin, 0.01, "cin = C x Q");
    nearExposedwaste(r.e, 0.0865065963580447 * 0.01, "e", 1e-6);
    nearExposedwaste(r.cout, (1 - 0.0865065963580447) * 0.01, "cout", 1e-6);
}

// A flow with an exposure time keeps its upstream load: writing m0 / t over
// it would lose what the flow brings (here 0.01 g/s against m0 / t =
// 6.65e-5 g/s).
TEST(ExposedWaste, FlowWithAnExposureTimeKeepsTheUpstreamLoad) {
    auto w = makeTreatmentWorld();
    flowunit(*w, 0.01);
    runmodelfinite(*w, 1, runexposed);
    const resultrec& r = w->results(1);
    const double fe = 1 - std::exp(-0.09047912416228128 * 0.01 * 365.25 / 12 * 86400 / 1750);
    nearExposedwaste(w->calc.unitfe, fe, "unitfe");
    nearExposedwaste(r.cin, 0.01, "cin");
    nearExposedwaste(r.e, fe * 0.01, "e", 1e-6);
    nearExposedwaste(r.cout, (1 - fe) * 0.01, "cout", 1e-6);
    EXPECT_NEAR(r.e + r.cout, 0.01, 1e-8) << "the load is kept";
}

TEST(ExposedWaste, NoFlowAndNoExposureTime) {
    auto w = makeTreatmentWorld();
    spillunit(*w);
    w->parms({{9, 0}});
    w->results(1).cin = 0.003f;
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runexposed);
    const resultrec& r = w->results(1);
    EXPECT_EQ(w->calc.unitfe, 0);
    EXPECT_EQ(w->calc.resultlist[173], 0);
    EXPECT_EQ(r.cin, 0.003f) << "cin is not written";
    EXPECT_EQ(r.e, 0) << "e is only what the store left";
    const auto text = reportedlines(w->report);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[0], "Exposed waste for specified time is assumed for the calculations.");
    EXPECT_EQ(text[1], "Continuous flow material balance not applicable.");
    EXPECT_EQ(text[2], "The equivalent flow rate is 0. g/s, 0. lb/day");
}

TEST(ExposedWaste, ExposureTimeDensityAndPercentage) {
    // One month is 2,629,800 s.
    {
        auto w = makeTreatmentWorld();
        spillunit(*w);
        w->parms({{9, 1}});
        runmodelfinite(*w, 1, runexposed);
        nearExposedwaste(w->calc.resultlist[173] * 86400, 2629800, "one month");
    }
    // Density 0 acts as 0.7 in K and in the equivalent flow.
    std::vector<std::vector<std::string>> texts;
    std::vector<double> fe;
    for (double rho : {0.0, 0.7}) {
        auto w = makeTreatmentWorld();
        spillunit(*w);
        w->parms({{8, rho}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runexposed);
        fe.push_back(w->calc.unitfe);
        texts.push_back(reportedlines(w->report));
    }
    nearExposedwaste(fe[0], 0.9983547552833333, "density 0");
    EXPECT_EQ(fe[0], fe[1]);
    EXPECT_EQ(texts[0], texts[1]);
    ASSERT_GE(texts[0].size(), 3u);
    // 1e6 x 0.7 x 0.07 x 25 / 86,783.4 = 14.1156 g/s; / 453.6 x 86400 lb/day.
    EXPECT_EQ(texts[0][2], "The equivalent flow rate is 14.116 g/s, 2688.686 lb/day");
    // P = 50 doubles the exponent of P = 100.
    auto exponent = [](double P) {
        auto w = makeTreatmentWorld();
        spillunit(*w);
        w->parms({{3, P}});
        runmodelfinite(*w, 1, runexposed);
        return -std::log(1 - w->calc.unitfe);
    };
    nearExposedwaste(exponent(100), 4.486906299328526, "exponent at P 100");
    nearExposedwaste(exponent(50), 2 * exponent(100), "exponent at P 50");
}

TEST(ExposedWaste, ReportLinesInOrder) {
    auto w = makeTreatmentWorld();
    spillunit(*w);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runexposed);
    const auto text = reportedlines(w->report);
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text[0], "Exposed waste for specified time is assumed for the calculations.");
    EXPECT_EQ(text[2], "The equivalent flow rate is 20.165 g/s, 3840.98 lb/day");
    // Then the property and gas-side lines, then the model's own three.
    EXPECT_NE(std::find_if(text.begin() + 3, text.end() - 3,
                           [](const std::string& s) { return s.starts_with("kg is estimated as"); }),
              text.end() - 3);
    EXPECT_EQ(text[text.size() - 3], "The model assumes gas phase resistance only. 2.918e-05gm/c2-s");
    EXPECT_EQ(text[text.size() - 2], "The initial loss is 0.090479 g/s");
    EXPECT_EQ(text[text.size() - 1], "The model assumes first order decay during residence for emission loss.");
}

TEST(ExposedWaste, PercentageZeroWritesNothing) {
    auto w = makeTreatmentWorld();
    spillunit(*w);
    w->parms({{3, 0}});
    w->results(1).cout = 0.5f;
    w->results(1).e = 0.25f;
    w->calc.unitfe = 0.4;
    w->calc.resultlist[192] = 3;
    w->report.printdetails = 1;
    std::int16_t unit = 1;
    runexposed(*w, unit);
    EXPECT_EQ(w->results(1).cout, 0.5f);
    EXPECT_EQ(w->results(1).e, 0.25f);
    EXPECT_EQ(w->calc.unitfe, 0.4);
    EXPECT_EQ(w->calc.resultlist[192], 3);
    EXPECT_EQ(w->report.reportcount, 0);
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

// Inputs the model cannot work out (a negative square root, a negative
// exponent, a division by a zero depth): nothing is emitted, the load passes
// on, and one message names the unit however often it is calculated.
TEST(ExposedWaste, ImpossibleInputsEmitNothingAndAreToldOnce) {
    struct Bad {
        const char* name;
        int element;
        double value;
    } cases[] = {
        {"negative length", 4, -5}, {"zero width", 5, 0},        {"negative width", 5, -5},
        {"zero depth", 6, 0},       {"negative depth", 6, -0.07}, {"negative percentage", 3, -100},
        {"negative exposure time", 9, -1},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        auto w = makeTreatmentWorld();
        flowunit(*w, 0.5);
        w->parms({{b.element, b.value}});
        runmodelfinite(*w, 1, runexposed);
        runmodelfinite(*w, 1, runexposed);
        const resultrec& r = w->results(1);
        EXPECT_EQ(w->calc.unitfe, 0);
        EXPECT_EQ(r.e, 0);
        EXPECT_EQ(r.cin, 0.01f);
        EXPECT_EQ(r.cout, 0.01f);
        nearExposedwaste(w->calc.resultlist[192], 10, "concentration left");
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_NE(w->headless.messages.shown[0].text.find("unit 1 "), std::string::npos);
    }
}

} // namespace
} // namespace tarven::testing
