// The field application and broadcast application models: the records they
// read, the area, the released ammonia and what they store. Numbers:
// models_reference.py (field_application, broadcast_slab).
#include "modelfixture.h"

#include "livestock/application.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

constexpr double kNH3N = 14.0 / 17;

// A field taking 0.1 g/s of ammonia and 10 L/s of water with 50 mg/L of
// organic nitrogen (0.5 g N/s), with the shipped records.
struct Field : ModelFarm {
    Field() {
        shipped();
        ammonia();
        unit(1, 61, 10, 0.1f);
        nocwaste(1, 1, 10, "50");
        parm(7) = 1;
    }
    void run(bool reset = true) {
        if (reset) resetnitrogen(w->calc);
        Engine e = engine();
        std::int16_t u = 1;
        fieldapplicationmodel(e, u);
    }
};

TEST(FieldApplication, PercentRecords) {
    EXPECT_EQ(fieldpercentrecord(0, 1, 0), 597);
    EXPECT_EQ(fieldpercentrecord(3, 2, 20), 597);
    EXPECT_EQ(fieldpercentrecord(1, 1, 0), 592);
    EXPECT_EQ(fieldpercentrecord(1, 2, 0), 593);
    EXPECT_EQ(fieldpercentrecord(1, 3, 0), 594);
    EXPECT_EQ(fieldpercentrecord(1, 4, 0), 0);
    EXPECT_EQ(fieldpercentrecord(2, 1, 5), 590);
    EXPECT_EQ(fieldpercentrecord(2, 3, 5), 595);
    EXPECT_EQ(fieldpercentrecord(2, 0, 5), 0);
    EXPECT_EQ(fieldpercentrecord(2, 1, 12), 591);
    EXPECT_EQ(fieldpercentrecord(2, 7, 12), 596);
}

TEST(FieldApplication, OtherCompoundsReturnAtOnceWithNothingFormed) {
    Field f;
    f.compound(4, 78, 1e-5f, 0.09f, 5.5e-3f);
    f.results(1).area = 7;
    f.results(1).e = 3;
    resultrec before = f.results(1);
    f.results(1).unittrans = 0.2f; // the ammonia the field formed in the pass before
    f.details();
    f.run();
    EXPECT_EQ(f.results(1), before); // the formed ammonia no load of this compound
    EXPECT_EQ(f.w->report.reportcount, 0);
}

// Manure by method 3: record 597's low value (20 %) of the ammonia and
// organic nitrogen entering, (0.1 x 14/17 + 0.5) x 0.2 = 0.116471, is the
// percentage's share; release record 585 for animal codes below 5 then
// releases its published flux over the estimated area, which here exceeds
// the nitrogen available: all of it, 0.1 x 14/17 + 0.5 = 0.582353 g N/s, is
// released, 0.707143 g/s of ammonia, the whole load.
TEST(FieldApplication, ManureByMethodThree) {
    Field f;
    f.parm(6) = 3;
    f.parm(10) = 3;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("record no. 597"));
    EXPECT_TRUE(f.hasline("record no. 585"));
    EXPECT_TRUE(f.hasline("record no. 552")); // the animal record, for its lines
    EXPECT_NEAR(f.state().nh3released, 0.1 * 14 / 17 + 0.5, 1e-6);
    EXPECT_GT(f.state().nh3formed, 0.116470588235);
    EXPECT_TRUE(f.hasline("The percent TKN applied emitted as NH3 is 20."));
    EXPECT_NEAR(f.results(1).e, (0.1 * 14 / 17 + 0.5) * 17 / 14, 1e-6);
    EXPECT_NEAR(f.fe(), 1, 1e-6);
    // Other methods and animals: 586 below animal code 5, else 581.
    for (auto [method, animal, record] : {std::tuple{1, 3, "586"}, std::tuple{3, 7, "581"}}) {
        Field g;
        g.parm(6) = method;
        g.parm(10) = animal;
        g.details();
        g.run();
        EXPECT_TRUE(g.hasline(std::string("record no. ") + record)) << record;
    }
}

// Fertilizer: record 578's default (10 %) of the generated nitrogen, which
// nothing in the unit generates after the reset. With 0.3 g N/s generated:
// 0.03 g N/s released, 0.036429 g/s of ammonia stored as the emission and
// as the share 0.036429 / (0.1 + 0.036429) = 0.267016 of the unit's load.
TEST(FieldApplication, Fertilizer) {
    Field f;
    f.parm(3) = 2;
    f.w->unit(1, 61, 1).waste = 0;
    f.run();
    EXPECT_EQ(f.state().nh3released, 0);

    Field g;
    g.parm(3) = 2;
    g.w->project.units[1].waste = 0;
    resetnitrogen(g.w->calc);
    g.state().tkngenerated = 0.3;
    g.w->calc.unitfe = 0.9; // left by the unit before
    g.details();
    g.run(false);
    EXPECT_TRUE(g.hasline("record no. 578"));
    EXPECT_TRUE(g.hasline("Data in database is not available. Change the inputs."));
    EXPECT_NEAR(g.state().nh3released, 0.03, 1e-7);
    EXPECT_NEAR(g.results(1).e, 0.0364285714286, 1e-7);
    EXPECT_NEAR(g.fe(), 0.267015706806, 1e-6);
    EXPECT_NEAR(g.results(1).feunit, 0.267015706806, 1e-6);
    const NitrogenRow* row = g.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], 0.03, 1e-7);
}

TEST(FieldApplication, NamedReleaseRecord) {
    Field f;
    f.parm(12) = 560;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("record no. 560"));
    EXPECT_FALSE(f.hasline("record no. 597"));
    EXPECT_EQ(f.state().nh3formed, 0);
}

TEST(FieldApplication, AreaAndTime) {
    // 0.5 g N/s over 0.1 day (0.05 raised): 0.5 x 8640 / 453.6 lb at 0.001 lb
    // per acre (0 raised).
    Field f;
    f.parm(7) = 0.05;
    f.details();
    f.run();
    const double acres = 0.5 * 0.1 * 86400 / 453.6 / 0.001;
    EXPECT_NEAR(f.results(1).area, 4046.87 * acres, 4046.87 * acres * 1e-6);
    EXPECT_TRUE(f.hasline("application time 2.4 hrs, (0.1 days)"));
    EXPECT_TRUE(f.hasline(" area is estimeate from loading and waste as "));
    Field g;
    g.parm(11) = 250;
    g.details();
    g.run();
    EXPECT_FLOAT_EQ(g.results(1).area, 250);
    EXPECT_TRUE(g.hasline(" area is specified."));
}

// A spread of 1000 m2, 2 cm deep, 24 hours, taking 0.01 g/s of the compound
// with 10 L/s of water carrying 5 % solids.
struct Spread : ModelFarm {
    LivestockServices services = millingtonquirk();
    explicit Spread(double method) {
        shipped();
        ammonia();
        unit(1, 59, 10, 0.01f);
        parm(3) = 2;
        parm(6) = method;
        parm(7) = 1;
        parm(9) = 1;
        parm(11) = 1000;
        parm(12) = 0.05;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { broadcastmodel(e, u, services); });
    }
};

TEST(Broadcast, SlabPath) {
    Spread f(1);
    f.w->project.units[1].solids = 3;
    f.details();
    f.run();
    EXPECT_FLOAT_EQ(f.w->project.units[1].sludge, 10000 * 0.05f);
    EXPECT_EQ(f.w->project.units[1].solids, 0);
    EXPECT_NEAR(f.fe(), 0.236874581376, 1e-7);
    EXPECT_NEAR(f.results(1).fbio, 7.27556999836e-06, 1e-10);
    EXPECT_NEAR(f.results(1).e, 0.00236874581376, 1e-9); // the released amount
    EXPECT_NEAR(f.state().nh3released, kNH3N * 0.00236874581376, 1e-9);
    EXPECT_NEAR(f.state().nfixation, kNH3N * 0.01 * 7.27556999836e-06, 1e-12);
    EXPECT_TRUE(f.hasline("record no. 521"));
    EXPECT_TRUE(f.hasline("_______ broadcast Nitrogen loadings___"));
    EXPECT_TRUE(f.hasline("The compound rate is 0.002369 g/s"));
}

TEST(Broadcast, RateRecordsAndManureRecords) {
    for (int m = 4; m <= 7; ++m) {
        Spread f(m);
        f.details();
        f.run();
        const std::string record = "record no. " + std::to_string(567 + m);
        EXPECT_EQ(f.count(record), 2) << m;
    }
    Spread f(8);
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("record no. 575"));
    EXPECT_TRUE(f.hasline("record no. 525"));
}

// A rate record of 1000 ng/m2-s of ammonia over 1000 m2: 0.001 g/s released
// and stored as the emission; the stored share is that over the unit's load
// (0.01 g/s entering and 0.001 g/s formed).
TEST(Broadcast, RatePathStoresTheRelease) {
    Spread f(4);
    f.w->databases.params.close();
    std::string error;
    ASSERT_TRUE(f.w->databases.params.open(f.dir.path(), &error)) << error;
    f.record(571, "rate: broadcast method 4", 1000);
    f.w->calc.unitfe = 0.8; // left by the unit before
    f.run();
    EXPECT_NEAR(f.results(1).e, 0.001, 1e-9);
    EXPECT_NEAR(f.state().nh3released, kNH3N * 0.001, 1e-12);
    EXPECT_NEAR(f.fe(), 0.001 / 0.011, 1e-6);
    EXPECT_EQ(f.results(1).nocadd, 0);
    // Another compound releases none of the ammonia rates.
    Spread g(4);
    g.w->databases.params.close();
    ASSERT_TRUE(g.w->databases.params.open(f.dir.path(), &error)) << error;
    g.compound(4, 78, 1e-5f, 0.09f, 5.5e-3f);
    g.w->calc.unitfe = 0.8;
    g.details();
    g.run();
    EXPECT_EQ(g.results(1).e, 0);
    EXPECT_EQ(g.fe(), 0);
    EXPECT_TRUE(g.hasline("The percent compound emitted is 0."));
    EXPECT_TRUE(g.hasline("The compound rate is 0. g/s"));
    EXPECT_FALSE(g.hasline("Nitrogen loadings"));
}

TEST(Broadcast, WithoutWater) {
    // A slab without water passes its load, with no area.
    Spread f(2);
    f.w->project.units[1].wflow = 0;
    f.results(1).uwflow = 0;
    f.run();
    EXPECT_EQ(f.results(1).area, 0);
    EXPECT_EQ(f.fe(), 0);
    EXPECT_FLOAT_EQ(f.results(1).cout, 0.01f);
    // The rate path runs without water.
    Spread g(5);
    g.w->project.units[1].wflow = 0;
    g.results(1).uwflow = 0;
    g.details();
    g.run();
    EXPECT_FLOAT_EQ(g.results(1).area, 1000);
    EXPECT_TRUE(g.hasline("The compound rate is"));
    // No depth: nothing stored after the partition.
    Spread h(1);
    h.parm(3) = 0;
    h.results(1).e = 4;
    h.run();
    EXPECT_EQ(h.results(1).e, 4);
}

// The field holds no solids mass of its own: a solids record named as the
// release record releases nothing (not the nitrogen load taken for kg).
TEST(FieldApplication, SolidsRecordWithoutSolids) {
    ModelFarm f; // a parameter database of its own
    f.ammonia();
    f.unit(1, 61, 10, 0.1f);
    f.nocwaste(1, 1, 10, "50");
    f.parm(7) = 1;
    f.record(600, "solids: a named record", 0, 1000, 1000, columns({1000}));
    f.parm(12) = 600;
    f.runmodel(fieldapplicationmodel);
    const NitrogenState& s = f.state();
    EXPECT_EQ(s.noreleased, 0);
    EXPECT_EQ(s.n2oreleased, 0);
    EXPECT_EQ(s.n2released, 0);
}

// Ammonia decayed in the spread layer (a layer of the unit's own with
// biomass) is nitrogen converted: it is booked with the converted nitrogen
// (slot 72) and the fixation, not lost.
TEST(Broadcast, DecayedAmmoniaIsConverted) {
    Spread f(3);
    f.parm(4) = 0.4;
    f.parm(5) = 0.3;
    f.parm(8) = 1;
    f.parm(9) = 0.5;
    f.w->calc.curcompound.kmax = 1e-3f;
    f.run();
    const NitrogenState& s = f.state();
    const resultrec& r = f.results(1);
    EXPECT_GT(r.fbio, 0);
    EXPECT_NEAR(s.nfixation, 14.0 / 17 * 0.01f * r.fbio, 1e-9);
    EXPECT_NEAR(r.nocloss, s.nh3formed + s.nfixation, 1e-9);
}

} // namespace
} // namespace tarven::testing
