// The floating-roof tank. Expected numbers come from storage_reference.py
// beside this file (the same cases by name), worked from the floating-roof
// tank equations in pounds, psia and Rankine.
#include "treatmentfixture.h"

#include "treatment/floatingroof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int kTypeFloatingroof = 55;

void runroof(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    floatingroofmodel(e, unit);
}

// A 10 m tank with 8 m of water passing 5 L/s that carry 0.5 g/s (100 mg/L);
// the factors of a welded tank with a mechanical-shoe seal and a fitting
// factor of 50.
unitrec& tankunit(TreatmentWorld& w) {
    unitrec& u = w.unit(1, kTypeFloatingroof, 0.5f, 5.0f);
    w.parms({{2, 25}, {3, 10}, {4, 40}, {5, 8}, {6, 0}, {7, 0}, {8, 1}, {9, 0}, {10, 0}, {11, 1}, {12, 0.0015},
             {13, 0}, {14, 5.8}, {15, 0.3}, {16, 50}, {17, 2.1}, {18, 18}, {19, 7}});
    // The spare waste's partitioning takes the project compound's own Henry's
    // law constant (no database record).
    w.project.compounds[1].number = 0;
    return u;
}

// Every spare waste (80 to 99) is taken by another stream.
void nospare(TreatmentWorld& w) {
    for (int k = 80; k <= 99; ++k) w.project.wastes[static_cast<std::size_t>(k)].name = "taken";
}

void nearFloatingroof(double actual, double expected, const char* what, double rel = 1e-5) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * rel, 1e-25)) << what;
}

bool haslineFloatingroof(const std::vector<std::string>& text, const std::string& line) {
    return std::find(text.begin(), text.end(), line) != text.end();
}

// 100 mg/L at 5 L/s over a year, lb.
constexpr double kLoadingLb = 34786.481183447606;

TEST(FloatingRoof, TableOfCasesAgainstTheIndependentWorking) {
    struct Case {
        const char* name;
        std::function<void(TreatmentWorld&)> setup;
        double fe;
    };
    const std::vector<Case> cases = {
        {"no spare waste", nospare, 0.0145064606029608},
        // Out of the wind: L_r = Kc MV P* D_ft KRa.
        {"roof out of the wind", [](TreatmentWorld& w) { nospare(w); w.parms({{6, 1}}); }, 0.003798372111947675},
        // 0 to the power 0 would leave KRb in the rim-seal loss.
        {"roof out of the wind, exponent 0",
         [](TreatmentWorld& w) { nospare(w); w.parms({{6, 1}, {17, 0}}); }, 0.003798372111947675},
        {"spare waste", [](TreatmentWorld&) {}, 0.008698632889372795},
        {"spare waste, travel given", [](TreatmentWorld& w) { w.parms({{7, 100}}); }, 0.003773546613214864},
        {"spare waste, four columns", [](TreatmentWorld& w) { w.parms({{13, 4}}); }, 0.009308512453073436},
        // A vapour share of 1.53 without the mole-weighted vapour weight.
        {"volatile, no spare waste",
         [](TreatmentWorld& w) {
             nospare(w);
             w.results(1).cin = 25;
         },
         0.0051612959573578915},
        // 20000 mg/L in 1e-4 of oil of weight 20: 2.66e6 ppmw in the oil
        // would make the mole fraction negative and the loss silently 0.
        {"oily, light liquid, much compound",
         [](TreatmentWorld& w) {
             nospare(w);
             w.results(1).cin = 100;
             w.project.units[1].oil = 0.5f;
             w.parms({{18, 20}});
         },
         0.0012903239893394729},
        {"oily",
         [](TreatmentWorld& w) {
             nospare(w);
             w.project.units[1].oil = 0.5f;
             w.parms({{18, 100}});
         },
         0.004381558043887631},
        // Nearly no flow: the loss is 72 times the loading.
        {"loss above the loading",
         [](TreatmentWorld& w) {
             nospare(w);
             w.results(1).cin = 1e-4f;
             w.results(1).uwflow = 0.001f;
             w.project.units[1].wflow = 0.001f;
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        tankunit(*w);
        c.setup(*w);
        runmodelfinite(*w, 1, runroof);
        const resultrec& r = w->results(1);
        nearFloatingroof(w->calc.unitfe, c.fe, "unitfe");
        nearFloatingroof(w->calc.resultlist[185], c.fe, "resultlist 185");
        nearFloatingroof(w->calc.resultlist[192], w->calc.inletconc * (1 - c.fe), "resultlist 192", 1e-4);
        nearFloatingroof(r.area, 3.141592 * 100 / 4, "area");
        nearFloatingroof(r.srcheight, 40 * 12 * 2.54, "height, cm");
        EXPECT_GE(w->calc.unitfe, 0);
        EXPECT_LE(w->calc.unitfe, 1);
        EXPECT_GE(r.cout, 0);
        EXPECT_GE(w->calc.resultlist[192], 0);
        EXPECT_LE(r.e + r.cout, r.cin * (1 + 1e-6));
    }
}

// Without a spare waste: the message, P_tot 1 (P* 1), Raoult's law on the
// compound alone, and no withdrawal loss.
TEST(FloatingRoof, WithoutASpareWaste) {
    auto w = makeTreatmentWorld();
    tankunit(*w);
    nospare(*w);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runroof);
    ASSERT_EQ(w->headless.messages.shown.size(), 1u);
    EXPECT_EQ(w->headless.messages.shown[0].text, "There is not an available waste available for unit 1");
    const auto text = reportedlines(w->report);
    EXPECT_TRUE(haslineFloatingroof(text, "Raoults law is used for the estimated vapor pressure."));
    EXPECT_TRUE(haslineFloatingroof(text, "The total vapor pressure of all compounds is 14.7 psia (1. atm)"));
    EXPECT_TRUE(haslineFloatingroof(text, "The VOC+water loss from tank withdrawal is 0. lb/yr."));
    EXPECT_TRUE(haslineFloatingroof(text, "The type of liquid is  Aqueous matrix"));
    // The vapour is the compound (p_c = p / 14.7 atm) and the liquid (18).
    EXPECT_TRUE(haslineFloatingroof(text, "The estimated molecular weight of the vapor phase is 18.423"));
    // Compound loss = w L = unitfe x loading, and w L below L.
    nearFloatingroof(w->calc.unitfe * kLoadingLb, 0.029853572571446038 * 16903.46164083493, "compound loss");
    for (int k = 80; k <= 99; ++k) EXPECT_EQ(w->project.wastes[static_cast<std::size_t>(k)].code.trimmed(), "");
}

// A compound volatile enough that Raoult's law gives it 0.35 atm over a
// liquid of weight 18: taken against the liquid's weight alone its share of
// the vapour would be 1.53 and its loss above the whole vapour's. The vapour
// weight is the mole-weighted mean of compound and liquid.
TEST(FloatingRoof, CompoundShareStaysWithinTheVapour) {
    auto w = makeTreatmentWorld();
    tankunit(*w);
    nospare(*w);
    w->calc.curcompound.vp25 = 600;
    w->results(1).cin = 25; // 5000 mg/L
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runroof);
    nearFloatingroof(w->calc.unitfe, 0.0145064606029608, "unitfe");
    const auto text = reportedlines(w->report);
    EXPECT_TRUE(haslineFloatingroof(text, "The estimated molecular weight of the vapor phase is 39.163"));
    auto number = [&](const std::string& head) {
        for (const std::string& s : text)
            if (s.starts_with(head)) return std::stod(s.substr(head.size()));
        ADD_FAILURE() << "no line " << head;
        return 0.0;
    };
    const double whole = number("The VOC+water loss from the tank is ");
    const double part = number("The compound loss from the tank is ");
    nearFloatingroof(whole, 35932.11843351334, "VOC+water loss", 1e-3);
    nearFloatingroof(part, 0.7021972831034928 * 35932.11843351334, "compound loss", 1e-3);
    EXPECT_LE(part, whole);
}

// The spare waste carries the tank's liquid; the reservation stays.
TEST(FloatingRoof, SpareWasteIsReservedAndFilledEvenWithoutFlow) {
    auto w = makeTreatmentWorld();
    unitrec& u = tankunit(*w);
    u.dissol = 0.25f;
    u.solids = 0.5f;
    u.wflow = 0; // no flow: the tank ends after the partitioning
    w->results(1).cout = 0.125f;
    std::int16_t unit = 1;
    runroof(*w, unit);
    const wasterec& spare = w->project.wastes[99];
    EXPECT_EQ(spare.name.trimmed(), "VOC001");
    EXPECT_EQ(spare.code.trimmed(), "VOC");
    EXPECT_EQ(spare.dissolved, 25.0f);
    EXPECT_EQ(spare.solids, 50.0f);
    EXPECT_EQ(spare.flow, 0.0f);
    EXPECT_EQ(spare.temp, 25.0f);
    // 0.2 x 0.5 g/s of solids in no water counts as no oil.
    EXPECT_EQ(spare.conc[1], 100.0f);
    ASSERT_EQ(w->headless.messages.shown.size(), 1u);
    EXPECT_EQ(w->headless.messages.shown[0].text, "no volume or flow specified for tank, unit 1");
    EXPECT_EQ(w->results(1).cout, 0.125f) << "nothing is stored";
    EXPECT_EQ(w->calc.unitfe, 0);
    // Another compound later finds the same waste and keeps its own value.
    w->calc.compoundindex = 2;
    w->project.compounds[2] = w->project.compounds[1];
    u.wflow = 5;
    runroof(*w, unit);
    EXPECT_EQ(w->project.wastes[99].conc[1], 100.0f);
    EXPECT_EQ(w->project.wastes[99].conc[2], 100.0f);
    EXPECT_EQ(w->project.wastes[98].name.trimmed(), "");
}

TEST(FloatingRoof, RoofTravelReported) {
    for (double given : {0.0, 100.0}) {
        SCOPED_TRACE(given);
        auto w = makeTreatmentWorld();
        tankunit(*w);
        w->parms({{7, given}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runroof);
        const auto text = reportedlines(w->report);
        // Q / A x 3.2808 x 3600 x 24 x 365 = 6586.68 ft/yr.
        if (given == 0) {
            EXPECT_TRUE(haslineFloatingroof(text, "The roof travel downward is estimated from flow and diameter."));
            EXPECT_TRUE(haslineFloatingroof(text, "  The roof travel is 6586.68 ft/year."));
        } else {
            EXPECT_TRUE(haslineFloatingroof(text, "The roof travel downward is specified."));
            EXPECT_TRUE(haslineFloatingroof(text, "  The roof travel from flow and diameter is 6586.68 ft/year."));
            EXPECT_TRUE(haslineFloatingroof(text, "  The roof travel specified 100. ft/year."));
        }
        EXPECT_TRUE(haslineFloatingroof(text, "  The flow rate is 0.005 m3/s"));
    }
}

// A total pressure above one atmosphere is worked as 0.999 atm (14.6853
// psia); the compound's share of the vapour stays within the whole.
TEST(FloatingRoof, TotalPressureAboveOneAtmosphere) {
    auto w = makeTreatmentWorld();
    tankunit(*w);
    w->results(1).cin = 100; // 20000 mg/L: 1.41 atm of compound alone
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runroof);
    const auto text = reportedlines(w->report);
    EXPECT_TRUE(haslineFloatingroof(text, "The total vapor pressure of all compounds is 14.685 psia (0.999 atm)"));
    nearFloatingroof(w->calc.unitfe, 0.00955873464701794, "unitfe");
    // w = 1: the compound loss is the whole vapour loss.
    EXPECT_TRUE(haslineFloatingroof(text, "The compound loss from the tank is 6.65e+04 lb/yr."));
    EXPECT_TRUE(haslineFloatingroof(text, "The VOC+water loss from the tank is 6.65e+04 lb/yr."));
}

TEST(FloatingRoof, MatrixLabels) {
    struct Case {
        const char* name;
        float oil;
        double mwliq;
        const char* label;
        bool hlline;
    } cases[] = {
        {"water", 0, 18, " Aqueous matrix", true},
        {"oil, liquid weight 18", 0.5f, 18, " Aqueous matrix", true},
        // A liquid lighter than water counts as water.
        {"oil, liquid weight 0", 0.5f, 0, " Aqueous matrix", true},
        {"oil", 0.5f, 100, " Oily matrix", false},
        // 1e-5 of oil: the oily formula under the aqueous label.
        {"trace of oil", 0.05f, 100, " Aqueous matrix", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        tankunit(*w);
        nospare(*w);
        w->project.units[1].oil = c.oil;
        w->parms({{18, c.mwliq}});
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, runroof);
        const auto text = reportedlines(w->report);
        EXPECT_TRUE(haslineFloatingroof(text, std::string("The type of liquid is ") + c.label));
        const bool hl = std::any_of(text.begin(), text.end(), [](const std::string& s) {
            return s.starts_with("The oil corrected aqueous HL is ");
        });
        EXPECT_EQ(hl, c.hlline);
    }
    // Liquid weight 0 works as 18.
    auto fe = [](double mwliq) {
        auto w = makeTreatmentWorld();
        tankunit(*w);
        nospare(*w);
        w->project.units[1].oil = 0.5f;
        w->parms({{18, mwliq}});
        runmodelfinite(*w, 1, runroof);
        return w->calc.unitfe;
    };
    EXPECT_EQ(fe(0), fe(18));
}

// A tank without diameter or liquid: no withdrawal loss and no travel, and
// nothing turns infinite.
TEST(FloatingRoof, NoDiameter) {
    auto w = makeTreatmentWorld();
    tankunit(*w);
    w->parms({{3, 0}, {5, 0}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runroof);
    const auto text = reportedlines(w->report);
    EXPECT_TRUE(haslineFloatingroof(text, "The VOC+water loss from tank withdrawal is 0. lb/yr."));
    EXPECT_TRUE(haslineFloatingroof(text, "  The roof travel is 0. ft/year."));
    EXPECT_EQ(w->results(1).area, 0);
}

TEST(FloatingRoof, ReportLinesOfTheLosses) {
    auto w = makeTreatmentWorld();
    tankunit(*w);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runroof);
    const auto text = reportedlines(w->report);
    const auto at = std::find(text.begin(), text.end(), "_____________________________");
    ASSERT_NE(at, text.end());
    ASSERT_GE(text.end() - at, 22);
    const std::vector<std::string> expected = {
        "_____________________________",
        "    rim seal losses",
        "The VOC+water loss from the rim seal is 245.714 lb/yr.",
        "The compound loss from the rim seal is 121.618 lb/yr.",
        "    withdrawal losses",
        "The VOC+water loss from tank withdrawal is 351.482 lb/yr.",
        "The compound loss from withdrawal is 173.968 lb/yr.",
        "    deck fitting losses",
        "The VOC+water loss from the deck fittings is 14.162 lb/yr.",
        "The compound loss from the deck fittings is 7.00961 lb/yr.",
        "    deck seam losses",
        "The VOC+water loss from the deck seams is 0. lb/yr.",
        "The compound loss from the deck seams is 0. lb/yr.",
        "    TOTAL standing and withdrawal losses",
        "The VOC+water loss from the tank is 611.358 lb/yr.",
        "The compound loss from the tank is 302.595 lb/yr.",
        "The fraction loss of compound from the tank is 0.008699",
        "____________________________________________",
        "The temperature in the tank is 25. deg.C",
        "The type of liquid is  Aqueous matrix",
        "The concentration in the liquid waste is 1.e+02 g/m3",
        "The residence time in the tank is 1.454 days.",
    };
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(haslineFloatingroof(text, "The working volume is 6.283e+02  m3 1.66e+05  gal"));
}

} // namespace
} // namespace tarven::testing
