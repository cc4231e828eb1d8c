// Plants with water and gas that go round (facilities/loops-and-recycles),
// each run as a user runs it: the sheets through "auto[NAME]" and through
// facility_summary, the set the run saved through "A$", and that set loaded
// and calculated compound by compound as Update does. Each ends as the plant
// it was made from ends (the same exit status; in auto.err no line the plant
// does not give, but for the note on a vent link that carries none of its
// unit's gas), every batch line closes by its own sums, every treatment
// summary row adds up to 1, and no compound stops.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

std::set<std::string> linesof(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

// The plant `plant`/`name` (.unt, .cmp, .was) in a folder of `d`, with the
// units sheet `unt` in place of its own when one is given; the folder.
std::string plantsheets(TempDir& d, const std::string& folder, const std::string& plant, const std::string& name,
                        const std::string& unt) {
    const std::string sheets = d.folder(folder);
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    fs::copy_file(from + ".cmp", sheets + name + ".cmp");
    fs::copy_file(from + ".was", sheets + name + ".was");
    fs::copy_file(unt.empty() ? from + ".unt" : std::string(TARVEN_FACILITY_FIXTURES) + "loops-and-recycles/" + unt,
                  sheets + name + ".unt");
    return sheets;
}

// A run of a layout ends as the run of its plain plant (`plainstatus`,
// `plainerrors`) did: the same lines in auto.err but for notes on a vent
// link that carries none of its unit's gas, which give exit status 1.
void expectendsasplant(int status, const std::string& errors, int plainstatus,
                       const std::set<std::string>& plainerrors) {
    bool noted = false;
    for (const std::string& line : linesof(errors)) {
        if (plainerrors.contains(line)) continue;
        const bool passedover = line.find("carries none of what") != std::string::npos;
        EXPECT_TRUE(passedover) << line;
        noted = noted || passedover;
    }
    EXPECT_EQ(status, noted ? std::max(plainstatus, 1) : plainstatus) << errors;
}

TEST(LoopsAndRecycles, EveryLayoutClosesOnEveryPathAsItsPlantDoes) {
    const struct {
        const char* unt;
        const char* plant;
        const char* name;
        std::size_t compounds;
    } cases[] = {
        {"town-waste-sludge-beside-return-sludge.unt", "town-plant", "town", 4},
        {"refinery-stripper-second-link-to-hub-A.unt", "refinery-plant", "hand", 3},
        {"refinery-link-hub-A-into-stripper-recycle-0.5.unt", "refinery-plant", "hand", 3},
        {"town-loop-mh2-junction-box-recycle-0.9.unt", "town-plant", "town", 4},
        {"pharma2-condensate-to-tank-links-4-2-10-at-10.unt", "pharma-plant", "pharmasheets2", 4},
        {"chem-varied-seed-1002-did-not-settle.unt", "chem-plant", "chem", 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.unt);
        TempDir d;
        const FacilityRun plain(k.name, plantsheets(d, "plain", k.plant, k.name, ""));
        const std::set<std::string> plainerrors = linesof(plain.file("auto.err"));

        const std::string sheets = plantsheets(d, "sheets", k.plant, k.name, k.unt);
        FacilityRun run(k.name, sheets);
        expectendsasplant(run.status, run.file("auto.err"), plain.status, plainerrors);
        const BatchFile batch = batchfile(run.file("auto[" + std::string(k.name) + "].out"));
        EXPECT_EQ(batch.lines.size(), k.compounds);
        expectlinesclose(batch);

        const FacilitySummary summary = facilitysummaryof(k.name, sheets);
        expectendsasplant(summary.status, summary.errors, plain.status, plainerrors);
        summary.expectrowsaddtoone();
        EXPECT_EQ(summary.units.size(), k.compounds) << summary.output;

        const std::string wwd = run.work + k.name + ".wwd";
        updateeverycompound(wwd, static_cast<int>(k.compounds));

        const std::string out = d.folder("out");
        fs::remove(run.work + "auto.err");
        run.rerun({}, "A$" + wwd + "|" + out);
        expectendsasplant(run.status, run.file("auto.err"), plain.status, plainerrors);
    }
}

} // namespace
} // namespace tarven::testing
