// The database report cases: a session over the build's UNIFAC group data
// and a small compound database written by the test, with reference texts,
// a fixed clock and helpers to read the report and compare the project.
#pragma once

#include "properties/dbfixture.h"

#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/cas.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarven::testing {

// A record with every property stored, so that the estimation chain has
// nothing to fill: no group code, the given molecular weight, H (y/x) and K
// at 100 C.
inline compoundrec filledRecord(int n, const std::string& name, float mw, double Hyx, float k100,
                                const std::string& cas = "", const std::string& classcode = "A") {
    compoundrec r = namedCompound(n, name);
    r.classcode = fixedText(classcode, compoundfield::classcodeWidth);
    r.mw = mw;
    r.density = 0.9f;
    r.vp25 = 50.0f;
    r.hl = static_cast<float>(Hyx / 55555.0);
    r.dl = 1e-5f;
    r.dv = 0.08f;
    r.bp = 90.0f;
    r.antoinea = 6.9f;
    r.antoineb = 1200.0f;
    r.antoinec = 220.0f;
    r.logkow = 2.0f;
    r.kmax = 10.0f;
    r.k1 = 1.0f;
    r.solubility = 1000.0f;
    r.k100 = k100;
    if (!cas.empty()) r.cas = fixedText(packCas(cas).value_or(""), compoundfield::casWidth);
    return r;
}

class DatabaseReports : public ::testing::Test {
protected:
    DatabaseReports() {
        std::string error;
        EXPECT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, session.databases.unifac, error)) << error;
        session.databases.classcodes = {0, 'A', 'B', 'C', 'D', 'E', 'H', 'K', 'N', 'P', 'C'};
        session.databases.datafolder = folder.folder();
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 5, 6, 7};
        std::string refs;
        for (int k = 1; k <= 5; ++k) refs += fixedText("reference " + std::to_string(k), 40);
        writeTextFile(folder.folder() + "cmpref.cwp", refs);
        EXPECT_TRUE(session.databases.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
        // A project with compounds of its own, which no report may change.
        for (int i = 1; i <= 5; ++i)
            session.project.compounds[static_cast<std::size_t>(i)] =
                filledRecord(900 + i, "project " + std::to_string(i), 50.0f + static_cast<float>(i), 1.0, 2.0f);
        session.project.compounds[200] = namedCompound(7, "template");
        session.calc.curcompound = namedCompound(42, "current");
        session.calc.editslot = 3;
        session.calc.mixture.mixcompoundindex[1] = 3;
    }

    void writeDb(int count, const std::map<int, compoundrec>& records) {
        writeDatabase(folder.folder() + "master.ch7", count, records);
        writeDatabase(folder.folder() + "masterLKS.ch7", count, lks);
        std::string error;
        ASSERT_TRUE(session.databases.compounds.openFiles(folder.folder(), &error)) << error;
    }

    // Lines 1 to reportcount.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= session.report.reportcount; ++i) out.push_back(session.report.line(i));
        return out;
    }
    // The body lines (after the five heading lines).
    std::vector<std::string> body() const {
        std::vector<std::string> all = lines();
        return std::vector<std::string>(all.begin() + std::min<std::size_t>(5, all.size()), all.end());
    }

    // The project list holds these compounds (slot i = entry i - 1).
    void project(const std::vector<compoundrec>& list) {
        session.headlessview.compoundlist.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            session.project.compounds[i + 1] = list[i];
            session.headlessview.compoundlist.append(trimmedName(list[i]));
        }
    }
    // Columns from..from + width - 1 (from 1) of a line.
    static std::string column(const std::string& line, std::size_t from, std::size_t width) {
        return from - 1 < line.size() ? line.substr(from - 1, width) : std::string();
    }

    // What a report must leave as it was.
    struct Kept {
        std::vector<compoundrec> compounds;
        compoundrec cur;
        std::int16_t editslot;
        std::int16_t mix1;
        double temperature;
        bool operator==(const Kept&) const = default;
    };
    Kept kept() const {
        return Kept{std::vector<compoundrec>(session.project.compounds.begin(), session.project.compounds.end()),
                    session.calc.curcompound, session.calc.editslot, session.calc.mixture.mixcompoundindex[1],
                    session.calc.propworklist.number(PropWorkList::kEvaluationTemperature)};
    }

    TempFolder folder;
    std::map<int, compoundrec> lks;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
};

} // namespace tarven::testing
