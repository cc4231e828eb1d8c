// The pharma plant's first form (tests/app/facilities/pharma-plant/
// pharmasheets.*: unit 4 a packed air system, which takes its air from the
// vent links that end at it) with vent links between the packed air system
// and the units below it: loops of two links, both ways numbered, and a
// link back alone, each without and beside a water recycle (the activated
// sludge basin's water, half of it, back to the manhole). Each run through
// "auto[NAME]", through facility_summary, and its saved set loaded and
// calculated as Update does.
//
// Before, the loop with the outfall weir stopped every compound at the
// packed air system, more leaving than entering (toluene 25 %): the weir
// hands its link back no gas after the first pass, so the system has no
// air from then on and passes its water whole, while its own link kept the
// gas the first pass had handed it.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include "engine/facilitybalance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace packedairloops {

namespace fs = std::filesystem;

std::size_t at(int u) { return static_cast<std::size_t>(u); }

constexpr int packed = 4, weir = 8;
constexpr int compounds = 4;

struct Link {
    int start, end;
};
struct LoopCase {
    const char* what;
    std::vector<Link> links; // numbered 15, 16, ...
    bool recycle;
    bool airless; // the units that end at the system hand it no air
};

// The units sheet of the plant with the case's links (5000 cm3/s each) and
// its recycle after them.
std::string sheetof(const LoopCase& k) {
    std::string unt = readFile(std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets.unt");
    const std::string end = unt.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!unt.empty() && unt.back() != '\n') unt += end;
    int n = 15;
    for (const Link& l : k.links) unt += ventlinkline({}, n++, l.start, l.end, "5000", "link") + end;
    if (k.recycle)
        unt += tabline({std::to_string(n), "47", "6", "2", "0", "0", "0", "0", "0", "0", "recycle", "0.2", "1",
                        "0.5"}) +
               end;
    return unt;
}

// What vent link l carries (g/s).
double carried(const Session& s, int l) {
    const resultrec& r = s.calc.unitresults[at(l)];
    return static_cast<double>(r.gmvent) * r.yvent * s.calc.curcompound.mw;
}

// The packed air system's own balance by the test's sums: what its water
// and the links that end at it bring, against what it emits, degrades,
// passes on in its water and hands its own links.
void expectsystemcloses(const Session& s, const LoopCase& k) {
    const resultrec& r = s.calc.unitresults[at(packed)];
    double brought = 0, handed = 0, air = 0;
    for (int l = 1; l <= s.project.unitcount; ++l) {
        const unitrec& u = s.project.units[at(l)];
        if (u.type != 16) continue;
        if (u.endunit == packed && u.uvent > 0) {
            brought += carried(s, l);
            air += s.calc.unitresults[at(l)].gmvent;
        }
        if (u.startunit == packed) handed += carried(s, l);
    }
    const double entering = static_cast<double>(r.cwaste) + r.cin + r.unittrans;
    const double leaving = static_cast<double>(r.e) + r.crem + r.cout + handed;
    ASSERT_GT(r.cin, 0);
    // Single-precision loads: some parts in 1e7 of each.
    EXPECT_NEAR(leaving, entering, 1e-6 * entering) << "in " << r.cin << " + " << r.unittrans << "; out e " << r.e
                                                    << " crem " << r.crem << " cout " << r.cout << " links "
                                                    << handed;
    // It takes in what the links bring, as its addition, and their air.
    EXPECT_NEAR(r.unittrans, brought, 1e-6 * entering);
    EXPECT_NEAR(r.gmup, air, 1e-6 * air);
    if (k.airless) {
        // No air crosses the bed: the water passes whole, nothing is
        // emitted and its link carries none of the compound.
        EXPECT_EQ(air, 0);
        EXPECT_EQ(r.e, 0);
        EXPECT_EQ(r.crem, 0);
        EXPECT_EQ(r.cout, r.cin);
        EXPECT_EQ(handed, 0);
    } else {
        // The unit below hands its link gas: the bed strips its water.
        EXPECT_GT(air, 0);
        EXPECT_LT(r.cout, r.cin);
    }
}

// auto.err holds at most the note that the weir hands its link no gas.
void expectonlyweirnote(const std::string& errors) {
    static const std::regex note(R"(^Unit 8 hands its vent link \d+ no gas: its emission is reported as the )"
                                 R"(unit's own\.$)");
    for (const std::string& line : crlflines(errors)) {
        if (line.empty()) continue;
        EXPECT_TRUE(std::regex_match(line, note)) << line;
    }
}

TEST(PackedAirLoops, ThePackedAirSystemLinkedWithTheUnitsBelowItCloses) {
    const std::vector<LoopCase> loops = {
        {"weir loop", {{packed, weir}, {weir, packed}}, false, true},
        {"weir loop numbered the other way", {{weir, packed}, {packed, weir}}, false, true},
        {"link back from the weir alone", {{weir, packed}}, false, true},
        {"trickling filter loop", {{packed, 5}, {5, packed}}, false, false},
        {"trickling filter loop numbered the other way", {{5, packed}, {packed, 5}}, false, false},
        {"activated sludge loop", {{packed, 6}, {6, packed}}, false, false},
        {"clarifier loop", {{7, packed}, {packed, 7}}, false, false},
    };
    std::vector<LoopCase> cases = loops;
    for (LoopCase k : loops) {
        k.recycle = true;
        cases.push_back(k);
    }
    for (const LoopCase& k : cases) {
        SCOPED_TRACE(std::string(k.what) + (k.recycle ? ", beside the recycle" : ""));
        TempDir d;
        const std::string sheets = d.folder("sheets");
        for (const char* ext : {".cmp", ".was"})
            fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets" + ext,
                          sheets + "pharmasheets" + ext);
        std::ofstream(sheets + "pharmasheets.unt", std::ios::binary) << sheetof(k);

        FacilityRun run("pharmasheets", sheets);
        const std::string errors = run.file("auto.err");
        expectonlyweirnote(errors);
        EXPECT_EQ(run.status, errors.empty() ? 0 : 1);
        const BatchFile batch = batchfile(run.file("auto[pharmasheets].out"));
        EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(compounds));
        expectlinesclose(batch);

        const FacilitySummary summary = facilitysummaryof("pharmasheets", sheets);
        EXPECT_EQ(summary.errors, errors);
        summary.expectrowsaddtoone();
        EXPECT_EQ(summary.units.size(), static_cast<std::size_t>(compounds)) << summary.output;

        updateeverycompound(run.work + "pharmasheets.wwd", compounds,
                            [&k](const Session& s) { expectsystemcloses(s, k); });
    }
}

} // namespace packedairloops
} // namespace
} // namespace tarven::testing
