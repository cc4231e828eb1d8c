// Small SMILES data sets written by the tests, the way the data tool writes
// the shipped one (table SMILECAS, rows in the order given).
#pragma once

#include "properties/smilesdb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace tarven::testing {

inline void writeSmilesDataSet(const std::string& path, const std::vector<SmilesEntry>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE SMILECAS (CASNO TEXT, CHEMNAME TEXT, SMILES TEXT)", nullptr, nullptr, nullptr);
    for (const SmilesEntry& r : rows) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SMILECAS VALUES (?1, ?2, ?3)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, r.casno.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, r.chemname.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, r.smiles.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

} // namespace tarven::testing
