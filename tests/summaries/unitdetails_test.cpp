// The detailed unit calculations and the line listings over a small project
// whose parameter database the test writes: a vented sump (a collection
// element), an open tank, a packed air system, a pressure conduit, a flow
// diversion, a free slot, an exposed waste pile and the exit. A stand-in
// model writes two step lines while the step lines are on and fills the
// listed result slots; the input listing is a stand-in writing one line per
// listing. The standard results are worked by hand in the comments.
#include "summaryfixture.h"

#include "engine/driver.h"
#include "reports/summaries/resultlines.h"
#include "reports/summaries/unitdetails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// Line by line, so that a difference names its line.
void expectlinesUnitdetails(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) EXPECT_EQ(shown[i], expected[i]) << i;
    EXPECT_EQ(shown.size(), expected.size());
}

std::size_t atUnitdetails(int i) { return static_cast<std::size_t>(i); }

// The listings as a stand-in writes them: one line naming what was asked
// for, then the listing's closing empty line and "#"; `extra` more lines per
// unit, as a type with many parameters gives.
struct ListingDouble {
    int extra = 0;
    InputListing listing() const {
        return [extra = extra](Session& s, const InputListingRequest& q) {
            using K = InputListingRequest::Kind;
            s.report.printline(q.kind == K::Unit              ? "listing unit " + std::to_string(q.unit)
                               : q.kind == K::GeneralDefaults ? std::string("listing general defaults")
                                                              : std::string("listing second defaults"));
            for (int k = 0; k < extra; ++k) s.report.printline("parameter " + std::to_string(k));
            s.report.printline("");
            s.report.printline("#");
        };
    }
};

// A model that shows its steps and fills the result slots of its unit.
void stepmodel(Engine& e, std::int16_t& u) {
    if (e.report.printdetails == 1) {
        e.report.printline("step one at unit " + std::to_string(u));
        e.report.printline("step two at unit " + std::to_string(u));
    }
    e.calc.resultlist[171] = 0.125 + u;
    e.calc.resultlist[172] = 0.25 + u;
    e.calc.resultlist[173] = 42;
    // The exposed waste pile sets its own exit concentration.
    if (e.project.units[atUnitdetails(u)].type == 35) e.calc.resultlist[192] = 7.5;
}

class UnitDetails : public ::testing::Test, public ResultProject {
protected:
    TempDir work;
    ListingDouble listing;

    UnitDetails() {
        summaryworld(*this, work);
        ParamDatabase& params = session->databases.params;
        EXPECT_TRUE(params.open(work.path()));
        caption(153, "emission (g/s)");
        caption(154, "emission (Mg/yr)");
        caption(155, "emission per area (g/cm2-s)");
        caption(160, "exit concentration (mg/L)");
        caption(601, "vent loss share");
        caption(602, "liquid coefficient (m/s)");
        results(408, "601602");
        // The first field of a treatment type is not listed; 699 is blank.
        results(421, "601602699");
        results(417, "601602");
        results(435, "   602");
        for (int t = 1; t <= 62; ++t)
            if (t != 50) session->window.unittypes.push_back("type " + std::to_string(t));

        for (ModelStep m : {ModelStep::ventedsumpmodel, ModelStep::opensurfacemodel, ModelStep::packedbedmodel,
                            ModelStep::exposedwastemodel, ModelStep::pressureconduitmodel})
            session->road.models.fill(m, stepmodel);
        unitrec& sump = unit(1, 8, 2, "sump");
        sump.wflow = 2;
        set(1, 0.5f, 0.3f, 2);
        unit(2, 21, 3, "open tank");
        set(2, 0.25f, 0.1f, 0);
        unit(3, 17, 8, "packed bed");
        unit(4, 14, 8, "force main");
        unit(5, 48, 8, "diversion").startunit = 2;
        unit(7, 35, 8, "waste pile");
        unit(8, 46, 8, "outfall").wflow = 2;
        results(8).cin = 0.2f;
        session->calc.resultcompound = session->calc.curcompound;
    }
    void caption(long n, const char* text) {
        paramrec r;
        r.caption = text;
        ASSERT_TRUE(session->databases.params.write(n, r));
    }
    void results(long n, const char* fields) {
        paramrec r = session->databases.params.record(n);
        r.text2 = fields;
        ASSERT_TRUE(session->databases.params.write(n, r));
    }
    using ResultProject::results;
    void set(int u, float e, float cout, float area) {
        resultrec& r = results(u);
        r.e = e;
        r.cout = cout;
        r.area = area;
    }
    static std::string resultline(const std::string& caption, const std::string& value) {
        std::string line = "   " + caption;
        line.resize(44, ' ');
        return line + value;
    }
    std::vector<std::string> shown() const { return shownlines(session->report); }
};

TEST_F(UnitDetails, ListsEveryCoveredUnitWithInputsStepsAndStandardResults) {
    auto c = context();
    detailedunitcalcs(c, listing.listing());
    auto heading = [](int u, const std::string& name, const std::string& type) {
        return std::vector<std::string>{"DETAILED CALCULATIONS at Unit " + std::to_string(u) + " " + name,
                                        "Type: " + type, "  Project plant.wwd  17:05:09", "COMPOUND: benzene", "",
                                        "listing unit " + std::to_string(u), ""};
    };
    auto steps = [](int u) {
        return std::vector<std::string>{"step one at unit " + std::to_string(u),
                                        "step two at unit " + std::to_string(u)};
    };
    std::vector<std::string> expected = {"listing general defaults", "", "listing second defaults", ""};
    auto add = [&expected](const std::vector<std::string>& l) { expected.insert(expected.end(), l.begin(), l.end()); };
    // The sump: a collection unit's model runs with its line and its gas
    // balance, as in its own report; no gas reaches or leaves this one, so
    // its balance gives it no emission and its own values; 0.3 g/s in 2 L/s:
    // 150 mg/L. Its first field is listed.
    add(heading(1, "sump", "type 8"));
    add(steps(1));
    add({resultline("vent loss share", "0."), resultline("liquid coefficient (m/s)", "0."),
         resultline("emission (g/s)", "0."), resultline("emission (Mg/yr)", "0."),
         resultline("emission per area (g/cm2-s)", "0."), resultline("exit concentration (mg/L)", "150.")});
    // The tank: its first field is not listed; a blank record names its value
    // with an empty caption. 0.25 g/s: 7.884 Mg/yr; no area, no water.
    add(heading(2, "open tank", "type 21"));
    add(steps(2));
    add({resultline("liquid coefficient (m/s)", "2.25"), resultline("", "42."), resultline("emission (g/s)", "0.25"),
         resultline("emission (Mg/yr)", "7.884"), resultline("emission per area (g/cm2-s)", "0."),
         resultline("exit concentration (mg/L)", "0.")});
    add(heading(3, "packed bed", "type 17"));
    add(steps(3));
    // The pile keeps the exit concentration its model set.
    add(heading(7, "waste pile", "type 35"));
    add(steps(7));
    add({resultline("liquid coefficient (m/s)", "7.25"), resultline("emission (g/s)", "0."),
         resultline("emission (Mg/yr)", "0."), resultline("emission per area (g/cm2-s)", "0."),
         resultline("exit concentration (mg/L)", "7.5")});
    // The exit passes its 0.2 g/s on in 2 L/s: 100 mg/L.
    add(heading(8, "outfall", "type 46"));
    add({resultline("emission (g/s)", "0."), resultline("emission (Mg/yr)", "0."),
         resultline("emission per area (g/cm2-s)", "0."), resultline("exit concentration (mg/L)", "100.")});
    expectlinesUnitdetails(shown(), expected);
    EXPECT_EQ(report().printdetails, 0);
    EXPECT_EQ(host->count("show"), 1);
    EXPECT_EQ(host->log.end()[-2], "busy:0");
}

// A circular clarifier over the shipped parameter database: its model's
// values (here a stand-in's, slot s holding s - 170 + 0.25) under the
// captions its type record names, from slot 172 on; the slots it leaves
// empty (182 to 186) are not listed. Then the standard results: 0.5 g/s on
// 2 m2 with 0.3 g/s leaving in 2 L/s.
TEST(ShippedCaptions, ATreatmentUnitShowsItsCaptionsBesideItsValues) {
    ResultProject w;
    TempDir work;
    summaryworld(w, work);
    Session& s = *w.session;
    ASSERT_TRUE(s.databases.params.open(TARVEN_BUILD_DATA_DIR));
    for (int t = 1; t <= 62; ++t)
        if (t != 50) s.window.unittypes.push_back("type " + std::to_string(t));
    s.road.models.fill(ModelStep::circularclarifiermodel, [](Engine& e, std::int16_t&) {
        for (int slot = 171; slot <= 188; ++slot) e.calc.resultlist[atUnitdetails(slot)] = slot - 170 + 0.25;
    });
    w.unit(1, 25, 1, "final clarifier").wflow = 2;
    resultrec& r = w.results(1);
    r.e = 0.5f;
    r.cout = 0.3f;
    r.area = 2;
    s.calc.resultcompound = s.calc.curcompound;
    ListingDouble listing;
    auto c = w.context();
    detailedunitcalcs(c, listing.listing());
    const std::vector<std::string> l = shownlines(s.report);
    const auto from = std::find(l.begin(), l.end(), "listing unit 1");
    ASSERT_NE(from, l.end());
    expectlinesUnitdetails(std::vector<std::string>(from + 2, l.end()),
                {
                    "   residence time, h                        2.25",
                    "   surface gas-side coefficient kg, m/s     3.25",
                    "   surface liquid-side coefficient kl, m/s  4.25",
                    "   surface overall coefficient KL, m/s      5.25",
                    "   fraction emitted through the surface     6.25",
                    "   weir gas-side coefficient kg, m/s        7.25",
                    "   weir liquid-side coefficient kl, m/s     8.25",
                    "   weir overall coefficient KL, m/s         9.25",
                    "   fraction emitted at the weir             10.25",
                    "   approach to equilibrium                  11.25",
                    "   fraction of inflow removed with solids   17.25",
                    "   fraction emitted past the control device 18.25",
                    "   emission, g/s                            0.5",
                    "   emission, Mg/yr (365 days)               15.768",
                    "   emission per area, g/cm2-s               2.5e-05",
                    "   exit concentration, mg/L                 150.",
                });
}

TEST_F(UnitDetails, AStoppedCalculationLeavesOutTheSteps) {
    session->calc.stopflag = 1;
    auto c = context();
    detailedunitcalcs(c, listing.listing());
    const auto l = shown();
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("step ", 0) == 0; }), 0);
    EXPECT_NE(std::find(l.begin(), l.end(), resultline("emission (Mg/yr)", "15.768")), l.end());
}

TEST_F(UnitDetails, WithoutUnitsOnlyTheSettingsAreListed) {
    for (int u = 1; u <= 8; ++u) session->project.clearUnit(u);
    session->project.unitcount = 0;
    auto c = context();
    detailedunitcalcs(c, listing.listing());
    EXPECT_EQ(shown(), (std::vector<std::string>{"listing general defaults", "", "listing second defaults", ""}));
}

TEST_F(UnitDetails, ResultsOfAnotherCompoundAreCalculatedAgainFirst) {
    int passes = 0;
    session->road.steps.wasteflows = [&passes](Engine&) { ++passes; };
    auto c = context();
    detailedunitcalcs(c, listing.listing());
    EXPECT_EQ(passes, 0);

    session->calc.resultcompound.name = fixedText("toluene", compoundfield::nameWidth);
    detailedunitcalcs(c, listing.listing());
    EXPECT_GT(passes, 0);
    EXPECT_EQ(session->calc.resultcompound.name, session->calc.curcompound.name);
    const int once = passes;
    detailedunitcalcs(c, listing.listing());
    EXPECT_EQ(passes, once);
}

TEST_F(UnitDetails, TheResultFieldsFollowTheTypeRecord) {
    const ParamDatabase& params = session->databases.params;
    std::string fields = "601602";
    fields.resize(54, ' ');
    EXPECT_EQ(resultfields(params, 8), fields + "153154155160");
    // A unit without area after one with it: no stale per-area value.
    std::vector<double> rl(401, 0.0);
    standardresults(session->project.units[1], results(1), rl);
    EXPECT_DOUBLE_EQ(rl[191], 2.5e-5);
    standardresults(session->project.units[2], results(2), rl);
    EXPECT_EQ(rl[191], 0);
    EXPECT_TRUE(resultlines(params, 17, rl).empty());
    EXPECT_TRUE(resultlines(params, 37, rl).empty());
}

TEST_F(UnitDetails, UnitsFiftyAndFiftyOneListTheirOwnInputs) {
    for (int u = 9; u <= 51; ++u) unit(u, 46, u, "outfall");
    auto c = context();
    unitinputspecs(c, listing.listing());
    const auto l = shown();
    for (const char* line : {"listing unit 50", "listing unit 51"})
        EXPECT_NE(std::find(l.begin(), l.end(), line), l.end()) << line;
    EXPECT_EQ(std::find(l.begin(), l.end(), "listing general defaults"), l.end());
    // The free slot has no listing; every other unit has one.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("listing unit", 0) == 0; }),
              50);
}

TEST_F(UnitDetails, InputValuesOfFourHundredUnitsKeepEveryLine) {
    for (int u = 1; u <= 400; ++u) unit(u, 46, u, "outfall");
    listing.extra = 20;
    auto c = context();
    unitinputspecs(c, listing.listing());
    // Three heading lines, then 22 stored lines a unit.
    EXPECT_EQ(report().reportcount, 3 + 400 * 22);
    EXPECT_EQ(shownlines(report(), report().reportcount - 21).front(), "listing unit 400");
    EXPECT_EQ(report().pagetable().substr(0, 1), "3");
}

TEST_F(UnitDetails, OneUnitGivesTheHeadingsAndOneBlock) {
    for (int u = 2; u <= 8; ++u) session->project.clearUnit(u);
    session->project.unitcount = 1;
    auto c = context();
    unitinputspecs(c, listing.listing());
    EXPECT_EQ(shown(), (std::vector<std::string>{"  A LISTING OF INPUT VALUES FOR EACH UNIT",
                                                 "Fixture plant                             12-31-2005", "",
                                                 "listing unit 1", ""}));
    EXPECT_EQ(report().pagetable(), "32");
}

TEST_F(UnitDetails, LineListingsShowFlowsAndConnections) {
    session->project.unitcount = 3;
    session->project.clearUnit(2);
    unitrec& sump = session->project.units[1];
    sump.oil = 0.0123f;
    sump.dissol = 12.5f;
    sump.sludge = 0.5f;
    sump.wflow = 3;
    sump.startunit = 0;
    sump.split1 = 4;
    sump.split2 = 5;
    unit(3, 17, 8, "packed bed").wflow = 0.25f;
    session->calc.ventrec[1].pup = 1.5f;
    session->calc.ventrec[1].pdown = -2.25f;
    auto c = context();

    lineoilsolids(c);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "  A LISTING OF OIL AND SOLIDS IN LINES",
                           "Fixture plant                             12-31-2005",
                           "                      units of flow in g/s",
                           "No. Name                     Oil       Solids    Diss.Solids   Biomass   Water (g/s)",
                           "",
                           " 1  sump                     1.23e-02  0e+00     1.25e+01      0.5     3.e+03",
                           " 3  packed bed               0e+00     0e+00     0e+00         0.     2.5e+02",
                       }));
    EXPECT_EQ(report().pagetable(), "52");

    unitconnections(c);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "  A LISTING OF UNIT CONNECTIONS",
                           "Fixture plant                             12-31-2005",
                           "",
                           "No.      Name                Upstream        Downstream  Split flows   pressure up, down",
                           "",
                           " 1: 8    sump                none             2           4  5         1.5  -2.25",
                           " 2: 0                        1                0           0  0         0.  0.",
                           " 3: 17   packed bed          none             8           0  0         0.  0.",
                       }));
}

// The upstream units of a unit are those whose lines end at it or whose
// split flows go to it, whatever its start unit says; a long list goes on in
// the lines below.
TEST_F(UnitDetails, ConnectionsListEveryUpstreamUnit) {
    session->project.unitcount = 12;
    for (int u = 1; u <= 9; ++u) unit(u, 3, 10, "hub").startunit = 0;
    unit(10, 5, 12, "manhole");
    unit(11, 24, 11, "tank").split1 = 12;
    unit(12, 46, 12, "outfall").startunit = 10;
    auto c = context();
    unitconnections(c);
    const std::vector<std::string> lines = shown();
    ASSERT_EQ(lines.size(), 5u + 12 + 1);
    EXPECT_EQ(lines[5], " 1: 3    hub                 none             10          0  0         0.  0.");
    EXPECT_EQ(lines[14], " 10: 5   manhole             1 2 3 4 5 6 7    12          0  0         0.  0.");
    EXPECT_EQ(lines[15], "                             8 9");
    EXPECT_EQ(lines[16], " 11: 24  tank                none             11          12  0        0.  0.");
    EXPECT_EQ(lines[17], " 12: 46  outfall             10 11            12          0  0         0.  0.");
}

} // namespace
