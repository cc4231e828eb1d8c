// Checks of a treatment type's parameter records in the shipped collect.cwp:
// each record's caption and range, and what a new unit of a type gets.
#pragma once

#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarven::testing {

struct RecordRow {
    long record;
    const char* caption;
    float low, def, high;
};

// Every row's record has its caption, range and default, and a comment line.
inline void expectrecords(ParamDatabase& db, std::span<const RecordRow> rows) {
    for (const RecordRow& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_EQ(std::string(p.caption.trimmed()), r.caption);
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
    }
}

// parmlist of a new unit of the type (its type's defaults), as loaded for
// its model.
inline std::vector<double> newunitparms(ParamDatabase& db, int type) {
    auto project = std::make_unique<Project>();
    project->unitcount = 1;
    project->units[1].type = static_cast<std::uint8_t>(type);
    project->units[1].endunit = 1;
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork w{*project, db, parmlist, worktype, names};
    resetdefaults(w);
    showtypedefaults(w, 1);
    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    loadunitparms(*project, *calc, 1);
    return calc->parmlist;
}

} // namespace tarven::testing
