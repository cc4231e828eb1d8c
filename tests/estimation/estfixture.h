// Shared state of the estimation cases: the shipped group data in a
// Databases, a mixture over it, the current compound, the work list, the
// report buffer and scripted message boxes, bundled as the estimates take
// them; compounds with Antoine constants; a small compound database.
#pragma once

#include "support/tempdir.h"
#include "unifac/mixfixture.h"

#include "core/compoundrec.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/estimation.h"
#include "estimation/propworklist.h"
#include "platform/headless.h"
#include "unifac/mixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {

inline std::unique_ptr<Databases> shippedDatabases() {
    auto db = std::make_unique<Databases>();
    std::string error;
    EXPECT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, db->unifac, error)) << error;
    db->classcodes = {0, 'A', 'B', 'C', 'D', 'E', 'H', 'K', 'N', 'P', 'C'};
    return db;
}

// A compound with groups and the record constants the vapour-pressure and
// Henry's law estimates read.
inline compoundrec withAntoine(compoundrec c, float a, float b, float cc, float hl = 0.0f) {
    c.antoinea = a;
    c.antoineb = b;
    c.antoinec = cc;
    c.hl = hl;
    return c;
}

// Every property a compound record can carry filled (toluene's order of
// magnitude; a K at 100 C that is set), beside its name, code and molecular
// weight.
inline compoundrec withProperties(compoundrec c) {
    c.density = 0.87f;
    c.vp25 = 28.4f;
    c.hl = 0.0066f;
    c.dl = 8.6e-6f;
    c.dv = 0.087f;
    c.bp = 110.6f;
    c.antoinea = 6.954f;
    c.antoineb = 1344.8f;
    c.antoinec = 219.48f;
    c.logkow = 2.73f;
    c.kmax = 12.0f;
    c.k1 = 1.2f;
    c.solubility = 526.0f;
    c.k100 = 3000.0f;
    return c;
}

class EstimationFixture : public ::testing::Test {
protected:
    std::unique_ptr<Databases> db = shippedDatabases();
    std::unique_ptr<unifac::UnifacMixture> mix = std::make_unique<unifac::UnifacMixture>(db->unifac);
    compoundrec cur;
    PropWorkList worklist;
    Report report;
    platform::ScriptedMessageBoxes boxes;
    EstimationContext ctx{cur, *mix, *db, worklist, report, boxes};

    // Lines 1 to reportcount of the report buffer.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= report.reportcount; ++i) out.push_back(report.line(i));
        return out;
    }

    // The shipped compound database and class defaults, the class codes read
    // from the class records as start-up reads them.
    void openShipped() {
        std::string error;
        ASSERT_TRUE(db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
        ASSERT_TRUE(db->classdefaults.open(std::string(TARVEN_BUILD_DATA_DIR) + Databases::kClassDefaultsName,
                                           kCompoundRecLength));
        for (int i = 1; i <= classCount; ++i)
            db->classcodes[static_cast<std::size_t>(i)] = db->classdefault(i).classcode[0];
    }

    // master.ch7 in a scratch folder with records 1 to `count` (record n =
    // records[n] or blank), opened as the context's compound database.
    void openDatabase(int count, const std::map<int, compoundrec>& records) {
        dir_.write(CompoundDatabases::kMasterName, databaseBytes(count, records));
        std::string error;
        ASSERT_TRUE(db->compounds.openFiles(dir_.path(), &error)) << error;
    }

private:
    TempDir dir_;
};

} // namespace tarven::testing
