// A treatment unit whose size is 0 computes nothing: it says so, naming the
// fields, once in the run, and passes its load on. A waste of toluene into
// the unit on its type's defaults with one size field (and the fields that
// would still move air through it) set to 0. Before, an open surface of
// length 0 emitted nothing without a word.
#include "modelharness.h"

#include "core/paramdb.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarven::testing::zerosize {
namespace {

TEST(ZeroSize, AUnitOfNoSizeSaysSoNamingItsFields) {
    const struct Case {
        int type;
        std::vector<std::pair<int, double>> zeroed; // parameter positions set to 0
        const char* says;
    } cases[] = {
        // The open surface: no length, or no width, and no vent air.
        {21, {{4, 0}, {7, 0}}, "no surface (its length or width is 0)"},
        {21, {{5, 0}, {7, 0}}, "no surface (its length or width is 0)"},
        {22, {{4, 0}, {7, 0}}, "no surface (its length or width is 0)"},
        {24, {{3, 0}}, "no volume (its length, width or depth is 0)"},
        {25, {{3, 0}}, "no size (its diameter or depth is 0)"},
        {32, {{4, 0}}, "no size (its diameter or depth is 0)"},
        {26, {{5, 0}}, "no volume (its length, width or depth is 0)"},
        {36, {{3, 0}}, "no surface or depth (its length, width or depth is 0)"},
    };
    HarnessWorld w;
    ASSERT_TRUE(w.ready);
    std::mt19937_64 rng;
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        HarnessCase h;
        h.type = c.type;
        h.master = 150; // toluene
        h.flow = 10;
        h.conc = 10;
        h.temp = 25;
        w.build(h, rng);
        Session& s = w.session();
        // The type's defaults, not the harness's draws.
        DefaultsWork defaults = s.defaults();
        resetdefaults(defaults);
        loadunitparms(s.project, s.calc, HarnessWorld::unitUnder);
        for (const auto& [k, v] : c.zeroed) s.calc.parmlist[static_cast<std::size_t>(k)] = v;
        saveunitparms(s.project, s.calc, HarnessWorld::unitUnder);
        w.headless().messages.shown.clear();
        w.run();
        const resultrec& r = s.calc.unitresults[HarnessWorld::unitUnder];
        ASSERT_GT(r.cin, 0.0f);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.crem, 0.0f);
        EXPECT_FLOAT_EQ(r.cout, r.cin) << "its load passes on";
        std::vector<std::string> said;
        for (const auto& m : w.headless().messages.shown) said.push_back(m.text);
        ASSERT_EQ(said.size(), 1u) << (said.empty() ? std::string("no message") : said[1]);
        EXPECT_EQ(said[0], "Unit 1 has " + std::string(c.says) +
                               "; no emission is computed and its load passes on unchanged.");
    }
}

} // namespace
} // namespace tarven::testing::zerosize
