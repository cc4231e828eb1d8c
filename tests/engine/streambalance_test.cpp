// The compound balance on networks built in code, with the loss fractions
// the unit models would have left fixed in the result records. Numbers with
// more than hand arithmetic behind them come from streambalance_reference.py.
#include "enginefixture.h"

#include "engine/streambalance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

struct StreamNet {
    std::unique_ptr<EngineWorld> w = makeWorld();
    std::int16_t single = -5;

    StreamNet() { w->calc.curcompound = w->project.compounds[1]; }
    unitrec& unit(int n, int type, int end) { return w->unit(n, type, end); }
    unitrec& diversion(int n, int type, int start, int end) {
        unitrec& d = w->unit(n, type, end);
        d.startunit = static_cast<std::int16_t>(start);
        return d;
    }
    // Waste k of `flow` L/s at `ppm` of compound 1 into the next free inlet of unit u.
    wasterec& waste(int u, int k, float flow, float ppm, const char* code = "") {
        wasterec& x = w->project.wastes[static_cast<std::size_t>(k)];
        x.flow = flow;
        x.conc[1] = ppm;
        x.code = code;
        unitrec& r = w->project.units[static_cast<std::size_t>(u)];
        (r.waste == 0 ? r.waste : r.waste2 == 0 ? r.waste2 : r.waste3) = static_cast<std::int16_t>(k);
        return x;
    }
    // Diversion d in slot j of unit u.
    void slot(int u, int j, int d) { r(u).divslots[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(d); }
    unitrec& u(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    resultrec& r(int n) { return w->results(n); }
    void run(std::int16_t daysmode = 0) {
        Engine e = w->engine();
        streambalance(e, daysmode, single);
    }
};

// Units 1 (end unit 2) and 2 (an exit); waste 1 of 2 L/s at 10 ppm into 1.
StreamNet twoUnits(float ppm = 10) {
    StreamNet n;
    n.unit(1, 24, 2);
    n.unit(2, 46, 2);
    n.waste(1, 1, 2, ppm);
    return n;
}

TEST(StreamBalance, TheEngineFillsItsOwnEntry) {
    Road road;
    EXPECT_TRUE(static_cast<bool>(road.steps.streambalance));
}

TEST(StreamBalance, AWasteLoadWalksDownToTheExit) {
    // 2 L/s x 10 ppm = 20 mg/s = 0.02 g/s.
    StreamNet n = twoUnits();
    n.run();
    EXPECT_FLOAT_EQ(n.r(1).cwaste, 0.02f);
    EXPECT_FLOAT_EQ(n.r(1).cin, 0.02f);
    EXPECT_FLOAT_EQ(n.r(1).cout, 0.02f);
    EXPECT_FLOAT_EQ(n.r(1).cup, 0.0f);
    EXPECT_FLOAT_EQ(n.r(2).cin, 0.02f);
    EXPECT_FLOAT_EQ(n.r(2).cup, 0.02f);
    EXPECT_FLOAT_EQ(n.r(2).cwaste, 0.0f);
    EXPECT_EQ(n.single, 1);
}

TEST(StreamBalance, LossesAtTheUnitAndInItsLine) {
    struct Case {
        float feunit, fbio, fsludgekept, feline, cmtr, unittrans;
        float cline1, cin2, crem1;
    };
    // Arriving 20 mg/s; F = feunit + fbio + fsludgekept.
    const Case cases[] = {
        {0.25f, 0, 0, 0, 0, 0, 0.015f, 0.015f, 0},                 // 20 - 5
        {0.1f, 0.1f, 0.05f, 0, 0, 0, 0.015f, 0.015f, 0.002f},      // crem = 0.02 x 0.1
        {0.25f, 0, 0, 0.2f, 0, 0, 0.015f, 0.012f, 0},              // 15 x 0.8 in the line
        {0.25f, 0, 0, 0.2f, 0.003f, 0, 0.015f, 0.015f, 0},         // + 3 mg/s after the line
        // unittrans 4 mg/s: 20 - 5 + 0.75 x 4 = 18; crem (0.02 + 0.004) x 0.1
        {0.15f, 0.1f, 0, 0, 0, 0.004f, 0.018f, 0.018f, 0.0024f},
    };
    for (const Case& c : cases) {
        StreamNet n = twoUnits();
        resultrec& r = n.r(1);
        r.feunit = c.feunit;
        r.fbio = c.fbio;
        r.fsludgekept = c.fsludgekept;
        r.feline = c.feline;
        r.cmtr = c.cmtr;
        r.unittrans = c.unittrans;
        n.run();
        EXPECT_NEAR(r.cline, c.cline1, 1e-8) << c.feunit << " " << c.feline;
        EXPECT_NEAR(n.r(2).cin, c.cin2, 1e-8) << c.feunit << " " << c.feline;
        EXPECT_NEAR(r.crem, c.crem1, 1e-8) << c.feunit << " " << c.feline;
    }
}

TEST(StreamBalance, WasteLoadsByConcentrationCodeAndCompound) {
    struct Case {
        const char* code;
        float ppm;
        int compoundindex;
        std::int16_t daysmode;
        double cwaste; // g/s
    };
    const Case cases[] = {
        {"", 0, 1, 0, 1 * 1e-20 / 1000},          // no load: the floor
        {"", -3, 1, 0, 1e-23},
        {"DAYS73", 10, 1, 1, 10 * 73 / 365.25 / 1000},
        {"DAYS 73", 10, 1, 1, 10 * 73 / 365.25 / 1000},
        {"DAYS73", 10, 1, 0, 0.01},
        {"DAYS", 10, 1, 1, 1e-23},                // no days: no load, then the floor
        {"GAS", 10, 1, 0, 0},                     // a gas stream brings no load at all
        {"", 1000500, 1, 0, 1000.0},              // counted as 1000000 ppm
        {"", 1001000, 1, 0, 1e-23},               // no possible concentration: no load
        {"", 10, 101, 0, 1e-6},                   // 1 L/s x 0.001
    };
    for (const Case& c : cases) {
        StreamNet n;
        n.unit(1, 24, 2);
        n.unit(2, 46, 2);
        n.waste(1, 4, 1, c.ppm, c.code);
        n.w->calc.compoundindex = static_cast<std::int16_t>(c.compoundindex);
        n.run(c.daysmode);
        if (c.cwaste == 0) EXPECT_EQ(n.r(1).cwaste, 0.0f) << c.code;
        else EXPECT_NEAR(n.r(1).cwaste / c.cwaste - 1, 0, 1e-6) << c.code << " " << c.ppm;
        EXPECT_EQ(n.single, 4) << c.code; // a gas stream is a used waste as well
        EXPECT_FLOAT_EQ(n.w->project.wastes[4].conc[1], c.ppm) << "the waste record keeps its value";
    }
}

TEST(StreamBalance, TheOwnWastesDropAndVent) {
    // 20 mg/s, dropfe 0.1, fevent 0.2, a negative vent and no gas from the
    // line (vin 0): the vented share goes to the hub.
    StreamNet n = twoUnits();
    n.w->project.wastes[1].dropfraction = 0.1f;
    n.u(1).vent = -1;
    n.r(1).fevent = 0.2f;
    n.r(1).vvent = -0.0036f;
    n.run();
    const resultrec& r = n.r(1);
    EXPECT_FLOAT_EQ(r.cwaste, 0.02f);
    EXPECT_FLOAT_EQ(r.ewaste, 0.002f);
    EXPECT_FLOAT_EQ(r.fedrop, 0.1f);
    EXPECT_FLOAT_EQ(r.cvent, 0.0144f); // 0.9 x 0.8 x 20 mg/s
    EXPECT_FLOAT_EQ(r.ehub, 0.0036f);  // 0.9 x 0.2 x 20 mg/s
    EXPECT_FLOAT_EQ(r.cin, 0.0144f);
    EXPECT_FLOAT_EQ(r.cup, 0.0f);
}

TEST(StreamBalance, AHubWithGasFromTheLineCountsTheStrippedLoadOnce) {
    // 20 mg/s, dropfe 0.1: 18 mg/s reach the hub's stage. Gas from the line
    // brings -1000 vin, the opening's gas takes -1000 vvent; the water keeps
    // 18 + gas in - gas out, the hub emits gas out, and 18 + gas in = cvent + ehub.
    struct Case {
        float fevent, vin, vvent; // as the hub's stage leaves them
        float cvent, ehub;        // g/s
    };
    const Case cases[] = {
        // Stripping: 0.5 mg/s in, 4.1 out; 3.6 mg/s = 0.2 of the water.
        {0.2f, -0.0005f, -0.0041f, 0.0144f, 0.0041f},
        // Gas richer than the water: 5 mg/s in, 2 out, the gas losing 0.6 of
        // its compound (fevent -0.6 of the gas); the water gains 3 mg/s.
        {-0.6f, -0.005f, -0.002f, 0.021f, 0.002f},
    };
    for (const Case& c : cases) {
        StreamNet n = twoUnits();
        n.w->project.wastes[1].dropfraction = 0.1f;
        n.u(1).vent = -1;
        n.r(1).fevent = c.fevent;
        n.r(1).vin = c.vin;
        n.r(1).vvent = c.vvent;
        n.run();
        const resultrec& r = n.r(1);
        EXPECT_FLOAT_EQ(r.cwaste, 0.02f);
        EXPECT_FLOAT_EQ(r.ewaste, 0.002f);
        EXPECT_NEAR(r.cvent, c.cvent, 1e-8) << c.fevent;
        EXPECT_NEAR(r.ehub, c.ehub, 1e-9) << c.fevent;
        EXPECT_NEAR(r.cvent + r.ehub, 0.018 - c.vin, 1e-8) << c.fevent;
        EXPECT_NEAR(n.r(2).cin, c.cvent, 1e-8) << c.fevent;
    }
    // A stage whose gas fields took more than these wastes bring (another
    // weighting of the loads) leaves the water nothing, not less.
    StreamNet n = twoUnits();
    n.u(1).vent = -1;
    n.r(1).vin = -0.001f;
    n.r(1).vvent = -0.05f;
    n.run();
    EXPECT_EQ(n.r(1).cvent, 0.0f);
    EXPECT_FLOAT_EQ(n.r(1).ehub, 0.05f);
}

TEST(StreamBalance, SingleWasteCountsTheWasteNumbersInUse) {
    StreamNet one;
    one.unit(1, 24, 3);
    one.unit(2, 24, 3);
    one.unit(3, 46, 3);
    one.waste(1, 3, 1, 10);
    one.waste(2, 3, 1, 10);
    one.run();
    EXPECT_EQ(one.single, 3);

    StreamNet two;
    two.unit(1, 24, 3);
    two.unit(2, 24, 3);
    two.unit(3, 46, 3);
    two.waste(1, 3, 1, 10);
    two.waste(2, 5, 1, 10);
    two.run();
    EXPECT_EQ(two.single, 0);

    StreamNet none;
    none.unit(1, 46, 1);
    none.run();
    EXPECT_EQ(none.single, 0);
}

TEST(StreamBalance, AWaterDiversionTakesItsShareOfWhatIsLeftAfterTheLosses) {
    // Unit 1 keeps 1 L/s and its diversion 3 takes 1 L/s to the exit 2:
    // 20 mg/s arrive, 4 are lost, 8 go each way.
    StreamNet n = twoUnits();
    n.diversion(3, 47, 1, 2).wflow = 1;
    n.u(1).wflow = 1;
    n.slot(1, 1, 3);
    n.r(1).feunit = 0.2f;
    n.run();
    EXPECT_FLOAT_EQ(n.r(1).cline, 0.008f);
    EXPECT_FLOAT_EQ(n.r(3).cin, 0.008f);
    EXPECT_FLOAT_EQ(n.r(3).cout, 0.008f);
    EXPECT_FLOAT_EQ(n.r(2).cin, 0.016f);
}

TEST(StreamBalance, ARecycleSettlesToItsSteadyStateWhateverThePasses) {
    // The diversion takes half of unit 1's water back to unit 1 (feunit 0.2):
    // cin1 = 20 (1 + 0.4 + 0.4^2 + ...) = 20 / 0.6 mg/s, what the routing
    // passes approach (streambalance_reference.py); 10 passes gave
    // 20 (1 + ... + 0.4^10), and what they left was lost.
    for (const int passes : {10, 0}) {
        StreamNet n = twoUnits();
        n.w->project.generalSettings().routingPasses() = static_cast<std::int16_t>(passes);
        n.diversion(3, 47, 1, 1).wflow = 1;
        n.u(1).wflow = 1;
        n.slot(1, 1, 3);
        n.r(1).feunit = 0.2f;
        n.run();
        EXPECT_NEAR(n.r(1).cin, 0.0333333333f, 2e-9) << passes;
        EXPECT_NEAR(n.r(3).cin, 0.0133333333f, 2e-9) << passes;
        EXPECT_NEAR(n.r(2).cin, 0.0133333333f, 2e-9) << passes;
    }
}

TEST(StreamBalance, TheRecycledLoadLosesWhatTheFirstPassLoses) {
    // Unit 1 loses F = feunit 0.1 + fbio 0.1 + fsludgekept 0.2 of what
    // reaches it, on every walk; half of its water goes back to it. 20 mg/s
    // in: cin1 = 20 / (1 - 0.5 x 0.6) = 28.571 mg/s, F cin1 removed and the
    // rest at the exit, 20 mg/s in all (before, the recycled load kept its
    // sludge share, and more left than entered).
    StreamNet n = twoUnits();
    n.diversion(3, 47, 1, 1).wflow = 1;
    n.u(1).wflow = 1;
    n.slot(1, 1, 3);
    n.r(1).feunit = 0.1f;
    n.r(1).fbio = 0.1f;
    n.r(1).fsludgekept = 0.2f;
    n.run();
    const double F = 0.1f + 0.1f + 0.2f;
    const double cin1 = 0.02 / (1 - 0.5 * (1 - F));
    EXPECT_NEAR(n.r(1).cin, cin1, 1e-8);
    const double out = n.r(2).cin + F * n.r(1).cin;
    EXPECT_NEAR(out, 0.02, 1e-6 * 0.02);
}

TEST(StreamBalance, ASettlingImpoundmentLosesItsSharesOfTheRecycledLoadAsOfTheFirst) {
    // A settling impoundment (type 36, csectl 1) hands its diversion half of
    // what arrives before its losses F = 0.1 + 0.1 + 0.2 of what arrives;
    // the diversion brings it back. Every walk passes on (1 - 0.5 - F) = 0.1
    // of what arrives: cin1 = 20 / (1 - 0.5) = 40 mg/s, 4 at the exit and
    // F x 40 = 16 lost, 20 mg/s in all (the recycled load lost F of what the
    // diversion left, 0.5 F, and 24 mg/s came out).
    StreamNet n = twoUnits();
    n.u(1).type = 36;
    n.u(1).csectl = 1;
    n.diversion(3, 47, 1, 1).wflow = 1;
    n.u(1).wflow = 1;
    n.slot(1, 1, 3);
    n.r(1).feunit = 0.1f;
    n.r(1).fbio = 0.1f;
    n.r(1).fsludgekept = 0.2f;
    n.run();
    const double F = 0.1f + 0.1f + 0.2f;
    EXPECT_NEAR(n.r(1).cin, 0.04, 1e-8);
    EXPECT_NEAR(n.r(2).cin, (0.5 - F) * 0.04, 1e-8);
    EXPECT_NEAR(n.r(2).cin + F * n.r(1).cin, 0.02, 1e-6 * 0.02);
}

TEST(StreamBalance, ALandUnitKeepsItsShareOfTheRecycledLoadAsOfTheFirst) {
    // A land treatment unit (type 44) emits 0.1 and keeps 0.3 of what arrives
    // (its model's shares: of the 10 mg/s it apportioned, 3 remained); its
    // diversion takes half of what the unit passes on and brings it back.
    // Every walk passes on 0.3 of what arrives: cin1 = 20 / (1 - 0.3) =
    // 28.571 mg/s, 8.571 at the exit, 2.857 emitted and 8.571 kept, 20 mg/s
    // in all (the recycled load lost only 0.1, and 28 mg/s came out). The
    // same where the balance before booked another load at the unit (12
    // mg/s) than its model apportioned: the share it keeps is its model's,
    // not the remaining load over a load the model never ran on (3 / 12).
    for (const float booked : {0.01f, 0.012f}) {
        SCOPED_TRACE(booked);
        StreamNet n = twoUnits();
        n.u(1).type = 44;
        n.diversion(3, 47, 1, 1).wflow = 1;
        n.u(1).wflow = 1;
        n.slot(1, 1, 3);
        n.r(1).feunit = 0.1f;
        n.r(1).cin = booked;
        n.r(1).fremain = 0.003f;
        n.r(1).fkept = 0.3f;
        n.run();
        const double cin = 0.02 / 0.7;
        EXPECT_NEAR(n.r(1).cin, cin, 1e-6 * cin);
        EXPECT_NEAR(n.r(2).cin, 0.3 * cin, 1e-6 * cin);
        EXPECT_NEAR(n.r(2).cin + (0.1f + 0.3) * n.r(1).cin, 0.02, 1e-6 * 0.02);
    }
}

TEST(StreamBalance, DiversionsShareByWaterOilAndSolidsPhases) {
    // Unit 1: 4 L/s, 2 g/s oil, 30 solids, 10 biomass; a solids diversion 3
    // (1 L/s, 60 solids, 20 biomass) and an oil diversion 4 (0.5 L/s, 6 oil),
    // both to the exit 2; log Kow 2.5. Waste 20 mg/s (dropfe 0.1, a hub stage
    // with fevent 0.2, vent below 0, gas in vin -0.0005 and out vvent -0.0041
    // g/s, which keep 14.4 mg/s in the water); F 0.2 (feunit 0.1, fbio 0.05,
    // fsludgekept 0.05), feline 0.1, cmtr 0.001, unittrans 0.002 g/s.
    // Type 36 with csectl 1 hands the water share of the whole arriving load
    // to the diversions before its losses. Values: streambalance_reference.py.
    struct Case {
        int type;
        float csectl;
        float foil, fsludge, fsolids, cline1, cout1, cin3, cin4, cin2;
    };
    const Case cases[] = {
        {21, 0, 0.115838561f, 0.159545449f, 0.478636346f, 0.00554871833f, 0.0059938465f, 0.00613465753f,
         0.00143662414f, 0.0135651282f},
        {36, 1, 0.115838561f, 0.159545449f, 0.478636346f, 0.0048100567f, 0.00532905103f, 0.00673316071f,
         0.00157678259f, 0.0136389943f},
        {36, 0, 0.115838561f, 0.159545449f, 0.478636346f, 0.00554871833f, 0.0059938465f, 0.00613465753f,
         0.00143662414f, 0.0135651282f},
    };
    for (const Case& c : cases) {
        StreamNet n = twoUnits();
        n.w->calc.curcompound.logkow = 2.5f;
        unitrec& u1 = n.u(1);
        u1.type = static_cast<std::uint8_t>(c.type);
        u1.csectl = c.csectl;
        u1.wflow = 4;
        u1.oil = 2;
        u1.solids = 30;
        u1.sludge = 10;
        u1.vent = -1;
        unitrec& d3 = n.diversion(3, 49, 1, 2);
        d3.wflow = 1;
        d3.solids = 60;
        d3.sludge = 20;
        unitrec& d4 = n.diversion(4, 48, 1, 2);
        d4.wflow = 0.5f;
        d4.oil = 6;
        n.slot(1, 2, 3); // an empty first slot
        n.slot(1, 3, 4);
        n.w->project.wastes[1].dropfraction = 0.1f;
        resultrec& r = n.r(1);
        r.fevent = 0.2f;
        r.vin = -0.0005f;
        r.vvent = -0.0041f;
        r.feunit = 0.1f;
        r.fbio = 0.05f;
        r.fsludgekept = 0.05f;
        r.feline = 0.1f;
        r.cmtr = 0.001f;
        r.unittrans = 0.002f;
        n.run();
        EXPECT_NEAR(r.foil, c.foil, 1e-7) << c.type;
        EXPECT_NEAR(r.fsludge, c.fsludge, 1e-7) << c.type;
        EXPECT_NEAR(r.fsolids, c.fsolids, 1e-7) << c.type;
        EXPECT_NEAR(r.cin, 0.0144, 1e-9) << c.type;
        EXPECT_NEAR(r.cup, 0, 1e-9) << c.type;
        EXPECT_NEAR(r.ehub, 0.0041, 1e-9) << c.type;
        EXPECT_NEAR(r.cline, c.cline1, 1e-9) << c.type;
        EXPECT_NEAR(r.cout, c.cout1, 1e-9) << c.type;
        EXPECT_NEAR(r.crem, 0.00082, 1e-9) << c.type; // (cin + unittrans) x fbio
        EXPECT_NEAR(n.r(3).cin, c.cin3, 1e-9) << c.type;
        EXPECT_NEAR(n.r(4).cin, c.cin4, 1e-9) << c.type;
        EXPECT_NEAR(n.r(2).cin, c.cin2, 1e-9) << c.type;
    }
}

TEST(StreamBalance, RemovedLoadByUnitType) {
    // 20 mg/s into a unit of each type, fbio 0.1, unittrans 0.004 g/s; crem
    // was 5 before the run.
    struct Case {
        int type;
        float csectl;
        float crem;
    };
    const Case cases[] = {
        {37, 0, 5},          // the packed bed keeps its own
        {20, 0, 0},          // a gas unit carries no water load
        {38, 1, 0.002f},     // cin x fbio
        {16, 0, 0.002f},     // collection elements and vent links: cin x fbio
        {3, 0, 0.002f},
        {38, 0, 0.0024f},    // (cin + unittrans) x fbio
        {24, 0, 0.0024f},
    };
    for (const Case& c : cases) {
        StreamNet n = twoUnits();
        n.u(1).type = static_cast<std::uint8_t>(c.type);
        n.u(1).csectl = c.csectl;
        resultrec& r = n.r(1);
        r.fbio = 0.1f;
        r.unittrans = 0.004f;
        r.crem = 5;
        r.cwaste = 7; // a gas unit keeps its waste-inlet fields
        n.run();
        EXPECT_NEAR(r.crem, c.crem, 1e-9) << c.type;
        if (c.type == 20) {
            EXPECT_FLOAT_EQ(r.cwaste, 7) << "kept from an earlier run";
            EXPECT_EQ(n.single, 0) << "its wastes are not taken up";
        }
    }
}

// A gas unit's own load (cvent, g/s) is kept from the balance before and
// carried down its line in the balance's own unit: 0.5 g/s stay 0.5 g/s,
// run after run, and reach the unit below whole.
TEST(StreamBalance, AGasUnitsOwnLoadIsCarriedInGramsPerSecond) {
    StreamNet n = twoUnits(0);
    n.u(1).type = 20;
    n.r(1).cvent = 0.5f;
    for (int run = 1; run <= 3; ++run) {
        n.run();
        EXPECT_FLOAT_EQ(n.r(1).cvent, 0.5f) << "run " << run;
        EXPECT_FLOAT_EQ(n.r(1).cin, 0.5f) << "run " << run;
        EXPECT_FLOAT_EQ(n.r(2).cin, 0.5f) << "run " << run;
    }
}

TEST(StreamBalance, TheVentMoleFractionIsClearedOutsideTheCollectionSystem) {
    for (int type : {3, 15, 16, 20, 21, 46}) {
        StreamNet n = twoUnits();
        n.u(1).type = static_cast<std::uint8_t>(type);
        n.r(1).yvent = 0.5f;
        n.run();
        EXPECT_FLOAT_EQ(n.r(1).yvent, type <= 16 || type == 20 ? 0.5f : 0.0f) << type;
    }
}

TEST(StreamBalance, EndUnitsThatLoopBackEndTheirWalks) {
    // 1 -> 2 -> 1 without an exit; an oil diversion that takes nothing keeps
    // the load whole: the main walk visits 10000 units, 5000 times each.
    {
        StreamNet n;
        n.unit(1, 24, 2);
        n.unit(2, 24, 1);
        n.waste(1, 1, 2, 10);
        n.diversion(3, 48, 1, 2);
        n.slot(1, 1, 3);
        n.run();
        EXPECT_FLOAT_EQ(n.r(1).cin, 5000 * 0.02f);
        EXPECT_FLOAT_EQ(n.r(2).cin, 5000 * 0.02f);
    }
    // The released load of a diversion runs into a loop 4 -> 5 -> 4: its
    // walk ends after 10000 units too (the diversion itself, then 4 and 5).
    {
        StreamNet n = twoUnits();
        n.diversion(3, 47, 1, 4).wflow = 1;
        n.u(1).wflow = 1;
        n.slot(1, 1, 3);
        n.unit(4, 24, 5);
        n.unit(5, 24, 4);
        n.run();
        EXPECT_FLOAT_EQ(n.r(3).cin, 0.01f);
        EXPECT_FLOAT_EQ(n.r(4).cin, 5000 * 0.01f);
        EXPECT_FLOAT_EQ(n.r(5).cin, 4999 * 0.01f);
        EXPECT_FLOAT_EQ(n.r(2).cin, 0.01f);
    }
}

TEST(StreamBalance, AnImpossibleConcentrationIsReportedOnceAndAStopLeavesGramsPerSecond) {
    // The message arrives while the balance runs; the user stops the run
    // meanwhile. The routing passes then release nothing, and what was
    // written is in g/s.
    StreamNet n = twoUnits(1000500);
    n.waste(1, 2, 1, 2000000);
    n.diversion(3, 47, 1, 2).wflow = 1;
    n.u(1).wflow = 1;
    n.slot(1, 1, 3);
    std::vector<std::string> messages;
    n.w->batchlog = [&](const std::string& m) {
        messages.push_back(m);
        n.w->calc.stopflag = 1;
    };
    n.single = 77;
    n.run();
    n.run();
    ASSERT_EQ(messages.size(), 1u) << "once in the calculation";
    EXPECT_NE(messages[0].find("1000000 ppm"), std::string::npos) << messages[0];
    // The second run met the stop at its start and left everything.
    EXPECT_FLOAT_EQ(n.r(1).cin, 2000.0f);  // 2 L/s x 1000000 ppm; the 2000000 ppm waste brings none
    EXPECT_FLOAT_EQ(n.r(1).cline, 1000.0f); // half of it to the diversion, never released
    EXPECT_FLOAT_EQ(n.r(3).cin, 0.0f);
    EXPECT_FLOAT_EQ(n.r(2).cin, 1000.0f);
    EXPECT_EQ(n.single, 77) << "a stopped run leaves it";
    EXPECT_FLOAT_EQ(n.w->project.wastes[1].conc[1], 1000500.0f);
    EXPECT_FLOAT_EQ(n.w->project.wastes[2].conc[1], 2000000.0f);
}

TEST(StreamBalance, WasteNumbersOutsideTheListBringNothing) {
    StreamNet n = twoUnits();
    n.u(1).waste2 = 300;
    n.u(1).waste3 = -4;
    n.run();
    EXPECT_FLOAT_EQ(n.r(1).cwaste, 0.02f);
    EXPECT_EQ(n.single, 1);
}

} // namespace
} // namespace tarven::testing
