// The discharge pipe. Expected fractions come from spillpipe_reference.py
// beside this file (the falling stream worked from its equations).
#include "treatmentfixture.h"

#include "treatment/dischargepipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int kTypeDischargepipe = 56;

void runpipe(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    dischargepipemodel(e, unit);
}

// A 10 cm pipe dropping 1 L/s carrying 0.01 g/s 5 cm onto a surface, with
// the sorbed shares the partition left in its results.
void pipeunit(TreatmentWorld& w, float flow, float solids, float biomass, double oil) {
    w.unit(1, kTypeDischargepipe, 0.01f, flow);
    w.parms({{2, 25}, {3, 10}, {4, 5}, {5, 777}, {6, 0.5}, {19, 7}});
    resultrec& r = w.results(1);
    r.fsolids = solids;
    r.fsludge = biomass;
    r.foil = oil;
    r.area = 12;
}

void nearDischargepipe(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 1e-6, 1e-25)) << what;
}

TEST(DischargePipe, AvailableShareAndFlowGoToTheDrop) {
    struct Case {
        const char* name;
        int sorption;
        float flow, solids, biomass;
        double oil;
        double element5, element6, fe;
    } cases[] = {
        {"sorption off keeps everything free", 0, 1, 0.2f, 0.1f, 0.1, 1000, 1, 0.2860585300421582},
        {"sorption on takes the sorbed shares", 1, 1, 0.2f, 0.1f, 0.1, 1000, 0.6, 0.21236449584464456},
        {"sorption on without shares", 1, 1, 0, 0, 0, 1000, 1, 0.2860585300421582},
        // Shares above the whole leave nothing free, not less than nothing.
        {"shares above one", 1, 1, 0.6f, 0.4f, 0.3, 1000, 0, 0},
        // No end for a zero flow: the drop runs with a flow of 0 and its KL
        // alone as the exponent (kl is 0 without flow, so KL is 0).
        {"zero flow", 0, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        w->project.generalSettings().modelOption() = static_cast<std::int16_t>(c.sorption);
        pipeunit(*w, c.flow, c.solids, c.biomass, c.oil);
        runmodelfinite(*w, 1, runpipe);
        const resultrec& r = w->results(1);
        nearDischargepipe(w->calc.parmlist[5], c.element5, "element 5, cm3/s");
        nearDischargepipe(w->calc.parmlist[6], c.element6, "element 6");
        nearDischargepipe(w->calc.fractionemitted, c.fe, "fraction emitted");
        nearDischargepipe(r.feunit, c.fe, "stored fraction");
        nearDischargepipe(w->calc.resultlist[188], 1 - c.element6, "resultlist 188");
        EXPECT_EQ(r.area, 0) << "the area is cleared";
        EXPECT_GE(r.cout, 0);
        EXPECT_LE(r.cout + r.e, r.cin * (1 + 1e-6)) << "no compound is made";
    }
}

TEST(DischargePipe, UpstreamSuspendedLoad) {
    auto w = makeTreatmentWorld();
    pipeunit(*w, 1, 0, 0, 0);
    unitrec& up = w->project.units[2];
    up.type = 21;
    up.endunit = 1;
    up.solids = 0.5f;
    up.sludge = 0.25f;
    up.oil = 0.125f;
    up.dissol = 4;
    w->project.unitcount = 2;
    runmodelfinite(*w, 1, runpipe);
    nearDischargepipe(w->calc.inletsolids, 0.875, "solids + biomass + oil, g/s");
}

TEST(DischargePipe, SorptionLinesFollowTheDrop) {
    auto w = makeTreatmentWorld();
    w->project.generalSettings().modelOption() = 1;
    pipeunit(*w, 1, 0.2f, 0.1f, 0.1);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runpipe);
    const std::vector<std::string> text = reportedlines(w->report);
    const auto header = std::find_if(text.begin(), text.end(), [](const std::string& s) {
        return s.starts_with("Open pipe discharge into unit.");
    });
    ASSERT_NE(header, text.end());
    ASSERT_GE(text.size(), 6u);
    const std::vector<std::string> tail(text.end() - 7, text.end());
    EXPECT_TRUE(tail[0].starts_with("    fraction air emissions ")) << tail[0];
    const std::vector<std::string> expected = {
        "Flow from open discharge pipe over surface",
        "__Sorption partitioning of component_______",
        "    The fraction sorbed on solids and oil is 0.4.",
        "   solids fraction sorbed   0.2",
        "   biomass fraction sorbed  0.1",
        "   oil fraction sorbed      0.1",
    };
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
}

} // namespace
} // namespace tarven::testing
