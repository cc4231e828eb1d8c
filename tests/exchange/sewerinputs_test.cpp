// The sewer models' input files: the networks of a sheet, the template lines,
// the Henry's law fit and the two texts.
#include "exchange/sewerinputs.h"

#include "sewerfixture.h"
#include "sewermodel/trnk.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace tarven::exchange {
namespace {

using sewerfixture::place;

std::vector<std::string> linesof(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Sheet 2: unit 1 (a pipe) ends at manhole 2, which ends at pipe 3, the exit.
Project threeunits(int sheet = 2) {
    Project p;
    place(p, 1, 1, sheet, 2, 0).waste = 1;
    place(p, 2, 5, sheet, 3, 1);
    place(p, 3, 1, sheet, 3, 2);
    return p;
}

TEST(SewerNetwork, ThreeUnitSheetGivesBranchesNodesOutletAndMembers) {
    const SewerNetwork n = sewernetwork(threeunits(), 2);
    EXPECT_EQ(n.branches, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(n.nodes, (std::vector<int>{2, 3}));
    EXPECT_EQ(n.outletbranch, 3);
    EXPECT_EQ(n.outletnode, 2);
    ASSERT_EQ(n.members.size(), 2u);
    EXPECT_EQ(n.members[0], (std::vector<NodeMember>{{1, 1}, {2, -1}}));
    // The exit ends at itself, so it is only the leaving branch of its node.
    EXPECT_EQ(n.members[1], (std::vector<NodeMember>{{2, 1}, {3, -1}}));
    EXPECT_EQ(n.manholes, (std::vector<int>{2}));
    EXPECT_EQ(n.sealed, (std::vector<int>{2}));
    // Units of another sheet are not part of it.
    EXPECT_TRUE(sewernetwork(threeunits(), 1).branches.empty());
}

TEST(SewerNetwork, ThreeUnitBlocksInTrnkInput) {
    Project p = threeunits();
    const std::string text = trnkinput(p, SewerCompound{}, "");
    // The node blocks follow one another with no lines between them.
    EXPECT_NE(text.find("\n2,2\n1,1\n2,-1\n2,1\n2,1\n3,-1\n"), std::string::npos) << text;
}

TEST(SewerNetwork, DropStructureJoinsItsUpstreamBranchToTheNodeBelow) {
    Project p;
    place(p, 4, 1, 2, 6, 0).waste = 1; // ends at the drop
    place(p, 6, 13, 2, 5, 4); // drop D from unit 4 into unit 5
    place(p, 5, 1, 2, 5, 4);  // the exit, a node
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_EQ(n.branches, (std::vector<int>{4, 5}));
    EXPECT_EQ(n.nodes, (std::vector<int>{5}));
    EXPECT_EQ(n.drops, (std::vector<int>{6}));
    EXPECT_EQ(n.members[0], (std::vector<NodeMember>{{1, 1}, {2, -1}}));
    p.units[6].cmr = 150;
    p.units[6].cmarea = 2; // the weir's length, m; its pipe keeps 100 m
    const std::string text = trnkinput(p, SewerCompound{}, "");
    // One drop, option 1; the drop's node 1 and unit 4's branch 1, 1.5 m high, 2 wide (its weir).
    EXPECT_NE(text.find("\n1,1\n1,1,1.5,2\n"), std::string::npos) << text;
}

TEST(SewerNetwork, WithoutManholesEveryNodeIsSealedAndNoVentIsCounted) {
    Project p = threeunits();
    p.units[2].type = 1;
    p.unittemplates[5].cmdrop = 90;
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_TRUE(n.manholes.empty());
    EXPECT_EQ(n.sealed, (std::vector<int>{1, 2}));
    const auto lines = linesof(trnkinput(p, SewerCompound{}, ""));
    // Records 4 to 6 of the file: vents, sealed count, the sealed nodes.
    // AV = (90 / 3.141592 / 4)^0.5 / 100 = 0.02676186 m2.
    EXPECT_EQ(lines[7].substr(0, 13), "0,4,0.0267618") << lines[7];
    EXPECT_EQ(lines[9], "2");
    EXPECT_EQ(lines[11], "1");
    EXPECT_EQ(lines[12], "2");
}

TEST(SewerNetwork, ListsBeyondTheirCapacityStopTheExchange) {
    Project p;
    for (int i = 1; i <= 11; ++i) place(p, i, 13, 2, 0, 0);
    EXPECT_THROW(sewernetwork(p, 2), SewerExchangeError);
    Project q;
    for (int i = 1; i <= 101; ++i) place(q, i, 1, 1, i, 0);
    EXPECT_THROW(sewernetwork(q, 1), SewerExchangeError);
}

TEST(SewerNetwork, SheetTwoWithoutAnExitNodeHasNoOutletAndStops) {
    Project noexit = threeunits();
    noexit.units[3].endunit = 0;
    Project exitnotnode = threeunits(); // the exit a drop structure
    exitnotnode.units[3].type = 13;
    for (const Project* p : {&noexit, &exitnotnode}) {
        try {
            trnkinput(*p, SewerCompound{}, "");
            ADD_FAILURE() << "no error";
        } catch (const SewerExchangeError& e) {
            EXPECT_NE(std::string(e.what()).find("outlet"), std::string::npos) << e.what();
        }
    }
}

TEST(SewerNetwork, ASewerFeedingAUnitOfAnotherSheetHasItsOutletWhereItLeavesTheSheet) {
    // Sheet 2's last pipe flows on to a basin on sheet 1, which is the exit.
    Project p = threeunits();
    p.units[3].endunit = 4;
    place(p, 4, 26, 1, 4, 0);
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_EQ(n.exitunit, 3);
    EXPECT_EQ(n.outletbranch, 3);
    EXPECT_EQ(n.outletnode, 2);
    EXPECT_EQ(n.members[1], (std::vector<NodeMember>{{2, 1}, {3, -1}}));
    EXPECT_NO_THROW(trnkinput(p, SewerCompound{}, ""));
    // A unit that ends at itself is still the exit before any such unit.
    place(p, 5, 1, 2, 5, 3);
    EXPECT_EQ(sewernetwork(p, 2).exitunit, 5);
}

TEST(SewerNetwork, WastesTrnkWouldLoseStopTheExchange) {
    struct Case {
        const char* what;
        void (*change)(Project&);
        const char* message;
    };
    const Case cases[] = {
        // No waste on sheet 2: TRNK would run a network without water.
        {"no source", [](Project& p) { p.units[1].waste = 0; }, "no water enters the sewer of sheet 2"},
        // A gas stream brings no water.
        {"a gas stream alone",
         [](Project& p) {
             p.wastes[1].flow = 5;
             p.wastes[1].code = "GAS";
         },
         "no water enters the sewer of sheet 2"},
        // A diversion taking water out of manhole 2: TRNK cannot carry less
        // below it than its sources bring.
        {"a diversion from a line",
         [](Project& p) {
             place(p, 4, 47, 1, 4, 2).rsv4 = 0.5f;
             place(p, 5, 46, 1, 5, 4);
             p.units[4].endunit = 5;
         },
         "takes water out of unit 2"},
        // Six lines into manhole 2: TRNK takes five into a node.
        {"six branches into a node",
         [](Project& p) {
             for (int k = 4; k <= 8; ++k) place(p, k, 1, 2, 2, 0);
         },
         "more than the 5 TRNK takes into one node"},
        // Five lines and the inlet of manhole 2's own waste.
        {"five lines and an inlet",
         [](Project& p) {
             for (int k = 4; k <= 7; ++k) place(p, k, 1, 2, 2, 0);
             p.units[2].waste2 = 1;
         },
         "or let the water that enters it enter a line above it"},
        // A waste given to a drop structure has no branch to enter by.
        {"a waste at a drop",
         [](Project& p) {
             place(p, 4, 13, 2, 2, 0).waste = 1;
             p.units[4].cmarea = 0.6f;
             p.units[4].cmr = 100;
         },
         "give that water to the line the drop structure ends at (unit 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = threeunits();
        c.change(p);
        try {
            trnkinput(p, SewerCompound{}, "");
            ADD_FAILURE() << "no error";
        } catch (const SewerExchangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A vent link carries gas between headspaces and no water: on either sheet
// it is no line of the models, also where it brings a gas-stream waste, and
// the unit it ends at heads its line as before. The lists and the input file
// are those of the same sheet without it, so TRNK reads no pipe of diameter
// 0 (a vent link has no radius).
TEST(SewerNetwork, VentLinksAreNoLinesOfTheModels) {
    for (int sheet : {1, 2}) {
        SCOPED_TRACE(sheet);
        const Project plain = threeunits(sheet);
        Project linked = plain;
        unitrec& link = place(linked, 4, 16, sheet, 1, 3); // from the exit pipe to the head of the line
        link.rad = 0;
        link.cmr = 5000;
        link.waste = 1;
        linked.units[1].startunit = 4;
        const SewerNetwork a = sewernetwork(plain, sheet), b = sewernetwork(linked, sheet);
        EXPECT_EQ(b.branches, a.branches);
        EXPECT_EQ(b.nodes, a.nodes);
        EXPECT_EQ(b.sources, a.sources);
        EXPECT_EQ(b.members, a.members);
        EXPECT_EQ(b.exitunit, a.exitunit);
        EXPECT_EQ(b.outletnode, a.outletnode);
        const auto text = [sheet](const Project& p) {
            return sheet == 1 ? isblinput(p, SewerCompound{}, "") : trnkinput(p, SewerCompound{}, "");
        };
        EXPECT_EQ(text(linked), text(plain));
    }
    // A link that joins two lines at a manhole leaves both lines entering it.
    Project p = threeunits();
    place(p, 5, 1, 2, 2, 0).waste = 2;
    place(p, 6, 16, 2, 2, 5).rad = 0;
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_EQ(n.branches, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(n.members[0], (std::vector<NodeMember>{{1, 1}, {2, -1}, {4, 1}}));
    trnk::Network net;
    EXPECT_NO_THROW(trnk::readnetwork(net, trnkinput(p, SewerCompound{}, std::string(trnkTemplateLines, '\n'))));
}

TEST(SewerTemplates, ShortTemplateRepeatsItsLastLine) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\nb\nb\n"},
        {"a\nb", "a\nb\nb\nb\n"},
        {"", "\n\n\n\n"},
        {"a\nb\nc\nd\ne\n", "a\nb\nc\nd\n"},
    };
    for (const auto& c : cases) {
        TemplateCopier t(c.text);
        std::string out;
        t.copytemplatelines(1, out);
        t.copytemplatelines(3, out);
        EXPECT_EQ(out, c.expected) << c.text;
        EXPECT_EQ(t.consumed(), 4);
    }
}

TEST(SewerHenry, FitMatchesTheFormulasWorkedOutApart) {
    // H0 = HL x 55555 x 0.000738; B and A from the Antoine slope between 25
    // and 35 C (values computed separately in double precision).
    struct Case {
        double hl, ab, ac, h0, a, b;
    } cases[] = {
        {0.0055, 1211.033, 220.79, 0.22549774500000003, 8.470924053579843, 4075.940064914834},
        {1.2e-5, 1344.8, 219.48, 0.0004919950800000001, 4.013211952107426, 4573.83286320215},
        {2.4e-4, 1730.63, 233.426, 0.009839901600000001, 9.374470349939301, 5279.138132416844},
    };
    for (const auto& c : cases) {
        const HenryFit f = henryfit(c.hl, c.ab, c.ac);
        EXPECT_NEAR(f.h0, c.h0, 1e-12 * c.h0);
        EXPECT_NEAR(f.a, c.a, 1e-10);
        EXPECT_NEAR(f.b, c.b, 1e-8);
        // The fit reproduces H0 at 25 C in the model's own form.
        EXPECT_NEAR(std::exp(f.a - f.b / 298.16) * 100000 / (298.16 * 8.21), c.h0, 1e-9 * c.h0);
    }
}

TEST(SewerHenry, AFitWithoutAFiniteValueSaysWhy) {
    const struct {
        double hl, ab, ac;
        const char* starts; // empty: the fit is whole
    } cases[] = {
        {0.0055, 1211.033, 220.79, ""},
        {0.0055, 1211.033, -25.000001, ""}, // near the pole the slope is large but finite
        {0, 1211.033, 220.79, "its Henry's law constant at 25 C is 0 atm-m3/mol"},
        {-1e-3, 1211.033, 220.79, "its Henry's law constant at 25 C is -.001 atm-m3/mol"},
        {0.0055, 1211.033, -25, "its Antoine constant C = -25"},
        {0.0055, 1211.033, -35, "its Antoine constant C = -35"},
        {0.0055, std::numeric_limits<double>::infinity(), 220.79, "its Antoine constants B = "},
    };
    for (const auto& c : cases) {
        const HenryFit f = henryfit(c.hl, c.ab, c.ac);
        const std::string why = henryfitproblem(f, c.hl, c.ab, c.ac);
        EXPECT_EQ(why.rfind(c.starts, 0), 0u) << c.hl << " " << c.ab << " " << c.ac << ": " << why;
        EXPECT_EQ(why.empty(), std::string(c.starts).empty()) << why;
        if (why.empty()) {
            EXPECT_TRUE(std::isfinite(f.a) && std::isfinite(f.b));
        }
    }
}

TEST(SewerNumbers, ShortestTextReadsBackTheSameValue) {
    for (float v : {0.1f, 1.6765f, 335.3f, 1e-7f, 0.0f, -2.5f}) EXPECT_EQ(std::stof(shortesttext(v)), v) << shortesttext(v);
    for (double v : {0.01, 4075.940064914834, 1e-6, 123456789.125}) EXPECT_EQ(std::stod(shortesttext(v)), v);
    EXPECT_EQ(shortesttext(0.5f), "0.5");
    EXPECT_EQ(shortesttext(3.0f), "3");
}

} // namespace
} // namespace tarven::exchange

namespace tarven::exchange {
namespace {

// A line's upstream comes from the water's lines: whatever the start fields
// of the manhole and the exit hold (nothing, a vent link ending there, a
// unit of another sheet, the unit itself, a unit below), both stay nodes
// with the lines that flow into them.
TEST(SewerNetwork, UpstreamComesFromTheWaterWhateverTheStartFieldsHold) {
    const SewerNetwork plain = sewernetwork(threeunits(), 2);
    for (int start : {0, 4, 5, 2, 3}) {
        SCOPED_TRACE(start);
        Project p = threeunits();
        place(p, 4, 16, 2, 2, 3).rad = 0; // a vent link from the exit to the manhole
        place(p, 5, 26, 1, 5, 0);         // a basin on sheet 1
        p.units[2].startunit = static_cast<std::int16_t>(start);
        p.units[3].startunit = static_cast<std::int16_t>(start);
        const SewerNetwork n = sewernetwork(p, 2);
        EXPECT_EQ(n.nodes, plain.nodes);
        EXPECT_EQ(n.members, plain.members);
        EXPECT_EQ(n.outletnode, 2);
        trnk::Network net;
        EXPECT_NO_THROW(trnk::readnetwork(net, trnkinput(p, SewerCompound{}, std::string(trnkTemplateLines, '\n'))));
    }
}

// A waste entering where lines join comes in by an inlet branch of its own
// (length 0, the unit's pipe) and TRNK carries both waters on.
TEST(SewerNetwork, AWasteWhereLinesJoinComesInByAnInletBranch) {
    Project p = threeunits();
    p.wastes[1].flow = 4;
    p.wastes[1].temp = 20;
    p.wastes[2].flow = 6;
    p.wastes[2].temp = 30;
    p.units[2].waste = 2;
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_EQ(n.inlets, (std::vector<int>{2}));
    EXPECT_EQ(n.inletof(2), 4);
    EXPECT_EQ(n.inletof(1), 1);
    const std::string text = trnkinput(p, SewerCompound{}, std::string(trnkTemplateLines, '\n'));
    EXPECT_NE(text.find("\n4,0.3,0,0.01\n"), std::string::npos) << text;
    trnk::Network net;
    ASSERT_NO_THROW(trnk::readnetwork(net, text));
    ASSERT_EQ(net.nbr, 4);
    trnk::routeflows(net);
    trnk::mixtemperatures(net);
    const double flows[] = {4, 10, 10, 6}, temps[] = {20, 26, 26, 30};
    for (int b = 1; b <= 4; ++b) {
        EXPECT_NEAR(net.flow[b], flows[b - 1], 1e-9) << b;
        EXPECT_NEAR(net.temperature[b], temps[b - 1], 1e-6) << b;
    }
}

// Every water that enters a line reaches TRNK: the head pipe's three
// wastes (a gas stream among them brings none), its own flow beyond them
// (no compound, at the pipe's temperature) and the outflow of a unit off the
// sewer; the manhole's water enters by its inlet branch. The flows, the
// temperatures and the loads TRNK reads are the sums worked out here.
TEST(SewerNetwork, EveryWaterEnteringALineReachesTrnkMixed) {
    for (int sheet : {1, 2}) {
        SCOPED_TRACE(sheet);
        Project p = threeunits(sheet);
        const auto waste = [&p](int w, float flow, float temp, float conc, float oil, const char* code = "") {
            p.wastes[w].flow = flow;
            p.wastes[w].temp = temp;
            p.wastes[w].conc[1] = conc;
            p.wastes[w].oil = oil;
            p.wastes[w].code = code;
        };
        waste(1, 4, 20, 10, 0);
        waste(2, 6, 30, 5, 100000);   // a tenth of it oil
        waste(3, 50, 80, 99, 0, "GAS"); // a gas stream: no water
        p.units[1].waste2 = 2;
        p.units[1].waste3 = 3;
        p.units[1].twastef = 12; // 2 L/s beyond its wastes
        p.units[1].temp = 15;
        const std::vector<SewerInflow> inflows = {{9, 1, 3, 50, 2}, {8, 2, 1.5, 40, 8}};
        const double q1 = 4 + 6 + 2 + 3, heat1 = 4 * 20 + 6 * 30 + 2 * 15 + 3 * 50;
        const double load1 = 4 * 10 + 0.9 * 6 * 5 + 3 * 2, load2 = 1.5 * 8;
        SCOPED_TRACE("");
        if (sheet == 2) {
            const std::string text = trnkinput(p, SewerCompound{}, std::string(trnkTemplateLines, '\n'), nullptr, inflows);
            trnk::Network net;
            ASSERT_NO_THROW(trnk::readnetwork(net, text));
            ASSERT_EQ(net.nbr, 4); // the three lines and manhole 2's inlet
            trnk::routeflows(net);
            trnk::mixtemperatures(net);
            EXPECT_NEAR(net.flow[1], q1, 1e-5);
            EXPECT_NEAR(net.temperature[1], heat1 / q1, 1e-4);
            EXPECT_NEAR(net.massrate[1], load1, 1e-4);
            EXPECT_NEAR(net.flow[4], 1.5, 1e-6);
            EXPECT_NEAR(net.temperature[4], 40, 1e-5);
            EXPECT_NEAR(net.massrate[4], load2, 1e-5);
            EXPECT_NEAR(net.flow[3], q1 + 1.5, 1e-5);
            EXPECT_NEAR(net.temperature[3], (heat1 + 1.5 * 40) / (q1 + 1.5), 1e-4);
            EXPECT_NEAR(net.totalinput, load1 + load2, 1e-4);
        } else {
            // isbl.in: kind 1 (a branch) for the head pipe, 2 (a node) for the manhole.
            const std::string text = isblinput(p, SewerCompound{}, std::string(isblTemplateLines, '\n'), nullptr, inflows);
            const std::vector<std::string> l = linesof(text);
            std::vector<std::vector<double>> sources;
            for (const std::string& line : l) {
                // The source records: eight numbers.
                std::vector<double> v;
                std::stringstream in(line);
                bool numbers = true;
                for (std::string f; std::getline(in, f, ',');) {
                    char* end = nullptr;
                    v.push_back(std::strtod(f.c_str(), &end));
                    numbers = numbers && !f.empty() && *end == '\0';
                }
                if (numbers && v.size() == 8) sources.push_back(v);
            }
            ASSERT_EQ(sources.size(), 2u) << text;
            EXPECT_EQ(sources[0][0], 1);
            EXPECT_NEAR(sources[0][2], q1, 1e-5);
            EXPECT_NEAR(sources[0][3], heat1 / q1, 1e-4);
            // The model's load: (1 - oil fraction) x concentration x flow.
            EXPECT_NEAR((1 - sources[0][7]) * sources[0][4] * sources[0][2], load1, 1e-4);
            EXPECT_NEAR(sources[0][7], 0.6 / q1, 1e-7);
            EXPECT_EQ(sources[1][0], 2);
            EXPECT_NEAR(sources[1][2], 1.5, 1e-6);
            EXPECT_NEAR(sources[1][4], 8, 1e-6);
        }
    }
}

// Each geometry record carries the unit's own measure: a pipe's diameter
// from its radius in cm, a channel's width in m; a field the unit has no
// value for is TRNK's default, and the note names the unit and the field.
TEST(SewerNetwork, GeometryIsTheUnitsOwnMeasureOrTheModelsNamedDefault) {
    struct Case {
        const char* what;
        int type;
        float rad, leng, slope;
        const char* record; // branch 2's geometry record
        const char* note;   // empty: none
    };
    const Case cases[] = {
        {"pipe", 5, 15, 10000, 0.01f, "2,0.3,100,0.01", ""},
        {"open U drain", 1, 0.45f, 2500, 0.002f, "2,0.45,25,0.002", ""},
        {"no radius", 5, 0, 2500, 0.002f, "2,1,25,0.002",
         "unit 2 \"mh\" has no value for its diameter, m (1); the sewer model's default is written"},
        {"nothing", 5, 0, 0, -0.0f, "2,1,100,0.01",
         "unit 2 \"mh\" has no value for its diameter, m (1), length, m (100) and slope (0.01); the sewer model's "
         "defaults are written"},
        {"covered trench without a width", 2, 0, 2500, 0.002f, "2,1,25,0.002",
         "unit 2 \"mh\" has no value for its channel width as its diameter, m (1); the sewer model's default is "
         "written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p = threeunits();
        unitrec& u = p.units[2];
        u.name = "mh";
        u.type = static_cast<std::uint8_t>(c.type);
        u.rad = c.rad;
        u.leng = c.leng;
        u.slope = c.slope;
        std::vector<std::string> notes;
        const std::string text = trnkinput(p, SewerCompound{}, "", &notes);
        EXPECT_NE(text.find("\n" + std::string(c.record) + "\n"), std::string::npos) << text;
        EXPECT_EQ(notes, std::string(c.note).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    }
}

// A drop structure without a weir length strips nothing in the project's
// calculation: it gets no drop record, and the note says so.
TEST(SewerNetwork, ADropWithoutAWeirIsNoDropAndSaysSo) {
    Project p;
    place(p, 4, 1, 2, 6, 0).waste = 1;
    place(p, 6, 13, 2, 5, 4).name = "fall";
    p.units[6].cmr = 150;
    place(p, 5, 1, 2, 5, 6);
    const SewerNetwork n = sewernetwork(p, 2);
    EXPECT_TRUE(n.dropsites.empty());
    ASSERT_EQ(n.notes.size(), 1u);
    EXPECT_EQ(n.notes[0].substr(0, 56), "drop structure unit 6 \"fall\" has no weir length, so it s");
    EXPECT_EQ(n.members[0], (std::vector<NodeMember>{{1, 1}, {2, -1}}));
}

// A pressure conduit on sheet 2 is refused before anything is written: the
// refusal says TRNK takes gravity pipes only, names the conduit and the way
// to export the lines above it.
TEST(SewerNetwork, APressureConduitIsRefusedSayingHowToExportTheLinesAboveIt) {
    Project p = threeunits();
    p.units[1].name = "wet well";
    p.units[2].type = 14;
    p.units[2].name = "force main";
    try {
        trnkinput(p, SewerCompound{}, "");
        ADD_FAILURE() << "written";
    } catch (const SewerExchangeError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "TRNK takes gravity pipes only: it computes every line of sheet 2 as a circular pipe flowing part "
                  "full down its slope, and it has no form for a rising main. unit 2 \"force main\" is a pressure "
                  "conduit, so the sewer was not exported. To export the lines above it, put unit 2 \"force main\" "
                  "and the units its water reaches on another sheet (the sheet field of their lines in the units "
                  "sheet); the sewer of sheet 2 then ends where its water leaves the sheet, at unit 1 \"wet well\".");
    }
    // The same lines with the conduit and what it reaches on sheet 1.
    p.units[2].sheet = 1;
    p.units[3].sheet = 1;
    p.units[1].waste = 1;
    place(p, 7, 5, 2, 1, 0).waste = 1;
    EXPECT_NO_THROW(trnkinput(p, SewerCompound{}, ""));
}

} // namespace
} // namespace tarven::exchange
