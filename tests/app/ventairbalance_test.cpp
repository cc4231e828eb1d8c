// The air of the vent pattern listing adds up: plants with vent links run
// through the "auto[" name "]" mode, every compound calculated, and the
// listing read by sums made here (ventpattern.h): no listed unit's air and no
// pair of listed units off by more than the network's tolerance, no air the
// listed units send one another and do not take in.
#include "facilityrun.h"
#include "ventpattern.h"

#include "support/sheetedits.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "engine/ventrec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

std::string plantfixtures() { return std::string(TARVEN_FACILITY_FIXTURES); }

struct AirCase {
    std::string what;
    std::string folder, name; // the plant's sheets
    std::string units;        // its units sheet
    // vent links added to it: start and end unit, design flow (cm3/s)
    std::vector<std::tuple<int, int, std::string>> links = {};
    // Whether what the nodes leave unbalanced is within the tolerance too
    // (false where that is still open).
    bool noderesiduals = true;
    // flow diversions added after the links: type (47 water, 49 solids),
    // start and end unit, and the fields from 12 on (a recycle's share in
    // field 14; a sludge line's set flow, L/s, in 12 and solids share in 13)
    std::vector<std::tuple<int, int, int, std::vector<std::string>>> diversions = {};
};

std::vector<AirCase> aircases() {
    const std::string town = plantfixtures() + "town-plant/", refinery = plantfixtures() + "refinery-plant/";
    const std::string links = plantfixtures() + "vent-links/", works = plantfixtures() + "municipal-odour/";
    const std::string process = std::string(TARVEN_EXAMPLES_DIR) + "process/process.unt";
    return {
        {"the municipal works as laid", works, "plant", works + "plant.unt"},
        {"the municipal works with every link's flow 100 times", works, "plant", works + "plant-links100.unt"},
        {"the town's loop of MH-2 and the junction box", town, "town", links + "town-loop-mh2-junction-box.unt"},
        {"the town's new link 13 from the clarifier", town, "town",
         links + "town-link-13-primary-clarifier-to-lift-station.unt"},
        {"the town's new link 15 from the clarifier", town, "town",
         links + "town-link-15-primary-clarifier-to-lift-station.unt"},
        {"the refinery's loop of the stripper and the separator", refinery, "hand",
         links + "refinery-loop-stripper-separator.unt"},
        {"the refinery's link from the stripper beside a recycle of 0.5", refinery, "hand",
         links + "refinery-link-stripper-to-separator-recycle-0.5.unt"},
        {"the process example with a link from manhole 2 to the basin", links, "process", links + "process.unt"},
        // The manhole at the head, whose line carries only the air set at
        // its opening, lets out by it the 500 cm3/s the link brings it.
        {"the sewer whose tank's link leads back to its head", links, "tank", links + "tank.unt"},
        // A link from a manhole above the lift station that draws far more
        // than the station displaces (12 L/s): the air comes up the line
        // from the station, which takes it in by its vent.
        {"the process example with a link of 50000 cm3/s from manhole 1 to the separator", links, "process",
         process, {{4, 7, "50000"}}},
        {"the process example with a link of 50000 cm3/s from manhole 2 to the basin", links, "process", process,
         {{5, 8, "50000"}}},
        {"the town with a link of 50000 cm3/s from its lift station to the aeration basin", town, "town",
         town + "town.unt", {{5, 9, "50000"}}},
    };
}

// The chemical plant, whose junction box (unit 4) takes the separator's
// link, with a link from the junction box, and from its vent condenser (14),
// to other units, at a small and a large flow.
std::vector<AirCase> chemcases() {
    const std::string chem = plantfixtures() + "chem-plant/";
    std::vector<AirCase> out = {{"the chemical plant as laid", chem, "chem", chem + "chem.unt"}};
    for (const char* flow : {"500", "1000000"})
        for (const auto& [start, end] : std::vector<std::pair<int, int>>{{4, 13}, {4, 8}, {4, 2}, {14, 15}, {14, 9}})
            out.push_back({"the chemical plant with a link from unit " + std::to_string(start) + " to unit " +
                               std::to_string(end) + " of " + flow + " cm3/s",
                           chem, "chem", chem + "chem.unt", {{start, end, flow}}});
    return out;
}

// Loops of two links of 5000 cm3/s through a unit whose gas leaves at
// another temperature than the gas that reaches it: the gas a link brings
// leaves with the unit's own down the unit's link, which carries both at
// their mean temperature. The refinery's lift station (40 C) with its
// steam stripper, its clarifier (33 C) and its land farm (20 C); the
// chemical plant's vent condenser (10 C) with a manhole (36 C), and its
// manhole MH-P7 (32 C) with its clarifier (27 C).
std::vector<AirCase> airloopcases() {
    const std::string refinery = plantfixtures() + "refinery-plant/", chem = plantfixtures() + "chem-plant/";
    std::vector<AirCase> out;
    for (const auto& [plant, folder, name, a, b] :
         std::vector<std::tuple<std::string, std::string, std::string, int, int>>{{"refinery", refinery, "hand", 3, 6},
                                                                                  {"refinery", refinery, "hand", 3, 8},
                                                                                  {"refinery", refinery, "hand", 3, 10},
                                                                                  {"chemical plant", chem, "chem", 2, 14},
                                                                                  {"chemical plant", chem, "chem", 6, 10}})
        out.push_back({"the " + plant + "'s loop of units " + std::to_string(a) + " and " + std::to_string(b), folder,
                       name, folder + name + ".unt", {{a, b, "5000"}, {b, a, "5000"}}});
    return out;
}

// A folder of `d` holding the plant's compounds and wastes sheets and the
// units sheet `units`, all under the plant's name; its path.
std::string sheetsof(TempDir& d, const AirCase& k) {
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        std::filesystem::copy_file(k.folder + k.name + ext, sheets + k.name + ext);
    // The links follow the sheet's last unit, numbered on from it (its
    // first line holds the general settings).
    std::string units;
    int last = 0;
    bool general = true;
    for (const std::string& line : crlflines(readFile(k.units))) {
        if (line.empty()) continue;
        units += line + "\r\n";
        const std::vector<std::string> f = tabfields(line);
        if (!general && !f.empty()) last = std::max(last, std::stoi(f[0]));
        general = false;
    }
    for (const auto& [start, end, flow] : k.links) units += ventlinkline({}, ++last, start, end, flow) + "\r\n";
    for (const auto& [type, start, end, values] : k.diversions) {
        std::vector<std::string> f = {std::to_string(++last), std::to_string(type), std::to_string(start),
                                      std::to_string(end), "0", "0", "0", "0", "0", "0", "diversion"};
        f.insert(f.end(), values.begin(), values.end());
        units += tabline(f) + "\r\n";
    }
    std::ofstream(sheets + k.name + ".unt", std::ios::binary) << units;
    return sheets;
}

// The process example with a loop of two links of 5000 cm3/s between a
// drain hub or the trench and manhole 1 or 2, or between a manhole and the
// basin, beside a water recycle from the clarifier to the lift station or a
// sludge line from the clarifier. What the manhole's line brings the unit
// below beside the link's draw is rounding noise of the balance (0.02 to
// 0.06 cm3/s, 2e-5 L/s); the listing printed it in the exponent form, wider
// than its column, and the next column cut it to " 2.050781E", which read as
// 2 L/s.
std::vector<AirCase> processloops() {
    const std::string process = std::string(TARVEN_EXAMPLES_DIR) + "process/";
    using Links = std::vector<std::tuple<int, int, std::string>>;
    auto loop = [](int a, int b) { return Links{{a, b, "5000"}, {b, a, "5000"}}; };
    auto recycle = [](const char* share) {
        return std::make_tuple(47, 9, 6, std::vector<std::string>{"0.2", "1", share});
    };
    const auto returnsludge = std::make_tuple(49, 9, 8, std::vector<std::string>{"6", "0.95", "0"});
    const auto wastesludge = std::make_tuple(49, 9, 10, std::vector<std::string>{"0.5", "0.04", "0"});
    std::vector<AirCase> out;
    for (const auto& [what, links, beside] :
         std::vector<std::tuple<std::string, Links, std::tuple<int, int, int, std::vector<std::string>>>>{
             {"drain hub A and manhole 2, a recycle of 0.5", loop(1, 5), recycle("0.5")},
             {"drain hub A and manhole 1, a recycle of 0.9", loop(1, 4), recycle("0.9")},
             {"the trench and manhole 1, a recycle of 0.95", loop(3, 4), recycle("0.95")},
             {"manhole 1 and the basin, a return sludge", loop(4, 8), returnsludge},
             {"drain hub B and manhole 2, a waste sludge line", loop(2, 5), wastesludge},
         })
        out.push_back({"the process example looped by " + what, process, "process", process + "process.unt", links,
                       true, {beside}});
    return out;
}

// What a case's compounds gave: how many figures, and the notes of those
// that stopped.
struct Calculated {
    int figures = 0;
    std::vector<std::string> stops;
};

// Every compound of the case's plant calculated in turn; `check` reads the
// session after each one that gave figures.
template <class Check>
Calculated eachaircompound(const AirCase& k, Check&& check) {
    Calculated out;
    TempDir d;
    FacilityRun run(k.name, sheetsof(d, k));
    if (!run.s) {
        ADD_FAILURE() << "the plant did not load";
        return out;
    }
    Session& s = *run.s;
    Engine e = s.engine();
    for (int compound = 1; compound <= s.mainview().list3().count(); ++compound) {
        if (s.project.compounds[static_cast<std::size_t>(compound)].number <= 0) continue;
        SCOPED_TRACE("compound " + std::to_string(compound));
        calccompounds(e, compound);
        s.project.needupdate = 0;
        if (s.calc.resultsstopped()) {
            out.stops.push_back(s.calc.unsettledair);
            continue;
        }
        ++out.figures;
        check(s);
    }
    return out;
}

// Every compound of a plant calculated, each listing's air adding up.
void expectairbalances(const AirCase& k) {
    SCOPED_TRACE(k.what);
    const Calculated c =
        eachaircompound(k, [&k](Session& s) { EXPECT_EQ(airfaults(s, k.noderesiduals), std::vector<std::string>{}); });
    EXPECT_GT(c.figures, 0);
}

TEST(VentAirBalance, EveryListedUnitAndPairOfUnitsBalances) {
    std::vector<AirCase> cases = aircases();
    for (const AirCase& k : chemcases()) cases.push_back(k);
    for (const AirCase& k : processloops()) cases.push_back(k);
    for (const AirCase& k : cases) expectairbalances(k);
}

TEST(VentAirBalance, LoopsThroughAUnitWhoseGasLeavesAtAnotherTemperatureBalance) {
    for (const AirCase& k : airloopcases()) expectairbalances(k);
}

// The municipal works with every link's design flow 100 times: link 20
// from the covered lift station (unit 6, no opening) is set to draw
// 1,000,000 cm3/s, but the station has no way in for that air. Worked by
// hand: the station pumps the three wastes, 60 + 6 + 2 = 68 L/s, and lets
// out the 68,000 cm3/s of air its water displaces; link 3 brings it the
// 100,000 cm3/s it draws from MH-7, at the station's 17 C, which the
// station's own link carries on. Link 20 carries those 168,000 cm3/s.
// Before, it carried 1,100,000 (the 932,000 beyond them came from nowhere)
// and the basin took them in as aeration.
TEST(VentAirBalance, ALinkFromAClosedLiftStationCarriesWhatTheStationLetsOut) {
    const AirCase k = aircases()[1];
    TempDir d;
    FacilityRun run(k.name, sheetsof(d, k));
    ASSERT_TRUE(run.s);
    Session& s = *run.s;
    ASSERT_EQ(s.project.units[6].type, 15);
    ASSERT_EQ(s.project.units[20].startunit, 6);
    ASSERT_EQ(s.project.units[20].cmr, 1000000.0f);
    Engine e = s.engine();
    for (int compound = 1; compound <= s.mainview().list3().count(); ++compound) {
        SCOPED_TRACE("compound " + std::to_string(compound));
        calccompounds(e, compound);
        ASSERT_FALSE(s.calc.resultsstopped());
        EXPECT_NEAR(s.project.units[20].uvent, 168000, 1);
    }
}

// The rows of unit `name` in the two tables of the vent pattern listing of
// case k's first compound (each its six texts), and the listing's lines.
struct ListedUnit {
    std::vector<std::string> flows, air;
    std::string listing;
};
ListedUnit listedunit(const AirCase& k, const std::string& name) {
    TempDir d;
    FacilityRun run(k.name, sheetsof(d, k));
    if (!run.s) return {};
    Session& s = *run.s;
    Engine e = s.engine();
    calccompounds(e, 1);
    if (s.calc.resultsstopped()) return {};
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::ventpatterns(c);
    return {rowlabelled(s.report, name, 1), rowlabelled(s.report, name, 2), joined(shownlines(s.report))};
}

// The sewer whose tank leads its gas back to the head manhole (unit 1, no
// open feeder): the manhole's line carries the 12,000 cm3/s that its waste
// of 12 L/s sets at its opening, and link 5 brings it 500 cm3/s, so its
// opening takes in 11,500 cm3/s. Before, the listing showed the 12,000 set
// for the unit and left the 500 at the node unbalanced.
TEST(VentAirBalance, AHeadManholeTakesInByItsOpeningWhatItsLineCarriesBeyondWhatItsLinkBrings) {
    const AirCase k = aircases()[8];
    ASSERT_EQ(k.name, "tank");
    const ListedUnit u = listedunit(k, "manhole 1");
    ASSERT_EQ(u.flows.size(), 6u) << u.listing;
    ASSERT_EQ(u.air.size(), 6u) << u.listing;
    EXPECT_NEAR(leadingnumber(u.flows[3]), 11500, 1) << u.listing;
    EXPECT_NEAR(leadingnumber(u.flows[4]), 12000, 1) << u.listing;
    EXPECT_NEAR(leadingnumber(u.air[4]), 11.5, 0.001) << u.listing;
    EXPECT_EQ(leadingnumber(u.air[5]), 0) << u.listing;
}

// The process example with a link of 50,000 cm3/s from manhole 1 (unit 4)
// to the separator: the manholes have no opening, so the link's air comes
// up the line from the lift station (unit 6), whose line to the separator
// takes no air. The station pumps 12 L/s and so takes in 12,000 cm3/s of
// makeup air; the 38,000 the link draws beyond that come in by its vent
// too: 50,000 in all, and nothing left to let out. Before, the station
// took in its 12,000 alone and left 38 L/s at its node unbalanced.
TEST(VentAirBalance, ALiftStationTakesInByItsVentWhatALinkAboveItDrawsUpItsLine) {
    const AirCase k = aircases()[9];
    ASSERT_EQ(k.links, (std::vector<std::tuple<int, int, std::string>>{{4, 7, "50000"}}));
    const ListedUnit u = listedunit(k, "lift station");
    ASSERT_EQ(u.flows.size(), 6u) << u.listing;
    ASSERT_EQ(u.air.size(), 6u) << u.listing;
    EXPECT_NEAR(leadingnumber(u.flows[3]), 50000, 1) << u.listing;
    EXPECT_NEAR(leadingnumber(u.air[4]), 50, 0.001) << u.listing;
    EXPECT_EQ(leadingnumber(u.air[5]), 0) << u.listing;
}

// Loops of vent links of 5000 cm3/s each through a manhole whose line the
// unit below takes no air from: a water recycle of 0.95 into the lift
// station below it (the town's MH-2, unit 4, above station 5; the chemical
// plant's junction box, unit 4, above station 13) leaves the station's pipe
// no headspace, so the manhole's exit is sealed and its line closed. The
// link from the manhole draws its 5000 cm3/s from the manhole's headspace:
// its line carries them to the link, and the openings and lines that reach
// the manhole let them in. Before, that draw came from no unit: the listing's units sent one
// another 5 L/s that none took in.
TEST(VentAirBalance, ALinkFromAManholeClosedBelowDrawsFromItsHeadspace) {
    const std::string town = plantfixtures() + "town-plant/", chem = plantfixtures() + "chem-plant/";
    using Diversion = std::tuple<int, int, int, std::vector<std::string>>;
    const Diversion townrecycle{47, 8, 5, {"0.2", "1", "0.95"}}, chemrecycle{47, 1, 13, {"0.2", "1", "0.95"}};
    const std::vector<AirCase> cases = {
        {"the town's loop of MH-2 and the junction box", town, "town", town + "town.unt",
         {{4, 6, "5000"}, {6, 4, "5000"}}, true, {townrecycle}},
        {"the town's loop of MH-2, the lift station and the junction box", town, "town", town + "town.unt",
         {{4, 5, "5000"}, {5, 6, "5000"}, {6, 4, "5000"}}, true, {townrecycle}},
        {"the chemical plant's loop of the junction box and the lift station", chem, "chem", chem + "chem.unt",
         {{4, 13, "5000"}, {13, 4, "5000"}}, true, {chemrecycle}},
        {"the chemical plant's loop of MH-P6, the junction box and MH-P7", chem, "chem", chem + "chem.unt",
         {{12, 4, "5000"}, {4, 6, "5000"}, {6, 12, "5000"}}, true, {chemrecycle}},
    };
    constexpr int manhole = 4;
    for (const AirCase& k : cases) {
        SCOPED_TRACE(k.what);
        const Calculated c = eachaircompound(k, [](Session& s) {
            const ventrec& node = s.calc.ventrec[manhole];
            ASSERT_EQ(node.sealout, 1);
            ASSERT_TRUE(lineclosed(node));
            EXPECT_EQ(s.project.units[manhole].uvent, 5000.0f);
            EXPECT_EQ(airfaults(s), std::vector<std::string>{});
        });
        EXPECT_GT(c.figures, 0);
        EXPECT_EQ(c.stops, std::vector<std::string>{});
    }
}


// A gas stream (gas-streams/, waste 2: 2 L/s at 20 C) enters at a unit whose
// vent link carries it to the aerated basin: the stream enters the link, not
// the unit's headspace, so the unit's line carries on all its air and the
// listing books the link's 2 L/s as taken in from outside. Before, the
// stream counted as the unit's duct: the listing had manhole 2 send it to
// the link out of its line, and manhole 3, which took in the whole line,
// left 2 L/s unbalanced.
// - basin-manholes.unt: the drain hub -> manhole 2 (the stream) -> manhole 3
//   -> the basin; link 6 from manhole 2.
// - basin.unt: the drain hub (the stream) -> the basin; link 4 from the hub,
//   whose exit the basin seals.
TEST(VentAirBalance, AGasStreamEntersItsLinkNotTheHeadspaceOfItsUnit) {
    const std::string gas = plantfixtures() + "gas-streams/";
    struct Case {
        AirCase k;
        int unit, link;
    };
    const Case cases[] = {
        {{"a manhole above another", gas, "basin", gas + "basin-manholes.unt"}, 2, 6},
        {{"a hub whose exit is sealed", gas, "basin", gas + "basin.unt"}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k.what);
        const Calculated done = eachaircompound(c.k, [&c](Session& s) {
            EXPECT_EQ(airfaults(s), std::vector<std::string>{});
            EXPECT_EQ(s.calc.unitresults[static_cast<std::size_t>(c.unit)].ventgas, 0.0f);
            for (const reports::AirExchange& x : reports::airexchanges(s.project, s.calc, c.unit))
                EXPECT_FALSE(x.kind == reports::AirExchange::Kind::Unit && x.unit == c.link) << x.flow;
            const auto link = reports::airexchanges(s.project, s.calc, c.link);
            ASSERT_FALSE(link.empty());
            EXPECT_EQ(link[0].kind, reports::AirExchange::Kind::Atmosphere);
            EXPECT_NEAR(link[0].flow, 2000, 1e-3);
        });
        EXPECT_GT(done.figures, 0);
        EXPECT_EQ(done.stops, std::vector<std::string>{});
    }
}

// A gas stream enters manhole 2 (waste 2: 2 L/s at 20 C, 100 and 50 ppmv),
// whose first link (6) carries it to the basin; a second link (7) draws
// 1000 cm3/s of the manhole's own headspace to the basin. Each link
// carries its own gas: link 6 the stream alone (its mole fraction times its
// 2 L/s, 0.0832 mol/s), link 7 what the manhole lets into its duct. Before,
// link 7 carried the stream's compound as well, the manhole handed it none
// of its own gas, and the balance stopped the run at the manhole (benzene
// 1.7 %, then 0.07 % off).
TEST(VentAirBalance, AManholeWithAGasStreamAndASecondLinkHandsEachLinkItsOwnGas) {
    const std::string gas = plantfixtures() + "gas-streams/";
    const AirCase k{"a manhole with the stream's link and one of its own", gas, "basin",
                    gas + "basin-manholes-second-link.unt"};
    const double streammoles = 2 / 22.4 * 273 / 293; // mol/s
    const double ppmv[] = {100, 50};                 // benzene, toluene
    int compound = 0;
    const Calculated done = eachaircompound(k, [&](Session& s) {
        EXPECT_EQ(airfaults(s), std::vector<std::string>{});
        const double MW = s.calc.curcompound.mw;
        const auto& r = s.calc.unitresults;
        const double stream = ppmv[compound++] / 1e6 * streammoles * MW;
        EXPECT_NEAR(r[6].gmvent, streammoles, 1e-5 * streammoles);
        EXPECT_NEAR(linkload(r[6], MW), stream, 1e-4 * stream);
        // Link 7 draws 1000 cm3/s of the manhole's air (25 C: 0.040898
        // mol/s) at the mole fraction of its headspace, and the manhole's
        // line carries on the 10 L/s the hub sends it less that draw.
        EXPECT_NEAR(s.project.units[7].uvent, 1000, 1e-3);
        EXPECT_NEAR(r[7].gmvent, 1000 / 22400.0 * 273 / 298, 1e-5 * r[7].gmvent);
        EXPECT_NEAR(r[7].yvent, r[2].yout, 1e-3 * r[2].yout);
        EXPECT_NEAR(s.project.units[3].uvent, 9000, 1);
    });
    EXPECT_EQ(done.figures, 2);
    EXPECT_EQ(done.stops, std::vector<std::string>{});
    const FacilitySummary summary = facilitysummaryof("basin", gas, k.units);
    EXPECT_EQ(summary.status, 0) << summary.output;
    summary.expectrowsaddtoone();
    EXPECT_EQ(summary.units.size(), 2u) << summary.output;
}

// A gas stream (waste 2: 2 L/s at 20 C, 100 and 50 ppmv) enters the lift
// station of gas-streams/basin-station.unt, which pumps the hub's 10 L/s on
// to the basin: link 5 carries the stream to the basin, link 6 (5000 cm3/s)
// the station's own air. The station's line carries on what the hub's line
// brings it, so it lets out the 10 L/s its pumping displaces: link 6 takes
// half at the headspace's mole fraction, the station emits the other half.
// Link 5 carries the stream alone (0.083191 mol/s at its mole fraction).
// Before, the station's model handed both links shares of the displaced
// air, the stream went nowhere and the balance stopped the run at the
// station (benzene 10.3 % off).
TEST(VentAirBalance, ALiftStationsGasStreamReachesItsLinkBesideTheAirTheStationLetsOut) {
    const std::string gas = plantfixtures() + "gas-streams/";
    const AirCase k{"a lift station taking a gas stream", gas, "basin", gas + "basin-station.unt"};
    const double streammoles = 2000 / 22400.0 * 273 / 293, linkmoles = 5000 / 22400.0 * 273 / 298; // mol/s
    const double ppmv[] = {100, 50};
    int compound = 0;
    const Calculated done = eachaircompound(k, [&](Session& s) {
        EXPECT_EQ(airfaults(s), std::vector<std::string>{});
        const double MW = s.calc.curcompound.mw;
        const auto& r = s.calc.unitresults;
        const auto& u = s.project.units;
        const double y = ppmv[compound++] / 1e6;
        EXPECT_NEAR(u[5].uvent, 2000, 1e-3);
        EXPECT_EQ(u[5].cmr, 0.0f); // its design flow stays unset
        EXPECT_NEAR(u[5].temp, 20, 1e-6);
        EXPECT_NEAR(r[5].gmvent, streammoles, 1e-5 * streammoles);
        EXPECT_NEAR(r[5].yvent, y, 1e-6 * y);
        EXPECT_NEAR(u[6].uvent, 5000, 1e-3);
        EXPECT_NEAR(r[6].gmvent, linkmoles, 1e-5 * linkmoles);
        EXPECT_NEAR(r[6].yvent, r[2].yout, 1e-4 * r[2].yout);
        EXPECT_GT(r[6].yvent, 0.0f);
        EXPECT_NEAR(r[2].eunit, linkload(r[6], MW), 1e-3 * r[2].eunit);
        EXPECT_NEAR(r[2].eunit, linkmoles * r[2].yout * MW, 1e-3 * r[2].eunit);
    });
    EXPECT_EQ(done.figures, 2);
    EXPECT_EQ(done.stops, std::vector<std::string>{});
    // The station's row holds what its water brings, the stream none of it;
    // link 5's row is the stream's compound.
    const FacilitySummary summary = facilitysummaryof("basin", gas, k.units);
    EXPECT_EQ(summary.status, 0) << summary.output;
    summary.expectrowsaddtoone();
    ASSERT_EQ(summary.units.size(), 2u) << summary.output;
    constexpr std::size_t passed = 4, lineair = 5;
    // Molecular weights of C6H6 and C7H8.
    const std::tuple<const char*, double, double> compounds[] = {{"benzene", 100, 78.11184},
                                                                 {"toluene", 50, 92.1384}};
    for (const auto& [name, v, mw] : compounds) {
        SCOPED_TRACE(name);
        const auto& rows = summary.units.at(name);
        ASSERT_EQ(rows.count(1) + rows.count(2) + rows.count(5), 3u) << summary.output;
        const SummaryUnitRow &hub = rows.at(1), &station = rows.at(2);
        EXPECT_NEAR(station.in, hub.in * (hub.shares[passed] + hub.shares[lineair]), 2e-4 * station.in);
        const double stream = v / 1e6 * streammoles * mw;
        EXPECT_NEAR(rows.at(5).in, stream, 1e-3 * stream) << rows.at(5).line;
    }
}

} // namespace
} // namespace tarven::testing
