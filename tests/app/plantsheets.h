// A fixture plant's sheets with fields of its units sheet changed, run
// unattended, and checked from outside: every batch line closes by its own
// sums, and every table of every collection unit's detailed report closes.
#pragma once

#include "collectiontables.h"
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {

// Field `field` (from 1) of line `line` (from 1) of a units sheet set to
// `value`.
struct SheetEdit {
    int line, field;
    std::string value;
};

inline std::string editstext(const std::vector<SheetEdit>& edits) {
    std::string t;
    for (const SheetEdit& e : edits) t += " line " + std::to_string(e.line) + " field " + std::to_string(e.field) + " = " + e.value;
    return t;
}

// The sheets `name`.unt, .cmp and .was of fixture plant `plant` in `folder`,
// the units sheet with `edits` made.
inline void sheetswith(const std::string& plant, const std::string& name, const std::string& folder,
                       const std::vector<SheetEdit>& edits) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, folder + name + ext);
    std::istringstream in(readFile(from + ".unt"));
    std::string out, line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string end;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            end = "\r";
        }
        std::vector<std::string> f = tabfields(line);
        for (const SheetEdit& e : edits) {
            if (e.line != n) continue;
            ASSERT_GE(f.size(), static_cast<std::size_t>(e.field)) << "line " << n;
            f[static_cast<std::size_t>(e.field - 1)] = e.value;
        }
        out += tabline(f) + end + "\n";
    }
    std::ofstream(folder + name + ".unt", std::ios::binary) << out;
}

// The batch file prints its loads to 15 digits; the calculation carries
// them in single precision, so the five columns may miss what enters by a
// few units in the seventh digit (the plants as shipped by at most 7e-8 of
// it). A load made or lost is a share of a thousandth or more.
constexpr double batchdigits = 1e-6;

// The plant's sheets with `edits`, run unattended: exit 0 and nothing in
// auto.err; each compound's batch line closes by its own sums (what enters
// = emitted + removed + kept + sent to control + leaving at the exits); and,
// calculated again compound by compound, every table of every collection
// unit's detailed report (or of unit `only`'s alone) closes, its gas flows
// with its loads.
inline void expectbalancesclose(const std::string& plant, const std::string& name, const std::vector<SheetEdit>& edits,
                                int only = 0) {
    SCOPED_TRACE(plant + editstext(edits));
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetswith(plant, name, sheets, edits);
    FacilityRun run(name, sheets);
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.file("auto.err"), "");
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_FALSE(batch.lines.empty());
    for (const BatchLine& b : batch.lines) {
        EXPECT_FALSE(b.stopped) << b.text;
        const double shares = b.emitted + b.removed + b.remaining + b.control + b.exits;
        EXPECT_NEAR(shares, b.entering, batchdigits * b.entering) << b.text;
    }
    eachcompound(*run.s, [&run, only](reports::ReportContext& c) { expectcollectiontablesclose(*run.s, c, only); });
}

} // namespace tarven::testing
