// The pointer hit test on small sheets: reach, ties, clamping, comments and
// the snap and status of every tool.
#include "platform/headless.h"
#include "sheet/hittest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tarven::sheet {
namespace {

// Drives hittest() through a headless session and a recording canvas, with units written straight
// into the project's records. A test lays units down with place(), sets the window's mode fields
// where they matter, then calls at() with a pointer in twips. The outcome comes back by two
// routes, and the tests check both: the returned HitResult holds the snapped point, status and
// pointer shapes, while hoverunit, endhitunit, pickunit and endpointflag are left in the session's
// window state. The table tests build a new session per row wherever units or window state could
// carry over.
struct Placed {
    int n, type, xs, ys, xe, ye;
    // Rows that leave this out expect their units to be hit, so it must match the sheet a new
    // session shows.
    int sheet = 1;
};

class HitTest : public ::testing::Test {
protected:
    // Fills in the type, sheet and coordinates of record n and leaves its other fields, such as
    // the link numbers, as they were. The project's unitcount is not raised either. Coordinates
    // must fit 16 bits, since the casts would silently change larger values.
    void place(const Placed& p) {
        unitrec& u = session->project.units[static_cast<std::size_t>(p.n)];
        u.type = static_cast<std::uint8_t>(p.type);
        u.sheet = static_cast<std::int16_t>(p.sheet);
        u.xstart = static_cast<std::int16_t>(p.xs);
        u.ystart = static_cast<std::int16_t>(p.ys);
        u.xend = static_cast<std::int16_t>(p.xe);
        u.yend = static_cast<std::int16_t>(p.ye);
    }
    void place(const std::vector<Placed>& units) {
        for (const Placed& p : units) place(p);
    }
    HitResult at(double x, double y) { return hittest(*session, canvas, x, y); }

    platform::HeadlessPlatform headless;
    // Built from headless, so it must stay declared after it: members are initialised in
    // declaration order.
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    // Bound once, to the window of the session the fixture starts with. A test that replaces
    // session must take a new reference, as the table tests do with win, because this one would
    // dangle.
    MainWindowState& w = session->window;
};

// Where the pointer finds units: one row per case, with the units of the
// sheet, the pointer and what the test must find.
TEST_F(HitTest, ReachTiesAndSheets) {
    // In the tie row the pointer (1050, 1020) is 20 from unit 3, about 54 from unit 2 and about 58
    // from unit 5, yet 5 is expected: the number decides, not the distance. A grab point lies 100
    // above the quarter point of the run: for the link from (2000, 2000) to (2400, 2000) that is
    // (2100, 1900).
    struct Case {
        const char* what;
        std::vector<Placed> units;
        double x, y;
        // Unit numbers, with 0 for no hit. Start and grab points count towards hover, end points
        // towards endhit.
        int hover, endhit;
    } cases[] = {
        {"exactly 200 from a start point misses", {{1, 3, 1000, 1000, 4000, 1000}}, 1200, 1000, 0, 0},
        {"199.9 from a start point hits", {{1, 3, 1000, 1000, 4000, 1000}}, 1199.9, 1000, 1, 0},
        {"of two start points in reach the higher number",
         {{2, 3, 1000, 1000, 4000, 3000}, {5, 3, 1100, 1050, 4000, 4000}, {3, 3, 1050, 1000, 4000, 3500}},
         1050, 1020, 5, 0},
        {"a vent link's grab point alone", {{7, 16, 2000, 2000, 2400, 2000}}, 2100, 1900, 7, 0},
        {"an ordinary start point beats a grab point",
         {{3, 3, 2150, 1900, 5000, 1900}, {7, 16, 2000, 2000, 2400, 2000}}, 2100, 1900, 3, 0},
        {"a diversion's grab point", {{9, 48, 3000, 3000, 3000, 3800}}, 3000, 3100, 9, 0},
        {"a diversion's end point alone", {{9, 47, 3000, 1000, 3000, 3000}}, 3000, 3050, 0, 9},
        {"an ordinary end point beats a diversion's",
         {{4, 3, 1000, 3000, 3000, 3000}, {9, 47, 3000, 1000, 3050, 3000}}, 3020, 3000, 0, 4},
        {"a vent link's end point is no end hit", {{8, 16, 1000, 1000, 3000, 3000}}, 3000, 3000, 0, 0},
        {"units on other sheets are never hit",
         {{1, 3, 1000, 1000, 1000, 1000, 2}, {2, 47, 1000, 2000, 1000, 1000, 3}}, 1000, 1000, 0, 0},
        {"nothing in reach", {{1, 3, 1000, 1000, 2000, 2000}}, 5000, 5000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session = std::make_unique<Session>(headless.platform());
        MainWindowState& win = session->window;
        // A value no row expects, so the check for 0 on a miss proves that the hit test resets the
        // field.
        win.pickunit = 77;
        place(c.units);
        const HitResult r = at(c.x, c.y);
        EXPECT_EQ(win.hoverunit, c.hover);
        EXPECT_EQ(win.endhitunit, c.endhit);
        EXPECT_FALSE(r.commentended);
        if (c.hover == 0 && c.endhit == 0) {
            EXPECT_FALSE(r.status.has_value()) << "the caller's status stands";
            EXPECT_EQ(win.pickunit, 0);
            EXPECT_FLOAT_EQ(r.x, static_cast<float>(c.x));
            EXPECT_FLOAT_EQ(r.y, static_cast<float>(c.y));
        }
    }
}

// The limit that triggers a correction is not always the value the pointer is moved to. With a
// width of 6000, x = 6010 becomes 5950 but 6000 stays; with a height of 4000, y = 3650 becomes
// 3500 but 3550 stays. A plain clamp to 5950 or 3500 would fail the rows that stay.
TEST_F(HitTest, ThePointerIsKeptInsideTheCanvas) {
    canvas.widthTwips = 6000;
    canvas.heightTwips = 4000;
    const double W = 6000, H = 4000;
    struct Case {
        double x, y, wantx, wanty;
    } cases[] = {
        {W + 10, 1000, W - 50, 1000}, {W, 1000, W, 1000},         {1000, H - 350, 1000, H - 500},
        {1000, H - 450, 1000, H - 450}, {10, 10, 50, 400},         {50, 400, 50, 400},
    };
    // No units are placed, so nothing can snap and the returned point shows the correction alone.
    for (const Case& c : cases) {
        const HitResult r = at(c.x, c.y);
        EXPECT_FLOAT_EQ(r.x, static_cast<float>(c.wantx)) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(r.y, static_cast<float>(c.wanty)) << c.x << ", " << c.y;
    }
}

TEST_F(HitTest, ACommentedMidpointWinsAndEndsTheTest) {
    // Unit 4 runs from (1000, 1000) to (3000, 1000): its midpoint is (2000,
    // 1000), where unit 6 starts. Slots 2 and 5 both name unit 4: the last counts.
    place({{4, 3, 1000, 1000, 3000, 1000}, {6, 3, 2000, 1000, 2000, 3000}});
    session->project.commentowners[2] = 4;
    session->project.commentowners[5] = 4;
    w.drawmode = 0;
    // About 71 from the shared point, so unit 6's start is in reach as well and the comment has to
    // win over it.
    HitResult r = at(2050, 1050);
    EXPECT_TRUE(r.commentended);
    EXPECT_EQ(r.commentslot, 5);
    EXPECT_EQ(w.hoverunit, 4);
    EXPECT_FALSE(r.status.has_value());
    EXPECT_EQ(w.pickunit, 0);
    // A comment hit does not snap: the pointer stays at 2050 instead of moving to the midpoint at
    // 2000.
    EXPECT_FLOAT_EQ(r.x, 2050);

    // 100 from the midpoint is out of reach: unit 6's start point counts.
    r = at(2100, 1000);
    EXPECT_FALSE(r.commentended);
    EXPECT_EQ(w.hoverunit, 6);
    EXPECT_EQ(r.status, 1);

    // Slots owned by 0 or by 401 (a damaged file) never match.
    session->project.commentowners[2] = 0;
    // Record 401 holds the optimisation settings, just past the last unit number, 400.
    session->project.commentowners[5] = 401;
    r = at(2050, 1050);
    EXPECT_FALSE(r.commentended);
    EXPECT_EQ(w.hoverunit, 6);
    EXPECT_EQ(r.status, 1);
}

// One row per line of the snap and status table.
TEST_F(HitTest, SnapStatusAndPointerOfEveryTool) {
    using P = PointerShape;
    // Unit 1: ordinary, start (1000, 1000), end (3000, 1000).
    // Unit 2: vent link, start (1000, 3000), end (3000, 3000).
    const std::vector<Placed> units = {{1, 3, 1000, 1000, 3000, 1000}, {2, 16, 1000, 3000, 3000, 3000}};
    // Hits are tried 50 off the point on both axes, about 71 away, so a snapped result differs
    // from the pointer position. An empty status means the hit test leaves the caller's status
    // alone.
    struct Case {
        const char* what;
        // With the vent tool, layingline 0 looks for the source and 1 for the target. Drawmode 0
        // draws, 1 moves and 2 has lines off; dragstate 1 drags an icon and 2 an end point.
        int activetype, layingline, drawmode, dragstate;
        double x, y;
        std::optional<int> status;
        float snapx, snapy;
        int pick;
        P window;
        // Without a drag, 1 marks an end point picked in move mode and 0 the other outcomes. The 7
        // in the dragging rows is the value seeded before the call.
        int endpointflag;
        bool hidelabel;
    } cases[] = {
        {"vent source at an end point", 16, 0, 0, 0, 3050, 1050, 3, 3000, 1000, 1, P::Move, 0, false},
        {"vent source at a link's end", 16, 0, 0, 0, 3050, 3050, 7, 3000, 3000, 2, P::Move, 0, false},
        {"vent source, nothing", 16, 0, 0, 0, 1050, 1050, std::nullopt, 1050, 1050, 0, P::Default, 0, false},
        {"vent target at a link's start", 16, 1, 0, 0, 1050, 3050, 6, 1000, 3000, 2, P::Move, 0, false},
        {"vent target, nothing", 16, 1, 0, 0, 5000, 5000, -2, 5000, 5000, 0, P::Default, 0, false},
        {"vent target at a start point", 16, 1, 0, 0, 1050, 1050, 9, 1000, 1000, 1, P::Move, 0, false},
        {"link start in move mode", 3, 0, 1, 0, 1050, 3050, 5, 1000, 3000, 2, P::Icon, 0, true},
        {"link end in move mode", 3, 0, 1, 0, 3050, 3050, 5, 3000, 3000, 2, P::Icon, 1, true},
        {"link point in draw mode", 3, 0, 0, 0, 3050, 3050, std::nullopt, 3050, 3050, 0, P::Default, 0, false},
        {"an end point in draw mode", 3, 0, 0, 0, 3050, 1050, -1, 3000, 1000, 1, P::Icon, 0, false},
        {"an end point in move mode", 3, 0, 1, 0, 3050, 1050, 5, 3000, 1000, 1, P::Icon, 1, true},
        {"an end point while dragging", 3, 0, 1, 1, 3050, 1050, -1, 3000, 1000, 1, P::Icon, 7, false},
        {"a link point while dragging", 3, 0, 1, 2, 1050, 3050, -1, 1000, 3000, 2, P::Icon, 7, false},
        {"diversion tool on a start point", 47, 0, 0, 0, 1050, 1050, 2, 1000, 1000, 1, P::Move, 0, false},
        {"diversion tool in move mode", 48, 0, 1, 0, 1050, 1050, 1, 1000, 1000, 1, P::Custom, 0, false},
        {"a start point in draw mode", 3, 0, 0, 0, 1050, 1050, 1, 1000, 1000, 1, P::SizeWE, 0, false},
        {"a start point with lines off", 3, 0, 2, 0, 1050, 1050, 1, 1000, 1000, 1, P::SizeWE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session = std::make_unique<Session>(headless.platform());
        MainWindowState& win = session->window;
        place(units);
        win.activeunittype = static_cast<std::int16_t>(c.activetype);
        win.layingline = static_cast<std::int16_t>(c.layingline);
        win.drawmode = static_cast<std::int16_t>(c.drawmode);
        win.dragstate = static_cast<std::int16_t>(c.dragstate);
        win.endpointflag = 7; // a drag keeps it; otherwise the test sets it
        const HitResult r = at(c.x, c.y);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FLOAT_EQ(r.x, c.snapx);
        EXPECT_FLOAT_EQ(r.y, c.snapy);
        EXPECT_EQ(win.pickunit, c.pick);
        EXPECT_EQ(r.windowpointer, c.window);
        // Follows the mode alone, whatever was hit, unlike the window pointer, which varies by
        // row.
        EXPECT_EQ(r.canvaspointer, c.drawmode == 1 ? P::Custom : P::Default);
        EXPECT_EQ(win.endpointflag, c.endpointflag);
        EXPECT_EQ(r.hidelabel, c.hidelabel);
        // The canvas shows the hit picture on a point to drag, and on a unit
        // in move mode.
        const bool hitpicture = c.hidelabel || (c.status == 1 && c.drawmode == 1);
        EXPECT_EQ(r.canvaspicture, hitpicture ? std::optional<P>(P::HitCursor) : std::nullopt);
    }
}

} // namespace
} // namespace tarven::sheet
