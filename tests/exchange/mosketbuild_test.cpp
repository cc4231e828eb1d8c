// The network builders of the predecessor import: the collection line and
// the plant laid out as linked units, on element values set up here.
#include "exchange/mosketbuild.h"

#include "core/wastegrid.h"
#include "transfer/hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tarven::exchange {
namespace {

// Kept as doubles so that expected positions such as Wc / 10 or 1.3 * Hc / 3 are worked out in
// floating point and rounded once, in tw.
constexpr double Wc = mapScreenWidth, Hc = mapScreenHeight;
// Both the index into project.wastes and the grid column a build writes to. They differ, so a
// collection and a plant build can share one project.
constexpr int kCollectionWaste = 4, kPlantWaste = 5;

// What a build may change: units, templates, wastes, the unit count.
bool same(const Project& a, const Project& b) {
    // The results array is not part of this comparison. Tests that need it unchanged keep a copy
    // of their own and compare that too.
    return a.units == b.units && a.unitcount == b.unitcount && a.unittemplates == b.unittemplates &&
           a.wastes == b.wastes;
}

// Rounds to the nearest whole number before narrowing to 16 bits; a plain cast would cut the
// fraction off and could miss the expected position by one.
std::int16_t tw(double v) { return static_cast<std::int16_t>(std::lrint(v)); }

// The members are public because this is a struct; the case table of
// NoExitSplitCarriesANegativeFlow relies on that when its lambdas call element from outside the
// class.
struct BuildTest : ::testing::Test {
    Project project;
    MosketFile file;
    std::unique_ptr<std::array<resultrec, lastResultUnit + 1>> results =
        std::make_unique<std::array<resultrec, lastResultUnit + 1>>();
    platform::TableGrid grid;

    BuildTest() {
        // The grid gets its size before any build, as the builders write the loading's name and
        // flow into it. The roughness 0.013 is the one the slope test passes to manningreference,
        // and the flow of 30 L/s is what the expected split flows are shares of.
        grid.setRows(wasteGridRows);
        grid.setCols(wasteGridCols);
        project.unittemplates[generalSettingsTemplate].rsv3 = 0.013f;
        project.wastes[kPlantWaste].flow = 30;
        project.wastes[kCollectionWaste].flow = 1;
    }
    const unitrec& u(int n) const { return project.units[static_cast<std::size_t>(n)]; }
    // Element e with mapped kind code `kind`, value 1 and further values.
    void element(int e, float kind, float v1, std::initializer_list<std::pair<int, float>> values = {}) {
        // Sets just the values named and leaves the rest of the element as it was, so a test that
        // reuses the file for another case first assigns a fresh MosketFile.
        file.value(e, 0) = kind;
        file.value(e, 1) = v1;
        for (auto [j, v] : values) file.value(e, j) = v;
    }
    MosketBuildResult collection(const MosketStoreHook& hook = {}) {
        return buildmosketcollection(file, project, grid, kCollectionWaste, {}, hook);
    }
    MosketBuildResult plant(const MosketStoreHook& hook = {}) {
        return buildmosketplant(file, project, *results, grid, kPlantWaste, {}, hook);
    }
    // Start 0 means nothing feeds the unit, and an end equal to the unit's own number marks the
    // end of a line.
    void expectlink(int n, int start, int end) const {
        EXPECT_EQ(u(n).startunit, start) << "start of unit " << n;
        EXPECT_EQ(u(n).endunit, end) << "end of unit " << n;
    }
};

// ---- collection line ----

TEST_F(BuildTest, CollectionWithoutSideFlowsIsOneChain) {
    // Value 6 is the element's own flow and value 10 the running total, both in m3/s. Here the
    // totals are just the sums: 0.001, 0.001 + 0.002 = 0.003, and 0.003 + 0.001 = 0.004. Nothing
    // is left over, so no side addition may appear. Value 2 of the first element, 18, comes back
    // as the temperature of the upstream opening.
    element(16, 5, 1, {{6, 0.001f}, {10, 0.001f}, {3, 2}, {4, 0.5f}, {2, 18}});
    element(17, 5, 1, {{6, 0.002f}, {10, 0.003f}, {3, 2}, {4, 0.5f}});
    element(18, 5, 1, {{6, 0.001f}, {10, 0.004f}, {3, 2}, {4, 0.5f}});
    // Collection names sit at the element number less one: element 16 reads string 15.
    file.mosketstrings[15] = "first";
    file.mosketstrings[16] = "second";
    MosketBuildResult r = collection();
    EXPECT_EQ(r.firstunit, 1);
    EXPECT_EQ(r.lastunit, 4);
    EXPECT_EQ(r.sheet, 1);
    ASSERT_EQ(project.unitcount, 4);
    EXPECT_EQ(u(1).name.trimmed(), "upstream opening.");
    EXPECT_EQ(u(1).type, 10);
    EXPECT_EQ(u(1).temp, 18);
    for (int n = 2; n <= 4; ++n) EXPECT_NE(u(n).name.trimmed(), "side addition");
    expectlink(1, 0, 2);
    expectlink(2, 1, 3);
    expectlink(3, 2, 4);
    expectlink(4, 3, 4);
    EXPECT_EQ(u(2).name.trimmed(), "first");
    EXPECT_EQ(u(3).name.trimmed(), "second");
    // The first element takes the inflow and its vent flow; the others vent
    // through their openings.
    EXPECT_EQ(u(2).waste, kCollectionWaste);
    // Value 6 converted from m3/s: 0.001 x 1e6 = 1000.
    EXPECT_FLOAT_EQ(u(2).vent, 1000) << "cm3/s";
    EXPECT_EQ(u(3).waste, 0);
    // A vent through openings is stored as a negative number, here value 3 x value 4 x 0.508 = 2 x
    // 0.5 x 0.508, while the vent flow of the first element is positive.
    EXPECT_FLOAT_EQ(u(3).vent, -(2 * 0.5f * 0.508f));
    EXPECT_EQ(u(2).type, 5);
    EXPECT_EQ(u(2).sheet, 1);
    EXPECT_EQ(u(2).xstart, tw(Wc / 10));
    EXPECT_EQ(u(2).ystart, tw(Hc / 3));
    // The opening is drawn 0.4 of a column to the left of the first element and 0.3 of a row away
    // from it, so the two symbols do not coincide.
    EXPECT_EQ(u(1).xstart, tw(0.6 * Wc / 10));
    EXPECT_EQ(u(1).ystart, tw(1.3 * Hc / 3));
    EXPECT_EQ(project.unittemplates[generalSettingsTemplate].waste2, 2);
    EXPECT_EQ(trimright(grid.text(1, kCollectionWaste)), "collection loading");
    EXPECT_EQ(grid.text(7, kCollectionWaste), " 1");
    EXPECT_EQ(project.wastes[kCollectionWaste].name.trimmed(), "") << "the waste record keeps its name";
}

TEST_F(BuildTest, SideAdditionCarriesTheExtraFlow) {
    // The total rises from 0.001 to 0.008 m3/s, but the second element accounts for 0.002 of that.
    // The remaining 0.005 m3/s becomes a side addition of 5 L/s, stored as unit 3 ahead of the
    // element it feeds, which moves to unit 4.
    element(16, 5, 1, {{6, 0.001f}, {10, 0.001f}});
    element(17, 5, 1, {{6, 0.002f}, {10, 0.008f}});
    collection();
    ASSERT_EQ(project.unitcount, 4);
    EXPECT_EQ(u(3).name.trimmed(), "side addition");
    EXPECT_EQ(u(3).type, 12);
    EXPECT_NEAR(u(3).twastef, 5, 1e-4);
    EXPECT_EQ(u(3).openi, 1);
    // Two units end at 4: the side addition, which has no start, and the first element. The main
    // line therefore skips number 3.
    expectlink(3, 0, 4);
    expectlink(4, 2, 4) ;
    EXPECT_EQ(u(2).endunit, 4);
}

TEST_F(BuildTest, InflowGoesToTheSecondElementAfterKindSix) {
    element(16, 26, 1, {{6, 0.001f}, {10, 0.001f}});
    element(17, 5, 1, {{6, 0.002f}, {10, 0.003f}});
    // kind16 is set apart from the mapped code 26 in value 0, and it is what this test varies. The
    // inflow and the positive vent, 0.002 x 1e6 = 2000, then move on to element 17.
    file.kind16 = 6;
    collection();
    EXPECT_EQ(u(2).waste, 0);
    EXPECT_EQ(u(3).waste, kCollectionWaste);
    EXPECT_FLOAT_EQ(u(3).vent, 2000);
}

TEST_F(BuildTest, NinthElementStartsTheSecondRow) {
    // Cumulative flows as a file holds them: 0.001 to 0.009.
    for (int e = 16; e <= 24; ++e) element(e, 5, 1, {{6, 0.001f}, {10, std::stof("0.00" + std::to_string(e - 15))}});
    collection();
    // Nine elements and the opening. The totals are singles read from decimal text, so their
    // differences need not equal 0.001 exactly; such rounding must not be taken for a side flow,
    // which would add units.
    ASSERT_EQ(project.unitcount, 10);
    EXPECT_EQ(u(10).xstart, tw(Wc / 10));
    EXPECT_EQ(u(10).ystart, tw(2 * Hc / 3));
    EXPECT_EQ(u(9).xend, tw(Wc / 10)) << "the eighth element ends where the ninth starts";
    EXPECT_EQ(u(9).yend, tw(2 * Hc / 3));
    EXPECT_EQ(u(9).xstart, tw(8 * Wc / 10));
}

// ---- element conversion ----

// Manning's slope of a rectangular channel, worked out from the equation:
// Q L/s at V m/s through a channel `width` cm wide with roughness n.
double manningreference(double Q, double V, double width, double n) {
    // Works in cm, then turns to feet (30.48 cm) for the 1.486 form of the equation. For 30 L/s at
    // 0.3 m/s in a 50 cm channel the area is 30000 / 30 = 1000 cm2 and the depth 20 cm, so R =
    // 1000 / 90 = 11.1 cm = 0.365 ft. With n = 0.013 the slope is about 2.8e-4.
    const double area = Q * 1000 / (V * 100), depth = area / width;
    const double R = area / (width + 2 * depth) / 30.48, Vft = V * 100 / 30.48;
    return std::pow(n * Vft / (1.486 * std::pow(R, 2.0 / 3.0)), 2);
}

TEST_F(BuildTest, UDrainSlopeByManning) {
    // Kind 3 (marker 1.1) is a channel as wide as value 5 with depth value 6;
    // its velocity is 30 L/s / value 6 / (2 x value 5) / 1000, and with a
    // depth of 0 there is none, so the default 0.3 m/s applies.
    struct Case { float length, depth; double velocity; };
    for (const Case& c : {Case{12, 0, 0.3}, Case{1, 0.2f, 0.15}}) {
        // A build adds to the units already present, so the project is put back after each case;
        // otherwise the second case would end with two units.
        Project start = project;
        file = MosketFile{};
        element(1, 1.1f, 1, {{4, c.length}, {5, 0.5f}, {6, c.depth}});
        plant();
        ASSERT_EQ(project.unitcount, 1);
        EXPECT_EQ(u(1).type, 1);
        EXPECT_EQ(u(1).open, 1);
        EXPECT_EQ(u(1).openi, 1);
        EXPECT_FLOAT_EQ(u(1).leng, c.length * 100);
        EXPECT_FLOAT_EQ(u(1).rad, 0.5f);
        EXPECT_FLOAT_EQ(u(1).rsv1, c.depth);
        EXPECT_EQ(u(1).twastef, 0);
        EXPECT_NEAR(u(1).slope, manningreference(30, c.velocity, 50, 0.013), 1.5e-5) << c.velocity;
        EXPECT_GT(u(1).slope, 0);
        // The unit came out as type 1 while value 0 still reads 1.1: the conversion must not write
        // its working values into the caller's file.
        EXPECT_EQ(file.value(1, 0), 1.1f) << "the caller's values stay as read";
        project = start;
    }
}

TEST_F(BuildTest, WeirTakesTheDefaultVelocity) {
    element(1, 5, 1, {{7, 2}, {8, 0.3f}});   // a pipe at 2 m/s before the weir
    element(2, 13, 1, {{4, 7}, {8, 0.3f}});
    plant();
    const unitrec& general = project.unittemplates[generalSettingsTemplate];
    double atdefault = 0, atpipe = 0;
    // The expected slopes come from the same friction function, once with the default 0.3 m/s and
    // once with the pipe's 2 m/s. The check that the weir's slope differs from its pipe-speed
    // counterpart shows that the velocity of the preceding element is not carried over.
    frictionslope(general, 30, 0.3f, u(2).rad, atdefault);
    frictionslope(general, 30, 2, u(1).rad, atpipe);
    EXPECT_FLOAT_EQ(u(2).cmr, 7);
    EXPECT_FLOAT_EQ(u(2).rad, 15);
    EXPECT_FLOAT_EQ(u(2).slope, static_cast<float>(atdefault));
    EXPECT_NE(u(2).slope, static_cast<float>(atpipe));
    EXPECT_FLOAT_EQ(u(1).slope, static_cast<float>(atpipe));
    EXPECT_FLOAT_EQ(u(1).rsv4, 0);
}

TEST_F(BuildTest, PlantElementsStartFromTheBlankRecord) {
    element(1, 41, 1);
    // Values 2 to 18 equal their own index, apart from the switches set below, so an expected
    // field tells which value it was read from: uvent 8 is value 8. Had the second element reused
    // this record, the 8 would still be there.
    for (int j = 2; j <= 18; ++j) file.value(1, j) = static_cast<float>(j);
    // The container's sealed, splash, cleaning, dedicated and vapour-balance
    // switches are 0 or 1.
    for (int j : {6, 7, 9, 10, 11}) file.value(1, j) = 1;
    element(2, 5, 1, {{8, 0.2f}, {9, 3}});
    plant();
    ASSERT_EQ(project.unitcount, 2);
    EXPECT_FLOAT_EQ(u(1).leng, 2);
    EXPECT_FLOAT_EQ(u(1).uvent, 8);
    EXPECT_FLOAT_EQ(u(1).rsv4, 18);
    // Fields the collection-type conversion does not set stay blank.
    EXPECT_EQ(u(2).uvent, 0);
    EXPECT_EQ(u(2).csecth, 0);
    EXPECT_EQ(u(2).depth, 0);
    EXPECT_EQ(u(2).dp, 0);
    EXPECT_EQ(u(2).rsv5, 0);
    // Value 8 is a width in metres and becomes a radius in cm: 0.2 x 100 / 2 = 10. The length of 3
    // m becomes 300 cm.
    EXPECT_FLOAT_EQ(u(2).rad, 10);
    EXPECT_FLOAT_EQ(u(2).leng, 300);
    EXPECT_FLOAT_EQ(u(2).rsv6, 1);
}

// ---- plant ----

TEST_F(BuildTest, KindsOfPlantUnitsAndTheirNames) {
    element(1, 41, 1, {{2, 7.5f}});
    element(2, 25, 1);
    element(3, 5, 1);
    // Plant names start at string 31, so element e reads string e + 30, unlike the collection
    // line.
    file.mosketstrings[31] = "clarifier";
    file.mosketstrings[32] = "drain two"; // code 25 is a treatment unit
    plant();
    ASSERT_EQ(project.unitcount, 3);
    EXPECT_EQ(u(1).type, 41);
    EXPECT_FLOAT_EQ(u(1).leng, 7.5f);
    EXPECT_EQ(u(1).name.trimmed(), "clarifier");
    EXPECT_EQ(u(2).type, 32);
    EXPECT_EQ(u(2).name.trimmed(), "drain two");
    EXPECT_EQ(u(3).type, 5);
    EXPECT_EQ(u(1).waste, kPlantWaste);
    EXPECT_EQ(trimright(grid.text(1, kPlantWaste)), "plant loading");
    EXPECT_EQ(grid.text(7, kPlantWaste), " 30");
    expectlink(1, 0, 2);
    expectlink(2, 1, 3);
    expectlink(3, 2, 3);
    EXPECT_EQ(u(1).xstart, tw(0.4 * Wc / 8));
}

TEST_F(BuildTest, ThreeParallelUnits) {
    element(1, 41, 3);
    plant();
    const int B = 1;
    // With n parallel units an element makes 2n + 2 units: two pipes, n - 1 exit splits, the n
    // units and an outlet pipe. Three give 8, in that order of numbers.
    ASSERT_EQ(project.unitcount, 8);
    EXPECT_EQ(u(B).name.trimmed(), "hardpipe");
    EXPECT_EQ(u(B).type, 14);
    expectlink(B, 0, B + 1);
    // Following the ends gives the path: B to B+1, from there straight on to the middle unit B+5,
    // while the splits B+2 and B+3 lead to the outer units B+4 and B+6. All three parallel units
    // end at the outlet B+7.
    expectlink(B + 1, B + 1, B + 5);
    expectlink(B + 2, B + 1, B + 4);
    expectlink(B + 3, B + 1, B + 6);
    for (int s : {B + 2, B + 3}) {
        EXPECT_EQ(u(s).type, 47);
        EXPECT_EQ(u(s).name.trimmed(), "exit split");
        // An equal share of the inflow: 30 / 3 = 10 L/s. No split is needed for the middle unit,
        // which takes what is left.
        EXPECT_FLOAT_EQ(u(s).twastef, 10);
    }
    expectlink(B + 4, B + 4, B + 7);
    expectlink(B + 5, B + 2, B + 7);
    expectlink(B + 6, B + 1, B + 7);
    for (int p = B + 4; p <= B + 6; ++p) EXPECT_EQ(u(p).type, 41);
    expectlink(B + 7, B + 5, B + 7);
    EXPECT_EQ(u(B + 7).type, 14);
    // The results record of the unit that is split lists its exit splits from slot 1 on; these
    // entries have to agree with the splits' unit numbers.
    EXPECT_EQ((*results)[B + 1].divslots[1], B + 2);
    EXPECT_EQ((*results)[B + 1].divslots[2], B + 3);
    EXPECT_EQ(u(B + 1).waste, 0);
    EXPECT_EQ(u(B).waste, kPlantWaste);
}

TEST_F(BuildTest, FourParallelUnits) {
    element(1, 41, 1);
    element(2, 41, 4);
    plant();
    // Element 1 is unit 1, so the group starts at 2 and takes 2 x 4 + 2 = 10 units, the last being
    // B+9 = 11.
    const int B = 2;
    ASSERT_EQ(project.unitcount, 11);
    EXPECT_EQ(u(1).endunit, B);
    // A parallel group starts 0.4 of a column before its own place, so the unit ahead must end
    // there: (1.4 - 0.4) x Wc / 8.
    EXPECT_EQ(u(1).xend, tw((2 - 0.6) * Wc / 8 - 0.4 * Wc / 8));
    EXPECT_EQ(u(B + 2).endunit, B + 5);
    EXPECT_EQ(u(B + 3).endunit, B + 6);
    EXPECT_EQ(u(B + 4).endunit, B + 8);
    EXPECT_EQ(u(B + 4).startunit, B);
    EXPECT_EQ(u(B + 1).endunit, B + 7) << "the middle parallel unit";
    EXPECT_EQ(u(B + 9).startunit, B + 7);
    // Four units need three splits, shared between the two pipes: one leaves at B, the other two
    // at B+1.
    EXPECT_EQ((*results)[B].divslots[1], B + 4);
    EXPECT_EQ((*results)[B + 1].divslots[1], B + 2);
    EXPECT_EQ((*results)[B + 1].divslots[2], B + 3);
    for (int s = B + 2; s <= B + 4; ++s) EXPECT_FLOAT_EQ(u(s).twastef, 7.5f);
}

TEST_F(BuildTest, ReturnLineAndRunningFlow) {
    element(1, 41, 2);
    element(2, 41, 1);
    // Value 18 is the flow sent back in m3/s, here 2 L/s, and value 19 the element that receives
    // it. Every element between the two, both included, carries the extra flow.
    element(3, 41, 1, {{18, 0.002f}, {19, 1}});
    element(4, 41, 2);
    plant();
    // Element 1: units 1-6, element 2: 7, element 3: 8, element 4: 9-14.
    ASSERT_EQ(project.unitcount, 17);
    EXPECT_NEAR(u(3).twastef, 16, 1e-4) << "30 + 2 L/s returned, over two units";
    EXPECT_NEAR(u(11).twastef, 15, 1e-4) << "the returned flow is taken off after element 3";
    EXPECT_EQ(u(15).type, 47);
    EXPECT_NEAR(u(15).twastef, 2, 1e-4);
    // The return line is a split and two pipes numbered after all the elements' units, so it does
    // not shift their numbers. It leaves element 3's unit 8 and ends at unit 1, the inlet pipe of
    // element 1.
    expectlink(15, 8, 16);
    expectlink(16, 15, 17);
    expectlink(17, 16, 1);
    EXPECT_EQ(u(16).type, 14);
    EXPECT_EQ(u(17).type, 14);
    EXPECT_EQ(u(15).xstart, u(8).xstart);
    EXPECT_EQ(u(16).yend, tw(1.4 * Hc / 3));
    EXPECT_EQ(u(17).xend, u(1).xstart);
    EXPECT_EQ(u(17).yend, u(1).ystart);
}

TEST_F(BuildTest, NoReturnLineToNothing) {
    // Destination 0 (0.3 rounds to 0) and 888 have no unit to return to.
    element(1, 41, 1, {{18, 0.001f}, {19, 0.3f}});
    element(2, 41, 1, {{18, 0.001f}, {19, 888}});
    plant();
    // A return line would add three units, so a count of 2 shows that neither was made.
    // Destination 888 is passed over here, whereas 16 is an error in ReturnDestinationOutOfRange.
    EXPECT_EQ(project.unitcount, 2);
    EXPECT_EQ(u(1).endunit, 2);
    EXPECT_EQ(u(2).endunit, 2);
}

TEST_F(BuildTest, SixParallelUnitsMakeNoneAndAreLinkedPast) {
    element(1, 41, 1);
    element(2, 41, 6);
    element(3, 41, 1);
    plant();
    // Element 2 leaves no gap in the numbering: element 3 becomes unit 2, and unit 1 links to it
    // directly.
    ASSERT_EQ(project.unitcount, 2);
    expectlink(1, 0, 2);
    expectlink(2, 1, 2);
}

TEST_F(BuildTest, LeadingSixParallelUnitsLinkToNothing) {
    // The first plant element makes no unit: the next starts the plant,
    // unlinked to the units already in the project.
    project.unitcount = 1;
    project.units[1].type = 5;
    project.units[1].sheet = 1;
    project.units[1].endunit = 1;
    element(1, 41, 7);
    element(2, 41, 1);
    plant();
    ASSERT_EQ(project.unitcount, 2);
    EXPECT_EQ(project.units[1].endunit, 1);
    expectlink(2, 0, 2);
    // The inflow goes to the first unit actually made, not to element 1, which has none.
    EXPECT_EQ(u(2).waste, kPlantWaste);
    EXPECT_EQ(u(2).sheet, 2);
}

TEST_F(BuildTest, SheetsFollowTheHighestInUse) {
    project.unitcount = 1;
    project.units[1].type = 5;
    project.units[1].sheet = 6;
    // The expected sheets fit one past the highest in use, held at the second argument: with sheet
    // 6 taken, 7 is cut to 6 for the collection line and stays 7 for the plant. An empty project
    // gives 1.
    EXPECT_EQ(mosketsheet(project, 6), 6);
    EXPECT_EQ(mosketsheet(project, 7), 7);
    element(16, 5, 1, {{6, 0.001f}, {10, 0.001f}});
    element(1, 41, 1);
    EXPECT_EQ(collection().sheet, 6);
    EXPECT_EQ(plant().sheet, 7);
    EXPECT_EQ(u(3).sheet, 6);
    EXPECT_EQ(u(4).sheet, 7);
    Project empty;
    EXPECT_EQ(mosketsheet(empty, 7), 1);
}

TEST_F(BuildTest, HookSeesEveryStoredUnitButNoPipes) {
    element(1, 41, 2);
    element(2, 41, 1);
    std::vector<int> seen;
    plant([&](int unit, const unitrec& r) {
        seen.push_back(unit);
        EXPECT_NE(r.type, 14);
        EXPECT_NE(r.type, 47);
    });
    // Comparing the whole list also fixes the order of the calls and that no unit is reported
    // twice.
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 7})) << "pipes 1, 2, split 3, outlet 6";
}

// ---- failures ----

TEST_F(BuildTest, UnitFourHundredOneStopsTheBuildUntouched) {
    // Room for two more units: elements 1 and 2 would take 399 and 400, and the first pipe of
    // element 3 would be 401. The failure thus comes after two elements that fit, which must not
    // be left behind.
    project.unitcount = 398;
    for (int n = 1; n <= 398; ++n) project.units[static_cast<std::size_t>(n)].type = 5;
    project.optimizerec().name = "optimize";
    project.optimizerec().type = optimizeTypeCode;
    element(1, 41, 1);
    element(2, 41, 1);
    element(3, 41, 2);
    const Project before = project;
    const auto resultsbefore = *results;
    bool called = false;
    try {
        plant([&](int, const unitrec&) { called = true; });
        ADD_FAILURE() << "no error";
    } catch (const MosketError& e) {
        EXPECT_NE(std::string(e.what()).find("element 3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("401"), std::string::npos) << e.what();
        // And what to do.
        EXPECT_NE(std::string(e.what()).find("Make room in this project (delete units it does not need), or choose "
                                             "File > \"New project\" first, then import the file again"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(same(project, before));
    EXPECT_TRUE(*results == resultsbefore);
    // The hook must stay silent even for the two elements that fit, since a caller storing data
    // from it could not take that back.
    EXPECT_FALSE(called);
    EXPECT_EQ(grid.text(1, kPlantWaste), "");

    // The same full project with the other builder: the opening and three elements need four
    // units, again more than the two free.
    file = MosketFile{};
    for (int e = 16; e <= 18; ++e) element(e, 5, 1, {{6, 0.001f}, {10, std::stof("0.00" + std::to_string(e - 15))}});
    EXPECT_THROW(collection(), MosketError);
    EXPECT_TRUE(same(project, before));
    EXPECT_EQ(grid.text(1, kCollectionWaste), "");
}

TEST_F(BuildTest, NoExitSplitCarriesANegativeFlow) {
    // Files the import's checks refuse, built without them: the plant inflow
    // is 30 L/s, element 1 makes three parallel units and element 3 two.
    struct Case {
        const char* what;
        std::function<void(BuildTest&)> setup;
        const char* element;
    } cases[] = {
        {"a negative return to element 1", [](BuildTest& t) { t.element(2, 41, 1, {{18, -5000}, {19, 1}}); },
         "element 1:"},
        {"more sent on than received", [](BuildTest& t) { t.element(2, 41, 1, {{18, 5000}, {19, 0}}); },
         "element 3:"},
        {"a flow sent on by an element that does not exist", [](BuildTest& t) { t.element(2, 0, 0, {{18, 0.001f}}); },
         "element 3:"},
    };
    for (const auto& c : cases) {
        project = Project{};
        // A fresh Project drops what the fixture's constructor set, so the roughness and the
        // inflow are entered again.
        project.unittemplates[generalSettingsTemplate].rsv3 = 0.013f;
        project.wastes[kPlantWaste].flow = 30;
        file = MosketFile{};
        // Elements 1 and 3 have exit splits, but a single unit such as element 2 has none. A bad
        // flow entered at element 2 is therefore reported at the element whose split would carry
        // it: the return of -5000 m3/s at element 1, the 5000 sent on at element 3.
        element(1, 41, 3);
        element(3, 41, 2);
        c.setup(*this);
        const Project before = project;
        const auto resultsbefore = *results;
        try {
            plant();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const MosketError& e) {
            // Searching backwards from position 0 can match at the very start alone, so the
            // message must begin with the element's number.
            EXPECT_EQ(std::string(e.what()).rfind(c.element, 0), 0u) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("exit split would carry -"), std::string::npos)
                << c.what << ": " << e.what();
        }
        EXPECT_TRUE(same(project, before)) << c.what;
        EXPECT_TRUE(*results == resultsbefore) << c.what;
    }
}

TEST_F(BuildTest, ReturnDestinationOutOfRange) {
    element(1, 41, 1);
    element(2, 41, 1, {{18, 0.001f}, {19, 16}});
    const Project before = project;
    try {
        plant();
        ADD_FAILURE() << "no error";
    } catch (const MosketError& e) {
        EXPECT_NE(std::string(e.what()).find("element 2"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(same(project, before));
    // Waste numbers 101 and 0 are refused with the same error type, one past each end of what the
    // builders accept.
    EXPECT_THROW(buildmosketplant(file, project, *results, grid, 101, {}), MosketError);
    EXPECT_THROW(buildmosketcollection(file, project, grid, 0, {}), MosketError);
}

} // namespace
} // namespace tarven::exchange
