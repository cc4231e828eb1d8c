// The aerated basins. Expected numbers come from aeratedbasin_reference.py
// beside this file (the cases by name) or from the hand arithmetic in the
// comments.
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "treatment/aeratedbasin.h"
#include "treatment/mixedfate.h"
#include "treatment/oilymixtank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

#define EXPECT_REL(actual, expected) EXPECT_NEAR(actual, expected, 2e-6 * std::fabs(expected))

void runbasin(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    aeratedbasinmodel(e, unit);
}

// The reference basin: 20 m x 10 m x 3 m, 50 L/s carrying 0.5 g/s at 25 C,
// two 10-hp aerators each agitating 50 m2, 0.05 m3/s of diffused air, 2 g/L
// of biomass, open, completely mixed, 1 m3/s of pumping per aerator.
unitrec& basin(TreatmentWorld& w, int type = 28) {
    unitrec& u = w.unit(1, type, 0.5f, 50.0f);
    w.parms({{2, 25}, {3, 20}, {4, 10}, {5, 3}, {6, 50}, {7, 2}, {8, 10}, {9, 60}, {10, 1200}, {11, 0.83},
             {12, 0.83}, {13, 0}, {14, 0}, {15, 0.05}, {16, 2}, {17, 0}, {18, 1}, {19, 7}});
    return u;
}

bool hasline(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(AeratedBasin, OpenMixedBasinAgainstTheIndependentWorking) {
    auto w = makeTreatmentWorld();
    basin(*w);
    runmodelfinite(*w, 1, runbasin);
    const resultrec& r = w->results(1);
    const auto& rl = w->calc.resultlist;
    // "base" of the reference.
    EXPECT_REL(rl[178], 0.00170392761779);
    EXPECT_REL(r.kl, 0.00170392761779);
    EXPECT_FLOAT_EQ(r.kg, 0.5f); // 2 x 50 m2 of 200 m2
    EXPECT_REL(w->calc.unitconc, 0.481666065381);
    EXPECT_REL(r.fbio, 0.612709293067);
    EXPECT_REL(r.feunit, 0.339124100395);
    EXPECT_REL(rl[180], 0.328289644541);
    EXPECT_REL(rl[181], 0.010834455854);
    EXPECT_REL(rl[179], 28.4064780309);
    // Five turnovers of the pumping: tp = 600 m3 / 2 m3/s = 5 min.
    EXPECT_REL(rl[182], 0.787427571016);
    EXPECT_EQ(rl[188], 0.0); // nothing sorbed
    EXPECT_REL(r.cout, 0.5 * (1 - 0.339124100395 - 0.612709293067));
    EXPECT_EQ(r.area, 200.0f);
    EXPECT_EQ(r.srcheight, 1.5f); // half the depth of an open basin
    EXPECT_EQ(w->calc.controleff, 0.0);
    EXPECT_EQ(r.bios, 0.0f);
    EXPECT_EQ(r.fdissol, 0.0f);
}

TEST(AeratedBasin, OilyMixTankIsHandedOverAboveFivePerCentOil) {
    struct Case {
        float oil;
        bool oily;
    };
    for (const Case c : {Case{6000, true}, Case{5000, false}}) {
        SCOPED_TRACE(c.oil);
        auto w = makeTreatmentWorld();
        basin(*w, 24).wflow = 100; // 100 L/s
        w->results(1).uwflow = 100;
        w->project.units[1].oil = c.oil;
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runbasin);
        const auto lines = reportedlines(w->report);
        EXPECT_EQ(hasline(lines, "The Henry's law constant is corrected for partitioning into oil."), c.oily)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(hasline(lines, "____Biomass production________________"), !c.oily);
        // The oily tank stores the depth as its height, the basin half of it.
        EXPECT_EQ(w->results(1).srcheight, c.oily ? 3.0f : 1.5f);
    }
}

// A covered basin hands the air leaving its headspace (its sweep air, 200 m2
// x the rate per m2, and the 0.05 m3/s blown through its water) to its vent
// link, with what it gives off past its control device; a covered basin
// through which no air passes, and an open basin, hand their link nothing.
TEST(AeratedBasin, ACoveredBasinHandsItsHeadspaceAirToItsVentLink) {
    const struct {
        const char* what;
        double cover, air;
        float handed; // cm3/s
    } cases[] = {
        {"swept, no air blown", 0.0005, 0, 100000},
        {"swept and air blown", 0.0005, 0.05, 150000},
        {"a control device of 0.8, air blown", -0.8, 0.05, 50000},
        {"closed, air blown", 1, 0.05, 50000},
        {"closed, no air", 1, 0, 0},
        {"open", 0, 0.05, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeTreatmentWorld();
        basin(*w);
        w->parms({{17, c.cover}, {15, c.air}});
        w->ventlink(2, 1, 2);
        runmodelfinite(*w, 1, runbasin);
        const resultrec& r = w->results(1);
        EXPECT_FLOAT_EQ(r.ventgas, c.handed);
        EXPECT_EQ(w->project.units[2].cmr, 0.0f);
        if (c.handed > 0) {
            // What reaches the air past the device goes with the gas.
            const double cair = (1 / 0.0224) * 273 / 298;
            EXPECT_NEAR(r.gmvent, c.handed / 1e6 * cair, 1e-6 * r.gmvent);
            EXPECT_GT(r.e, 0.0f);
            EXPECT_NEAR(r.yout, r.e / 78.11 / r.gmvent, 1e-6 * r.yout);
            if (c.cover < 0) {
                EXPECT_NEAR(r.econtrol, 4 * r.e, 1e-6 * r.econtrol);
            }
        }
    }
}

TEST(AeratedBasin, CoveredWithoutSweepLeavesOnlyTheAirToTheVentLink) {
    auto w = makeTreatmentWorld();
    basin(*w);
    w->parms({{17, 1}, {15, 0}});
    runmodelfinite(*w, 1, runbasin);
    const auto& rl = w->calc.resultlist;
    for (int s = 172; s <= 178; ++s) EXPECT_EQ(rl[static_cast<std::size_t>(s)], 1e-20) << s;
    EXPECT_LT(rl[180], 1e-12);
    EXPECT_EQ(w->results(1).area, 1.0f);
    EXPECT_EQ(w->results(1).srcheight, 3.0f);
    EXPECT_EQ(w->results(1).yout, 0.0f); // no air: no vent gas
    EXPECT_EQ(w->results(1).ventgas, 0.0f);

    // With air the diffused-air emission leaves through the link 2.
    auto v = makeTreatmentWorld();
    basin(*v);
    v->parms({{17, 1}});
    v->ventlink(2, 1, 2);
    runmodelfinite(*v, 1, runbasin);
    const resultrec& r = v->results(1);
    EXPECT_EQ(r.ventgas, 50000.0f); // 0.05 m3/s
    EXPECT_EQ(v->project.units[2].cmr, 0.0f); // its flow stays unset: it takes all
    const double cair = (1 / 0.0224) * 273 / 298;
    EXPECT_GT(r.yout, 0.0f);
    EXPECT_NEAR(r.yvent, 0.5 * v->calc.unitfe / (0.05 * cair * 78.11), 1e-9);
}

TEST(AeratedBasin, CoverCodesAndControlDevices) {
    struct Case {
        int type;
        double cover, device;
        double controleff;
    };
    const Case cases[] = {
        {28, -0.8, 0, 0.8}, {28, -3, 0, 1}, {24, 0, 0.7, 0}, {38, 0, 0.7, 0}, {38, 1, 0.7, 0.7}, {24, 1, 0.6, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " cover " << c.cover);
        auto w = makeTreatmentWorld();
        basin(*w, c.type);
        w->parms({{17, c.cover}});
        if (c.type == 24) w->parms({{16, c.device}});
        if (c.type == 38) w->parms({{18, c.device}});
        runmodelfinite(*w, 1, runbasin);
        EXPECT_DOUBLE_EQ(w->calc.controleff, c.controleff);
        const resultrec& r = w->results(1);
        EXPECT_NEAR(r.econtrol, c.controleff * r.feunit * 0.5, 1e-7);
        if (c.controleff == 1) {
            EXPECT_EQ(r.e, 0.0f);
        }
    }
}

// A control efficiency beyond 0 to 1 is held to its bound, said once.
TEST(AeratedBasin, AControlEfficiencyOutsideZeroToOneIsHeldToItsBound) {
    const struct {
        int type, element;
        double given, held;
    } cases[] = {{38, 18, 1.5, 1}, {38, 18, -0.1, 0}, {24, 16, 1.5, 1}, {24, 16, -0.1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " given " << c.given);
        auto w = makeTreatmentWorld();
        basin(*w, c.type);
        w->parms({{17, 1}, {c.element, c.given}});
        runmodelfinite(*w, 1, runbasin);
        EXPECT_EQ(w->calc.controleff, c.held);
        const resultrec& r = w->results(1);
        EXPECT_GE(r.e, 0.0f);
        EXPECT_GE(r.econtrol, 0.0f);
        EXPECT_NEAR(r.e + r.econtrol + r.crem + r.cout, r.cin, 1e-6 * r.cin);
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_NE(w->headless.messages.shown.front().text.find(
                      "Unit 1: the control efficiency (parameter " + std::to_string(c.element) + ")"),
                  std::string::npos)
            << w->headless.messages.shown.front().text;
    }
}

TEST(AeratedBasin, NearlyAllSorbedGivesTheSorptionRateFloor) {
    auto w = makeTreatmentWorld();
    basin(*w);
    resultrec& r = w->results(1);
    r.fsolids = 0.5f;
    r.fsludge = 0.4f;
    r.foil = 0.0995; // 0.9995 in all
    runmodelfinite(*w, 1, runbasin);
    // "sorbed 0.9995": ksorb = 1000 per hour.
    EXPECT_REL(w->calc.resultlist[188], 0.993629836865);
    EXPECT_REL(r.feunit, 0.00209873924346);
    EXPECT_REL(r.fbio, 0.00397333494022);
}

// With the sorption option the step line gives the partition of the liquid
// the basin sends on (0.2 + 0.1 + 0.05), not a share of what enters, which
// is smaller by what the basin emits and degrades, and says so.
TEST(AeratedBasin, TheSorbedStepLineSaysItIsThePartitionOfWhatLeaves) {
    auto w = makeTreatmentWorld();
    basin(*w);
    w->project.generalSettings().modelOption() = 1;
    resultrec& r = w->results(1);
    r.fsolids = 0.2f;
    r.fsludge = 0.1f;
    r.foil = 0.05f;
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runbasin);
    const auto lines = reportedlines(w->report);
    EXPECT_TRUE(hasline(lines, "    The fraction sorbed (of the compound in the liquid it sends on) is " +
                                   fmtnum(static_cast<double>(0.2f + 0.1f + 0.05f)) + "."))
        << ::testing::PrintToString(lines);
}

TEST(AeratedBasin, RisingAirCountsOneVirtualAeratorForASmallTurbulentArea) {
    auto w = makeTreatmentWorld();
    basin(*w, 30);
    // 10 m x 10 m, 10 % turbulent (10 m2) and 20 % further: one 15-hp
    // aerator over the 30 m2 the air reaches. Elements 8 to 12 are not read.
    w->parms({{3, 10}, {4, 10}, {6, 0.1}, {7, 0.2}, {8, 999}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {18, 0}});
    runmodelfinite(*w, 1, runbasin);
    const resultrec& r = w->results(1);
    EXPECT_REL(w->calc.resultlist[178], 0.00646085499733);
    // Its one aerator agitates all 30 m2: K is the agitated coefficient.
    EXPECT_REL(w->calc.resultlist[174], 0.00646085499733);
    EXPECT_FLOAT_EQ(r.kg, 0.1f);
    // The biomass of the whole basin works for the whole residence time
    // (300 m3 at 50 L/s, 1.667 h), the air strips under the 30 m2 only.
    EXPECT_REL(w->calc.unitconc, 0.891052542519);
    EXPECT_REL(r.feunit, 0.365460752085);
    EXPECT_REL(r.fbio, 0.545433993663);
    EXPECT_REL(w->calc.resultlist[179], 24.3816206648);
    EXPECT_EQ(r.area, 100.0f); // the plan area
    EXPECT_NEAR(r.e + r.crem + r.cout, r.cin, 1e-6 * r.cin);
}

// The coefficient kept for the windows and reports is the one the surface
// loss used: the open basin's, the sweep's where it limits, none under a
// closed cover.
TEST(AeratedBasin, TheStoredCoefficientIsTheOneUsed) {
    const struct {
        const char* name;
        double cover;
        double kl;
    } cases[] = {{"open", 0, 0.00170392761779}, {"cover swept", 1e-4, 2.24937080537e-05}, {"cover closed", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        basin(*w);
        w->parms({{17, c.cover}});
        runmodelfinite(*w, 1, runbasin);
        const resultrec& r = w->results(1);
        if (c.kl == 0) EXPECT_EQ(r.kl, 0.0f);
        else EXPECT_REL(r.kl, c.kl);
        EXPECT_NEAR(r.e + r.econtrol + r.crem + r.cout, r.cin, 1e-6 * r.cin);
    }
}

TEST(AeratedBasin, ProductionAboveTheDissolvedSolidsIsCut) {
    auto w = makeTreatmentWorld();
    basin(*w);
    unitrec& up = w->project.units[2];
    up.type = 23;
    up.endunit = 1;
    up.dissol = 1; // g/s
    w->project.unitcount = 2;
    w->parms({{14, 100}});
    runmodelfinite(*w, 1, runbasin);
    // Pb = 0.5 x 2 g/L x 100 mg/g-h x 600000 L = 6e7 mg/hr against
    // Pmax = 0.5 x 3600000 x 1 g/s = 1.8e6 mg/hr: 0.999 Pmax.
    const resultrec& r = w->results(1);
    EXPECT_REL(r.bios, 0.999 * 1.8e6 / 3600000.0);
    EXPECT_FLOAT_EQ(r.fdissol, 0.999f);
}

TEST(AeratedBasin, GrowthOptionGrowsTheBiomass) {
    auto w = makeTreatmentWorld();
    basin(*w);
    w->project.generalSettings().unitInletOption() = 1;
    w->project.generalSettings().biomassValue() = 25;
    unitrec& up = w->project.units[2];
    up.type = 23;
    up.endunit = 1;
    up.dissol = 2;
    up.sludge = 0.01f;
    w->project.unitcount = 2;
    w->parms({{2, 20}, {14, 10}, {25, 0.6}, {27, 1}, {28, 0.2}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runbasin);
    // "biomassrate converted": Xg 11.278368469920968 mg/L, Pb 2030106.32 mg/hr
    // against Pmax = 0.6 x 3600000 x 2.
    const resultrec& r = w->results(1);
    EXPECT_REL(r.bios, 2030106.3245857742 / 3600000.0);
    EXPECT_REL(r.fdissol, 0.2 + 2030106.3245857742 / (0.6 * 3600000.0 * 2));
    EXPECT_REL(w->calc.parmlist[14], 7.986225656717009); // the temperature factor, written back
    const auto lines = reportedlines(w->report);
    EXPECT_TRUE(hasline(lines, "    growth biomass (mg/L) " + fmtnum(11.278368469920968)));
    // The grown biomass joins the specified: 2 g/L + Xe / 1000.
    const double Xe = (static_cast<double>(r.bios) + 0.01) / 0.05;
    EXPECT_TRUE(hasline(lines, "    The specified and growth biomass is " + fmtnum(2 + Xe / 1000) + " g/L."))
        << ::testing::PrintToString(lines);
}

TEST(BiomassRate, AgainstTheIndependentWorking) {
    auto w = makeTreatmentWorld();
    double rate = 10, Xg = 0, Pb = 0, fconv = -1;
    biomassrate(w->project, w->calc, rate, 20, 2, 0.01, 0.05, 2.0, 10.0 / 3.0, Xg, Pb, fconv);
    EXPECT_EQ(w->calc.parmlist[25], 0.5); // the yield set when 0
    EXPECT_REL(rate, 7.986225656717009);
    EXPECT_REL(Xg, 14.293259806235202);
    EXPECT_REL(Pb, 2572786.7651223363);
    EXPECT_EQ(fconv, 0.0);
    // Without dissolved solids nothing grows.
    rate = 10;
    biomassrate(w->project, w->calc, rate, 25, 2, 0.01, 0.05, 0, 1, Xg, Pb, fconv);
    EXPECT_EQ(Xg, 0.0);
    EXPECT_EQ(Pb, 0.0);
}

TEST(AeratedBasin, HydrolysisJoinsTheBiodegraded) {
    auto w = makeTreatmentWorld();
    basin(*w);
    w->calc.curcompound.hydroka = 1e-4f; // 0.36 per hour
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runbasin);
    const auto lines = reportedlines(w->report);
    EXPECT_TRUE(hasline(lines, "The hydrolysis rate is " + fmtnum(3600 * static_cast<double>(1e-4f)) + "/hr."));
    EXPECT_TRUE(hasline(lines, "The hydrolysis rate is included with the biorate"));
    // The balance still closes: emitted + biodegraded + left = 1.
    const resultrec& r = w->results(1);
    EXPECT_NEAR(r.feunit + r.fbio + w->calc.unitconc / 10.0, 1.0, 1e-6);
}

// ---- Faults of the basin as first worked out -------------------------------

// A basin without volume emits and degrades nothing and passes on all that
// enters it (what arrives and what the vent gas brings): the load does not
// vanish from the facility.
TEST(AeratedBasinFaults, NoVolumePassesItsLoadOnAndSaysSoOnce) {
    struct Case {
        const char* name;
        int type;
        double L, D, f6, f7, mode;
    };
    const Case cases[] = {
        {"no depth", 28, 20, 0, 50, 2, 0},
        {"no length, plug flow", 28, 0, 3, 50, 2, 1},
        {"no depth, plug flow", 26, 20, 0, 50, 2, 1},
        {"rising air without turbulent surface", 30, 20, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        basin(*w, c.type);
        w->parms({{3, c.L}, {5, c.D}, {6, c.f6}, {7, c.f7}, {13, c.mode}});
        // A link brings vent gas with compound into the basin.
        unitrec& link = w->ventlink(3, 0, 1);
        link.uvent = 1;
        link.temp = 25;
        w->results(3).gmvent = 0.01f;
        w->results(3).yvent = 1e-4f;
        w->results(1).cout = 0.125f; // what a previous pass left
        for (int pass = 0; pass < 2; ++pass) runmodelfinite(*w, 1, runbasin);
        const resultrec& r = w->results(1);
        EXPECT_GT(r.unittrans, 0.0f); // the vent addition ran
        EXPECT_FLOAT_EQ(r.cout, r.cin + r.unittrans);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.fbio, 0.0f);
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        const std::string& text = w->headless.messages.shown.front().text;
        EXPECT_NE(text.find("Unit 1 has no "), std::string::npos) << text;
        EXPECT_NE(text.find("its load passes on unchanged"), std::string::npos) << text;
    }
}

TEST(AeratedBasinFaults, FlowModeTwoIsPlugFlow) {
    auto plug = [](double mode) {
        auto w = makeTreatmentWorld();
        basin(*w);
        w->parms({{13, mode}});
        runmodelfinite(*w, 1, runbasin);
        return std::make_pair(w->results(1), w->calc.unitconc);
    };
    const auto [one, c1] = plug(1);
    const auto [two, c2] = plug(2);
    // "plug flow" of the reference.
    EXPECT_REL(one.feunit, 0.429314605728);
    EXPECT_REL(one.fbio, 0.57067317618);
    EXPECT_EQ(two.feunit, one.feunit);
    EXPECT_EQ(two.fbio, one.fbio);
    EXPECT_EQ(two.cout, one.cout);
    EXPECT_EQ(c2, c1);
}

TEST(AeratedBasinFaults, PlugFlowKeepsTheSorbedRemainderApart) {
    auto w = makeTreatmentWorld();
    basin(*w);
    // "plug sorbing": log Kow 4 and 0.5 g/L of biomass hold 37 % of the
    // compound; no aerators, no air, 500 L/s carrying 5 g/s.
    w->calc.curcompound.logkow = 4.0f;
    w->unit(1, 28, 5.0f, 500.0f);
    w->parms({{7, 0}, {15, 0}, {16, 0.5}, {13, 1}});
    runmodelfinite(*w, 1, runbasin);
    const resultrec& r = w->results(1);
    const double sorbed = w->calc.resultlist[188];
    EXPECT_REL(sorbed, 0.324104915568);
    EXPECT_REL(r.fbio, 0.123329944846);
    EXPECT_REL(r.feunit, 0.000849095569195);
    const double passed = w->calc.unitconc / 10.0; // dissolved, of C0 = 10 mg/L
    EXPECT_NEAR(r.fbio + sorbed + r.feunit + passed, 1.0, 1e-6);
    // The sorbed compound leaves with the biomass: it is not removed.
    EXPECT_NEAR(r.cout / 5.0, sorbed + passed, 1e-6);
}

TEST(AeratedBasinFaults, PlugFlowWithAVentSourceKeepsItsBalance) {
    for (const int type : {28, 30}) {
        SCOPED_TRACE(type);
        auto w = makeTreatmentWorld();
        basin(*w, type);
        w->parms({{13, 1}});
        if (type == 30) w->parms({{6, 0.1}, {7, 0.2}}); // the air reaches 30 % of the surface
        // 1 g/s of compound arrives with 1 mol/s of vent gas, twice what the
        // water brings.
        unitrec& link = w->ventlink(3, 0, 1);
        link.uvent = 1;
        link.temp = 25;
        w->results(3).gmvent = 1;
        w->results(3).yvent = static_cast<float>(1 / 78.11);
        runmodelfinite(*w, 1, runbasin);
        const resultrec& r = w->results(1);
        const double L = static_cast<double>(r.cin) + r.unittrans;
        EXPECT_NEAR(r.unittrans, 1.0, 1e-6);
        const double sorbed = w->calc.resultlist[188];
        for (const double share : {static_cast<double>(r.feunit), static_cast<double>(r.fbio), sorbed}) {
            EXPECT_GE(share, 0.0);
            EXPECT_LE(share, 1.0);
        }
        // Emitted, biodegraded, sorbed and passed on in the water: all of it.
        const double passed = w->calc.unitconc * 0.05 / L;
        EXPECT_NEAR(r.feunit + r.fbio + sorbed + passed, 1.0, 1e-3);
        EXPECT_NEAR(r.cout + r.e + r.econtrol + r.crem, L, 1e-6);
    }
}

} // namespace
} // namespace tarven::testing
