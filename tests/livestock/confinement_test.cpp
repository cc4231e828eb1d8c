// The confinement structure: which management method and conversion mode a
// combination of elements 8 and 9 gives, the flushing and subfloor transfer,
// litter, scraping, the combinations not implemented, and ammonia. Numbers:
// models_reference.py (confinement_flushing, with the hand working there).
#include "modelfixture.h"

#include "livestock/confinement.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

constexpr double kNH3NConfinement = 14.0 / 17;

// One barn with 1000 ft2 of floor and 0.5 L/s of water, waste removed
// every 10 h, at 25 C; urea 0.6 of the animals' nitrogen, 1 % of it
// hydrolysed per hour (record 579 doubling every 13 C).
struct Barn : ModelFarm {
    LivestockServices services = millingtonquirk();
    Barn(double method, double option) {
        compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
        record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
        record(579, "conv: hydrolysis", 13.0f, 0.01f, 0);
        record(537, "solids: litter", 0);
        unit(1, 52, 0.5f, 0);
        parm(3) = 10;
        parm(4) = 1331.6;
        parm(5) = 7;
        parm(8) = method;
        parm(9) = option;
        parm(14) = 10;
        parm(15) = 1000;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { confinementmodel(e, u, services); });
    }
};

// ts = 36000 s: x = 36000 x 0.6 x (0.01/3600) / 0.24 = 0.25 in modes 1 and
// 2, half of it in modes 3 to 5 (single-precision record values).
TEST(Confinement, FlushingWinsOverLitter) {
    Barn f(2, 2);
    f.details();
    f.run();
    // Mode 2: of the available nitrogen (slot 72 as the conversion left it).
    EXPECT_NEAR(f.results(1).nocloss, 0.25 * f.state().navailable, 1e-7);
    EXPECT_TRUE(f.hasline("One method for modeling periodic flushing is divert exit wastewater to a"));
    EXPECT_FALSE(f.hasline("litter"));
    EXPECT_NEAR(f.fe(), 0.167941355158, 1e-8);
    EXPECT_NEAR(f.w->calc.resultlist[182], 1.58956382773e-06 / 0.00409, 1e-8);
    EXPECT_NEAR(f.w->calc.resultlist[183], 0.18 * 5.56025299696e-06, 1e-12);
    EXPECT_NEAR(f.w->calc.resultlist[184], 0.18 * 5.49731952089e-06, 1e-12);
    EXPECT_FLOAT_EQ(f.results(1).area, 92.9f);
    EXPECT_NEAR(f.results(1).feunit, 0.167941355158, 1e-7);
}

TEST(Confinement, LitterWithConversionModeFour) {
    Barn f(2, 4);
    f.details();
    f.run();
    // Mode 4: half the rate, of the generated nitrogen only.
    EXPECT_NEAR(f.results(1).nocloss, 0.125 * f.state().tkngenerated, 1e-7);
    EXPECT_TRUE(f.hasline("The method of waste management is to apply litter for waste control on a floor."));
    EXPECT_TRUE(f.hasline("The litter has a depth of 4. cm."));
    EXPECT_TRUE(f.hasline("record no. 537"));
    EXPECT_GT(f.fe(), 0);
    EXPECT_LT(f.fe(), 1);
    // The decayed share is stored as biodegraded.
    EXPECT_GE(f.results(1).fbio, 0);
}

TEST(Confinement, ScrapingHasNoConversion) {
    Barn f(6, 5);
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("procedure not implemented for scrape floor"));
    EXPECT_TRUE(f.hasline("The method of waste management is to scrape the waste accumulated on a floor."));
    EXPECT_FALSE(f.hasline("record no. 579"));
    EXPECT_EQ(f.state().nconvertedfraction, 0);
    EXPECT_EQ(f.state().nh3formed, 0);
    EXPECT_DOUBLE_EQ(f.fe(), 0.1);
}

// The subfloor transfer is halved for ammonia only.
TEST(Confinement, SubfloorHalvedForAmmonia) {
    Barn f(0, 3);
    f.run();
    EXPECT_NEAR(f.fe(), 0.168068560339, 1e-8);
    Barn g(0, 3);
    g.compound(75, 78, 1.0e-5f, 0.09f, 5.5e-3f);
    g.details();
    g.run();
    EXPECT_NEAR(g.fe(), 0.087897242817, 1e-8);
    EXPECT_TRUE(g.hasline("The mass transfer rate was halved due to waste accumulation over the time period."));
}

// Management 0 (the default unit) is not implemented: nothing is emitted,
// whatever the unit before left.
TEST(Confinement, CombinationsNotImplementedStoreZero) {
    Barn f(0, 0);
    f.w->calc.unitfe = 0.6;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("This type of waste management system is not implemented: 8-20-03."));
    EXPECT_EQ(f.fe(), 0);
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_EQ(f.results(1).feunit, 0);
}

// Ammonia released this pass: 14/17 x fe x (cin + unittrans), whatever the
// unit stored in the pass before.
TEST(Confinement, AmmoniaOfThisPass) {
    Barn f(6, 5);
    f.ammonia();
    f.parm(3) = 0; // no animals
    f.results(1).cin = 0.1f;
    f.results(1).e = 5; // the pass before
    f.record(583, "rate: confinement", 0);
    f.details();
    f.run();
    const double released = kNH3NConfinement * 0.1 * 0.1f;
    EXPECT_NEAR(f.state().nh3released, released, 1e-9);
    const NitrogenRow* row = f.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], released, 1e-9);
    EXPECT_NEAR(f.results(1).e, 0.01, 1e-8);
    EXPECT_TRUE(f.hasline("_______ confinement inlet Nitrogen loadings___"));
    EXPECT_TRUE(f.hasline("(MB) The waste nitrogen loading exiting the confinement structure is "));
    EXPECT_TRUE(f.hasline("record no. 583"));
}

TEST(Confinement, ReservedTypeDoesNothing) {
    Barn f(2, 2);
    f.results(1).e = 3;
    const resultrec before = f.results(1);
    Engine e = f.engine();
    std::int16_t u = 1;
    unit62model(e, u);
    EXPECT_EQ(f.results(1), before);
}

// The ammonia concentration of the barn's water is of ammonia (mg NH3/L):
// 17/14 x the loading (g N/s) over the water (m3/s).
TEST(Confinement, InletAmmoniaIsAmmonia) {
    Barn f(0, 2);
    f.ammonia();
    f.results(1).cin = 0.1f;
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_NEAR(f.w->calc.inletconc, 17.0 / 14 * s.nh3loading / (0.0005 + s.totalwasteflow / 1000), 1e-9);
}

} // namespace
} // namespace tarven::testing
