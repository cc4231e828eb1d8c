// When a notice about the layout of the units is given again by a run that
// is not an Update of its own (a report that calculates the compounds).
#include "enginefixture.h"

#include "engine/road.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// After a notice was given, an edit of the layout gives it again only where
// the figures can follow from what changed: a unit's type or end unit, or the
// start of a vent link, a flow diversion or a gas-phase unit (where they
// take their gas or water from). The start unit the sheet last drew for any
// other unit names one of its feeders and changes no figure.
TEST(LayoutNotice, GivenAgainOnlyWhereWhatTheFiguresFollowChanged) {
    struct Edit {
        const char* what;
        std::function<void(Project&)> edit;
        bool again;
    };
    auto unit = [](Project& p, int n) -> unitrec& { return p.units[static_cast<std::size_t>(n)]; };
    const std::vector<Edit> edits = {
        {"nothing", [](Project&) {}, false},
        {"the tank's drawn start moved to its other feeder", [&](Project& p) { unit(p, 3).startunit = 2; }, false},
        {"the tank's drawn start cleared", [&](Project& p) { unit(p, 3).startunit = 0; }, false},
        {"a drain's drawn start set", [&](Project& p) { unit(p, 1).startunit = 5; }, false},
        {"the vent link's start moved", [&](Project& p) { unit(p, 4).startunit = 1; }, true},
        {"the diversion's start moved", [&](Project& p) { unit(p, 6).startunit = 2; }, true},
        {"the gas-phase unit's start moved", [&](Project& p) { unit(p, 7).startunit = 2; }, true},
        {"a drain's end moved", [&](Project& p) { unit(p, 2).endunit = 5; }, true},
        {"a drain's type changed", [&](Project& p) { unit(p, 1).type = 2; }, true},
        {"a unit added", [&](Project& p) { p.unitcount = 8; }, true},
    };
    const std::string key = std::string(layoutNoticeKey) + "vent link without share 4";
    for (const Edit& x : edits) {
        SCOPED_TRACE(x.what);
        auto w = makeWorld();
        w->unit(1, 1, 3).startunit = 0;
        w->unit(2, 1, 3);
        w->unit(3, 34, 5).startunit = 1;
        w->unit(4, 16, 5).startunit = 3;
        w->unit(5, 46, 5);
        w->unit(6, 47, 3).startunit = 1;
        w->unit(7, 20, 5).startunit = 3;
        Calc& c = w->calc;
        EXPECT_TRUE(givelayoutnotice(w->project, c, key));
        EXPECT_FALSE(givelayoutnotice(w->project, c, key));
        x.edit(w->project);
        EXPECT_EQ(givelayoutnotice(w->project, c, key), x.again);
        // Noted as given again: not a third time.
        EXPECT_FALSE(givelayoutnotice(w->project, c, key));
    }
}

} // namespace
} // namespace tarven::testing
