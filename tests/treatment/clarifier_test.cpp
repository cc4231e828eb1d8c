// The circular and rectangular clarifiers. Expected numbers come from
// clarifier_reference.py beside this file (CIRCULAR_CASES and RECT_CASES,
// the same names), worked from the models' equations.
#include "treatmentfixture.h"

#include "engine/gaslinks.h"
#include "support/reportlines.h"
#include "treatment/clarifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

// What a model handed to its vent link: (flow m3/s, temperature C).
using Handed = std::vector<std::pair<double, double>>;

using ClarifierModel = void (*)(Engine&, std::int16_t&, const LinkVentFlow&);

// Runs a clarifier model; with `handed`, its vent link records what it gets.
std::function<void(TreatmentWorld&, std::int16_t&)> runner(ClarifierModel model, Handed* handed) {
    return [model, handed](TreatmentWorld& w, std::int16_t& unit) {
        Engine e = w.engine();
        LinkVentFlow link;
        if (handed)
            link = [handed](Engine&, std::int16_t&, double& flow, double& temp) { handed->emplace_back(flow, temp); };
        model(e, unit, link);
    };
}

auto circular(Handed* handed = nullptr) { return runner(circularclarifiermodel, handed); }
auto rectangular(Handed* handed = nullptr) { return runner(rectclarifiermodel, handed); }

// The shares of the compound on solids, on biomass and in oil at unit 1.
void sorbed(TreatmentWorld& w, float solids, float sludge, double oil) {
    resultrec& r = w.results(1);
    r.fsolids = solids;
    r.fsludge = sludge;
    r.foil = oil;
}

// A clarifier of 18.3 m diameter and 3.5 m depth, a 50 cm drop over a weir
// along the whole rim; 0.6 of the solids settle; open, no control device;
// 50 L/s carrying 0.5 g/s (10 mg/L), 8 % of the compound sorbed (5 % on
// solids, 2 % on biomass, 1 % in oil).
void circularunit(TreatmentWorld& w, int type) {
    w.unit(1, type, 0.5f, 50.0f);
    w.parms({{2, 25}, {3, 18.3}, {4, 3.5}, {5, 0.6}, {6, 50}, {7, 1}, {8, 0}, {10, 1}, {15, 0}, {16, 0}, {17, 0},
             {19, 7}});
    sorbed(w, 0.05f, 0.02f, 0.01);
}

// 30 m x 8 m x 3.5 m, the water entering 100 cm down, 20 m of weir with a
// 50 cm drop; open, no control device.
void rectunit(TreatmentWorld& w) {
    w.unit(1, 40, 0.5f, 50.0f);
    w.parms({{2, 25}, {3, 100}, {4, 3.5}, {6, 50}, {7, 20}, {8, 30}, {9, 8}, {10, 1}, {15, 0}, {16, 0}, {17, 0},
             {19, 7}});
    sorbed(w, 0.05f, 0.02f, 0.01);
}

// 5 L/s entering 1 cm down a 60 m basin, over 0.5 m of weir with a 5 m
// drop, nothing sorbed: surface and weir add up to more than the load.
void overflowing(TreatmentWorld& w) {
    w.unit(1, 40, 0.05f, 5.0f);
    w.parms({{3, 1}, {7, 0.5}, {6, 500}, {8, 60}});
    sorbed(w, 0, 0, 0);
}

void near(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 2e-5, 1e-25)) << what;
}

std::vector<std::string> reportlines(const TreatmentWorld& w) {
    return {w.report.reportlines.begin() + 1, w.report.reportlines.begin() + 1 + w.report.reportcount};
}

// Position of the first line that begins with `head`, or -1.
long lineat(const std::vector<std::string>& lines, const std::string& head) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
    return it == lines.end() ? -1 : it - lines.begin();
}

struct Expected {
    double t_h, kg, kl, KL, fs, kgw, klw, KLw, fw, app; // resultlist 172 to 181 (m/s)
    double fe;     // feunit as the store leaves it
    double unitfe; // calc.unitfe, the share past the control device
    double r;      // resultlist 187
    double eunit, econtrol, cout;
};

struct Case {
    const char* name;
    int type;
    std::function<void(TreatmentWorld&)> setup;
    Expected x;
};

void checklists(TreatmentWorld& w, const Expected& x) {
    const auto& rl = w.calc.resultlist;
    const double listed[10] = {x.t_h, x.kg, x.kl, x.KL, x.fs, x.kgw, x.klw, x.KLw, x.fw, x.app};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(172 + k);
        near(rl[static_cast<std::size_t>(172 + k)], listed[k], "resultlist");
    }
    near(rl[187], x.r, "resultlist 187");
    near(rl[188], x.unitfe, "resultlist 188");
    near(w.calc.unitfe, x.unitfe, "unitfe");
    near(w.results(1).eunit, x.eunit, "eunit");
    near(w.results(1).e, x.eunit, "e");
    near(w.results(1).econtrol, x.econtrol, "control device");
    near(w.results(1).cout, x.cout, "cout");
}

TEST(CircularClarifier, TableOfCasesAgainstTheIndependentWorking) {
    // The open type-25 clarifier and the cases that share its numbers.
    const Expected open25{5.114312171, 0.004130829313, 2.097844051e-05, 2.051527977e-05, 0.09411596796,
                          0.004130829313, 2.068145766e-05, 2.02311769e-05, 0.009550312747, 0, 0.1036662807,
                          0.1036662807, 0.048, 0.05183314035, 0, 0.4481668596};
    Expected settledzero = open25;
    settledzero.r = 0.08;
    const std::vector<Case> cases = {
        {"open_25", 25, [](TreatmentWorld&) {}, open25},
        // Only the weir correlation differs.
        {"open_32", 32, [](TreatmentWorld&) {},
         {5.114312171, 0.004130829313, 2.097844051e-05, 2.051527977e-05, 0.09411596796, 0.004130829313,
          5.261615638e-05, 4.97964825e-05, 0.02330861953, 0, 0.1174245875, 0.1174245875, 0.048, 0.05871229375, 0,
          0.4412877063}},
        {"covered", 25, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 1e-3}}); },
         {5.114312171, 0.001007774285, 2.097844051e-05, 1.920153542e-05, 0.08478194821, 0.001007774285,
          2.068145766e-05, 1.8952433e-05, 0.008236717721, 0.1865556344, 0.09301866593, 0.09301866593, 0.048,
          0.04650933296, 0, 0.453490667}},
        // Covered without vent air: nothing leaves; the gas side works with U = 0.
        {"covered_no_air", 25, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 0}}); },
         {5.114312171, 0.001006167809, 2.097844051e-05, 1.919893902e-05, 0, 0.001006167809, 2.068145766e-05,
          1.894990352e-05, 0, 0, 0, 0, 0.048, 0, 0, 0.5}},
        {"no_sorption", 25,
         [](TreatmentWorld& w) { sorbed(w, 0, 0, 0); },
         {5.114312171, 0.004130829313, 2.097844051e-05, 2.051527977e-05, 0.1022999652, 0.004130829313,
          2.068145766e-05, 2.02311769e-05, 0.01038077472, 0, 0.1126807399, 0.1126807399, 0, 0.05634036995, 0,
          0.44365963}},
        // Element 5 = 0: the whole sorbed share is removed with the solids.
        {"settled_zero", 25, [](TreatmentWorld& w) { w.parms({{5, 0}}); }, settledzero},
        // Two clarifiers: each takes half the flow.
        {"two_clarifiers", 25, [](TreatmentWorld& w) { w.parms({{10, 2}}); },
         {10.22862434, 0.004130829313, 1.318509015e-05, 1.300061909e-05, 0.1176091471, 0.004130829313,
          7.290152337e-06, 7.233403056e-06, 0.006645909708, 0, 0.1242550568, 0.1242550568, 0.048, 0.06212752841, 0,
          0.4378724716}},
        // The control device takes half of what an open clarifier emits.
        {"control_half", 25, [](TreatmentWorld& w) { w.parms({{15, 0.5}}); },
         {5.114312171, 0.004130829313, 2.097844051e-05, 2.051527977e-05, 0.09411596796, 0.004130829313,
          2.068145766e-05, 2.02311769e-05, 0.009550312747, 0, 0.1036662807, 0.05183314035, 0.048, 0.02591657018,
          0.02591657018, 0.4481668596}},
        {"switch_013", 25, [](TreatmentWorld& w) { w.parms({{8, 0.5}}); },
         {5.114312171, 0.004130829313, 1.083018693e-05, 1.070541396e-05, 0.05037808935, 0.004130829313,
          2.068145766e-05, 2.02311769e-05, 0.01005608644, 0, 0.06043417579, 0.06043417579, 0.048, 0.0302170879, 0,
          0.4697829121}},
        // 110 % sorbed: held at 0.9999 of the compound.
        {"sorbed_capped", 25,
         [](TreatmentWorld& w) { sorbed(w, 0.6f, 0.3f, 0.2); },
         {5.114312171, 0.004130829313, 2.097844051e-05, 2.051527977e-05, 1.022999652e-05, 0.004130829313,
          2.068145766e-05, 2.02311769e-05, 1.038077472e-06, 0, 1.126807399e-05, 1.126807399e-05, 0.59994,
          5.634036995e-06, 0, 0.499994366}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        circularunit(*w, c.type);
        c.setup(*w);
        runmodelfinite(*w, 1, circular());
        checklists(*w, c.x);
        near(w->results(1).feunit, c.x.fe, "feunit");
        near(w->calc.resultlist[107], 18.3, "diameter");
        EXPECT_EQ(w->calc.controleff, w->calc.parmlist[15]);
        EXPECT_EQ(w->calc.fractionemitted, 0.0);
    }
}

// A control efficiency beyond 0 to 1 is held to its bound, said once.
TEST(Clarifiers, AControlEfficiencyOutsideZeroToOneIsHeldToItsBound) {
    for (const double given : {1.5, -0.1}) {
        for (const bool round : {true, false}) {
            SCOPED_TRACE(::testing::Message() << given << (round ? " circular" : " rectangular"));
            auto w = makeTreatmentWorld();
            if (round) circularunit(*w, 25);
            else rectunit(*w);
            w->parms({{15, given}});
            runmodelfinite(*w, 1, round ? circular() : rectangular());
            const double held = given > 1 ? 1.0 : 0.0;
            EXPECT_EQ(w->calc.controleff, held);
            const resultrec& r = w->results(1);
            EXPECT_GE(r.e, 0.0f);
            EXPECT_GE(r.econtrol, 0.0f);
            EXPECT_NEAR(r.e + r.econtrol + r.cout, r.cin, 1e-6 * r.cin);
            ASSERT_EQ(w->headless.messages.shown.size(), 1u);
            EXPECT_NE(w->headless.messages.shown.front().text.find("Unit 1: the control efficiency (parameter 15)"),
                      std::string::npos)
                << w->headless.messages.shown.front().text;
        }
    }
}

TEST(CircularClarifier, TwoClarifiersStoreTheAreaOfOne) {
    auto w = makeTreatmentWorld();
    circularunit(*w, 25);
    w->parms({{10, 2}});
    runmodelfinite(*w, 1, circular());
    EXPECT_NEAR(w->results(1).area, 3.14159 * 18.3 * 18.3 / 4, 1e-3);
}

TEST(CircularClarifier, TheTwoTypesDifferOnlyInTheWeir) {
    std::vector<double> lists[2];
    for (int i = 0; i < 2; ++i) {
        auto w = makeTreatmentWorld();
        circularunit(*w, i == 0 ? 25 : 32);
        runmodelfinite(*w, 1, circular());
        lists[i] = w->calc.resultlist;
    }
    for (int k = 172; k <= 177; ++k) EXPECT_EQ(lists[0][static_cast<std::size_t>(k)], lists[1][static_cast<std::size_t>(k)]) << k;
    for (int k = 178; k <= 180; ++k) EXPECT_LT(lists[0][static_cast<std::size_t>(k)], lists[1][static_cast<std::size_t>(k)]) << k;
}

TEST(CircularClarifier, OnlyACoveredClarifierHandsItsAirToTheVentLink) {
    Handed handed;
    auto open = makeTreatmentWorld();
    circularunit(*open, 25);
    runmodelfinite(*open, 1, circular(&handed));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(open->calc.resultlist[181], 0.0);

    // 1e-3 m3/s per m2 over 263.02 m2.
    auto covered = makeTreatmentWorld();
    circularunit(*covered, 25);
    covered->parms({{17, 1}, {16, 1e-3}});
    runmodelfinite(*covered, 1, circular(&handed));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NEAR(handed[0].first, 0.2630217688, 1e-9);
    EXPECT_EQ(handed[0].second, 25.0);

    // Without vent air it emits nothing and hands on no gas.
    handed.clear();
    auto still = makeTreatmentWorld();
    circularunit(*still, 25);
    still->parms({{17, 1}, {16, 0}});
    runmodelfinite(*still, 1, circular(&handed));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, 0.0);
    EXPECT_EQ(still->results(1).feunit, 0.0f);
    EXPECT_EQ(still->results(1).e, 0.0f);
}

TEST(CircularClarifier, ReportOfACoveredClarifier) {
    auto w = makeTreatmentWorld();
    circularunit(*w, 25);
    w->parms({{17, 1}, {16, 1e-3}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, circular());
    const auto lines = reportlines(*w);
    const auto at = [&](const std::string& head) { return lineat(lines, head); };
    // The cover follows the compound's properties and comes before the surface.
    EXPECT_LT(at("Properties of "), at("The circular clarifier has a cover."));
    EXPECT_EQ(at("A headspace distance of 50 cm is assumed under the cover."), at("The circular clarifier has a cover.") + 1);
    EXPECT_GE(at("The gas flow rate is 0.2 cm/s based on 200 * the vent rate per area 0.001 m3/s per m2"), 0);
    EXPECT_LT(at("The gas flow rate is"), at("Clarifier surface_____________"));
    EXPECT_GE(at("The residence time in the clarifier is 5.114 hrs."), 0);
    EXPECT_GE(at("The Henry's law constant of 0.0055 atm-m3/mol is used as it stands;"), 0);
    EXPECT_GE(at(" the stripped fractions are multiplied by a adsorption factor of 0.92."), 0);
    EXPECT_GE(at("   solids fraction sorbed   0.05."), 0);
    EXPECT_GE(at("   biomass fraction sorbed  0.02."), 0);
    EXPECT_GE(at("   oil fraction sorbed      0.01."), 0);
    // 55555 x 0.0055 = 305.55
    EXPECT_GE(at("The aqueous HL used is 3.056e+02 (y/x)"), 0);
    // The gas side is reported by its correlation between the model's lines.
    EXPECT_LT(at("The gas phase mass transfer is estimated using correlation 3"), at("kg is estimated as"));
    EXPECT_LT(at("kg is estimated as"), at("Gas phase mass transfer "));
    EXPECT_GE(at("  The flow of water is 5.e+04 cm3/s."), 0);
    EXPECT_GE(at("  The effective flow depth in the clarifier is 35. cm."), 0);
    EXPECT_LT(at("Clarifier weir emissions_____________"), at("Weir mass transfer is estimated from the Pincince 11/7/89 primary"));
    EXPECT_LT(at("Weir mass transfer"), at("Corrections due to cover effects"));
    for (const char* head : {"The density of air in the vent is 40.898 g-m/m3", "The emitted air is 0.26302 m3/s",
                             "Surface loss f = 1-(ghx/(Lm+ghx)*Exp(-skor)+Lm/(Lm+ghx)), where", "   f = 0.092154",
                             "   ghx is the product of gas rate mol/s and Henry's law, 3286.82",
                             "   Lm is the liquid rate mol/s, 2777.778",
                             "   skor is the ratio of the stripping rate to the flow rate, ",
                             "Total loss f = 1 -(ghx/(Lm+ghx)*Exp(-wkor- skor)+Lm/(Lm+ghx)), where",
                             "   wkor is the ratio of the weir stripping rate to the flow rate, ", "Inlet data____________"})
        EXPECT_GE(at(head), 0) << head << "\n" << joined(lines);
    // The weir share of the balance (V10) is what passes the surface; stored,
    // it is also reduced by the surface loss, and both by the sorbed share
    // (once each).
    ASSERT_GE(at("   f = 0.10111, with the weir contribution f= 0.009862"), 0) << joined(lines);
    const double v10share = 0.009861757302; // clarifier_reference.py, covered: v10
    const double surface = 0.08478194821;   // the same, fs
    EXPECT_NEAR(w->calc.resultlist[176], surface, 1e-9);
    EXPECT_NEAR(w->calc.resultlist[180], v10share * (1 - surface / 0.92) * 0.92, 1e-9);
}

// The number after `head` on the first line that begins with it.
double numberafter(const std::vector<std::string>& lines, const std::string& head) {
    const long i = lineat(lines, head);
    EXPECT_GE(i, 0) << head << "\n" << joined(lines);
    return i < 0 ? 0.0 : leadingnumber(lines[static_cast<std::size_t>(i)].substr(head.size()));
}

// Both shapes, with a compound whose gas side counts (HL 5.5e-6) and 8 % of
// it sorbed: the overall surface coefficient the report prints follows from
// the liquid and gas coefficients and the Henry's law constant it prints,
// 1 / KL = 1 / kl + 1 / (55555 HL kg).
TEST(ClarifierReports, TheOverallCoefficientFollowsFromThePrintedNumbers) {
    struct Shape {
        const char* name;
        std::function<void(TreatmentWorld&)> setup;
        std::function<void(TreatmentWorld&, std::int16_t&)> model;
        const char* liquidhead;
        double liquidscale; // the printed liquid coefficient over gmol/(cm2 s)
    };
    const std::vector<Shape> shapes = {
        {"circular", [](TreatmentWorld& w) { circularunit(w, 25); }, circular(),
         "Clarifier model liquid phase mass transfer ", 1.0},
        {"rectangular", rectunit, rectangular(), "Trench model liquid phase mass transfer ", 0.18},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto w = makeTreatmentWorld();
        shape.setup(*w);
        w->calc.curcompound.hl = 5.5e-6f;
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, shape.model);
        const auto lines = reportlines(*w);
        const double hl = numberafter(lines, "The Henry's law constant of ");
        EXPECT_NEAR(hl, 5.5e-6, 1e-10);
        const double kl = numberafter(lines, shape.liquidhead) / shape.liquidscale;
        const double kg = numberafter(lines, "Gas phase mass transfer ");
        const double KL = numberafter(lines, "Overall mass transfer ");
        ASSERT_GT(kl, 0);
        ASSERT_GT(kg, 0);
        const double m = 55555 * hl;
        EXPECT_NEAR(KL, 1 / (1 / kl + 1 / (m * kg)), 1.5e-3 * KL) << joined(lines);
        // The gas side matters here: with the sorbed share taken off HL the
        // coefficient would differ by more than the printed digits.
        EXPECT_GT(std::fabs(KL - 1 / (1 / kl + 1 / (0.92 * m * kg))), 2e-2 * KL);
        if (lineat(lines, "The aqueous HL used is ") >= 0) {
            EXPECT_NEAR(numberafter(lines, "The aqueous HL used is "), m, 0.01);
        }
    }
}

TEST(CircularClarifier, NothingSorbedLeavesOutTheSorbedShares) {
    auto w = makeTreatmentWorld();
    circularunit(*w, 32);
    sorbed(*w, 0, 0, 0);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, circular());
    const auto lines = reportlines(*w);
    EXPECT_GE(lineat(lines, " the stripped fractions are multiplied by a adsorption factor of 1."), 0);
    EXPECT_LT(lineat(lines, "   solids fraction sorbed"), 0);
    EXPECT_LT(lineat(lines, "   biomass fraction sorbed"), 0);
    EXPECT_LT(lineat(lines, "   oil fraction sorbed"), 0);
    EXPECT_LT(lineat(lines, "Corrections due to cover effects"), 0);
    EXPECT_LT(lineat(lines, "The circular clarifier has a cover."), 0);
}

// No flow: the model ends, leaves the unit's results and resultlist as they
// were and marks the whole load.
TEST(CircularClarifier, WhatCannotBeWorkedOutEndsTheModel) {
    const std::vector<std::pair<const char*, std::function<void(TreatmentWorld&)>>> cases = {
        {"no flow", [](TreatmentWorld& w) { w.unit(1, 25, 0.5f, 0.0f); }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        auto w = makeTreatmentWorld();
        circularunit(*w, 25);
        setup(*w);
        w->results(1).feunit = 0.25f;
        w->calc.resultlist[180] = 7;
        w->calc.resultlist[107] = 3;
        w->calc.unitfe = 0.4;
        const resultrec before = w->results(1);
        Handed handed;
        w->parms({{17, 1}, {16, 1e-3}});
        runmodelfinite(*w, 1, circular(&handed));
        EXPECT_EQ(w->results(1), before);
        EXPECT_EQ(w->calc.resultlist[180], 7.0);
        EXPECT_EQ(w->calc.resultlist[107], 3.0);
        EXPECT_EQ(w->calc.unitfe, 0.0);
        EXPECT_EQ(w->calc.fractionemitted, 1.0);
        EXPECT_TRUE(handed.empty());
    }
}

TEST(RectangularClarifier, TableOfCasesAgainstTheIndependentWorking) {
    const Expected open{4.666666667, 0.004130829313, 1.09041773e-06, 1.089139651e-06, 0.004797090491, 0.004130829313,
                        0.0001009708217, 9.107450051e-05, 0.01660601055, 0, 0.02140310104, 0.02140310104, 0.08,
                        0.01070155052, 0, 0.4892984495};
    const std::vector<Case> cases = {
        {"open", 40, [](TreatmentWorld&) {}, open},
        {"covered", 40, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 1e-3}}); },
         {4.666666667, 0.001007774285, 1.09041773e-06, 1.085197893e-06, 0.004768272784, 0.001007774285,
          0.0001009708217, 6.98566265e-05, 0.01255559536, 0.03627079797, 0.01732386814, 0.01732386814, 0.08,
          0.008661934072, 0, 0.4913380659}},
        {"covered_no_air", 40, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 0}}); },
         {4.666666667, 0.001006167809, 1.09041773e-06, 1.085189599e-06, 0, 0.001006167809, 0.0001009708217,
          6.982227382e-05, 0, 0, 0, 0, 0.08, 0, 0, 0.5}},
        // The control device takes half: feunit keeps the whole emitted
        // fraction (the stream balance takes both halves off the water),
        // unitfe the half that passes.
        {"control_half", 40, [](TreatmentWorld& w) { w.parms({{15, 0.5}}); },
         {4.666666667, 0.004130829313, 1.09041773e-06, 1.089139651e-06, 0.004797090491, 0.004130829313,
          0.0001009708217, 9.107450051e-05, 0.01660601055, 0, 0.02140310104, 0.01070155052, 0.08, 0.005350775261,
          0.005350775261, 0.4892984495}},
        // Water entering at no depth: no liquid-side coefficient at the surface.
        {"kl_zero", 40, [](TreatmentWorld& w) { w.parms({{3, 0}}); },
         {4.666666667, 0.004130829313, 1e-20, 1e-20, 0, 0.004130829313, 0.0001009708217, 9.107450051e-05,
          0.01660601055, 0, 0.01660601055, 0.01660601055, 0.08, 0.008303005276, 0, 0.4916969947}},
        // All of the compound sorbed: held at 0.9999, a ten-thousandth strips.
        {"wholly_sorbed", 40,
         [](TreatmentWorld& w) { sorbed(w, 0.5f, 0.3f, 0.2); },
         {4.666666667, 0.004130829313, 1.09041773e-06, 1.089139651e-06, 5.214228795e-07, 0.004130829313,
          0.0001009708217, 9.107450051e-05, 1.805001147e-06, 0, 2.326424026e-06, 2.326424026e-06, 0.9999,
          1.163212013e-06, 0, 0.4999988368}},
        // 150 % sorbed (all in a stream as oily as its water, the rest on
        // solids and biomass): held at 0.9999 too, never negative.
        {"oversorbed", 40,
         [](TreatmentWorld& w) { sorbed(w, 0.3f, 0.2f, 1.0); },
         {4.666666667, 0.004130829313, 1.09041773e-06, 1.089139651e-06, 5.214228795e-07, 0.004130829313,
          0.0001009708217, 9.107450051e-05, 1.805001147e-06, 0, 2.326424026e-06, 2.326424026e-06, 0.9999,
          1.163212013e-06, 0, 0.4999988368}},
        // Wholly sorbed under a cover: no 0 / 0 in the cover balance.
        {"covered_wholly_sorbed", 40,
         [](TreatmentWorld& w) {
             sorbed(w, 0.5f, 0.3f, 0.2);
             w.parms({{17, 1}, {16, 1e-3}});
         },
         {4.666666667, 0.001007774285, 1.09041773e-06, 1.085197893e-06, 5.1829052e-07, 0.001007774285,
          0.0001009708217, 6.98566265e-05, 1.364738626e-06, 0.03627079797, 1.883029146e-06, 1.883029146e-06, 0.9999,
          9.41514573e-07, 0, 0.4999990585}},
        // Surface and weir add up to 1.145 of the load: held at the whole load.
        {"capped", 40,
         overflowing,
         {93.33333333, 0.004130829313, 0.0002556188663, 0.0002004713145, 0.9999999956, 0.004130829313,
          0.0004740247209, 0.0003138963336, 0.145251638, 0, 1, 1, 0, 0.05, 0, 0}},
        {"two_clarifiers", 40, [](TreatmentWorld& w) { w.parms({{10, 2}}); },
         {9.333333333, 0.004130829313, 6.853348352e-07, 6.848297478e-07, 0.006028577582, 0.004130829313,
          3.567378658e-05, 3.435486623e-05, 0.01255612041, 0, 0.018584698, 0.018584698, 0.08, 0.009292348999, 0,
          0.490707651}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        rectunit(*w);
        c.setup(*w);
        runmodelfinite(*w, 1, rectangular());
        checklists(*w, c.x);
        near(w->results(1).feunit, c.x.fe, "feunit");
        near(w->results(1).srcheight, 3.5, "depth as the unit's height");
        EXPECT_EQ(w->calc.fractionemitted, 0.0);
    }
}

TEST(RectangularClarifier, OpenClarifierWorksBothPathsOnTheDissolvedShare) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    Handed handed;
    runmodelfinite(*w, 1, rectangular(&handed));
    const auto& rl = w->calc.resultlist;
    // clarifier_reference.py, open: skor and wkor.
    near(rl[176], 0.92 * (1 - std::exp(-0.005227870327)), "f_s");
    near(rl[180], 0.92 * (1 - std::exp(-0.0182149001)), "f_w");
    near(w->results(1).feunit, rl[176] + rl[180], "feunit");
    EXPECT_EQ(rl[181], 0.0);
    EXPECT_EQ(rl[107], 8.0);
    EXPECT_EQ(w->results(1).area, 240.0f);
    EXPECT_TRUE(handed.empty());
}

TEST(RectangularClarifier, CoveredClarifierStoresNoAreaAndHandsItsAirOn) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->parms({{17, 1}, {16, 1e-3}});
    Handed handed;
    runmodelfinite(*w, 1, rectangular(&handed));
    EXPECT_EQ(w->calc.resultlist[107], 0.33);
    EXPECT_EQ(w->results(1).area, 0.0f);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_NEAR(handed[0].first, 0.24, 1e-12);
    EXPECT_EQ(handed[0].second, 25.0);
    // The compound's mole fraction in the vent air: unitfe x 10 g/m3 x
    // 0.05 m3/s / (78.11 x 40.90 mol/m3 x 0.24 m3/s).
    near(w->results(1).yout, 1.12979235e-05, "yout");
    // With Lm and ghx above 0 the approach is f_tot over the equilibrium share.
    const double ghx = 2999.131082, Lm = 2777.777778, ftot = 0.01883029146;
    near(w->calc.resultlist[181], ftot / (ghx / (Lm + ghx)), "approach");
}

TEST(RectangularClarifier, CoveredWithoutAirEmitsNothing) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->parms({{17, 1}, {16, 0}});
    w->results(1).yout = 0.5f;
    Handed handed;
    runmodelfinite(*w, 1, rectangular(&handed));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, 0.0);
    EXPECT_EQ(w->results(1).feunit, 0.0f);
    EXPECT_EQ(w->results(1).e, 0.0f);
    EXPECT_EQ(w->results(1).yout, 0.5f); // no vent air, no mole fraction worked out
}

TEST(RectangularClarifier, NoLiquidSideCoefficientIsAnnouncedAndTheModelGoesOn) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->parms({{3, 0}});
    runmodelfinite(*w, 1, rectangular());
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "kl = 0, a default of 1e-20 is assumed");
    EXPECT_EQ(shown[0].buttons, platform::Buttons::Ok);
    EXPECT_GT(w->results(1).feunit, 0.0f); // the weir still strips
}

TEST(RectangularClarifier, WithoutHenrysLawNothingStrips) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->calc.curcompound.hl = 0; // the properties give the floor 1e-25
    runmodelfinite(*w, 1, rectangular());
    EXPECT_LT(w->results(1).feunit, 1e-15f);
    EXPECT_GE(w->results(1).feunit, 0.0f);
}

// Where surface and weir together pass the whole load, the load leaving is 0,
// never negative; the listed paths keep their own values.
TEST(RectangularClarifier, TheEmittedFractionNeverPassesTheLoad) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    overflowing(*w);
    runmodelfinite(*w, 1, rectangular());
    EXPECT_GT(w->calc.resultlist[176] + w->calc.resultlist[180], 1.1);
    EXPECT_EQ(w->results(1).feunit, 1.0f);
    EXPECT_GE(w->results(1).cout, 0.0f);
}

TEST(RectangularClarifier, WhatCannotBeWorkedOutEndsTheModel) {
    const std::vector<std::pair<const char*, std::function<void(TreatmentWorld&)>>> cases = {
        {"no flow", [](TreatmentWorld& w) { w.unit(1, 40, 0.5f, 0.0f); }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        auto w = makeTreatmentWorld();
        rectunit(*w);
        setup(*w);
        w->results(1).feunit = 0.25f;
        w->calc.resultlist[180] = 7;
        w->calc.unitfe = 0.4;
        const resultrec before = w->results(1);
        runmodelfinite(*w, 1, rectangular());
        EXPECT_EQ(w->results(1), before);
        EXPECT_EQ(w->calc.resultlist[180], 7.0);
        EXPECT_EQ(w->calc.unitfe, 0.0);
        EXPECT_EQ(w->calc.fractionemitted, 1.0);
        EXPECT_TRUE(w->headless.messages.shown.empty());
    }
}

// A clarifier without size (covered, with vent air) emits and removes
// nothing and hands its link no air: the 0.5 g/s that enter pass on, what an
// earlier calculation left is not shown, and the run says once which unit
// has no size.
TEST(Clarifiers, AClarifierWithoutSizePassesItsLoadOnAndSaysSoOnce) {
    const struct {
        const char* name;
        bool round;
        int element;
        double value;
    } cases[] = {
        {"circular, no diameter", true, 3, 0},   {"circular, no depth", true, 4, 0},
        {"circular, negative depth", true, 4, -1}, {"rectangular, no length", false, 8, 0},
        {"rectangular, no width", false, 9, 0},  {"rectangular, no depth", false, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        if (c.round) circularunit(*w, 25);
        else rectunit(*w);
        w->parms({{c.element, c.value}, {17, 1}, {16, 1e-3}});
        w->results(1).feunit = 0.25f; // what an earlier calculation left
        w->results(1).e = 0.125f;
        Handed handed;
        for (int pass = 0; pass < 2; ++pass)
            runmodelfinite(*w, 1, c.round ? circular(&handed) : rectangular(&handed));
        const resultrec& r = w->results(1);
        EXPECT_EQ(r.feunit, 0.0f);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.econtrol, 0.0f);
        EXPECT_FLOAT_EQ(r.cout, 0.5f);
        EXPECT_TRUE(handed.empty());
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        const std::string& text = w->headless.messages.shown.front().text;
        EXPECT_NE(text.find("Unit 1 has no size"), std::string::npos) << text;
        EXPECT_NE(text.find("its load passes on unchanged"), std::string::npos) << text;
    }
}

// A flow below 0 takes the zero-flow end, and says so once in a run.
TEST(RectangularClarifier, NegativeFlowEndsTheModel) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->unit(1, 40, 0.5f, -50.0f);
    w->results(1).feunit = 0.25f;
    w->calc.unitfe = 0.4;
    const resultrec before = w->results(1);
    for (int pass = 0; pass < 2; ++pass) {
        runmodelfinite(*w, 1, rectangular());
        EXPECT_EQ(w->results(1), before);
        EXPECT_EQ(w->calc.unitfe, 0.0);
        EXPECT_EQ(w->calc.fractionemitted, 1.0);
    }
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The water flow through unit 1 is below 0: the rectangular clarifier works out no "
                             "losses for it.");
}

// The vent gas of n covered clarifiers is n times one clarifier's air, so
// two clarifiers, each like the one, give the vent the same mole fraction.
TEST(Clarifiers, TwoCoveredClarifiersGiveTheVentTheMoleFractionOfOne) {
    for (int type : {25, 40}) {
        SCOPED_TRACE(type);
        double yvent[2] = {0, 0}, yout[2] = {0, 0};
        for (int n : {1, 2}) {
            auto w = makeTreatmentWorld();
            if (type == 25) circularunit(*w, type);
            else rectunit(*w);
            w->unit(1, type, 0.5f * static_cast<float>(n), 50.0f * static_cast<float>(n));
            w->parms({{10, n}, {17, 1}, {16, 1e-3}});
            const LinkVentFlow link = [](Engine& e, std::int16_t& unit, double& flow, double& temp) {
                linkventflow(e, unit, flow, temp);
            };
            Engine e = w->engine();
            std::int16_t unit = 1;
            if (type == 25) circularclarifiermodel(e, unit, link);
            else rectclarifiermodel(e, unit, link);
            yvent[n - 1] = w->results(1).yvent;
            yout[n - 1] = w->results(1).yout;
        }
        EXPECT_GT(yvent[0], 0);
        EXPECT_NEAR(yvent[1], yvent[0], yvent[0] * 1e-5);
        EXPECT_NEAR(yout[1], yout[0], yout[0] * 1e-5);
    }
}

TEST(RectangularClarifier, ReportOfACoveredClarifier) {
    auto w = makeTreatmentWorld();
    rectunit(*w);
    w->parms({{17, 1}, {16, 1e-3}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, rectangular());
    const auto lines = reportlines(*w);
    const auto at = [&](const std::string& head) { return lineat(lines, head); };
    EXPECT_LT(at("Properties of "), at("The retangular clarifier has a cover."));
    // The compound's property list follows the cover.
    EXPECT_LT(at("The gas flow rate is 0.2 cm/s"), at("The first order biorate constant is "));
    // The residence time follows the trench and gas-side lines.
    EXPECT_LT(at("Trench model for mass transfer from a surface."), at("kg is estimated as"));
    EXPECT_LT(at("kg is estimated as"), at("The residence time in the clarifier is 4.667 hrs."));
    for (const char* head : {"The Henry's law constant of 0.0055 atm-m3/mol is used as it stands;",
                             "   solids fraction sorbed   0.05.",
                             "The gas phase mass transfer is estimated using correlation 3, MacKay (1983).",
                             "  The flow of water is 5.e+04 cm3/s.",
                             "  The flow of water in the clarifier is introduced in a depth of 100. cm.",
                             "Trench model liquid phase mass transfer ", "Overall mass transfer ",
                             "The exposed area of the waterfall is is 10. m2.",
                             "The gas phase mass transfer for the weir is the same as the surface.",
                             "The weir mass transfer factor, Mtr, is ",
                             "The loss from the weir without equilibrium factors is ",
                             "The density of air in the vent is 40.898 g-m/m3", "The emitted air is 0.24 m3/s",
                             "   Lm is the liquid rate mol/s, 2777.778", "   Total surface loss is ",
                             "   skor is the ratio of weir stripping to the flow, ",
                             "   Total loss (surface+weir) is ", "The fraction emitted from the waterfall is ",
                             "The fraction approach to equilibrium in the clarifier is 0.03627",
                             "The sorption adjusted fraction emitted from the surface is ",
                             "The sorption adjusted fraction emitted from the waterfall is ",
                             "Total fraction emitted from the clarifier is 0.017324."})
        EXPECT_GE(at(head), 0) << head << "\n" << joined(lines);
    EXPECT_LT(at("Weir mass transfer is estimated from the Pincince 11/7/89 primary model"),
              at("The exposed area of the waterfall"));
    EXPECT_LT(at("The fraction approach"), at("The sorption adjusted fraction emitted from the surface"));
}

} // namespace
} // namespace tarven::testing
