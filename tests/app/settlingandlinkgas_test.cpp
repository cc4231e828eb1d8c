// Plausible layouts of facilities/settling-and-link-gas: units sheets laid
// beside the plants of facilities/ (vent links drawn from a sewer, covered
// sumps in series, a drawn manhole chain, a loop of links beside a recycle,
// an imposed vent velocity at a closed unit) and two small plants of their
// own, each run on every path a user calculates it by (layoutruns.h); and
// the petrochemical works drawn from each of its manholes, or with a narrow
// storm pipe, whose land treatment below the draw keeps the share of what
// reaches it that its model worked out.
#include "layoutruns.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "engine/gaslinks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFolder = "settling-and-link-gas/";

struct Layout {
    const char* unt;   // under kFolder
    const char* plant; // the folder of facilities/ whose compounds and wastes it is laid beside
    const char* name;
    std::size_t compounds;
    // Where the layout still stops for a cause mended elsewhere: that cause.
    const char* pending = nullptr;
};

const Layout kLayouts[] = {
    // A vent link of 100,000 cm3/s from MH-6 to basin A: the load that
    // reaches the land treatment below the draw changes after its model ran
    // (the lines' air settles after the units), and its kept share stays
    // the one its model worked out. Before, five compounds stopped there,
    // "0.000638 % more leaves than enters".
    {"petro-link-MH-6-to-basin-A-100000.unt", "petrochemical-works", "petro", 6},
    // Rounding alone: what a sump hands the equalization tank down its line,
    // 1.2e-6 of it off after the lines' air settled to the rounding of the
    // loads above, and 1,3-butadiene's gas down the API separator's link
    // (1.2e-9 g/s, what is left of the loads above after the sewer's
    // losses), 2.3e-6 of it off. Before, both stopped.
    {"town-manhole-chain-40-drawn.unt", "town-plant", "town", 4},
    {"petro-link-basin-A-to-lift-station-1e6.unt", "petrochemical-works", "petro", 6},
    // Covered sumps in series under a draw: the gas going up the line
    // against the water settles. Before, tetrachloroethylene stopped at
    // sump 3, "6.77 % more leaves than enters".
    {"works-7-covered-sumps-in-series-draw-MH-3-100000.unt", "municipal-odour", "plant", 5},
    // The town's junction box copied seven times in series below its lift
    // station and a draw MH-2 -> aeration basin of 100,000 cm3/s: the air
    // goes up the line of junction boxes against the water.
    {"town-7-junction-boxes-in-series-draw-MH-2-100000.unt", "town-plant", "town", 4},
    // A loop of three links beside a recycle: the tank's link takes its
    // design flow of the tank's gas, the land farm and the clarifier pass on
    // all the air they are brought with their links' own, so that each round
    // of the loop adds 5,000 cm3/s to the air going round (the lift station's
    // 3,000 into the tank, and 1,990 and 10) until the tank's link takes no
    // more (some 170 passes). Before, hexane stopped at link 14 on a
    // loop "that has no steady state".
    {"refinery-loop-tank-land-farm-clarifier-recycle-0.5.unt", "refinery-plant", "hand", 3},
    // Vent design mode 1 with a closed unit at -300 ft/min: the air its
    // imposed flow lets out carries its headspace gas and no more. Before,
    // hexane stopped at hub A and 1,3-butadiene at the lift station.
    {"refinery-vent-design-mode-1-hub-A-closed-at-minus-300.unt", "refinery-plant", "hand", 3},
    {"petro-vent-design-mode-1-MH-6-at-minus-300.unt", "petrochemical-works", "petro", 6},
    {"sumps-loop/loop.unt", "settling-and-link-gas/sumps-loop", "loop", 1},
    {"sumps-link-from-another-sump/loop.unt", "settling-and-link-gas/sumps-link-from-another-sump", "loop", 1},
};

class SettlingAndLinkGas : public ::testing::TestWithParam<Layout> {};

TEST_P(SettlingAndLinkGas, ClosesOnEveryPath) {
    const Layout& k = GetParam();
    if (k.pending) GTEST_SKIP() << k.pending;
    TempDir d;
    const std::string sheets = layoutsheets(d, "sheets", k.plant, k.name, kFolder + k.unt);
    expectlayoutcloses(d, sheets, k.name, k.compounds);
}

INSTANTIATE_TEST_SUITE_P(EveryUnitsSheet, SettlingAndLinkGas, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             std::string name;
                             for (const char* c = info.param.unt; *c && std::string(c) != ".unt"; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The table holds every units sheet of the folder, and no other.
TEST(SettlingAndLinkGasTable, HoldsEveryUnitsSheetOfTheFolder) {
    std::set<std::string> sheets, table;
    const fs::path folder = std::string(TARVEN_FACILITY_FIXTURES) + kFolder;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".unt") sheets.insert(fs::relative(entry.path(), folder).generic_string());
    for (const Layout& k : kLayouts) table.insert(k.unt);
    EXPECT_EQ(sheets, table);
}

// The petrochemical works' units sheet `unt` with its edits, beside its
// compounds and wastes sheets in a folder of `d`; the folder.
std::string petrosheets(TempDir& d, const std::string& unt) {
    const std::string sheets = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "petrochemical-works/petro";
    fs::copy_file(from + ".cmp", sheets + "petro.cmp");
    fs::copy_file(from + ".was", sheets + "petro.was");
    std::ofstream(sheets + "petro.unt", std::ios::binary) << unt;
    return sheets;
}

// The line number (the general settings' line is 1) of unit `n` of a units
// sheet.
int lineofunit(const std::string& unt, int n) {
    int line = 0;
    for (const std::string& text : crlflines(unt)) {
        ++line;
        const std::vector<std::string> f = tabfields(text);
        if (line > 1 && !f.empty() && f[0] == std::to_string(n)) return line;
    }
    ADD_FAILURE() << "no line of unit " << n;
    return 0;
}

constexpr int kStormInlet = 6, kLink = 35; // MH-3, and the fixture's link to basin A
constexpr int kStart = 3, kDesignFlow = 14, kPipeRadius = 20; // fields of a unit's line

// The works with a vent link from each of its manholes to basin A at 10,000
// to 1,000,000 cm3/s (the draw of 32,000 cm3/s and more stopped five
// compounds at the land treatment), and with its storm inlet's pipe at 7.5
// to 30 cm radius and no link (9 cm and less stopped them): each closes, no
// compound stopped, every batch line closing by its own sums and only the
// works' own notes (its second links from the API separator and the EQ
// tank); at 5 cm, where its water fills the pipe, the run stops naming the
// least radius that leaves room for air. Under the sanitizers
// (TARVEN_THIN_TABLES set) every third case runs.
TEST(PetrochemicalWorksDrawn, ClosesWithADrawFromEveryManholeAndAnyStormPipeWithRoomForAir) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const std::string linked = readFile(std::string(TARVEN_FACILITY_FIXTURES) + kFolder +
                                        "petro-link-MH-6-to-basin-A-100000.unt");
    const std::string plain = readFile(std::string(TARVEN_FACILITY_FIXTURES) + "petrochemical-works/petro.unt");
    struct Case {
        std::string what, unt;
    };
    std::vector<Case> cases;
    const int link = lineofunit(linked, kLink);
    // MH-1 to MH-7.
    for (const int manhole : {34, 26, kStormInlet, 7, 20, 2, 13})
        for (const char* flow : {"10000", "32000", "100000", "1000000"})
            cases.push_back({"a link of " + std::string(flow) + " cm3/s from unit " + std::to_string(manhole) +
                                 " to basin A",
                             editedsheet(linked, {{link, kStart, std::to_string(manhole)}, {link, kDesignFlow, flow}})});
    const int inlet = lineofunit(plain, kStormInlet);
    for (const char* radius : {"7.5", "9", "10", "15", "20.32", "30"})
        cases.push_back({"the storm pipe at " + std::string(radius) + " cm",
                         editedsheet(plain, {{inlet, kPipeRadius, radius}})});
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (thin && k % 3 != 0) continue;
        SCOPED_TRACE(cases[k].what);
        TempDir d;
        const std::string sheets = petrosheets(d, cases[k].unt);
        FacilityRun run("petro", sheets);
        expectonlynotes(run.status, run.file("auto.err"));
        const BatchFile batch = batchfile(run.file("auto[petro].out"));
        EXPECT_EQ(batch.lines.size(), 6u);
        expectlinesclose(batch);
    }

    // At 5 cm the storm water fills the inlet's pipe: the air its opening
    // takes in for that water has no way out, and the run says so, naming
    // the least radius that leaves room for air, as for any manhole a line
    // reaches. (Before, the sheets' empty start unit made the inlet, which
    // MH-2's line reaches, the head of its line, whose water's air was left
    // out, and it closed; brought in through the window, it stopped.)
    TempDir d;
    FacilityRun run("petro", petrosheets(d, editedsheet(plain, {{inlet, kPipeRadius, "5"}})));
    const std::vector<std::string> notes = othernotes(run.file("auto.err"));
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(notes.size(), 1u) << run.file("auto.err");
    EXPECT_NE(notes[0].find("The air at unit 6 (MH-3 storm inlet) has no way out: its line runs full (its pipe of radius "
                            "5 cm is too narrow for the 36 L/s of water it carries; a radius of at least 7.19 cm leaves "
                            "room for air)"),
              std::string::npos)
        << notes[0];
}

// The refinery's loop of links equalization tank -> land farm -> clarifier
// -> tank beside a water recycle from the clarifier to the lift station of
// 0, 0.5 and 0.9, its links' design flows an order of magnitude apart, and
// the loops of two links tank -> clarifier -> tank and tank -> land farm ->
// tank (the third link led to the air): each closes on every path. The
// tank hands its first link (unit 14) at most its design flow of its gas
// and lets the rest out; the land farm and the clarifier give off no gas of
// their own, and their links carry their design flows of outside air with
// all the gas that reaches the unit. So at the steady state the tank's link
// carries its design flow, each link after it round the loop its own and
// all those before it (volumes of gas add as they mix), and what the tank's
// link carries of the compound goes round whole: every link of the loop
// carries as much. Before, the air grew by the links' own flows and the
// lift station's air into the tank with every round of the loop, short of
// its steady state after all the passes where the tank's link takes 4.2e6
// cm3/s, or the others 199 and 1: in 8 of the cases of three links hexane
// stopped (a loop "that has no steady state", or the land farm's balance),
// and the other compounds there closed on an air short of the steady
// state; 7 of the 8 cases of two links failed alike (hexane, and at 4.2e6
// cm3/s every compound, stopped on no steady state, a unit's balance or a
// stripper's emission below 0). Under the sanitizers (TARVEN_THIN_TABLES
// set) every third case runs.
TEST(RefineryLinkLoop, ClosesAtEveryRecycleAndLinkFlows) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const std::string fixture = kFolder + "refinery-loop-tank-land-farm-clarifier-recycle-0.5.unt";
    const std::string loop = readFile(std::string(TARVEN_FACILITY_FIXTURES) + fixture);
    constexpr int kTank = 7, kClarifier = 8, kRecycle = 17;
    constexpr int kEnd = 4, kShare = 14; // fields: a unit's end unit, a recycle's share (a link's design flow)
    struct Case {
        std::string what;
        std::vector<SheetEdit> edits;
        // The links of the loop from the tank's, with their design flows.
        std::vector<std::pair<int, std::string>> links;
    };
    std::vector<Case> cases;
    auto add = [&](const std::string& shape, const std::vector<SheetEdit>& shaped,
                   const std::vector<std::pair<int, std::string>>& links, const char* recycle) {
        Case c{shape + ", recycle " + recycle + ", links", shaped, links};
        for (const auto& [link, flow] : links) {
            c.what += " " + flow;
            c.edits.push_back({lineofunit(loop, link), kDesignFlow, flow});
        }
        c.edits.push_back({lineofunit(loop, kRecycle), kShare, recycle});
        cases.push_back(std::move(c));
    };
    const std::vector<std::vector<std::string>> three = {
        {"422100", "1990", "10"},   {"42210", "1990", "10"}, {"4221000", "1990", "10"}, {"422100", "19900", "100"},
        {"422100", "199", "1"},     {"4221", "19900", "1000"}, {"42210", "199", "10"},   {"4221", "1990", "10"}};
    for (const char* recycle : {"0", "0.5", "0.9"})
        for (const std::vector<std::string>& f : three)
            add("tank, land farm, clarifier", {}, {{14, f[0]}, {15, f[1]}, {16, f[2]}}, recycle);
    for (const char* recycle : {"0.5", "0.9"})
        for (const std::vector<std::string>& f : std::vector<std::vector<std::string>>{{"422100", "1990"}, {"4221000", "100"}}) {
            add("tank, clarifier", {{lineofunit(loop, 14), kEnd, std::to_string(kClarifier)}, {lineofunit(loop, 15), kEnd, "15"}},
                {{14, f[0]}, {16, f[1]}}, recycle);
            add("tank, land farm", {{lineofunit(loop, 15), kEnd, std::to_string(kTank)}, {lineofunit(loop, 16), kEnd, "16"}},
                {{14, f[0]}, {15, f[1]}}, recycle);
        }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (thin && k % 3 != 0) continue;
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        TempDir d;
        const std::string sheets = layoutsheets(d, "sheets", "refinery-plant", "hand", fixture);
        std::ofstream(sheets + "hand.unt", std::ios::binary | std::ios::trunc) << editedsheet(loop, c.edits);
        expectlayoutcloses(d, sheets, "hand", 3, [&](Session& s) {
            const auto at = [](int u) { return static_cast<std::size_t>(u); };
            const int tank = c.links.front().first;
            const double load = linkload(s.calc.unitresults[at(tank)], s.calc.curcompound.mw);
            double air = 0;
            for (const auto& [link, flow] : c.links) {
                air += std::stod(flow);
                EXPECT_NEAR(s.project.units[at(link)].uvent, air, 1e-5 * air) << "link " << link;
                EXPECT_NEAR(linkload(s.calc.unitresults[at(link)], s.calc.curcompound.mw), load, 1e-5 * load)
                    << "link " << link;
            }
        });
    }
}

// The loop with the tank's link at 0, which takes all the gas the tank
// gives off: no unit of the loop lets its air out, and the air grows by
// the lift station's 3,000 cm3/s into the tank and the other links' 2,000
// with every round of the loop, two passes. Every compound stops there,
// naming the tank's link and the growth (before, hexane stopped on a loop
// whose compound "has no steady state", the others on a balance).
TEST(RefineryLinkLoop, ALoopWhoseTankTakesAllItsGasStopsNamingItsAir) {
    const std::string fixture = kFolder + "refinery-loop-tank-land-farm-clarifier-recycle-0.5.unt";
    const std::string loop = readFile(std::string(TARVEN_FACILITY_FIXTURES) + fixture);
    TempDir d;
    const std::string sheets = layoutsheets(d, "sheets", "refinery-plant", "hand", fixture);
    std::ofstream(sheets + "hand.unt", std::ios::binary | std::ios::trunc)
        << editedsheet(loop, {{lineofunit(loop, 14), kDesignFlow, "0"}});
    FacilityRun run("hand", sheets);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> stops;
    for (const std::string& line : othernotes(run.file("auto.err"))) stops.push_back(line.substr(0, line.find(" No number")));
    const std::string why = " stopped at unit 14 (loop 7 to 10): the air it carries goes round a loop of vent links "
                            "that lets none of it out: every unit of the loop passes on all the gas its links bring "
                            "it, so that the air going round grows by 2500 cm3/s with every system pass.";
    EXPECT_EQ(stops, (std::vector<std::string>{"The calculation of hexane" + why, "The calculation of phenol" + why,
                                               "The calculation of 2-butanone" + why}));
}

} // namespace
} // namespace tarven::testing
