// A plant calculated at the coldest air and gas the range table takes: the
// general air temperature and every unit field of an air or gas temperature
// (a cooling tower's air, a receptor's wind, a condenser's entering gas) at
// the lowest value each field accepts. The models reckon the absolute
// temperature as T + 273 (a gas's molar density, 273 / (T + 273)): at a
// value that leaves nothing above 0 there, the figures were infinite, below
// 0 or no number, where the range said the value was fine.
#include "modelharness.h"

#include "core/fieldranges.h"
#include "core/projectfiles.h"
#include "engine/resultrec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarven::testing::coldair {
namespace {

bool coldrange(FieldRange r) {
    return r == FieldRange::AirTemperature || r == FieldRange::GasTemperature || r == FieldRange::Temperature;
}

// The lowest value a single-precision field of `range` holds that the range
// accepts.
float coldest(FieldRange range) {
    float v = static_cast<float>(fieldrangebounds(range).low);
    while (!fieldvalueproblem(v, range).empty()) v = std::nextafter(v, std::numeric_limits<float>::infinity());
    return v;
}

// What is not a figure after the run: a stop, a result, a figure of the
// last model's list (what its report prints) or a unit field that is no
// finite number.
std::vector<std::string> unfinished(HarnessWorld& w) {
    std::vector<std::string> out;
    const Session& s = w.session();
    if (s.calc.faultunit != 0) out.push_back("the calculation stopped: " + s.calc.stopnote);
    for (int n = 1; n <= s.project.unitcount; ++n) {
        const auto at = static_cast<std::size_t>(n);
        for (const ResultSlot& slot : resultslots())
            if (const double v = slotvalue(s.calc.unitresults[at], slot.slot); !std::isfinite(v))
                out.push_back("unit " + std::to_string(n) + " " + std::string(slot.name) + " = " + std::to_string(v));
        unitrec u = s.project.units[at];
        for (const std::string_view field : unitsheetfields(u.type))
            if (const float* v = unitsinglevalue(u, field); v && !std::isfinite(*v))
                out.push_back("unit " + std::to_string(n) + " field " + std::string(field) + " = " +
                              std::to_string(*v));
    }
    for (std::size_t i = 0; i < s.calc.resultlist.size(); ++i)
        if (!std::isfinite(s.calc.resultlist[i]))
            out.push_back("result list " + std::to_string(i) + " = " + std::to_string(s.calc.resultlist[i]));
    return out;
}

// Draws case `seed` of unit type `type` into the world, with the general
// air temperature at `air` and every air or gas temperature of the unit at
// the coldest its field takes when `cold`; what it was set to.
std::string lay(HarnessWorld& w, HarnessCase& c, int type, std::uint64_t seed, bool cold) {
    std::mt19937_64 rng;
    c = drawcase(type, seed, rng);
    w.build(c, rng);
    if (!cold) return "as drawn";
    Project& p = w.session().project;
    const float air = coldest(generalfieldrange("solids"));
    p.generalSettings().airTemperature() = air;
    std::string set = "general air " + refusednumber(air);
    unitrec& u = p.units[HarnessWorld::unitUnder];
    for (const std::string_view field : unitsheetfields(type))
        if (const FieldRange r = unitfieldrange(type, field); coldrange(r)) {
            *unitsinglevalue(u, field) = coldest(r);
            set += ", " + std::string(field) + " " + refusednumber(coldest(r));
        }
    return set;
}

// Every unit type the road runs, each on generated networks (with and
// without vent links, diversions and a gas stream brought to it), as drawn
// and then at the coldest air: a case whose figures are whole as drawn
// keeps them whole at the coldest air. (A cooling tower's molar density of
// its air, 273 / (T + 273), came out below 0 at -273.15 and -273.1 C: its
// outlet air and humidity were no number and it stripped nothing.)
TEST(ColdAir, APlantAtTheColdestAcceptedAirKeepsEveryFigureFinite) {
    HarnessWorld w;
    ASSERT_TRUE(w.ready);
    int towers = 0; // cooling tower cases that strip as drawn
    for (const int type : registeredtypes()) {
        for (std::uint64_t k = 0; k < 6; ++k) {
            const std::uint64_t seed = 5550000 + static_cast<std::uint64_t>(type) * 100 + k;
            HarnessCase c;
            lay(w, c, type, seed, false);
            w.run();
            if (!unfinished(w).empty()) continue; // (an air network without a way, as drawn)
            if (type == 31 && w.session().calc.unitresults[HarnessWorld::unitUnder].e > 0) ++towers;
            const std::string set = lay(w, c, type, seed, true);
            SCOPED_TRACE(c.text() + "; " + set);
            w.run();
            const std::vector<std::string> broken = unfinished(w);
            std::string all;
            for (const std::string& b : broken) all += "\n  " + b;
            EXPECT_TRUE(broken.empty()) << all;
        }
    }
    EXPECT_GT(towers, 0) << "a cooling tower that strips is among the cases";
}

} // namespace
} // namespace tarven::testing::coldair
