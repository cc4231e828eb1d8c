// The fragment sketches on a recording canvas: the drawing strings, the
// tokens of each kind with their bond tables, colours and line widths, the
// move of the base point, and where the slots stand in the drawing area.
// Expected points are the table offsets added to the base point by hand.
#include "editorfixture.h"

#include "compoundtools/fragdraw.h"
#include "compoundtools/groupeditor.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarven;
using namespace tarven::compoundtools;
using platform::DrawCall;
using platform::RecordingCanvas;

namespace {

constexpr platform::Color black = platform::black;
constexpr platform::Color yellow = platform::rgb(255, 255, 0);
constexpr platform::Color purple = platform::rgb(128, 0, 128);

struct Line {
    double x1, y1, x2, y2;
    platform::Color color = black;
    int width = 1;
    bool operator==(const Line&) const = default;
};
struct Text {
    double x, y;
    std::string text;
    platform::Color color = black;
    bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "line " << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " rgb(" << int(l.color.r) << ","
             << int(l.color.g) << "," << int(l.color.b) << ") width " << l.width;
}
std::ostream& operator<<(std::ostream& o, const Text& t) {
    return o << "text \"" << t.text << "\" at " << t.x << "," << t.y << " rgb(" << int(t.color.r) << ","
             << int(t.color.g) << "," << int(t.color.b) << ")";
}

std::vector<Line> lines(const RecordingCanvas& c) {
    std::vector<Line> v;
    for (const DrawCall& d : c.of(DrawCall::Line))
        v.push_back({d.args[0], d.args[1], d.args[2], d.args[3], d.color.value_or(d.state.fore), d.state.lineWidth});
    return v;
}
std::vector<Text> texts(const RecordingCanvas& c) {
    std::vector<Text> v;
    for (const DrawCall& d : c.of(DrawCall::Text)) v.push_back({d.args[0], d.args[1], d.text, d.state.fore});
    return v;
}

// Draws one string with its base point at (x, y).
RecordingCanvas drawn(double x, double y, std::string_view drawing) {
    RecordingCanvas c;
    drawc(c, x, y, drawing);
    return c;
}

TEST(FragmentStrings, HaveTheirLengths) {
    // The length of each drawing string, groups 1 to 105.
    const int lengths[] = {
        25, 25, 25, 25, 35, 35, 35, 35, 35, 5,  5,  20, 20, 20, 15, 30, 15, 10, 35, 35, 20, 40, 40, 25, 30, 30,
        30, 45, 35, 35, 35, 35, 35, 35, 35, 35, 15, 61, 61, 61, 30, 30, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,
        25, 5,  35, 35, 35, 15, 15, 30, 30, 60, 50, 5,  5,  20, 20, 20, 35, 30, 5,  30, 65, 25, 25, 25, 25, 25,
        25, 25, 25, 20, 20, 20, 20, 30, 30, 45, 65, 35, 20, 20, 5,  20, 25, 25, 40, 30, 15, 5,  20, 10, 15, 10,
        30};
    static_assert(std::size(lengths) == kListedGroups);
    for (int g = 1; g <= kListedGroups; ++g) EXPECT_EQ(fragdrawstring(g).size(), std::size_t(lengths[g - 1])) << g;
    EXPECT_EQ(fragdrawstring(1), "E C  B7   H1   H3   H5   ");
    EXPECT_EQ(fragdrawstring(62), "E C  H4   D1   B7C RH6   D8C RH8   B2O RB3C RB3C RD1O  H4   ");
    EXPECT_EQ(fragdrawstring(105), "E  O B7   B3  RE N RD1O  D4O  ");
    for (int g : {-1, 0, 106, 115, 207}) EXPECT_TRUE(fragdrawstring(g).empty()) << g;
}

TEST(FragmentSketch, MethylIsCarbonWithABondLeftAndHydrogensUpRightAndDown) {
    const RecordingCanvas c = drawn(400, 700, fragdrawstring(1));
    EXPECT_EQ(lines(c), (std::vector<Line>{
                            {360, 700, 220, 700}, // bond to the left
                            {450, 600, 450, 500}, // hydrogen up
                            {550, 700, 620, 700}, // hydrogen right
                            {450, 800, 450, 900}, // hydrogen down
                        }));
    EXPECT_EQ(texts(c), (std::vector<Text>{
                            {400, 600, "C "},
                            {100, 600, "  "},
                            {400, 350, "H"},
                            {640, 600, "H"},
                            {400, 850, "H"},
                        }));
}

TEST(FragmentSketch, RingAtomsHaveRingMarksTheirAtomAndTheSubstituentAbove) {
    // At 400,700: the ring edges going down, two thick purple marks, then a
    // ring carbon gets a bond up, another ring atom none.
    const std::vector<Line> ring = {
        {500, 780, 600, 850},
        {360, 780, 260, 850},
        {480, 840, 580, 910, purple, 4},
        {380, 840, 280, 910, purple, 4},
    };
    struct Case {
        int group;
        std::vector<Line> more;
        std::vector<Text> texts;
    };
    const Case cases[] = {
        {10, {{450, 600, 450, 500}}, {{400, 600, "C"}, {400, 300, "H "}}}, // "A H  "
        {100, {}, {{400, 600, "S"}, {400, 300, "  "}}},                    // "AS   "
    };
    for (const Case& k : cases) {
        const RecordingCanvas c = drawn(400, 700, fragdrawstring(k.group));
        std::vector<Line> expected = ring;
        expected.insert(expected.end(), k.more.begin(), k.more.end());
        EXPECT_EQ(lines(c), expected) << k.group;
        EXPECT_EQ(texts(c), k.texts) << k.group;
        EXPECT_EQ(c.lineWidth(), 1) << k.group;
    }
}

TEST(FragmentSketch, DoubleBondWithTheMoveFlagCarriesTheBaseToTheNextAtom) {
    // Group 5, CH2=CH: the second carbon stands 300 twips right of the first.
    const RecordingCanvas c = drawn(1700, 2000, fragdrawstring(5));
    EXPECT_EQ(lines(c), (std::vector<Line>{
                            {1660, 2050, 1560, 2150}, // B6
                            {1660, 1970, 1600, 1900}, // H8
                            {1850, 2020, 1950, 2020}, // D3
                            {1850, 1980, 1950, 1980},
                            {2100, 1930, 2200, 1850}, // H2 of the second carbon
                            {2100, 2070, 2200, 2150}, // H4
                        }));
    EXPECT_EQ(texts(c), (std::vector<Text>{
                            {1700, 1900, "C "},
                            {1450, 2150, "  "},
                            {1450, 1750, "H"},
                            {2000, 1900, "  "},
                            {2000, 1900, "C "},
                            {2200, 1750, "H"},
                            {2200, 2050, "H"},
                        }));
}

TEST(FragmentSketch, NeighbourBondsAndTheLeftDoubleBondAreYellow) {
    // Group 70, Cl-(C=C): "E Cl F4C RF6   D0C RF2   F4   ".
    const RecordingCanvas c = drawn(400, 2000, fragdrawstring(70));
    EXPECT_EQ(lines(c), (std::vector<Line>{
                            {500, 2080, 600, 2150, yellow},  // F4, base to 650,2250
                            {610, 2300, 510, 2400, yellow},  // F6
                            {800, 2270, 900, 2270, yellow},  // D0, base to 950,2250
                            {800, 2230, 900, 2230, yellow},
                            {1050, 2180, 1200, 2050, yellow}, // F2
                            {1050, 2330, 1150, 2400, yellow}, // F4
                        }));
    EXPECT_EQ(texts(c), (std::vector<Text>{
                            {400, 1900, "Cl", black},
                            {650, 2150, "C ", yellow},
                            {400, 2400, "  ", yellow},
                            {950, 2150, "C ", yellow},
                            {1200, 1950, "  ", yellow},
                            {1200, 2400, "  ", yellow},
                        }));
    EXPECT_EQ(c.foreColor(), black);
}

TEST(FragmentSketch, TripleBondGoesRight) {
    // Group 41, CH3CN: the nitrile carbon moves the base 300 right; the
    // triple bond and "N" follow it.
    const RecordingCanvas c = drawn(400, 700, fragdrawstring(41));
    const std::vector<Line> l = lines(c);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[3], (Line{550, 700, 650, 700}));
    EXPECT_EQ(l[4], (Line{850, 670, 950, 670}));
    EXPECT_EQ(l[5], (Line{850, 700, 950, 700}));
    EXPECT_EQ(l[6], (Line{850, 730, 950, 730}));
    EXPECT_EQ(texts(c).back(), (Text{1000, 600, "N "}));
}

TEST(FragmentSketch, UnlistedDirectionsUnknownKindsAndShortRestsDrawNothing) {
    // "B0" has no row: no line, the text point stays at the atom's label and
    // the move flag takes the base there; "Z" is no kind; "H" is too short.
    const RecordingCanvas c = drawn(1000, 1000, "E C  B0X RE N  Z1AB H");
    EXPECT_TRUE(lines(c).empty());
    EXPECT_EQ(texts(c), (std::vector<Text>{{1000, 900, "C "}, {1000, 900, "X "}, {1000, 900, "N "}}));
}

TEST(FragmentSketch, DirectionNineLiesBeyondEveryBondTable) {
    // The tables hold directions 0 to 8: a 9 draws no line and leaves the
    // text point at the atom's label, in each kind's colour.
    const RecordingCanvas c = drawn(1000, 1000, "E C  B9X  F9   D9   H9   ");
    EXPECT_TRUE(lines(c).empty());
    EXPECT_EQ(texts(c), (std::vector<Text>{{1000, 900, "C "},
                                           {1000, 900, "X "},
                                           {1000, 900, "  ", yellow},
                                           {1000, 900, "  "},
                                           {1000, 900, "H"}}));
}

TEST(FragmentSketch, PyridinesDrawTwelveTokens) {
    for (int g : {38, 39, 40}) {
        // Every token of these strings prints exactly one text.
        EXPECT_EQ(texts(drawn(400, 700, fragdrawstring(g))).size(), 12u) << g;
    }
}

TEST(FragmentLayout, SlotsStandInThreeColumns) {
    // Group 64 ("E I  ") prints its "I" 100 twips above its place.
    const std::vector<std::int16_t> groups(11, 64);
    RecordingCanvas c;
    c.widthTwips = 4095;
    c.heightTwips = 5535;
    drawfragments(c, groups);
    const std::vector<std::pair<double, double>> places = {
        {400, 700},  {400, 2000},  {400, 3300},  {400, 4600}, {1700, 700}, {1700, 2000},
        {1700, 3300}, {1700, 4600}, {3000, 700}, {3000, 2000}, {3000, 3300}};
    const std::vector<Text> t = texts(c);
    ASSERT_EQ(t.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(t[i], (Text{places[i].first, places[i].second - 100, "I "})) << "slot " << i + 1;
    // The area is cleared and painted in its grey first, the text set to
    // the window's font.
    ASSERT_GE(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[0].kind, DrawCall::Clear);
    EXPECT_EQ(c.calls[1].kind, DrawCall::Box);
    EXPECT_TRUE(c.calls[1].filled);
    EXPECT_EQ(c.calls[1].args, (std::vector<double>{0, 0, 4095, 5535}));
    EXPECT_EQ(c.calls[1].color, platform::rgb(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(c.calls.back().state.fontName, "DejaVu Sans");
    EXPECT_TRUE(c.calls.back().state.fontBold);
}

TEST(FragmentLayout, Group62StandsFurtherRight) {
    for (int slot : {1, 6, 10}) {
        const SketchPoint p = fragmentplace(slot, 62);
        const SketchPoint q = fragmentplace(slot, 61);
        EXPECT_EQ(p.x, q.x + 300) << slot;
        EXPECT_EQ(p.y, q.y) << slot;
    }
    RecordingCanvas c;
    const std::vector<std::int16_t> groups = {62};
    drawfragments(c, groups);
    EXPECT_EQ(texts(c).front(), (Text{700, 600, "C "}));
}

TEST(FragmentLayout, GroupsWithoutAStringLeaveTheirPlaceEmpty) {
    RecordingCanvas c;
    const std::vector<std::int16_t> groups = {64, 0, 64, 106, 64};
    drawfragments(c, groups);
    EXPECT_EQ(texts(c), (std::vector<Text>{{400, 600, "I "}, {400, 3200, "I "}, {1700, 600, "I "}}));
    EXPECT_TRUE(lines(c).empty());
}

class EditorSketch : public tarven::testing::EditorSession {};

TEST_F(EditorSketch, TwelveTaggedFragmentsDrawElevenSlots) {
    GroupCodeEditor editor{session, fragslots, boxes};
    editor.load();
    for (int entry = 0; entry < 12; ++entry) editor.click(entry);
    RecordingCanvas c;
    editor.updatepb2(c);
    const std::vector<Text> t = texts(c);
    // Slot 11 holds group 11 ("A    "): its "C" at 3000,3200. A twelfth slot
    // would stand at 3000,4600 with group 12's "C" at 3000,4500; nothing
    // else reaches that corner.
    EXPECT_NE(std::find(t.begin(), t.end(), Text{3000, 3200, "C"}), t.end());
    for (const Text& x : t) EXPECT_FALSE(x.x >= 2700 && x.y >= 4000) << x;
}

TEST_F(EditorSketch, DrawsTheTaggedFragmentsInListOrder) {
    storeCode(tarven::testing::workcodeOf("21?11")); // group 15, then group 1
    GroupCodeEditor editor{session, fragslots, boxes};
    editor.load();
    RecordingCanvas c;
    editor.updatepb2(c);
    // Group 1's carbon in slot 1, group 15's oxygen ("E O  ...") in slot 2.
    const std::vector<Text> t = texts(c);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), (Text{400, 600, "C "}));
    EXPECT_NE(std::find(t.begin(), t.end(), Text{400, 1900, "O "}), t.end());
}

} // namespace
