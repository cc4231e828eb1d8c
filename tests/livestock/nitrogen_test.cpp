// Nitrogen brought in, generated, converted and released by a livestock
// unit, the closing of its balance and the nitrogen table. Numbers beyond
// hand arithmetic: nitrogen_reference.py.
#include "livestockfixture.h"

#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "livestock/nitrogen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace tarven::testing {
namespace {

constexpr double kNH3NNitrogen = 14.0 / 17;

std::array<double, 27> fields(const NitrogenState& s) {
    return {s.nh3formed, s.nh3released, s.tkngenerated, s.tknadded, s.solidwasteflow, s.animalwaterflow,
            s.n2oreleased, s.n2released, s.noreleased, s.no2released, s.nreserved, s.nconvertedfraction,
            s.residencehours, s.nperanimal, s.ureafraction, s.uricfraction, s.tknconc, s.nh3added,
            s.nh3loading, s.navailable, s.liquidnconccopy, s.wastenconc, s.liquidnconc, s.totalwasteflow,
            s.solidsmass, static_cast<double>(s.ammoniaflag), s.nfixation};
}

TEST(Nitrogen, NocLoadOfTheWastesAndTheUnitsUpstream) {
    Farm f;
    f.w->unit(1, 51, 2);
    f.w->unit(2, 46, 2);
    auto waste = [&](int k, float flow, const char* code) {
        wasterec& x = f.w->project.wastes[static_cast<std::size_t>(k)];
        x.flow = flow;
        x.code = code;
    };
    unitrec& u = f.w->project.units[1];
    u.waste = 1;
    u.waste2 = 2;
    u.waste3 = 3;
    waste(1, 2, "NOC50");
    waste(2, 1, "NOC 20");
    waste(3, 5, "SOC50"); // not organic nitrogen
    double noc = 0;
    nocload(f.work, 1, noc);
    // 2 x 50 / 1000 + 1 x 20 / 1000 g N/s in 0.003 m3/s.
    EXPECT_NEAR(noc, 0.12, 1e-9);
    EXPECT_NEAR(f.state().tknadded, 0.12, 1e-9);
    EXPECT_NEAR(f.state().tknconc, 40, 1e-6);

    // A unit ending at 1 adds its water and organic nitrogen; unit 2, an
    // exit ending at itself, is not upstream of itself.
    f.w->unit(3, 51, 1).wflow = 1;
    f.w->results(3).nocout = 0.01f;
    nocload(f.work, 1, noc);
    EXPECT_NEAR(noc, 0.12, 1e-9);
    EXPECT_NEAR(f.state().tknadded, 0.13, 1e-8);
    EXPECT_NEAR(f.state().tknconc, 32.5, 1e-5);
    f.w->results(2).nocout = 9;
    nocload(f.work, 2, noc);
    EXPECT_EQ(noc, 0);
    EXPECT_EQ(f.state().tknadded, 0);
    EXPECT_EQ(f.state().tknconc, 0);
}

// Unit 3 takes the water and organic nitrogen of every unit that ends at
// it, those numbered after it too, with its own NOC waste; not what ends
// elsewhere or at itself. The same within a calculation's neighbour lists
// (GasTableScope) as in a single lookup. By hand: 0.02 (waste: 0.5 L/s x
// 40 mg/L) + 0.01 + 0.02 + 0.03 g N/s in 0.5 + 1 + 2 + 1.5 L/s.
TEST(Nitrogen, NocLoadOfSeveralFeedersNumberedBeforeAndAfterIt) {
    Farm f;
    f.w->unit(1, 51, 3).wflow = 1;
    f.w->unit(2, 51, 4).wflow = 7;  // ends elsewhere
    f.w->unit(3, 52, 3);            // an exit: its own end
    f.w->unit(4, 51, 3).wflow = 2;
    f.w->unit(5, 46, 5);
    f.w->unit(6, 51, 3).wflow = 1.5f;
    f.w->results(1).nocout = 0.01f;
    f.w->results(2).nocout = 5;
    f.w->results(3).nocout = 7;
    f.w->results(4).nocout = 0.02f;
    f.w->results(6).nocout = 0.03f;
    wasterec& waste = f.w->project.wastes[1];
    waste.flow = 0.5f;
    waste.code = "NOC40";
    f.w->project.units[3].waste = 1;
    for (bool lists : {false, true}) {
        SCOPED_TRACE(lists ? "neighbour lists" : "single lookup");
        std::optional<GasTableScope> scope;
        if (lists) scope.emplace(f.w->project, f.w->calc.gasneighbours);
        double noc = 0;
        nocload(f.work, 3, noc);
        EXPECT_NEAR(noc, 0.02, 1e-9);
        EXPECT_NEAR(f.state().tknadded, 0.08, 1e-8);
        EXPECT_NEAR(f.state().tknconc, 0.08 / 0.005, 1e-5);
    }
}

TEST(Nitrogen, SpeciesRatesOverAnArea) {
    // 1000 ng/m2-s of NH3 over 1000 m2 with 1 g N/s generated.
    {
        Farm f;
        f.state().tkngenerated = 1;
        double nh3 = 1000;
        speciesconversion(f.work, 1000, nh3, 0, 0, 0, 0);
        EXPECT_NEAR(f.state().nh3released, kNH3NNitrogen * 1e-3, 1e-15);
        EXPECT_NEAR(f.state().nh3formed, kNH3NNitrogen * 1e-3, 1e-15);
        EXPECT_NEAR(f.state().nconvertedfraction, kNH3NNitrogen * 1e-3, 1e-15);
        EXPECT_EQ(nh3, 1000);
    }
    // Only 0.0005 g N/s at hand: the released species shrink to it, the
    // formed ammonia stays; the balance then scales that too.
    {
        Farm f;
        f.state().tkngenerated = 0.0005;
        double nh3 = 1000;
        speciesconversion(f.work, 1000, nh3, 0, 0, 0, 0);
        EXPECT_NEAR(f.state().nh3released, 0.0005, 1e-15);
        EXPECT_NEAR(f.state().nh3formed, kNH3NNitrogen * 1e-3, 1e-15);
        nitrogenbalance(f.work, 1, 1);
        EXPECT_NEAR(f.state().nh3formed, 0.0005, 1e-15);
        EXPECT_NEAR(f.state().nh3released, 0.0005, 1e-15);
    }
    // Every species over 2000 m2; NO2 counts towards the conversion but not
    // towards the limit.
    {
        Farm f;
        f.state().tkngenerated = 0.5;
        f.state().tknadded = 0.5;
        double nh3 = 0;
        speciesconversion(f.work, 2000, nh3, 500, 300, 200, 100);
        const NitrogenState& s = f.state();
        EXPECT_NEAR(s.noreleased, 0.000466666667, 1e-12);
        EXPECT_NEAR(s.n2oreleased, 0.000381818182, 1e-12);
        EXPECT_NEAR(s.n2released, 0.0004, 1e-12);
        EXPECT_NEAR(s.no2released, 6.08695652e-05, 1e-12);
        EXPECT_NEAR(s.nconvertedfraction, 0.000466666667 + 0.000381818182 + 0.0004 + 6.08695652e-05, 1e-11);
    }
    // Ammonia the model released stands; the rate is handed back as 0.
    {
        Farm f;
        f.state().tkngenerated = 1;
        f.state().nh3released = 0.2;
        double nh3 = 1000;
        speciesconversion(f.work, 1000, nh3, 0, 0, 0, 0);
        EXPECT_EQ(nh3, 0);
        EXPECT_EQ(f.state().nh3released, 0.2);
        EXPECT_EQ(f.state().nh3formed, 0);
    }
    // Nothing at hand: no species at all.
    {
        Farm f;
        f.state().noreleased = 0.1;
        double nh3 = 1000;
        speciesconversion(f.work, 1000, nh3, 5, 0, 0, 0);
        EXPECT_EQ(f.state().nh3released, 0);
        EXPECT_EQ(f.state().noreleased, 0);
        EXPECT_EQ(f.state().nconvertedfraction, 0);
    }
}

TEST(Nitrogen, HydrolysisModesAndRateRecords) {
    struct Case {
        int mode;
        float D;
        double C, t;
        double converted, formed;
    };
    // C 100 mg/L, urea 0.6, uric acid 0.1, record 579: 0.01 and 0.02 per
    // hour; 15 C; 0.5 g N/s available, 0.2 generated and 0.017 g/s of
    // ammonia entering (nitrogen_reference.py). Every mode forms ammonia of
    // the organic nitrogen only (0.2 g N/s here), never of the ammonia that
    // entered.
    const Case cases[] = {
        {1, 13, 100, 3600, 0.0187423675, 0.2 * 0.0187423675},
        {2, 13, 100, 3600, 0.0187423675, 0.2 * 0.0187423675},
        {3, 13, 100, 3600, 0.00937118374, 0.2 * 0.00937118374},
        {5, 13, 100, 3600, 0.00937118374, 0.2 * 0.00937118374},
        {1, 13, 100, 3600e3, 0.7, 0.14},                      // no more than urea + uric acid
        {1, 13, 0, 3600, 0, 0},                               // no concentration
        {1, 0, 100, 3600, 0.0187423675 / 0.562271024, 0.2 * 0.0187423675 / 0.562271024}, // no correction
        {3, 0, 100, 3600, 0.5 * 0.0187423675 / 0.562271024, 0.2 * 0.5 * 0.0187423675 / 0.562271024},
    };
    for (const Case& c : cases) {
        Farm f;
        f.w->unit(1, 51, 1).temp = 15;
        f.record(579, "conv: hydrolysis", c.D, 0.01f, 0.02f);
        NitrogenState& s = f.state();
        s.ureafraction = 0.6;
        s.uricfraction = 0.1;
        s.navailable = 0.5;
        s.tkngenerated = 0.2;
        s.nh3added = 0.017;
        s.noreleased = 0.3;
        nitrogenspecies(f.work, 1, c.mode, c.C, c.t, 0);
        EXPECT_NEAR(s.nconvertedfraction, c.converted, 1e-8) << c.mode << " " << c.D << " " << c.t;
        EXPECT_NEAR(s.nh3formed, c.formed, 1e-9) << c.mode;
        EXPECT_EQ(s.noreleased, c.mode <= 2 ? 0.0 : 0.3) << c.mode;
        EXPECT_NEAR(s.nh3loading, c.formed + 0.014, 1e-9) << c.mode;
        EXPECT_FLOAT_EQ(f.w->results(1).nocadd, 0.2f);
        EXPECT_FLOAT_EQ(f.w->results(1).nocloss, static_cast<float>(c.formed));
    }
    // Mode 10 reads record 570 as rates over the unit's area; mode 9 gives NO.
    Farm f;
    f.w->unit(1, 54, 1);
    f.w->results(1).area = 1000;
    f.state().tkngenerated = 1;
    f.record(570, "rate: chamber", 1000, 0, 0);
    nitrogenspecies(f.work, 1, 10, 0, 0, 0);
    EXPECT_NEAR(f.state().nh3released, kNH3NNitrogen * 1e-3, 1e-15);
    nitrogenspecies(f.work, 1, 9, 0, 0, 2);
    EXPECT_NEAR(f.state().noreleased, 14e-6 * std::exp(0.117 * 2 + 1.096) / 30, 1e-15);
}

TEST(Nitrogen, AModeWithoutConversionOnlySetsTheLoading) {
    Farm f;
    f.w->unit(1, 51, 1);
    NitrogenState& s = f.state();
    s.nh3formed = 0.1;
    s.nh3added = 0.17;
    s.tkngenerated = 0.3;
    s.noreleased = 0.01;
    s.nconvertedfraction = 0.2;
    const NitrogenState before = s;
    nitrogenspecies(f.work, 1, 7, 50, 3600, 0);
    NitrogenState expected = before;
    expected.nh3loading = 0.1 + 0.14;
    EXPECT_NEAR(s.nh3loading, expected.nh3loading, 1e-12);
    s.nh3loading = expected.nh3loading;
    EXPECT_EQ(fields(s), fields(expected));
    EXPECT_FLOAT_EQ(f.w->results(1).nocadd, 0.3f);
    EXPECT_FLOAT_EQ(f.w->results(1).nocloss, 0.1f);
}

TEST(Nitrogen, StorageRecordsByAnimalCode) {
    // cattle 1, swine 2, hens 3, poultry 4, horse and sheep 5, furred animal 6 (%).
    const double want[16] = {2, 2, 2, 2, 5, 3, 3, 1, 1, 5, 5, 1, 4, 6, 6, 6};
    for (int code = 0; code <= 15; ++code) {
        Farm f;
        f.record(595, "storage: barns", 1, 2, 3, columns({4, 5, 6}));
        f.state().navailable = 0.5;
        f.parm(24) = 2; // the conversion temperature factor
        double area = 0;
        manurenitrogen(f.work, 595, area, code, 0);
        EXPECT_NEAR(f.state().nh3released, 2 * want[code] * 0.5 / 100, 1e-12) << code;
    }
}

TEST(Nitrogen, ManureRecordsByChoice) {
    struct Case {
        double choice;
        double percent; // -1: nothing released
    };
    const Case cases[] = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {9, 90}, {0, -1}, {10, -1}, {605, -1}, {-3, -1}};
    for (const Case& c : cases) {
        Farm f;
        f.details();
        resetnitrogen(f.w->calc); // as before every livestock unit: factor 1
        f.record(596, "manure: spreading", 10, 20, 30, columns({40, 50, 60, 70, 80, 90}));
        f.state().navailable = 2;
        f.state().nh3released = 0.125;
        double choice = c.choice;
        manurenitrogen(f.work, 596, choice, 0, 0);
        if (c.percent < 0) {
            EXPECT_EQ(f.state().nh3released, 0.125) << c.choice;
            EXPECT_TRUE(f.hasline("names none of the record's values")) << c.choice;
        } else {
            EXPECT_NEAR(f.state().nh3released, c.percent * 2 / 100, 1e-12) << c.choice;
        }
    }
    // A negative record does nothing; a record of another kind changes nothing.
    Farm f;
    f.state().navailable = 2;
    f.record(597, "fertil: urea", 10);
    double choice = 1;
    manurenitrogen(f.work, -597, choice, 0, 0);
    manurenitrogen(f.work, 597, choice, 0, 0);
    EXPECT_EQ(f.state().nh3released, 0);
}

TEST(Nitrogen, RateAndSolidsRecordsThroughTheSpeciesRates) {
    // Rate record over 1000 m2 with the conversion factor 2.
    Farm f;
    f.state().tkngenerated = 1;
    f.parm(24) = 2;
    f.record(580, "rate: lagoon", 500, 0, 0, columns({100}));
    double area = 1000;
    manurenitrogen(f.work, 580, area, 0, 0);
    EXPECT_NEAR(f.state().nh3released, kNH3NNitrogen * 1e-6 * 1000, 1e-15);
    EXPECT_NEAR(f.state().n2released, 1e-6 * 200, 1e-15);
    // Solids record: 360 kg at 10 ug N/kg-hr of NH3 is 1e-3 g/s; an area
    // of 0 becomes 100.
    Farm g;
    resetnitrogen(g.w->calc);
    g.state().tkngenerated = 1;
    g.record(581, "solids: litter", 10);
    area = 0;
    manurenitrogen(g.work, 581, area, 0, 360);
    EXPECT_EQ(area, 100);
    EXPECT_NEAR(g.state().nh3released, kNH3NNitrogen * 1e-6, 1e-15);
}

TEST(Nitrogen, AnimalsGenerateNitrogenManureAndWater) {
    // 100 dairy cows of 1332 lb in one barn of 0.001 m3/s, record 556 without
    // a waste factor (nitrogen_reference.py: 0.307692 g N/s).
    struct Case {
        bool site;
        double wastenconc;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 5116.28}}) {
        Farm f;
        f.details();
        f.w->unit(1, 52, 1);
        f.record(556, "waste: dairy", 160.6f, 0.6f, 0);
        if (c.site) {
            f.site(80, 100) = 61407;
            f.site(83, 37) = 0.086f;
        }
        f.state().residencehours = 24;
        f.state().tknadded = 0.1;
        f.state().nh3added = 0.17;
        double water = 0;
        animalnitrogengeneration(f.work, 7, 100, 1332, 1, 0.001, 20000, water, 1);
        const NitrogenState& s = f.state();
        // 160.6 as the record's single-precision value: 0.307692 within 1e-7.
        EXPECT_NEAR(s.tkngenerated, 0.307692, 1e-7) << c.site;
        EXPECT_NEAR(s.wastenconc, c.wastenconc, 0.01) << c.site;
        EXPECT_EQ(f.hasline("is 0: the nitrogen concentration of the fresh waste is taken as 0"), !c.site);
        EXPECT_NEAR(s.navailable, 0.307692 + 0.1 + 0.14, 1e-7);
        EXPECT_NEAR(s.liquidnconc, 307.692, 1e-4); // mg/L in 0.001 m3/s
        EXPECT_FLOAT_EQ(s.ureafraction, 0.6f);
        EXPECT_NEAR(water, 0.001 * 365 * 86400 * 8.4 / 0.003785, 1e-6);
        // 133.2 thousand lb of animal, 20000 lb of water each per year.
        EXPECT_NEAR(s.animalwaterflow, 133.2 * 20000 / 8.35 * 3.785 / (365 * 86400.0) / 1000, 1e-15);
        const double solid = c.site ? 133.2 * 0.086 * 0.4536 / 86400 : 0.0;
        EXPECT_NEAR(s.solidwasteflow, solid, 1e-11);
        EXPECT_NEAR(s.solidsmass, 500 * 3600 * 24 * solid, 1e-3);
        EXPECT_NEAR(s.totalwasteflow, 1000 * (s.animalwaterflow + solid), 1e-8);
        EXPECT_FLOAT_EQ(f.w->results(1).nocadd, 0.307692f);
    }
    // Per-animal nitrogen (negative): 200 mink in each of two barns; no
    // barn flow leaves the liquid concentration at 0 with a step line.
    Farm f;
    f.details();
    f.record(562, "waste: mink", -10.12f);
    double water = 0;
    animalnitrogengeneration(f.work, 13, 200, 3, 2, 0, 0, water, 1);
    EXPECT_NEAR(f.state().tkngenerated, 0.0582246575, 1e-8);
    EXPECT_EQ(f.state().liquidnconc, 0);
    EXPECT_TRUE(f.hasline("The water flow through a barn or the number of units is 0"));
}

TEST(Nitrogen, AvailableNitrogenTakesNoNegativeAddition) {
    Farm f;
    NitrogenState& s = f.state();
    s.tkngenerated = 0.3;
    s.tknadded = -0.2;
    s.nh3added = 0.17;
    nitrogenavailable(f.work);
    EXPECT_EQ(s.tknadded, 0);
    EXPECT_NEAR(s.navailable, 0.3 + 0.14, 1e-12);
}

TEST(Nitrogen, TheBalanceLimitsTheSpeciesAndWritesTheUnit) {
    Farm f;
    f.w->unit(1, 52, 1);
    NitrogenState& s = f.state();
    s.tkngenerated = 0.3;
    s.tknadded = -0.1; // taken as 0
    s.nh3added = -1;   // taken as 0
    s.nh3formed = 0.2;
    s.noreleased = 0.1;
    s.n2oreleased = 0.1;
    s.n2released = 0.1;
    s.no2released = 0.1; // R = 0.6 against S = 0.3: every species halves
    s.nh3released = 0.5;
    s.solidwasteflow = 2e-6;
    s.animalwaterflow = 3e-6;
    nitrogenbalance(f.work, 1, 4);
    EXPECT_NEAR(s.nh3formed, 0.1, 1e-12);
    EXPECT_NEAR(s.no2released, 0.05, 1e-12);
    EXPECT_NEAR(s.nh3released, 0.1, 1e-12); // not above the ammonia the unit holds
    EXPECT_EQ(s.tknadded, 0);
    const resultrec& r = f.w->results(1);
    EXPECT_FLOAT_EQ(f.w->project.units[1].twastef, 0.02f); // 1000 x 4 x 5e-6 L/s
    EXPECT_FLOAT_EQ(r.bios, 2);
    EXPECT_FLOAT_EQ(r.nocadd, 0.3f);
    EXPECT_FLOAT_EQ(r.nocloss, 0.3f);
    EXPECT_FLOAT_EQ(r.unittrans, static_cast<float>(0.1 * 17 / 14));
    EXPECT_FLOAT_EQ(r.e, static_cast<float>(0.1 * 17 / 14));
}

TEST(Nitrogen, EveryLivestockUnitKeepsItsRowOfTheTable) {
    Farm f;
    for (int u = 1; u <= 35; ++u) {
        f.w->unit(u, 51, u);
        NitrogenState& s = f.state();
        s = NitrogenState{};
        s.tkngenerated = 1;
        s.nh3formed = 0.001 * u;
        s.nh3released = 0.001 * u;
        s.noreleased = 0.0001 * u;
        storenitrogentable(f.work, u, 1);
        EXPECT_FLOAT_EQ(f.w->results(u).e, static_cast<float>(0.001 * u * 17 / 14)) << u;
    }
    const NitrogenTable& t = f.w->calc.nitrogentable;
    int used = 0;
    for (std::size_t row = 1; row < t.size(); ++row) {
        if (t[row][0] <= 0) continue;
        ++used;
        const double u = t[row][0];
        EXPECT_DOUBLE_EQ(t[row][1], 0.001 * u);
        EXPECT_DOUBLE_EQ(t[row][2], 0.0001 * u);
    }
    EXPECT_EQ(used, 35);
    // A unit storing again reuses its row.
    f.state().nh3released = 0;
    f.state().nh3formed = 0;
    storenitrogentable(f.work, 33, 1);
    used = 0;
    for (std::size_t row = 1; row < t.size(); ++row) used += t[row][0] > 0;
    EXPECT_EQ(used, 35);
    EXPECT_EQ(t[33][0], 33);
    EXPECT_EQ(t[33][1], 0);
}

TEST(Nitrogen, TheTableIsEmptyAfterANewRunAndAfterANewProject) {
    for (bool run : {true, false}) {
        Farm f;
        f.w->unit(1, 51, 1);
        for (int u = 1; u <= 40; ++u) {
            f.state().nh3released = 0;
            storenitrogentable(f.work, u, 1);
        }
        if (run) {
            Engine e = f.w->engine();
            totalcalculate(e);
        } else {
            f.w->calc.clearproject();
        }
        for (const NitrogenRow& row : f.w->calc.nitrogentable) EXPECT_EQ(row[0], 0) << run;
        // A first unit then takes row 1 again.
        storenitrogentable(f.work, 7, 1);
        EXPECT_EQ(f.w->calc.nitrogentable[1][0], 7) << run;
    }
}

} // namespace
} // namespace tarven::testing
