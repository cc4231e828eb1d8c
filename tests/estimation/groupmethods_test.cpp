// The group-method estimates: pKa, Hine-Mookerjee Henry's law and its
// validation report, TLV, heat of combustion and oxygen demand. Expected
// numbers come from groupmethods_reference.py or from the arithmetic in the
// comments, on fixture fragment tables built here.
#include "estimation/groupmethods.h"

#include "core/fixedrec.h"
#include "estimation/databases.h"
#include "platform/headless.h"
#include "properties/dbfixture.h"
#include "support/tempdir.h"
#include "unifac/mixfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace tarven;
using tarven::testing::compoundWith;
using tarven::testing::Slot;
using tarven::testing::TempDir;
using unifac::UnifacTables;

std::unique_ptr<UnifacTables> emptyTables() { return std::make_unique<UnifacTables>(); }

float& pkarow(UnifacTables& t, int record, int index) {
    return t.fragdata2[static_cast<std::size_t>(record)].pkarow[static_cast<std::size_t>(index)];
}

struct Pka {
    double value = -1;
    int kind = 99;
    int group = 99;
};

Pka estimatePka(const UnifacTables& t, const compoundrec& rec) {
    Pka r;
    pkaestimate(t, rec, r.value, r.kind, r.group);
    return r;
}

// The outputs of hmestimate and groupestimate, starting from values that
// show whether an estimate wrote them.
struct GroupResult {
    double value = -7;
    int hasgroups = -7;
    double missing = -7;
    double mw = -7;
};
using GroupMethod = void (*)(const UnifacTables&, const compoundrec&, double&, int&, double&, double&);

GroupResult runMethod(GroupMethod method, const UnifacTables& t, const compoundrec& rec) {
    GroupResult r;
    method(t, rec, r.value, r.hasgroups, r.missing, r.mw);
    return r;
}
GroupResult estimateHm(const UnifacTables& t, const compoundrec& rec) { return runMethod(hmestimate, t, rec); }
GroupResult estimateTlv(const UnifacTables& t, const compoundrec& rec) { return runMethod(groupestimate, t, rec); }

// ---------------------------------------------------------------------------
// pKa

TEST(PkaEstimate, PriorityListReadsAsItsThirtySixEntriesInOrder) {
    const PkaPriority expected[] = {
        {90, 21.6, 'b'},  {86, 14.7, 'b'}, {58, 1.8, 'a'},   {44, 3.75, 'a'}, {94, 4, 'a'},    {43, 4.8, 'a'},
        {32, 10.7, 'b'},  {33, 11.2, 'b'}, {29, 10.6, 'b'},  {30, 10.6, 'b'}, {102, 6.81, 'a'}, {31, 10.6, 'b'},
        {56, 8.9, 'a'},   {61, 9.53, 'a'}, {35, 9.8, 'b'},   {19, 8.93, 'b'}, {39, 7, 'b'},    {91, 7.4, 'b'},
        {40, 6.7, 'b'},   {18, 10.2, 'a'}, {96, 12.8, 'a'},  {21, 13.3, 'a'}, {63, 15.1, 'a'}, {38, 5.17, 'b'},
        {36, 6.5, 'b'},   {15, 15, 'a'},   {16, 15.3, 'a'},  {85, 6.7, 'b'},  {34, 4.6, 'b'},  {37, 4.48, 'b'},
        {42, 1.39, 'b'},  {98, 0.63, 'b'}, {34, -0.19, 'b'}, {25, -3.7, 'b'}, {26, -3.59, 'b'}, {104, -6.51, 'b'},
    };
    auto list = pkapriority();
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list[i].group, expected[i].group);
        EXPECT_DOUBLE_EQ(list[i].pka, expected[i].pka);
        EXPECT_EQ(list[i].kind, expected[i].kind);
    }
}

TEST(PkaEstimate, NoGroupCodeOrNoIonisingGroupIsNotIonised) {
    auto t = emptyTables();
    for (const compoundrec& rec : {compoundWith("nothing", {}), compoundWith("hexane", {{2, 1}, {4, 2}})}) {
        Pka r = estimatePka(*t, rec);
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.group, 0);
    }
}

// Every case on tables that are empty except what `setup` writes.
struct PkaCase {
    const char* what;
    std::function<void(UnifacTables&)> setup;
    compoundrec rec;
    double pka;
    int kind;
    int group;
};

TEST(PkaEstimate, CasesOfTheAlgorithm) {
    const PkaCase cases[] = {
        // pka(43) + pkashift(43)(1) + pkashift(43)(43) = 4.76 + 0.1 + 0.
        {"acetic-like acid", [](UnifacTables& t) { t.fragdata2[43].pka = 4.76f; pkarow(t, 43, 1) = 0.1f; },
         compoundWith("acetic", {{1, 1}, {1, 43}}), 4.76f + 0.1f, 1, 43},
        // An empty table: the priority list's 4.8 and nothing else.
        {"acetic-like acid, empty table", [](UnifacTables&) {}, compoundWith("acetic", {{1, 1}, {1, 43}}), 4.8, 1, 43},
        // Entry 3 (58) comes before entry 20 (18): a nitro-phenol-like acid.
        {"58 before 18", [](UnifacTables&) {}, compoundWith("x", {{1, 18}, {1, 58}}), 1.8, 1, 58},
        // Diacid with CH2 in slot 1: pka(43) + 0.9 / sqrt(4) / 2 = 4.225.
        {"diacid, CH2 in slot 1",
         [](UnifacTables& t) { t.fragdata2[43].pka = 4.0f; pkarow(t, 78, 2) = 0.9f; pkarow(t, 78, 43) = 5.0f; },
         compoundWith("x", {{4, 2}, {2, 43}}), 4.0 + 0.9f / 2.0 / 2.0, 1, 43},
        // Diacid with CH2 after the acid: record 78's pka (0.2 when 0), and
        // the acid's own slot keeps record 78's shift for 43 (count 2: no exponent).
        {"diacid, CH2 after the acid", [](UnifacTables& t) { pkarow(t, 78, 2) = 0.9f; pkarow(t, 78, 43) = 0.5f; },
         compoundWith("x", {{2, 43}, {4, 2}}), 0.2 + 0.5f + 0.9f / 2.0 / 2.0, 1, 43},
        // Triacid: record 99's pka, own shift of record 99 taken whole
        // (v + g = 99 is not below 99): 0.2 + 0.3.
        {"triacid", [](UnifacTables& t) { pkarow(t, 99, 43) = 0.3f; }, compoundWith("x", {{3, 43}, {1, 4}}),
         0.2 + 0.3f, 1, 43},
        // Another group three times, record 17 exponent 2: 4.8 + 0.1 x (3^2 - 1) = 5.6.
        {"repeated group with exponent", [](UnifacTables& t) { pkarow(t, 43, 1) = 0.1f; pkarow(t, 17, 1) = 2.0f; },
         compoundWith("x", {{1, 43}, {3, 1}}), 4.8 + 0.1f * 8.0, 1, 43},
        // ... and with the exponent's default 1: 4.8 + 0.1 x (3 - 1).
        {"repeated group, default exponent", [](UnifacTables& t) { pkarow(t, 43, 1) = 0.1f; },
         compoundWith("x", {{1, 43}, {3, 1}}), 4.8 + 0.1f * 2.0, 1, 43},
        // A base whose group occurs three times: 10.6 + 0.1 x 3^1.
        {"base, own group three times", [](UnifacTables& t) { pkarow(t, 29, 29) = 0.1f; },
         compoundWith("x", {{3, 29}}), 10.6 + 0.1f * 3.0, -1, 29},
        // The chlorinated shift of a carboxylic acid: 0 and a negative value stand for -2.2.
        {"CCl2 shift default", [](UnifacTables&) {}, compoundWith("x", {{1, 43}, {1, 50}}), 4.8 - 2.2f, 1, 43},
        {"CCl2 shift negative", [](UnifacTables& t) { pkarow(t, 43, 50) = -1.0f; },
         compoundWith("x", {{1, 43}, {1, 50}}), 4.8 - 2.2f, 1, 43},
        {"CCl2 shift positive", [](UnifacTables& t) { pkarow(t, 43, 50) = 0.5f; },
         compoundWith("x", {{1, 43}, {1, 50}}), 4.8 + 0.5f, 1, 43},
        // "maleic" in either case: pkashift(43)(78), 0.2 when 0.
        {"maleic", [](UnifacTables&) {}, compoundWith("maleic acid", {{1, 43}, {1, 9}}), 4.8 + 0.2, 1, 43},
        {"MALEIC", [](UnifacTables&) {}, compoundWith("MALEIC ACID", {{1, 43}, {1, 9}}), 4.8 + 0.2, 1, 43},
        // Names as shipped, lower case with hyphens, meet the rules.
        {"4-nitrophenol", [](UnifacTables& t) { pkarow(t, 58, 80) = 0.3f; },
         compoundWith("4-nitrophenol", {{1, 58}, {1, 18}}, 139.0f, 5), 1.8 + 0.3f, 1, 58},
        {"2,6-dinitro", [](UnifacTables& t) { pkarow(t, 58, 81) = 0.25f; },
         compoundWith("2,6-dinitrophenol", {{1, 58}, {2, 10}}, 184.0f), 1.8 + 0.25f, 1, 58},
        {"3-aminophenol", [](UnifacTables& t) { pkarow(t, 18, 79) = 0.4f; },
         compoundWith("3-aminophenol", {{1, 18}}, 109.0f), 10.2 + 0.4f, 1, 18},
        // METHYLENEBIS: +pkashift(18)(81) for each of the ten slots other
        // than the acid's own (one ACH slot and nine empty ones).
        {"METHYLENEBIS", [](UnifacTables& t) { pkarow(t, 18, 81) = 0.05f; },
         compoundWith("4,4' METHYLENEBIS PHENOL", {{2, 18}, {8, 10}}, 250.0f), 10.2 + 10 * 0.05f, 1, 18},
        {"METHYLENEBIS default", [](UnifacTables&) {},
         compoundWith("METHYLENEBIS", {{2, 18}, {8, 10}}, 250.0f), 10.2 + 10 * 0.2, 1, 18},
        // The nitrophenol rule, "4 NITRO": 80; record 1532 skips that test.
        {"4 NITRO", [](UnifacTables& t) { pkarow(t, 58, 80) = 0.3f; },
         compoundWith("4 NITROPHENOL", {{1, 58}, {1, 18}}, 139.0f, 5), 1.8 + 0.3f, 1, 58},
        {"4 NITRO, record 1532", [](UnifacTables& t) { pkarow(t, 58, 80) = 0.3f; },
         compoundWith("4 NITROPHENOL", {{1, 58}, {1, 18}}, 139.0f, 1532), 1.8, 1, 58},
        {"2 NITRO, record 1532", [](UnifacTables& t) { pkarow(t, 58, 79) = 0.3f; },
         compoundWith("2 NITROPHENOL", {{1, 58}, {1, 18}}, 139.0f, 1532), 1.8 + 0.3f, 1, 58},
        // The own-slot rule of an amine-phenol (g = 18 below 200): "3 AMINO" 79.
        {"3 AMINO", [](UnifacTables& t) { pkarow(t, 18, 79) = 0.4f; },
         compoundWith("3 AMINOPHENOL", {{1, 18}}, 109.0f), 10.2 + 0.4f, 1, 18},
    };
    for (const PkaCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = emptyTables();
        c.setup(*t);
        Pka r = estimatePka(*t, c.rec);
        EXPECT_NEAR(r.value, c.pka, 1e-6);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.group, c.group);
    }
}

// Weight tests with g = 58 and u = 10: below 200 "2,6 DINITRO" takes
// pkashift(58)(81) = 0.5, above 200 "DINOCAP" takes record 1's extra 0.7;
// exactly 200 meets neither; 0 is taken as 100.
// A rule whose text has a small letter ("p PHENYL") meets the shipped name
// as it meets the capitals.
TEST(PkaEstimate, NameRulesReadCapitalsWithHyphensAsBlanks) {
    auto t = emptyTables();
    pkarow(*t, 37, 78) = 0.15f;
    const double shipped = estimatePka(*t, compoundWith("p-phenylaniline", {{1, 37}, {1, 10}}, 169.0f)).value;
    const double capitals = estimatePka(*t, compoundWith("P PHENYLANILINE", {{1, 37}, {1, 10}}, 169.0f)).value;
    const double plain = estimatePka(*t, compoundWith("aniline", {{1, 37}, {1, 10}}, 169.0f)).value;
    EXPECT_EQ(shipped, capitals);
    EXPECT_NEAR(shipped - plain, 0.15f, 1e-6);
}

TEST(PkaEstimate, MolecularWeightZeroIsHundredAndTwoHundredMeetsNeitherTest) {
    auto t = emptyTables();
    pkarow(*t, 58, 81) = 0.5f;
    t->fragdata2[1].pkaadd = 0.7f;
    const struct { float mw; double pka; } cases[] = {
        {0, 1.8 + 0.5f}, {150, 1.8 + 0.5f}, {200, 1.8}, {250, 1.8 + 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mw);
        Pka r = estimatePka(*t, compoundWith("2,6 DINITRO DINOCAP", {{1, 58}, {2, 10}}, c.mw));
        EXPECT_NEAR(r.value, c.pka, 1e-6);
    }
}

// Estimating never changes what a later estimate reads: the same compound
// gives the same pKa however often and after whatever else is estimated.
TEST(PkaEstimate, RepeatedEstimatesGiveTheSameValue) {
    auto t = emptyTables();
    t->fragdata2[43].pka = 4.76f;
    const compoundrec acetic = compoundWith("acetic", {{1, 1}, {1, 43}});
    const compoundrec others[] = {compoundWith("maleic acid", {{1, 43}, {1, 9}}),
                                  compoundWith("METHYLENEBIS", {{2, 18}, {8, 10}}),
                                  compoundWith("4 NITROPHENOL", {{1, 58}, {1, 18}})};
    const double first = estimatePka(*t, acetic).value;
    EXPECT_NEAR(first, 4.76f, 1e-6);
    for (const compoundrec& o : others) estimatePka(*t, o);
    EXPECT_EQ(estimatePka(*t, acetic).value, first);
    EXPECT_EQ(estimatePka(*t, acetic).value, first);
}

// ---------------------------------------------------------------------------
// Hine-Mookerjee

// The fixture values of groupmethods_reference.py.
std::unique_ptr<UnifacTables> hmTables() {
    auto t = emptyTables();
    const struct { int g; float hm; float mw; int main; } groups[] = {
        {1, 0.1f, 15, 1}, {2, 0.15f, 14, 1}, {10, 0.2f, 13, 3}, {15, -4.0f, 17, 5},
        {22, -2.5f, 59, 11}, {25, -1.0f, 31, 13}, {43, -3.5f, 45, 20}, {3, 99.0f, 13, 1},
    };
    for (const auto& g : groups) {
        auto& f = t->fragdata[static_cast<std::size_t>(g.g)];
        f.HMgroup = g.hm;
        f.fmwt = g.mw;
        f.nktab = static_cast<std::uint8_t>(g.main);
    }
    const struct { int k; float v; } F[] = {{88, 0.05f}, {89, 0.5f}, {90, 0.4f}, {91, 0.25f}, {94, 100.0f},
                                           {95, 0.01f}, {97, -0.6f}, {98, 0.7f}, {99, 0.35f}, {100, 2.0f}};
    for (const auto& f : F) t->fragdata[static_cast<std::size_t>(f.k)].HMgroup2 = f.v;
    t->fragdata2[94].frag2consts[50] = 150.0f;
    return t;
}

TEST(HmEstimate, FirstCorrectionThatAppliesAndNoOther) {
    auto t = hmTables();
    const struct { const char* what; std::vector<Slot> code; double H; double mw; } cases[] = {
        {"12 CH2, no main group 5, 11 or 20: correction 5", {{12, 2}}, 9.617648835, 168},
        {"13 CH2 with main group 11: correction 2, not 1", {{13, 2}, {1, 22}}, 1917.538842, 241},
        {"14 CH2 with main group 11: correction 1", {{14, 2}, {1, 22}}, 1209.963886, 255},
        {"12 CH2 with main group 5: correction 3", {{12, 2}, {1, 15}}, 120917.7471, 185},
        {"OH and CH3O: correction 4", {{1, 15}, {1, 25}}, 27049444.02, 48},
        {"5 ACH and COOH: correction 6", {{5, 10}, {1, 43}}, 1707370.46, 110},
        {"above the weight limit: correction 7", {{2, 1}, {11, 2}}, 2.774247301, 184},
        {"no correction", {{2, 1}}, 856.630761, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        compoundrec rec = compoundWith("x", {});
        {
            std::array<int, kCodeSlots> g{};
            std::array<double, kCodeSlots> n{};
            for (std::size_t i = 0; i < c.code.size(); ++i) {
                g[i] = c.code[i].group;
                n[i] = c.code[i].count;
            }
            codetorecord(buildcode(g, n).code, rec);
        }
        GroupResult r = estimateHm(*t, rec);
        EXPECT_NEAR(r.value, c.H, c.H * 1e-6);
        EXPECT_DOUBLE_EQ(r.mw, c.mw);
        EXPECT_EQ(r.hasgroups, 1);
        EXPECT_EQ(r.missing, 0);
    }
}

TEST(HmEstimate, GroupWithoutValueFlagsMissingAndGivesNoEstimate) {
    auto t = hmTables();
    // The 99 of group 3 is "no value", not a contribution: summed, it would
    // give H = 1357.58 e^(-2.30226 x 99.1), a number from no data.
    GroupResult r = estimateHm(*t, compoundWith("x", {{1, 3}, {1, 1}}));
    EXPECT_EQ(r.missing, 1);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.hasgroups, 1);
}

TEST(HmEstimate, NoCodeGivesZeroAndNoGroups) {
    auto t = hmTables();
    GroupResult r = estimateHm(*t, compoundWith("x", {}));
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.hasgroups, 0);
    EXPECT_EQ(r.missing, 0);
    EXPECT_EQ(r.mw, 0);
}

// A code can name groups up to 207; beyond the fragment records (115) a group
// contributes nothing and indexes no table (the sanitizer build watches).
TEST(GroupMethods, GroupBeyondTheFragmentRecordsContributesNothing) {
    auto t = hmTables();
    const compoundrec plain = compoundWith("x", {{2, 1}});
    const compoundrec beyond = compoundWith("x", {{2, 1}, {3, 200}});
    GroupResult a = estimateHm(*t, plain), b = estimateHm(*t, beyond);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.mw, b.mw);
    EXPECT_EQ(estimatePka(*t, beyond).value, 0);

    double tlv = 0, missing = 0, mw = 0;
    int hasgroups = 0;
    groupestimate(*t, beyond, tlv, hasgroups, missing, mw);
    EXPECT_EQ(mw, 30);
    EXPECT_EQ(tlv, 100000);
}

// ---------------------------------------------------------------------------
// The validation report

// A master database of 123 records (records not named are blank) with the
// reference texts of cmpref.cwp, on the fixture group values: group 1 adds
// 0 to S, group 2 adds 0.5.
class HmEvaluation : public ::testing::Test {
protected:
    void SetUp() override {
        db->unifac.fragdata[1].HMgroup = 0;
        db->unifac.fragdata[2].HMgroup = 0.5f;
        db->unifac.fragdata[1].fmwt = 15;
        db->unifac.fragdata[2].fmwt = 14;
        db->unifac.fragdata[1].nktab = db->unifac.fragdata[2].nktab = 1;
        db->unifac.fragdata2[94].frag2consts[50] = 1000;
    }

    void open(const std::map<int, compoundrec>& records) {
        std::map<int, compoundrec> numbered = records;
        for (auto& [n, r] : numbered) r.number = static_cast<std::int16_t>(n);
        tarven::testing::writeDatabase(dir.file(CompoundDatabases::kMasterName), 123, numbered);
        std::string refs;
        for (int i = 1; i <= 6; ++i)
            refs += fixedText(i == 6 ? "Long reference text beyond sixteen" : "file text " + std::to_string(i), 40);
        dir.write(Databases::kHenryRefsName, refs);
        std::string error;
        ASSERT_TRUE(db->compounds.openFiles(dir.path(), &error)) << error;
        ASSERT_TRUE(db->henryrefs.open(dir.file(Databases::kHenryRefsName), hlrefRecordLength));
    }

    static compoundrec rec(const std::string& name, std::initializer_list<Slot> code, float hl, int hlref) {
        compoundrec r = compoundWith(name, code);
        r.hl = hl;
        r.hlref = static_cast<std::uint8_t>(hlref);
        return r;
    }

    void run() {
        proplist.setNumber(PropWorkList::kEvaluationTemperature, 30);
        hmevaluation(*db, cur, proplist, report, events, "01-02-2025");
    }

    TempDir dir;
    std::unique_ptr<Databases> db = std::make_unique<Databases>();
    compoundrec cur;
    PropWorkList proplist;
    Report report;
    platform::HookEventPump events;
};

TEST_F(HmEvaluation, ListsEvaluatedRecordsAndClosesWithTheFigures) {
    open({
        {1, rec("ALPHA", {{2, 1}}, 1.0f / 32, 2)},
        {2, rec("BETA", {{2, 2}}, 1.0f / 64, 0)},    // position 0: never listed
        {3, rec("GAMMA", {{1, 1}}, 1.0f / 64, 1)},   // position 1: never listed
        {4, rec("DELTA", {{1, 1}}, 0, 5)},           // no stored constant
        {5, rec("EPSILON", {}, 1.0f / 64, 5)},       // no groups
        {123, rec("OMEGA", {{2, 2}}, 1.0f / 512, 5)}, // listed like any other
    });
    run();

    const std::vector<std::string> expected = {
        "        Hines Mookerjee Estimation Validation",
        "                 01-02-2025",
        "  ",
        "Compound name                                H(y/x,25C) estimated     ",
        "  ",
        // Columns 1, 6, 47, 60, 75, 88, 95; position 2's text is replaced and
        // cut at column 110 (16 characters).
        "1    ALPHA                                    1736.094     1357.58        1.27882      2      Dorvel recommend",
        "123  OMEGA                                    108.506      135.802        0.799        5      Long reference t",
        std::string(56, '_'),
        "  Average square of log(prediction/database) 0.055418",
        "  Number of compounds evaluated:  2",
        "  Log root mean square error estimate: .235410832456532",
    };
    ASSERT_EQ(report.reportcount, static_cast<long>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(report.line(static_cast<long>(i + 1)), expected[i]);
    EXPECT_EQ(report.line(6).size(), 110u);
    EXPECT_EQ(report.pagetable(), std::string("5") + static_cast<char>(48 + 6));

    EXPECT_EQ(events.turns, 123);
    EXPECT_EQ(cur.number, 123);
    EXPECT_EQ(trimmedName(cur), "OMEGA");
    EXPECT_EQ(proplist.number(PropWorkList::kEvaluationTemperature), 25);
}

TEST_F(HmEvaluation, NothingEvaluatedLeavesTheUnderscoresOnly) {
    open({{1, rec("BETA", {{2, 2}}, 1.0f / 64, 0)}, {2, rec("GAMMA", {{1, 1}}, 1.0f / 64, 1)}});
    report.printline(std::string_view("an earlier report"));
    run();
    EXPECT_EQ(report.reportcount, 6);
    EXPECT_EQ(report.line(6), std::string(56, '_'));
    EXPECT_EQ(report.line(7), "");
    EXPECT_EQ(report.pagetable(), "51");
}

TEST(HmEvaluationDate, TodayIsMonthDayYear) {
    EXPECT_TRUE(std::regex_match(datetoday(), std::regex("[01][0-9]-[0-3][0-9]-[0-9]{4}"))) << datetoday();
}

// ---------------------------------------------------------------------------
// TLV

// tlvrate 0.01 (group 1), 0.02 (group 2); code 2 x group 1, 3 x group 2:
// T = 0.08, TLV 12.5.
std::unique_ptr<UnifacTables> tlvTables() {
    auto t = emptyTables();
    t->fragdata[1].tlvrate = 0.01f;
    t->fragdata[2].tlvrate = 0.02f;
    t->fragdata[1].fmwt = 15;
    t->fragdata[2].fmwt = 14;
    return t;
}

compoundrec tlvCompound(int number = 10, int basis = 0) {
    compoundrec r = compoundWith("x", {{2, 1}, {3, 2}}, 100, number);
    r.tlvbasis = static_cast<std::uint8_t>(basis);
    return r;
}

TEST(GroupEstimate, RecordNumberOutsideOneToThreeThousandWritesOnlyZero) {
    auto t = tlvTables();
    for (int number : {0, -3, 3001}) {
        SCOPED_TRACE(number);
        GroupResult r = estimateTlv(*t, tlvCompound(number));
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(r.hasgroups, -7);
        EXPECT_EQ(r.missing, -7);
        EXPECT_EQ(r.mw, -7);
    }
}

TEST(GroupEstimate, SumsPairsAndBasis) {
    const struct {
        const char* what;
        std::function<void(UnifacTables&)> setup;
        int basis;
        double tlv;
    } cases[] = {
        {"group sum", [](UnifacTables&) {}, 0, 12.5},
        // P = c(slot 1) x pair(1, 2) = 2 x 0.005: 1 / 0.09.
        {"pair sum", [](UnifacTables& t) { t.fragdata[1].fragparams[2] = 0.005f; }, 0, 1 / (0.08 + 2 * 0.005f)},
        // P = 2 x -0.05 makes T + P negative: ignored.
        {"negative pair sum", [](UnifacTables& t) { t.fragdata[1].fragparams[2] = -0.05f; }, 0, 12.5},
        {"basis 3, factor 2", [](UnifacTables& t) { t.fragdata[17].fragparams[3] = 2; }, 3, 6.25},
        {"basis 0: no factor", [](UnifacTables& t) { t.fragdata[17].fragparams[0] = 2; }, 0, 12.5},
        {"basis 100: no factor", [](UnifacTables&) {}, 100, 12.5},
        {"basis 99, factor 0 in the table", [](UnifacTables&) {}, 99, 100000},
        {"all tlvrate 0", [](UnifacTables& t) { t.fragdata[1].tlvrate = t.fragdata[2].tlvrate = 0; }, 0, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = tlvTables();
        c.setup(*t);
        GroupResult r = estimateTlv(*t, tlvCompound(10, c.basis));
        EXPECT_NEAR(r.value, c.tlv, c.tlv * 1e-6);
        EXPECT_EQ(r.hasgroups, 1);
        EXPECT_EQ(r.mw, 2 * 15 + 3 * 14);
        EXPECT_EQ(r.missing, -7) << "left as the caller set it";
    }
}

TEST(GroupEstimate, GroupWithoutValueFlagsMissing) {
    auto t = tlvTables();
    t->fragdata[2].tlvrate = 99;
    GroupResult r = estimateTlv(*t, tlvCompound());
    EXPECT_EQ(r.missing, 1);
    // No estimate rather than 1 / (0.02 + 3 x 99) from the marker.
    EXPECT_EQ(r.value, 100000);

    GroupResult none = estimateTlv(*t, compoundWith("x", {}, 100, 10));
    EXPECT_EQ(none.value, 100000);
    EXPECT_EQ(none.hasgroups, 0);
    EXPECT_EQ(none.mw, 0);
}

// ---------------------------------------------------------------------------
// Heat of combustion

class GroupConstant : public ::testing::Test {
protected:
    void SetUp() override {
        tables->fragdata[1].fmwt = 15;
        tables->fragdata[2].fmwt = 14;
        tables->fragdata[15].fmwt = 17;
        tables->fragdata[93].fmwt = 92;
    }
    double q(const compoundrec& rec) { return groupconstant(*mix, comps, rec, closedDb); }

    std::unique_ptr<UnifacTables> tables = emptyTables();
    std::unique_ptr<unifac::UnifacMixture> mix = std::make_unique<unifac::UnifacMixture>(*tables);
    std::array<unifac::mixcomprec, unifac::kMaxComponents + 1> comps{};
    CompoundDatabases closedDb;
};

TEST_F(GroupConstant, SumsCountTimesWeightTimesGroupValue) {
    // 15 x 20416 + 14 x 19000 + 17 x 1000 = 589240.
    EXPECT_DOUBLE_EQ(q(compoundWith("ethanol", {{1, 1}, {1, 2}, {1, 15}}, 46.07f, 5)), 589240);
    // 92 x -1500.
    EXPECT_DOUBLE_EQ(q(compoundWith("bromo", {{1, 93}}, 92, 6)), -138000);
    EXPECT_EQ(q(compoundWith("none", {}, 10, 7)), 0);
    EXPECT_EQ(mix->mixcompcount, 1);
}

// A compound numbered 0 (typed into the project) or marked for dropping
// (negative) is still the compound summed, not what an earlier mixture held
// or the component its number would name.
TEST_F(GroupConstant, CompoundWithoutDatabaseNumberIsItself) {
    q(compoundWith("ethanol", {{1, 1}, {1, 2}, {1, 15}}, 46.07f, 5));
    EXPECT_DOUBLE_EQ(q(compoundWith("bromo", {{1, 93}}, 92, 0)), -138000);
    EXPECT_DOUBLE_EQ(q(compoundWith("bromo", {{1, 93}}, 92, -1)), -138000);
}

TEST(CombustionValue, TableOfGroups) {
    const struct { int g; double v; } cases[] = {
        {1, 20416}, {2, 19000}, {7, 19000}, {8, 19000}, {12, 19000}, {22, 19000}, {3, 10000}, {4, 8000},
        {5, 19153}, {6, 19500}, {9, 17000}, {10, 17446}, {11, 16000}, {14, 21000}, {15, 1000}, {18, 4000},
        {20, 4000}, {19, 14000}, {24, 20000}, {30, 7000}, {43, 3000}, {54, 3000}, {93, -1500}, {99, 15000},
        {100, 15000}, {13, 19000}, {105, 19000},
    };
    for (const auto& c : cases) EXPECT_EQ(combustionvalue(c.g), c.v) << c.g;
}

// ---------------------------------------------------------------------------
// Oxygen demand

// O atoms per group, from the group formulas (C to CO2, H to water, less the
// group's own O): CH3 3.5, CH2 3, OH -0.5, ACH 2.5.
std::unique_ptr<UnifacTables> codTables() {
    auto t = emptyTables();
    t->fragdata2[1].frag2consts[unifac::kGroupSums] = 3.5f;
    t->fragdata2[2].frag2consts[unifac::kGroupSums] = 3.0f;
    t->fragdata2[15].frag2consts[unifac::kGroupSums] = -0.5f;
    t->fragdata2[10].frag2consts[unifac::kGroupSums] = 2.5f;
    return t;
}

class OxygenDemand : public ::testing::Test {
protected:
    void SetUp() override {
        project->compounds[1] = tarven::testing::ethanol(5);
        project->compounds[2] = tarven::testing::benzene(6);
    }
    std::unique_ptr<UnifacTables> tables = codTables();
    std::unique_ptr<Project> project = std::make_unique<Project>();
};

TEST_F(OxygenDemand, CompoundPerGram) {
    // 16 x 6 / 46.07 = 2.0838.
    EXPECT_NEAR(optgroupsums(*tables, *project, 1), 2.08378554, 1e-6);
    // 16 x 15 / 78.11 = 3.0726.
    EXPECT_NEAR(optgroupsums(*tables, *project, 2), 3.07258994, 1e-6);
    project->compounds[2].mw = 0;
    EXPECT_EQ(optgroupsums(*tables, *project, 2), 0);
    EXPECT_EQ(optgroupsums(*tables, *project, 3), 0) << "an empty slot";
    EXPECT_EQ(optgroupsums(*tables, *project, 0), 0);
    EXPECT_EQ(optgroupsums(*tables, *project, 401), 0);
}

TEST_F(OxygenDemand, WasteFromItsConcentrations) {
    EXPECT_EQ(optgroupsums2(*tables, *project, 1), 0) << "no concentrations";
    project->wastes[1].conc[1] = 100;
    project->wastes[1].conc[2] = 50;
    project->wastes[1].conc[3] = 70; // a slot without a compound (molecular weight 0)
    // 100 x 2.0838 + 50 x 3.0726 = 362.008.
    EXPECT_NEAR(optgroupsums2(*tables, *project, 1), 362.00805, 1e-3);
    project->wastes[1].conc[2] = -5;
    EXPECT_NEAR(optgroupsums2(*tables, *project, 1), 208.378554, 1e-3);
    EXPECT_EQ(optgroupsums2(*tables, *project, 101), 0);
    EXPECT_EQ(optgroupsums2(*tables, *project, -1), 0);
}

// The shipped oxygen-demand values: ethanol is 6 O atoms, 16 x 6 / 46.07.
TEST(ShippedGroupValues, OxygenDemandOfEthanol) {
    auto t = tarven::testing::shippedTables();
    if (t->fragdata2[1].frag2consts[unifac::kGroupSums] == 0)
        GTEST_SKIP() << "the shipped fragment records carry no oxygen-demand values yet";
    auto project = std::make_unique<Project>();
    project->compounds[1] = tarven::testing::ethanol(5);
    EXPECT_NEAR(optgroupsums(*t, *project, 1), 2.084, 5e-4);
}

// The shipped group-method values mark every group as without a value, so
// the estimates flag missing data instead of passing a number off.
TEST(ShippedGroupValues, EstimatesFlagMissingGroupValues) {
    auto t = tarven::testing::shippedTables();
    const compoundrec ethanol = tarven::testing::ethanol(5);
    GroupResult hm = estimateHm(*t, ethanol);
    EXPECT_EQ(hm.missing, 1);
    EXPECT_NEAR(hm.mw, 46.07, 0.01);
    GroupResult tlv = estimateTlv(*t, ethanol);
    EXPECT_EQ(tlv.missing, 1);
    // Neither estimate passes the markers off as a number.
    EXPECT_EQ(hm.value, 0);
    EXPECT_EQ(tlv.value, 100000);
    compoundrec butanone;
    butanone = compoundWith("2-butanone", {{1, 1}, {1, 2}, {1, 18}}, 72.1f, 171);
    EXPECT_EQ(estimateTlv(*t, butanone).value, 100000);
    EXPECT_EQ(estimateHm(*t, butanone).value, 0);
    EXPECT_EQ(t->fragdata[17].fragparams[1], 1.0f);
    EXPECT_EQ(t->fragdata[17].fragparams[99], 1.0f);
    // An all-zero pKa table: the priority list and the defaults only.
    EXPECT_NEAR(estimatePka(*t, compoundWith("acetic", {{1, 1}, {1, 43}})).value, 4.8, 1e-6);
}

} // namespace
