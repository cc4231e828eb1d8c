// The ready-made treatment trains: the cell macro language, the trains the
// templates build, and the by-product waste of the anaerobic reactor train
// on a compound database the cases write.
#include "walkfixture.h"

#include "core/textutil.h"
#include "core/wastegrid.h"
#include "core/numtext.h"
#include "platform/headless.h"
#include "core/projectfiles.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "session/projectcommands.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <tuple>

using namespace tarven;
using namespace tarven::guidance;

namespace {

class Templates : public tarven::testing::WalkSession {
protected:
    void SetUp() override {
        WalkSession::SetUp();
        walk.load();
        refreshgrid(headlessview().wastegrid, {});
    }
    void choose(int index) {
        headless.messages.answers = {platform::Answer::Yes};
        walk.autoconfigure();
        ASSERT_TRUE(walk.templatelistshown);
        walk.templateclick(index);
        EXPECT_FALSE(walk.templatelistshown);
    }
    WalkThrough walk{session, recording()};
};

TEST(CellMacro, DoubleBlanksAndValuesWithoutClosingBlank) {
    struct Case {
        const char* macro;
        std::vector<std::tuple<int, int, std::string>> cells;
    };
    const Case cases[] = {
        // The value text of "h4  0" is the second blank; the scan goes on with "p4".
        {"g4 0 h4  0 p4 0 ", {{7, 4, "0 "}, {8, 4, " "}, {16, 4, "0 "}}},
        // After ".1" the extra blank is passed over and "c3" read next.
        {"c2 .1  c3 .1 c4 2 ", {{3, 2, ".1 "}, {3, 3, ".1 "}, {3, 4, "2 "}}},
        {"a1 spill_contain. ", {{1, 1, "spill_contain. "}}},
        {"c1 15", {{3, 1, "15"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        std::vector<std::tuple<int, int, std::string>> got;
        for (const MacroCell& cell : cellmacro(c.macro)) got.emplace_back(cell.column, cell.unit, cell.value);
        EXPECT_EQ(got, c.cells);
    }
}

TEST(CellMacro, ColumnMapsByTypeAndStoredMark) {
    Project p;
    p.units[1].type = 30; // treatment map
    p.units[2].type = 3;  // collection map
    for (const char* m : {"b1 7 c1 8 h1 9 s1 6.5 b2 45 c2 .1 g2 2.5 h2 3.5 k2 5000 i2 1 "})
        for (const MacroCell& cell : cellmacro(m)) EXPECT_TRUE(applycell(p, cell));
    EXPECT_FLOAT_EQ(p.units[1].leng, 7);
    EXPECT_FLOAT_EQ(p.units[1].rad, 8);
    EXPECT_FLOAT_EQ(p.units[1].uvent, 9);
    EXPECT_FLOAT_EQ(p.units[1].pH, 6.5f);
    EXPECT_FLOAT_EQ(p.units[2].temp, 45);
    EXPECT_FLOAT_EQ(p.units[2].twastef, 0.1f);
    EXPECT_EQ(p.units[2].open, 2);  // 2.5 to the even neighbour
    EXPECT_EQ(p.units[2].openi, 4); // 3.5 likewise
    EXPECT_FLOAT_EQ(p.units[2].leng, 5000);
    EXPECT_FLOAT_EQ(p.units[2].csecth, 0);

    // A letter without a field still marks the unit stored; unit 0 is no unit.
    p.units[3].type = 5;
    EXPECT_TRUE(applycell(p, cellmacro("j3 4 ")[0]));
    EXPECT_EQ(p.units[3].stat1, 1);
    EXPECT_EQ(p.units[3], [&] {
        unitrec u{};
        u.type = 5;
        u.stat1 = 1;
        return u;
    }());
    EXPECT_FALSE(applycell(p, cellmacro("c0 4 ")[0]));
}

TEST_F(Templates, MunicipalPlantBuildsSixUnitsAndSetsItsAeratedTrench) {
    choose(0);
    const int types[] = {21, 22, 25, 30, 30, 32};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(unit(k).type, types[k - 1]) << k;
        EXPECT_EQ(unit(k).stat1, 1) << k;
    }
    EXPECT_EQ(walk.numbers[5], " 32");
    EXPECT_EQ(walk.numbers[6], "0");
    EXPECT_EQ(unit(7).type, 0);
    EXPECT_FLOAT_EQ(unit(4).rad, 50);
    EXPECT_FLOAT_EQ(unit(4).cmr, 1);
    EXPECT_FLOAT_EQ(unit(4).cmdrop, 2);
    EXPECT_FLOAT_EQ(unit(4).rsv1, 0.05f);
    EXPECT_EQ(std::string(trimright(unit(4).name.str())), "aerated_trench");
    EXPECT_EQ(walk.typelabels[3], "aerated_trench ");
    // Unit 5 of the same type keeps its type's defaults.
    EXPECT_FLOAT_EQ(unit(5).rad, 3);
    EXPECT_EQ(unit(1).waste, 1);
}

TEST_F(Templates, CollectionSystemUsesTheCollectionMap) {
    choose(13);
    const int types[] = {3, 3, 3, 7, 5, 5};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(unit(k).type, types[k - 1]) << k;
    EXPECT_FLOAT_EQ(unit(2).twastef, 0.1f);
    EXPECT_FLOAT_EQ(unit(3).twastef, 0.1f);
    EXPECT_FLOAT_EQ(unit(4).twastef, 2);
    EXPECT_FLOAT_EQ(unit(5).leng, 5000);
    EXPECT_FLOAT_EQ(unit(6).leng, 5000);
    EXPECT_FLOAT_EQ(unit(1).twastef, 3); // its type's default (row 13)
}

TEST_F(Templates, SurfaceBiotreatmentReadsTheBlankValueAsZero) {
    choose(2);
    EXPECT_FLOAT_EQ(unit(4).uvent, 0);
    EXPECT_FLOAT_EQ(unit(4).rsv2, 0);
    EXPECT_FLOAT_EQ(unit(4).cmr, 50);
    EXPECT_FLOAT_EQ(unit(5).uvent, 75);
    EXPECT_FLOAT_EQ(unit(5).rsv2, 0.3f);
    EXPECT_FLOAT_EQ(unit(6).cmr, 3.5f);
}

// On the shipped parameter database: the surface biotreatment train leaves
// the basins' length (and the second basin's width) at 0, and the message
// shown on choosing it names exactly what the user must enter.
// The walk-through on the shipped parameter database; choose(t) takes
// template t through "Auto configure" and keeps only what choosing it said.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.databases.params.openReadOnly(TARVEN_BUILD_DATA_DIR));
        session.loadunittypes();
        refreshgrid(session.headlessview.wastegrid, {});
        walk.load();
    }
    void choose(int t) {
        headless.messages.answers = {platform::Answer::Yes, platform::Answer::Ok};
        walk.autoconfigure();
        headless.messages.shown.clear();
        walk.templateclick(t);
    }
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    WalkThrough walk{session};
};

TEST_F(ShippedTemplates, SurfaceBiotreatmentNamesTheBasinSizesLeftOpen) {
    choose(2);

    // The aerated basins: length, width, depth at parameter positions 3 to 5.
    const auto& u = session.project.units;
    EXPECT_EQ(u[4].type, 26);
    EXPECT_EQ(u[5].type, 28);
    EXPECT_FLOAT_EQ(u[4].rad, 0);
    EXPECT_FLOAT_EQ(u[4].cmr, 50);
    EXPECT_FLOAT_EQ(u[4].cmdrop, 12);
    EXPECT_FLOAT_EQ(u[5].rad, 0);
    EXPECT_FLOAT_EQ(u[5].cmr, 0);
    EXPECT_FLOAT_EQ(u[5].cmdrop, 9);

    ASSERT_EQ(headless.messages.shown.size(), 1u);
    const std::string& said = headless.messages.shown[0].text;
    for (const char* part : {"units 4 and 5", "have no length", "unit 5 has no width", "[Edit properties]",
                             "3 to 5 hours"})
        EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
    EXPECT_EQ(said, std::string(templatedescription(2)));
}

// Every train that leaves a size open says so when it is chosen, naming the
// units and rows to edit; a train whose units compute with their defaults
// and macro values says nothing more. (What the named values give is shown
// on the shipped data by the walk-through's application tests.)
TEST_F(ShippedTemplates, EveryTrainWithASizeLeftOpenNamesIt) {
    const std::map<int, std::vector<const char*>> named = {
        {0, {"units 1 and 2", "unit 5", "rows 1, 2 and 5", "3 to 5 hours"}},
        {1, {"units 1 and 2", "unit 4", "rows 1, 2 and 4", "3 to 5 hours"}},
        {2, {"units 4 and 5", "rows 4 and 5"}},
        {3, {"plan length and width", "packing height", "packing area per volume", "air velocity", "row 1"}},
        {4, {"area (m2)", "evaluation time (days)", "row 2", "keeps all it receives"}},
        {5, {"cell area", "cell depth", "liquid content", "evaluation time (months)", "row 2"}},
        {9, {"length and width", "row 1", "10 to 180 days"}},
        {10, {"units 1 and 2", "filter diameter", "liquid holdup", "air flow through the bed", "row 4"}},
    };
    for (int t = 0; t < 15; ++t) {
        SCOPED_TRACE(t);
        choose(t);
        const auto n = named.find(t);
        if (n == named.end()) {
            EXPECT_TRUE(templatedescription(t).empty());
            for (const auto& m : headless.messages.shown) EXPECT_EQ(m.text.find("[Update]"), std::string::npos);
            continue;
        }
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        const std::string& said = headless.messages.shown[0].text;
        EXPECT_EQ(said, std::string(templatedescription(t)));
        for (const char* part : n->second) EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
    }
}

// Where the project's entered image first differs from the saved one: the
// unit and the byte of its record, or the part past the units.
std::string firstdifference(const Session& s) {
    const auto now = projectimage(s.project, 0, ImageOf::Entries, sheetrows(s.databases.params));
    const auto& was = s.project.savedimage;
    const auto m = std::mismatch(now.begin(), now.end(), was.begin(), was.end());
    const auto at = static_cast<std::size_t>(m.first - now.begin());
    const std::size_t units = static_cast<std::size_t>(s.project.unitcount) * unitrec::recordLength;
    if (at < units)
        return "unit " + std::to_string(at / unitrec::recordLength + 1) + ", byte " +
               std::to_string(at % unitrec::recordLength);
    return "byte " + std::to_string(at - units) + " past the units";
}

// What a calculation leaves in the records of a train is no work of the
// user: every train, given a waste of benzene and marked as saved, counts
// as saved after Update and after the all-compound run of a summary.
TEST_F(ShippedTemplates, ACalculatedTrainCountsAsSaved) {
    for (int t = 0; t < 15; ++t) {
        SCOPED_TRACE(t);
        choose(t);
        walk.setcompleted(1); // the train is built
        Project& p = session.project;
        ASSERT_GT(p.unitcount, 0);
        compoundrec& c = p.compounds[1];
        c.number = 4;
        c.name = fixedText("benzene", 40);
        c.mw = 78.11f;
        c.hl = 0.0055f;
        session.calc.curcompound = c;
        session.calc.compoundindex = 1;
        wasterec& w = p.wastes[1];
        w.name = "process water";
        w.flow = 10;
        w.temp = 25;
        w.conc[1] = 10;
        p.wastecount = std::max<std::int16_t>(p.wastecount, 1);
        markunchanged(session);
        Engine e = session.engine();
        totalcalculate(e);
        EXPECT_FALSE(projectchanged(session)) << "after Update: " << firstdifference(session);
        setsums(e, session.compoundsums, 1, SumsThreads{1});
        EXPECT_FALSE(projectchanged(session)) << "after a summary: " << firstdifference(session);
        p.units[1].name = "edited";
        EXPECT_TRUE(projectchanged(session));
    }
}

TEST_F(Templates, LongNameIsCutInTheUnitButShownWholeOnTheRow) {
    choose(6);
    EXPECT_EQ(unit(1).name.str(), "deisel_5000_ppm_wa");
    EXPECT_EQ(walk.typelabels[0], "deisel_5000_ppm_waste_pile ");
    EXPECT_FLOAT_EQ(unit(1).rad, 15);
    EXPECT_FLOAT_EQ(unit(1).depth, 1400);
}

TEST_F(Templates, EveryTemplateAndNoneGiveUnitOneTheFirstWaste) {
    for (int t = -1; t < 15; ++t) {
        SCOPED_TRACE(t);
        choose(t);
        EXPECT_EQ(unit(1).waste, 1);
    }
}

TEST_F(Templates, SteamStripperTrainVentsUnitTwoThroughItsLink) {
    choose(11);
    walk.setcompleted(1);
    EXPECT_EQ(unit(3).type, 16);
    EXPECT_EQ(unit(3).xstart, unit(2).xstart);
    EXPECT_EQ(unit(2).endunit, 2);
    EXPECT_EQ(unit(3).endunit, 4);
    EXPECT_FLOAT_EQ(unit(2).csecth, 14.7f);
}

TEST_F(Templates, AutoConfigureAnsweredNoHidesTheList) {
    walk.templatelistshown = true;
    headless.messages.answers = {platform::Answer::No};
    walk.autoconfigure();
    EXPECT_FALSE(walk.templatelistshown);
    EXPECT_EQ(headless.messages.shown.back().title, "optional procedure");
    EXPECT_EQ(walk.typelabels[0], std::string(WalkThrough::unknowntype));
}

class ByproductWaste : public Templates {
protected:
    void SetUp() override {
        Templates::SetUp();
        CompoundDatabases& db = session.databases.compounds;
        for (const char* f : {"master.ch7", "masterLKS.ch7"}) std::ofstream(dir.file(f), std::ios::binary);
        ASSERT_TRUE(db.openFiles(dir.path()));
        for (long r : {499L, 500L, 634L, 637L}) {
            compoundrec c;
            c.name = "compound at " + std::to_string(r);
            ASSERT_TRUE(db.writeMaster(r, c));
        }
        session.project.wastes[1].flow = 4;
    }
    void existing(int n) {
        for (int k = 1; k <= n; ++k) {
            session.project.compounds[static_cast<std::size_t>(k)].name = "present " + std::to_string(k);
            headlessview().compoundlist.append("present " + std::to_string(k));
        }
    }
};

TEST_F(ByproductWaste, FourCompoundsFollowThoseAlreadyInTheProject) {
    existing(3);
    choose(14);
    const wasterec& w = session.project.wastes[6];
    EXPECT_EQ(std::string(trimright(w.name.str())), "an. by-products");
    EXPECT_FLOAT_EQ(w.temp, 45);
    EXPECT_FLOAT_EQ(w.flow, 2);
    EXPECT_GE(session.project.wastecount, 6);
    const long records[] = {634, 637, 500, 499};
    const float ppm[] = {1000, 100, 40, 30};
    ASSERT_EQ(headlessview().compoundlist.count(), 7);
    for (int i = 0; i < 4; ++i) {
        const int k = 4 + i;
        const std::string name = "compound at " + std::to_string(records[i]);
        EXPECT_EQ(std::string(trimright(session.project.compounds[static_cast<std::size_t>(k)].name)), name);
        EXPECT_EQ(std::string(trimright(headlessview().compoundlist.item(k - 1))), name);
        EXPECT_EQ(std::string(trimright(headlessview().wastegrid.text(10 + k, 0))), name);
        EXPECT_FLOAT_EQ(w.conc[static_cast<std::size_t>(k)], ppm[i]);
        EXPECT_EQ(headlessview().wastegrid.text(10 + k, 6), numtext(ppm[i]));
    }
    EXPECT_EQ(std::string(trimright(headlessview().wastegrid.text(1, 6))), "an. by-products");
    EXPECT_EQ(unit(2).waste, 6);
    EXPECT_EQ(unit(1).waste, 1);
    EXPECT_EQ(unit(3).name.str().substr(0, 11), "anaer_react");
    EXPECT_FLOAT_EQ(unit(3).leng, 45);
}

TEST_F(ByproductWaste, WasteOneWithoutFlowGivesOneLitrePerSecond) {
    session.project.wastes[1].flow = 0;
    choose(14);
    EXPECT_FLOAT_EQ(session.project.wastes[6].flow, 1);
}

TEST_F(ByproductWaste, BlankRecordIsLeftOutAndNamed) {
    ASSERT_TRUE(session.databases.compounds.writeMaster(634, compoundrec{}));
    choose(14);
    ASSERT_EQ(headlessview().compoundlist.count(), 3);
    EXPECT_EQ(std::string(trimright(session.project.compounds[1].name)), "compound at 637");
    EXPECT_FLOAT_EQ(session.project.wastes[6].conc[1], 100);
    EXPECT_FLOAT_EQ(session.project.wastes[6].conc[3], 30);
    EXPECT_NE(headless.messages.shown.back().text.find("634"), std::string::npos);
}

TEST_F(ByproductWaste, NoneAddedWithoutFourFreePlaces) {
    existing(97);
    choose(14);
    EXPECT_EQ(headlessview().compoundlist.count(), 97);
    EXPECT_FLOAT_EQ(session.project.wastes[6].conc[98], 0);
    EXPECT_NE(headless.messages.shown.back().text.find("none was added"), std::string::npos);
    existing(0);
}

} // namespace
