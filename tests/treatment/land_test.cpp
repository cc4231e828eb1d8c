// The land units: the effective diffusivity of a porous layer, the waste pile
// and land treatment unit, and the landfill. Expected numbers come from
// land_reference.py beside this file (the same cases by name), worked from
// the published equations.
#include "treatmentfixture.h"

#include "collection/register.h"
#include "engine/partition.h"
#include "livestock/register.h"
#include "treatment/landfill.h"
#include "treatment/landtreatment.h"
#include "treatment/register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Relative closeness for values that went through single precision.
void nearLand(double actual, double expected, const std::string& what, double rel = 2e-5) {
    const double tol = std::max(std::fabs(expected) * rel, 1e-30);
    EXPECT_NEAR(actual, expected, tol) << what;
}

bool haslineLand(const TreatmentWorld& w, const std::string& line) {
    const auto lines = reportedlines(w.report);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---------------------------------------------------------------------------
// Effective diffusivity of a porous layer

TEST(PorousDiffusivity, WritesBackThePorositiesAndModelAndGivesEachModel) {
    struct Case {
        const char* name;
        double et, ea;
        int model;
        double De, etafter, eaafter;
        int modelafter;
    };
    const double D = 0.088;
    const Case cases[] = {
        // 0.088 x 0.2^3.33 / 0.35^2 = 0.088 x 0.0047035946 / 0.1225 = 0.003378908793
        {"model 1", 0.35, 0.2, 1, 0.003378908793, 0.35, 0.2, 1},
        {"model 0 is taken as 1", 0.35, 0.2, 0, 0.003378908793, 0.35, 0.2, 1},
        // e_t below e_a is raised to it: 0.088 x 0.3^3.33 / 0.3^2
        {"total porosity raised", 0.2, 0.3, 1, D * std::pow(0.3, 3.33) / 0.09, 0.3, 0.3, 1},
        // e_a 0 becomes e_t: 0.088 x 0.4^3.33 / 0.4^2
        {"air porosity 0 becomes the total", 0.4, 0, 1, D * std::pow(0.4, 1.33), 0.4, 0.4, 1},
        // model 2: D x e_a^1.333 = 0.088 x 0.2^1.333 = 0.01034
        {"model 2", 0.35, 0.2, 2, D * std::pow(0.2, 1.333), 0.35, 0.2, 2},
        {"no pores", 0, 0, 1, 0, 0, 0, 1},
        {"unknown model", 0.35, 0.2, 3, 0, 0.35, 0.2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double et = c.et, ea = c.ea;
        int model = c.model;
        EXPECT_NEAR(porousdiffusivity(D, et, ea, model), c.De, 1e-12);
        EXPECT_EQ(et, c.etafter);
        EXPECT_EQ(ea, c.eaafter);
        EXPECT_EQ(model, c.modelafter);
    }
}

// The livestock models reach it through their services, porosities written back.
TEST(PorousDiffusivity, TheLivestockServicesCarryIt) {
    const LivestockServices s = livestockservices();
    ASSERT_TRUE(static_cast<bool>(s.porousdiffusivity));
    double De = -1, p = 0.2, e = 0.3;
    s.porousdiffusivity(De, 0.088, p, e, 0);
    EXPECT_NEAR(De, 0.088 * std::pow(0.3, 3.33) / 0.09, 1e-12);
    EXPECT_EQ(p, 0.3);
    EXPECT_EQ(e, 0.3);
}

// ---------------------------------------------------------------------------
// Waste pile and land treatment

void runland(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    landtreatmentmodel(e, unit);
}

struct LandInput {
    float wflow = 1, cin = 0.01f, oil = 0, solids = 0;
    double l = 15, et = 0.35, ea = 0.2, oilmw = 282, td = 5, B = 1, L = 0.14, A = 1400;
};

void landunit(TreatmentWorld& w, const LandInput& in, int type = 44) {
    unitrec& u = w.unit(1, type, in.cin, in.wflow);
    u.oil = in.oil;
    u.solids = in.solids;
    w.parms({{2, 25}, {3, in.l}, {4, in.et}, {5, in.ea}, {6, in.oilmw}, {7, in.td}, {8, in.B}, {9, in.L},
             {10, 0}, {11, in.A}, {12, 0}, {19, 7}});
}

// Runs the model on a unit of these inputs, with report lines when asked.
std::unique_ptr<TreatmentWorld> runlandunit(const LandInput& in, int type = 44, bool details = false) {
    auto w = makeTreatmentWorld();
    landunit(*w, in, type);
    w->report.printdetails = details ? 1 : 0;
    runmodelfinite(*w, 1, runland);
    return w;
}

// resultlist after a run of the pile with one input changed.
template <class T>
std::vector<double> pilelist(T LandInput::*field, T value) {
    LandInput in;
    in.*field = value;
    const auto w = runlandunit(in);
    return {w->calc.resultlist.begin(), w->calc.resultlist.end()};
}

struct LandExpected {
    // resultlist 172 to 181
    double Keq, taub, De, bioremoval, fr, fe, cw2left, fb, Einst, eo;
    double unitconc, e, fremain, crem;
};

TEST(LandTreatment, TableOfCasesAgainstTheIndependentWorking) {
    struct Case {
        const char* name;
        LandInput in;
        int type;
        LandExpected x;
    };
    LandInput pile;
    LandInput pile200 = pile;
    pile200.td = 200;
    LandInput nobio = pile;
    nobio.B = 0;
    LandInput oily = pile;
    oily.oil = 100;
    oily.oilmw = 0;
    LandInput loading0;
    loading0.wflow = 2;
    loading0.cin = 0.05f;
    loading0.l = 20;
    loading0.et = 0.4;
    loading0.ea = 0.25;
    loading0.td = 30;
    loading0.L = 0;
    loading0.A = 5000;
    const Case cases[] = {
        {"pile", pile, 44,
         {0.24309402, 24134.544, 0.003378908775, 0.7031728236, 1.020526996e-10, 0.2968271763, 1.020527529e-09,
          0.7031728236, 7.380174235e-13, 0, 1.399999969e-06, 0.002968271697, 1.020526973e-12, 0.007031728079}},
        {"pile200", pile200, 44,
         {0.24309402, 24134.544, 0.003378908775, 0.7031728236, 0, 0.2968271764, 0, 0.7031728236, 0, 0,
          1.399999969e-06, 0.002968271698, 0, 0.007031728079}},
        {"pile_nobio", nobio, 44,
         {0.24309402, 1e10, 0.003378908775, 0.001209003435, 0.01818073026, 0.9818103844, 0.1818072985,
          8.885343303e-06, 4.382975537e-05, 0, 1.399999969e-06, 0.009818103625, 0.0001818072985,
          8.885343105e-08}},
        {"oily", oily, 44,
         {0.01299538131, 24134.544, 0.003378908775, 0.9313704681, 1.132100008e-08, 0.06862953095,
          1.132099993e-07, 0.9313704577, 1.876869262e-12, 0.014, 1.399999969e-06, 0.0006862952941,
          1.132099983e-10, 0.009313704369}},
        {"loading0", loading0, 45,
         {0.8489526588, 24134.544, 0.005438797835, 0.4818230901, 0.000175247879, 0.5180016621, 0.00438119704,
          0.4818230901, 1.141205154e-81, 0, 2.500000037e-07, 0.02590008349, 8.762394081e-06, 0.02409115486}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = runlandunit(c.in, c.type);
        const auto& rl = w->calc.resultlist;
        const LandExpected& x = c.x;
        nearLand(rl[172], x.Keq, "K_eq");
        nearLand(rl[173], x.taub, "tau_b");
        nearLand(rl[174], x.De, "D_e");
        nearLand(rl[175], x.bioremoval, "1 - F_lt");
        nearLand(rl[176], x.fr, "f_r", 1e-4);
        nearLand(rl[177], x.fe, "f_e");
        nearLand(rl[178], x.cw2left, "C_w2 (1 - f_b - f_e)", 1e-4);
        nearLand(rl[179], x.fb, "f_b");
        nearLand(rl[180], x.Einst, "E_inst");
        nearLand(rl[181], x.eo, "e_o");
        nearLand(rl[185], x.fe, "listed unitfe");
        nearLand(rl[186], x.fb, "listed f_b");
        for (int k : {182, 183, 184, 187, 188}) EXPECT_EQ(rl[static_cast<std::size_t>(k)], 0.0) << k;
        nearLand(w->calc.unitconc, x.unitconc, "unitconc");
        nearLand(w->calc.unitfe, x.fe, "unitfe");
        const resultrec& r = w->results(1);
        nearLand(r.e, x.e, "e");
        nearLand(r.fremain, x.fremain, "fremain", 1e-4);
        // The share kept, as the stream balance takes it of any load.
        nearLand(r.fkept * r.cin, x.fremain, "fkept", 1e-4);
        nearLand(r.crem, x.crem, "crem");
        nearLand(r.feunit, x.fe, "feunit");
        nearLand(r.fbio, x.fb, "fbio");
        EXPECT_EQ(r.cout, 0.0f);
        EXPECT_EQ(r.area, static_cast<float>(c.in.A));
        EXPECT_EQ(r.srcheight, 0.01f);
    }
}

// In the waste pile the biodegraded share reached past the long-term
// bioremoval share 1 - F_lt: it is cut there and the rest stays in the soil.
TEST(LandTreatment, BiodegradationIsCutAtTheLongTermShareAndTheRestStays) {
    auto w = runlandunit(LandInput{});
    const auto& rl = w->calc.resultlist;
    EXPECT_EQ(rl[179], rl[175]);
    EXPECT_NEAR(rl[176], 1 - rl[177] - rl[179], 1e-15);
    // Uncut, f_r = exp(-R)(1 - g) would be negative: g = 2 (tau / pi)^0.5 = 1.417.
    EXPECT_GT(rl[176], 0);
}

TEST(LandTreatment, ZeroFlowStoresZeros) {
    auto w = makeTreatmentWorld();
    landunit(*w, LandInput{});
    w->project.units[1].wflow = 0;
    resultrec& r = w->results(1);
    r.feunit = 0.3f;
    r.fbio = 0.2f;
    r.e = 5;
    r.crem = 4;
    r.area = 9;
    w->calc.resultlist[185] = 7;
    runmodelfinite(*w, 1, runland);
    EXPECT_EQ(r.feunit, 0);
    EXPECT_EQ(r.fbio, 0);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.eunit, 0);
    EXPECT_EQ(r.crem, 0);
    EXPECT_EQ(r.area, 0);
    for (int k = 182; k <= 188; ++k) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(k)], 0.0) << k;
}

// A depth of 0 ends the model after the partition step: the shares are the
// partition's, nothing else is touched. The unit's water flow is as before.
TEST(LandTreatment, DepthZeroEndsAfterThePartitionAndTheFlowIsRestored) {
    for (double l : {0.0, 15.0}) {
        SCOPED_TRACE(l);
        auto w = makeTreatmentWorld();
        LandInput in;
        in.l = l;
        in.oil = 100;
        landunit(*w, in);
        resultrec& r = w->results(1);
        r.e = 5;
        r.fremain = 6;
        w->calc.resultlist[172] = 7;
        w->calc.unitconc = 8;
        runmodelfinite(*w, 1, runland);
        EXPECT_EQ(w->project.units[1].wflow, 1.0f);
        // The applied waste: oil 0.1 g/cm3 x 0.14 = e_o 0.014, the soil's
        // water e_w 0.136 from X_w = 900 x 0.136 / (0.14 x 0.9) = 971.43 cm3/s;
        // R_o = 100 x 10^2.13 / 971.43 = 13.886, f_oil = R_o / (1 + R_o).
        EXPECT_NEAR(r.foil, 0.9328245317, 1e-6);
        if (l == 0) {
            EXPECT_EQ(r.e, 5);
            EXPECT_EQ(r.fremain, 6);
            EXPECT_EQ(w->calc.resultlist[172], 7);
            EXPECT_EQ(w->calc.unitconc, 8);
        } else {
            EXPECT_NE(r.e, 5);
        }
    }
}

// The sorbed share decides the branch: below 0.2 Henry's law with the
// waste's water as the liquid (n_l = L / 18), from 0.2 Raoult's law with
// VP / 760 and the oil as the liquid (n_l = e_o / MW_oil). The solids flow
// is stepped through the value where the solids share reaches 0.2.
TEST(LandTreatment, SorbedShareOfPointTwoTakesRaoultsLaw) {
    auto sharefor = [](float solids) {
        LandInput in;
        in.solids = solids;
        auto w = runlandunit(in);
        const resultrec& r = w->results(1);
        return std::pair{r.foil + r.fsludge + r.fsolids, w->calc.resultlist[172]};
    };
    float lo = 1, hi = 900;
    ASSERT_LT(sharefor(lo).first, 0.2);
    ASSERT_GE(sharefor(hi).first, 0.2);
    while (std::nextafter(lo, hi) != hi) {
        const float mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) break;
        (sharefor(mid).first < 0.2 ? lo : hi) = mid;
    }
    const auto below = sharefor(lo);
    const auto at = sharefor(hi);
    EXPECT_LT(below.first, 0.2);
    EXPECT_GE(at.first, 0.2);
    EXPECT_NEAR(at.first, 0.2, 1e-6);
    const double ng = 0.2 / (82.05 * 298.16);
    const double L = 0.14;
    // Aqueous: G = 55555 HL.
    const double Gaq = 55555 * 5.5e-3f;
    nearLand(below.second, ng * Gaq / (L / 18 + ng * Gaq), "Henry's law K_eq");
    // Oily: the solids count a fifth as oil: e_o = 0.2 S / 1000 x L.
    const double eo = 0.2 * hi / 1000 * L;
    const double Gvp = 95.2f / 760.0;
    nearLand(at.second, ng * Gvp / (eo / 282 + ng * Gvp), "Raoult's law K_eq");
}

// The flux at the evaluation time: from tau = t k_d = 0.213 the long-time
// solution 2 k_d M_a exp(-V - R), just below it the short-time one.
TEST(LandTreatment, TauOfPointTwoOneThreeTakesTheLongTimeFlux) {
    auto run = [](double td) { return pilelist(&LandInput::td, td); };
    const auto first = run(1);
    const double De = first[174], Keq = first[172], taub = first[173];
    const double l = 15, kd = De * Keq / (l * l);
    // The evaluation time at which tau reaches 0.213, found as the model forms tau.
    double td = 0.213 / (kd * 86400);
    auto tau = [&](double d) { return 24 * 3600 * d * kd; };
    while (tau(td) < 0.213) td = std::nextafter(td, 1e9);
    while (tau(std::nextafter(td, 0.0)) >= 0.213) td = std::nextafter(td, 0.0);
    const double Ac = 1.4e7, Ma = 10 * 15 * 0.14 / 1e6 * (0.01f / 0.01), c0 = Ma / l;
    for (double d : {td, std::nextafter(td, 0.0)}) {
        SCOPED_TRACE(d);
        const auto rl = run(d);
        const double t = 24 * 3600 * d, R = t / taub, V = 2.4674 * kd * t;
        double expected;
        if (tau(d) >= 0.213) {
            expected = Ac * 2 * kd * Ma * std::exp(-V - R);
        } else {
            // k_g = 100 x 240 x kg = 0.5688436099 cm/s (land_reference.py)
            expected = Ac * std::exp(-R) * c0 / (std::sqrt(3.141592 * t / (De * Keq)) + 0.2 / (Keq * 0.5688436099));
        }
        nearLand(rl[180], expected, "E_inst", 1e-5);
    }
    // The two solutions differ there, so the branch shows.
    EXPECT_GT(std::fabs(run(td)[180] / run(std::nextafter(td, 0.0))[180] - 1), 0.01);
}

// F_lt = 0.1878 + 0.811 W / (1 + W) only above W = 0.62; up to it P^0.5.
// The biodegradation factor is stepped through the value where W = 0.62.
TEST(LandTreatment, LongTermEmissionShareTakesTheRootOfPUpToWOfPointSixTwo) {
    auto run = [](double B) { return pilelist(&LandInput::B, B); };
    const auto first = run(1);
    const double kd = first[174] * first[172] / 225;
    auto W = [&](double B) { return 2.4674 * kd * (482690.88 / (B * 20)); };
    double B = 2.4674 * kd * 482690.88 / 20 / 0.62;
    while (W(B) > 0.62) B = std::nextafter(B, 1e9);
    while (!(W(std::nextafter(B, 0.0)) > 0.62)) B = std::nextafter(B, 0.0);
    // W(B) <= 0.62 < W(just below B)
    const double P = kd * 482690.88 / (B * 20);
    nearLand(1 - run(B)[175], std::sqrt(P), "F_lt = P^0.5");
    const double Bb = std::nextafter(B, 0.0), Wb = W(Bb);
    nearLand(1 - run(Bb)[175], 0.1878 + 0.811 * Wb / (1 + Wb), "F_lt above W 0.62");
    if (W(B) == 0.62) SUCCEED() << "W is exactly 0.62";
}

TEST(LandTreatment, ReportNamesTheDefaultsTheBranchAndTheWarning) {
    LandInput in;
    in.oil = 100;
    in.oilmw = 0;
    in.L = 0;
    auto w = runlandunit(in, 44, true);
    for (const char* line : {"Basis of calculations:", "Mwt not specified. Molecular weight of 180 assumed.",
                             "Loading not specified. Loading of 0.01 assumed.",
                             "Oily waste characteristics and Raoult's law are assumed.",
                             "The waste loading is .01 g/cc.", "The area specified for the unit is  14000000 cm2.",
                             "*********WARNING************",
                             "The time between applications of waste is less than the evaluation time."})
        EXPECT_TRUE(haslineLand(*w, line)) << line;

    // Aqueous, its loading and molecular weight given, evaluated before the
    // next application: none of those lines.
    LandInput aq;
    aq.td = 0.2; // t_app = 0.34 days
    auto a = runlandunit(aq, 44, true);
    EXPECT_TRUE(haslineLand(*a, "Aqueous waste characteristics are assumed."));
    EXPECT_TRUE(haslineLand(*a, "The waste loading is .14 g/cc."));
    EXPECT_TRUE(haslineLand(*a, "The time between applications is estimated as  .340277777777778 days."));
    EXPECT_TRUE(haslineLand(*a, "The long term bioremoval fraction is .703173"));
    for (const char* line : {"Mwt not specified. Molecular weight of 180 assumed.",
                             "Loading not specified. Loading of 0.01 assumed.", "*********WARNING************"})
        EXPECT_FALSE(haslineLand(*a, line)) << line;
}

// A waste with no water (solids as heavy as the flow): no aqueous
// concentration, the water lines read 0, everything stays finite.
TEST(LandTreatment, AWasteWithoutWaterGivesZeroWaterLines) {
    LandInput in;
    in.solids = 1300;
    auto w = runlandunit(in, 44, true);
    EXPECT_TRUE(haslineLand(*w, "Water fraction from waste in soil -0.042")) << "f_w = -0.3, L = 0.14";
    EXPECT_EQ(w->calc.resultlist[178], 0.0); // C_w2 without water
    const auto& rl = w->calc.resultlist;
    for (int k : {176, 177, 179}) {
        EXPECT_GE(rl[static_cast<std::size_t>(k)], 0.0) << k;
        EXPECT_LE(rl[static_cast<std::size_t>(k)], 1.0) << k;
    }
}

// High oily loading: 600 g/s oil and 100 g/s solids in 1 L/s at 0.5 g/cm3
// would put 0.31 of oil into 0.15 of liquid-filled pores (e_w -0.16). The oil
// fills the liquid pores and no more: the soil's water is 0, the sorbed
// shares add up to at most 1 and the water-phase line reads 0.
TEST(LandTreatment, OilFillsAtMostTheLiquidPores) {
    LandInput in;
    in.oil = 600;
    in.solids = 100;
    in.L = 0.5;
    auto w = runlandunit(in, 44, true);
    const resultrec& r = w->results(1);
    EXPECT_LE(r.foil + r.fsludge + r.fsolids, 1.0 + 1e-7);
    nearLand(r.foil + r.fsludge + r.fsolids, 0.999992002, "sorbed share", 1e-6);
    nearLand(w->calc.resultlist[181], 0.15, "e_o");
    nearLand(w->calc.resultlist[172], 0.001921533268, "K_eq");
    nearLand(w->calc.resultlist[177], 0.02639006561, "f_e");
    EXPECT_TRUE(haslineLand(*w, "Water fraction total in soil      0."));
    EXPECT_TRUE(haslineLand(*w, "Concentration of compound in water phase (mg/L) 0."));
}

// No pores and no time: the short-time flux would be the root of 0 / 0.
TEST(LandTreatment, NoPoresAndNoTimeGiveNoFlux) {
    LandInput in;
    in.et = 0;
    in.ea = 0;
    in.td = 0;
    auto w = runlandunit(in);
    EXPECT_EQ(w->calc.resultlist[180], 0.0);
    EXPECT_EQ(w->calc.resultlist[174], 0.0);
    EXPECT_EQ(w->results(1).e, 0.0f);
}

// A negative evaluation time counts as 0: nothing emitted or degraded yet.
TEST(LandTreatment, NegativeEvaluationTimeCountsAsZero) {
    std::vector<double> lists[2];
    int i = 0;
    for (double td : {-3.0, 0.0}) {
        LandInput in;
        in.td = td;
        auto w = runlandunit(in);
        const auto& rl = w->calc.resultlist;
        for (int k : {176, 177, 179}) {
            EXPECT_GE(rl[static_cast<std::size_t>(k)], 0.0) << k;
            EXPECT_LE(rl[static_cast<std::size_t>(k)], 1.0) << k;
        }
        lists[i++].assign(rl.begin() + 172, rl.begin() + 189);
    }
    EXPECT_EQ(lists[0], lists[1]);
}

// ---------------------------------------------------------------------------
// Landfill

void runlandfill(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    landfillmodel(e, unit);
}

struct FillInput {
    float wflow = 1, cin = 0.01f, oil = 0, solids = 0;
    double lc = 61, ea = 0.1, et = 0.45, A = 1000, fb = 0.3, dP = 10, fl = 0.5, oilmw = 142.3, tm = 12, d = 10;
    double g1 = 1e5, g2 = 1e-8, g3 = 1;
};

void fillunit(TreatmentWorld& w, const FillInput& in) {
    unitrec& u = w.unit(1, 43, in.cin, in.wflow);
    u.oil = in.oil;
    u.solids = in.solids;
    w.parms({{2, 25}, {3, in.lc}, {4, in.ea}, {5, in.et}, {6, in.A}, {7, in.fb}, {8, in.dP}, {9, 0}, {10, 0},
             {11, 0}, {12, in.fl}, {13, in.oilmw}, {14, in.tm}, {15, in.d}, {16, in.g1}, {17, in.g2},
             {18, in.g3}, {19, 7}});
}

struct FillExpected {
    double taum, Cg, x, tfill, mo, Fbio, Fgen, Fbaro, Fcap; // resultlist 172 to 181 (but V)
    double r, unitfe, fe;                                   // 182, 183, 185
    double unitconc, fbio, e, crem, fremain;
};

TEST(Landfill, TableOfCasesAgainstTheIndependentWorking) {
    struct Case {
        const char* name;
        std::function<void(FillInput&, compoundrec&)> setup;
        FillExpected x;
    };
    const FillExpected cell{16.82465628, 2.249365559e-06, 2.304460118e-06, 1.901285269, 10519.2, 0.1253819784,
                            0.002819553527, 0.3479212151, 0.03382288521, 0.4900543678, 0.7541267725,
                            0.3845636538, 4.999999888e-06, 0.1253819784, 0.003845636452, 0.001253819756,
                            0.004900543568};
    const std::vector<Case> cases = {
        {"cell", [](FillInput&, compoundrec&) {}, cell},
        // The barometric pumping takes the size of the change.
        {"negative dP", [](FillInput& f, compoundrec&) { f.dP = -10; }, cell},
        // K1 0: K_s 0, the sink Kmax g2 V / C_g / 3,600,000.
        {"K1 0", [](FillInput&, compoundrec& c) { c.k1 = 0; },
         {13.5057175, 2.249365559e-06, 2.304460118e-06, 1.901285269, 10519.2, 0.23233586, 0.002613041408,
          0.3224384759, 0.03134560091, 0.4112670218, 0.6053629258, 0.3563971182, 4.999999888e-06, 0.23233586,
          0.003563971102, 0.002323358548, 0.004112670126}},
        // Oil share exactly 0.5 (K 100, oil fraction 1/101): Raoult's law.
        {"phi05",
         [](FillInput& f, compoundrec& c) {
             c.logkow = 0;
             f.wflow = 0.7890625f;
             f.oil = 7.8125f;
         },
         {88.55139416, 4.663137441e-07, 0.001165332525, 2.409549648, 8300.30625, 0.04444966356, 0.0006032908619,
          0.07444359106, 0.007236974712, 0.8732664798, 0.6492667173, 0.08228385663, 6.336633522e-06,
          0.04444966356, 0.000822838548, 0.0004444966257, 0.008732664603}},
        // An uncapped cell: no cap path (its diffusion would be infinite).
        {"uncapped", [](FillInput& f, compoundrec&) { f.lc = 0; },
         {18.01984895, 2.249365559e-06, 2.304460118e-06, 1.901285269, 10519.2, 0.128037225, 0.002879263941,
          0.3552892326, 0, 0.5137942784, 0.7366603902, 0.3581684966, 4.999999888e-06, 0.128037225,
          0.003581684885, 0.001280372222, 0.005137942669}},
        // A sludge landfill (solids beyond the flow): no water, no aqueous
        // concentration, nothing in the gas.
        {"sludge", [](FillInput& f, compoundrec&) { f.solids = 1200; },
         {0, 0, 0, 1.901285269, 7363.44, 0, 0, 0, 0, 1, 0.6052365851, 0, 4.999999888e-06, 0, 0, 0,
          0.009999999776}},
        // More compound than water: the concentration is capped at 1e6 ppm
        // (mole fraction 1).
        {"overloaded", [](FillInput& f, compoundrec&) { f.cin = 2000; },
         {10.2825396, 0.9760922058, 1, 1.901285269, 10519.2, 1.034630595e-06, 0.00504948593, 0.6230856281,
          0.06057277558, 0.3112910757, 0.9999984977, 0.6887078896, 1, 1.034630595e-06, 1377.415779,
          0.002069261191, 622.5821515}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        FillInput in;
        c.setup(in, w->calc.curcompound);
        fillunit(*w, in);
        runmodelfinite(*w, 1, runlandfill);
        const auto& rl = w->calc.resultlist;
        const FillExpected& x = c.x;
        nearLand(rl[172], x.taum, "tau_m");
        nearLand(rl[173], x.Cg, "C_g");
        nearLand(rl[174], x.x, "x");
        nearLand(rl[175], x.tfill, "t_fill");
        nearLand(rl[176], x.mo, "m_o");
        nearLand(rl[177], x.Fbio, "F_bio");
        nearLand(rl[178], 1e4, "V (m3)");
        nearLand(rl[179], x.Fgen, "F_gen");
        nearLand(rl[180], x.Fbaro, "F_baro");
        nearLand(rl[181], x.Fcap, "F_cap");
        nearLand(rl[182], x.r, "r");
        nearLand(rl[183], x.unitfe, "unitfe");
        nearLand(rl[184], 12, "t_m");
        nearLand(rl[185], x.fe, "f_e");
        for (int k : {186, 187, 188}) EXPECT_EQ(rl[static_cast<std::size_t>(k)], 0.0) << k;
        nearLand(w->calc.unitconc, x.unitconc, "unitconc");
        nearLand(w->calc.unitfe, x.unitfe, "calc.unitfe");
        const resultrec& r = w->results(1);
        nearLand(r.feunit, x.fe, "feunit");
        nearLand(r.fbio, x.fbio, "fbio");
        nearLand(r.e, x.e, "e");
        nearLand(r.crem, x.crem, "crem");
        nearLand(r.fremain, x.fremain, "fremain");
        nearLand(r.vout, x.e, "vout");
        nearLand(r.fkept * r.cin, x.fremain, "fkept");
        EXPECT_EQ(r.cout, 0.0f);
        EXPECT_EQ(r.area, 1000.0f);
        EXPECT_EQ(r.srcheight, 500.0f);
        // What entered is emitted, degraded or left in the cell.
        nearLand(r.e + r.crem + r.fremain, r.cin, "balance", 1e-6);
        for (double f : {x.fe, x.fbio, x.r}) {
            EXPECT_GE(f, 0);
            EXPECT_LE(f, 1);
        }
    }
}

// The average rate over the evaluation time, M f_e / t = cin f_e t_fill /
// t_m, is the report's; the stored emission is cin f_e.
TEST(Landfill, ReportLinesWithTheirMasks) {
    auto w = makeTreatmentWorld();
    fillunit(*w, FillInput{});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runlandfill);
    for (const char* line : {
             "The waste loading rate is  .01 g/s",
             "  The liquid is obtained from the wastes: the solids and water are specified with the unit.",
             "The area of the unit is  10000000 cm2.",
             "The total compound amount is 5.E+04 g",
             "The concentration in the gas phase is 2.25E-06 g/cc",
             "The concentration in landfill is 5.E-06 g/cc",
             "The gas release from biodegradation is 2.78E+00 cc/s",
             "The compound cap diffusivity is .000203 cm2/s",
             "The gas release from barometric pumping is 3.43E+02 cc/s",
             "The compound release from barometric pumping is 7.71e-04 g/s.",
             "The cap diffusion rate of release is 7.5E-05 g/s",
             // 0.0004176280848 g/s x 31.5576 = 0.01317934 Mg/y
             "The instantaneous rate is .000418 g/s .013179 Mg/y.",
             // 0.000609304328 g/s x 31.5576 = 0.01922819 Mg/y
             "The average rate is .000609 g/s .019228 Mg/y.",
             "The long term bioremoval fraction is .245873",
         })
        EXPECT_TRUE(haslineLand(*w, line)) << line;
    const auto lines = reportedlines(w->report);
    const auto lambda = std::find_if(lines.begin(), lines.end(), [](const std::string& s) {
        return s.starts_with("The rate constant for release, lamda (/month) is ");
    });
    ASSERT_NE(lambda, lines.end());
    EXPECT_NEAR(std::stod(lambda->substr(50)), 0.05939589617, 1e-9);
    EXPECT_NEAR(w->results(1).e, 0.003845636452, 1e-9);
}

// A cell the model cannot work out (no flow, no time to fill it, no
// evaluation time) keeps all the compound it receives: nothing emitted,
// degraded or passed on, so the load stays in the balance. The area is
// stored, no report line is written and the run says why once.
TEST(Landfill, ACellThatCannotBeWorkedOutKeepsAllItReceives) {
    struct Case {
        const char* name;
        std::function<void(FillInput&)> setup;
        const char* why;
    };
    const Case cases[] = {
        {"no flow", [](FillInput& f) { f.wflow = 0; }, "receives no waste flow"},
        {"no fill time", [](FillInput& f) { f.fl = 0; }, "has no time to fill"},
        {"no evaluation time", [](FillInput& f) { f.tm = 0; }, "has no evaluation time"},
        {"negative evaluation time", [](FillInput& f) { f.tm = -6; }, "has no evaluation time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        FillInput in;
        c.setup(in);
        fillunit(*w, in);
        resultrec& r = w->results(1);
        r.e = 5;
        r.eunit = 5;
        r.vout = 5;
        r.feunit = 0.5f;
        r.fremain = 6;
        r.cout = 7;
        r.crem = 8;
        w->calc.unitfe = -1;
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runlandfill);
        EXPECT_EQ(r.area, 1000.0f);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.eunit, 0.0f);
        EXPECT_EQ(r.vout, 0.0f);
        EXPECT_EQ(r.feunit, 0.0f);
        EXPECT_EQ(r.crem, 0.0f);
        EXPECT_EQ(r.cout, 0.0f);
        EXPECT_EQ(r.fremain, 0.01f);
        EXPECT_EQ(r.fkept, 1.0f); // all of any load it is booked with
        EXPECT_EQ(w->calc.unitfe, 0.0);
        for (const std::string& line : reportedlines(w->report)) EXPECT_FALSE(line.starts_with("The ")) << line;
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_NE(w->headless.messages.shown.front().text.find(std::string("Unit 1 ") + c.why), std::string::npos)
            << w->headless.messages.shown.front().text;
        // Once for the unit.
        runmodelfinite(*w, 1, runlandfill);
        EXPECT_EQ(w->headless.messages.shown.size(), 1u);
    }
}

// No compound: r = 0, so f_e is the gas paths' share and nothing is emitted.
TEST(Landfill, NoCompoundGivesRZeroAndAZeroRateConstant) {
    auto w = makeTreatmentWorld();
    FillInput in;
    in.cin = 0;
    fillunit(*w, in);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runlandfill);
    const auto& rl = w->calc.resultlist;
    EXPECT_EQ(rl[182], 0.0);
    // Without compound in the gas the sink is Kmax g2 V / K_s / 3,600,000.
    nearLand(rl[183], 0.6052365851, "unitfe");
    EXPECT_EQ(rl[185], rl[183]);
    EXPECT_TRUE(haslineLand(*w, "The instantaneous rate is 0 g/s 0 Mg/y.")) << "E_inst 0";
    EXPECT_TRUE(haslineLand(*w, "The rate constant for release, lamda (/month) is  0"));
}

// No gas path at all: no biodegradation share, the release stays in the cell.
TEST(Landfill, NoGasPathHasNoBiodegradationShare) {
    auto w = makeTreatmentWorld();
    FillInput in;
    in.lc = 0;
    in.dP = 0;
    in.g1 = 0;
    in.g2 = 0;
    fillunit(*w, in);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runlandfill);
    EXPECT_EQ(w->calc.unitfe, 1.0);
    EXPECT_EQ(w->calc.resultlist[182], 1.0); // r
    EXPECT_EQ(w->results(1).e, 0.0f);
    EXPECT_NEAR(w->results(1).fremain, 0.01f, 1e-9);
    EXPECT_TRUE(haslineLand(*w, "The long term bioremoval fraction is 0"));
}

// A landfill with a vent link: the barometric and biogas flow goes to the
// link, 342.766 + 2.778 = 345.544 cm3/s, and with it the emission.
TEST(Landfill, TheVentLinkTakesTheBarometricAndBiogasFlow) {
    auto w = makeTreatmentWorld();
    registercollection(w->road);
    fillunit(*w, FillInput{});
    unitrec& link = w->project.units[2];
    link.type = 16;
    link.startunit = 1;
    link.endunit = 2;
    w->project.unitcount = 2;
    runmodelfinite(*w, 1, runlandfill);
    EXPECT_NEAR(w->results(1).ventgas, 345.5440386, 1e-3);
    EXPECT_EQ(link.cmr, 0.0f); // as the user left it: it takes all the gas
    nearLand(w->results(2).vup, 0.003845636452, "link's compound", 1e-5);
}

// Without barometric or biogas flow the cell hands no gas to its link: its
// cap emission stays the unit's (a link given no gas would take it away).
TEST(Landfill, WithoutVentGasTheEmissionStaysTheUnits) {
    auto w = makeTreatmentWorld();
    registercollection(w->road);
    FillInput in;
    in.dP = 0;
    in.g1 = 0;
    fillunit(*w, in);
    unitrec& link = w->project.units[2];
    link.type = 16;
    link.startunit = 1;
    link.endunit = 2;
    w->project.unitcount = 2;
    runmodelfinite(*w, 1, runlandfill);
    nearLand(w->results(1).e, 0.0004240976429, "e");
    EXPECT_EQ(link.cmr, 0.0f);
    EXPECT_EQ(w->results(2).vup, 0.0f);
}

// The model table runs the three types.
TEST(LandUnits, RegisteredForTheirTypes) {
    Road road;
    registertreatment(road);
    for (int type : {43, 44, 45}) {
        const auto steps = road.models.steps(type);
        ASSERT_EQ(steps.size(), 1u) << type;
        EXPECT_TRUE(road.models.filled(steps[0])) << type;
    }
    EXPECT_EQ(road.models.steps(43)[0], ModelStep::landfillmodel);
    EXPECT_EQ(road.models.steps(45)[0], ModelStep::landtreatmentmodel);
}

} // namespace
} // namespace tarven::testing
