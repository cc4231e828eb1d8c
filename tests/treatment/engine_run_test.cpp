// A calculation through the engine's road with the treatment models entered:
// a waste into an open quiescent surface that ends at an exit.
#include "roadfixture.h"

#include "engine/driver.h"
#include "engine/resultstore.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "session/registry.h"
#include "treatment/register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarven::testing {
namespace {

// Waste 1 (10 L/s, 10 ppm of compound 1) into unit 1 (type 21), which ends at
// the exit 2. The surface's parameters lie in the record fields that load
// into parmlist 2 to 19: 2 temperature (leng), 3 kl (rad), 4 length (cmr),
// 5 width (cmdrop), 6 depth (cmarea), 7 vent air (vent), 9 oil film
// (csecth), 10 oil molecular weight (csectl), 12 biomass (dp), 19 pH.
std::unique_ptr<EngineWorld> surfacenetwork() {
    auto w = roadworld("process water", 10);
    registertreatment(w->road);
    unitrec& u = w->unit(1, 21, 2);
    u.waste = 1;
    u.leng = 25;
    u.rad = 1e-5f;
    u.cmr = 20;
    u.cmdrop = 5;
    u.cmarea = 1;
    u.vent = 0.01f;
    u.csecth = 0.1f;
    u.csectl = 282;
    u.dp = 0.1f;
    u.pH = 7;
    w->unit(2, 46, 2);
    return w;
}

TEST(TreatmentRoad, TheSessionsRoadCarriesTheOpenSurface) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.models.filled(ModelStep::opensurfacemodel));
}

TEST(TreatmentRoad, AWasteThroughAnOpenSurfaceToTheExit) {
    auto w = surfacenetwork();
    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    const resultrec& r = w->results(1);
    // The base case of treatment_reference.py.
    EXPECT_NEAR(r.feunit, 0.6932712761, 2e-5);
    EXPECT_NEAR(r.fbio, 0.1315336071, 3e-6);
    EXPECT_NEAR(r.e, 0.06932712761, 2e-6);
    EXPECT_EQ(r.e, r.eunit);
}

TEST(TreatmentRoad, DetailedLinesOfTheSurface) {
    auto w = surfacenetwork();
    w->report.printdetails = 1;
    Engine e = w->engine();
    totalcalculate(e);
    const auto begin = w->report.reportlines.begin() + 1;
    const std::vector<std::string> lines(begin, begin + w->report.reportcount);
    const auto starts = [&](const std::string& head) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
    };
    EXPECT_EQ(starts("The oil corrected HL is "), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(starts("The residence time is "), 1);
    EXPECT_NEAR(w->results(1).feunit, 0.6932712761, 2e-5);
}

// Waste 1 (10 L/s, 10 ppm) falls over an open weir (unit 1, type 13: 2 m,
// 50 cm) into a weir surface (unit 2, type 33: a 50 m2 pool, 20 m2 half under
// oil, 5 m of weir with a 30 cm drop) that ends at the exit 3. The weir
// surface's parameters lie in the record fields that load into parmlist:
// 2 leng, 3 rad, 4 cmr, 5 cmdrop, 6 cmarea, 7 vent, 8 uvent, 9 csecth,
// 10 csectl, 11 depth, 19 pH; the waterfall's in the collection fields: 2
// temp, 4 cmarea, 5 cmr, 6 cmdrop, 7 open.
TEST(TreatmentRoad, AWasteOverAWaterfallIntoAWeirSurface) {
    auto w = roadworld("process water", 10);
    registertreatment(w->road);
    unitrec& fall = w->unit(1, 13, 2);
    fall.waste = 1;
    fall.temp = 25;
    fall.cmarea = 2;
    fall.cmr = 50;
    fall.open = 1;
    fall.pH = 7;
    unitrec& weir = w->unit(2, 33, 3);
    weir.startunit = 1;
    weir.leng = 25;
    weir.rad = 50;
    weir.cmr = 20;
    weir.cmdrop = 0.5f;
    weir.vent = 0.7f;
    weir.uvent = 282;
    weir.csecth = 30;
    weir.csectl = 5;
    weir.pH = 7;
    w->unit(3, 46, 3).startunit = 2;

    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    // weirs_reference.py: the open fall and the plain weir surface.
    EXPECT_NEAR(w->results(1).feunit, 0.04017744688, 2e-6);
    EXPECT_NEAR(w->results(2).feunit, 0.8571298032, 2e-5);
    EXPECT_NEAR(w->results(2).cin, 0.1 * (1 - 0.04017744688), 1e-6);
    EXPECT_NEAR(w->results(2).cout, 0.1 * (1 - 0.04017744688) * (1 - 0.8571298032), 1e-6);
}

// Waste 1 (1 L/s, 10 ppm) crosses an open surface (unit 1, type 21, as in
// surfacenetwork, swept by 0.1 m3/s of air) into a packed air system (unit
// 2, type 17, the bed of packedbed_test.cpp) that ends at the exit 3. Link
// 4 takes the surface's sweep air, and with it the whole emission of the
// surface, into the bed: the compound that air brings is part of the bed's
// load.
TEST(TreatmentRoad, APackedBedCountsTheCompoundItsAirBringsInItsLoad) {
    auto w = surfacenetwork();
    w->road = registeredroad();
    w->project.wastes[1].flow = 1;
    w->project.generalSettings().systemPasses() = 2;
    unitrec& surface = w->project.units[1];
    surface.endunit = 2;
    surface.rsv2 = 0.001f; // sweep air per m2 of the 100 m2 surface
    unitrec& bed = w->unit(2, 17, 3);
    bed.pH = 7;
    for (const auto& [k, v] : std::initializer_list<std::pair<int, float>>{
             {2, 25}, {3, 2.5f}, {4, 0.05f}, {5, 0.7f}, {7, 3}, {10, 50}, {11, 0.2f}, {13, 1}, {14, 1}, {15, 0.5f}})
        *treatmentfield(bed, k) = v;
    w->unit(3, 46, 3);
    unitrec& link = w->unit(4, 16, 2);
    link.startunit = 1;

    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    const resultrec& s = w->results(1);
    const resultrec& b = w->results(2);
    const resultrec& l = w->results(4);
    // The surface hands its whole emission to the link, which brings it to
    // the bed: 1e-2 g/s x feunit of the surface.
    EXPECT_EQ(s.e, 0);
    ASSERT_GT(l.vup, 0);
    EXPECT_NEAR(l.vup, 0.01 * s.feunit, 1e-6 * 0.01);
    // The bed's addition is what the air brings (gmup x yup x MW), and its
    // emission, its biodegradation and the water it passes on are that and
    // what its water brings.
    EXPECT_NEAR(b.unittrans, l.vup, 1e-6 * l.vup);
    const double load = static_cast<double>(b.cin) + b.unittrans;
    EXPECT_NEAR(b.cin, 0.01 * (1 - s.feunit - s.fbio), 1e-6 * 0.01);
    EXPECT_LE(b.e, load);
    EXPECT_NEAR(b.e, b.feunit * load, 1e-6 * load);
    EXPECT_NEAR(b.crem, b.fbio * load, 1e-6 * load);
    EXPECT_NEAR(static_cast<double>(b.e) + b.crem + b.cout, load, 1e-6 * load);
    // The system sums close: all of the 1e-2 g/s is emitted, removed or
    // leaves at the exit.
    const compoundsumrec sums = findsums(w->project, w->calc);
    EXPECT_NEAR(sums.sumWaste, 0.01, 1e-8);
    EXPECT_NEAR(sums.sumEmis + sums.sumRemov + sums.sumExit + sums.sumcontrol + sums.sumRemain, 1, 1e-6);
}

// A gas stream (waste 2, 5 L/s at 25 C with 1000 ppmv, at the sealed
// headspace unit 3) reaches the open surface through link 4: the surface
// adds what it brings, 5 / 22.4 x 273 / 298 mol/s x 1e-3 x 78.11 g/mol =
// 0.01597 g/s. Without water the gas passes the surface as it came: it has
// no link, so that is its emission (the gas was lost there). Without gas as
// well its model ends early and adds nothing: the addition of the earlier
// calculation does not stay and pass on with no water to the exit.
std::unique_ptr<EngineWorld> gasnetwork() {
    auto w = surfacenetwork();
    w->road = registeredroad();
    w->project.generalSettings().systemPasses() = 2;
    wasterec& gas = w->project.wastes[2];
    gas.name = "process gas";
    gas.code = "GAS";
    gas.flow = 5;
    gas.temp = 25;
    gas.conc[1] = 1000;
    w->project.wastecount = 2;
    w->unit(3, 12, 3).waste = 2;
    unitrec& link = w->unit(4, 16, 1);
    link.startunit = 3;
    link.cmr = 5000;
    return w;
}

TEST(TreatmentRoad, ASurfaceWithoutWaterPassesItsGasAndAddsNothingOfAnEarlierCalculation) {
    auto w = gasnetwork();
    wasterec& gas = w->project.wastes[2];
    const resultrec& r = w->results(1);
    const double brought = 0.0159730;
    auto run = [&] {
        Engine e = w->engine();
        totalcalculate(e);
    };

    run();
    EXPECT_NEAR(r.unittrans, brought, 1e-3 * brought);
    const double load = static_cast<double>(r.cin) + r.unittrans;
    EXPECT_NEAR(static_cast<double>(r.e) + r.econtrol + r.crem + r.cout, load, 1e-6 * load);
    // The unit balance of the summaries counts what the gas brings too.
    const unitbalance b = balanceofunit(w->project.units[1], r);
    EXPECT_NEAR(b.entering, load, 1e-6 * load);
    EXPECT_NEAR(b.emitted + b.biodegraded + b.sorbed + b.removed + b.passedon, b.entering, 1e-6 * load);

    w->project.wastes[1].flow = 0;
    run();
    EXPECT_NEAR(r.unittrans, brought, 1e-3 * brought);
    EXPECT_EQ(r.e, r.unittrans);
    EXPECT_EQ(r.feunit, 1);
    EXPECT_EQ(r.cout, 0);
    EXPECT_EQ(w->results(2).cin, 0);

    gas.flow = 0;
    run();
    EXPECT_EQ(r.unittrans, 0);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.cout, 0);
    EXPECT_EQ(w->results(2).cin, 0);
}

// The same gas at an aerated basin (type 26) and a trickling filter (27)
// without water: it passes them as it came (the basin passed it on in water
// that was not there, the filter lost it).
TEST(TreatmentRoad, ABasinOrFilterWithoutWaterPassesItsGas) {
    for (int type : {26, 27}) {
        SCOPED_TRACE(type);
        auto w = gasnetwork();
        w->project.units[1].type = static_cast<std::uint8_t>(type);
        w->project.wastes[1].flow = 0;
        Engine e = w->engine();
        totalcalculate(e);
        const resultrec& r = w->results(1);
        EXPECT_NEAR(r.unittrans, 0.0159730, 1e-3 * 0.016);
        EXPECT_EQ(r.e, r.unittrans);
        EXPECT_EQ(r.cout, 0);
        EXPECT_EQ(w->results(2).cin, 0);
    }
}

// Gas that reaches a unit whose model takes in none (here a clarifier, a
// surface impoundment, a land treatment unit) leaves through the unit's
// headspace: its compound is the unit's addition and its emission, and the
// unit's balance closes with it. Nothing is lost, so nothing is said.
TEST(TreatmentRoad, AUnitWhoseModelTakesInNoGasEmitsWhatItsGasBrings) {
    for (int type : {25, 36, 44}) {
        SCOPED_TRACE(type);
        auto w = gasnetwork();
        w->project.units[1].type = static_cast<std::uint8_t>(type);
        Engine e = w->engine();
        totalcalculate(e);
        const resultrec& r = w->results(1);
        const double brought = 0.0159730;
        EXPECT_NEAR(r.unittrans, brought, 1e-3 * brought);
        EXPECT_GE(r.e, r.unittrans * (1 - 1e-6));
        const unitbalance b = balanceofunit(w->project.units[1], r);
        EXPECT_NEAR(b.entering, static_cast<double>(r.cin) + r.unittrans, 1e-6 * b.entering);
        EXPECT_NEAR(b.emitted + b.biodegraded + b.sorbed + b.removed + b.passedon, b.entering, 1e-6 * b.entering);
        for (const auto& m : w->headless.messages.shown)
            EXPECT_EQ(m.text.find("takes in no gas"), std::string::npos) << m.text;
    }
}

} // namespace
} // namespace tarven::testing
