// The sheets: tabs from the titles, the sheet switch, the redraw of the
// sheet shown and the title box, against a window that records what it is
// asked.
#include "platform/headless.h"
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tarven::sheet {
namespace {

using platform::DrawCall;

// A window whose font is 100 twips to the character.
class RecordingWindow : public SheetWindow {
public:
    std::map<int, SheetTab> tabs;
    int startScreenRemoved = 0, editingShown = 0, typeListHidden = 0, boxesShown = 0;
    std::string title;
    ActiveTypeCaptions captions;

    double textWidth(const std::string& text) const override { return 100.0 * static_cast<double>(text.size()); }
    void setTab(int index, const SheetTab& tab) override { tabs[index] = tab; }
    void removeStartScreen() override { ++startScreenRemoved; }
    void showEditingControls() override { ++editingShown; }
    void showActiveTypeBox(const ActiveTypeCaptions& c) override {
        ++boxesShown;
        captions = c;
    }
    void setTitleText(const std::string& text) override { title = text; }
    void hideTypeList() override { ++typeListHidden; }
};

class SheetTest : public ::testing::Test {
protected:
    SheetTest() { session->window.unittypes.assign(55, "type name"); }
    unitrec& unit(int n, int type, int sheet) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = static_cast<std::int16_t>(sheet);
        u.xstart = static_cast<std::int16_t>(20 * n);
        u.ystart = 1000;
        u.xend = static_cast<std::int16_t>(20 * n + 500);
        u.yend = 2000;
        u.endunit = static_cast<std::int16_t>(n);
        return u;
    }
    void setTitle(int s, const std::string& t) { session->project.sysdesc.sheettitle[static_cast<std::size_t>(s)] = t; }
    // The start points of the blue markers drawn, in order: one per unit.
    std::vector<double> drawnUnits() const {
        std::vector<double> xs;
        for (const auto& c : canvas.of(DrawCall::Circle))
            if (c.state.fill == colors::blue && c.args[2] == 50) xs.push_back(c.args[0] / 20);
        return xs;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    SheetDrawing drawing{*session, canvas};
    RecordingWindow window;
    Sheet sheet{*session, drawing, window};
};

TEST_F(SheetTest, TabsTakeTheLabelAfterTheBarOrTheSheetNumber) {
    setTitle(2, "Main plant|Aeration");
    setTitle(3, "Headworks|");
    setTitle(5, "a|b|c   ");
    session->window.currentsheet = 2;
    sheet.highlight();
    ASSERT_EQ(window.tabs.size(), 7u);
    const std::string aeration = "Aeration" + std::string(40 - 19, ' ');
    struct Expect {
        std::string caption;
        double width;
    } expect[] = {
        {"sheet  1", 735},
        {aeration, 800 + 150},                       // the trimmed label's width + 150
        {std::string(30, ' '), 150},                 // "|" as the last character
        {"sheet  4", 735},
        {"b|c" + std::string(35, ' '), 300 + 150},   // after the first "|"
        {"sheet  6", 735},
        {"sheet  7", 735},
    };
    double left = firstTabLeft;
    for (int i = 0; i < 7; ++i) {
        const SheetTab& t = window.tabs[i];
        EXPECT_EQ(t.caption, expect[i].caption) << i;
        EXPECT_EQ(t.width, expect[i].width) << i;
        EXPECT_EQ(t.left, left) << i;
        EXPECT_EQ(t.white, i == 1) << i;
        left += t.width - 5; // neighbours overlap by 5 twips
    }
}

TEST_F(SheetTest, ASheetSwitchShowsTheSheetWithItsTabWhite) {
    unit(1, 12, 1);
    unit(2, 12, 3);
    unit(3, 14, 3);
    unit(4, 0, 3);  // a free record on the sheet
    session->project.units[401] = session->project.units[2]; // the optimisation record, never a unit
    session->project.units[401].sheet = 3;
    unit(400, 12, 3);
    setTitle(3, "Sludge line");
    session->window.shownumbers = 0;
    sheet.Label6Click(2);

    EXPECT_EQ(session->window.currentsheet, 3);
    EXPECT_EQ(session->helpcontext, 533);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(window.tabs[i].white, i == 2) << i;
    EXPECT_EQ(window.startScreenRemoved, 1);
    EXPECT_EQ(window.editingShown, 1);
    EXPECT_GE(window.typeListHidden, 1);
    // The title without the blanks that pad it, so that typing goes on after it.
    EXPECT_EQ(window.title, "Sludge line");
    EXPECT_EQ(window.captions.label10, "edit unit  0");
    // Units 2, 3 and 400 in number order, nothing of the free or the
    // optimisation record.
    EXPECT_EQ(drawnUnits(), (std::vector<double>{2, 3, 400}));
    EXPECT_EQ(canvas.of(DrawCall::Clear).size(), 1u);

    // Indexes beyond the seven tabs change nothing.
    sheet.Label6Click(7);
    sheet.Label6Click(-1);
    EXPECT_EQ(session->window.currentsheet, 3);
}

TEST_F(SheetTest, ClearingTheScreenKeepsTheDrawing) {
    sheet.clearscr();
    EXPECT_EQ(window.startScreenRemoved, 1);
    EXPECT_EQ(window.editingShown, 1);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(SheetTest, EachReceptorDrawsTheNorthArrow) {
    unit(1, 57, 1).cmr = 270;
    unit(2, 57, 1).cmr = 90;
    unit(3, 12, 1);
    sheet.displayupdate();
    int norths = 0;
    for (const auto& t : canvas.of(DrawCall::Text)) {
        if (t.text != " North") continue;
        ++norths;
        // At (6000, 800), size 50: the arrow's text stands at (6050, 550).
        EXPECT_EQ(t.args, (std::vector<double>{6050, 550}));
    }
    EXPECT_EQ(norths, 2);
    EXPECT_EQ(window.boxesShown, 1);
}

TEST_F(SheetTest, TheTitleBoxStoresFortyCharactersAndRefreshesTabsOnABar) {
    session->window.currentsheet = 4;
    sheet.Text1Change("Clarifiers and the long way round to the outfall");
    EXPECT_EQ(session->project.sysdesc.sheettitle[4].str(), "Clarifiers and the long way round to the");
    EXPECT_TRUE(window.tabs.empty()); // no "|": the tabs wait for the next highlight

    sheet.Text1Change("Clarifiers|East");
    EXPECT_EQ(session->project.sysdesc.sheettitle[4].str(), "Clarifiers|East" + std::string(25, ' '));
    ASSERT_EQ(window.tabs.count(scratchTab), 1u);
    EXPECT_EQ(window.tabs[scratchTab].caption, "East");
    EXPECT_EQ(window.tabs[3].caption, "East" + std::string(25, ' '));
    EXPECT_EQ(window.tabs[3].width, 400 + 150);
    EXPECT_TRUE(window.tabs[3].white);
}

} // namespace
} // namespace tarven::sheet
