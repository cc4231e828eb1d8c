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
#include "facilityrun.h"
#include "ventpattern.h"

#include "support/batchfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// The plant `plant`/`name`'s compounds and wastes sheets beside the units
// sheet `unt` of drop-structure-and-links/, in a folder of `d`; the folder.
std::string layoutsheets(TempDir& d, const std::string& folder, const std::string& plant, const std::string& name,
                         const std::string& unt) {
    const std::string sheets = d.folder(folder);
    const std::string from = plant.empty() ? std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name
                                           : std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    fs::copy_file(from + ".cmp", sheets + name + ".cmp");
    fs::copy_file(from + ".was", sheets + name + ".was");
    fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "drop-structure-and-links/" + unt, sheets + name + ".unt");
    return sheets;
}

// The lines of auto.err (or of what a run wrote there) that are no note on a
// vent link that carries none of its unit's gas, or on a unit that hands its
// link no gas.
std::vector<std::string> othernotes(const std::string& errors) {
    std::vector<std::string> out;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const bool passedover = line.find("carries none of what") != std::string::npos;
        const bool nogas = line.find("no gas: its emission is reported as the unit's own") != std::string::npos;
        if (!passedover && !nogas) out.push_back(line);
    }
    return out;
}

// A run that wrote only such notes ends with status 1, one that wrote none
// with 0.
void expectonlynotes(int status, const std::string& errors) {
    EXPECT_EQ(othernotes(errors), std::vector<std::string>{});
    EXPECT_EQ(status, errors.empty() ? 0 : 1) << errors;
}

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
        const std::string sheets = layoutsheets(d, "sheets", k.plant, k.name, k.unt);
        FacilityRun run(k.name, sheets);
        expectonlynotes(run.status, run.file("auto.err"));
        const BatchFile batch = batchfile(run.file("auto[" + std::string(k.name) + "].out"));
        EXPECT_EQ(batch.lines.size(), k.compounds);
        expectlinesclose(batch);

        const FacilitySummary summary = facilitysummaryof(k.name, sheets);
        expectonlynotes(summary.status, summary.errors);
        summary.expectrowsaddtoone();
        EXPECT_EQ(summary.units.size(), k.compounds) << summary.output;

        // The saved set, loaded and calculated as Update does: every
        // compound gives figures that close, and the listing's air balances.
        const std::string wwd = run.work + k.name + ".wwd";
        updateeverycompound(wwd, static_cast<int>(k.compounds),
                            [](Session& s) { EXPECT_EQ(airfaults(s), std::vector<std::string>{}); });

        const std::string out = d.folder("out");
        fs::remove(run.work + "auto.err");
        run.rerun({}, "A$" + wwd + "|" + out);
        expectonlynotes(run.status, run.file("auto.err"));
    }
}

} // namespace
} // namespace tarven::testing
