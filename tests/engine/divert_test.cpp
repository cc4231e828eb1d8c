// The compound leaving a settling impoundment through its diversions, and the
// diversions' inlets taken off a unit's outflow.
#include "enginefixture.h"

#include "engine/divert.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

// Impoundment 3 (type 36, settling on) with cin 2 g/s, fsludge and fsolids
// 0.1 each, foil 0.2, its own wflow 3 L/s.
std::unique_ptr<EngineWorld> impoundment() {
    auto w = makeWorld();
    unitrec& u = w->unit(3, 36, 3);
    u.csectl = 1;
    u.wflow = 3;
    resultrec& r = w->results(3);
    r.cin = 2;
    r.fsludge = 0.1f;
    r.fsolids = 0.1f;
    r.foil = 0.2;
    return w;
}

unitrec& diversion(EngineWorld& w, int n, int type, float wflow, int slot) {
    unitrec& d = w.unit(n, type, 4);
    d.wflow = wflow;
    w.results(3).divslots[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(n);
    return d;
}

void expectShares(const DivertShares& s, double withoil, double kept, double inwater, double diverted) {
    EXPECT_NEAR(s.withoil, withoil, 1e-6);
    EXPECT_NEAR(s.sludgekept, kept, 1e-6);
    EXPECT_NEAR(s.inwater, inwater, 1e-6);
    EXPECT_NEAR(s.sludgediverted, diverted, 1e-6);
}

TEST(DivertSlots, OnlyASettlingImpoundmentQualifies) {
    for (auto [type, csectl] : {std::pair{21, 1.0f}, std::pair{36, 0.0f}, std::pair{36, 0.999f}}) {
        auto w = impoundment();
        w->project.units[3].type = static_cast<std::uint8_t>(type);
        w->project.units[3].csectl = csectl;
        expectShares(divertslots(w->project, w->calc, 3), 0, 0, 0, 0);
    }
}

TEST(DivertSlots, WithoutDiversionsTheSorbedCompoundStays) {
    auto w = impoundment();
    // 2 x (0.1 + 0.1) = 0.4 g/s
    expectShares(divertslots(w->project, w->calc, 3), 0, 0.4, 0, 0);
}

TEST(DivertSlots, OneWaterDiversion) {
    // Q = 1, M = 0, W = 1, T = 1 + 3 = 4, share 0.25, kept 0.75:
    // kept 0.75 x 2 x 0.2 = 0.3, diverted 0.1, in water 1/4 x 2 = 0.5,
    // with oil 1/4 x 2 x 0.2 = 0.1.
    auto w = impoundment();
    diversion(*w, 10, 47, 1, 1);
    expectShares(divertslots(w->project, w->calc, 3), 0.1, 0.3, 0.5, 0.1);
}

TEST(DivertSlots, TwoDiversionsEachTakeTheShareOfTheirOwnFlow) {
    // Two 1 L/s diversions, own flow 2 L/s: T = 4, each takes 1/4, so half of
    // the sorbed compound stays (0.2 of 0.4); in water (2/4) x 2 = 1.
    auto w = impoundment();
    w->project.units[3].wflow = 2;
    diversion(*w, 10, 47, 1, 1);
    diversion(*w, 11, 48, 1, 2);
    expectShares(divertslots(w->project, w->calc, 3), 2.0 / 4 * 2 * 0.2, 0.2, 1, 0.2);
}

TEST(DivertSlots, ASolidsDiversionTakesItsOwnFraction) {
    for (float flow : {0.0f, 1.0f, 50.0f}) {
        auto w = impoundment();
        diversion(*w, 10, 49, flow, 1).rsv5 = 0.3f;
        const DivertShares s = divertslots(w->project, w->calc, 3);
        EXPECT_NEAR(s.sludgekept, 0.7 * 0.4, 1e-6) << flow;
        EXPECT_NEAR(s.sludgediverted, 0.3 * 0.4, 1e-6) << flow;
    }
}

TEST(DivertSlots, MoreSolidsThanWaterLeaveFivePerCentOfTheFlowAsWater) {
    // Q = 1 L/s but 1.5 kg/s of oil, solids and biomass: W = 0.05 x 1, over
    // the water W + 3 L/s of the unit's own.
    auto w = impoundment();
    unitrec& d = diversion(*w, 10, 47, 1, 1);
    d.oil = 500;
    d.solids = 600;
    d.sludge = 400;
    EXPECT_NEAR(divertslots(w->project, w->calc, 3).inwater, 0.05 / 3.05 * 2, 1e-9);
}

TEST(DivertSlots, EachDiversionKeepsItsOwnFivePerCentOfWater) {
    // Two 1 L/s diversions, one carrying 1.5 kg/s of solids, the other
    // none: each is floored on its own, as the stream balance floors it,
    // 0.05 + 1 L/s of water beside the unit's 3 (on their total the solids
    // would take 0.5 L/s off the clean diversion's water).
    auto w = impoundment();
    diversion(*w, 10, 47, 1, 1).solids = 1500;
    diversion(*w, 11, 47, 1, 2);
    EXPECT_NEAR(divertslots(w->project, w->calc, 3).inwater, 1.05 / 4.05 * 2, 1e-9);
}

TEST(DivertSlots, TheDissolvedCompoundGoesWithTheShareOfTheWater) {
    // The unit's own 3 L/s carry 600 g/s of oil, solids and biomass: 2.4 L/s
    // of water beside the diversion's 1; in water 1 / 3.4 x 2 (over the
    // whole flow, 1 / 4 x 2, the stream balance handed the diversion more
    // than the model took off). The flow shares stay 1 / 4.
    auto w = impoundment();
    unitrec& u = w->project.units[3];
    u.oil = 100;
    u.solids = 300;
    u.sludge = 200;
    diversion(*w, 10, 47, 1, 1);
    expectShares(divertslots(w->project, w->calc, 3), 0.1, 0.3, 2 / 3.4, 0.1);
    // Oil, solids and biomass beyond the flow leave 5 per cent of it as water.
    u.solids = 3000;
    EXPECT_NEAR(divertslots(w->project, w->calc, 3).inwater, 1 / 1.15 * 2, 1e-6);
}

TEST(DivertSlots, AThirdSlotCountsOnlyInTheTotals) {
    auto w = impoundment();
    diversion(*w, 10, 47, 1, 1);
    diversion(*w, 11, 47, 1, 3); // slot 2 empty
    expectShares(divertslots(w->project, w->calc, 3), 0.1, 0.3, 0.5, 0.1);
    // The totals take every slot's inlet: 5 - 1 - 0.5 = 3.5.
    w->results(3).cout = 5;
    w->results(10).cin = 1;
    w->results(11).cin = 0.5f;
    diverttotals(w->calc, 3);
    EXPECT_FLOAT_EQ(w->results(3).cout, 3.5f);
    EXPECT_FLOAT_EQ(w->results(3).cline, 3.5f);
}

TEST(DivertSlots, SharesAboveTheWholeKeepNothing) {
    auto w = impoundment();
    diversion(*w, 10, 49, 0, 1).rsv5 = 0.8f;
    diversion(*w, 11, 49, 0, 2).rsv5 = 0.7f;
    expectShares(divertslots(w->project, w->calc, 3), 0, 0, 0, 0.4);
}

TEST(DivertTotals, WithoutDiversionsTheOutflowStays) {
    auto w = impoundment();
    w->results(3).cout = 5;
    w->results(3).cline = 1;
    diverttotals(w->calc, 3);
    EXPECT_EQ(w->results(3).cout, 5);
    EXPECT_EQ(w->results(3).cline, 5);
}

TEST(DivertTotals, SlotsThatNameNoUnitAndUnitsBeyondTheRecordsAreSkipped) {
    auto w = impoundment();
    w->results(3).cout = 5;
    w->results(3).divslots = {0, 999, -4, 10};
    w->results(10).cin = 1;
    diverttotals(w->calc, 3);
    EXPECT_EQ(w->results(3).cout, 4);
    diverttotals(w->calc, 402);
    diverttotals(w->calc, -1);
    expectShares(divertslots(w->project, w->calc, 402), 0, 0, 0, 0);
}

} // namespace
} // namespace tarven::testing
