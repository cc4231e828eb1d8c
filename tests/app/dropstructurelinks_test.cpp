// Plausible layouts of facilities/drop-structure-and-links (a drop structure
// colder than its sewer, vent links that draw past it or lead its air on,
// a link the air network balances on, a loop of links beside a recycle),
// each run as a user runs it: the sheets through "auto[NAME]" and through
// facility_summary, the set the run saved through "A$", and that set loaded
// and calculated compound by compound as Update does. No compound stops,
// every batch line closes by its own sums, every treatment summary row adds
// up to 1, the vent pattern listing's air balances at every unit (within
// the network's tolerance), and the only notes are those on a vent link that
// carries none of its unit's gas and on a unit that hands its link no gas.
#include "layoutruns.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::testing {
namespace {

TEST(DropStructureAndLinks, EveryLayoutClosesOnEveryPathWithItsAirBalanced) {
    const struct {
        const char* unt;
        const char* plant; // facilities/ folder; empty: the example of that name
        const char* name;
        std::size_t compounds;
    } cases[] = {
        {"works-drop-structure-at-14C.unt", "municipal-odour", "plant", 5},
        {"works-link-drop-structure-to-basin-50000.unt", "municipal-odour", "plant", 5},
        {"works-link-drop-structure-to-basin-1e6.unt", "municipal-odour", "plant", 5},
        {"town-link-odour-control-to-primary-clarifier-1e6.unt", "town-plant", "town", 4},
        {"town-link-odour-control-to-primary-clarifier-1e6-recycle-0.9.unt", "town-plant", "town", 4},
        {"process-links-lift-station-to-manhole-1-and-manhole-1-to-hub-A.unt", "", "process", 7},
        // A loop of three links among collection units beside a recycle: the
        // junction box's water meets the loop's air, far more than the gas its
        // lines bring, and takes up no more than that gas holds.
        {"works-loop-mh5-drop-structure-junction-box-recycle-0.5.unt", "municipal-odour", "plant", 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.unt);
        TempDir d;
        const std::string sheets =
            layoutsheets(d, "sheets", k.plant, k.name, std::string("drop-structure-and-links/") + k.unt);
        expectlayoutcloses(d, sheets, k.name, k.compounds);
    }
}

} // namespace
} // namespace tarven::testing
