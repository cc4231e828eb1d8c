#include "core/defaults.h"

#include "core/numtext.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarven {
namespace {

using testing::list;
using testing::param;
using testing::Scratch;

// A small parameter database:
//   records 1-20   the general settings set 1, default 100 + position
//   records 21-27  the calculation parameters (record 399 positions 1-7)
//   records 30-49  parameter records of the type lists, default 30 + position
//   record 399     lists 21-27 and, at position 9, record 28 (routing passes)
//   record 400     lists 1-20
//   type lists     collection types 1-15 and treatment type 17 list 30 + j at j
class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(s.path()));
        for (int i = 1; i <= 20; ++i) put(i, param("set 1 row " + std::to_string(i), 100.0f + i));
        put(21, param("passes", 2.5f));      // into a 16-bit field: half to even gives 2
        put(22, param("vent mode", 3.5f));   // gives 4
        put(23, param("iterations", 20));
        put(24, param("calls", 5));
        put(25, param("tolerance", 0.25f));
        put(26, param("step", 1.5f));
        put(27, param("increment", 0.1f));
        put(28, param("routing passes", 200));
        for (int j = 2; j <= 20; ++j) put(30 + j, param("parameter " + std::to_string(j), 30.0f + j));
        put(399, list("general defaults 2", {21, 22, 23, 24, 25, 26, 27, 0, 28}));
        put(400, list("general defaults 1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        std::initializer_list<int> typeList = {0, 32, 33, 34, 35, 36, 0, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
        for (int t = 1; t <= 15; ++t) put(400 + t, list("collection type " + std::to_string(t), typeList));
        put(417, list("a treatment type with a long name", typeList));
        put(418, list("tank", {0, 32, 33}));
        put(451, list("livestock impoundment", typeList));
        for (int t = 1; t <= 56; ++t)
            if (t != 50 && db.record(400 + t).caption.trimmed().empty()) put(400 + t, list("type " + std::to_string(t), {}));
        typenames = readunittypelist(db);
    }

    void put(long n, const paramrec& r) { ASSERT_TRUE(db.write(n, r)); }
    DefaultsWork work() { return DefaultsWork{*project, db, parmlist, worktype, typenames}; }
    unitrec& general() { return project->unittemplates[generalSettingsTemplate]; }

    Scratch s;
    ParamDatabase db;
    std::unique_ptr<Project> project = std::make_unique<Project>();
    std::vector<double> parmlist = std::vector<double>(901);
    std::int16_t worktype = 0;
    std::vector<std::string> typenames;
};

TEST_F(DefaultsTest, LoadsTheGeneralSettingsOnceAndMarksThem) {
    auto w = work();
    loadgendefaults(w);
    const unitrec& g = general();
    EXPECT_EQ(g.stat1, 1);
    EXPECT_EQ(g.waste, 2);   // 2.5 rounds half to even
    EXPECT_EQ(g.waste2, 4);  // 3.5 rounds half to even
    EXPECT_EQ(g.waste3, 20);
    EXPECT_EQ(g.divert, 5);
    EXPECT_FLOAT_EQ(g.csecth, 0.25f);
    EXPECT_FLOAT_EQ(g.pH, 1.5f);
    EXPECT_FLOAT_EQ(g.sludge, 0.1f);
    EXPECT_EQ(g.ystart, 200); // position 9 names a record
    EXPECT_EQ(g.xstart, 0);   // position 8 names none and leaves the field
    EXPECT_FLOAT_EQ(g.twastef, 101);
    EXPECT_FLOAT_EQ(g.oil, 105);
    EXPECT_FLOAT_EQ(g.dissol, 110);
    EXPECT_FLOAT_EQ(g.rsv3, 113);
    EXPECT_FLOAT_EQ(g.temp, 116);
    EXPECT_FLOAT_EQ(g.rsv4, 120);
    EXPECT_EQ(db.parmnumbers, db.record(400).text1.str());

    // Marked: nothing is read and nothing changes.
    put(1, param("changed", -5));
    db.parambuf = param("untouched", 1);
    db.parmnumbers = "untouched";
    general().twastef = 42;
    loadgendefaults(w);
    EXPECT_FLOAT_EQ(general().twastef, 42);
    EXPECT_EQ(db.parambuf.caption.trimmed(), "untouched");
    EXPECT_EQ(db.parmnumbers, "untouched");
}

TEST_F(DefaultsTest, ResetGivesCollectionTemplatesTheGeneralValuesAndTheirOwn) {
    general().waste = 7; // not marked yet: loading replaces it
    auto w = work();
    resetdefaults(w);
    const unitrec& g = general();
    ASSERT_EQ(g.stat1, 1);

    for (int t = 1; t <= 15; ++t) {
        SCOPED_TRACE("type " + std::to_string(t));
        const unitrec& u = project->unittemplates[t];
        EXPECT_EQ(u.stat1, 1);
        EXPECT_EQ(u.type, t);
        EXPECT_EQ(std::string(u.name), fixedText("default collection type " + std::to_string(t), 18));
        // From the general template, with the inlets and calculation fields cleared.
        EXPECT_EQ(u.waste, 0);
        EXPECT_EQ(u.divert, 0);
        EXPECT_EQ(u.csecth, 0);
        EXPECT_EQ(u.sludge, 0);
        EXPECT_FLOAT_EQ(u.temp, 116); // position 2 of the list is not stored
        // The pH is the type's own row's (position 19), as a treatment
        // type's is: the general template's pH field holds a solver setting.
        EXPECT_FLOAT_EQ(u.pH, 49);
        // Position 10: the general pipe radius (cm), but the open U drain
        // and the covered trench take their own row's channel width (m).
        EXPECT_FLOAT_EQ(u.rad, t <= 2 ? 40.0f : 115.0f);
        EXPECT_FLOAT_EQ(u.dissol, 110);
        // Their own values.
        const bool ownOpening = t == 1 || t >= 11;
        EXPECT_FLOAT_EQ(u.cmarea, ownOpening ? 34.0f : 102.0f);
        EXPECT_FLOAT_EQ(u.cmr, ownOpening ? 35.0f : 103.0f);
        EXPECT_EQ(u.open, t == 1 ? 1 : 0); // type 1 is always open; "  0" reads 0
        EXPECT_EQ(u.openi, 38);
        EXPECT_EQ(u.openo, 39);
        EXPECT_FLOAT_EQ(u.rsv1, 43);
        EXPECT_FLOAT_EQ(u.rsv3, 45);
        const float rsv4 = (t == 2 || t == 3 || t == 4 || t == 10) ? 107.0f : t == 5 ? 108.0f : 46.0f;
        EXPECT_FLOAT_EQ(u.rsv4, rsv4);
        EXPECT_FLOAT_EQ(u.rsv6, 48);
    }
    // Vent links: marked and otherwise blank.
    unitrec blank16;
    blank16.stat1 = 1;
    EXPECT_EQ(project->unittemplates[16], blank16);
    // Exit and diversions are not touched.
    EXPECT_EQ(project->unittemplates[46], unitrec{});
}

TEST_F(DefaultsTest, TreatmentTemplatesStayUnmarkedAndFollowTheDatabase) {
    auto w = work();
    resetdefaults(w);
    const unitrec& t17 = project->unittemplates[17];
    EXPECT_EQ(t17.stat1, 0);
    EXPECT_EQ(std::string(t17.name), fixedText("default a treatment type", 18)); // cut to 18
    EXPECT_FLOAT_EQ(t17.leng, 32);
    EXPECT_FLOAT_EQ(t17.cmarea, 36);
    EXPECT_FLOAT_EQ(t17.vent, 0);   // position 7 names no record
    EXPECT_FLOAT_EQ(t17.csecth, 39);
    EXPECT_FLOAT_EQ(t17.rsv1, 45);
    EXPECT_FLOAT_EQ(t17.rsv4, 48);
    EXPECT_FLOAT_EQ(t17.pH, 49);
    // A short list leaves the later positions at 0.
    EXPECT_FLOAT_EQ(project->unittemplates[18].rad, 33);
    EXPECT_FLOAT_EQ(project->unittemplates[18].cmr, 0);

    // The next reset reads the database again.
    put(32, param("length", 9.5f));
    resetdefaults(w);
    EXPECT_FLOAT_EQ(project->unittemplates[17].leng, 9.5f);
    EXPECT_FLOAT_EQ(project->unittemplates[1].leng, 111); // collection templates stay as they were
}

TEST_F(DefaultsTest, UnspecifiedUnitsFollowTheirTypeButKeepTheirPlace) {
    Project& p = *project;
    unitrec& u = p.units[1];
    u.type = 17;
    u.commentslot = 3;
    u.xstart = 100;
    u.ystart = 200;
    u.xend = 300;
    u.yend = 400;
    u.sheet = 2;
    u.split1 = 5;
    u.split2 = 6;
    u.endunit = 2;
    u.startunit = 9;
    u.waste = 1;
    u.waste2 = 2;
    u.waste3 = 3;
    u.divert = 4;
    u.wflow = 12.5f;
    u.leng = 999;
    u.temp = 80;
    const unitrec before = u;

    p.units[2].type = 17;
    p.units[2].stat1 = 1;
    p.units[2].leng = 77;
    p.units[3].type = 16;
    p.units[3].leng = 66;
    p.units[4].type = 51;
    p.unitcount = 4;

    auto w = work();
    resetdefaults(w);

    EXPECT_EQ(std::string(u.name), fixedText("def.a treatment type with", 18)); // cut to 18
    EXPECT_FLOAT_EQ(u.leng, 32);
    EXPECT_FLOAT_EQ(u.temp, 0); // the template's
    EXPECT_EQ(u.stat1, 0);      // a treatment type stays unspecified
    EXPECT_EQ(u.type, before.type);
    EXPECT_EQ(u.commentslot, before.commentslot);
    EXPECT_EQ(u.xstart, before.xstart);
    EXPECT_EQ(u.ystart, before.ystart);
    EXPECT_EQ(u.xend, before.xend);
    EXPECT_EQ(u.yend, before.yend);
    EXPECT_EQ(u.sheet, before.sheet);
    EXPECT_EQ(u.split1, before.split1);
    EXPECT_EQ(u.split2, before.split2);
    EXPECT_EQ(u.endunit, before.endunit);
    EXPECT_EQ(u.startunit, before.startunit);
    EXPECT_EQ(u.waste, before.waste);
    EXPECT_EQ(u.waste2, before.waste2);
    EXPECT_EQ(u.waste3, before.waste3);
    EXPECT_EQ(u.divert, before.divert);
    EXPECT_FLOAT_EQ(u.wflow, before.wflow);

    // Specified units and vent links are left alone.
    EXPECT_FLOAT_EQ(p.units[2].leng, 77);
    EXPECT_FLOAT_EQ(p.units[3].leng, 66);
    EXPECT_EQ(std::string(p.units[3].name), std::string(18, ' '));

    // A type above 50 takes its defaults straight from its record and is then specified.
    const unitrec& l = p.units[4];
    EXPECT_EQ(l.stat1, 1);
    EXPECT_EQ(std::string(l.name), fixedText("def.livestock impoundment", 18));
    EXPECT_FLOAT_EQ(l.leng, 32);
    EXPECT_FLOAT_EQ(l.pH, 49);
    p.units[4].leng = 1;
    showtypedefaults(w, 4);
    EXPECT_FLOAT_EQ(p.units[4].leng, 1);
}

// The livestock types after the unit-type list and the receptor are named
// by their own type records: a never-specified unit of such a type carries
// its type's name after "def." as every other type does.
TEST_F(DefaultsTest, LivestockAndReceptorUnitsAreNamedByTheirTypeRecords) {
    put(457, list("receptor", {}));
    put(460, list("pit storage", {}));
    Project& p = *project;
    p.units[1].type = 57;
    p.units[2].type = 60;
    p.unitcount = 2;
    auto w = work();
    resetdefaults(w);
    EXPECT_EQ(std::string(p.units[1].name), fixedText("def.receptor", 18));
    EXPECT_EQ(std::string(p.units[2].name), fixedText("def.pit storage", 18));
}

TEST_F(DefaultsTest, ListDefaultsPassThroughTheirDecimalText) {
    put(32, param("length", 0.1f));
    project->units[1].type = 51;
    project->unitcount = 1;
    auto w = work();
    resetdefaults(w);
    EXPECT_EQ(parmlist[2], 0.1); // not 0.100000001490116
    EXPECT_FLOAT_EQ(project->units[1].leng, 0.1f);
}

TEST_F(DefaultsTest, RefusesAWorkingListTooShort) {
    std::vector<double> small(20);
    DefaultsWork w{*project, db, small, worktype, typenames};
    EXPECT_THROW(resetdefaults(w), std::length_error);
}

TEST(GenDefaultTexts, WritesColumnOneOfRowsOneToTwenty) {
    unitrec u;
    u.twastef = 0.5f;  // position 1
    u.oil = -1;        // position 5
    u.rsv4 = 12;       // position 20
    std::vector<std::vector<std::string>> texts(22, std::vector<std::string>(3, "keep"));
    gendefaulttexts(u, texts);
    EXPECT_EQ(texts[1][1], " .5");
    EXPECT_EQ(texts[5][1], "-1");
    EXPECT_EQ(texts[20][1], " 12");
    EXPECT_EQ(texts[2][1], " 0");
    for (std::size_t r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(texts[r][0], "keep");
        EXPECT_EQ(texts[r][2], "keep");
        if (r == 0 || r == 21) {
            EXPECT_EQ(texts[r][1], "keep");
        }
    }
    // A table too small gains the cells, nothing is written outside it.
    std::vector<std::vector<std::string>> none;
    gendefaulttexts(u, none);
    ASSERT_EQ(none.size(), 21u);
    EXPECT_EQ(none[20][1], " 12");
}

} // namespace
} // namespace tarven
