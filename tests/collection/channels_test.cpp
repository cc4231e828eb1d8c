// The open U drain and the covered trench. Expected numbers and step lines
// come from tests/collection/collection_reference.py (sections "Open U
// drain" and "Covered trench").
#include "collection/channels.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct Channels : ::testing::Test {
    Channels() {
        auto general = world.project.generalSettings();
        general.windSpeed() = 300;
        general.record().fra = 0.02f;
        general.roughness() = 0.013f;
    }
    // Unit 2 of a type: 2 L/s in a channel 0.3 m wide holding 150 cm2 of
    // water (5 cm deep), 30 m long, at 25 C; benzene's diffusivities.
    unitrec& channel(int type) {
        unitrec& u = world.unit(2, type, 3);
        u.wflow = 2;
        u.rad = 0.3f;
        u.csectl = 150;
        u.leng = 3000;
        u.slope = 0.01f;
        u.temp = 25;
        resultrec& res = r();
        res.koc = 305.5f;
        res.dl = 8.8e-6f;
        res.dv = 0.088f;
        return u;
    }
    // The same as a covered trench `height` m high with `uvent` of air,
    // koc 300 and 0.002 g/s entering.
    unitrec& covered(float height, float uvent) {
        unitrec& u = channel(2);
        u.rsv1 = height;
        u.uvent = uvent;
        r().koc = 300;
        r().cin = 0.002f;
        return u;
    }
    resultrec& r() { return world.results(2); }
    void udrain() {
        Engine e = world.engine();
        std::int16_t n = 2;
        udrainmodel(e, n);
    }
    void trench() {
        Engine e = world.engine();
        std::int16_t n = 2;
        coveredtrenchmodel(e, n);
    }
    // The last n lines of the report.
    std::vector<std::string> last(std::size_t n) const {
        const std::vector<std::string> all = world.lines();
        return n > all.size() ? all : std::vector<std::string>(all.end() - static_cast<long>(n), all.end());
    }
    CollectionWorld world;
};

} // namespace

TEST_F(Channels, UDrainLosesAtTheRateOverItsDepth) {
    // 1 L/s, 1 m wide and 10 cm deep: 1 cm/s over 600 cm, t = 600 s; a koc so
    // large that the gas film adds nothing and the Dl that makes kl 1e-5 m/s:
    // KL 1e-5, r = 100 KL / h = 1e-4 1/s, fe = 1 - exp(-0.06).
    unitrec& u = channel(1);
    u.wflow = 1;
    u.rad = 1;
    u.csectl = 1000;
    u.leng = 600;
    r().koc = 1e9f;
    r().dl = 9.159773981082253e-06f;
    r().cline = 1;
    udrain();
    EXPECT_NEAR(r().feline, 0.058235466, 1e-7);
    EXPECT_NEAR(world.calc.unitfe, 0.058235466, 1e-7);
    EXPECT_NEAR(r().kl, 1e-5, 1e-11);
    EXPECT_NEAR(world.calc.resultlist[185], 0.058235466, 1e-7);
    EXPECT_NEAR(r().e, 0.058235466, 1e-7);
    EXPECT_FLOAT_EQ(r().eline, r().e);
    EXPECT_FLOAT_EQ(r().area, 6); // 600 cm x 100 cm
}

TEST_F(Channels, UDrainStepLinesAndWhatItClears) {
    unitrec& u = channel(1);
    u.uvent = 500;
    resultrec& res = r();
    res.cline = 0.002f;
    res.gmline = res.vout = res.yout = res.feunit = res.fbio = 7;
    world.details();
    udrain();
    EXPECT_NEAR(res.kl, 9.88873458e-05, 1e-11);
    EXPECT_NEAR(res.kg, 0.0036945021, 1e-9);
    EXPECT_NEAR(res.feline, 0.328638149, 1e-7);
    EXPECT_NEAR(res.e, 0.000657276329, 1e-10);
    EXPECT_NEAR(res.area, 9.00000036, 1e-6);
    for (double f : {static_cast<double>(u.uvent), static_cast<double>(res.gmline), res.vout, res.yout,
                     static_cast<double>(res.feunit), static_cast<double>(res.fbio)})
        EXPECT_EQ(f, 0.0);
    const std::vector<std::string> expected = {
        "The slope of the U drain is 0.01",
        "The water velocity is 13.333 cm/s.  (0.43745 ft/s.)",
        "The depth of the water is 5. cm (1.9685 in.)",
        "Kl= 9.889e-05 m/s;  Kg=  .003694502 m/s",
        "the ratio of the mass transfer to depth is  .001770876",
        "The residence time in the trench is  225 sec.",
        "fraction emitted 0.32864",
    };
    EXPECT_EQ(last(7), expected);
    // The film correlations report first.
    EXPECT_EQ(world.lines().front(), "Trench model for mass transfer from a surface.");
}

TEST_F(Channels, UDrainWithoutFlowStillStoresItsCoefficients) {
    unitrec& u = channel(1);
    u.wflow = 0;
    u.csectl = 0.3f;
    resultrec& res = r();
    res.cline = 0.002f;
    res.kl = res.kg = res.area = res.e = res.eline = 9;
    udrain();
    EXPECT_EQ(res.feline, 0.0f);
    EXPECT_EQ(res.e, 0.0f);
    EXPECT_EQ(res.eline, 0.0f);
    EXPECT_EQ(res.kl, 0.0f); // no stream, no liquid film
    EXPECT_NEAR(res.kg, 0.0036945021, 1e-9);
    EXPECT_NEAR(res.area, 9.00000036, 1e-6);
}

TEST_F(Channels, AChannelWithoutWidthWaterOrPartitionTransfersNothing) {
    struct Case {
        const char* what;
        float rad, csectl, koc;
    };
    const Case cases[] = {
        {"no width", 0, 150, 305.5f},
        {"no water section", 0.3f, 0, 305.5f},
        {"no partition", 0.3f, 150, 0},
    };
    for (const Case& c : cases) {
        unitrec& u = channel(1);
        u.rad = c.rad;
        u.csectl = c.csectl;
        r().koc = c.koc;
        r().cline = 0.002f;
        udrain();
        EXPECT_EQ(r().feline, 0.0f) << c.what;
        EXPECT_EQ(r().e, 0.0f) << c.what;
        EXPECT_FALSE(std::isnan(world.calc.resultlist[185])) << c.what;

        covered(0.5f, 300);
        u.rad = c.rad;
        u.csectl = c.csectl;
        r().koc = c.koc;
        r().feline = 9;
        trench();
        EXPECT_EQ(r().feline, 0.0f) << c.what;
        EXPECT_FALSE(std::isnan(world.calc.headspacevelocity)) << c.what;
    }
}

TEST_F(Channels, CoveredTrenchDragsItsAirAndStepLines) {
    covered(0.5f, 300);
    r().yout = 2e-5f; // the air moves with the water: not read
    r().feunit = 5;
    world.details();
    trench();
    EXPECT_NEAR(r().kl, 9.88873458e-05, 1e-11);
    EXPECT_NEAR(r().feline, 0.0320649048, 1e-7);
    EXPECT_EQ(r().feunit, 0.0f);
    EXPECT_DOUBLE_EQ(world.calc.headspacevelocity, 7.79963); // half the surface speed, as reported
    const std::vector<std::string> expected = {
        "",
        "Covered Ground Level Trench (U drain);   UNIT: 2",
        "width 30. cm;  Rho 0.001192 g/cc;  Visc 1.8e-04 cp",
        "Liquid Depth 5.cm;  Slope 0.01;     Roughness  0.21336 cm",
        "Length 98.425 ft;  Friction Factor .02      Manning coef 0.013",
        "Headspace temp.  25 C;  Humidity 100. %;       Water temp. 25. C",
        "Velocity  13.33333 cm/s;   Flow 31.953 gal/min",
        "________drag_____________",
        "average water velocity 13.333 cm/s.   Fraction full: 0.1",
        "average water surface velocity 15.599cm/sec",
        "velocity of air from internal recirculation  7.79963 cm/sec",
        "Reynolds number for internal air flow 1752.636",
        "",
    };
    EXPECT_EQ(last(13), expected);
}

TEST_F(Channels, CoveredTrenchAirAgainstTheWaterBringsTheOutletGas) {
    covered(0.5f, -300);
    r().yout = 2e-5f;
    trench();
    EXPECT_NEAR(r().feline, 0.0235435769, 1e-7);
}

TEST_F(Channels, CoveredTrenchWaterTakingCompoundFromTheGasEmitsNone) {
    // Air against the water at 1e-3, far above equilibrium with 1 ppm: the
    // stage gives the water compound (its relative gas change is about
    // -0.93), which is no emitted share.
    covered(0.5f, -300);
    r().yout = 1e-3f;
    r().feline = 9;
    trench();
    EXPECT_EQ(r().feline, 0.0f);
}

TEST_F(Channels, CoveredTrenchFilledWithWater) {
    // 4 cm high, 5 cm of water: the depth is the height, no air moves.
    covered(0.04f, 300);
    r().feline = 9;
    world.calc.headspacevelocity = 9;
    world.details();
    trench();
    EXPECT_EQ(r().feline, 0.0f);
    EXPECT_EQ(world.calc.headspacevelocity, 0.0);
    const std::vector<std::string> lines = last(13);
    EXPECT_EQ(lines[3], "Liquid Depth 4.cm;  Slope 0.01;     Roughness  0.21336 cm");
    EXPECT_EQ(lines[8], "average water velocity 13.333 cm/s.   Fraction full: 1.");
    EXPECT_EQ(lines[10], "velocity of air from internal recirculation  0. cm/sec");
    EXPECT_EQ(lines[11], "Reynolds number for internal air flow 0.");
}

TEST_F(Channels, CoveredTrenchWithoutFlow) {
    covered(0.5f, 300).wflow = 0;
    trench();
    EXPECT_EQ(r().feline, 0.0f);
}
