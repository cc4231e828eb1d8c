// A unit's parameters as the numbered working list, and back.
#include "enginefixture.h"

#include "engine/unitparms.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

// A unit whose every parameter field holds a distinct value: field f gets
// the value its name is given here.
unitrec numbered(int type) {
    // The fractions are all halves, which a float holds exactly, so the tests can compare a field
    // with the double in the list by EXPECT_EQ. The opening counts are whole because they are
    // stored as integers.
    unitrec u;
    u.type = static_cast<std::uint8_t>(type);
    u.name = "unit under test";
    u.temp = 2.5f;
    u.twastef = 3.5f;
    u.cmarea = 4.5f;
    u.cmr = 5.5f;
    u.cmdrop = 6.5f;
    u.open = 7;
    u.openi = 8;
    u.openo = 9;
    u.rad = 10.5f;
    u.leng = 11.5f;
    u.slope = 12.5f;
    u.rsv1 = 13.5f;
    u.rsv2 = 14.5f;
    u.rsv3 = 15.5f;
    u.rsv4 = 16.5f;
    u.rsv5 = 17.5f;
    u.rsv6 = 18.5f;
    u.pH = 19.5f;
    u.vent = 20.5f;
    u.uvent = 21.5f;
    u.csecth = 22.5f;
    u.csectl = 23.5f;
    u.depth = 24.5f;
    u.dp = 25.5f;
    return u;
}

// The value each element takes, by layout (elements 2 to 19).
const double kCollection[18] = {2.5, 3.5, 4.5, 5.5, 6.5, 7, 8, 9, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 16.5, 17.5, 18.5, 19.5};
// Against the collection layout this one has no temp, twastef, opening counts or slope; vent,
// uvent, csecth, csectl, depth and dp take up the room. The shared fields move too: leng is
// element 11 there and 2 here, while pH is element 19 in both.
const double kTreatment[18] = {11.5, 10.5, 5.5, 6.5, 4.5, 20.5, 21.5, 22.5, 23.5, 24.5, 25.5, 17.5, 18.5, 13.5, 14.5, 15.5, 16.5, 19.5};

TEST(UnitParms, LoadByLayout) {
    // Types 15 and 17 stand on either side of the change of layout. Type 16 is left out because it
    // loads only part of the list and has its own test below.
    for (int type : {0, 1, 15, 17, 21, 47, 50, 57, 62}) {
        auto w = makeWorld();
        w->project.units[5] = numbered(type);
        loadunitparms(w->project, w->calc, 5);
        const double* expected = type < 16 ? kCollection : kTreatment;
        for (int k = 2; k <= 19; ++k)
            EXPECT_EQ(w->calc.parmlist[static_cast<std::size_t>(k)], expected[k - 2]) << type << " element " << k;
        // Loading also copies the whole record into workunit, including fields that have no
        // element, such as the name.
        EXPECT_EQ(w->calc.workunit, w->project.units[5]);
    }
}

TEST(UnitParms, AVentLinkLoadsOnlyItsFirstFourElements) {
    auto w = makeWorld();
    // Each element starts at its own negative number, which no field of the unit holds, so an
    // element the load skips can be told from one it writes.
    for (int k = 2; k <= 19; ++k) w->calc.parmlist[static_cast<std::size_t>(k)] = -k;
    w->project.units[5] = numbered(16);
    loadunitparms(w->project, w->calc, 5);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(w->calc.parmlist[static_cast<std::size_t>(k)], kCollection[k - 2]);
    for (int k = 6; k <= 19; ++k) EXPECT_EQ(w->calc.parmlist[static_cast<std::size_t>(k)], -k) << k;
}

TEST(UnitParms, SaveIsTheRoundTripOfLoad) {
    for (int type : {1, 15, 17, 21, 47, 57}) {
        auto w = makeWorld();
        w->project.units[5] = numbered(type);
        loadunitparms(w->project, w->calc, 5);
        // Stored into another unit of the type, the list gives it every
        // parameter field of the layout; its other fields stay.
        unitrec target;
        // The type has to be set before saving, since the save picks its layout by the type of the
        // unit it stores into.
        target.type = static_cast<std::uint8_t>(type);
        target.name = "another";
        target.endunit = 6;
        w->project.units[6] = target;
        saveunitparms(w->project, w->calc, 6);
        unitrec expected = numbered(type);
        expected.name = "another";
        expected.endunit = 6;
        // Neither numbered() nor the target sets stat1; the save itself leaves it at 1.
        expected.stat1 = 1;
        if (type >= 17) { // slope, temp, twastef and the opening counts are not in this layout
            expected.slope = 0;
            expected.temp = 0;
            expected.twastef = 0;
            expected.open = expected.openi = expected.openo = 0;
        } else { // nor vent, uvent, csecth, csectl, depth and dp in this one
            expected.vent = expected.uvent = expected.csecth = expected.csectl = expected.depth = expected.dp = 0;
        }
        EXPECT_EQ(w->project.units[6], expected) << type;
    }
}

TEST(UnitParms, AVentLinkIsStoredByTheCollectionLayout) {
    auto w = makeWorld();
    w->project.units[5] = numbered(1);
    loadunitparms(w->project, w->calc, 5);
    // The unit is emptied after the load, so the values checked below can come only from the list.
    w->project.units[5] = unitrec{};
    w->project.units[5].type = 16;
    saveunitparms(w->project, w->calc, 5);
    const unitrec& u = w->project.units[5];
    // Element 2 tells the layouts apart: the treatment layout would have put this 2.5 into leng.
    EXPECT_EQ(u.temp, 2.5f);
    EXPECT_EQ(u.open, 7);
    EXPECT_EQ(u.slope, 12.5f);
    EXPECT_EQ(u.pH, 19.5f);
}

TEST(UnitParms, CondenserAndSteamStripperStoreOnlyTheirOwnElements) {
    using F = float unitrec::*;
    struct Case {
        int type;
        std::vector<std::pair<int, F>> stored; // element, field
        std::vector<F> kept;
    } cases[] = {
        // The condenser's working values in elements 4, 5, 9, 10 and 11 are not stored.
        {18,
         {{2, &unitrec::leng}, {3, &unitrec::rad}, {6, &unitrec::cmarea}, {8, &unitrec::uvent}, {12, &unitrec::dp},
          {13, &unitrec::rsv5}, {19, &unitrec::pH}},
         {&unitrec::cmr, &unitrec::cmdrop, &unitrec::csecth, &unitrec::csectl, &unitrec::depth, &unitrec::vent,
          &unitrec::rsv1}},
        // The steam stripper keeps its pressure drop and the field of element 13.
        {19,
         {{2, &unitrec::leng}, {3, &unitrec::rad}, {11, &unitrec::depth}, {14, &unitrec::rsv6}, {19, &unitrec::pH}},
         {&unitrec::dp, &unitrec::rsv5}},
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        const unitrec u = numbered(c.type);
        w->project.units[5] = u;
        // The list is filled directly, without a load. Its values, 102 to 119, lie above
        // everything numbered() gives, so a stored element cannot pass for a kept field: element 8
        // must turn up in uvent as 108.
        for (int k = 2; k <= 19; ++k) w->calc.parmlist[static_cast<std::size_t>(k)] = 100 + k;
        saveunitparms(w->project, w->calc, 5);
        const unitrec& s = w->project.units[5];
        for (const auto& [k, f] : c.stored) EXPECT_EQ(s.*f, 100 + k) << c.type << " element " << k;
        for (F f : c.kept) EXPECT_EQ(s.*f, u.*f) << c.type;
    }
}

TEST(UnitParms, OpeningCountsStayInTheirSixteenBits) {
    // e7 to e9 go into elements 7 to 9, and after8 and after9 are what the list holds once saved.
    // Elements 8 and 9 are capped at 32000 in the list as well, so 50000 becomes 32000 in both
    // places. Element 7 stops only at the 16-bit limit: 40000 gives 32767. At the low end only the
    // field is limited: -40000 is stored as -32768 and stays in the list. Halves round to the even
    // number, 2.5 to 2 and 3.5 to 4.
    struct Case {
        double e7, e8, e9;
        std::int16_t open, openi, openo;
        double after8, after9;
    } cases[] = {
        {3, 50000, 32001, 3, 32000, 32000, 32000, 32000},
        {40000, 5, -40000, 32767, 5, -32768, 5, -40000},
        {2.5, 3.5, 31999.6, 2, 4, 32000, 3.5, 31999.6},
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        // Type 3 has the collection layout, where elements 7 to 9 are the opening counts.
        w->project.units[5].type = 3;
        w->calc.parmlist[7] = c.e7;
        w->calc.parmlist[8] = c.e8;
        w->calc.parmlist[9] = c.e9;
        saveunitparms(w->project, w->calc, 5);
        const unitrec& u = w->project.units[5];
        EXPECT_EQ(u.open, c.open) << c.e7;
        EXPECT_EQ(u.openi, c.openi) << c.e8;
        EXPECT_EQ(u.openo, c.openo) << c.e9;
        EXPECT_EQ(w->calc.parmlist[8], c.after8);
        EXPECT_EQ(w->calc.parmlist[9], c.after9);
    }
}

TEST(UnitParms, NumbersOutsideTheUnitsChangeNothing) {
    auto w = makeWorld();
    w->calc.parmlist[2] = 42;
    w->calc.workunit.name = "kept";
    // The copy covers all the units, so a stray write into any of them shows up.
    const auto units = w->project.units;
    for (int unit : {-1, 402, 5000}) {
        loadunitparms(w->project, w->calc, unit);
        saveunitparms(w->project, w->calc, unit);
    }
    EXPECT_EQ(w->calc.parmlist[2], 42);
    EXPECT_EQ(w->calc.workunit.name.trimmed(), "kept");
    EXPECT_EQ(w->project.units, units);
}

using Texts = std::vector<std::vector<std::string>>;

TEST(UnitParmTexts, NumberTextsByLayout) {
    Texts t;
    unitparmtexts(numbered(3), t);
    // The list is passed in empty and must come back with rows up to 19; the assertion ends the
    // test before a missing row is indexed.
    ASSERT_GE(t.size(), 20u);
    EXPECT_EQ(t[1][1], "unit under test   "); // 18 characters
    // A number that is not negative has a blank where the minus sign would stand; compare "-1"
    // below.
    EXPECT_EQ(t[2][1], " 2.5");
    EXPECT_EQ(t[7][1], " 7");
    EXPECT_EQ(t[19][1], " 19.5");

    unitrec link = numbered(16); // a vent link is written by the layout of types 17 and above
    link.leng = -1;
    unitparmtexts(link, t);
    EXPECT_EQ(t[2][1], "-1");
    EXPECT_EQ(t[7][1], " 20.5");
}

TEST(UnitParmTexts, ADiversionWritesItsShortLayout) {
    // The filler text separates rows the call leaves alone from rows it writes as 0.
    Texts t(20, std::vector<std::string>(2, "before"));
    unitparmtexts(numbered(47), t);
    EXPECT_EQ(t[2][1], " 3.5");  // twastef
    EXPECT_EQ(t[3][1], " 17.5"); // rsv5
    EXPECT_EQ(t[4][1], " 16.5"); // rsv4
    // These rows are overwritten with 0 even though the unit's fields hold other values.
    for (int r = 5; r <= 18; ++r) EXPECT_EQ(t[static_cast<std::size_t>(r)][1], " 0") << r;
    EXPECT_EQ(t[19][1], "before");
}

} // namespace
} // namespace tarven::testing
