// Checks of the treatment models' parameter records in the shipped
// collect.cwp: the records' captions, ranges and defaults, the types' lists,
// the defaults taken from the design table, and the parameters a new unit of
// a type gets from them.
#pragma once

#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarven::testing {

class ParamRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

struct RecordRow {
    long record;
    const char* caption;
    float low, def, high;
};

// Caption, range and default of each record; a hint in text1, none in text2.
inline void checkrecordrows(const ParamDatabase& db, std::span<const RecordRow> rows) {
    for (const RecordRow& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_EQ(std::string(p.caption.trimmed()), r.caption);
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
        EXPECT_TRUE(std::string(p.text2.trimmed()).empty());
    }
}

// Positions 1 to 19 of the type's list; position 20 names nothing.
inline void checktypelist(const ParamDatabase& db, int type, const std::array<int, 19>& positions) {
    const std::string list(db.record(400 + type).text1);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(listposition(list, i), i > 19 ? 0 : positions[static_cast<std::size_t>(i - 1)])
            << "type " << type << " position " << i;
}

// Calls check(record, row) for every record of the source file (in data/src)
// whose source names a row of design_values.tsv after `head` (at the start of
// the source when `atstart`); a named row must exist. Returns how many
// records name a row.
template <class Check>
int fordesignrows(const ParamDatabase& db, const std::string& file, const std::string& head, bool atstart,
                  Check check) {
    const std::string sources = TARVEN_DATA_SOURCE_DIR;
    const datagen::TsvTable design = datagen::TsvTable::read(sources + "design_values.tsv", {"key", "typical"});
    const datagen::TsvTable own = datagen::TsvTable::read(sources + file);
    int named = 0;
    for (const auto& row : own.rows()) {
        const std::string source = row.text("source");
        const auto at = source.find(head);
        if (at == std::string::npos || (atstart && at != 0)) continue;
        const auto start = at + head.size();
        const std::string key = source.substr(start, source.find_first_of(" :", start) - start);
        SCOPED_TRACE(key);
        bool found = false;
        for (const auto& d : design.rows()) {
            if (d.text("key") != key) continue;
            found = true;
            check(db.record(row.integer("record", 1, 700)), d);
        }
        EXPECT_TRUE(found);
        ++named;
    }
    return named;
}

// The low and high of a design row (an end the row leaves empty is 0).
template <class Row>
void expectdesignrange(const paramrec& p, const Row& d) {
    EXPECT_EQ(p.low, d.empty("low") ? 0.0f : static_cast<float>(d.number("low")));
    EXPECT_EQ(p.high, d.empty("high") ? 0.0f : static_cast<float>(d.number("high")));
}

// Every record whose default is a row of design_values.tsv ("D:
// design_values.tsv <key>") has the row's typical value, low and high.
// Returns how many records name a row.
inline int checkdesigndefaults(const ParamDatabase& db, const std::string& file) {
    return fordesignrows(db, file, "D: design_values.tsv ", true, [](const paramrec& p, const auto& d) {
        EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
        expectdesignrange(p, d);
    });
}

// Every record whose range is taken from a row of design_values.tsv
// ("range: design_values.tsv <key>") has the row's low and high. Returns how
// many records name a row.
inline int checkdesignranges(const ParamDatabase& db, const std::string& file) {
    return fordesignrows(db, file, "range: design_values.tsv ", false,
                         [](const paramrec& p, const auto& d) { expectdesignrange(p, d); });
}

// A new unit of the type (unit 1 of an empty project) on its type's
// defaults: its parmlist as the model gets it, and the project.
struct NewUnit {
    std::unique_ptr<Project> project = std::make_unique<Project>();
    std::vector<double> parmlist;
};

inline NewUnit newunit(ParamDatabase& db, int type) {
    NewUnit n;
    n.project->unitcount = 1;
    n.project->units[1].type = static_cast<std::uint8_t>(type);
    n.project->units[1].endunit = 1;
    std::vector<double> work(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork w{*n.project, db, work, worktype, names};
    resetdefaults(w);
    showtypedefaults(w, 1);
    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    loadunitparms(*n.project, *calc, 1);
    n.parmlist = calc->parmlist;
    return n;
}

} // namespace tarven::testing
