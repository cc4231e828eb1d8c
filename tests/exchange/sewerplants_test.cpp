// The sewers of whole plants through the headless exchange program: the
// program imports the three sheets, writes trnk.in of sheet 2 and runs
// TRNK. The network TRNK reads and the flows and temperatures it reports
// are checked against what this test works out from the project's water
// (the lines' end units and the wastes that enter them), and the program's
// exit status against whether trnk.out holds TRNK's whole report.
#include "exchange/sheetimports.h"

#include "../session/sessionfixture.h"
#include "core/wastegrid.h"
#include "sewermodel/network.h"
#include "sewermodel/trnk.h"
#include "support/programrun.h"
#include "sewersheets.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tarven::exchange {
namespace {
namespace plants {

namespace fs = std::filesystem;
using namespace testing::sewersheets;

const std::string sewers = std::string(TARVEN_EXCHANGE_FIXTURES) + "sewers/";
const std::string facilities = TARVEN_FACILITY_FIXTURES;
const std::string examples = TARVEN_EXAMPLES_DIR;

// The units sheet without the lines of the given units.
std::string without(const std::string& text, std::vector<std::string> units) {
    std::string out;
    for (const std::string& l : lines(text)) {
        const auto f = fields(l);
        if (!f.empty() && !issheetline(f) && std::find(units.begin(), units.end(), f[0]) != units.end()) continue;
        out += l + "\n";
    }
    return out;
}

// What the project's water says of sheet 2's sewer, worked out here.
struct Expected {
    std::vector<int> lines;            // the lines (collection units but drops) in unit order
    int nodes = 0;                     // lines that another line's water reaches
    int inlets = 0;                    // wastes entering a node: a branch of their own
    std::map<int, double> flow, temp;  // per line: the wastes that reach it, mixed
    std::map<int, std::pair<double, double>> drops; // drop unit: weir length, drop (m)
};

Expected expected(const Project& p) {
    Expected e;
    const auto onsheet = [&p](int u) {
        return u >= 1 && u <= p.unitcount && p.units[u].sheet == 2 && collectionline(p.units[u].type);
    };
    const auto isdrop = [&](int u) { return onsheet(u) && p.units[u].type == 13; };
    // The line the water of line u goes on to; 0 where it leaves the sewer.
    const auto next = [&](int u) {
        int t = p.units[u].endunit;
        if (isdrop(t)) t = p.units[t].endunit;
        return t != u && onsheet(t) && !isdrop(t) ? t : 0;
    };
    std::set<int> fed;
    for (int u = 1; u <= p.unitcount; ++u) {
        if (!onsheet(u) || isdrop(u)) continue;
        e.lines.push_back(u);
        if (const int t = next(u)) fed.insert(t);
    }
    e.nodes = static_cast<int>(fed.size());
    std::map<int, double> heat;
    for (int u : e.lines) {
        const int w = p.units[u].waste;
        if (w <= 0) continue;
        if (fed.count(u)) ++e.inlets;
        const wasterec& waste = p.wastes[w];
        for (int at = u, steps = 0; at != 0 && steps <= p.unitcount; at = next(at), ++steps) {
            e.flow[at] += waste.flow;
            heat[at] += waste.flow * waste.temp;
        }
    }
    for (int u : e.lines) e.temp[u] = e.flow[u] > 0 ? heat[u] / e.flow[u] : 0;
    for (int u = 1; u <= p.unitcount; ++u)
        if (isdrop(u)) e.drops[u] = {p.units[u].cmarea, p.units[u].cmr / 100.0};
    return e;
}

class SewerPlants : public testing::SessionTest {};

TEST_F(SewerPlants, EverySewerUnitReachesTrnkWithItsOwnWaterAndMeasures) {
    struct Case {
        const char* what;
        std::string name, unitsheet, cmp, was;
        bool whole;        // TRNK writes its whole report
        const char* says;  // what the program says when it is not whole
    };
    const std::string municipal = testing::readFile(examples + "municipal/municipal.unt");
    const std::string meatlat = testing::readFile(sewers + "meatlat.unt");
    const std::string town = testing::readFile(facilities + "collection-lines/town-manhole-chain-40.unt");
    const std::string refinery = testing::readFile(facilities + "refinery-plant/hand.unt");
    const std::string meat = sewers + "meat", townplant = facilities + "town-plant/town",
                      hand = facilities + "refinery-plant/hand";
    const std::vector<Case> cases = {
        {"municipal", "municipal", municipal, examples + "municipal/municipal.cmp",
         examples + "municipal/municipal.was", true, ""},
        {"meatlat with its loop of links", "meatlat", meatlat, meat + ".cmp", meat + ".was", true, ""},
        {"meatlat without its loop", "meatlat", without(meatlat, {"32", "33"}), meat + ".cmp", meat + ".was", true, ""},
        {"meatlat with its start fields set", "meatlat", testing::readFile(sewers + "meatlat-start-fields-set.unt"),
         meat + ".cmp", meat + ".was", true, ""},
        {"the town's 40-manhole chain", "town", regroup(town, collectionline), townplant + ".cmp", townplant + ".was",
         true, ""},
        {"the refinery above its force main", "hand",
         regroup(refinery, [](int type) { return collectionline(type) && type != 14; }), hand + ".cmp", hand + ".was",
         true, ""},
        {"the refinery with its force main", "hand", regroup(refinery, collectionline), hand + ".cmp", hand + ".was",
         false, "TRNK takes gravity pipes only"},
        // The industrial lateral made a pipe of 1 cm: TRNK stops on it.
        {"municipal with a lateral too small", "municipal", withfield(municipal, "8", 19, "0.5"),
         examples + "municipal/municipal.cmp", examples + "municipal/municipal.was", false,
         "Diameter too small for prescribed flowrate"},
    };
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    int k = 0;
    for (const Case& c : cases) {
        if (thin && k % 3 != 0) {
            ++k;
            continue;
        }
        ++k;
        SCOPED_TRACE(c.what);
        const std::string work = d.folder(std::string("run") + std::to_string(k) + "-" + c.name);
        d.write(work.substr(d.path().size()) + c.name + ".unt", c.unitsheet);
        fs::copy_file(c.cmp, work + c.name + ".cmp");
        fs::copy_file(c.was, work + c.name + ".was");
        for (const char* n : {"isbl.fin", "trnk.fin"})
            fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + n, work + n);
        const std::string bin = std::string(TARVEN_BINARY_DIR) + "/bin/";
        const testing::ProgramRun run = testing::runprogram(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + bin + "sewer_exchange' '" +
            TARVEN_BUILD_DATA_DIR + "' '" + work + "' " + c.name + " '" + bin + "'");
        const std::string out = fs::exists(work + "trnk.out") ? testing::readFile(work + "trnk.out") : "";
        const bool whole = out.find("Stripping Efficiency") != std::string::npos;
        EXPECT_EQ(whole, c.whole) << run.output;
        // The exit status is 0 exactly where TRNK's report is whole.
        EXPECT_EQ(run.status == 0, whole) << run.output;
        if (!c.whole) {
            EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
            continue;
        }

        // The project as the program imported it.
        s = std::make_unique<Session>(headless.platform());
        SetUp();
        refreshgrid(view().grid(), {});
        for (const auto& r : {importunitsheet(*s, work + c.name + ".unt", 1),
                              importcompoundsheet(*s, work + c.name + ".cmp", 1),
                              importwastesheet(*s, work + c.name + ".was", 1)})
            ASSERT_TRUE(r.taken());
        const Expected e = expected(s->project);
        trnk::Network net;
        ASSERT_NO_THROW(trnk::readnetwork(net, testing::readFile(work + "trnk.in")));
        // Every line is a branch, and each waste entering where lines join
        // one more; every line another line's water reaches is a node.
        EXPECT_EQ(net.nbr, static_cast<int>(e.lines.size()) + e.inlets);
        EXPECT_EQ(net.nnode, e.nodes);
        const std::map<int, double> flows = reported(out, "Qbr"), temps = reported(out, "Tbr");
        for (std::size_t b = 1; b <= e.lines.size(); ++b) {
            const int u = e.lines[b - 1];
            SCOPED_TRACE("unit " + std::to_string(u));
            ASSERT_TRUE(flows.count(static_cast<int>(b)));
            // The report prints 3 decimals.
            EXPECT_NEAR(flows.at(static_cast<int>(b)), e.flow.at(u), 6e-4);
            EXPECT_NEAR(temps.at(static_cast<int>(b)), e.temp.at(u), 6e-4);
        }
        // Each drop structure falls by its own drop over its own weir.
        EXPECT_EQ(net.nd, static_cast<int>(e.drops.size()));
        for (int i = 1; i <= net.nd; ++i) {
            const int unit = e.lines[static_cast<std::size_t>(net.dropbranch[i]) - 1];
            const int drop = s->project.units[unit].endunit;
            ASSERT_TRUE(e.drops.count(drop)) << i;
            EXPECT_NEAR(net.dropwidth[i], e.drops.at(drop).first, 1e-6) << i;
            EXPECT_NEAR(net.dropheight[i], e.drops.at(drop).second, 1e-6) << i;
        }
        // The meat-packing sewer: 16 lines, 13 of which another line's
        // water reaches, and two drops of a 0.6 m weir.
        if (c.name == "meatlat") {
            EXPECT_EQ(e.lines.size(), 16u);
            EXPECT_EQ(e.nodes, 13);
            EXPECT_EQ(net.nd, 2);
        }
    }
}

} // namespace plants
} // namespace
} // namespace tarven::exchange
