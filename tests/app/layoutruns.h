// A plausible layout of a plant (a units sheet beside its plant's compounds
// and wastes sheets, or a whole plant of its own) run as a user runs it: the
// sheets through "auto[NAME]" and through facility_summary, the set the run
// saved through "A$", and that set loaded and calculated compound by
// compound as Update does. No compound stops, every batch line closes by its
// own sums, every treatment summary row adds up to 1, the vent pattern
// listing's air balances at every unit (within the network's tolerance), and
// the only notes are those on a vent link that carries none of its unit's
// gas and on a unit that hands its link no gas.
#pragma once

#include "facilityrun.h"
#include "ventpattern.h"

#include "support/batchfile.h"
#include "support/sumpsheets.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {

// The sheets of a layout in a folder of `d` named `folder`, as `name`.unt,
// .cmp and .was: the compounds and wastes sheets of the plant `plant` (a
// folder of the facility fixtures; empty: the example `name`) beside the
// units sheet `unt` (a path under the facility fixtures); the folder.
inline std::string layoutsheets(TempDir& d, const std::string& folder, const std::string& plant,
                                const std::string& name, const std::string& unt) {
    namespace fs = std::filesystem;
    const std::string sheets = d.folder(folder);
    const std::string from = plant.empty() ? std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name
                                           : std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    fs::copy_file(from + ".cmp", sheets + name + ".cmp");
    fs::copy_file(from + ".was", sheets + name + ".was");
    fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + unt, sheets + name + ".unt");
    return sheets;
}

// The lines of auto.err (or of what a run wrote there) that are no note on a
// vent link that carries none of its unit's gas, or on a unit that hands its
// link no gas.
inline std::vector<std::string> othernotes(const std::string& errors) {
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
inline void expectonlynotes(int status, const std::string& errors) {
    EXPECT_EQ(othernotes(errors), std::vector<std::string>{});
    EXPECT_EQ(status, errors.empty() ? 0 : 1) << errors;
}

// How the municipal works' own sheets end under "auto[plant]": their exit
// status and their notes in auto.err (the second link from the primary
// clarifier). A layout made of the works ends as they do.
struct Plain {
    int status;
    std::string notes;
};
inline Plain plainrun() {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    worksheetsin(sheets, sumpsheets::works());
    FacilityRun run("plant", sheets);
    return {run.status, run.file("auto.err")};
}

// "auto[plant]" ends as the works' own sheets do, and each of its
// `compounds` compounds has a batch line that closes by its own sums (none
// stopped).
inline void expectendsasplain(const FacilityRun& run, const Plain& plain, std::size_t compounds) {
    EXPECT_EQ(run.status, plain.status);
    EXPECT_EQ(run.file("auto.err"), plain.notes);
    const BatchFile batch = batchfile(run.file("auto[plant].out"));
    EXPECT_EQ(batch.lines.size(), compounds);
    expectlinesclose(batch);
}

// The sheets `name` of the folder `sheets` (written by layoutsheets) closing
// on every path a user calculates them by, with `compounds` compounds; `d`
// holds the folder the "A$" run writes into. `also` checks each compound's
// figures as Update gives them on the saved set, where given.
inline void expectlayoutcloses(TempDir& d, const std::string& sheets, const std::string& name,
                               std::size_t compounds, const std::function<void(Session&)>& also = {}) {
    FacilityRun run(name, sheets);
    expectonlynotes(run.status, run.file("auto.err"));
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_EQ(batch.lines.size(), compounds);
    expectlinesclose(batch);

    const FacilitySummary summary = facilitysummaryof(name, sheets);
    expectonlynotes(summary.status, summary.errors);
    summary.expectrowsaddtoone();
    EXPECT_EQ(summary.units.size(), compounds) << summary.output;

    // The saved set, loaded and calculated as Update does: every compound
    // gives figures that close, and the listing's air balances.
    const std::string wwd = run.work + name + ".wwd";
    updateeverycompound(wwd, static_cast<int>(compounds), [&](Session& s) {
        EXPECT_EQ(airfaults(s), std::vector<std::string>{});
        if (also) also(s);
    });

    const std::string out = d.folder("out");
    std::filesystem::remove(run.work + "auto.err");
    run.rerun({}, "A$" + wwd + "|" + out);
    expectonlynotes(run.status, run.file("auto.err"));
}

} // namespace tarven::testing
