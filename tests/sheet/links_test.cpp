// Links between units on small fixture networks, and the sheet map settings.
#include "core/records.h"
#include "sheet/links.h"
#include "sheet/mapsettings.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tarven::sheet {
namespace {

// A unit of a fixture network.
struct U {
    int n, type, sheet, xs, ys, xe, ye, end, start;
    int divert = 0;
};

class Links : public ::testing::Test {
protected:
    // A fresh project holding these units.
    void build(std::initializer_list<U> units) {
        p = std::make_unique<Project>();
        int last = 0;
        for (const U& d : units) {
            unitrec& u = p->units[static_cast<std::size_t>(d.n)];
            u.type = static_cast<std::uint8_t>(d.type);
            u.sheet = static_cast<std::int16_t>(d.sheet);
            u.xstart = static_cast<std::int16_t>(d.xs);
            u.ystart = static_cast<std::int16_t>(d.ys);
            u.xend = static_cast<std::int16_t>(d.xe);
            u.yend = static_cast<std::int16_t>(d.ye);
            u.endunit = static_cast<std::int16_t>(d.end);
            u.startunit = static_cast<std::int16_t>(d.start);
            u.divert = static_cast<std::int16_t>(d.divert);
            last = std::max(last, d.n);
        }
        p->unitcount = static_cast<std::int16_t>(last);
        // The optimisation record, which no link procedure may touch.
        unitrec& o = p->optimizerec();
        o.name = "optimize";
        o.type = optimizeTypeCode;
        o.sheet = 1;
        o.xstart = o.xend = 1000;
        o.ystart = o.yend = 1000;
        o.endunit = 5;
        o.startunit = 5;
    }
    unitrec& u(int n) { return p->units[static_cast<std::size_t>(n)]; }
    // Every record as it stands on disk.
    std::vector<std::array<std::uint8_t, unitrec::recordLength>> bytes() const {
        std::vector<std::array<std::uint8_t, unitrec::recordLength>> out(p->units.size());
        for (std::size_t i = 0; i < p->units.size(); ++i) pack(p->units[i], out[i]);
        return out;
    }
    std::unique_ptr<Project> p = std::make_unique<Project>();
};

TEST_F(Links, ReconnectUnitsSnapsAChainAndLeavesItsLastUnitAnExit) {
    // 1 -> 2 -> 3 drawn with end points 50 twips off the next start points;
    // the links are not set yet.
    build({{1, 12, 1, 1000, 1000, 2050, 1040, 0, 0},
           {2, 12, 1, 2000, 1000, 3040, 1950, 0, 0},
           {3, 12, 1, 3000, 2000, 4000, 2000, 0, 0}});
    const auto optimisation = bytes()[401];
    cmdrecon(*p);
    EXPECT_EQ(u(1).endunit, 2);
    EXPECT_EQ(u(1).xend, 2000);
    EXPECT_EQ(u(1).yend, 1000);
    EXPECT_EQ(u(2).endunit, 3);
    EXPECT_EQ(u(2).xend, 3000);
    EXPECT_EQ(u(2).yend, 2000);
    EXPECT_EQ(u(3).endunit, 3); // an exit
    EXPECT_EQ(u(2).startunit, 1);
    EXPECT_EQ(u(3).startunit, 2);
    EXPECT_EQ(bytes()[401], optimisation);
}

TEST_F(Links, OrdinaryUnitsLinkOnlyToOrdinaryUnitsOnTheirSheet) {
    // 1 ends near a vent link's start (2), a diversion's start (3) and a
    // unit on another sheet (4): it stays an exit.
    build({{1, 12, 1, 1000, 1000, 2000, 1000, 0, 0},
           {2, 16, 1, 2010, 1010, 3000, 3000, 2, 0},
           {3, 47, 1, 1990, 990, 3000, 4000, 3, 0},
           {4, 12, 2, 2000, 1000, 3000, 1000, 4, 0}});
    reconnectunit(*p, 1);
    EXPECT_EQ(u(1).endunit, 1);
    EXPECT_EQ(u(1).xend, 2000);
    // Of two ordinary units within reach the higher-numbered wins; a unit
    // shorter than 100 twips ends on itself.
    build({{1, 12, 1, 1000, 1000, 2000, 1000, 0, 0},
           {5, 12, 1, 2050, 1000, 3000, 1000, 5, 0},
           {6, 14, 1, 2000, 1020, 3000, 2000, 6, 0},
           {7, 12, 1, 5000, 5000, 5040, 5030, 0, 0}});
    reconnectunit(*p, 1);
    EXPECT_EQ(u(1).endunit, 6);
    EXPECT_EQ(u(1).xend, 2000);
    EXPECT_EQ(u(1).yend, 1020);
    EXPECT_EQ(u(6).startunit, 1);
    EXPECT_EQ(u(5).startunit, 1); // it matched first, and had no upstream unit
    reconnectunit(*p, 7);
    EXPECT_EQ(u(7).endunit, 7);
    EXPECT_EQ(u(7).xend, 5000);
}

TEST_F(Links, VentLinksAndDiversionsSnapBothEnds) {
    // A vent link drawn from near 1's end point to near 5's start point.
    build({{1, 12, 1, 1000, 1000, 2000, 1000, 1, 0},
           {3, 16, 1, 2030, 960, 5950, 1050, 0, 0, 1},
           {5, 12, 1, 6000, 1000, 7000, 1000, 5, 0}});
    reconnectunit(*p, 3);
    EXPECT_EQ(u(3).startunit, 1);
    EXPECT_EQ(u(3).xstart, 2000);
    EXPECT_EQ(u(3).ystart, 1000);
    EXPECT_EQ(u(3).endunit, 5);
    EXPECT_EQ(u(3).xend, 6000);
    EXPECT_EQ(u(3).yend, 1000);

    // A diversion drawn from near 1's start point to near 2's start point.
    build({{1, 12, 1, 1000, 1000, 2000, 1000, 2, 0},
           {2, 12, 1, 2000, 1000, 3000, 1000, 2, 1},
           {4, 47, 1, 1020, 1020, 2080, 990, 0, 0}});
    reconnectunit(*p, 4);
    EXPECT_EQ(u(4).startunit, 1);
    EXPECT_EQ(u(4).xstart, 1000);
    EXPECT_EQ(u(4).endunit, 2);
    EXPECT_EQ(u(4).xend, 2000);
    EXPECT_EQ(u(4).yend, 1000);
    EXPECT_EQ(u(4).type, 47);

    // A diversion near nothing is deleted.
    build({{5, 48, 1, 7000, 5000, 8000, 5000, 0, 0}});
    reconnectunit(*p, 5);
    EXPECT_EQ(u(5).type, 0);
    EXPECT_EQ(u(5).endunit, 0);
    // A free record is cleared.
    u(6).xstart = 123;
    reconnectunit(*p, 6);
    EXPECT_EQ(u(6), p->units[0]);
}

// Unit 1 flows into unit 2 at (2000, 1000). Vent link 3 runs from unit 5's
// end to there, where vent link 4 starts too. Link 3 ends at link 4 only
// when link 4 goes on from it (starts at it, or at no unit yet): a link
// takes gas at its end only from the link it starts at; else it ends at
// unit 2. Likewise link 4 starts at link 3 only when link 3 leads into it,
// else at unit 1, whose end lies there too.
TEST_F(Links, AVentLinkJoinsOnlyALinkThatGoesOnFromItOrLeadsIntoIt) {
    const struct Case {
        const char* what;
        int start4;      // link 4's start unit before
        int end3, start4after;
    } cases[] = {
        {"link 4 draws from unit 1", 1, 2, 1},
        {"link 4 starts at link 3", 3, 4, 3},
        {"link 4 starts at no unit", 0, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{1, 12, 1, 1000, 1000, 2000, 1000, 2, 0},
               {2, 24, 1, 2000, 1000, 3000, 1000, 2, 1},
               {3, 16, 1, 1000, 3000, 2000, 1000, 4, 5},
               {4, 16, 1, 2000, 1000, 2000, 5000, 4, c.start4},
               {5, 12, 1, 0, 3000, 1000, 3000, 5, 0}});
        cmdrecon(*p);
        EXPECT_EQ(u(3).endunit, c.end3);
        EXPECT_EQ(u(3).startunit, 5);
        EXPECT_EQ(u(4).startunit, c.start4after);
    }
}

// A line to another sheet, a vent link drawn from its unit's icon to a
// unit on another sheet, a diversion whose end lies on its unit's start
// and on a vent link's, and a link drawn from a unit's icon where another
// unit ends: Reconnect keeps each as its fields say (before, each was cut
// or turned). An exit whose end lies on a unit's start is linked to it,
// and the change list names what changed.
TEST_F(Links, ReconnectCutsNoLinkTheSheetCannotFindAgain) {
    build({{1, 5, 2, 1000, 1000, 2000, 1000, 3, 0},
           {2, 16, 2, 1000, 1000, 3000, 3000, 3, 1},
           {3, 25, 1, 5000, 5000, 6000, 5000, 4, 1},
           {4, 46, 1, 6000, 5000, 6000, 5000, 4, 3},
           {5, 47, 1, 5000, 5000, 7000, 7000, 6, 3},
           {6, 24, 1, 7000, 7000, 8000, 7000, 6, 8},
           {7, 16, 1, 7000, 7000, 9000, 9000, 7, 6},
           {8, 5, 1, 6000, 7000, 7000, 7000, 6, 0},
           {9, 5, 1, 1000, 8000, 2000, 8030, 9, 0},
           {10, 5, 1, 2050, 8000, 3000, 8000, 10, 0}});
    const UnitRecords before = p->units;
    cmdrecon(*p);
    EXPECT_EQ(u(1).endunit, 3);
    EXPECT_EQ(u(1).xend, 2000);
    EXPECT_EQ(u(2).startunit, 1);
    EXPECT_EQ(u(2).xstart, 1000); // its start is not moved onto unit 1's end
    EXPECT_EQ(u(2).endunit, 3);
    EXPECT_EQ(u(5).startunit, 3);
    EXPECT_EQ(u(5).endunit, 6);
    EXPECT_EQ(u(7).startunit, 6);
    EXPECT_EQ(u(7).endunit, 7);
    EXPECT_EQ(u(9).endunit, 10);
    EXPECT_EQ(u(9).xend, 2050);
    EXPECT_EQ(u(9).yend, 8000);
    const std::vector<LinkChange> changes = linkchanges(before, *p);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].unit, 9);
    EXPECT_EQ(changes[1].unit, 10);
    EXPECT_EQ(linkchangenote(before, *p, changes),
              "\n- unit 9 now ends at unit 10, no longer at itself, an exit"
              "\n- unit 10 now starts at unit 9 (no unit before)");
}

// Reconnect keeps the water's way to an exit. The two-sheet sample's manhole
// 4 leads to the basin 5 on sheet 2 while its end point lies on manhole 3's
// start on sheet 1 (the import puts it at the basin's place on sheet 2):
// before, it was taken for a line to 3, a loop 3 -> 4 -> 3. A unit whose
// end point lies on a unit upstream of it keeps its end (an exit stays
// one); each says so. Positions stay where nothing changes.
TEST_F(Links, ReconnectKeepsEveryUnitsWayToAnExit) {
    struct Case {
        const char* what;
        std::initializer_list<U> units;
        int unit, drawn, kept;
        std::vector<int> loop;
        const char* note;
    };
    const Case cases[] = {
        {"a line to another sheet",
         {{3, 5, 1, 4388, 2948, 7020, 2948, 4, 0},
          {4, 5, 1, 7020, 2948, 4388, 2948, 5, 3},
          {5, 26, 2, 4388, 2948, 4888, 2948, 5, 4}},
         4, 3, 5, {},
         "\n- unit 4 ends where unit 3 starts on sheet 1, but it leads to unit 5 on sheet 2: it keeps that end"},
        {"an end drawn on a unit upstream",
         {{1, 12, 1, 1000, 1000, 2000, 1000, 2, 0},
          {2, 12, 1, 2000, 1000, 1000, 1000, 3, 1},
          {3, 46, 1, 6000, 6000, 6500, 6000, 3, 2}},
         2, 1, 3, {2, 1, 2},
         "\n- unit 2 ends where unit 1 starts, but its water would go round in a loop (2 -> 1 -> 2) that reaches no "
         "exit: it keeps its end at unit 3"},
        {"an exit drawn back onto the unit that flows into it",
         {{1, 12, 1, 1000, 1000, 2000, 1000, 2, 0},
          {2, 12, 1, 2000, 1000, 1030, 990, 2, 1}},
         2, 1, 2, {2, 1, 2},
         "\n- unit 2 ends where unit 1 starts, but its water would go round in a loop (2 -> 1 -> 2) that reaches no "
         "exit: it keeps its end at itself, an exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool one : {false, true}) {
            build(c.units);
            const UnitRecords before = p->units;
            std::vector<KeptEnd> kept;
            if (one) reconnectunit(*p, c.unit, &kept);
            else cmdrecon(*p, &kept);
            EXPECT_TRUE(linkchanges(before, *p).empty());
            EXPECT_EQ(u(c.unit).endunit, c.kept);
            EXPECT_EQ(u(c.unit).xend, before[static_cast<std::size_t>(c.unit)].xend);
            EXPECT_EQ(u(c.unit).yend, before[static_cast<std::size_t>(c.unit)].yend);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].unit, c.unit);
            EXPECT_EQ(kept[0].drawn, c.drawn);
            EXPECT_EQ(kept[0].kept, c.kept);
            EXPECT_EQ(kept[0].loop, c.loop);
            EXPECT_EQ(keptendnote(*p, kept), c.note);
        }
    }
    // Where the end drawn leads on to an exit, it is taken: the unit that
    // ended at 3 now ends at 4, which lies at its end point.
    build({{1, 12, 1, 1000, 1000, 2000, 1000, 3, 0},
           {3, 46, 1, 6000, 6000, 6500, 6000, 3, 1},
           {4, 46, 1, 2000, 1000, 2500, 1000, 4, 0}});
    std::vector<KeptEnd> kept;
    cmdrecon(*p, &kept);
    EXPECT_EQ(u(1).endunit, 4);
    EXPECT_TRUE(kept.empty());
}

TEST_F(Links, ReconnectFillsStartUnitsAndFollowsDownstreamStartPoints) {
    build({{1, 12, 1, 1000, 1000, 1500, 1500, 2, 0},
           {2, 12, 1, 2000, 1000, 3000, 1000, 4, 0},
           {3, 12, 1, 5000, 5000, 6000, 6000, 3, 0},   // an exit with no upstream unit
           {4, 12, 2, 200, 300, 900, 300, 4, 0}});      // on another sheet
    reconnect(*p);
    EXPECT_EQ(u(2).startunit, 1);
    EXPECT_EQ(u(3).startunit, 3);
    EXPECT_EQ(u(4).startunit, 4); // 2 flows into it, but 4 is itself an exit and higher
    EXPECT_EQ(u(1).xend, 2000);   // follows 2's start
    EXPECT_EQ(u(1).yend, 1000);
    EXPECT_EQ(u(2).xend, 3000);   // 4 lies on another sheet
}

TEST_F(Links, DropLineMakesUpstreamUnitsExitsAndTakesItsVentLinks) {
    build({{1, 12, 1, 0, 0, 100, 100, 5, 0},
           {2, 12, 1, 0, 0, 100, 100, 5, 0},
           {3, 12, 1, 0, 0, 100, 100, 3, 5},
           {4, 16, 1, 0, 0, 100, 100, 4, 0},
           {5, 12, 1, 100, 100, 200, 200, 6, 1},
           {6, 12, 1, 200, 200, 300, 300, 6, 5}});
    // The calculation's results: vent link 4's first diversion slot names 5;
    // unit 6's does too, but 6 is no vent link.
    std::vector<resultrec> results(lastResultUnit + 1);
    results[4].divslots[1] = 5;
    results[6].divslots[1] = 5;
    const auto before = bytes();
    for (int j : {0, 401, -1, 402}) {
        drop_line(*p, j, results);
        EXPECT_EQ(bytes(), before) << j;
    }
    drop_line(*p, 5, results);
    EXPECT_EQ(u(1).endunit, 1);
    EXPECT_EQ(u(2).endunit, 2);
    for (int i = 1; i <= maxUnits; ++i) EXPECT_NE(u(i).startunit, 5) << i;
    EXPECT_EQ(u(4).type, 0); // the vent link from 5
    EXPECT_EQ(u(6).type, 12);
    EXPECT_EQ(u(5).type, 0);
    EXPECT_EQ(u(5).endunit, 0);
    EXPECT_EQ(p->unitcount, 6);
    EXPECT_EQ(bytes()[401], before[401]);
}

TEST_F(Links, ReplacelnRenumbersLinksOnly) {
    build({{1, 12, 1, 0, 0, 100, 100, 3, 0}, {2, 12, 1, 0, 0, 100, 100, 2, 3}, {3, 12, 1, 0, 0, 100, 100, 3, 1}});
    replaceln(*p, 3, 9);
    EXPECT_EQ(u(1).endunit, 9);
    EXPECT_EQ(u(2).startunit, 9);
    EXPECT_EQ(u(3).endunit, 9); // an exit once its record takes number 9
    EXPECT_EQ(u(3).type, 12);
    EXPECT_EQ(p->optimizerec().endunit, 5);
}

TEST_F(Links, ScanupFindsTheLowestNumberedEndWithin200OnAnySheet) {
    build({{3, 12, 2, 0, 0, 1100, 1000, 3, 0}, {5, 12, 1, 0, 0, 1000, 1100, 5, 0}, {7, 12, 1, 0, 0, 5000, 5000, 7, 0}});
    int status = 1;
    EXPECT_EQ(scanup(*p, 1000, 1000, status), 3); // 100 away on sheet 2, lower than 5
    EXPECT_EQ(status, -1);
    EXPECT_EQ(scanup(*p, 5141, 5141, status), 7); // 199.4 away
    EXPECT_EQ(scanup(*p, 5142, 5142, status), 0); // 200.8 away
    EXPECT_EQ(status, 0);
}

TEST_F(Links, TheMoveRuleAndTheVentCaptureRule) {
    build({{1, 12, 1, 0, 0, 1000, 1000, 4, 0},            // flows into 4: its end follows
           {2, 12, 1, 0, 0, 1000, 1000, 4, 0, 1},         // diverted: stays
           {3, 16, 1, 1000, 1000, 3000, 3000, 3, 0},      // vent link starting exactly on 4
           {4, 12, 1, 1000, 1000, 2000, 2000, 4, 1},
           {5, 47, 1, 1010, 1000, 4000, 4000, 6, 4},      // diversion from 4
           {6, 12, 1, 4000, 4000, 5000, 5000, 6, 0}});
    moveunitstart(*p, 4, 1500, 1600);
    EXPECT_EQ(u(4).xstart, 1500);
    EXPECT_EQ(u(4).ystart, 1600);
    EXPECT_EQ(u(1).xend, 1500);
    EXPECT_EQ(u(1).yend, 1600);
    EXPECT_EQ(u(2).xend, 1000);
    EXPECT_EQ(u(3).xstart, 1500);
    EXPECT_EQ(u(3).ystart, 1600);
    EXPECT_EQ(u(5).xstart, 1500);
    EXPECT_EQ(u(6).xstart, 4000);

    // Vent links ending within 100 twips of a new unit's start vent into it.
    build({{1, 16, 1, 0, 0, 2060, 1940, 1, 0},
           {2, 16, 1, 0, 0, 2100, 2000, 2, 0},
           {3, 16, 2, 0, 0, 2000, 2000, 3, 0},
           {8, 12, 1, 2000, 2000, 3000, 3000, 8, 0}});
    captureventlinks(*p, 8, 1);
    EXPECT_EQ(u(1).endunit, 8);
    EXPECT_EQ(u(1).xend, 2060); // not moved
    EXPECT_EQ(u(2).endunit, 2); // 100 away: not within
    EXPECT_EQ(u(3).endunit, 3); // another sheet
}

TEST(MapSettings, TheFirstOpeningAndTheBoxes) {
    auto p = std::make_unique<Project>();
    p->units[12].height = 350;
    MapFrameView v = openmapsettings(*p, 2, "12");
    EXPECT_EQ(v.caption, "Sheet  2");
    EXPECT_EQ(v.boxes, (std::array<std::string, 8>{"79", "", "", "1000", "36", "", "", "500"}));
    EXPECT_FALSE(v.exactDistances);
    EXPECT_EQ(v.label20, "height for unit 12 (m)");
    EXPECT_EQ(v.text8, " 3.5");
    // A sheet with settings keeps them.
    p->sheetMap(3).yDegrees() = 40;
    p->sheetMap(3).screenWidth() = 0;
    p->sheetMap(3).exactDistances() = 1;
    v = openmapsettings(*p, 3, "");
    EXPECT_EQ(v.boxes[3], "");
    EXPECT_EQ(v.boxes[4], "40");
    EXPECT_TRUE(v.exactDistances);
    EXPECT_EQ(v.label20, "height for unit  (m)");

    struct Case {
        const char* text;
        std::int16_t stored;
    } cases[] = {{"250", 250},     {" 2.5", 2},      {"3.5m", 2}, {"abc", 2},    {"", 0},
                 {"40000", 32767}, {"-", 32767},     {"-40000", -32768}, {"1e", -32768}, {"1e-400", -32768},
                 {"-0", 0}}; // a text that is not one number changes nothing
    for (const auto& c : cases) {
        storemapsetting(*p, 3, 3, c.text);
        EXPECT_EQ(p->sheetMap(3).screenWidth(), c.stored) << c.text;
    }
    storemapsetting(*p, 3, 6, "17");
    EXPECT_EQ(p->sheetMap(3).ySeconds(), 17);
    setexactdistances(*p, 3, false);
    EXPECT_EQ(p->sheetMap(3).exactDistances(), 0);
}

TEST(MapSettings, CloseStoresTheHeightOfTheActiveUnitOnly) {
    auto p = std::make_unique<Project>();
    struct Case {
        const char* height;
        std::int16_t stored;
    } cases[] = {{"350", 32000}, {"320", 32000}, {"3.5", 350}, {"-12.345", -1234}, {"-400", -32768}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(storeunitheight(*p, "7", c.height));
        EXPECT_EQ(p->units[7].height, c.stored) << c.height;
    }
    // A height that is not one number is not stored.
    p->units[7].height = 120;
    for (const char* height : {"x", "3.5m", "1e", "1e-400"}) {
        EXPECT_FALSE(storeunitheight(*p, "7", height)) << height;
        EXPECT_EQ(p->units[7].height, 120) << height;
    }
    const unitrec blank = p->units[0];
    for (const char* caption : {"", "0", "401", "-3", "unit"}) {
        EXPECT_FALSE(storeunitheight(*p, caption, "5")) << caption;
        EXPECT_EQ(p->units[0], blank) << caption;
        EXPECT_EQ(p->units[401], blank) << caption;
    }
}

} // namespace
} // namespace tarven::sheet
