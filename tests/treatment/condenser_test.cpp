// The condenser: condensation of the entering gas down to saturation, the
// compound's split between the exit gas and the condensate (oil-corrected,
// capped by the solubility), what the unit record and the vent link
// receive, and the report lines. Expected numbers: stripper_reference.py
// (the fixture compound: Henry's law 0.0055 atm-m3/mol at every temperature,
// log Kow 2.13, molecular weight 78.11; here a solubility of 1780 ppmw).
#include "stripperfixture.h"

#include "treatment/condenser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct Inputs {
    double G = 1, yw = 0.5, fnc = 0.5, ppmv = 100, T = 25, Qw = 0, Pg = 0, fo = 0, e22 = 0;
    float solubility = 1780;
};

std::unique_ptr<TreatmentWorld> condenserworld(const Inputs& in) {
    auto w = ventgasworld();
    w->calc.curcompound.solubility = in.solubility;
    w->unit(1, 18, 0, 0);
    w->parms({{2, in.fo}, {3, in.T}, {5, in.yw}, {6, in.Qw}, {9, in.fnc}, {10, in.G}, {11, in.ppmv},
              {13, in.Pg}, {19, 7}, {22, in.e22}});
    return w;
}

void runcondenser(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    condensermodel(e, unit);
}

TEST(Condenser, SplitsTheCompoundBetweenExitGasAndCondensate) {
    struct Case {
        const char* name;
        Inputs in;
        // resultlist 172 to 181
        double y, x, fcond, fo, foil, Qc, Q0, fv, fgc, Cv;
        double oil, cline, Qvent;
    } cases[] = {
        {"condensing gas", {}, 0.0001931715321, 6.322040633e-07, 0.003059292965, 0, 0, 0.008710363719,
         11.56043626, 0.9688215693, 0.4839090955, 193.1715321, 0, 2.389613735e-05, 12619.08427},
        {"below saturation: the condensate is the cooling water", {.yw = 0.01, .fnc = 0.99, .Qw = 0.1},
         9.821426818e-05, 3.214317283e-07, 0.01785731824, 0, 0, 0.1, 22.4, 0.99, 0, 98.21426818, 0,
         0.0001394835128, 24451.28205},
        {"no cooling water and no condensation", {.yw = 0.01, .fnc = 0.99}, 0.0001, 0, 0, 0, 0, 0, 22.4, 0.99, 0,
         100, 0, 0, 24451.28205},
        {"14.7 psig halves the saturation", {.Pg = 14.7}, 0.0001956415079, 1.280575403e-06, 0.006301480493, 0, 0,
         0.008857475212, 11.37736418, 0.9844107847, 0.4920819562, 195.6415079, 0, 4.922086413e-05,
         12419.24735},
        {"element 22: non-condensable 1 - 0.3", {.yw = 0.3, .fnc = 0.1, .e22 = 1}, 0.0001382293491,
         4.523914845e-07, 0.001255263019, 0, 0, 0.004994509207, 16.18461076, 0.9688215693, 0.2774727337,
         138.2293491, 0, 9.804859443e-06, 17666.71798},
        {"no non-condensable gas: all to the condensate", {.yw = 1, .fnc = 0}, 0.03055525, 0.0001, 1, 0, 0,
         0.018, 0, 0, 1, 0, 0, 0.007811, 0},
        {"oil in the condensate", {.fo = 0.1}, 0.0001847021727, 9.664808314e-06, 0.04676888649, 0.1,
         0.04384372433, 0.008710363719, 11.56043626, 0.9688215693, 0.4839090955, 184.7021727, 0.967818191,
         0.0003653117724, 12619.08427},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = condenserworld(c.in);
        runmodelfinite(*w, 1, runcondenser);
        const auto& L = w->calc.resultlist;
        const double expected[10] = {c.y, c.x, c.fcond, c.fo, c.foil, c.Qc, c.Q0, c.fv, c.fgc, c.Cv};
        for (int i = 0; i < 10; ++i)
            expectrel(L[static_cast<std::size_t>(172 + i)], expected[i], 2e-5, "resultlist " + std::to_string(172 + i));
        const unitrec& u = w->project.units[1];
        const resultrec& r = w->results(1);
        expectrel(u.wflow, c.Qc, 2e-5, "wflow");
        expectrel(u.twastef, c.Qc, 2e-5, "twastef");
        expectrel(r.uwflow, c.Qc, 2e-5, "uwflow");
        expectrel(u.oil, c.oil, 2e-5, "oil g/s");
        expectrel(r.cout, c.cline, 5e-5, "cout");
        EXPECT_EQ(r.cline, r.cout);
        // What the gas brings (1 mol/s x 100 ppmv x 78.11 g/mol) is the
        // unit's addition; the exit gas takes away its share 1 - cline /
        // 0.007811 of it (nothing arrives in water), the condensate keeps the
        // rest.
        expectrel(r.unittrans, 0.007811, 1e-6, "addition");
        expectrel(r.feunit, 1 - c.cline / 0.007811, 5e-5, "share leaving with the exit gas");
        expectrel(u.vent, c.Qvent, 2e-5, "vent cm3/s");
        EXPECT_EQ(r.econtrol, 0);
        // Without a vent link the compound in the exit gas is the emission.
        expectrel(r.e, 78.11 * 1e-4 - c.cline, 5e-5, "emission");
        expectrel(r.vup, 0.007811, 1e-6, "compound arriving");
        EXPECT_FLOAT_EQ(w->calc.ventrec[1].gasfraction, static_cast<float>(c.y));
    }
}

TEST(Condenser, ExitGasGoesToTheVentLink) {
    auto w = condenserworld({});
    ventlink(*w, 2, 1, 3);
    w->unit(3, 20, 0, 0);
    w->calc.currentunit = 1;
    runmodelfinite(*w, 1, runcondenser);
    const resultrec& r = w->results(1);
    const resultrec& lr = w->results(2);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.vout, 0);
    expectrel(lr.gmvent, 0.5160909045, 2e-5, "link gas mol/s");
    expectrel(lr.yvent, 0.0001931715321, 2e-5, "link mole fraction");
    expectrel(lr.vup, 0.007787103863, 5e-5, "link compound g/s");
    expectrel(w->project.units[2].uvent, 12619.08427, 2e-5, "link flow cm3/s");
    EXPECT_EQ(w->project.units[2].temp, 25);
    // The gas leaves saturated with water vapour at 25 C, in mol/s.
    expectrel(lr.gmwater, 0.5160909045 * 0.03117843066, 5e-5, "link water vapour");
    // A link without a flow of its own takes all the condenser's gas (its
    // flow above); its flow stays as the user left it.
    EXPECT_EQ(w->project.units[2].cmr, 0.0f);
}

TEST(Condenser, TinySolubilityCapsTheExitGasAndSaysSo) {
    Inputs in;
    in.solubility = 1e-3f;
    auto w = condenserworld(in);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runcondenser);
    // The water holds at most the solubility as a mole fraction, x = (1e-9 /
    // 78.11) / (1e-9 / 78.11 + (1 - 1e-9) / 18) = 2.3044e-10: y = x 55555 x 0.0055.
    expectrel(w->calc.resultlist[172], 7.041281531e-08, 1e-5, "capped mole fraction");
    expectrel(w->calc.resultlist[174], 0.9996366059, 1e-6, "fraction condensed");
    std::vector<std::string> lines;
    for (long i = 1; i <= w->report.reportcount; ++i) lines.push_back(w->report.line(i));
    // The property and oil-split lines come first; the model's own eleven follow.
    ASSERT_GE(lines.size(), 11u);
    const std::vector<std::string> own(lines.end() - 11, lines.end());
    EXPECT_EQ(own[0], "    The fraction of the water that is condensed is .483909");
    EXPECT_EQ(own[1], "Compound partitioned as oil above solubility");
    EXPECT_EQ(own[2], "    The inlet gas compound concentration is 1.e-04 mol fraction");
    EXPECT_EQ(own[3], "    The inlet vent rate is 1. mol per s");
    EXPECT_TRUE(own[4].starts_with("    The exit vent rate is 0.51609")) << own[4];
    EXPECT_EQ(own[5], "    The exit condensate is 0.48391 mol per s");
    EXPECT_TRUE(own[6].starts_with("    The exit condensate is 0.00871")) << own[6];
    EXPECT_TRUE(own[6].ends_with(" L per s")) << own[6];
    EXPECT_EQ(own[7], "    The compound in the inlet vent is 0.007811 g/s");
    EXPECT_TRUE(own[8].starts_with("    The compound in the exit vent is 2.838")) << own[8];
    EXPECT_EQ(own[9], "    The compound in the condensate is 0.007808 g/s");
    // 0.00780816 g/s in 0.00871036 L/s
    EXPECT_TRUE(own[10].starts_with("    The condensate concentration is 0.8964")) << own[10];
    EXPECT_TRUE(own[10].ends_with(" weight fract.")) << own[10];
}

// A solubility of 1 ppmw is a mole fraction of 2.3044e-7 in the water, below
// the 6.32e-7 the condensate would hold: the exit gas is capped there. (Taken
// as a weight fraction, 1e-6, it would not be.)
TEST(Condenser, TheSolubilityCapsTheWatersMoleFraction) {
    Inputs in;
    in.solubility = 1;
    auto w = condenserworld(in);
    runmodelfinite(*w, 1, runcondenser);
    const auto& L = w->calc.resultlist;
    expectrel(L[172], 7.041286945e-05, 1e-5, "capped mole fraction");
    expectrel(L[174], 0.6366055852, 1e-5, "fraction condensed");
    const resultrec& r = w->results(1);
    expectrel(r.e + r.cline, 0.007811, 1e-6, "balance");
}

// The link takes the condenser's own exit water vapour and dry gas: at
// 14.7 psig the saturation halves (0.00792 mol/s of water, not the 0.01584
// of saturation at 1 atm); at 97 C and 10 psig 0.1789 of water and the 0.1
// of non-condensable gas (a split at saturation there would give 0.3006 of
// water and a dry gas of -0.0217); at 15 psig with too little vapour to
// condense, its water 0.01489 and dry gas 0.95.
TEST(Condenser, TheLinkTakesTheCondensersOwnWaterAndDryGas) {
    struct Case {
        const char* name;
        Inputs in;
        double water, dry, gas;
    } cases[] = {
        {"14.7 psig", {.Pg = 14.7}, 0.007918043754, 0.5, 0.5079180438},
        {"97 C, 10 psig", {.yw = 0.9, .fnc = 0.1, .T = 97, .Pg = 10}, 0.1789085718, 0.1, 0.2789085718},
        {"15 psig, little vapour", {.yw = 0.05, .fnc = 0.95, .Pg = 15}, 0.01488993887, 0.95, 0.9648899389},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = condenserworld(c.in);
        ventlink(*w, 2, 1, 3);
        w->unit(3, 20, 0, 0);
        w->calc.currentunit = 1;
        runmodelfinite(*w, 1, runcondenser);
        const resultrec& lr = w->results(2);
        const unitrec& link = w->project.units[2];
        expectrel(lr.gmvent, c.gas, 2e-5, "link gas");
        expectrel(lr.gmwater, c.water, 2e-5, "link water vapour");
        expectrel(link.rsv3, c.water, 2e-5, "link water (record)");
        expectrel(link.rsv4, c.dry, 2e-5, "link dry gas (record)");
        expectrel(lr.vup + w->results(1).cline, 0.007811, 1e-5, "balance");
    }
}

// A pressure at or below a vacuum is no pressure: 0 psig is taken and the
// user is told once.
TEST(Condenser, APressureAtOrBelowVacuumCountsAsZeroGauge) {
    for (double Pg : {-14.7, -20.0}) {
        SCOPED_TRACE(Pg);
        Inputs in;
        in.Pg = Pg;
        auto w = condenserworld(in);
        runmodelfinite(*w, 1, runcondenser);
        std::int16_t unit = 1;
        Engine e = w->engine();
        condensermodel(e, unit); // a second pass tells nothing new
        expectrel(w->calc.resultlist[172], 0.0001931715321, 2e-5, "as at 0 psig");
        expectrel(w->calc.resultlist[177], 0.008710363719, 2e-5, "condensate as at 0 psig");
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_TRUE(w->headless.messages.shown[0].text.starts_with("The pressure of the condenser (unit 1) is -"))
            << w->headless.messages.shown[0].text;
    }
}

TEST(Condenser, WithoutSolubilityNothingIsCapped) {
    Inputs in;
    in.solubility = 0;
    auto w = condenserworld(in);
    runmodelfinite(*w, 1, runcondenser);
    expectrel(w->calc.resultlist[172], 0.0001931715321, 2e-5, "mole fraction");
}

} // namespace
} // namespace tarven::testing
