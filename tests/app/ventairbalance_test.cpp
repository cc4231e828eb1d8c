// The air of the vent pattern listing adds up: plants with vent links run
// through the "auto[" name "]" mode, every compound calculated, and the
// listing read by sums made here (ventpattern.h): no listed unit's air and no
// pair of listed units off by more than the network's tolerance, no air the
// listed units send one another and do not take in.
#include "facilityrun.h"
#include "ventpattern.h"

#include "support/sheetedits.h"
#include "support/tempdir.h"

#include "engine/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
};

std::vector<AirCase> aircases() {
    const std::string town = plantfixtures() + "town-plant/", refinery = plantfixtures() + "refinery-plant/";
    const std::string links = plantfixtures() + "vent-links/", works = plantfixtures() + "municipal-odour/";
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
        // Open still: the manhole at the head, whose line carries only the
        // air set at its opening, leaves the 500 cm3/s the link brings it
        // unbalanced.
        {"the sewer whose tank's link leads back to its head", links, "tank", links + "tank.unt", {}, false},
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
std::vector<AirCase> loopcases() {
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
    std::ofstream(sheets + k.name + ".unt", std::ios::binary) << units;
    return sheets;
}

// Every compound of a plant calculated, each listing's air adding up.
void expectairbalances(const AirCase& k) {
    SCOPED_TRACE(k.what);
    TempDir d;
    FacilityRun run(k.name, sheetsof(d, k));
    ASSERT_TRUE(run.s);
    Session& s = *run.s;
    Engine e = s.engine();
    int calculated = 0;
    for (int compound = 1; compound <= s.mainview().list3().count(); ++compound) {
        if (s.project.compounds[static_cast<std::size_t>(compound)].number <= 0) continue;
        SCOPED_TRACE("compound " + std::to_string(compound));
        calccompounds(e, compound);
        s.project.needupdate = 0;
        if (s.calc.resultsstopped()) continue;
        ++calculated;
        EXPECT_EQ(airfaults(s, k.noderesiduals), std::vector<std::string>{});
    }
    EXPECT_GT(calculated, 0);
}

TEST(VentAirBalance, EveryListedUnitAndPairOfUnitsBalances) {
    std::vector<AirCase> cases = aircases();
    for (const AirCase& k : chemcases()) cases.push_back(k);
    for (const AirCase& k : cases) expectairbalances(k);
}

TEST(VentAirBalance, LoopsThroughAUnitWhoseGasLeavesAtAnotherTemperatureBalance) {
    for (const AirCase& k : loopcases()) expectairbalances(k);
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

} // namespace
} // namespace tarven::testing
