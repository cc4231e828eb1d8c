// The oily mix tank. Expected numbers come from mixedfate_reference.py beside
// this file (OILY and its variants).
#include "core/columnline.h"
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "treatment/mixedfate.h"
#include "treatment/oilymixtank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

void runoily(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    oilymixtankmodel(e, unit);
}

// 10 m x 5 m x 2 m, 10 L/s carrying 0.1 g/s and 10 g/s of oil, two 10-hp
// aerators over 20 m2 each, 0.05 m3/s of air, open, completely mixed.
void oilytank(TreatmentWorld& w, float oil = 10) {
    w.unit(1, 24, 0.1f, 10.0f).oil = oil;
    w.parms({{2, 25}, {3, 10}, {4, 5}, {5, 2}, {6, 20}, {7, 2}, {8, 10}, {9, 60}, {10, 1200}, {11, 0.83},
             {12, 0.83}, {13, 0}, {14, 0}, {15, 0.05}, {16, 0}, {17, 0}, {18, 0}, {19, 7}});
}

TEST(OilyMixTank, OpenTankAgainstTheIndependentWorking) {
    auto w = makeTreatmentWorld();
    oilytank(*w);
    runmodelfinite(*w, 1, runoily);
    const resultrec& r = w->results(1);
    const auto& rl = w->calc.resultlist;
    EXPECT_NEAR(rl[178], 0.00434695050472, 2e-6 * 0.00434695050472);
    EXPECT_NEAR(w->calc.unitconc, 0.421467367774, 2e-6 * 0.421467367774);
    EXPECT_NEAR(rl[180], 0.916048893533, 2e-6 * 0.916048893533);
    EXPECT_NEAR(rl[181], 0.0418043696898, 2e-6 * 0.0418043696898);
    EXPECT_NEAR(rl[179], 7.33354094961, 2e-6 * 7.33354094961);
    EXPECT_NEAR(r.feunit, 0.957853263223, 2e-6 * 0.957853263223);
    EXPECT_EQ(r.fbio, 0.0f); // no biomass in the mixed mode
    EXPECT_EQ(rl[186], 0.0);
    EXPECT_EQ(r.area, 50.0f);
    EXPECT_EQ(r.srcheight, 2.0f);
    EXPECT_EQ(r.bios, 0.0f);
    EXPECT_EQ(w->calc.controleff, 0.0);
    EXPECT_EQ(r.yout, 0.0f); // an open tank has no vent gas
    EXPECT_EQ(r.ventgas, 0.0f);
    // The unit's own loads do not count in what enters it.
    EXPECT_EQ(w->calc.inletsolids, 0.0);
}

TEST(OilyMixTank, InletSolidsInMilligramsPerHour) {
    auto w = makeTreatmentWorld();
    unitrec& up = w->project.units[2];
    up.type = 23;
    up.endunit = 1;
    up.solids = 0.5f;
    up.sludge = 0.25f;
    up.oil = 2;
    up.dissol = 9; // not suspended
    w->project.unitcount = 2;
    oilytank(*w);
    runmodelfinite(*w, 1, runoily);
    EXPECT_NEAR(w->calc.inletsolids, 3600000.0 * 2.75, 1e-6);
}

TEST(OilyMixTank, MostlyOilTakesAFivePerCentAqueousPhase) {
    auto w = makeTreatmentWorld();
    oilytank(*w, 9700); // 9700 g/s in 10 L/s: fo = 0.97
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runoily);
    const auto lines = reportedlines(w->report);
    const auto has = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) != lines.end(); };
    EXPECT_TRUE(has("Oily material, assume 5% aqueous phase for partitioning.")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("The fraction of the content as oil .97"));
    // a = (1 - R5 / (R5 + 1)) / 0.05 with R5 = 0.95 x 10^2.13 / 0.05.
    const double K = std::pow(10.0, 2.13);
    const double R5 = 0.95 * K / 0.05;
    const double a = (1 - R5 / (R5 + 1)) / 0.05;
    EXPECT_TRUE(has("Oil corrected Henry's law constant = " + maskfigure(55555 * a * 5.5e-3, "#.####e+00") + " (y/x)"));
    EXPECT_NEAR(w->results(1).feunit, 0.260981554705, 2e-6 * 0.260981554705);
}

TEST(OilyMixTank, CoverWithoutSweepLeavesOnlyTheAirAndKeepsTheOverallCoefficient) {
    auto w = makeTreatmentWorld();
    oilytank(*w);
    w->parms({{17, 1}, {16, 0.5}});
    runmodelfinite(*w, 1, runoily);
    // The air blown through the water goes to the vent gas at the water
    // temperature: 0.05 m3/s = 50000 cm3/s at 25 C.
    EXPECT_EQ(w->results(1).ventgas, 50000.0f);
    EXPECT_EQ(w->results(1).gastemp, 25.0f);
    const auto& rl = w->calc.resultlist;
    for (int s = 172; s <= 177; ++s) EXPECT_EQ(rl[static_cast<std::size_t>(s)], 1e-20) << s;
    EXPECT_NEAR(rl[178], 0.00434695050472, 2e-6 * 0.00434695050472);
    EXPECT_EQ(w->calc.controleff, 0.5);
    EXPECT_LT(rl[180], 1e-12); // practically nothing through the surface
    EXPECT_GT(rl[181], 0.0);
    // The headspace leaves with the air: its mole fraction from the load
    // that passed the device, Q C fe / (air x c_air x MW).
    const double cair = (1 / 0.0224) * 273 / 298;
    EXPECT_NEAR(w->results(1).yout, 0.01 * 10 * w->calc.unitfe / (0.05 * cair * 78.11), 1e-9);
}

TEST(OilyMixTank, ControlDeviceCodeBelowMinusOneCapturesEverything) {
    auto w = makeTreatmentWorld();
    oilytank(*w);
    w->parms({{17, -2}});
    runmodelfinite(*w, 1, runoily);
    EXPECT_EQ(w->calc.controleff, 1.0);
    EXPECT_EQ(w->results(1).eunit, 0.0f);
    EXPECT_EQ(w->calc.unitfe, 0.0);
    EXPECT_EQ(w->results(1).yout, 0.0f);
}

TEST(OilyMixTank, NoWaterFlowOfItsOwnStoresAnEmptyResult) {
    auto w = makeTreatmentWorld();
    oilytank(*w);
    w->project.units[1].wflow = 0;
    w->calc.resultlist[185] = 7;
    runmodelfinite(*w, 1, runoily);
    const resultrec& r = w->results(1);
    EXPECT_EQ(r.feunit, 0.0f);
    EXPECT_EQ(r.fbio, 0.0f);
    EXPECT_EQ(r.e, 0.0f);
    EXPECT_EQ(r.cout, 0.1f);
    EXPECT_EQ(w->calc.resultlist[185], 0.0);
}

// A tank without volume emits and degrades nothing: the 0.1 g/s that enter
// pass on, what an earlier pass left is not shown, and the run says once
// which unit has no volume.
TEST(OilyMixTankFaults, NoVolumePassesItsLoadOnAndSaysSoOnce) {
    for (const int element : {3, 4, 5}) {
        SCOPED_TRACE(element);
        auto w = makeTreatmentWorld();
        oilytank(*w);
        w->parms({{element, 0}});
        w->results(1).cout = 0.125f; // what a previous pass left
        for (int pass = 0; pass < 2; ++pass) runmodelfinite(*w, 1, runoily);
        const resultrec& r = w->results(1);
        EXPECT_FLOAT_EQ(r.cout, 0.1f);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.fbio, 0.0f);
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        const std::string& text = w->headless.messages.shown.front().text;
        EXPECT_NE(text.find("Unit 1 has no volume"), std::string::npos) << text;
        EXPECT_NE(text.find("its load passes on unchanged"), std::string::npos) << text;
    }
}

TEST(OilyMixTankFaults, FlowModeTwoIsPlugFlow) {
    auto plug = [](double mode) {
        auto w = makeTreatmentWorld();
        oilytank(*w);
        w->parms({{13, mode}});
        runmodelfinite(*w, 1, runoily);
        return w->results(1);
    };
    const resultrec one = plug(1), two = plug(2);
    EXPECT_GT(one.feunit, 0.5f);
    EXPECT_EQ(two.feunit, one.feunit);
    EXPECT_EQ(two.cout, one.cout);
}

} // namespace
} // namespace tarven::testing
