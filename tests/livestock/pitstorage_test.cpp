// The pit storage model: its switch, the unit without flow, the transfer
// branch and the data-record branch, and other compounds. Numbers:
// models_reference.py (pit_transfer, pit_record).
#include "modelfixture.h"

#include "core/numtext.h"
#include "engine/dispatch.h"
#include "livestock/pitstorage.h"
#include "livestock/register.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

constexpr double kNH3NPitstorage = 14.0 / 17;

// A pit of 20 m by 10 m holding 2 L/s for 30 days at 25 C, with 0.05 g/s of
// ammonia and 0.2 g N/s of organic nitrogen (2 L/s of NOC 100 mg/L) entering.
struct Pit : ModelFarm {
    explicit Pit(int storagetype, int animal = 7) {
        ammonia();
        unit(1, 60, 2, 0.05f);
        nocwaste(1, 1, 2, "100");
        parm(3) = 20;
        parm(4) = 2;
        parm(5) = 10;
        parm(8) = 30;
        parm(11) = animal;
        parm(12) = storagetype;
    }
    void run() {
        runmodel(pitstoragemodel);
    }
};

TEST(PitStorage, RecordsOfTheStorageTypes) {
    struct Case {
        int type, animal;
        long release, species;
    } cases[] = {{2, 7, 580, 532}, {3, 7, 581, 533}, {4, 7, 600, 534}, {5, 7, 601, 535}, {6, 7, 602, 536},
                 {7, 7, 603, 537}, {8, 7, 604, 538}, {9, 7, 605, 539}, {10, 3, 583, 583}, {10, 4, 583, 583},
                 {10, 5, 582, 582}, {10, 8, 582, 582}, {11, 7, 584, 541}};
    for (const Case& c : cases) {
        const PitRecords r = pitrecords(c.type, c.animal);
        EXPECT_EQ(r.release, c.release) << c.type << " " << c.animal;
        EXPECT_EQ(r.species, c.species) << c.type << " " << c.animal;
    }
}

TEST(PitStorage, ADepthOfZeroChangesNothing) {
    Pit f(1);
    f.parm(4) = 0;
    f.results(1).e = 3;
    f.results(1).feunit = 0.5f;
    const resultrec before = f.results(1);
    f.details();
    f.run();
    EXPECT_EQ(f.results(1), before);
    EXPECT_EQ(f.w->calc.nitrogentable[1][0], 0); // no nitrogen row
}

TEST(PitStorage, NoFlowStoresZerosAndWritesNoNitrogenLines) {
    Pit f(1);
    f.w->project.units[1].wflow = 0;
    f.results(1).e = 3;
    f.results(1).area = 9;
    f.details();
    f.run();
    const resultrec& r = f.results(1);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.feunit, 0);
    EXPECT_EQ(r.area, 0);
    EXPECT_FLOAT_EQ(r.cout, 0.05f); // the load passes
    EXPECT_FALSE(f.hasline("Nitrogen loadings"));
    EXPECT_EQ(f.nitrogenrow(1), nullptr);
    for (int k = 182; k <= 188; ++k) EXPECT_EQ(f.w->calc.resultlist[static_cast<std::size_t>(k)], 0);
}

// The transfer branch against the independent working; nh3released is the
// emitted share of the ammonia loading (g N/s), the ammonia formed of the
// organic nitrogen only, and the stored emission is the nitrogen table's.
TEST(PitStorage, TransferBranch) {
    Pit f(1);
    f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
    f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
    f.record(531, "rate: pit storage, transfer calculation", 0);
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    const resultrec& r = f.results(1);
    EXPECT_NEAR(s.nh3loading, 0.0771764705882, 1e-8); // cin is single precision
    EXPECT_NEAR(s.nh3released, 0.00230248888134, 1e-9);
    EXPECT_NEAR(s.nh3formed, s.nh3released, 1e-15);
    EXPECT_NEAR(f.fe(), 0.052956393378, 1e-7);
    EXPECT_NEAR(r.feunit, 0.052956393378, 1e-6);
    EXPECT_NEAR(r.e, 0.00279587935591, 1e-8);
    EXPECT_NEAR(r.unittrans, 0.00230248888134 / kNH3NPitstorage, 1e-8);
    EXPECT_FLOAT_EQ(r.area, 200);
    const NitrogenRow* row = f.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], 0.00230248888134, 1e-9);
    EXPECT_TRUE(f.hasline("The waste is stored in a pit for 30. days."));
    EXPECT_TRUE(f.hasline("There is an estimated ammonia release 0.002302g NH3 as N/s."));
    EXPECT_TRUE(f.hasline("_______ pit storage inlet Nitrogen loadings___"));
    EXPECT_TRUE(f.hasline("(MB) The waste nitrogen loading exiting the pit storage is "));
}

// Without organic nitrogen entering nothing is formed: what is released is
// the transfer's share of the ammonia that entered.
TEST(PitStorage, TransferWithoutOrganicNitrogen) {
    Pit f(1);
    f.w->project.units[1].waste = 0;
    f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
    f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_EQ(s.liquidnconc, 0);
    EXPECT_NEAR(s.nh3loading, kNH3NPitstorage * 0.05, 1e-9);
    EXPECT_NEAR(f.fe(), 0.0298340784929, 1e-8); // the same surface and flow
    EXPECT_NEAR(s.nh3released, 0.0298340784929 * kNH3NPitstorage * 0.05, 1e-9);
}

// The transfer branch's release is the emitted share of the ammonia loading,
// already nitrogen: its line, its emission factor and the stored release
// agree (converted from ammonia to nitrogen not a second time).
TEST(PitStorage, TransferReleaseIsNitrogenOnce) {
    Pit f(1);
    f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
    f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
    f.details();
    f.run();
    const double released = f.state().nh3released;
    EXPECT_NEAR(released, 0.0298340784929 * f.state().nh3loading, 1e-9);
    EXPECT_TRUE(f.hasline("There is an estimated ammonia release " + fmtnum(released) + "g NH3 as N/s."));
    EXPECT_TRUE(f.hasline("The emission factor estimated is " + fmtnum(1e6 * released / 200) + " ug N/m2/s."));
}

// The stored emission, which receptors and summaries read, is the nitrogen
// table's ammonia, and the outflow carries the rest of the ammonia the store
// counts (cin + unittrans), in both branches.
TEST(PitStorage, StoredEmissionIsTheNitrogenTables) {
    for (int type : {1, 5}) {
        Pit f(type);
        f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
        f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
        if (type == 5) f.shipped();
        f.run();
        const resultrec& r = f.results(1);
        const NitrogenRow* row = f.nitrogenrow(1);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(r.e, (*row)[1] / kNH3NPitstorage, 1e-7) << type;
        EXPECT_NEAR(r.cout, r.cin + r.unittrans - r.e, 1e-7) << type;
    }
}

// Ammonia entering as ammonia is not formed again: with 2 g/s of ammonia and
// 0.2 g N/s of organic nitrogen, the hydrolysis share 0.18 (30 days at 1e-4
// per hour of the urea share 0.6 at 25 C: 2592000 x 0.6 x 1e-4 / 3600 / 0.24)
// forms 0.18 x 0.2 = 0.036 g N/s; the loading is that and 14/17 x 2.
TEST(PitStorage, AmmoniaEnteringIsNotFormedAgain) {
    Pit f(1);
    f.results(1).cin = 2;
    f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
    f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
    f.run();
    EXPECT_NEAR(f.state().nh3loading, 0.036 + kNH3NPitstorage * 2, 1e-7);
}

// The shares of the released ammonia are of all the nitrogen entering: a
// liquid fraction of a dairy releases 40 % of the available nitrogen, 0.2 g
// N/s organic and 14/17 x 2 g N/s of ammonia, and reports 40 %, not 40 % of
// the organic nitrogen alone (369 %); the nitrogen leaving is not negative.
TEST(PitStorage, SharesAreOfAllTheNitrogenEntering) {
    Pit f(5);
    f.shipped();
    f.results(1).cin = 2;
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_NEAR(s.nconvertedfraction, 0.4, 1e-7);
    EXPECT_TRUE(f.hasline("The percent TKN emitted is 40."));
    EXPECT_TRUE(f.hasline("The ratio of ammonia volatilization to nitrogen addition is 0.40"));
    // 0.6 x (0.2 + 14/17 x 2) = 1.108235 g N/s leaves.
    EXPECT_TRUE(f.hasline("(MB) The waste nitrogen loading exiting the pit storage is 1.11 g-N/s"));
}

TEST(PitStorage, DataRecordsReadByStorageType) {
    {
        // Compost: one record serves for both reads.
        for (auto [animal, record] : {std::pair{3, "583"}, std::pair{8, "582"}}) {
            Pit f(10, animal);
            f.shipped();
            f.details();
            f.run();
            EXPECT_EQ(f.count("record no. " + std::string(record)), 2) << animal;
        }
    }
    Pit f(7);
    f.shipped();
    f.details();
    f.run();
    EXPECT_EQ(f.count("record no. 603"), 1);
    EXPECT_EQ(f.count("record no. 537"), 1);
    EXPECT_TRUE(f.hasline("solids: pit storage, house litter"));
}

// Storage type 5 with dairy cattle: the shipped record 601 releases 40 % of
// the available nitrogen; the loading it is a share of is the ammonia formed
// and the ammonia that entered.
TEST(PitStorage, LiquidFractionOfADairyReleasesFortyPercent) {
    Pit f(5);
    f.shipped();
    f.state().nh3loading = 123; // left by an earlier unit
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_NEAR(s.navailable, 0.2 + kNH3NPitstorage * 0.05, 1e-9);
    EXPECT_NEAR(s.nh3released, 0.4 * s.navailable, 1e-9);
    EXPECT_NEAR(s.nh3released, 0.0964705882353, 1e-9);
    EXPECT_NEAR(s.nh3loading, 0.0964705882353 + kNH3NPitstorage * 0.05, 1e-9);
    EXPECT_NEAR(f.fe(), 0.700854700855, 1e-8);
    EXPECT_NEAR(f.results(1).e, 0.117142857143, 1e-7);
}

TEST(PitStorage, OtherCompoundsAreNotEmitted) {
    Pit f(1);
    f.shipped();
    f.compound(4, 78, 1e-5f, 0.09f, 5.5e-3f);
    f.w->calc.unitfe = 0.7; // left by the unit before
    f.results(1).e = 2;
    f.results(1).unittrans = 0.3f; // the ammonia the pit formed in the pass before
    f.details();
    f.run();
    const resultrec& r = f.results(1);
    EXPECT_EQ(f.fe(), 0);
    EXPECT_EQ(r.feunit, 0);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.unittrans, 0);
    EXPECT_FLOAT_EQ(r.cout, 0.05f);
    EXPECT_EQ(f.nitrogenrow(1), nullptr);
    EXPECT_TRUE(f.hasline("The percent compound emitted is 0."));
    EXPECT_TRUE(f.hasline("The compound rate is 0. g/s"));
    EXPECT_FALSE(f.hasline("Nitrogen loadings"));
}

// No area: no emission, and nothing divided by zero.
TEST(PitStorage, ZeroAreaEmitsNothing) {
    Pit f(1);
    f.parm(3) = 0;
    f.details();
    f.run();
    EXPECT_EQ(f.state().nh3released, 0);
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_TRUE(f.hasline("The emission factor estimated is 0. ug N/m2/s."));
}

// Through the model table: the unit's parameters from its record (depth in
// cmr, element 4) and the nitrogen state cleared first.
TEST(PitStorage, TheDispatchCallsTheModel) {
    Pit f(1);
    registerlivestock(f.w->road);
    unitrec& u = f.w->project.units[1];
    u.cmr = 2;     // element 4, the depth
    u.wflow = 0;   // no flow: zero results
    f.results(1).e = 3;
    f.state().nh3released = 9;
    Engine e = f.engine();
    std::int16_t n = 1;
    calcunit(e, n);
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_EQ(f.state().nh3released, 0);
}

} // namespace
} // namespace tarven::testing
