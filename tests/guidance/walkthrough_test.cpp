// The walk-through without its window: the number check, the train built on
// sheet 1 and cleared again, the waste inlets, the property editors it opens,
// the ready-made trains with their cell macros and the by-product waste.
#include "walkfixture.h"

#include "core/mapposition.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"

#include <filesystem>

using namespace tarven;
using namespace tarven::guidance;
using tarven::testing::typecaption;

namespace {

class Walk : public tarven::testing::WalkSession {
protected:
    void SetUp() override {
        WalkSession::SetUp();
        walk.load();
    }
    WalkThrough walk{session, recording()};
};

TEST_F(Walk, LoadListsTemplatesAndTheUntrimmedTypeCaptions) {
    ASSERT_EQ(walk.templatelist.size(), 15u);
    EXPECT_EQ(walk.templatelist[0], "Municipal plant");
    EXPECT_EQ(walk.templatelist[14], "Closed and vented anaerobic reactor");
    ASSERT_EQ(walk.typelist.size(), 50u);
    EXPECT_EQ(walk.typelist[0], "no unit");
    EXPECT_EQ(walk.typelist[21].size(), 40u);
    EXPECT_EQ(walk.typelist[21].substr(0, typecaption(21).size()), typecaption(21));
    EXPECT_FALSE(walk.typelistshown);
}

TEST_F(Walk, NumberCheckStoresTheTypeWithItsDefaultsOnce) {
    walk.setnumber(0, " 21");
    EXPECT_EQ(std::string(trimright(walk.typelabels[0])), typecaption(21));
    // Type 21 takes the treatment layout: rows 12, 13, 14 into leng, rad, cmr.
    EXPECT_EQ(unit(1).type, 21);
    EXPECT_EQ(unit(1).stat1, 1);
    EXPECT_FLOAT_EQ(unit(1).leng, 2);
    EXPECT_FLOAT_EQ(unit(1).rad, 3);
    EXPECT_FLOAT_EQ(unit(1).rsv4, 18);
    // The name row holds the type's name cut to 18, the last row the list's
    // nineteenth default (neither keeps a stale text).
    EXPECT_EQ(std::string(trimright(unit(1).name.str())), typecaption(21).substr(0, 18));
    EXPECT_FLOAT_EQ(unit(1).pH, 19);

    // Typing on: "2" then "21" leaves a unit of type 21 in its own layout.
    unit(2) = unit(0);
    walk.setnumber(1, "2");
    EXPECT_EQ(unit(2).type, 2);
    EXPECT_FLOAT_EQ(unit(2).leng, 11); // the collection layout: row 21
    walk.setnumber(1, "21");
    EXPECT_EQ(unit(2).type, 21);
    EXPECT_FLOAT_EQ(unit(2).leng, 2);

    // A unit whose parameters were edited keeps them and its type.
    walk.editproperties(0);
    unit(1).rad = 77;
    walk.setnumber(0, " 22");
    EXPECT_EQ(std::string(trimright(walk.typelabels[0])), typecaption(22));
    EXPECT_EQ(unit(1).type, 21);
    EXPECT_FLOAT_EQ(unit(1).rad, 77);
    // So does a unit stored before the walk-through saw it.
    unit(3).stat1 = 1;
    unit(3).type = 44;
    walk.setnumber(2, " 22");
    EXPECT_EQ(unit(3).type, 44);
}

TEST_F(Walk, TypesSixteenToNineteenAreStoredInTheLayoutTheyAreReadIn) {
    // Collection elements (below 16) take rows 12, 13 as temp and twastef;
    // types 16 to 19 are read back in the treatment layout.
    struct Case {
        int type;
        float leng, temp;
    };
    for (const Case& c : {Case{3, 11, 2}, Case{16, 2, 0}, Case{18, 2, 0}, Case{19, 2, 0}, Case{21, 2, 2}}) {
        SCOPED_TRACE(c.type);
        unit(1) = unit(0);
        walk.setnumber(0, "0");
        walk.setnumber(0, std::to_string(c.type));
        EXPECT_EQ(unit(1).type, c.type);
        EXPECT_FLOAT_EQ(unit(1).leng, c.leng);
        EXPECT_FLOAT_EQ(unit(1).temp, c.temp);
    }
}

TEST_F(Walk, NumbersOutsideTheTypesAndNoUnit) {
    walk.setnumber(2, "50");
    EXPECT_EQ(walk.numbers[2], "0");
    EXPECT_EQ(walk.typelabels[2], "the number must be 1 through 49");
    walk.setnumber(2, "-1");
    EXPECT_EQ(walk.typelabels[2], "the number must be 1 through 49");
    EXPECT_EQ(unit(3).stat1, 0);

    walk.setnumber(4, " 5");
    walk.labelpressed(4);
    EXPECT_TRUE(walk.typelistshown);
    walk.typelistclick(0); // "no unit"
    EXPECT_EQ(walk.numbers[4], " 0");
    EXPECT_EQ(walk.typelabels[4], "");
    EXPECT_FALSE(walk.typelistshown);

    walk.labelpressed(6);
    walk.typelistclick(32);
    EXPECT_EQ(walk.numbers[6], " 32");
    EXPECT_EQ(unit(7).type, 32);
}

TEST_F(Walk, TrainLeavesAGapForAnEmptyRowAndEndsInAnExitStub) {
    walk.setnumber(0, " 21");
    walk.setnumber(1, " 22");
    walk.setnumber(3, " 32");
    session.project.unitcount = 7;
    walk.setcompleted(1);

    const unitrec& map = session.project.unittemplates[1];
    EXPECT_EQ(std::vector<int>({map.xstart, map.ystart, map.split1, map.split2}), std::vector<int>({33, 36, 1000, 1000}));
    EXPECT_EQ(session.project.unitcount, 3);
    // W = 8775, H = 5895 twips: a tenth is 877.5, half the height 2947.5 (halves go to even).
    const int xs[] = {878, 1755, 3510};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(unit(k).sheet, 1);
        EXPECT_EQ(unit(k).xstart, xs[k - 1]);
        EXPECT_EQ(unit(k).ystart, 2948);
        EXPECT_EQ(unit(k).startunit, k - 1);
        EXPECT_EQ(unit(k).stat1, 1);
    }
    EXPECT_EQ(unit(1).endunit, 2);
    EXPECT_EQ(unit(1).xend, 1755);
    EXPECT_EQ(unit(2).endunit, 3);
    EXPECT_EQ(unit(2).xend, 3510);
    EXPECT_EQ(unit(3).endunit, 3);
    EXPECT_EQ(unit(3).xend, 3510 + 500);
    EXPECT_EQ(unit(3).yend, 2948);
    EXPECT_EQ(unit(3).type, 32);
    EXPECT_TRUE(walk.builtshown);
}

TEST_F(Walk, VentLinkStartsAtTheUnitBeforeWhichBecomesAnExit) {
    walk.setnumber(0, " 21");
    walk.setnumber(1, " 22");
    walk.setnumber(2, " 16");
    WalkThrough::Hooks h = recording();
    h.sheetextent = [] { return std::pair{10000.0, 6000.0}; };
    WalkThrough sized(session, h);
    sized.numbers = walk.numbers;
    sized.setcompleted(1);
    EXPECT_EQ(unit(3).type, 16);
    EXPECT_EQ(unit(3).xstart, unit(2).xstart);
    EXPECT_EQ(unit(3).ystart, 3000);
    EXPECT_EQ(unit(3).xend, 2000 + 500);
    EXPECT_EQ(unit(2).endunit, 2);
    EXPECT_EQ(unit(2).xend, 3000); // where unit 3 stood before the link took unit 2's start
    EXPECT_EQ(unit(2).yend, 3000 + 300);
}

TEST_F(Walk, UncheckingClearsTheTrainAndCheckingRebuildsItFromTheRows) {
    walk.setnumber(0, " 21");
    walk.setnumber(1, " 22");
    walk.setcompleted(1);
    // Units beyond the train, one linked into it.
    session.project.unitcount = 12;
    unit(12).type = 5;
    unit(12).endunit = 2;
    unit(12).startunit = 1;

    walk.setcompleted(0);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(unit(k), unit(0)) << k;
    EXPECT_EQ(session.project.unitcount, 12);
    EXPECT_EQ(unit(12).endunit, 0);
    EXPECT_EQ(unit(12).startunit, 0);

    unit(12) = unit(0);
    walk.setcompleted(2); // greyed: nothing
    EXPECT_EQ(session.project.unitcount, 12);
    walk.setcompleted(0);
    EXPECT_EQ(session.project.unitcount, 0);

    // The texts of the last number check (type 22's) go into every unit.
    walk.setcompleted(1);
    EXPECT_EQ(session.project.unitcount, 2);
    EXPECT_EQ(unit(1).type, 21);
    EXPECT_EQ(unit(2).type, 22);
    EXPECT_EQ(std::string(trimright(unit(1).name.str())), typecaption(22).substr(0, 18));
    EXPECT_EQ(unit(1).endunit, 2);
}

TEST_F(Walk, BuildingSelectsTheFirstCompoundOnlyWhenThereIsOne) {
    session.calc.curcompound.name = "current";
    walk.setnumber(0, " 21");
    walk.setcompleted(1);
    EXPECT_EQ(session.calc.curcompound.name, "current");
    EXPECT_EQ(headlessview().compoundlist.selected, -1);

    session.project.compounds[1].name = "benzene";
    headlessview().compoundlist.append("benzene");
    walk.setcompleted(1);
    EXPECT_EQ(session.calc.curcompound.name, "benzene");
    EXPECT_EQ(session.calc.compoundindex, 1);
    EXPECT_EQ(headlessview().compoundlist.selected, 0);
    EXPECT_EQ(session.window.compoundcaption, "benzene");
}

TEST_F(Walk, WasteButtonFillsTheFirstFreeOfThreeInlets) {
    refreshgrid(headlessview().wastegrid, {});
    for (int pick : {3, 0, 6, 8}) {
        walk.wastebutton(2);
        ASSERT_TRUE(walk.wastelistshown);
        ASSERT_EQ(walk.wastelist.size(), 100u);
        EXPECT_EQ(walk.wastelist, wastelistitems(headlessview().wastegrid));
        walk.wastelistclick(pick);
        EXPECT_FALSE(walk.wastelistshown);
    }
    EXPECT_EQ(unit(3).waste, 4);
    EXPECT_EQ(unit(3).waste2, 1);
    EXPECT_EQ(unit(3).waste3, 7);
}

TEST_F(Walk, EditPropertiesOpensTheEditorOfTheRowsType) {
    struct Case {
        int row;
        const char* number;
        bool sheet;
        unitinput::UnitEditor window;
    };
    using E = unitinput::UnitEditor;
    for (const Case& c : {Case{0, " 21", true, E::None}, Case{1, " 18", false, E::Condenser},
                          Case{2, " 17", false, E::AirStripper}, Case{3, " 19", false, E::SteamStripper},
                          Case{4, " 37", false, E::AirStripper}, Case{5, " 3", true, E::None}}) {
        SCOPED_TRACE(c.number);
        sheets.clear();
        unitwindows.clear();
        session.project.sumsvalid = 2;
        walk.setnumber(c.row, c.number);
        walk.editproperties(c.row);
        EXPECT_EQ(session.window.selectedunit, c.row + 1);
        EXPECT_EQ(session.project.sumsvalid, 0);
        if (c.sheet) {
            ASSERT_EQ(sheets.size(), 1u);
            EXPECT_TRUE(unitwindows.empty());
            const int t = std::stoi(c.number);
            EXPECT_EQ(sheets[0].caption, typecaption(t) + "  (no.  " + std::to_string(c.row + 1) + ")");
            EXPECT_EQ(sheets[0].count, 19);
            EXPECT_EQ(session.propdialog.propmode, t < 16 ? 9 : 11);
            EXPECT_EQ(session.propdialog.proppurpose, 20);
            EXPECT_EQ(session.calc.workunit.type, t);
        } else {
            EXPECT_TRUE(sheets.empty());
            ASSERT_EQ(unitwindows.size(), 1u);
            EXPECT_EQ(unitwindows[0], std::pair(c.window, c.row + 1));
        }
    }
    // A row without a type opens nothing.
    sheets.clear();
    unitwindows.clear();
    walk.editproperties(8);
    EXPECT_TRUE(sheets.empty());
    EXPECT_TRUE(unitwindows.empty());
    EXPECT_EQ(session.propdialog.proppurpose, 20);
}

TEST_F(Walk, EditDefaultsOpensBothGeneralSheetsWithoutTouchingTheSums) {
    session.project.sumsvalid = 2;
    walk.editdefaults(0);
    walk.editdefaults(1);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].caption, "general defaults");
    EXPECT_EQ(sheets[0].count, 20);
    EXPECT_EQ(sheets[1].caption, "general defaults 2");
    EXPECT_EQ(sheets[1].count, 11); // all eleven settings of set 2
    EXPECT_EQ(session.propdialog.propmode, 16);
    EXPECT_EQ(session.project.sumsvalid, 2);
}

TEST_F(Walk, WasteEditingReturnsToTheWalkThrough) {
    walk.go(1);
    EXPECT_TRUE(headlessview().wasteediting);
    EXPECT_EQ(headlessview().editcontrols, WasteEditControls::WalkThrough);
    EXPECT_EQ(session.window.walkwastereturn, 1);
    EXPECT_EQ(mainshown, 1);
    returnfromwasteedit(session);
    EXPECT_EQ(headlessview().opened, std::vector<SubWindow>{SubWindow::WalkThrough});

    walk.go(0);
    EXPECT_EQ(headlessview().opened.back(), SubWindow::CompoundSelection);

    walk.view();
    EXPECT_EQ(session.window.redrawpending, 1);
    EXPECT_EQ(session.window.walkwastereturn, 0);
    EXPECT_EQ(closed, 1);
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text.substr(0, 35), "First select the compound of intere");
}

// Waste editing opens at waste 1 (its flow) wherever the grid was left:
// writing a waste leaves the grid's current cell at the bottom of its column.
TEST_F(Walk, WasteEditingOpensAtWasteOne) {
    refreshgrid(headlessview().wastegrid, {});
    showwaste(session.project, headlessview().wastegrid, byproductWaste);
    ASSERT_EQ(headlessview().wastegrid.col(), byproductWaste);
    walk.go(1);
    EXPECT_EQ(headlessview().wastegrid.row(), wasteGridFlowRow);
    EXPECT_EQ(headlessview().wastegrid.col(), 1);
}

// Once the units the walk-through started on are let go of (a new, loaded
// or imported project: releaseunits), every row and every command that
// writes the project says so, closes the window and changes nothing; the
// end of waste editing does not bring the walk-through back.
TEST_F(Walk, AnotherProjectEndsTheRows) {
    const struct {
        const char* what;
        void (*act)(WalkThrough&);
    } actions[] = {
        {"number", [](WalkThrough& w) { w.setnumber(0, " 21"); }},
        {"type list", [](WalkThrough& w) { w.labelpressed(1); w.typelistclick(21); }},
        {"edit properties", [](WalkThrough& w) { w.editproperties(0); }},
        {"waste", [](WalkThrough& w) { w.wastebutton(0); w.wastelistclick(2); }},
        {"template", [](WalkThrough& w) { w.templateclick(0); }},
        {"auto configure", [](WalkThrough& w) { w.autoconfigure(); }},
        {"completed", [](WalkThrough& w) { w.setcompleted(1); }},
        {"uncompleted", [](WalkThrough& w) { w.setcompleted(0); }},
        {"save", [](WalkThrough& w) { w.save(); }},
        {"wastes", [](WalkThrough& w) { w.go(1); }},
    };
    refreshgrid(headlessview().wastegrid, {});
    for (const auto& a : actions) {
        SCOPED_TRACE(a.what);
        WalkThrough w(session, recording());
        w.load();
        w.setnumber(0, " 21");
        w.setnumber(1, " 22");
        // The project loaded while the walk-through stands: manhole 1 takes
        // waste 1, a 40 L/s sewage.
        session.project.unitcount = 3;
        for (int k = 1; k <= 3; ++k) {
            unit(k) = unitrec{};
            unit(k).type = 5;
            unit(k).stat1 = 1;
            unit(k).endunit = static_cast<std::int16_t>(k == 3 ? 3 : k + 1);
        }
        unit(1).waste = 1;
        session.window.walkwastereturn = 1;
        releaseunits(session);
        EXPECT_EQ(session.window.walkwastereturn, 0);
        const Project before = session.project;
        closed = 0;
        headless.messages.shown.clear();
        headless.messages.answers = {platform::Answer::Yes};
        a.act(w);
        for (int k = 1; k <= walkRows; ++k) {
            EXPECT_EQ(unit(k).type, before.units[static_cast<std::size_t>(k)].type) << k;
            EXPECT_EQ(unit(k).waste, before.units[static_cast<std::size_t>(k)].waste) << k;
            EXPECT_EQ(unit(k).endunit, before.units[static_cast<std::size_t>(k)].endunit) << k;
        }
        EXPECT_EQ(session.project.unitcount, 3);
        EXPECT_FALSE(std::filesystem::exists(session.databases.workfolder + "my project.wwd"));
        EXPECT_EQ(session.window.walkwastereturn, 0);
        EXPECT_FALSE(headlessview().wasteediting);
        EXPECT_GE(closed, 1);
        ASSERT_FALSE(headless.messages.shown.empty());
        EXPECT_EQ(headless.messages.shown[0].text, WalkThrough::endedtext);
    }
}

// The save writes a set that loads under the typed name and says where, or
// writes nothing and says why: no unit made yet (a set holding nothing), an
// empty name, a name naming another folder.
TEST_F(Walk, SaveWritesASetThatLoadsOrSaysWhyNot) {
    struct Case {
        const char* what;
        bool built;
        const char* name;
        const char* says; // the message's start
        const char* file; // the set written, in the work folder; empty: none
    };
    const Case cases[] = {
        {"saved", true, " first plant ", "The project was saved as ", "first plant.wwd"},
        {"no unit made", false, "walk", "The project was not saved: the walk-through has made no unit", ""},
        {"empty name", true, "  ", "The project was not saved: the name box on the left is empty", ""},
        {"another folder", true, "../walk", "The project was not saved: \"../walk\" names no file of the work folder",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.messages.shown.clear();
        walk.setcompleted(0);
        if (c.built) {
            // An exposed waste: the fixture's defaults (row r holds r) lie
            // within its rows' ranges but for the pH of row 19, given a pH
            // here, so the save takes the unit.
            walk.setnumber(0, " 35");
            walk.setcompleted(1);
            unit(1).pH = 7;
        }
        walk.projectname = c.name;
        walk.save();
        ASSERT_FALSE(headless.messages.shown.empty());
        EXPECT_EQ(headless.messages.shown.back().text.rfind(c.says, 0), 0u) << headless.messages.shown.back().text;
        const std::string work = session.databases.workfolder;
        EXPECT_FALSE(std::filesystem::exists(work + "walk.wwd"));
        EXPECT_FALSE(std::filesystem::exists(work + "../walk.wwd"));
        if (std::string(c.file).empty()) continue;
        // The set loads, with the unit the walk-through made.
        Session loaded(headless.platform());
        loaded.databases.datafolder = session.databases.datafolder;
        loaded.databases.workfolder = work;
        ASSERT_TRUE(loaded.databases.params.open(loaded.databases.datafolder));
        loaded.loadunittypes();
        loaded.project.loadname = work + c.file;
        loaded.project.loadbyname = 1;
        ASSERT_TRUE(cmdload(loaded)) << headless.messages.shown.back().text;
        EXPECT_EQ(loaded.project.unitcount, 1);
        EXPECT_EQ(loaded.project.units[1].type, 35);
        std::filesystem::remove(work + c.file);
    }
}

TEST_F(Walk, WalkThroughCommandClearsTheProjectOnlyOnYes) {
    session.project.unitcount = 3;
    unit(2).type = 21;
    headless.messages.answers = {platform::Answer::No};
    EXPECT_FALSE(cmdwalk(session));
    EXPECT_EQ(session.project.unitcount, 3);
    EXPECT_EQ(headless.messages.shown.back().buttons, platform::Buttons::YesNo);

    headless.messages.answers = {platform::Answer::Yes};
    EXPECT_TRUE(cmdwalk(session));
    EXPECT_EQ(session.project.unitcount, 0);
    EXPECT_EQ(unit(2).type, 0);
}

} // namespace
