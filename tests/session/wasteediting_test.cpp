// Waste editing on the headless main window: entering it, the read-back of
// every column, the double click on a compound, the waste list.
#include "session/wasteediting.h"

#include "core/wastegrid.h"
#include "sessionfixture.h"

#include <algorithm>

namespace tarven {
namespace {

class WasteEditing : public testing::SessionTest {
protected:
    void SetUp() override {
        testing::SessionTest::SetUp();
        for (int k = 1; k <= 3; ++k) {
            s->project.compounds[k] = testing::sampleCompound(k, static_cast<std::int16_t>(k + 10));
            view().compoundlist.append(s->project.compounds[k].name);
        }
        rebuildwastegrid(*s);
    }
    platform::TableGrid& grid() { return view().wastegrid; }
};

TEST_F(WasteEditing, EnteringShowsTheGridAtTheFirstFlow) {
    cmdeditwaste(*s);
    EXPECT_TRUE(view().wasteediting);
    EXPECT_TRUE(grid().visible());
    EXPECT_EQ(grid().row(), 7);
    EXPECT_EQ(grid().col(), 1);
    EXPECT_EQ(s->helpcontext, 522);
    EXPECT_EQ(s->project.sumsvalid, 0);

    wastehelp(*s);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 543);
}

TEST_F(WasteEditing, TheSpareWastesShowOnlyWhenWaste99IsAStream) {
    for (int w = 80; w <= 99; ++w) s->project.wastes[w] = testing::sampleWaste(w);
    s->project.wastes[99].code = "VOC";
    cmdeditwaste(*s);
    for (int w = 80; w <= 99; ++w) EXPECT_EQ(grid().text(1, w), s->project.wastes[w].name.str()) << w;
    EXPECT_EQ(grid().text(1, 79), "");

    rebuildwastegrid(*s);
    s->project.wastes[99].code = "VOD";
    cmdeditwaste(*s);
    for (int w = 80; w <= 99; ++w)
        for (int r = 1; r <= 110; ++r) ASSERT_EQ(grid().text(r, w), "") << w << " " << r;
}

TEST_F(WasteEditing, ReturningStoresEveryColumnAndTheCount) {
    Project& p = s->project;
    for (int w = 1; w <= 100; ++w) p.wastes[w] = testing::sampleWaste(w); // what the grid no longer shows goes
    p.wastecount = 4;
    cmdeditwaste(*s);
    grid().setText(1, 3, "third");
    grid().setText(7, 3, "12");
    grid().setText(6, 3, "");
    grid().setText(13, 3, "0.5");
    grid().setCurrentCell(13, 3);
    returnfromwasteedit(*s);

    EXPECT_EQ(p.wastecount, 100);
    EXPECT_EQ(p.wastes[3].name.trimmed(), "third");
    EXPECT_EQ(p.wastes[3].flow, 12.0f);
    EXPECT_EQ(p.wastes[3].temp, 0.0f);
    EXPECT_EQ(p.wastes[3].conc[3], 0.5f);
    EXPECT_EQ(p.wastes[3].dropfraction, 0.125f); // the grid does not hold these
    EXPECT_EQ(p.wastes[3].spare, -9.5f);
    for (int w : {1, 2, 50, 100}) {
        EXPECT_EQ(p.wastes[w].name.trimmed(), "") << w;
        EXPECT_EQ(p.wastes[w].flow, 0.0f) << w;
        EXPECT_EQ(p.wastes[w].spare, -9.5f) << w;
    }
    EXPECT_EQ(p.needupdate, 1);
    EXPECT_EQ(p.compoundchanged, 1);
    EXPECT_FALSE(view().wasteediting);
    EXPECT_EQ(view().activewastelabel, " 3");
    EXPECT_EQ(view().wastelist.item(2), "waste  3 third");

    // The progress display shows per cent by waste and goes at the end.
    const auto& log = s->headlesswindow.log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "show");
    EXPECT_NE(std::find(log.begin(), log.end(), "text:wastes update"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "width:3000"), log.end());
    EXPECT_EQ(log.back(), "hide");

    // The walk-through waits for the end of waste editing: it is asked back.
    s->window.walkwastereturn = 1;
    view().available = {SubWindow::WalkThrough};
    returnfromwasteedit(*s);
    EXPECT_EQ(view().opened, std::vector<SubWindow>{SubWindow::WalkThrough});
}

// A cell the wastes cannot hold keeps the grid open: the message names each
// refused cell by its waste and row, and no waste is stored.
TEST_F(WasteEditing, ACellTheWasteCannotHoldKeepsTheGridOpenAndStoresNothing) {
    Project& p = s->project;
    for (int w = 1; w <= 100; ++w) p.wastes[w] = testing::sampleWaste(w);
    const std::vector<wasterec> before(p.wastes.begin(), p.wastes.end());
    p.wastecount = 4;
    cmdeditwaste(*s);
    grid().setText(1, 3, "third");
    grid().setText(7, 3, "12abc");
    grid().setText(7, 4, "1e21");
    returnfromwasteedit(*s);
    EXPECT_TRUE(view().wasteediting);
    EXPECT_EQ(std::vector<wasterec>(p.wastes.begin(), p.wastes.end()), before);
    EXPECT_EQ(p.wastecount, 4);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "waste 3: field flow (l/s) text \"12abc\" is not a number\n"
              "waste 4: field flow (l/s) value 1e21 is above 1e+20 L/s\n"
              "Nothing was stored: correct the cells and return again.");
    // Mended, the return stores them; the flow range's end as the record holds it.
    grid().setText(7, 3, "12");
    grid().setText(7, 4, "1e20");
    returnfromwasteedit(*s);
    EXPECT_FALSE(view().wasteediting);
    EXPECT_EQ(p.wastes[3].flow, 12.0f);
    EXPECT_EQ(p.wastes[4].flow, 1e20f);
    EXPECT_EQ(p.wastes[3].name.trimmed(), "third");
}

TEST_F(WasteEditing, ADoubleClickOnACompoundRowChoosesItAndEndsEditing) {
    cmdeditwaste(*s);
    grid().setText(7, 1, "3");
    struct Case {
        int row, col;
        bool chooses;
    } cases[] = {{14, 1, false}, {12, 2, false}, {10, 1, false}, {112, 1, false}, {12, 1, true}};
    for (const Case& c : cases) {
        grid().setCurrentCell(c.row, c.col);
        griddblclick(*s);
        EXPECT_EQ(view().wasteediting, !c.chooses) << c.row << " " << c.col;
    }
    EXPECT_EQ(s->calc.compoundindex, 2);
    EXPECT_EQ(s->calc.mixture.mixcompoundindex[1], 2);
    EXPECT_EQ(s->calc.curcompound, s->project.compounds[2]);
    EXPECT_EQ(view().compoundlist.selected, 1);
    EXPECT_EQ(s->window.compoundcaption, s->project.compounds[2].name);
    EXPECT_EQ(s->project.wastes[1].flow, 3.0f); // the grid was read back
    EXPECT_EQ(s->project.needupdate, 1);
}

TEST_F(WasteEditing, TheWasteListGivesTheSelectedUnitItsInlet) {
    s->project.units[5].type = 3;
    s->project.units[5].waste = 9;
    s->project.units[5].waste3 = 9;
    s->window.selectedunit = 5;

    wasteinletbutton(*s, 2);
    EXPECT_TRUE(view().wastelist.shown);
    EXPECT_EQ(s->window.wasteslot, 2);
    view().wastelist.select(6);
    wastelistclick(*s);
    EXPECT_EQ(s->project.units[5].waste3, 7);
    EXPECT_FALSE(view().wastelist.shown);
    EXPECT_EQ(view().popuphides, 1);

    wasteinletbutton(*s, 0);
    view().wastelist.selected = -1;
    wastelistclick(*s);
    EXPECT_EQ(s->project.units[5].waste, 0);
    EXPECT_EQ(s->project.needupdate, 1);

    // No unit selected, or one past the units: nothing is written.
    const auto units = s->project.units;
    for (int unit : {0, 401, -3}) {
        s->window.selectedunit = static_cast<std::int16_t>(unit);
        view().wastelist.select(1);
        wastelistclick(*s);
    }
    EXPECT_EQ(s->project.units, units);
}

} // namespace
} // namespace tarven
