// The sewer-model exchange of whole plants, as the headless exchange program
// runs it: the program imports the three sheets through the "auto[" name "]"
// mode, writes trnk.in of sheet 2 for a project compound and runs TRNK. Every
// water that enters a sewer line must reach TRNK: the wastes of the lines,
// the flow of their own beyond them, and the water units off the sewer hand
// it (a steam stripper's treated water, a water recycle from the plant, a
// line of another sheet), at its flow, temperature and load. Each branch's
// flow and temperature in trnk.out and load in trnk.in are checked against
// this test's own sums from the water: the wastes as the sheets give them
// and, for the units off the sewer, the water and load that the plant's
// calculation of the compound (run here on the same sheets through the same
// mode) gives each to pass on. The program exits 0 only where TRNK wrote its
// whole report; where a water cannot be taken it says why and exits 1. One
// case for each plant and compound, so that ctest spreads the table; under
// the sanitizers (TARVEN_THIN_TABLES set) every third case runs.
#include "exchange/sewersheets.h"
#include "support/programrun.h"
#include "support/sheetruns.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "engine/driver.h"
#include "session/session.h"
#include "sewermodel/network.h"
#include "sewermodel/trnk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;
using namespace sewersheets;

// What the project's water says of sheet 2's sewer, worked out here: every
// water that enters a line (its wastes but gas streams, its own flow beyond
// them, and the water a unit off the sewer hands it, as the calculation of
// the compound gives that), carried down the lines' end units.
struct Expected {
    std::vector<int> lines;            // the lines (collection units but drops) in unit order
    int nodes = 0;                     // lines that another line's water reaches
    int inlets = 0;                    // lines another line reaches that take water: a branch of their own
    std::map<int, double> flow, temp, load; // per line: the waters that reach it, mixed; mg/s
    std::map<int, std::pair<double, double>> drops; // drop unit: weir length, drop (m)
    std::map<int, double> inflow;      // unit off the sewer: the L/s it hands the sewer
    std::map<int, int> end;            // per line: its end unit
    double totalload = 0;              // mg/s of every water that enters
};

// `p` the project as imported, `calculated` and `calc` after a calculation
// of project compound `k`.
Expected expected(const Project& p, const Project& calculated, const Calc& calc, int k) {
    Expected e;
    const auto onsheet = [&p](int u) {
        return u >= 1 && u <= p.unitcount && p.units[u].sheet == 2 && collectionline(p.units[u].type);
    };
    const auto isdrop = [&](int u) { return onsheet(u) && p.units[u].type == 13; };
    // The line the water of unit u goes on to; 0 where it reaches none.
    const auto reaches = [&](int u) {
        int t = p.units[u].endunit;
        if (isdrop(t)) t = p.units[t].endunit;
        return t != u && onsheet(t) && !isdrop(t) ? t : 0;
    };
    // The temperature of the water a unit off the sewer hands on: a
    // diversion's is its start unit's; a steam stripper's treated water
    // leaves its column at the saturation temperature less the feed heating
    // spread over the water leaving per feed (at 14.7 psia the steam table
    // gives 100 C); a treatment unit's is its row 2, the water temperature.
    const std::function<double(int)> watertemp = [&](int u) -> double {
        const unitrec& unit = p.units[u];
        if (unit.type >= 47 && unit.type <= 49) return watertemp(unit.startunit);
        if (unit.type == 19) {
            EXPECT_EQ(unit.csecth, 14.7f);
            double feed = 0;
            for (int w : {unit.waste, unit.waste2, unit.waste3})
                if (w > 0) feed += p.wastes[w].flow;
            return 100 - (unit.rad - unit.uvent) / (calculated.units[u].wflow / feed);
        }
        return unit.leng;
    };
    std::set<int> fed;
    for (int u = 1; u <= p.unitcount; ++u) {
        if (!onsheet(u) || isdrop(u)) continue;
        e.lines.push_back(u);
        e.end[u] = p.units[u].endunit;
        if (const int t = reaches(u)) fed.insert(t);
    }
    e.nodes = static_cast<int>(fed.size());
    struct Water {
        int into;
        double flow, temp, load;
    };
    std::vector<Water> waters;
    for (int u : e.lines) {
        const unitrec& unit = p.units[u];
        double own = 0;
        for (int w : {unit.waste, unit.waste2, unit.waste3}) {
            if (w <= 0) continue;
            const wasterec& waste = p.wastes[w];
            if (std::string(waste.code.str()).find("GAS") != std::string::npos) continue;
            waters.push_back({u, waste.flow, waste.temp, waste.conc[k] * waste.flow * (1 - waste.oil / 1e6)});
            own += waste.flow;
        }
        if (unit.twastef > own) waters.push_back({u, unit.twastef - own, unit.temp, 0});
    }
    for (int u = 1; u <= p.unitcount; ++u) {
        const unitrec& unit = p.units[u];
        if (unit.type == 0 || unit.type == 16 || onsheet(u)) continue;
        const int t = reaches(u);
        const double q = calculated.units[u].wflow;
        if (t == 0 || !(q > 0)) continue;
        e.inflow[u] = q;
        waters.push_back({t, q, watertemp(u), 1000.0 * calc.unitresults[u].cout});
    }
    std::set<int> taking;
    std::map<int, double> heat;
    for (const Water& w : waters) {
        taking.insert(w.into);
        e.totalload += w.load;
        for (int at = w.into, steps = 0; at != 0 && steps <= p.unitcount; at = reaches(at), ++steps) {
            e.flow[at] += w.flow;
            heat[at] += w.flow * w.temp;
            e.load[at] += w.load;
        }
    }
    for (int u : taking)
        if (fed.count(u)) ++e.inlets;
    for (int u : e.lines) e.temp[u] = e.flow[u] > 0 ? heat[u] / e.flow[u] : 0;
    for (int u = 1; u <= p.unitcount; ++u)
        if (isdrop(u)) e.drops[u] = {p.units[u].cmarea, p.units[u].cmr / 100.0};
    return e;
}

// The load (mg/s) each branch of trnk.in carries: its sources' loads walked
// down the nodes the branches enter.
std::map<int, double> branchloads(const trnk::Network& net) {
    std::map<int, double> loads;
    for (int b = 1; b <= net.nbr; ++b) {
        if (!(net.massrate[b] != 0)) continue;
        for (int at = b, steps = 0; at != 0 && steps <= net.nbr; ++steps) {
            loads[at] += net.massrate[b];
            const int node = net.branchtable[at].downnode;
            at = node ? net.leaving(node) : 0;
        }
    }
    return loads;
}

// A plant's sheets as a case gives them.
struct Plant {
    std::string unitsheet, cmp, was;
};

struct ExchangeCase {
    const char* label;     // the ctest name
    const char* name;      // the sheets' name
    std::function<Plant()> plant;
    int compound = 1;      // the project compound exported
    bool whole = true;     // every water is in: TRNK writes its whole report
    const char* says = ""; // what the program says where it is not
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.label; }

Plant sheetsof(const std::string& stem, const std::string& unitsheet = "") {
    return {unitsheet.empty() ? readFile(stem + ".unt") : unitsheet, readFile(stem + ".cmp"), readFile(stem + ".was")};
}

std::vector<ExchangeCase> exchangecases() {
    const std::string facilities = TARVEN_FACILITY_FIXTURES;
    const std::string kraft = facilities + "kraft-mill/kraft", meat = facilities + "meat-packing/meat",
                      town = facilities + "town-plant/town";
    const auto meatlat = [meat](const char* file) {
        return [meat, file] {
            return sheetsof(meat, readFile(std::string(TARVEN_FACILITY_FIXTURES) + "meat-packing/" + file));
        };
    };
    const auto townsewer = [town](const char* file, bool widened) {
        return [town, file, widened] {
            std::string units = readFile(std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/" + file);
            // The recycle's 480 L/s take pipes of 60 cm radius below the
            // lift station.
            if (widened) units = withfield(withfield(units, "5", 19, "60"), "6", 19, "60");
            return sheetsof(town, regroup(units, collectionline));
        };
    };
    return {
        // The kraft mill (its sewer on sheet 2): the stripped condensate
        // enters MH-7 from the steam stripper; hydrogen sulfide comes with
        // it alone.
        {"KraftMillMethanol", "kraft", [kraft] { return sheetsof(kraft); }, 1},
        {"KraftMillHydrogenSulfide", "kraft", [kraft] { return sheetsof(kraft); }, 2},
        {"KraftMillChloroform", "kraft", [kraft] { return sheetsof(kraft); }, 6},
        // A water recycle that takes water out of MH-8 of the sewer: TRNK
        // cannot carry less water below it than its sources bring.
        {"KraftMillRecyclingFromAManhole", "kraft",
         [kraft] { return sheetsof(kraft, withfield(readFile(kraft + ".unt"), "6", 2, "14")); }, 1, false,
         "takes water out of unit 14 \"MH-8\""},
        // The town plant's sewer laid on sheet 2, and with a water recycle
        // from the secondary clarifier back into its lift station.
        {"TownSewer", "town", townsewer("town.unt", false), 2},
        {"TownSewerWithItsRecycle", "town", townsewer("town-loop-mh2-junction-box-recycle-0.9.unt", true), 2},
        // The recycle's 480 L/s in the lift station's own 25.4 cm pipe:
        // TRNK stops on it.
        {"TownSewerWithItsRecycleInItsOwnPipes", "town", townsewer("town-loop-mh2-junction-box-recycle-0.9.unt", false),
         2, false, "Diameter too small for prescribed flowrate"},
        // The meat packer's process sewer.
        {"MeatPackingSewer", "meat", [meat] { return sheetsof(meat); }, 1},
        {"MeatPackingLateral", "meatlat", meatlat("meatlat.unt"), 1},
        {"MeatPackingLateralStartFieldsSet", "meatlat", meatlat("meatlat-start-fields-set.unt"), 4},
    };
}

class SewerExchangeTable : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(SewerExchangeTable, EveryWaterReachesTrnkOrTheExchangeSaysWhy) {
    const ExchangeCase& c = GetParam();
    const Plant plant = c.plant();
    TempDir d;
    const std::string name = c.name;
    const auto lay = [&](const std::string& folder) {
        const std::string work = d.folder(folder);
        d.write(folder + "/" + name + ".unt", plant.unitsheet);
        d.write(folder + "/" + name + ".cmp", plant.cmp);
        d.write(folder + "/" + name + ".was", plant.was);
        return work;
    };
    const std::string work = lay("exchange");
    for (const char* n : {"isbl.fin", "trnk.fin"})
        fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + n, work + n);
    const std::string bin = std::string(TARVEN_BINARY_DIR) + "/bin/";
    const ProgramRun run = runprogram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + bin +
                                      "sewer_exchange' '" + TARVEN_BUILD_DATA_DIR + "' '" + work + "' " + name + " '" +
                                      bin + "' " + std::to_string(c.compound));
    const std::string out = fs::exists(work + "trnk.out") ? readFile(work + "trnk.out") : "";
    const bool whole = out.find("Stripping Efficiency") != std::string::npos;
    EXPECT_EQ(whole, c.whole) << run.output;
    // The exit status is 0 exactly where TRNK's report is whole.
    EXPECT_EQ(run.status == 0, whole) << run.output;
    if (!c.whole) {
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        return;
    }

    // The same sheets through the same mode here, and the plant's
    // calculation of the compound, which gives the water units off the
    // sewer hand it.
    const std::string here = lay("here");
    d.write("here/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + here + "\n");
    std::optional<Expected> e;
    {
        QuietStandardError quiet;
        runsheets(here, name, {{".unt", plant.unitsheet}, {".cmp", plant.cmp}, {".was", plant.was}},
                  [&](Session& s) {
                      const Project laid = s.project;
                      s.calc.compoundindex = static_cast<std::int16_t>(c.compound);
                      Engine engine = s.engine();
                      totalcalculate(engine);
                      ASSERT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
                      e = expected(laid, s.project, s.calc, c.compound);
                  });
    }
    ASSERT_TRUE(e.has_value());
    trnk::Network net;
    ASSERT_NO_THROW(trnk::readnetwork(net, readFile(work + "trnk.in")));
    // Every line is a branch, and each line another line's water reaches
    // that takes water one more; every line another line's water reaches is
    // a node.
    EXPECT_EQ(net.nbr, static_cast<int>(e->lines.size()) + e->inlets);
    EXPECT_EQ(net.nnode, e->nodes);
    const std::map<int, double> flows = reported(out, "Qbr"), temps = reported(out, "Tbr");
    const std::map<int, double> loads = branchloads(net);
    for (std::size_t b = 1; b <= e->lines.size(); ++b) {
        const int u = e->lines[b - 1];
        SCOPED_TRACE("unit " + std::to_string(u));
        ASSERT_TRUE(flows.count(static_cast<int>(b)));
        // The report prints 3 decimals.
        EXPECT_NEAR(flows.at(static_cast<int>(b)), e->flow.at(u), 6e-4);
        EXPECT_NEAR(temps.at(static_cast<int>(b)), e->temp.at(u), 6e-4);
        const double load = loads.count(static_cast<int>(b)) ? loads.at(static_cast<int>(b)) : 0.0;
        EXPECT_NEAR(load, e->load.at(u), 1e-5 * std::max(1.0, e->load.at(u)));
    }
    // Every water that enters is in: its load in TRNK's input total.
    EXPECT_NEAR(net.totalinput, e->totalload, 1e-5 * std::max(1.0, e->totalload));
    // Each drop structure falls by its own drop over its own weir.
    EXPECT_EQ(net.nd, static_cast<int>(e->drops.size()));
    for (int i = 1; i <= net.nd; ++i) {
        const int drop = e->end.at(e->lines[static_cast<std::size_t>(net.dropbranch[i]) - 1]);
        ASSERT_TRUE(e->drops.count(drop)) << i;
        EXPECT_NEAR(net.dropwidth[i], e->drops.at(drop).first, 1e-6) << i;
        EXPECT_NEAR(net.dropheight[i], e->drops.at(drop).second, 1e-6) << i;
    }
    const std::string plantname = name;
    // The kraft mill's sewer: 14 lines (11 nodes) and the stripper's 15 L/s
    // of condensate with the water the steam adds, into MH-7 (unit 13); the
    // lift station (unit 3) carries all of it with the 90 L/s of the wastes.
    if (plantname == "kraft") {
        EXPECT_EQ(e->lines.size(), 14u);
        EXPECT_EQ(e->nodes, 11);
        ASSERT_EQ(e->inflow.size(), 1u);
        ASSERT_TRUE(e->inflow.count(18));
        EXPECT_GT(e->inflow.at(18), 15.0);
        EXPECT_LT(e->inflow.at(18), 15.15);
        EXPECT_NEAR(e->flow.at(3), 90 + e->inflow.at(18), 1e-9);
        // Hydrogen sulfide: the condensate's 40 mg/L in 15 L/s (600 mg/s),
        // which the stripper strips on the compound's own Henry's law
        // constant: the sewer gets what is left of it.
        if (c.compound == 2) {
            EXPECT_GE(e->load.at(3), 0);
            EXPECT_LT(e->load.at(3), 600 * 0.5);
        }
    }
    // The recycle takes 0.9 of the water leaving the secondary clarifier,
    // which is the 48 L/s of the wastes and the recycle itself:
    // R = 0.9 (48 + R), 432 L/s, into the lift station (unit 5).
    if (std::string(c.label) == "TownSewerWithItsRecycle") {
        ASSERT_EQ(e->inflow.size(), 1u);
        EXPECT_NEAR(e->inflow.begin()->second, 432, 1e-2);
        EXPECT_NEAR(e->flow.at(5), 480, 1e-2);
    }
    // The meat-packing lateral: 16 lines, 13 of which another line's water
    // reaches, and two drops of a 0.6 m weir.
    if (plantname == "meatlat") {
        EXPECT_EQ(e->lines.size(), 16u);
        EXPECT_EQ(e->nodes, 13);
        EXPECT_EQ(net.nd, 2);
    }
}

std::vector<ExchangeCase> thinned() {
    std::vector<ExchangeCase> all = exchangecases(), out;
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (!thin || k % 3 == 0) out.push_back(all[k]);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Plants, SewerExchangeTable, ::testing::ValuesIn(thinned()),
                         [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace tarven::testing
