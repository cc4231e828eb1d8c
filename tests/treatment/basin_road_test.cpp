// An aerated basin calculated through the engine's road: a waste into a
// type-28 basin that ends at an exit.
#include "basinfixture.h"
#include "roadfixture.h"

#include "engine/driver.h"
#include "session/registry.h"
#include "treatment/register.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace tarven::testing
