// A fixture plant's sheets with fields of its units sheet changed, run
// unattended, and checked from outside: every batch line closes by its own
// sums, and every table of every collection unit's detailed report closes.
#pragma once

#include "collectiontables.h"
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {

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
    expectlinesclose(batch, batchdigits);
    eachcompound(*run.s, [&run, only](reports::ReportContext& c) { expectcollectiontablesclose(*run.s, c, only); });
}

} // namespace tarven::testing
