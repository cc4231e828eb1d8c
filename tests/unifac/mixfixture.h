// Shared helpers of the mixture and engine tests: the shipped group data, a
// compound with a given group composition, and a small compound database.
#pragma once

#include "support/tempdir.h"

#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/compounddb.h"
#include "core/compoundrec.h"
#include "properties/groupcode.h"
#include "unifac/groupdata.h"
#include "unifac/mixture.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tarven::testing {

struct Slot {
    int count;
    int group;
};

// A compound record whose group code names the groups in the order given.
inline compoundrec compoundWith(const std::string& name, std::initializer_list<Slot> slots, float mw = 100.0f,
                                int number = 1) {
    std::array<int, kCodeSlots> groups{};
    std::array<double, kCodeSlots> counts{};
    std::size_t k = 0;
    for (const Slot& s : slots) {
        groups[k] = s.group;
        counts[k] = s.count;
        ++k;
    }
    compoundrec rec;
    rec.number = static_cast<std::int16_t>(number);
    rec.name = fixedText(name, compoundfield::nameWidth);
    rec.mw = mw;
    if (k > 0) {
        BuiltCode built = buildcode(groups, counts);
        EXPECT_TRUE(built.ok) << name;
        codetorecord(built.code, rec);
    }
    return rec;
}

// Groups in this program's numbering.
inline constexpr int kCH3 = 1, kCH2 = 2, kACH = 10, kACCH3 = 12, kOH = 15, kH2O = 17;

inline compoundrec benzene(int number = 1) { return compoundWith("benzene", {{6, kACH}}, 78.11f, number); }
inline compoundrec ethanol(int number = 1) {
    return compoundWith("ethanol", {{1, kCH3}, {1, kCH2}, {1, kOH}}, 46.07f, number);
}
inline compoundrec toluene(int number = 1) {
    return compoundWith("toluene", {{5, kACH}, {1, kACCH3}}, 92.14f, number);
}

// The group data the build writes, loaded once per test.
inline std::unique_ptr<unifac::UnifacTables> shippedTables() {
    auto tables = std::make_unique<unifac::UnifacTables>();
    std::string error;
    EXPECT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, *tables, error)) << error;
    return tables;
}

// The bytes of a master.ch7 with `count` records, record n being
// `records[n]` or a blank record, numbered n.
inline Bytes databaseBytes(int count, const std::map<int, compoundrec>& records) {
    Bytes all;
    for (int n = 1; n <= count; ++n) {
        auto it = records.find(n);
        compoundrec rec = it != records.end() ? it->second : compoundrec{};
        rec.number = static_cast<std::int16_t>(n);
        Bytes b = packCompound(rec);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// A compound database in a scratch folder: master.ch7 with `count` records,
// record n being `records[n]` or a blank record.
class SmallDatabase {
public:
    SmallDatabase(int count, const std::map<int, compoundrec>& records) {
        dir_.write(CompoundDatabases::kMasterName, databaseBytes(count, records));
        std::string error;
        EXPECT_TRUE(db_.openFiles(dir_.path(), &error)) << error;
    }
    const CompoundDatabases& db() const { return db_; }

private:
    TempDir dir_;
    CompoundDatabases db_;
};

// The state every mixture and engine case starts from: the shipped group
// tables, a mixture over them, the component records, a closed compound
// database and scripted message boxes.
class MixtureFixture : public ::testing::Test {
protected:
    std::unique_ptr<unifac::UnifacTables> tables = shippedTables();
    std::unique_ptr<unifac::UnifacMixture> mix = std::make_unique<unifac::UnifacMixture>(*tables);
    std::array<unifac::mixcomprec, unifac::kMaxComponents + 1> comps{};
    CompoundDatabases closedDb;
    platform::ScriptedMessageBoxes boxes;
};

} // namespace tarven::testing
