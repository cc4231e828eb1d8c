// Receptor units: the concentration that the emitting units cause at a
// receptor, its source table and compound table, and the receptor step of
// the calculation road. Numbers from receptor_reference.py.
#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/dispatch.h"
#include "engine/enginefixture.h"
#include "estimation/dispersiontable.h"
#include "livestock/receptor.h"
#include "livestock/register.h"
#include "support/publishedspread.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;
using tarven::testing::makeWorld;
using tarven::testing::TempDir;

namespace {

// The fixture table of the cases (not published data): sigma-y = AY[K] x,
// sigma-z = AZ[K] x, or sigma-z held at 5000 m.
class FixtureSpread : public PlumeSpread {
public:
    bool capped = false;
    mutable std::vector<std::pair<double, int>> calls;
    void dispersion(double x, int k, double& sy, double& sz) const override {
        static constexpr double ay[7] = {0, 0.22, 0.16, 0.11, 0.08, 0.06, 0.04};
        static constexpr double az[7] = {0, 0.20, 0.12, 0.08, 0.06, 0.03, 0.016};
        calls.emplace_back(x, k);
        sy = ay[k] * x;
        sz = capped ? 5000 : az[k] * x;
    }
};

// System sums held in memory: the units of the columns and the rates of
// each compound by column.
class StoredColumns : public EmissionColumns {
public:
    std::vector<int> units;
    std::map<int, std::vector<double>> rates;
    int refreshed = 0;
    int refreshcount = -1;
    void refresh(int count) override {
        ++refreshed;
        refreshcount = count;
    }
    int columns() const override { return static_cast<int>(units.size()); }
    int unit(int column) const override { return units[static_cast<std::size_t>(column - 1)]; }
    double rate(int compound, int column) const override {
        auto it = rates.find(compound);
        return it == rates.end() ? 0 : it->second[static_cast<std::size_t>(column - 1)];
    }
};

// A line of texts starting at 1-based columns, as the report shows it once
// its tabs are removed.
std::string at(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string line;
    for (const auto& [column, text] : texts) {
        const std::size_t p = static_cast<std::size_t>(column - 1);
        if (line.size() < p + text.size()) line.resize(p + text.size(), ' ');
        line.replace(p, text.size(), text);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The word of a shown line that starts at a 1-based column.
std::string wordat(const std::string& line, int column) {
    const std::size_t p = static_cast<std::size_t>(column - 1);
    if (p >= line.size()) return {};
    return line.substr(p, line.find(' ', p) - p);
}

std::string shown(std::string line) {
    std::erase(line, '\t');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The cases' world: sheet 1 has its corner at 1 deg 0' 0" and spans 8775 x
// 5895 m, so a twip is a metre; the receptor is unit 3, a fence 500 m east
// of the lagoon (unit 1) and the pit (unit 2), the wind blowing east.
struct ReceptorWorld {
    std::unique_ptr<EngineWorld> w = makeWorld();
    FixtureSpread spread;
    ReceptorWork work{w->project, w->calc, w->report, spread, "01-02-2003", "04:05:06", "farm.wwd"};

    ReceptorWorld() {
        unitrec& map = w->project.unittemplates[1];
        SheetMapSettings<unitrec> m(map);
        m.xDegrees() = 1;
        m.yDegrees() = 1;
        m.screenWidth() = 8775;
        m.screenHeight() = 5895;
        w->project.sysdesc.maintitle = "Hill farm";
        w->calc.curcompound.name = fixedText("hydrogen sulfide", 40);
        unitrec& r = unit(3, 57, "Fence north", 1000, 1000);
        r.leng = 350;
        r.rad = 20;
        r.cmr = 90;
        r.cmdrop = 4;
        r.cmarea = 1.5f;
        r.vent = -0.3f;
        source(1, "Lagoon", 500, 1000, 0.02f, 400, 1005);
        source(2, "Pit", 500, 1100, 0.005f, 0, 0);
    }
    unitrec& unit(int n, int type, const char* name, int x, int y) {
        unitrec& u = w->unit(n, type, n);
        u.name = name;
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(x);
        u.ystart = static_cast<std::int16_t>(y);
        return u;
    }
    void source(int n, const char* name, int x, int y, float e, float area, float height) {
        unit(n, 51, name, x, y);
        resultrec& r = w->results(n);
        r.e = e;
        r.area = area;
        r.srcheight = height;
    }
    unitrec& receptor() { return w->project.units[3]; }
    double parm(int k) const { return w->calc.parmlist[static_cast<std::size_t>(k)]; }
    double factor(int n) const { return w->calc.receptorfactors[static_cast<std::size_t>(n)]; }
    // The source table of the receptor over the emitting units.
    void table(int receptor = 3) {
        w->report.printdetails = 1;
        receptorsource(work, receptorHeading, receptor);
        for (int i = 1; i <= w->project.unitcount; ++i)
            if (w->results(i).e > 0) receptorsource(work, i, receptor);
        receptorsource(work, receptorClosing, 0);
        w->report.printdetails = 0;
    }
    // Only the concentration from one source, with no lines.
    double single(int source) {
        w->calc.parmlist[30] = 0;
        w->calc.parmlist[31] = 0;
        receptorsource(work, source, 3);
        return parm(30);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= w->report.reportcount; ++i) out.push_back(shown(w->report.line(i)));
        return out;
    }
};

// Lines 2 to 10 of both headings for the fence of the cases, with the
// stability class as the heading prints it.
void appendweather(std::vector<std::string>& lines, const std::string& stability) {
    lines.insert(lines.end(), {"Hill farm", "farm.wwd", "Name of the receptor: Fence north",
                               "Location of receptor:  y= 0\xB0 59' 26.44\"; x= 0\xB0 59' 26.44\"",
                               "Wind speed (10 m,m/s):  3.5", "Wind angle from north (degrees clockwise):  90",
                               "Stability of the wind:  " + stability, "Reflection factor:  1",
                               "Temperature of the wind:  20 deg.C"});
}

const std::string kSourceHead = at({{1, "Source"}, {25, "Rate"}, {40, "Concent."}, {55, "Angle"}, {65, "Distances"},
                                    {85, "width height"}});
const std::string kSourceUnits =
    at({{1, "  "}, {25, "(g/s)"}, {40, "(ug/m3)"}, {55, "(deg)"}, {65, " (m)     (y perp)"}, {85, "(m)   (m)"}});

TEST(Receptor, SourceTableOfTwoSourcesRunsItsTotalDownToTheSumLine) {
    ReceptorWorld rw;
    rw.table();
    std::vector<std::string> expected{"RECEPTOR concentrations   01-02-2003   04:05:06"};
    appendweather(expected, "4");
    expected.insert(expected.end(), {
        "Compound: hydrogen sulfide",
        kSourceHead,
        kSourceUnits,
        // Worked: the lagoon 1.478334 ug/m3 (a 20 m square at 5 m), the pit
        // 0.016629 at 78.69 degrees, 500 m downwind and 100 m off the axis.
        at({{1, " 1. Lagoon"}, {25, "2.00E-02"}, {40, "1.48E+00"}, {55, "90.000"}, {65, "5.00E+02 0.00E+00"},
            {85, "20.000 5.000"}}),
        at({{1, " 2. Pit"}, {25, "5.00E-03"}, {40, "1.49E+00"}, {55, "78.690"}, {65, "5.00E+02 1.00E+02"},
            {85, "0.000 0.000"}}),
        std::string(42, '_'),
        at({{1, "Sum of sources......."}, {25, "2.50E-02"}, {40, "1.49E+00"}}),
    });
    EXPECT_EQ(rw.lines(), expected);
    EXPECT_NEAR(rw.parm(30), 1.478333558 + 0.01662868121, 1e-6);
    EXPECT_NEAR(rw.parm(31), 0.025, 1e-9);
    EXPECT_NEAR(rw.factor(1), 73.91667789, 1e-5);
    EXPECT_NEAR(rw.factor(2), 3.325736242, 1e-6);
    // One page of 17 lines, from an empty page table.
    EXPECT_EQ(rw.w->report.pagetable(), std::string("0") + static_cast<char>(48 + 17));
}

TEST(Receptor, HeadingStartsFromAnEmptyPageTableAndEmptiesEveryFactor) {
    for (const int details : {0, 1}) {
        SCOPED_TRACE(details);
        ReceptorWorld rw;
        rw.w->report.pagetable() = "5ZZ";
        rw.w->report.reportcount = 70;
        rw.w->calc.receptorfactors[300] = 7;
        rw.w->calc.parmlist[30] = 2;
        rw.w->calc.parmlist[31] = 3;
        rw.w->report.printdetails = details;
        receptorsource(rw.work, receptorHeading, 3);
        // Outside a report (a readout) the heading only empties the sums.
        EXPECT_EQ(rw.w->report.pagetable(), details ? "" : "5ZZ");
        EXPECT_EQ(rw.w->report.reportcount, details ? 13 : 70);
        EXPECT_EQ(rw.factor(300), 0);
        EXPECT_EQ(rw.parm(30), 0);
        EXPECT_EQ(rw.parm(31), 0);
    }
}

TEST(Receptor, WithoutStepLinesASourceWritesNoRow) {
    ReceptorWorld rw;
    rw.w->report.reportcount = 0;
    EXPECT_NEAR(rw.single(1), 1.478333558, 1e-6);
    EXPECT_EQ(rw.w->report.reportcount, 0);
}

TEST(Receptor, UpwindSourceGivesNothingAndItsRowSaysSo) {
    ReceptorWorld rw;
    rw.source(4, "Tank", 1500, 1000, 0.01f, 100, 2); // east of the receptor, the wind blowing east
    rw.table();
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 18u);
    // A figure takes no more than its mask's characters: the bearing gives
    // up a decimal, the negative distance a digit of its mantissa.
    EXPECT_EQ(l[15], at({{1, " 4. Tank"}, {25, "1.00E-02"}, {40, "1.49E+00"}, {55, "270.00"},
                         {65, "0.00E+00 -1.0E+00"}, {85, "10.000 2.000"}}));
    EXPECT_EQ(rw.factor(4), 0);
    EXPECT_NEAR(rw.parm(31), 0.035, 1e-9);
    EXPECT_EQ(l[17], at({{1, "Sum of sources......."}, {25, "3.50E-02"}, {40, "1.49E+00"}}));
}

// Ground-level source of area 0, ground-level receptor 800 m straight
// downwind, reflection 0: 1e6 e V / (2 pi U sigma-y sigma-z) with e = 0.1
// g/s and U = 2 m/s. Without the cap, sigma-y 64 m and sigma-z 48 m, V = 1:
// 2.590413024; with sigma-z held at 5000 m the images count, V =
// 1 + 2 sum exp(-0.5 (2000 n / 5000)^2) = 6.266422754: 0.1558331819.
TEST(Receptor, GroundLevelPointSourceStraightDownwindMatchesThePlumeFormula) {
    for (const bool capped : {false, true}) {
        ReceptorWorld rw;
        rw.spread.capped = capped;
        rw.unit(3, 57, "Gate", 2000, 3000);
        rw.receptor().leng = 200;
        rw.receptor().cmr = 90;
        rw.receptor().cmdrop = 4;
        rw.receptor().cmarea = 0;
        rw.receptor().vent = 0;
        rw.source(1, "Pond", 1200, 3000, 0.1f, 0, 0);
        rw.w->results(2).e = 0;
        const double expected = capped ? 0.1558331819 : 2.590413024;
        EXPECT_NEAR(rw.single(1), expected, 1e-6 * expected) << "capped " << capped;
        // Area 0: all hundred sub-sources stand on the unit's point.
        ASSERT_EQ(rw.spread.calls.size(), 100u);
        for (const auto& [x, k] : rw.spread.calls) {
            EXPECT_NEAR(x, 800, 1e-3);
            EXPECT_EQ(k, 4);
        }
    }
}

TEST(Receptor, WeatherReplacementsOfTheReceptorRecord) {
    struct Case {
        float leng, cmdrop, vent;
        double wind;
        int stability;
        double reflection;
    };
    const Case cases[] = {
        {350, 4, -0.3f, 3.5, 4, 1},  // -0.2 or less: 1
        {350, 4, -0.2f, 3.5, 4, 1},
        {350, 4, -0.1f, 3.5, 4, -0.1f}, // above -0.2 stays, negative too
        {350, 4, 0, 3.5, 4, 0},         // 0 stays 0: no ground reflection
        {0.5f, 0, 0.5f, 0.01, 4, 0.5f}, // wind floor; class below 1: 4
        {100, 9, 1, 1, 4, 1},           // a class above 6 counts as 4
        {100, 6, 1, 1, 6, 1},
        {100, 1, 1, 1, 1, 1},
        {100, 2.5f, 1, 1, 2, 1}, // between two classes: the nearer, a half to the even one
    };
    for (const Case& c : cases) {
        unitrec r;
        r.leng = c.leng;
        r.cmdrop = c.cmdrop;
        r.vent = c.vent;
        const ReceptorWeather wx = receptorweather(r, 0);
        EXPECT_NEAR(wx.wind, c.wind, 1e-9) << c.leng;
        EXPECT_EQ(wx.stability, c.stability) << c.cmdrop;
        EXPECT_NEAR(wx.reflection, c.reflection, 1e-7) << c.vent;
    }
}

// A receptor without a wind of its own takes the general settings'; the
// calm floor acts only below 0.01 m/s, and the report says so.
TEST(Receptor, AReceptorWithoutWindTakesTheGeneralOne) {
    unitrec r;
    r.leng = 0;
    ReceptorWeather wx = receptorweather(r, 335.3);
    EXPECT_NEAR(wx.wind, 3.353, 1e-9);
    EXPECT_FALSE(wx.calm);
    wx = receptorweather(r, 0);
    EXPECT_EQ(wx.wind, 0.01);
    EXPECT_TRUE(wx.calm);
    r.leng = 0.5f;
    EXPECT_TRUE(receptorweather(r, 335.3).calm);

    ReceptorWorld rw;
    rw.receptor().leng = 0.5f;
    rw.table();
    const std::vector<std::string> l = rw.lines();
    ASSERT_GT(l.size(), 6u);
    EXPECT_EQ(l[5], "Wind speed (10 m,m/s):  .01");
    EXPECT_NE(std::find(l.begin(), l.end(), "The wind is taken at the calm floor of 0.01 m/s."), l.end());
}

TEST(Receptor, ReflectionZeroAddsNoGroundTermAndMinusPointTwoAddsAll) {
    ReceptorWorld rw;
    rw.receptor().vent = 0;
    const double none = rw.single(2);
    rw.receptor().vent = -0.2f;
    const double full = rw.single(2);
    rw.receptor().vent = 1;
    EXPECT_EQ(full, rw.single(2));
    // The pit emits at the ground, so zr + H = |zr - H| and the ground term
    // equals the direct one: a factor R adds R times what arrives directly.
    EXPECT_NEAR(full, 2 * none, 1e-12);
    rw.receptor().vent = 0.5f;
    EXPECT_NEAR(rw.single(2), 1.5 * none, 1e-12);
}

// A source 50 m up whose plume (sigma-z 30 m at the receptor 500 m
// downwind) has not spread down to the ground: its ground image counts all
// the same (receptor_reference.py, "Tall source").
TEST(Receptor, TheGroundReflectsAPlumeThatHasNotReachedIt) {
    ReceptorWorld rw;
    rw.source(1, "Stack", 500, 1000, 0.02f, 0, 50);
    rw.receptor().vent = 0;
    EXPECT_NEAR(rw.single(1), 0.2051457318, 1e-7);
    rw.receptor().vent = 1;
    EXPECT_NEAR(rw.single(1), 0.3787978447, 1e-7);
}

TEST(Receptor, HeightAbove1000IsStoredPlus1000) {
    ReceptorWorld rw;
    const double stored = rw.single(1); // 1005
    rw.w->results(1).srcheight = 5;
    EXPECT_EQ(rw.single(1), stored);
    rw.w->results(1).srcheight = 0;
    EXPECT_NE(rw.single(1), stored);
}

TEST(Receptor, WindAt350CountsAReceptorAtBearing10AsDownwind) {
    ReceptorWorld rw;
    rw.w->results(1).e = 0;
    // The receptor 17 m east and 98 m north of the pit: a bearing of 9.841
    // degrees, 19.841 degrees off a wind towards 350 degrees.
    rw.unit(3, 57, "North gate", 500 + 17, 1100 - 98);
    rw.receptor().cmr = 350;
    EXPECT_GT(rw.single(2), 0);
    // The same receptor with the wind blowing the other way gets nothing.
    rw.receptor().cmr = 170;
    EXPECT_EQ(rw.single(2), 0);
    // The row's whole-source values (receptor_reference.py).
    rw.receptor().cmr = 350;
    rw.table();
    const std::string row = rw.lines()[13];
    EXPECT_EQ(wordat(row, 55), "9.841") << row;
    EXPECT_EQ(wordat(row, 65), "9.36E+01") << row;
    EXPECT_EQ(wordat(row, 74), "3.38E+01") << row;
}

TEST(Receptor, DueNorthAndDueSouthOfASourceHaveBearings0And180) {
    ReceptorWorld rw;
    rw.w->results(1).e = 0;
    rw.receptor().cmr = 0; // the wind towards the north
    rw.unit(3, 57, "North", 500, 900);
    const double north = rw.single(2);
    EXPECT_GT(north, 0);
    EXPECT_TRUE(std::isfinite(north));
    rw.table();
    EXPECT_EQ(wordat(rw.lines()[13], 55), "0.000");
    rw.unit(3, 57, "South", 500, 1300);
    EXPECT_EQ(rw.single(2), 0); // upwind
    rw.receptor().cmr = 180;
    EXPECT_GT(rw.single(2), 0);
    rw.table();
    EXPECT_EQ(wordat(rw.lines()[13], 55), "180.00");
}

TEST(Receptor, ReceptorOnASourceSkipsTheSubSourceUnderIt) {
    ReceptorWorld rw;
    rw.unit(3, 57, "On the pit", 500, 1100);
    const double c = rw.single(2); // area 0: every sub-source is on the receptor
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(rw.spread.calls.empty());
    // A square around the receptor: the sub-sources downwind of it count,
    // the one under it (none here, the centres lie 0.5 spacings off) and
    // the others upwind do not.
    rw.w->results(2).area = 100;
    EXPECT_GT(rw.single(2), 0);
    EXPECT_TRUE(std::isfinite(rw.parm(30)));
}

TEST(Receptor, MissingSpreadMakesASourceAddNothing) {
    ReceptorWorld rw;
    const DatabaseSpread none(rw.w->databases);
    ReceptorWork work{rw.w->project, rw.w->calc, rw.w->report, none, {}, {}, {}};
    rw.w->calc.parmlist[30] = 0;
    receptorsource(work, 1, 3);
    EXPECT_EQ(rw.parm(30), 0);
    EXPECT_NEAR(rw.parm(31), 0.02, 1e-9);
    EXPECT_EQ(rw.factor(1), 0);
}

// A spread whose plume has no width beyond 496 m (as a table whose angle
// line has run out): the parts of the lagoon beyond it add nothing, and its
// row says how many.
class NarrowSpread : public PlumeSpread {
public:
    void dispersion(double x, int, double& sy, double& sz) const override {
        sy = x > 496 ? 0 : 0.08 * x;
        sz = 0.06 * x;
    }
};

TEST(Receptor, PartsWithoutPlumeWidthAddNothingAndTheRowSaysSo) {
    ReceptorWorld rw;
    const NarrowSpread narrow;
    ReceptorWork work{rw.w->project, rw.w->calc, rw.w->report, narrow, "01-02-2003", "04:05:06", "farm.wwd"};
    rw.w->report.printdetails = 1;
    receptorsource(work, receptorHeading, 3);
    receptorsource(work, 1, 3);
    const double c = rw.parm(30);
    EXPECT_TRUE(std::isfinite(c));
    EXPECT_GT(c, 0); // the parts nearer than 496 m
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 15u);
    // The lagoon's 20 m square has its columns of parts 491, 493, ... 509 m
    // downwind: seven columns of ten lie beyond 496 m.
    EXPECT_EQ(l[14], "   70 of its 100 parts add nothing: the dispersion table gives their plume no width there.");
}

TEST(Receptor, OutOfRangeNumbersDoNothing) {
    ReceptorWorld rw;
    rw.w->calc.parmlist[30] = 1;
    for (int s : {0, -2, 402, 5000}) receptorsource(rw.work, s, 3);
    for (int r : {0, -1, 402}) receptorsource(rw.work, 1, r);
    receptorsource(rw.work, receptorHeading, 0);
    EXPECT_EQ(rw.parm(30), 1);
    EXPECT_EQ(rw.w->report.reportcount, 0);
}

// The receptor step of the road, with the livestock library's entry over a
// spread of the fixture table.
struct RoadWorld : ReceptorWorld {
    RoadWorld() {
        w->road.steps.receptorsource = [this](Engine&, std::int16_t& s, std::int16_t& r) {
            receptorsource(work, s, r);
        };
    }
    void calculate() {
        Engine e = w->engine();
        std::int16_t u = 3;
        receptorstep(e, u);
    }
};

TEST(Receptor, SecondCalculationGivesTheSameFactorsAsTheFirst) {
    RoadWorld rw;
    rw.w->report.printdetails = 0;
    rw.calculate();
    const double f1 = rw.factor(1), f2 = rw.factor(2);
    const float stored = rw.w->calc.receptors[1].conc[1];
    rw.calculate();
    EXPECT_EQ(rw.factor(1), f1);
    EXPECT_EQ(rw.factor(2), f2);
    EXPECT_EQ(rw.w->calc.receptors[1].conc[1], stored);
    EXPECT_NEAR(stored, 1.478333558 + 0.01662868121, 1e-5);
    // A unit that does not emit this compound keeps its factor (it may emit
    // another one) and adds nothing.
    rw.w->results(1).e = 0;
    rw.calculate();
    EXPECT_EQ(rw.factor(1), f1);
    EXPECT_EQ(rw.factor(2), f2);
    EXPECT_NEAR(rw.w->calc.receptors[1].conc[1], 0.01662868121, 1e-7);
}

// A unit that emits toluene but not the current compound, and one upwind:
// the first counts in toluene's concentration, both in its rate.
TEST(Receptor, AUnitEmittingAnotherCompoundCountsForIt) {
    RoadWorld rw;
    rw.w->results(2).e = 0; // the pit emits no hydrogen sulfide
    rw.source(4, "Tank", 1500, 1000, 0, 100, 2); // east of the receptor: upwind of it
    rw.calculate();
    StoredColumns sums;
    sums.units = {2, 4};
    sums.rates = {{1, {0, 0}}, {2, {0.005, 0.01}}};
    TempDir dir;
    CompoundDatabases db;
    std::string error;
    ASSERT_TRUE(db.openFiles(dir.path(), &error)) << error;
    rw.w->project.compounds[2].name = fixedText("toluene", 40);
    OdourWork odour{db, sums, 2, {}};
    rw.w->report.reportcount = 0;
    receptoroverall(rw.work, odour, 1, 3);
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 3u); // no hydrogen sulfide reaches it: toluene, the line, the sums
    // The pit's factor 3.325736 ug/m3 per g/s (receptor_reference.py) times
    // 0.005 g/s; the tank's 0.01 g/s counts in the rate only.
    EXPECT_EQ(l[0], at({{1, "toluene"}, {40, "1.50E-02"}, {50, "1.66E-02"}, {78, "no threshold"}}));
}

TEST(Receptor, LivestockLibraryFillsTheRoadsReceptorEntry) {
    auto w = makeWorld();
    EXPECT_FALSE(w->road.steps.receptorsource);
    registerlivestock(w->road);
    ASSERT_TRUE(w->road.steps.receptorsource);
    // Without a dispersion table the receptor receives nothing, but the
    // source's rate is counted.
    w->unit(1, 51, 1).sheet = 1;
    w->results(1).e = 0.5f;
    w->unit(2, 57, 2).sheet = 1;
    w->project.units[2].xstart = 900;
    Engine e = w->engine();
    std::int16_t u = 2;
    receptorstep(e, u);
    EXPECT_EQ(w->calc.parmlist[30], 0);
    EXPECT_EQ(w->calc.parmlist[31], 0.5);
}

// A table of the program's form (not published data): every sigma-y angle
// is 10 - ln(x / 1000) degrees; one record from 0 m with sigma-z = 100
// (x / 1000) m.
DispersionTable fixturetable() {
    DispersionTable t;
    t.loaded = true;
    t.records = 1;
    for (int k = 1; k <= 6; ++k) {
        t.c[static_cast<std::size_t>(k)] = 10;
        t.d[static_cast<std::size_t>(k)] = 1;
        t.a[static_cast<std::size_t>(k)][1] = 100;
        t.b[static_cast<std::size_t>(k)][1] = 1;
    }
    t.X[1] = 0;
    return t;
}

// A world on the livestock library's road whose sheet 1 has a twip a
// metre: source unit 1 emits 0.5 g/s from 100 m2, receptor unit 2 stands
// 900 m east of it with the wind blowing east at 4 m/s.
void eastreceptor(EngineWorld& w) {
    SheetMapSettings<unitrec> m(w.project.unittemplates[1]);
    m.xDegrees() = 1;
    m.yDegrees() = 1;
    m.screenWidth() = 8775;
    m.screenHeight() = 5895;
    registerlivestock(w.road);
    w.unit(1, 51, 1).sheet = 1;
    w.results(1).e = 0.5f;
    w.results(1).area = 100;
    unitrec& r = w.unit(2, 57, 2);
    r.sheet = 1;
    r.xstart = 900;
    r.cmr = 90;
    r.leng = 400;
}

TEST(Receptor, TheDatabaseSpreadIsTheDispersionTables) {
    auto w = makeWorld();
    w->databases.dispersion = fixturetable();
    const DatabaseSpread spread(w->databases);
    double sy = 0, sz = 0;
    spread.dispersion(500, 4, sy, sz);
    EXPECT_NEAR(sy, std::tan(0.017453293 * (10 - std::log(0.5))) * 465.11628 * 0.5, 1e-9);
    EXPECT_NEAR(sz, 50, 1e-9);
    // The calculation's receptor step reads the same table.
    eastreceptor(*w);
    Engine e = w->engine();
    std::int16_t u = 2;
    receptorstep(e, u);
    EXPECT_GT(w->calc.parmlist[30], 0);
    EXPECT_TRUE(std::isfinite(w->calc.parmlist[30]));
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

// The shipped dispersion table: a basin of 400 m2 at the ground emitting
// 0.5 g/s, a ground-level receptor 500 m east of it, the wind blowing east at
// 4 m/s in class 4 and a reflection factor of 1. The concentration is the
// sum over the basin's hundred squares worked here with the published
// spreads of data/src/dispersion_coefficients.tsv at each square's distance,
// each square's Gaussian plume F Q (V + R) / (2 pi U sigma-y sigma-z) with
// its images V between the ground and the 1000 m mixing height.
TEST(Receptor, TheShippedTableGivesTheBasinsConcentrationDownwind) {
    auto w = makeWorld();
    std::vector<std::string> problems;
    readdispersiontable(std::string(TARVEN_BUILD_DATA_DIR) + "Iscdata.set", w->databases.dispersion, problems);
    ASSERT_TRUE(w->databases.dispersion.loaded);
    eastreceptor(*w);
    w->results(1).area = 400;
    unitrec& r = w->project.units[2];
    r.xstart = 500;
    r.cmdrop = 4;
    r.cmarea = 0;
    r.vent = -0.3f;
    Engine e = w->engine();
    std::int16_t u = 2;
    receptorstep(e, u);

    const tarven::testing::PublishedSpread published(std::string(TARVEN_DATA_SOURCE_DIR) +
                                                     "dispersion_coefficients.tsv");
    const double pi = 3.141592, deg = 180 / pi, S = 20, Q = 0.5 / 100, U = 4, R = 1;
    double expected = 0;
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            // West and north offsets of the receptor from the square's centre.
            const double dx = -500 - (j - 5.5) * S / 10, dy = -(i - 5.5) * S / 10;
            const double D = std::sqrt(dx * dx + dy * dy);
            const double B = dx <= 0 ? 90 - deg * std::atan(dy / -dx) : 270 - deg * std::atan(dy / -dx);
            const double wa = std::abs(90 - B) / deg;
            const double x = D * std::cos(wa), y = D * std::sin(wa);
            const double sy = published.sigmay(x, 4), sz = published.sigmaz(x, 4);
            double V = 1;
            for (int n = 1; n <= 10; ++n)
                V += std::exp(-0.5 * std::pow(2000.0 * n / sz, 2)) * 2;
            const double F = std::exp(-0.5 * std::pow(y / sy, 2));
            const double c = F * Q * (V + R) / (2 * pi * U * sy * sz);
            expected += 1e6 * c;
        }
    }
    EXPECT_GT(expected, 0);
    EXPECT_NEAR(w->calc.parmlist[30], expected, 1e-6 * expected);
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

// A plume without width (no dispersion table here) adds nothing at the
// receptor, never 0/0, and is said once in the run.
TEST(Receptor, APlumeWithoutWidthAddsNothingAndIsSaidOnce) {
    auto w = makeWorld();
    eastreceptor(*w);
    Engine e = w->engine();
    std::int16_t u = 2;
    receptorstep(e, u);
    receptorstep(e, u);
    EXPECT_EQ(w->calc.parmlist[30], 0);
    ASSERT_EQ(w->headless.messages.shown.size(), 1u);
    EXPECT_NE(w->headless.messages.shown[0].text.find("The plume of unit 1 has no width at receptor 2"),
              std::string::npos)
        << w->headless.messages.shown[0].text;
}

// The compound table: hydrogen sulfide (record 592, threshold 0.00047
// mg/m3, "rotten eggs"), toluene (record 7, no threshold) and a compound
// typed by hand; columns for the lagoon, the pit and unit 4, which does not
// emit the current compound.
struct ReportWorld : ReceptorWorld {
    TempDir dir;
    CompoundDatabases db;
    StoredColumns sums;
    int shows = 0;
    OdourWork odour{db, sums, 3, [this] { ++shows; }};

    ReportWorld() {
        std::string error;
        EXPECT_TRUE(db.openFiles(dir.path(), &error)) << error;
        compoundrec h2s;
        ExtendedCompoundData d;
        d.number = 592;
        d.name = "hydrogen sulfide";
        d.odourthreshold = 0.00047f;
        d.odour = "rotten eggs";
        extendedToRecord(d, h2s);
        EXPECT_TRUE(db.writeExtended(592, h2s));
        compoundrec toluene;
        toluene.number = 7;
        EXPECT_TRUE(db.writeExtended(7, toluene));
        auto& c = w->project.compounds;
        c[1].number = 592;
        c[1].name = fixedText("hydrogen sulfide", 40);
        c[2].number = 7;
        c[2].name = fixedText("toluene", 40);
        c[3].number = 0;
        c[3].name = fixedText("typed", 40);
        unit(4, 51, "Store", 3000, 3000);
        sums.units = {1, 2, 4};
        sums.rates = {{1, {0.02, 0.005, 0.3}}, {2, {0.001, 0, 0.2}}, {3, {0, 0, 0.5}}};
    }
};

const std::string kCompoundHead =
    at({{1, "compound"}, {40, "Rate"}, {50, "Concent."}, {60, "threshold"}, {70, "Ratio"}});
const std::string kCompoundUnits = at({{1, "  "}, {40, "(g/s)"}, {50, "(ug/m3)"}, {60, "(mg/m3)"}});

TEST(Receptor, ReportHoldsTheSourceTableThenTheCompoundTableWithOdours) {
    ReportWorld rw;
    rw.receptor().cmdrop = 0; // stored 0, used as 4
    receptorreport(rw.work, rw.odour, 3);
    EXPECT_EQ(rw.sums.refreshed, 1);
    EXPECT_EQ(rw.sums.refreshcount, 3);
    EXPECT_EQ(rw.shows, 1);
    EXPECT_EQ(rw.w->report.printdetails, 0);
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 33u);
    EXPECT_EQ(l[7], "Stability of the wind:  4");
    EXPECT_EQ(l[16], at({{1, "Sum of sources......."}, {25, "2.50E-02"}, {40, "1.49E+00"}}));
    const std::vector<std::string> table(l.begin() + 17, l.end());
    std::vector<std::string> expected{"RECEPTOR overall concentrations and odor  01-02-2003   04:05:06"};
    appendweather(expected, "0"); // the stability as stored
    expected.insert(expected.end(), {
        kCompoundHead,
        kCompoundUnits,
        // Worked: 73.91668 x 0.02 + 3.325736 x 0.005 = 1.494962 ug/m3, over
        // 0.00047 mg/m3: 3.1808; toluene 73.91668 x 0.001 with no threshold.
        // The rates count unit 4 too, upwind of the receptor.
        at({{1, "hydrogen sulfide"}, {40, "3.25E-01"}, {50, "1.49E+00"}, {60, "4.70E-04"}, {70, "3.181"},
            {78, "rotten eggs"}}),
        at({{1, "toluene"}, {40, "2.01E-01"}, {50, "7.39E-02"}, {78, "no threshold"}}),
        std::string(42, '_'),
        at({{1, "Sum of compounds..."}, {40, "1.03E+00"}, {50, "1.57E+00"}, {70, "3.18"}}),
    });
    EXPECT_EQ(table, expected);
    // Pages: the source table and the compound table each end their own.
    EXPECT_EQ(rw.w->report.pagetable(), std::string("0") + static_cast<char>(48 + 17) + static_cast<char>(48 + 16));
}

TEST(Receptor, CompoundWithoutRecordHasNoThresholdAndNoSmellBelowTheRatioFloor) {
    ReportWorld rw;
    // Compound 3 names a record past the end of masterLKS.ch7 and reaches the
    // receptor only weakly; compound 1's threshold makes its ratio tiny.
    rw.w->project.compounds[3].number = 900;
    rw.sums.rates[3] = {0.0001, 0, 0};
    rw.sums.rates[1] = {1e-9, 0, 0};
    rw.table();
    rw.work.report.reportcount = 0;
    receptoroverall(rw.work, rw.odour, 1, 3);
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 5u);
    // 73.91668 x 1e-9 ug/m3 over 0.00047 mg/m3 (0.47 ug/m3): 1.57e-7, below
    // 0.001, printed whole in the six characters of its mask.
    EXPECT_EQ(l[0], at({{1, "hydrogen sulfide"}, {40, "1.00E-09"}, {50, "7.39E-08"}, {60, "4.70E-04"}, {70, "2E-07"},
                        {78, "no smell"}}));
    // No threshold: neither a threshold nor a ratio, and no division by 0.
    EXPECT_EQ(l[2], at({{1, "typed"}, {40, "1.00E-04"}, {50, "7.39E-03"}, {78, "no threshold"}}));
}

TEST(Receptor, ReceptorWithoutSourcesGivesEmptyTablesAndZeroSums) {
    ReportWorld rw;
    rw.w->results(1).e = 0;
    rw.w->results(2).e = 0;
    rw.sums.rates.clear(); // no compound emitted anywhere
    receptorreport(rw.work, rw.odour, 3);
    const std::vector<std::string> l = rw.lines();
    ASSERT_EQ(l.size(), 29u);
    EXPECT_EQ(l[14], at({{1, "Sum of sources......."}, {25, "0.00E+00"}, {40, "0.00E+00"}}));
    EXPECT_EQ(l[28], at({{1, "Sum of compounds..."}, {40, "0.00E+00"}, {50, "0.00E+00"}, {70, "0.00"}}));
}

} // namespace

// A new receptor unit as the shipped collect.cwp gives it its defaults:
// the example site's 10 m wind, 25 C, north, neutral, at the ground, no
// reflection.
TEST(Receptor, NewReceptorTakesTheShippedDefaults) {
    auto w = makeWorld();
    std::string error;
    ASSERT_TRUE(w->databases.params.open(TARVEN_BUILD_DATA_DIR, &error)) << error;
    const std::vector<std::string> names = readunittypelist(w->databases.params);
    unitrec& r = w->unit(7, 57, 7);
    r.stat1 = 0;
    r.xstart = 1234;
    DefaultsWork dw{w->project, w->databases.params, w->calc.parmlist, w->calc.worktype, names, w->calc.workunit};
    showtypedefaults(dw, 7);
    const unitrec& d = w->calc.workunit;
    EXPECT_EQ(d.leng, 335.3f);
    EXPECT_EQ(d.rad, 25.0f);
    EXPECT_EQ(d.cmr, 0.0f);
    EXPECT_EQ(d.cmdrop, 4.0f);
    EXPECT_EQ(d.cmarea, 0.0f);
    EXPECT_EQ(d.vent, 0.0f);
    EXPECT_EQ(d.xstart, 1234);
    const paramrec& wind = w->databases.params.readparam(385);
    EXPECT_EQ(wind.low, 268.2f);
    EXPECT_EQ(wind.high, 397.9f);
    w->databases.params.close();
}
