// An aerated basin calculated through the engine's road: a waste into a
// type-28 basin that ends at an exit.
#include "basinfixture.h"
#include "roadfixture.h"

#include "engine/driver.h"
#include "session/registry.h"
#include "treatment/register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Waste 1 (50 L/s, 10 ppm of compound 1) into unit 1 (type 28), the basin of
// aeratedbasin_reference.py, which ends at the exit 2. The parameters lie in
// the record fields that load into parmlist 2 to 19.
std::unique_ptr<EngineWorld> basinnetwork() {
    auto w = roadworld("process water", 50);
    registertreatment(w->road);
    unitrec& u = w->unit(1, 28, 2);
    u.waste = 1;
    basinfields(u, {.length = 20, .width = 10, .depth = 3, .air = 0.05f, .biomass = 2, .pumping = 1});
    w->unit(2, 46, 2);
    return w;
}

TEST(BasinRoad, TheSessionsRoadCarriesTheAeratedBasin) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.models.filled(ModelStep::aeratedbasinmodel));
}

TEST(BasinRoad, AWasteThroughAnAeratedBasin) {
    auto w = basinnetwork();
    w->report.printdetails = 1;
    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    const resultrec& r = w->results(1);
    // "base" of the reference (single-precision inputs).
    EXPECT_NEAR(r.feunit, 0.339124100395, 2e-6);
    EXPECT_NEAR(r.fbio, 0.612709293067, 2e-6);

    const auto begin = w->report.reportlines.begin() + 1;
    const std::vector<std::string> lines(begin, begin + w->report.reportcount);
    // The first occurrence of each line, in the order the model writes them,
    // with the lines of the services it calls between.
    const std::vector<std::string> order = {
        "Compound flow rate from inlet water is ",
        "The residence time in the unit is ",
        "____Biomass production________________",
        "    The biomass production rate is ",
        "    The fraction dissolved solids converted is ",
        "    The estimated biomass exit concentration is ",
        "________Agitated surface___________________",
        "kl (agitated)is estimated as ",
        "    The specified and growth biomass is ",
        "kdiff (/hr) = air * hl * airdens / vol",
        "    The air rate is ",
        "    The rate constant for submerged bubbles is ",
    };
    std::vector<std::ptrdiff_t> at;
    for (const std::string& head : order) {
        const auto it =
            std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
        ASSERT_NE(it, lines.end()) << head << "\n" << ::testing::PrintToString(lines);
        at.push_back(it - lines.begin());
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << ::testing::PrintToString(at);
    // An open basin writes no cover lines and no hydrolysis.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "The aerated unit has a cover."), 0);
    EXPECT_TRUE(
        std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("  Hydrolysis"); }));
}

// Large values the unit records accept take the fate to its limits instead
// of stopping the calculation ("cin came out as -..." at the exit, where
// the stored shares, rounded to single precision, passed 1): every share
// stored lies within 0 to 1, emitted, biodegraded and passed on make the
// whole load, and nothing below zero reaches the exit.
//
// The limits worked out by hand from the base basin of
// aeratedbasin_reference.py: first-order rate k = kd + ks = 2.1121943 /hr,
// X Kmax = 2 g/L x 20 mg/g-hr = 40 mg/L-hr, C0 / tau = 10 mg/L / 3.3333 hr =
// 3 mg/L-hr, Ks = Kmax / K1 = 10 mg/L, surface at 300 cm depth.
//  - K1 1e9, the largest a compound takes (Ks 2e-8 mg/L): the biomass takes
//    up all that comes, C -> 0, kbio = (X Kmax - C0 / tau) / Ks, fe = k Ks /
//    (X Kmax - C0 / tau) = 2.1121943 x 2e-8 / 37 = 1.141727e-9, fbio -> 1.
//  - biomass 1e10 g/L: fe = k Ks / (X Kmax) = 2.1121943 x 10 / 2e11 =
//    1.05610e-10, fbio -> 1.
//  - a given surface coefficient of 1e6 m/s: ks = 360000 x 1e6 / 300 =
//    1.2e9 /hr, C -> 0, kbio = X Kmax / Ks = 4 /hr, fbio = 4 / 1.2e9 =
//    3.3333e-9, fe -> 1; of 1e30 m/s: fbio = 3.3333e-33.
//  - an aerator power of 1e20 hp: the surface rate outruns every other,
//    fe -> 1, fbio -> 0.
//  - an oily mix tank (10 % oil) with 1e20 hp: fe -> 1, nothing degraded.
TEST(BasinRoad, LargeAcceptedValuesTakeTheFateToItsLimits) {
    const struct {
        const char* what;
        std::function<void(EngineWorld&, unitrec&)> set;
        double fe, fbio; // by hand; the other goes to its limit
    } cases[] = {
        {"K1 1e9", [](EngineWorld& w, unitrec&) { w.project.compounds[1].k1 = 1e9f; }, 1.141727e-9, 1},
        {"biomass 1e10 g/L", [](EngineWorld&, unitrec& u) { u.rsv2 = 1e10f; }, 1.05610e-10, 1},
        {"biomass 3e38 g/L", [](EngineWorld&, unitrec& u) { u.rsv2 = 3e38f; }, 0, 1},
        {"given coefficient 1e6 m/s",
         [](EngineWorld& w, unitrec& u) {
             w.project.generalSettings().aeratedBasinOption() = 1;
             u.rsv4 = 1e6f;
         },
         1, 3.3333e-9},
        {"given coefficient 1e30 m/s",
         [](EngineWorld& w, unitrec& u) {
             w.project.generalSettings().aeratedBasinOption() = 1;
             u.rsv4 = 1e30f;
         },
         1, 3.3333e-33},
        {"aerators of 1e20 hp", [](EngineWorld&, unitrec& u) { u.uvent = 1e20f; }, 1, 0},
        {"aerators of 3e38 hp", [](EngineWorld&, unitrec& u) { u.uvent = 3e38f; }, 1, 0},
        {"plug flow, biomass 1e10 g/L",
         [](EngineWorld&, unitrec& u) {
             u.rsv2 = 1e10f;
             u.rsv5 = 1;
         },
         1.05610e-10, 1},
        {"oily mix tank, aerators of 1e20 hp",
         [](EngineWorld& w, unitrec& u) {
             u.type = 24;
             u.rsv2 = 0; // the control efficiency of a mix tank
             w.project.wastes[1].oil = 100000;
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = basinnetwork();
        c.set(*w, w->project.units[1]);
        if (w->project.units[1].type == 24) w->project.units[1].uvent = 1e20f;
        Engine e = w->engine();
        totalcalculate(e);
        ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
        const resultrec& r = w->results(1);
        EXPECT_FLOAT_EQ(r.cin, 0.5f);
        for (const float share : {r.feunit, r.fbio, r.fsludgekept}) {
            EXPECT_GE(share, 0.0f);
            EXPECT_LE(share, 1.0f);
        }
        // The stored shares leave no less than nothing to pass on.
        EXPECT_LE(static_cast<double>(r.feunit) + r.fbio + r.fsludgekept, 1.0);
        // A share worked out by hand to 5 figures; one at its limit within
        // the rounding of single precision.
        auto near = [](double got, double hand) {
            if (hand == 1) EXPECT_GE(got, 1 - 2e-7);
            else if (hand == 0) EXPECT_LE(got, 1e-7);
            else EXPECT_NEAR(got, hand, 1e-4 * hand);
        };
        near(r.feunit, c.fe);
        near(r.fbio, c.fbio);
        // What enters is emitted, biodegraded or passed on; none of it below zero.
        EXPECT_GE(r.cout, 0.0f);
        EXPECT_NEAR(static_cast<double>(r.e) + r.crem + r.cout, r.cin, 2e-7 * r.cin);
        EXPECT_GE(w->results(2).cin, 0.0f);
        EXPECT_LE(w->results(2).exitload, 2e-7f * r.cin);
        EXPECT_EQ(w->results(2).exitload, r.cout);
    }
}

} // namespace
} // namespace tarven::testing
