// The flux chamber unit: its three paths, the test report, the surface-layer
// analysis and its guards. Numbers: models_reference.py (flux_chamber).
#include "modelfixture.h"

#include "livestock/fluxchamber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace tarven::testing {
namespace {

// 1 L/s of water with 0.1 g/s (100 mg/L) of a compound (Dv 0.09, H 5.5e-3)
// on a layer 10 cm deep, porosities 0.4 and 0.2, one day between
// applications, loading 1.5 g/cm3, 2 m2 under 5 L/min of chamber air, wind
// 400 cm/s, 25 C.
struct Chamber : ModelFarm {
    LivestockServices services = millingtonquirk();
    Chamber() {
        compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
        unit(1, 54, 1, 0.1);
        general(400, 20);
        parm(3) = 10;
        parm(4) = 0.4;
        parm(5) = 0.2;
        parm(7) = 1;
        parm(9) = 1.5;
        parm(11) = 2;
        parm(12) = 5;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { fluxchambermodel(e, u, services); });
    }
    std::size_t boxes() const { return w->headless.messages.shown.size(); }
};

TEST(FluxChamber, ChamberEquilibrium) {
    // The test inputs: 10 g/m3, K 300, 25 C, 5 L/min over 0.13 m2.
    const ChamberEquilibrium eq = chamberequilibrium(10, 300, 25, 5, 1300);
    EXPECT_NEAR(eq.Cg, 2.2085, 1e-4);
    EXPECT_NEAR(eq.Eeq, 84941, 1);
    EXPECT_EQ(chamberequilibrium(10, 300, 25, 5, 0).Eeq, 0);
    EXPECT_EQ(chamberequilibrium(10, 300, 25, 0, 1300).Eeq, 0); // no chamber air
}

TEST(FluxChamber, DepthZeroStoresNothing) {
    Chamber f;
    f.parm(3) = 0;
    f.results(1).e = 3;
    const resultrec before = f.results(1);
    f.w->calc.unitconc = 7;
    f.details();
    f.run();
    EXPECT_EQ(f.results(1), before);
    EXPECT_EQ(f.w->calc.unitconc, 7);
}

TEST(FluxChamber, NoWaterPassesThrough) {
    Chamber f;
    f.w->project.units[1].wflow = 0;
    f.results(1).uwflow = 0;
    f.w->calc.resultlist[185] = 9;
    f.run();
    EXPECT_FLOAT_EQ(f.results(1).area, 2);
    EXPECT_EQ(f.results(1).feunit, 0);
    EXPECT_FLOAT_EQ(f.results(1).cout, 0.1f);
    EXPECT_EQ(f.w->calc.resultlist[185], 0);
    EXPECT_EQ(f.boxes(), 1u); // no water flow: the loading message
}

// The aqueous layer against the independent working.
TEST(FluxChamber, SurfaceLayer) {
    Chamber f;
    f.details();
    f.run();
    EXPECT_NEAR(f.fe(), 0.291044404906, 1e-7);
    EXPECT_NEAR(f.w->calc.unitconc, 1.5e-4, 1e-15);
    EXPECT_TRUE(f.hasline("  Equilibrium air flux (g/s) " + fmtnum(0.00918119332266)));
    EXPECT_TRUE(f.hasline("The instantaneous rate at end of time is " + fmtnum(5.05223878276e-05)));
    EXPECT_TRUE(f.hasline("The average rate based on specified area is " + fmtnum(0.000101057085037)));
    EXPECT_TRUE(f.hasline("The fraction removed from the defined zone (10. cm ) is " + fmtnum(0.291044404906)));
    EXPECT_TRUE(f.hasline("The area specified for the unit is  20000 cm2."));
    EXPECT_TRUE(f.hasline("Air fraction in soil     .2"));
    EXPECT_TRUE(f.hasline("Water fraction in soil  0.2000   1"));
    EXPECT_TRUE(f.hasline("fraction compound in air in combined soil          " + fmtnum(0.225497745 / 1.225497745)));
    // No biodegradation: the very long term bioremoval is close to 0 (1 less
    // the long-term share 0.1878 + 0.811 x_b / (1 + x_b) of an x_b of 1e14).
    EXPECT_TRUE(f.hasline("The very long term bioremoval fraction is .0012"));
    EXPECT_EQ(f.boxes(), 0u);
}

TEST(FluxChamber, Substitutes) {
    // Days 0 shows 0.25; a Henry's law of 0 uses the floor of the gas share,
    // and no chamber air gives no equilibrium flux.
    Chamber f;
    f.parm(7) = 0;
    f.parm(12) = 0;
    f.compound(4, 78, 1.0e-5f, 0.09f, 0);
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("The time between applications is estimated as  .25 days."));
    EXPECT_TRUE(f.hasline("  Equilibrium air flux (g/s) 0."));
    EXPECT_GT(f.fe(), 0);
    // A carbon fraction not given counts as none.
    EXPECT_TRUE(f.hasline("organic carbon          0.0000   0."));
}

// An oily layer without water volume, of a compound without vapour
// pressure: no gas share, so its floor 0.0002106 holds; the oil's molecular
// weight 0 is taken as 180 with a note.
TEST(FluxChamber, OilyLayerAtTheGasShareFloor) {
    Chamber f;
    f.w->project.units[1].oil = 50;
    f.parm(4) = 0.3;
    f.parm(5) = 0.3;
    f.details();
    f.run();
    EXPECT_NEAR(f.fe(), 0.0648407527863, 1e-8);
    EXPECT_EQ(f.parm(6), 180);
    EXPECT_TRUE(f.hasline("Mwt not specified. Molecular weight of 180 assumed."));
    EXPECT_TRUE(f.hasline("  Equilibrium air flux (g/s) 0."));
}

// The switch with step lines writes the test report and keeps the carbon
// fraction; without step lines the analysis runs.
TEST(FluxChamber, TestReport) {
    Chamber f;
    f.parm(14) = 1;
    f.w->calc.solidscarbon = 0.3f;
    f.w->calc.unitfe = 0.77;
    f.details();
    f.run();
    int table = 0;
    for (const std::string& l : f.lines())
        if (l.starts_with("Wind speed ")) ++table;
    EXPECT_EQ(table, 10);
    EXPECT_TRUE(f.hasline("Wind speed 0.15 m/s.  fraction air resistance "));
    EXPECT_TRUE(f.hasline("Wind speed 5.7665 m/s."));
    // No step lines inside the table: the one gas-film line is of the unit's
    // own wind, after it.
    EXPECT_EQ(f.count("kg is estimated as"), 1);
    EXPECT_TRUE(f.hasline("Concentration in gas (g/m3)"));
    EXPECT_EQ(f.w->report.printdetails, 1);
    EXPECT_EQ(f.w->calc.solidscarbon, 0.3f);
    EXPECT_EQ(f.fe(), 0.77); // the test stores nothing

    Chamber g;
    g.parm(14) = 1;
    g.run();
    EXPECT_NEAR(g.fe(), 0.291044404906, 1e-7);
}

TEST(FluxChamber, LoadingMessageOncePerCalculation) {
    Chamber f;
    f.parm(9) = 0;
    for (int pass = 0; pass < 3; ++pass) f.run();
    EXPECT_EQ(f.boxes(), 1u);
    EXPECT_EQ(f.w->headless.messages.shown[0].text, "set waste flow and loading (9)  defaults of 1 are used.");
    // A batch run logs it instead.
    Chamber g;
    std::vector<std::string> logged;
    g.w->batchlog = [&](const std::string& t) { logged.push_back(t); };
    g.parm(9) = 0;
    g.run();
    EXPECT_EQ(g.boxes(), 0u);
    EXPECT_EQ(logged.size(), 1u);
}

// Water flow 0 with the switch on and no step lines: the composition has no
// value; its lines show 0 and no fraction is stored.
TEST(FluxChamber, NoWaterWithTheSwitch) {
    Chamber f;
    f.parm(14) = 1;
    f.w->project.units[1].wflow = 0;
    f.results(1).uwflow = 0;
    f.w->calc.unitfe = 0.5;
    f.run();
    EXPECT_EQ(f.fe(), 0.5);
}

TEST(FluxChamber, FluxBranchesAndLimits) {
    // Short time below tau = 0.213, the long-time form from it on.
    const double De = 0.01, fa = 0.02, d = 10, k = De * fa / (d * d); // k = 2e-6
    const double t213 = 0.213 / k;
    const double longtime = zoneflux(1e-3, d, De, fa, 0.2, 1, t213, 1e20);
    EXPECT_NEAR(longtime, 2 * k * 1e-3 * std::exp(-2.4674000736 * 0.213), 1e-18);
    const double shorttime = zoneflux(1e-3, d, De, fa, 0.2, 1, t213 * (1 - 1e-9), 1e20);
    EXPECT_NEAR(shorttime, 1e-4 / (std::sqrt(3.141592 * t213 / (De * fa)) + 0.2 / 0.02), 1e-15);
}

// Concentrations of 1e6 ppm or more are the whole phase: the mole fraction
// stays within 0 and 1, and so the equilibrium flux within that of the pure
// compound (M K Qc 273.16 / (22.4 (T + 273.16)) / 60).
TEST(FluxChamber, ConcentrationsAtMostTheWholePhase) {
    Chamber f;
    f.results(1).cin = 5000; // 5 kg/s in 1 L/s of water
    f.parm(9) = 100;
    f.details();
    f.run();
    const double pure = 78 * 305.5525 * 5 * 273.16 / (22.4 * (25 + 273.16)) / 60;
    double flux = -1;
    for (const std::string& line : f.lines())
        if (line.starts_with("  Equilibrium air flux (g/s) ")) flux = std::stod(line.substr(29));
    EXPECT_GE(flux, 0);
    EXPECT_LE(flux, pure * 1.0001);
}

// Oil and solids above the water flow form no water: no negative water
// share, volume or concentration in the report.
TEST(FluxChamber, NoNegativeWater) {
    Chamber f;
    f.w->project.units[1].oil = 700;    // g/s, with 1000 g/s of water
    f.w->project.units[1].solids = 600;
    f.details();
    f.run();
    for (const std::string& line : f.lines()) {
        for (const char* label : {"Water fraction in soil  ", "Concentration of compound in water phase (mg/L)    "}) {
            if (!line.starts_with(label)) continue;
            std::istringstream values(line.substr(std::string(label).size()));
            double v = 0;
            while (values >> v) EXPECT_GE(v, 0) << line;
        }
    }
    EXPECT_TRUE(std::isfinite(f.fe()));
}

} // namespace
} // namespace tarven::testing
