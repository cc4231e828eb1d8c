// The oil, solids, biomass, dissolved-solids, NOC and SOC loads carried
// through networks built in code, after the water routing has filled the
// diversion slots and water flows.
#include "enginefixture.h"

#include "engine/gaslinks.h"
#include "engine/loads.h"
#include "engine/water.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarven::testing {
namespace {

struct Net {
    std::unique_ptr<EngineWorld> w = makeWorld();

    unitrec& unit(int n, int type, int end) { return w->unit(n, type, end); }
    unitrec& diversion(int n, int type, int start, int end) {
        unitrec& d = w->unit(n, type, end);
        d.startunit = static_cast<std::int16_t>(start);
        return d;
    }
    // Waste k of `flow` L/s into unit u.
    wasterec& waste(int u, int k, float flow, const char* code = "") {
        wasterec& x = w->project.wastes[static_cast<std::size_t>(k)];
        x.flow = flow;
        x.code = code;
        unitrec& r = w->project.units[static_cast<std::size_t>(u)];
        (r.waste == 0 ? r.waste : r.waste2) = static_cast<std::int16_t>(k);
        return x;
    }
    const unitrec& u(int n) const { return w->project.units[static_cast<std::size_t>(n)]; }
    resultrec& r(int n) { return w->results(n); }
    template <class F>
    void run(F routing) {
        Engine e = w->engine();
        waterflows(e);
        routing(e);
    }
    void all() {
        run([](Engine& e) {
            oilflows(e);
            solidsflows(e);
            dissolvedflows(e);
            nocflows(e);
            socflows(e);
        });
    }
};

TEST(LoadRouting, WithoutDiversionsEachUnitCarriesEveryChainThroughIt) {
    // 1 -> 2 -> exit 3, and 4 -> 3. Unit 1: 2 L/s at 500 ppm oil (1 g/s);
    // unit 4: 1 L/s at 100 ppm (0.1 g/s).
    Net n;
    n.unit(1, 21, 2);
    n.unit(2, 21, 3);
    n.unit(3, 46, 3);
    n.unit(4, 21, 3);
    n.waste(1, 1, 2).oil = 500;
    n.waste(4, 2, 1).oil = 100;
    n.all();
    EXPECT_FLOAT_EQ(n.u(1).oil, 1);
    EXPECT_FLOAT_EQ(n.u(2).oil, 1);
    EXPECT_FLOAT_EQ(n.u(3).oil, 1.1f);
    EXPECT_FLOAT_EQ(n.u(4).oil, 0.1f);
}

TEST(LoadRouting, AGasStreamBringsNoLoad) {
    Net n;
    n.unit(1, 21, 2);
    n.unit(2, 46, 2);
    wasterec& gas = n.waste(1, 1, 2, "GAS");
    gas.oil = 20000; // its water vapour
    gas.solids = 50;
    n.all();
    EXPECT_EQ(n.u(2).oil, 0);
    EXPECT_EQ(n.u(2).solids, 0);
}

// Unit 1 (type `type`) passed by 10 g/s of oil (20 L/s at 500 ppm), ending at
// the exit 2; the oil diversion 3 with rsv5 0.4 starts there and ends at the
// exit 4.
Net oilDiversion(int type) {
    Net n;
    n.unit(1, type, 2);
    n.unit(2, 46, 2);
    n.unit(4, 46, 4);
    n.diversion(3, 48, 1, 4).rsv5 = 0.4f;
    n.waste(1, 1, 20).oil = 500;
    return n;
}

TEST(LoadRouting, AnOilDiversionTakesItsFractionAndCarriesItAfterThePasses) {
    Net n = oilDiversion(21);
    n.run(oilflows);
    EXPECT_FLOAT_EQ(n.u(1).oil, 6);
    EXPECT_FLOAT_EQ(n.u(2).oil, 6);
    EXPECT_FLOAT_EQ(n.u(3).oil, 4);
    EXPECT_FLOAT_EQ(n.u(4).oil, 4);
    EXPECT_EQ(n.r(3).divload, 0);
}

TEST(LoadRouting, AnOilDiversionWhoseLineEndsAtItselfCountsItsOilOnce) {
    // 10 g/s of oil; the diversion takes 0.4 into a line that ends at the
    // diversion: 6 at the exit and 4 held there, 10 in all (before, the
    // diversion was walked again and counted 8).
    Net n;
    n.unit(1, 21, 2);
    n.unit(2, 46, 2);
    n.diversion(3, 48, 1, 3).rsv5 = 0.4f;
    n.waste(1, 1, 20).oil = 500;
    n.run(oilflows);
    EXPECT_FLOAT_EQ(n.u(2).oil, 6);
    EXPECT_FLOAT_EQ(n.u(3).oil, 4);
}

TEST(LoadRouting, AnOilSeparatorsDepthGivesTheShare) {
    for (int type : {33, 39}) {
        Net n = oilDiversion(type);
        n.w->project.units[1].depth = 0.7f;
        n.run(oilflows);
        EXPECT_FLOAT_EQ(n.u(1).oil, 3) << type;
        EXPECT_FLOAT_EQ(n.u(4).oil, 7) << type;
    }
}

TEST(LoadRouting, SharesAboveTheWholeAreScaledSoNothingNegativeGoesOn) {
    Net n = oilDiversion(21);
    n.w->project.units[3].rsv5 = 0.6f;
    n.diversion(5, 48, 1, 4).rsv5 = 0.6f;
    n.run(oilflows);
    EXPECT_FLOAT_EQ(n.u(1).oil, 0);
    EXPECT_FLOAT_EQ(n.u(3).oil, 5);
    EXPECT_FLOAT_EQ(n.u(5).oil, 5);
    EXPECT_FLOAT_EQ(n.u(4).oil, 10);
    EXPECT_EQ(n.w->headless.messages.shown.size(), 1u);
}

TEST(LoadRouting, AWaterDiversionTakesItsShareOfTheWaterOfEveryLoad) {
    // Unit 1 (an aerated basin growing 0.4 g/s of biomass) gets 4 L/s; the
    // water diversion 3 takes a quarter (1 L/s of the unit's own 3) to the exit 4.
    Net n;
    n.unit(1, 24, 2);
    n.unit(2, 46, 2);
    n.unit(4, 46, 4);
    n.diversion(3, 47, 1, 4).rsv4 = 0.25f;
    wasterec& x = n.waste(1, 1, 4);
    x.oil = 250;       // 1 g/s
    x.solids = 500;    // 2 g/s
    x.dissolved = 100; // 0.4 g/s
    n.r(1).bios = 0.4f;
    n.all();
    EXPECT_FLOAT_EQ(n.u(1).wflow, 3);
    EXPECT_FLOAT_EQ(n.u(3).wflow, 1);
    for (auto [field, total] : {std::pair{&unitrec::oil, 1.0f}, std::pair{&unitrec::solids, 2.0f},
                                std::pair{&unitrec::sludge, 0.4f}, std::pair{&unitrec::dissol, 0.4f}}) {
        EXPECT_FLOAT_EQ(n.u(1).*field, 0.75f * total);
        EXPECT_FLOAT_EQ(n.u(4).*field, 0.25f * total);
    }
}

// Unit 1 passed by 12 L/s with a sludge line (solids diversion 3, 2 L/s
// taking 0.9 of the solids) or a skimmer line (oil diversion 3, 2 L/s taking
// 0.6 of the oil), and a water diversion 4 taking 0.1 of the 10 L/s that
// line leaves. The water diversion carries the water's share of what the
// set share leaves: 1 of the 10 L/s of water. Before, it took 1/12 of the
// whole load beside the set share, as if its water were as laden as the
// sludge's or the oil's. Dissolved solids go with all the water; the load
// of the other kind by flow among all lines.
TEST(LoadRouting, AWaterDiversionBesideASetShareCarriesTheWatersShareOfWhatItLeaves) {
    struct Case {
        int type;
        float set;
        float unitrec::*field; // the load the line takes its set share of
        float unitrec::*other;
    } cases[] = {{49, 0.9f, &unitrec::solids, &unitrec::oil}, {48, 0.6f, &unitrec::oil, &unitrec::solids}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Net n;
        n.unit(1, 21, 2);
        n.unit(2, 46, 2);
        n.unit(5, 46, 5);
        n.unit(6, 46, 6);
        unitrec& line = n.diversion(3, c.type, 1, 5);
        line.twastef = 2;
        line.rsv5 = c.set;
        n.diversion(4, 47, 1, 6).rsv4 = 0.1f;
        wasterec& x = n.waste(1, 1, 12);
        x.oil = 100;       // 1.2 g/s
        x.solids = 100;    // 1.2 g/s
        x.dissolved = 100; // 1.2 g/s
        n.all();
        ASSERT_FLOAT_EQ(n.u(3).wflow, 2);
        ASSERT_FLOAT_EQ(n.u(4).wflow, 1);
        ASSERT_FLOAT_EQ(n.u(1).wflow, 9);
        const double left = 1.2 * (1 - c.set);
        EXPECT_NEAR(n.u(3).*c.field, 1.2 * c.set, 1e-6);
        EXPECT_NEAR(n.u(6).*c.field, 0.1 * left, 1e-6);
        EXPECT_NEAR(n.u(2).*c.field, 0.9 * left, 1e-6);
        for (float unitrec::*by : {c.other, &unitrec::dissol}) {
            EXPECT_NEAR(n.u(5).*by, 1.2 * 2 / 12, 1e-6);
            EXPECT_NEAR(n.u(6).*by, 1.2 * 1 / 12, 1e-6);
            EXPECT_NEAR(n.u(2).*by, 1.2 * 9 / 12, 1e-6);
        }
        EXPECT_TRUE(n.w->headless.messages.shown.empty()) << "nothing is scaled";
    }
}

TEST(LoadRouting, AUnitRemovesItsShareOfTheDissolvedSolids) {
    Net n;
    n.unit(1, 21, 2);
    n.unit(2, 46, 2);
    n.waste(1, 1, 8).dissolved = 1000; // 8 g/s
    n.r(1).fdissol = 0.25f;
    n.run(dissolvedflows);
    EXPECT_FLOAT_EQ(n.u(1).dissol, 6);
    EXPECT_FLOAT_EQ(n.u(2).dissol, 6);
}

TEST(LoadRouting, BiomassIsCarriedInGramsPerSecondFromTheUnitsThatGrowIt) {
    for (int type : {24, 26, 28, 29, 30, 36, 38, 52, 58, 21}) {
        Net n;
        n.unit(1, type, 2);
        n.unit(2, 21, 3);
        n.unit(3, 46, 3);
        n.r(1).bios = 0.5f;
        n.run(solidsflows);
        const float expected = type == 21 ? 0.0f : 0.5f;
        EXPECT_FLOAT_EQ(n.u(1).sludge, expected) << type;
        EXPECT_FLOAT_EQ(n.u(3).sludge, expected) << type;
    }
}

TEST(LoadRouting, ANegativeBiomassLoadGoesNowhere) {
    Net n;
    n.unit(1, 24, 2);
    n.unit(2, 46, 2);
    n.unit(4, 46, 4);
    n.diversion(3, 47, 1, 4).rsv4 = 0.5f;
    n.waste(1, 1, 2);
    n.r(1).bios = -0.3f;
    n.run(solidsflows);
    EXPECT_EQ(n.u(1).sludge, 0);
    EXPECT_EQ(n.u(3).sludge, 0);
    EXPECT_EQ(n.u(3).dp, 0);
    EXPECT_EQ(n.u(4).sludge, 0);
}

TEST(LoadRouting, SolidsDiversionsTakeTheirFractionOrTheClarifiersUnderflow) {
    struct Case {
        int type;
        float cmdrop, depth;
        float taken;
    } cases[] = {{21, 0, 0, 0.3f}, {25, 0.8f, 0, 0.8f}, {40, 0, 0, 0.3f}, {39, 0.8f, 0.6f, 0.6f}, {32, 0.9f, 0.6f, 0.9f}};
    for (const Case& c : cases) {
        Net n;
        unitrec& a = n.unit(1, c.type, 2);
        a.cmdrop = c.cmdrop;
        n.unit(2, 46, 2);
        n.unit(4, 46, 4);
        unitrec& d = n.diversion(3, 49, 1, 4);
        d.rsv5 = 0.3f;
        d.depth = c.depth;
        n.waste(1, 1, 10).solids = 100; // 1 g/s
        n.run(solidsflows);
        EXPECT_FLOAT_EQ(n.u(4).solids, c.taken) << c.type;
        EXPECT_FLOAT_EQ(n.u(1).solids, 1 - c.taken) << c.type;
    }
}

// A clarifier's settled solids leave by its sludge lines in the shares
// their set flows give: the settled share 0.8 of the 1 g/s of solids and
// 0.5 g/s of biomass passing clarifier 1 (from basin 6), split among diversions 3 and 5 by
// their flows (each sludge line whatever its own fraction; alike where none
// carries water). Before, each line took all of the settled share, 1.6
// together, scaled down to the whole of the solids with a note.
TEST(LoadRouting, AClarifiersSettledSolidsLeaveByItsSludgeLinesInTheShareOfTheirFlows) {
    struct Case {
        int type;
        float flow3, flow5;
        double share3, share5; // of what passes the clarifier
    } cases[] = {
        {25, 15, 0.5f, 0.8 * 15 / 15.5, 0.8 * 0.5 / 15.5},
        {32, 15, 0, 0.8, 0},
        {40, 0, 2, 0, 0.8},
        {25, 0, 0, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.flow3) + " and " + std::to_string(c.flow5));
        Net n;
        n.unit(1, c.type, 2).cmdrop = 0.8f;
        n.unit(2, 46, 2);
        n.unit(4, 46, 4);
        unitrec& d3 = n.diversion(3, 49, 1, 4);
        d3.twastef = c.flow3;
        d3.rsv5 = 0.95f;
        unitrec& d5 = n.diversion(5, 49, 1, 4);
        d5.twastef = c.flow5;
        d5.rsv5 = 0.04f;
        n.unit(6, 24, 1); // a basin above the clarifier grows the biomass
        n.r(6).bios = 0.5f;
        n.waste(6, 1, 20).solids = 50; // 1 g/s
        n.run(solidsflows);
        EXPECT_NEAR(n.u(3).solids, c.share3, 1e-6);
        EXPECT_NEAR(n.u(5).solids, c.share5, 1e-6);
        EXPECT_NEAR(n.u(3).sludge, 0.5 * c.share3, 1e-6);
        EXPECT_NEAR(n.u(5).sludge, 0.5 * c.share5, 1e-6);
        EXPECT_NEAR(n.u(1).solids, 0.2, 1e-6);
        EXPECT_NEAR(n.u(1).sludge, 0.1, 1e-6);
        EXPECT_NEAR(n.u(4).solids + n.u(2).solids, 1, 1e-6);
        EXPECT_TRUE(n.w->headless.messages.shown.empty()) << "nothing is scaled";
    }
}

TEST(LoadRouting, ARecycleCarriesEveryLoadAtItsSteadyState) {
    // 1 aerated basin -> 2 -> exit 3; the water diversion 4 sends the share f
    // of what passes unit 2 back to the basin. The basin's own loads S enter
    // the round, S / (1 - f) goes round it, f S / (1 - f) through the
    // diversion, and S leaves: nothing stays held in the diversion, also
    // where 200 routing passes let most of it go round (0.999^200 = 0.82).
    const struct {
        float unitrec::*unit;
        float resultrec::*result;
        double own; // g/s entering at the basin
        const char* name;
    } loads[] = {
        {&unitrec::oil, nullptr, 0.5, "oil"},            // 10 L/s at 50 ppm
        {&unitrec::solids, nullptr, 1.0, "solids"},      // at 100 ppm
        {&unitrec::sludge, nullptr, 0.2, "biomass"},     // grown by the basin
        {&unitrec::dissol, nullptr, 2.0, "dissolved"},   // at 200 ppm
        {nullptr, &resultrec::nocout, 0.4, "NOC"},       // NOC40
    };
    for (double f : {0.5, 0.9, 0.99, 0.999}) {
        Net n;
        n.unit(1, 24, 2);
        n.unit(2, 21, 3);
        n.unit(3, 46, 3);
        n.diversion(4, 47, 2, 1).rsv4 = static_cast<float>(f);
        wasterec& x = n.waste(1, 1, 10, "NOC40");
        x.oil = 50;
        x.solids = 100;
        x.dissolved = 200;
        n.r(1).bios = 0.2f;
        n.all();
        // The share the diversion takes, as the water routing gives it.
        const double share = static_cast<float>(f);
        for (const auto& l : loads) {
            auto at = [&](int u) { return l.unit ? n.u(u).*l.unit : n.r(u).*l.result; };
            const double round = l.own / (1 - share);
            const std::string what = std::string(l.name) + " at f " + std::to_string(f);
            EXPECT_NEAR(at(1), round, 1e-5 * round) << what;
            EXPECT_NEAR(at(4), share * round, 1e-5 * round) << what;
            EXPECT_NEAR(at(2), l.own, 1e-5 * round) << what;
            EXPECT_NEAR(at(3), l.own, 1e-5 * round) << what;
        }
        EXPECT_EQ(n.r(4).divload, 0) << f;
        EXPECT_EQ(n.u(4).rsv3, 0) << f;
        EXPECT_EQ(n.u(4).dp, 0) << f;
    }
    // A NOC load the basin loses (0.4 g/s) goes round as one it gains does.
    for (double f : {0.5, 0.999}) {
        Net n;
        n.unit(1, 21, 2);
        n.unit(2, 21, 3);
        n.unit(3, 46, 3);
        n.diversion(4, 47, 2, 1).rsv4 = static_cast<float>(f);
        n.waste(1, 1, 10);
        n.r(1).nocloss = 0.4f;
        n.run(nocflows);
        const double round = -0.4 / (1 - static_cast<float>(f));
        EXPECT_NEAR(n.r(1).nocout, round, -1e-5 * round) << f;
        EXPECT_NEAR(n.r(3).nocout, -0.4, -1e-5 * round) << f;
        EXPECT_EQ(n.r(4).divload, 0) << f;
    }
}

TEST(LoadRouting, AStoppedRoutingStillLeavesGramsPerSecond) {
    Net n = oilDiversion(21);
    Engine e = n.w->engine();
    waterflows(e);
    n.w->calc.stopflag = 1;
    oilflows(e);
    solidsflows(e);
    EXPECT_FLOAT_EQ(n.u(1).oil, 6); // the initial walk, in g/s
    EXPECT_EQ(n.u(4).oil, 0);       // no pass released the gathered oil
    EXPECT_FLOAT_EQ(n.r(3).divload, 4000); // the store keeps mg/s
}

TEST(LoadSplit, OilNeverGoesOnNegativeNocDoes) {
    Net n = oilDiversion(21);
    Engine e = n.w->engine();
    waterflows(e);
    double oil = -2, noc = -2, solids = -2, biomass = -2;
    oilsplit(e, 1, oil);
    nocsplit(e, 1, noc);
    EXPECT_EQ(oil, 0);
    EXPECT_NEAR(noc, -2 * 0.6, 1e-6);
    EXPECT_FLOAT_EQ(n.r(3).divload, static_cast<float>(-2 * 0.4)); // only the NOC share
    solidssplit(e, 1, solids, biomass);
    EXPECT_EQ(solids, -2); // an oil diversion takes no solids here: its flow share is 0
    EXPECT_EQ(biomass, 0);
}

// Units numbered before and after it alike (5 ends at 3 too); the same
// from a single lookup and from a calculation's neighbour lists.
TEST(SumUpstream, TheLoadsOfTheUnitsEndingHereAndOfTheInletWastes) {
    Net n;
    n.unit(1, 21, 3);
    n.unit(2, 21, 3);
    n.unit(3, 46, 3);
    n.unit(4, 46, 4);
    n.unit(5, 21, 3);
    for (int u : {1, 2, 5}) {
        unitrec& r = n.w->project.units[static_cast<std::size_t>(u)];
        r.solids = 0.5f * u;
        r.sludge = 0.1f;
        r.oil = 0.2f;
        r.dissol = 0.3f;
    }
    n.w->project.units[3].solids = 9; // the exit itself does not count
    n.w->project.units[4].solids = 7; // nor what ends elsewhere
    n.waste(3, 1, 1).solids = 100;     // 0.1 g/s
    for (bool lists : {false, true}) {
        SCOPED_TRACE(lists ? "neighbour lists" : "single lookup");
        std::optional<GasTableScope> scope;
        if (lists) scope.emplace(n.w->project, n.w->calc.gasneighbours);
        double solids, biomass, oil, dissolved;
        sumupstream(n.w->project, &n.w->calc, 3, solids, biomass, oil, dissolved);
        EXPECT_NEAR(solids, 0.5 + 1 + 2.5 + 0.1, 1e-6);
        EXPECT_NEAR(biomass, 0.3, 1e-6);
        EXPECT_NEAR(oil, 0.6, 1e-6);
        EXPECT_NEAR(dissolved, 0.9, 1e-6);
    }
}

TEST(NocRouting, TheCodedConcentrationOfAWaste) {
    for (const char* code : {"NOC25", "NOC 25", "noc25", "NOC", "SOC25"}) {
        Net n;
        n.unit(1, 21, 2);
        n.unit(2, 46, 2);
        n.waste(1, 1, 2, code);
        n.all();
        const std::string c = code;
        const float noc = c == "NOC25" || c == "NOC 25" ? 0.05f : 0.0f; // 2 L/s x 25 / 1000
        EXPECT_FLOAT_EQ(n.r(1).nocout, noc) << code;
        EXPECT_FLOAT_EQ(n.r(2).nocout, noc) << code;
        EXPECT_FLOAT_EQ(n.r(2).socout, c == "SOC25" ? 0.05f : 0.0f) << code;
    }
}

TEST(NocRouting, WhatLivestockUnitsAddAndLoseReachesEveryUnitBelow) {
    for (auto [add, loss] : {std::pair{0.3f, 0.1f}, std::pair{0.1f, 0.4f}}) {
        Net n;
        n.unit(1, 51, 2);
        n.unit(2, 21, 3);
        n.unit(3, 46, 3);
        n.r(1).nocadd = add;
        n.r(1).nocloss = loss;
        n.run(nocflows);
        EXPECT_FLOAT_EQ(n.r(2).nocout, add - loss);
        EXPECT_FLOAT_EQ(n.r(3).nocout, add - loss);
    }
}

TEST(NocRouting, AnOilDiversionGathersItsShareAndCarriesItLater) {
    Net n;
    n.unit(1, 21, 2);
    n.unit(2, 46, 2);
    n.unit(4, 46, 4);
    n.diversion(3, 48, 1, 4).rsv5 = 0.5f;
    n.waste(1, 1, 2, "NOC500"); // 1 g/s
    n.run(nocflows);
    EXPECT_FLOAT_EQ(n.r(2).nocout, 0.5f);
    EXPECT_FLOAT_EQ(n.r(3).nocout, 0.5f);
    EXPECT_FLOAT_EQ(n.r(4).nocout, 0.5f);
}

TEST(NocRouting, NegativeGatheredNocIsReleasedAsSocIs) {
    // Unit 1 sends -1 g/s of NOC and -0.004 g/s of SOC; the water diversion 3
    // takes half of its water to the exit 4. What the diversion gathers goes
    // on to the exit whatever its sign (the NOC used to stay at -0.5 in the
    // diversion, losing its share from the balance).
    Net n;
    n.unit(1, 51, 2);
    n.unit(2, 46, 2);
    n.unit(4, 46, 4);
    n.diversion(3, 47, 1, 4).rsv4 = 0.5f;
    n.waste(1, 1, 2);
    n.waste(1, 2, 1, "SOC-4");
    n.r(1).nocloss = 1;
    n.run(nocflows);
    EXPECT_FLOAT_EQ(n.r(1).nocout, -0.5f);
    EXPECT_EQ(n.r(3).divload, 0);
    EXPECT_FLOAT_EQ(n.r(4).nocout, -0.5f);
    // The whole -1 g/s is accounted for at the two exits.
    EXPECT_FLOAT_EQ(n.r(2).nocout + n.r(4).nocout, -1.0f);
    Engine e = n.w->engine();
    socflows(e);
    EXPECT_FLOAT_EQ(n.r(1).socout, -0.002f);
    EXPECT_EQ(n.r(3).divload, 0);
    EXPECT_FLOAT_EQ(n.r(4).socout, -0.002f);
}

} // namespace
} // namespace tarven::testing
