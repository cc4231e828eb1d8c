// A treatment unit whose size is 0 computes nothing: it says so, naming the
// unit and the captions of its fields that hold 0, once in the run, and
// passes its load on. Before, an open surface of length 0, a packed air
// system or trickling filter on its defaults, a storage tank of no
// diameter, an open drain of no width and an open sump of no area emitted
// nothing without a word.
#include "modelharness.h"

#include "core/paramdb.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarven::testing::zerosize {
namespace {

struct Laid {
    std::vector<std::string> said; // the run's messages
    resultrec r;                   // the unit's results
};

// A waste of toluene into a unit of `type` named "pond" on its type's
// defaults, with the `set` parameter positions changed, run once.
Laid layandrun(HarnessWorld& w, int type, const std::vector<std::pair<int, double>>& set) {
    HarnessCase h;
    h.type = type;
    h.master = 150; // toluene
    h.flow = 10;
    h.conc = 10;
    h.temp = 25;
    std::mt19937_64 rng;
    w.build(h, rng);
    Session& s = w.session();
    // The type's defaults as its sheet's records give them, not the
    // harness's draws.
    loadunitparms(s.project, s.calc, HarnessWorld::unitUnder);
    const ParamDatabase& db = s.databases.params;
    const std::string list(db.record(paramrecord::typeBase + type).text1);
    for (int j = 3; j <= 19; ++j) {
        const int record = listposition(list, j);
        s.calc.parmlist[static_cast<std::size_t>(j)] = record > 0 ? viadecimaltext(db.record(record).defaultvalue) : 0;
    }
    for (const auto& [k, v] : set) s.calc.parmlist[static_cast<std::size_t>(k)] = v;
    saveunitparms(s.project, s.calc, HarnessWorld::unitUnder);
    s.project.units[HarnessWorld::unitUnder].name = "pond";
    w.headless().messages.shown.clear();
    w.run();
    Laid laid;
    for (const auto& m : w.headless().messages.shown) laid.said.push_back(m.text);
    laid.r = s.calc.unitresults[HarnessWorld::unitUnder];
    return laid;
}

TEST(ZeroSize, AUnitOfNoSizeSaysSoNamingItsFields) {
    const struct Case {
        int type;
        std::vector<std::pair<int, double>> set; // parameter positions and their values
        const char* says;
    } cases[] = {
        // On the type's defaults, which give no length (nor width), or with
        // one size set to 0.
        {21, {}, "no surface (its \"length of one unit, m\" is 0)"},
        {21, {{4, 10}, {5, 0}}, "no surface (its \"width of one unit, m\" is 0)"},
        {22, {{5, 0}}, "no surface (its \"length of one unit, m\" and \"width of one unit, m\" are 0)"},
        {24, {}, "no volume (its \"length of the tank, m\" and \"width of the tank, m\" are 0)"},
        {25, {{3, 0}}, "no size (its \"diameter, m\" is 0)"},
        {32, {{4, 0}}, "no size (its \"depth, m\" is 0)"},
        {26, {{3, 20}, {4, 10}, {5, 0}}, "no volume (its \"depth of the basin, m\" is 0)"},
        {36, {{5, 10}}, "no surface or depth (its \"length, m (also the downwind distance)\" is 0)"},
        // The packed air system on its defaults has neither bed diameter
        // nor depth; with a diameter, a bed without depth and no spray loss
        // strips nothing either.
        {17, {}, "no bed (its \"bed diameter, m\" and \"packing depth, m\" are 0)"},
        {37, {{14, 2}}, "no bed (its \"packing depth, m\" is 0)"},
        // The trickling filter of no diameter, or no depth, with no spray loss.
        {27, {}, "no bed (its \"filter diameter, m\" is 0)"},
        {27, {{14, 10}, {7, 0}}, "no bed (its \"media depth, m\" is 0)"},
        // A storage tank of no diameter.
        {34, {{8, 0}}, "no tank (its \"tank diameter, m\" is 0)"},
        // An open drain of no width or no length, an open sump of no area.
        {1, {{10, 0}}, "no surface (its \"channel width, m\" is 0)"},
        {1, {{11, 0}}, "no surface (its \"length, cm\" is 0)"},
        {7, {{13, 0}}, "no surface (its \"liquid surface area, cm2\" is 0)"},
    };
    HarnessWorld w;
    ASSERT_TRUE(w.ready);
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ": " + c.says);
        const Laid laid = layandrun(w, c.type, c.set);
        ASSERT_GT(laid.r.cin, 0.0f);
        EXPECT_EQ(laid.r.e, 0.0f);
        EXPECT_EQ(laid.r.crem, 0.0f);
        EXPECT_FLOAT_EQ(laid.r.cout, laid.r.cin) << "its load passes on";
        if (laid.said.size() != 1) {
            ADD_FAILURE() << laid.said.size() << " messages" << (laid.said.empty() ? "" : ": " + laid.said[0]);
            continue;
        }
        EXPECT_EQ(laid.said[0], "Unit 1 (pond) has " + std::string(c.says) +
                                    "; no emission is computed and its load passes on unchanged.");
    }
}

// A size whose 0 only takes a term away leaves the unit something to
// compute: it emits and says nothing of its size.
TEST(ZeroSize, ASizeThatOnlyScalesATermSaysNothing) {
    const struct Case {
        int type;
        std::vector<std::pair<int, double>> set;
    } cases[] = {
        {22, {{4, 10}, {6, 0}}}, // no depth: the surface still strips, only the biomass has no volume
        {39, {{5, 0}, {6, 0}}},  // no contact surface: the water still meets the air over it
        {27, {{14, 10}, {7, 0}, {12, 0.5}}}, // no bed depth: the spray still strips
    };
    HarnessWorld w;
    ASSERT_TRUE(w.ready);
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const Laid laid = layandrun(w, c.type, c.set);
        ASSERT_GT(laid.r.cin, 0.0f);
        EXPECT_GT(laid.r.e, 0.0f);
        for (const std::string& m : laid.said) EXPECT_EQ(m.find("no emission is computed"), std::string::npos) << m;
    }
}

} // namespace
} // namespace tarven::testing::zerosize
