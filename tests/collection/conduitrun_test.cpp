// The run of conduit after a collection element and its co-current solver.
// Expected numbers and step lines come from
// tests/collection/collection_reference.py (sections "Run of conduit" and
// "runtransfer"). The counter-current solver is a stand-in here, except on
// the registered road (tests/treatment/packedbed_reference.py, "contactor").
#include "collection/conduitrun.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

constexpr double kRho = 273.0 / 22400 / (25 + 273); // mol per cm3 of gas at 25 C

struct ConduitRun : ::testing::Test {
    ConduitRun() { world.project.generalSettings().windSpeed() = 300; }
    // Unit 5, a manhole ending at 6: a pipe of 10 cm radius running 5 cm
    // deep (78.5 cm2 of water under 235.7 of headspace), 1 L/s over 50 m at
    // 25 C with 200 cm3/s of air along the water; 0.001 g/s in its water.
    unitrec& pipe(int type = 5) {
        unitrec& u = world.unit(5, type, 6);
        world.unit(6, 46, 6);
        u.uvent = 200;
        u.csecth = 235.7f;
        u.csectl = 78.5f;
        u.depth = 5;
        u.fra = 0.25f;
        u.leng = 5000;
        u.wflow = 1;
        u.rad = 10;
        u.temp = 25;
        resultrec& res = r();
        res.cline = 0.001f;
        res.yline = 1e-6f;
        res.yout = 2e-6f;
        res.gmline = static_cast<float>(200 * kRho);
        res.p = 0.5f;
        world.results(6).p = 0.25f;
        return u;
    }
    resultrec& r() { return world.results(5); }
    void run(const ConduitTransfer& counter = {}) {
        Engine e = world.engine();
        std::int16_t n = 5;
        conduitrun(e, n, counter);
    }
    // The report from the loss line on.
    std::vector<std::string> lossLines() const {
        const std::vector<std::string> all = world.lines();
        const auto at = std::find(all.begin(), all.end(),
                                  "_____loss due to mass transfer in conduit run__________________");
        return {at, all.end()};
    }
    CollectionWorld world;
    const double MW = 78.11f;
};

// The lines the run description and the film coefficients of this pipe
// write, whichever way the air moves (both directions reach the same J
// factor speed and the same liquid film).
const std::vector<std::string> kDescription = {
    "_____loss due to mass transfer in conduit run__________________",
    "  The length of the run of conduit line is 50. m (164.042 ft.)",
    "  Flow of headspace gas in the conduit run_____0.2 L/s",
    "     the pressure gradient for the headspace flow is -0.25 gf/cm2",
    "     the headspace area of the sewer 235.7 cm2",
    "     the headspace average velocity is 0.84854 cm/s.",
    "     the headspace recirculation velocity is 6.36943 cm/s.",
    "  Flow of water in the conduit run_______1. L/s",
    "     the width of the surface is 17.321 cm.",
    "     the depth of the liquid is 5. cm. (1.9685 in.)",
    "     the average depth of the liquid is 4.5322 cm. (1.78433 in.)",
    "     fraction full of liquid is 0.25",
    "     the residence time of the liquid is 392.5 s.",
    " The oil corrected aqueous HL is 3.056e+02 (y/x)",
    "  Wind Velocity 300. cm/sec ( 6.71141M.P.H.) (590.551 ft/min)",
    "  Velocity of headspace in sewer 0.84854 cm/sec  (0.018983 M.P.H.) (1.67035ft/min)",
    "kg is estimated as 9.108e-05 m/s.  Model: 5",
    "Modified J factor model is used for mass transfer.",
    "     the effective gas speed for the correlation is 6.36943 cm/s.",
    "     the effective width for the correlation is 5000.cm.",
    "     the gas phase mass transfer coefficient is 3.7949e-07 gmol/cm2-s.",
    "(kg)                                            9.1077e-05 m/s.",
    "  Trench model (Owens) for mass transfer in liquid phase.",
    "     the average liquid velocity is 12.739 cm/s.",
    "     the liquid depth in the underflow 4.532 cm.",
    "     the liquid phase mass transfer coefficient is 5.7401e-04 gmol/cm2-s.",
    "(kl)                                               1.0332e-04 m/s.",
    "  Overall mass transfer coefficient.",
    "        KL = 1 / (1 / kg / koc + 1 / kl) * 0.18",
    "     the corrected partition coefficient is 305.552 y/x at one atm.",
    "(KL) the overall liquid based mass transfer coefficient is 1.7364e-05 m/s.",
};

std::vector<std::string> tablefive(const std::string& fe) {
    return {
        "     the overall mass transfer coefficient is 1.736e-05 m/s.",
        "     the average depth of the liquid is 4.5322 cm.",
        "     the ratio of the transfer coefficient to average depth is 3.831e-04",
        "     the residence time of the liquid is 392.5 s.",
        "     the maximum fraction from open air mass transfer is 0.13962",
        "     the molar liquid flow is 55.556 gmol/s.",
        "     the molar gas flow is 0.00818 gmol/s.",
        "(fe) the fraction lost from the liquid is " + fe,
    };
}

// What the stand-in for the counter-current solver was handed.
struct Handed {
    double G = 0, L = 0, H = 0, k = -1, a = 0, n = 0, t = 0, yin = 0, xin = 0, MW = 0;
    int calls = 0;
};

// The water keeps `keep` of its compound and the gas takes the rest (or
// leaves with `ygas` when that is given); fe and gl as given.
ConduitTransfer standin(Handed& h, double keep, double fe, double gl, double ygas = -1) {
    return [&h, keep, fe, gl, ygas](double& G, double& L, double& H, double& k, double& a, double& n, double& t,
                                   double& yin, double& yout, double& xin, double& xout, double& f, double&,
                                   double& g, double MW) {
        h = {G, L, H, k, a, n, t, yin, xin, MW, h.calls + 1};
        xout = keep * xin;
        yout = ygas >= 0 ? ygas : yin + L * (xin - xout) / G;
        f = fe;
        g = gl;
    };
}

} // namespace

TEST_F(ConduitRun, CoCurrentRateModel) {
    pipe();
    world.details();
    run();
    const resultrec& res = r();
    EXPECT_NEAR(res.kg, 9.1076761e-05, 1e-11);
    EXPECT_NEAR(res.kl, 0.000103321042, 1e-11);
    EXPECT_NEAR(world.calc.unitfe, 0.0412522904, 1e-8);
    EXPECT_FLOAT_EQ(res.feline, 0.0412522912f); // from the single-precision cout
    EXPECT_NEAR(res.cout, 0.000958747755, 1e-10);
    EXPECT_NEAR(res.yout, 6.55673659e-05, 1e-11);
    EXPECT_FLOAT_EQ(res.yline, 1e-6f);
    EXPECT_NEAR(res.vout, 4.18911955e-05, 1e-11);
    EXPECT_NEAR(res.vline, 6.38903131e-07, 1e-13);
    EXPECT_EQ(res.cmtr, 0.0f);
    EXPECT_DOUBLE_EQ(world.calc.inletconc, 1e6 * 0.001f / 1000); // mg/L: 0.001 g/s in 1000 cm3/s
    EXPECT_NEAR(world.calc.headspacevelocity, 0.848536286, 1e-8);       // 200 / 235.7

    std::vector<std::string> expected = kDescription;
    expected.push_back("Cocurrent flow model model is used for mass transfer.");
    for (const std::string& l : tablefive("4.1252e-02")) expected.push_back(l);
    EXPECT_EQ(lossLines(), expected);
}

TEST_F(ConduitRun, CounterCurrentRateModel) {
    pipe().uvent = -200;
    world.details();
    Handed h;
    run(standin(h, 0.99, 0.01, 1e-7));
    EXPECT_EQ(h.calls, 1);
    EXPECT_NEAR(h.G, 200 * kRho, 1e-9);
    EXPECT_NEAR(h.L, 1000.0 / 18, 1e-9);
    EXPECT_NEAR(h.H, 305.552498, 1e-5);
    EXPECT_EQ(h.k, 0.0);
    EXPECT_NEAR(h.a, 0.000383123455, 1e-12);
    EXPECT_EQ(h.n, 10.0);
    EXPECT_NEAR(h.t, 392.5, 1e-9);
    EXPECT_FLOAT_EQ(static_cast<float>(h.yin), 2e-6f); // the gas enters at the outlet end
    EXPECT_NEAR(h.xin, 2.30444254e-07, 1e-15);
    EXPECT_DOUBLE_EQ(h.MW, MW);

    const resultrec& res = r();
    EXPECT_NEAR(res.feline, 0.01, 1e-8);
    EXPECT_NEAR(res.yline, 1.76518257e-05, 1e-12);
    EXPECT_FLOAT_EQ(res.yout, 2e-6f);
    EXPECT_NEAR(res.cout, 0.000990000047, 1e-10);
    EXPECT_NEAR(res.vout, -1.27780626e-06, 1e-13);
    EXPECT_NEAR(res.vline, -1.12778067e-05, 1e-12);
    EXPECT_EQ(res.cmtr, 0.0f); // the water lost compound

    std::vector<std::string> expected = kDescription;
    expected.push_back("Countercurrent flow model model is used for mass transfer.");
    for (const std::string& l : tablefive("1.e-02")) expected.push_back(l);
    expected.push_back("     the g/s from the gas to the liquid is 1.e-07 g/s.");
    EXPECT_EQ(lossLines(), expected);
}

TEST_F(ConduitRun, CounterCurrentGasOutOfBalanceIsTakenFromTheWater) {
    // The solver hands back a clean gas although the water lost 1 %: the
    // gas leaving is y0 + L (x0 - x1) / S.
    pipe().uvent = -200;
    Handed h;
    run(standin(h, 0.99, 0.01, 0, 0));
    EXPECT_NEAR(r().yline, 1.76518257e-05, 1e-12);
    EXPECT_NEAR(r().vline, -1.12778067e-05, 1e-12);
}

TEST_F(ConduitRun, CounterCurrentGasShortOfWhatTheWaterLostTakesAllOfIt) {
    // The solver hands back a gas that carries half of what the water lost
    // (half a per cent of all that enters the run, which passed before):
    // the gas leaving is y0 + L (x0 - x1) / S all the same, so that nothing
    // of the compound is lost between the water and the air.
    pipe().uvent = -200;
    const double x0 = 2.30444254e-07, S = 200 * kRho, L = 1000.0 / 18, y0 = 2e-6f;
    Handed h;
    run(standin(h, 0.99, 0.01, 0, y0 + 0.5 * L * 0.01 * x0 / S));
    EXPECT_NEAR(r().yline, 1.76518257e-05, 1e-12);
    EXPECT_NEAR(r().cline - r().vout, r().cout - r().vline, 1e-9);
}

TEST_F(ConduitRun, AgainstTheWaterTheRunMayGoBeyondOneStage) {
    // The solver strips everything, beyond the single stage J = 0.0418 of
    // the run: air against the water may, and what it says stands; the gas
    // leaves with all the water lost.
    pipe().uvent = -200;
    Handed h;
    run(standin(h, 0, 1, 0));
    const double x0 = 2.30444254e-07, S = 200 * kRho, L = 1000.0 / 18;
    EXPECT_NEAR(r().feline, 1, 1e-7);
    EXPECT_NEAR(world.calc.unitfe, 1, 1e-12);
    EXPECT_NEAR(r().cout, 0, 1e-15);
    const double y1 = 2e-6f + L * x0 / S;
    EXPECT_NEAR(r().yline, y1, y1 * 1e-6);
    // Water and gas in = water and gas out (the gas loads run upstream).
    EXPECT_NEAR(r().cline - r().vout, r().cout - r().vline, 1e-9);
}

TEST_F(ConduitRun, WithTheWaterTheRunIsHeldToOneStageOfItsOwnGas) {
    // The balance sweep left twice the air of uvent down the line: along 5
    // km the water would lose more than one equilibrium stage with the run's
    // air (J = 0.0424389, collection_reference.py stage(1000, 200, 305.5525,
    // 25, 1e-6, 1e-6)). It keeps 1 - J, and the gas of the loads leaves with
    // what it lost, with and without a vent link drawing part of it.
    for (const double duct : {0.0, 0.004}) {
        SCOPED_TRACE(duct);
        pipe().leng = 500000;
        const double S = 2 * 200 * kRho, J = 0.04243889869541286, cl = 0.001f;
        r().gmline = static_cast<float>(S);
        r().gmduct = static_cast<float>(duct);
        run();
        const resultrec& res = r();
        EXPECT_NEAR(world.calc.unitfe, J, 1e-7);
        EXPECT_NEAR(res.feline, J, 1e-7);
        EXPECT_NEAR(res.cout, (1 - J) * cl, 1e-10);
        const double y = 1e-6f + J * cl / (MW * S);
        EXPECT_NEAR(res.yout, y, y * 1e-6);
        EXPECT_NEAR(res.vout, MW * (S - res.gmduct) * y, 1e-10);
        // Water and gas in = water and gas out, the vent link's share with them.
        const double in = res.cline + res.vline;
        EXPECT_NEAR((res.cout + res.vout + MW * res.gmduct * res.yout) / in, 1, 1e-6);
        EXPECT_GE(res.feline, 0);
        EXPECT_LE(res.feline, 1);
    }
}

TEST_F(ConduitRun, WithoutSolverAirAgainstTheWaterTransfersNothing) {
    pipe().uvent = -200;
    run();
    EXPECT_EQ(r().feline, 0.0f);
    EXPECT_EQ(world.calc.unitfe, 0.0);
    EXPECT_FLOAT_EQ(r().cout, 0.001f);
    EXPECT_FLOAT_EQ(r().yline, 2e-6f);
}

TEST_F(ConduitRun, OnTheRoadAirAgainstTheWaterGoesThroughTheContactor) {
    // The registered run hands the counter-current case to the contactor
    // (packedbed_reference.py solves its 10 segments as one linear system:
    // the water loses 4.0991 %, below the run's equilibrium share 4.183 %).
    pipe().uvent = -200;
    Engine e = world.engine();
    std::int16_t n = 5;
    world.road.steps.conduitrun(e, n);
    EXPECT_NEAR(world.calc.unitfe, 0.04099115380525955, 1e-7);
    EXPECT_NEAR(r().feline, 0.04099115380525955, 1e-7);
    EXPECT_NEAR(r().yline, 6.615864235226251e-05, 1e-11);
    EXPECT_NEAR(r().cout, MW * 2.2099808028951343e-07 * (1000.0 / 18), 1e-10);
    EXPECT_EQ(r().cmtr, 0.0f);
}

TEST_F(ConduitRun, GasLeavingCoCurrentIsCappedAtHalf) {
    // 10 g/s in the water and almost no air over 5 m: the steps would have
    // the water lose 4.5e-6 of its load, more than the gas can carry at a
    // mole fraction of 0.5. The water keeps what the gas cannot take
    // (collection_reference.py, "co-current, rich water, little gas"; the
    // share of the water's mole fraction it lost).
    unitrec& u = pipe();
    u.leng = 500;
    r().cline = 10;
    r().gmline = static_cast<float>(0.02 * kRho);
    run();
    EXPECT_EQ(r().yout, 0.5f);
    EXPECT_NEAR(r().vout, 3.19451561e-05, 1e-11);
    EXPECT_NEAR(r().cout, 9.99996805, 1e-6);
    EXPECT_FLOAT_EQ(r().feline, 3.19450922e-06f);
    // What the water lost is what the gas took on.
    EXPECT_NEAR(r().cline - r().cout, r().vout - r().vline, 1e-6);
}

TEST_F(ConduitRun, GasLeavingAgainstTheWaterIsCappedAtHalfAndTheWaterKeepsTheRest) {
    // The solver strips everything into almost no air: the gas leaves at
    // 0.5 with what it can carry, the water keeps the rest.
    pipe().uvent = -200;
    r().gmline = static_cast<float>(0.02 * kRho);
    Handed h;
    run(standin(h, 0, 1, 0));
    const double S = 0.02 * kRho, L = 1000.0 / 18, x0 = 0.001f / L / MW;
    EXPECT_EQ(r().yline, 0.5f);
    const double x1 = x0 + S * (2e-6f - 0.5) / L;
    EXPECT_NEAR(r().cout, MW * L * x1, 1e-9);
    EXPECT_NEAR(r().cline - r().vout, r().cout - r().vline, 1e-9);
    // The loss the compound balance takes from the water is what it kept
    // (the solver's fraction, 1, lost the rest).
    EXPECT_NEAR(r().feline, (x0 - x1) / x0, 1e-6);
    EXPECT_NEAR(world.calc.unitfe, (x0 - x1) / x0, 1e-9);
}

TEST_F(ConduitRun, EquilibriumModel) {
    struct Case {
        std::int16_t mode;
        float yline, yout, yin, vout, vline, cout, feline;
    };
    // Air against the water, bringing what it carries (yout), in every vent
    // design mode: the mode sets how much air moves, not what it carries.
    // The stage runs on the line's gmline (here uvent's moles in single
    // precision).
    const Case cases[] = {
        {0, 6.74676773e-05f, 2e-6f, 9, -1.27780626e-06f, -4.31053104e-05f, 0.000958172543f, 0.0418275021f},
        {2, 6.74676773e-05f, 2e-6f, 9, -1.27780626e-06f, -4.31053104e-05f, 0.000958172543f, 0.0418275021f},
    };
    for (const Case& c : cases) {
        world.project.generalSettings().venttargetmode() = c.mode;
        unitrec& u = pipe();
        u.uvent = -200;
        u.rsv6 = 1;
        r().yin = 9;
        r().kg = r().kl = 7;
        world.details();
        run();
        const resultrec& res = r();
        EXPECT_NEAR(res.yline, c.yline, 1e-11) << c.mode;
        EXPECT_NEAR(res.yout, c.yout, 1e-12) << c.mode;
        EXPECT_NEAR(res.yin, c.yin, 1e-11) << c.mode;
        EXPECT_NEAR(res.vout, c.vout, 1e-12) << c.mode;
        EXPECT_NEAR(res.vline, c.vline, 5e-12) << c.mode; // a float's last place
        EXPECT_NEAR(res.cout, c.cout, 1e-11) << c.mode;
        EXPECT_NEAR(res.feline, c.feline, 1e-8) << c.mode;
        EXPECT_FLOAT_EQ(res.cline, 0.001f) << c.mode;
        EXPECT_EQ(res.cmtr, 0.0f) << c.mode;
        EXPECT_EQ(res.kg, 7.0f) << c.mode; // no film coefficients
    }
    const std::vector<std::string> lines = lossLines();
    const std::vector<std::string> table(lines.end() - 10, lines.end());
    const std::vector<std::string> expected = {
        " Equilibrium partitioning in underflow run is assumed.",
        "   Counter current flow of air and water.",
        "   Total water flow is  1 l/s.",
        "   Weight fraction down is  1E-06",
        "   Gas concentration in  2E-06 mol fraction.",
        "   Gas flow  .2 L/s",
        "   Weight fraction out at line exit is  9.581726E-07",
        "   Gas concentration out  6.746768E-05 mol fraction.",
        "   fraction transferred in the run from underflow water is .041828",
        "   mass transferred from underflow water is 4.183e-05 g/s",
    };
    EXPECT_EQ(table, expected);
}

TEST_F(ConduitRun, EquilibriumWithAGasRicherThanTheWater) {
    // Air against the water bringing 1e-3: the stage gives the water
    // compound (collection_reference.py stage(1000, 200, 305.55, 25, 1e-6,
    // 1e-3): -0.88957, w1 1.568348e-6). Nothing is emitted; the gain is the
    // transfer into the water, and water and gas balance.
    unitrec& u = pipe();
    u.uvent = -200;
    u.rsv6 = 1;
    r().yout = 1e-3f;
    world.details();
    run();
    const resultrec& res = r();
    EXPECT_EQ(world.calc.unitfe, 0.0);
    EXPECT_EQ(res.feline, 0.0f);
    EXPECT_NEAR(res.cmtr, 0.0005683478389209721, 1e-10);
    EXPECT_NEAR(res.cout, 1000 * 1.5683478389209721e-06, 1e-10);
    EXPECT_NEAR(res.yline, 0.00011043187090684222, 1e-10);
    EXPECT_NEAR((res.cout - res.vline) / (res.cline - res.vout), 1, 1e-6);
    const std::vector<std::string> lines = world.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   fraction transferred in the run from underflow water is ."),
              lines.end());
}

TEST_F(ConduitRun, EquilibriumStageRunsOnTheMolesTheLineBooks) {
    // The line books 1.5 times the gas of uvent (gmline): the stage strips
    // into that gas, so that the gas down the line (gmline yout) takes what
    // the water lost (collection_reference.py, "equilibrium on the line's
    // moles": fe 0.0632147409, yout 6.59617404e-05).
    pipe().rsv6 = 1;
    r().yline = 0;
    r().gmline = static_cast<float>(1.5 * 200 * kRho);
    run();
    const resultrec& res = r();
    EXPECT_NEAR(res.feline, 0.0632147409, 1e-8);
    EXPECT_FLOAT_EQ(res.yout, 6.59617404e-05f);
    EXPECT_NEAR(res.cout, 0.000936785304, 1e-11);
    EXPECT_NEAR(MW * res.gmline * res.yout, res.cline - res.cout, 1e-6 * res.cline);
    EXPECT_FLOAT_EQ(res.vout, static_cast<float>(MW * res.gmline * res.yout));
}

TEST_F(ConduitRun, AWaterAlmostWithoutCompoundKeepsItsShare) {
    // 1e-22 g/s in 1 L/s is a mole fraction of 2.3e-26, below the 1e-25 the
    // co-current steps start from: run from there, the water would leave
    // with 4.16e-22 g/s, four times what it brought (a share emitted of
    // -3.2). Scaled with its clean gas it loses the share of any richer
    // water, 0.041846594 (collection_reference.py, "Co-current run of a
    // water below 1e-25"), and the gas takes what it lost.
    pipe();
    r().yline = 0;
    r().cline = 1e-22f;
    run();
    const resultrec& res = r();
    EXPECT_NEAR(res.feline, 0.041846594, 1e-6);
    EXPECT_NEAR(res.cout, 9.58153436e-23, 1e-29);
    EXPECT_FLOAT_EQ(res.yout, 6.54975585e-24f);
    EXPECT_EQ(res.cmtr, 0.0f);
    EXPECT_FLOAT_EQ(res.vout, static_cast<float>(MW * res.gmline * res.yout));
    EXPECT_NEAR(res.cline - res.cout, res.vout, 1e-6 * res.cline);
}

TEST_F(ConduitRun, EquilibriumFractionAboveOneIsKeptBelowIt) {
    // A partition so large that the stage leaves the water a rounding rest
    // below nothing: 1.0 (collection_reference.py), stored as
    // 1.0.
    world.calc.curcompound.hl = 1e20f;
    pipe().rsv6 = 1;
    r().cline = 0.00811f;
    r().yline = 0;
    run();
    EXPECT_EQ(world.calc.unitfe, 1.0);
    EXPECT_FLOAT_EQ(r().feline, 1.0f);
}

TEST_F(ConduitRun, NoPartitionLeavesTheWaterAsItCame) {
    // Water that is 99 % oil holding a compound of log Kow 20: the water
    // phase carries none of it, so Y is 0.
    world.calc.curcompound.logkow = 20;
    pipe().oil = 990;
    r().cout = 5;
    run();
    EXPECT_EQ(world.calc.unitfe, 0.0);
    EXPECT_FLOAT_EQ(r().cout, r().cline);
}

TEST_F(ConduitRun, TypesWithoutARunAreLeftAlone) {
    for (int type : {1, 16, 17, 46}) {
        pipe(type);
        world.calc.headspacevelocity = 3;
        world.calc.unitfe = 4;
        world.details();
        const resultrec before = r();
        run();
        EXPECT_EQ(r(), before) << type;
        EXPECT_EQ(world.calc.headspacevelocity, 3.0) << type;
        EXPECT_EQ(world.calc.unitfe, 4.0) << type;
        EXPECT_TRUE(world.lines().empty()) << type;
    }
}

TEST_F(ConduitRun, AnAreaDrainSharesTheLineFlowAmongItsDrains) {
    struct Case {
        float rsv3;
        const char* flow;
        bool split;
    };
    const Case cases[] = {{4, "0.5", true}, {0, "2.", false}, {2000, "2.", false}, {3.5f, "0.5", true}};
    for (const Case& c : cases) {
        unitrec& u = pipe(10);
        u.wflow = 2;
        u.rsv3 = c.rsv3;
        world.details();
        run();
        const std::vector<std::string> lines = world.lines();
        const auto has = [&lines](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
        EXPECT_TRUE(has(std::string("  Flow of water in the conduit run_______") + c.flow + " L/s")) << c.rsv3;
        EXPECT_EQ(has("     the line flow is split among 4. units."), c.split) << c.rsv3;
    }
}

TEST_F(ConduitRun, EachDrainOfAnAreaDrainCarriesItsShare) {
    // Two drains of the pipe above in one unit: twice the water, load and
    // air. Each drain runs as the single pipe does (CoCurrentRateModel);
    // the unit's loads are twice the pipe's.
    unitrec& u = pipe(10);
    u.rsv3 = 2;
    u.wflow = 2;
    u.uvent = 400;
    r().cline = 0.002f;
    r().gmline = static_cast<float>(2 * 200 * kRho);
    run();
    const resultrec& res = r();
    EXPECT_NEAR(world.calc.unitfe, 0.0412522904, 1e-8);
    EXPECT_NEAR(res.feline, 0.0412522912, 1e-7);
    EXPECT_NEAR(res.cout, 2 * 0.000958747755, 2e-10);
    EXPECT_NEAR(res.vout, 2 * 4.18911955e-05, 2e-11);
    EXPECT_NEAR(res.vline, 2 * 6.38903131e-07, 2e-13);
    EXPECT_NEAR(res.yout, 6.55673659e-05, 1e-11);
    EXPECT_NEAR(world.calc.headspacevelocity, 0.848536286, 1e-8); // one drain's 200 cm3/s
    EXPECT_NEAR(world.calc.inletconc, 1, 1e-6);
}

TEST_F(ConduitRun, ATrenchWithoutWidthHoldsNoWaterSection) {
    // A stale water section under a trench of width 0: no stream, no time
    // along the run, nothing transferred.
    unitrec& u = pipe(2);
    u.rad = 0;
    u.rsv1 = 0.5f;
    world.details();
    run();
    EXPECT_EQ(r().feline, 0.0f);
    const std::vector<std::string> lines = world.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     the residence time of the liquid is 0. s."), lines.end());
    EXPECT_TRUE(world.headless.messages.shown.empty());
}

TEST_F(ConduitRun, ATrenchTooDeepForItsVelocityProfileIsToldOnce) {
    // 100 cm2 of water over a width of 1e-4 cm: 1e6 cm deep, more than a
    // million roughness heights. The mean velocity stands for the surface's.
    for (int pass = 0; pass < 2; ++pass) {
        unitrec& u = pipe(2);
        u.rad = 1e-6f;
        u.csectl = 100;
        run();
    }
    ASSERT_EQ(world.headless.messages.shown.size(), 1u);
    EXPECT_NE(world.headless.messages.shown[0].text.find("too deep for the velocity profile"), std::string::npos);
    EXPECT_TRUE(std::isfinite(r().feline));
}

TEST_F(ConduitRun, AFloodedRunWithoutAir) {
    unitrec& u = pipe();
    u.csecth = 0;
    u.uvent = 0;
    resultrec& res = r();
    res.feline = res.eline = res.cmtr = res.yline = 5;
    world.calc.unitfe = 5;
    world.calc.headspacevelocity = -7;
    world.details();
    run();
    EXPECT_EQ(res.feline, 0.0f);
    EXPECT_EQ(res.eline, 0.0f);
    EXPECT_EQ(res.cmtr, 0.0f);
    EXPECT_EQ(res.yline, 0.0f);
    EXPECT_EQ(world.calc.unitfe, 0.0);
    EXPECT_EQ(world.calc.headspacevelocity, 7.0); // kept from before, as a speed
    const std::vector<std::string> expected = {
        "_____loss due to mass transfer in conduit run__________________",
        "no air loss, SEWER FLOODED.",
    };
    EXPECT_EQ(lossLines(), expected);
}

TEST_F(ConduitRun, AFloodedRunWithAirKeepsTheHeadspaceVelocityItFinds) {
    // A covered trench leaves its dragged air's speed; a run without
    // headspace reads it for the gas film.
    unitrec& u = pipe(2);
    u.csecth = 0;
    u.rad = 0.3f;
    world.calc.headspacevelocity = 50;
    world.details();
    run();
    EXPECT_EQ(world.calc.headspacevelocity, 50.0);
    const std::vector<std::string> lines = lossLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "no air loss, SEWER FLOODED.");
    EXPECT_EQ(lines[3], "Modified J factor model is used for mass transfer.");
    EXPECT_EQ(lines[4], "     the effective gas speed for the correlation is 50. cm/s.");
}

TEST_F(ConduitRun, ARunWithoutWaterHasNoInletConcentration) {
    // The unit worked out before left 7 mg/L; a run that carries only air
    // has no water and so no concentration of its own.
    pipe().wflow = 0;
    r().cline = 0;
    world.calc.inletconc = 7;
    run();
    EXPECT_EQ(world.calc.inletconc, 0.0);
    EXPECT_EQ(r().cout, 0.0f);
}

TEST_F(ConduitRun, NoAirThroughTheHeadspace) {
    unitrec& u = pipe();
    u.uvent = 0;
    world.calc.headspacevelocity = 9;
    resultrec& res = r();
    res.feline = res.cmtr = 5;
    res.kg = res.kl = res.cout = res.yout = res.vout = 7;
    const resultrec before = res;
    run();
    resultrec expected = before;
    expected.feline = 0;
    expected.cmtr = 0;
    expected.yline = 0;
    EXPECT_EQ(res, expected);
    EXPECT_EQ(world.calc.unitfe, 0.0);
    EXPECT_EQ(world.calc.headspacevelocity, 0.0);
}

TEST(RunTransfer, CoCurrentSteps) {
    struct Case {
        double G, L, H, k, a, n, t, yin, xin;
        double yout, xout, fe, fk;
    };
    const Case cases[] = {
        // The first step is cut to the equilibrium change.
        {0.006, 600, 4.19, 0, 0.04, 75, 31, 0, 0.001, 0.00418982445, 0.000999958102, 4.18982445e-05, 0},
        {1, 10, 100, 0, 0.001, 75, 600, 0, 1e-6, 4.40596603e-06, 5.59403397e-07, 0.440596603, 0},
        // The gas gives compound to the water: a second try with 3750 steps
        // from the same start, fk counted once, and fe returned as 0.
        {1, 10, 100, 1e-3, 0.001, 75, 600, 1e-3, 1e-6, 0.000957181373, 3.70119016e-06, 0, 1.58067255},
    };
    for (const Case& c : cases) {
        double G = c.G, H = c.H, xin = c.xin, yout = 0, xout = 0, fe = -1, fk = 0;
        runtransfer(G, c.L, H, c.k, c.a, c.n, c.t, c.yin, yout, xin, xout, fe, fk);
        EXPECT_NEAR(yout, c.yout, c.yout * 1e-7) << c.G;
        EXPECT_NEAR(xout, c.xout, c.xout * 1e-7) << c.G;
        EXPECT_NEAR(fe, c.fe, 1e-9) << c.G;
        EXPECT_NEAR(fk, c.fk, 1e-7) << c.G;
    }
}

TEST(RunTransfer, FloorsAndNoWater) {
    double G = 0, H = 0, xin = 0, yout = 0, xout = 0, fe = -1, fk = 3;
    runtransfer(G, 0, H, 0, 0.01, 75, 100, 2e-6, yout, xin, xout, fe, fk);
    EXPECT_EQ(H, 1e-20);
    EXPECT_EQ(xin, 1e-25);
    EXPECT_EQ(G, 0.0); // no water: returns before the gas floor
    EXPECT_EQ(fe, 0.0);
    EXPECT_EQ(fk, 0.0);
    EXPECT_EQ(xout, 1e-25);
    EXPECT_EQ(yout, 2e-6);

    runtransfer(G, 10, H, 0, 0.01, 75, 100, 0, yout, xin, xout, fe, fk);
    EXPECT_EQ(G, 1e-20);
}
