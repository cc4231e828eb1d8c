// Vent design modes 1 and 2 with a design ventilation velocity of -300,
// -30, 0, 30 and 300 ft/min at each collection unit of three plants (the
// refinery, the municipal works and the petrochemical works, each given a
// general settings line that sets the mode), that unit open to the air and
// closed, each run through the "auto[" name "]" mode in process. A velocity
// below 0 lets air out of the unit's headspace (an exhaust fan), one above 0
// draws outside air in. Each run ends in one of two ways only:
//   - figures that close: exit 0, no line in auto.err but the notes the
//     plant's own sheets give (a vent link passed over, a unit that hands
//     its link no gas), the set saved, every compound's line of the batch
//     summary file closing by the test's own sums, and the last compound's
//     balance closing unit by unit;
//   - the air-flow network refuses the layout, naming why its air has no
//     balance: every other line of auto.err says the air flows did not
//     converge and why (air with no way in or out, air along the line of a
//     unit open to the air that the mode counts, no free node), and no
//     compound gave figures.
// A compound stopped on its balance, or any other message, is a fault of
// the run; a stop on the balance of the land treatment below the sewer is
// another matter, and a case whose runs stop only so is skipped, saying
// which. A case is one unit of one plant, so that ctest spreads the table
// over its jobs. Under the sanitizers (TARVEN_THIN_TABLES set) every third
// run of a case runs.
#include "../ventpattern.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/sheetruns.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "collection/ventnetwork.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/facilitybalance.h"
#include "engine/sums.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct DesignPlant {
    const char* key;    // the plant in the cases' names
    const char* name;   // the sheets' name, and that of the "auto[" command line
    const char* folder; // under the facility fixtures
    // The units sheet under the facility fixtures where it is not the
    // plant's own (folder/name.unt).
    const char* unt = nullptr;
};
const DesignPlant designplants[] = {
    {"refinery", "hand", "refinery-plant"},
    {"works", "plant", "municipal-odour"},
    {"petro", "petro", "petrochemical-works"},
};

// Fields of a units sheet's lines (from 1): a unit's type, "open to the air"
// and design ventilation velocity (ft/min); the general settings line's vent
// design mode.
constexpr std::size_t typeField = 2, openField = 17, velocityField = 26, modeField = 1;

const char* const velocities[] = {"-300", "-30", "0", "30", "300"};

std::string sheetpath(const DesignPlant& p, const std::string& ext) {
    if (ext == ".unt" && p.unt) return std::string(TARVEN_FACILITY_FIXTURES) + p.unt;
    return std::string(TARVEN_FACILITY_FIXTURES) + p.folder + "/" + p.name + ext;
}

// The general settings line of the exhaust fixtures (vent-design/), with
// the vent design mode `mode` in its first field.
std::vector<std::string> generalline(int mode) {
    std::istringstream in(readFile(std::string(TARVEN_FACILITY_FIXTURES) + "vent-design/hub-A-exhaust.unt"));
    std::vector<std::string> f;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        f = tabfields(line);
        if (f.size() > 2 && f[2] == "-888") break;
        f.clear();
    }
    EXPECT_FALSE(f.empty()) << "no general settings line";
    if (!f.empty()) f[modeField - 1] = std::to_string(mode);
    return f;
}

// The units sheet of a plant as lines of fields, its line end, and the
// collection units (types 1 to 15) by line.
struct DesignSheet {
    std::vector<std::vector<std::string>> lines;
    std::string end = "\n";
    std::map<int, std::size_t> collection; // unit: its line (from 0)
    explicit DesignSheet(const DesignPlant& p) : DesignSheet(readFile(sheetpath(p, ".unt"))) {}
    explicit DesignSheet(const std::string& text) {
        if (text.find("\r\n") != std::string::npos) end = "\r\n";
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            lines.push_back(tabfields(line));
        }
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::vector<std::string>& f = lines[k];
            if (f.size() < typeField || f[2] == "-888") continue;
            const int u = std::atoi(f[0].c_str()), t = std::atoi(f[typeField - 1].c_str());
            if (t >= 1 && t <= 15 && f.size() >= velocityField) collection[u] = k;
        }
    }
    // The sheet in vent design mode `mode` with unit u open (1) or closed
    // (0) and its design velocity `velocity` (and of type `type` where that
    // is not 0).
    std::string with(int mode, int u, int open, const std::string& velocity, int type = 0) const {
        std::vector<std::vector<std::string>> out = lines;
        const std::size_t at = collection.at(u);
        if (type != 0) out[at][typeField - 1] = std::to_string(type);
        out[at][openField - 1] = std::to_string(open);
        out[at][velocityField - 1] = velocity;
        // The general settings line follows the sheet's settings line.
        bool given = false;
        for (std::vector<std::string>& f : out)
            if (f.size() > 2 && f[2] == "-888") {
                f[modeField - 1] = std::to_string(mode);
                given = true;
            }
        if (!given) out.insert(out.begin() + 1, generalline(mode));
        std::string text;
        for (const std::vector<std::string>& f : out) text += tabline(f) + end;
        return text;
    }
};

// Whether a line of auto.err is the air-flow network's refusal of a layout,
// naming why its air has no balance.
bool airrefusal(const std::string& line) {
    if (line.find("air flows of the collection system did not converge") == std::string::npos) return false;
    for (const char* why : {"has no way out", "has no way in", "count against the balance", "has no free node"})
        if (line.find(why) != std::string::npos) return true;
    return false;
}

// What the last compound's figures leave open, unit by unit.
std::string lastopen(Session& s) {
    if (s.calc.resultsstopped()) return {};
    if (const std::optional<OpenBalance> gap = openbalance(s.project, s.calc)) return openbalancereason(*gap);
    return {};
}

// Whether a line of auto.err is a note the plant's own sheets give: a
// vent link passed over for a lower-numbered one from the same unit, or a
// unit that hands its vent link no gas.
bool plantnote(const std::string& line) {
    return line.find("gives off to its gas: the unit hands it all to the lowest-numbered vent link") !=
               std::string::npos ||
           (line.find(" hands its vent link ") != std::string::npos && line.find(" no gas") != std::string::npos);
}

// What is wrong with a run, as "[kind] what": empty when it ended in one of
// the two ways of the table.
std::string runfault(const SheetRun& r, const std::string& open) {
    const std::string err = " auto.err: " + oneline(r.errors);
    bool refused = false;
    for (const std::string& l : crlflines(r.errors)) {
        if (l.empty() || plantnote(l)) continue;
        if (!airrefusal(l)) return "[a message that is neither a note nor a refusal of the air flows]" + err;
        refused = true;
    }
    if (!refused) {
        if (r.status != 0 && r.status != 1) return "[exit " + std::to_string(r.status) + "]" + err;
        if (!r.summary || !r.saved) return "[no batch summary file or no saved set]" + err;
        if (const std::string lines = openlines(r.text); !lines.empty()) return "[batch lines that do not close]" + lines;
        for (const BatchLine& b : batchfile(r.text).lines)
            if (b.stopped) return "[a compound stopped]" + err;
        if (!open.empty()) return "[a balance that does not close] " + open;
        return {};
    }
    if (r.summary)
        for (const BatchLine& b : batchfile(r.text).lines)
            if (!b.stopped) return "[figures beside a refusal of the air flows]" + err;
    return {};
}

struct DesignCase {
    std::size_t plant;
    int unit;
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << designplants[c.plant].key << " unit " << c.unit; }

std::vector<DesignCase> designcases() {
    std::vector<DesignCase> out;
    for (std::size_t p = 0; p < std::size(designplants); ++p)
        for (const auto& [u, line] : DesignSheet(designplants[p]).collection) out.push_back({p, u});
    return out;
}

std::string casename(const ::testing::TestParamInfo<DesignCase>& info) {
    return std::string(designplants[info.param.plant].key) + "_unit_" + std::to_string(info.param.unit);
}

class VentDesignTable : public ::testing::TestWithParam<DesignCase> {};

TEST_P(VentDesignTable, CalculatesOrTheNetworkRefusesNamingWhy) {
    const DesignCase& c = GetParam();
    const DesignPlant& plant = designplants[c.plant];
    const DesignSheet sheet(plant);
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was"}) sheets[ext] = readFile(sheetpath(plant, ext));

    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    std::vector<std::string> faults;
    std::size_t ran = 0, k = 0;
    {
        const QuietStandardError quiet;
        for (int mode : {1, 2})
            for (int open : {0, 1})
                for (const char* velocity : velocities) {
                    if (thin && k++ % 3 != 0) continue;
                    sheets[".unt"] = sheet.with(mode, c.unit, open, velocity);
                    std::string open_;
                    const SheetRun r = runsheets(work, plant.name, sheets, [&open_](Session& s) { open_ = lastopen(s); });
                    ++ran;
                    const std::string why = runfault(r, open_);
                    const std::string row =
                        "mode " + std::to_string(mode) + (open ? ", open" : ", closed") + ", " + velocity + " ft/min: ";
                    if (!why.empty()) faults.push_back(row + why);
                }
    }
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << ran << " runs ended otherwise:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(EveryCollectionUnit, VentDesignTable, ::testing::ValuesIn(designcases()), casename);

// Vent design mode 2 imposes every flow of the network but the free node's
// opening: each line carries its design flow, each opening the design flow
// too or the air a waste inflow displaces. It calculates only where every
// node balances, and its stop says what velocity balances the node it
// names, or that none of that unit does. Each case starts from one
// collection unit of the refinery, the municipal works, the petrochemical
// works or the meat-packing plant closed at -300 ft/min and follows the
// advice of every stop, giving the unit it names the velocity it advises,
// until a run calculates or a stop gives no velocity. (None of the four
// has a balance in the mode: a waste's air reaches a node whose opening
// takes in the design flow its line carries on. A line of three manholes
// beside the refinery's wastes has one: its lowest, numbered 1 and so the
// free node, lets out what the two above it bring, the middle one taking
// in its waste's air while its line carries on what reaches it from the
// head as well.) Every run ends:
//   - calculated: every compound's batch line closing by the test's own
//     sums, and the vent pattern listing adding up at every node and
//     between every pair of units (ventpattern.h);
//   - stopped naming why the air has no balance, no compound calculated;
//     a unit given the velocity a stop advised is no longer among the
//     units the next stop finds unbalanced.
// Before, the meat-packing plant's stop advised MH-5 259.014 ft/min, and so
// given every compound calculated while the listing left MH-2 12 L/s, MH-6 6
// and MH-12 2.47 unbalanced. A case is one unit of one plant; under the
// sanitizers (TARVEN_THIN_TABLES set) every third case runs.
const DesignPlant adviceplants[] = {
    {"refinery", "hand", "refinery-plant"},
    {"works", "plant", "municipal-odour"},
    {"petro", "petro", "petrochemical-works"},
    {"meat", "meat", "meat-packing"},
    {"freenode", "hand", "refinery-plant", "vent-design/mode-2-free-node.unt"},
};

// The velocity a stop advises and the unit it names: "The air at unit 29
// (MH-5) has no way out: ... give it the design ventilation velocity that
// balances it, 259.014 ft/min (...".
struct Advice {
    int unit = 0;
    std::string velocity;
};
std::optional<Advice> advised(const std::string& line) {
    static const std::regex named(R"(The air (?:at|drawn from) unit (\d+) \()");
    static const std::regex velocity(R"(give it the design ventilation velocity [^,]*, (-?[0-9.]+) ft/min)");
    std::smatch n, v;
    if (!std::regex_search(line, n, named) || !std::regex_search(line, v, velocity)) return std::nullopt;
    return Advice{std::stoi(n[1]), v[1]};
}

// The units a stop finds unbalanced by more than a tenth of the tolerance:
// "most of it at unit 19 (1.2e+04 cm3/s), unit 2 (6000.007 cm3/s)".
std::vector<int> unbalancedunits(const std::string& line) {
    std::vector<int> out;
    const std::size_t from = line.find("most of it at");
    if (from == std::string::npos) return out;
    const std::string list = line.substr(from, line.find(". ", from) - from);
    static const std::regex unit(R"(unit (\d+) \()");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), unit); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

struct AdviceCase {
    std::size_t plant;
    int unit;
    std::size_t index; // of the case in the table
};

void PrintTo(const AdviceCase& c, std::ostream* os) { *os << adviceplants[c.plant].key << " unit " << c.unit; }

std::vector<AdviceCase> advicecases() {
    std::vector<AdviceCase> out;
    for (std::size_t p = 0; p < std::size(adviceplants); ++p)
        for (const auto& [u, line] : DesignSheet(adviceplants[p]).collection) out.push_back({p, u, out.size()});
    return out;
}

class ModeTwoAdvice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(ModeTwoAdvice, CalculatesOnlyABalancedNetworkAndItsAdviceLeadsToOne) {
    const AdviceCase& c = GetParam();
    if (std::getenv("TARVEN_THIN_TABLES") != nullptr && c.index % 3 != 0) GTEST_SKIP() << "thinned";
    const DesignPlant& plant = adviceplants[c.plant];
    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was"}) sheets[ext] = readFile(sheetpath(plant, ext));
    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    std::string unt = DesignSheet(plant).with(designModeFreeNode, c.unit, 0, "-300");
    std::vector<std::string> steps;
    std::optional<Advice> followed;
    // A stop advises one velocity a run; each advice taken leaves one unit
    // fewer unbalanced, and a plant has no more than 30 collection units.
    for (int step = 0; step < 32; ++step) {
        sheets[".unt"] = unt;
        std::string open;
        std::vector<std::string> air;
        SheetRun r;
        {
            const QuietStandardError quiet;
            r = runsheets(work, plant.name, sheets, [&](Session& s) {
                open = lastopen(s);
                if (!s.calc.resultsstopped()) air = airfaults(s);
            });
        }
        const std::string fault = runfault(r, open);
        ASSERT_EQ(fault, "") << "step " << step;
        std::string refusal;
        for (const std::string& l : crlflines(r.errors))
            if (airrefusal(l)) refusal = l;
        if (refusal.empty()) {
            std::string list;
            for (const std::string& f : air) list += f + "\n";
            EXPECT_TRUE(air.empty()) << "the network calculated unbalanced after" << oneline(list);
            return;
        }
        steps.push_back(refusal);
        if (followed) {
            const std::vector<int> left = unbalancedunits(refusal);
            EXPECT_EQ(std::count(left.begin(), left.end(), followed->unit), 0)
                << "unit " << followed->unit << " at the advised " << followed->velocity
                << " ft/min is still unbalanced: " << refusal;
        }
        followed = advised(refusal);
        if (!followed) return; // stopped naming why, with no velocity of that unit to give
        const DesignSheet now(unt);
        ASSERT_TRUE(now.collection.count(followed->unit)) << refusal;
        const std::vector<std::string>& f = now.lines[now.collection.at(followed->unit)];
        unt = now.with(designModeFreeNode, followed->unit, std::atoi(f[openField - 1].c_str()), followed->velocity);
    }
    std::string list;
    for (const std::string& l : steps) list += l + "\n";
    ADD_FAILURE() << "the advice did not lead to a balance:\n" << list;
}

std::string advicename(const ::testing::TestParamInfo<AdviceCase>& info) {
    return std::string(adviceplants[info.param.plant].key) + "_unit_" + std::to_string(info.param.unit);
}

INSTANTIATE_TEST_SUITE_P(FromEveryCollectionUnit, ModeTwoAdvice, ::testing::ValuesIn(advicecases()), advicename);

// The meat-packing plant in vent design mode 2 with MH-5 at 259.014 ft/min,
// the velocity its stop once advised (links-up-a-line/): MH-5's line then
// carries the 6 L/s of its waste's air on to MH-6, and MH-1's the 12 L/s of
// its waste's to MH-2, whose openings take in the design flows their lines
// carry on. Every compound stops, the air-flow network naming why; none
// calculates. (Every compound calculated, the vent pattern listing leaving
// MH-2 12 L/s, MH-6 6 and MH-12 2.47 unbalanced.)
TEST(ModeTwoStop, TheMeatPackersVelocityOnceAdvisedLeavesNodesUnbalancedAndStops) {
    const DesignPlant meat = {"meat", "meat", "meat-packing", "links-up-a-line/meat-mode-2-MH-5-at-259.014.unt"};
    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was", ".unt"}) sheets[ext] = readFile(sheetpath(meat, ext));
    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    SheetRun r;
    {
        const QuietStandardError quiet;
        r = runsheets(work, meat.name, sheets);
    }
    EXPECT_EQ(runfault(r, {}), "");
    bool refused = false;
    for (const std::string& l : crlflines(r.errors)) refused = refused || airrefusal(l);
    EXPECT_TRUE(refused) << r.errors;
}

// Every compound's figures of the session, each calculated again: the
// units whose balance does not close, or that emit less than nothing.
std::vector<std::string> unitfaults(Session& s) {
    std::vector<std::string> out;
    Engine e = s.engine();
    const int n = s.project.unitcount;
    for (int k = 1; k <= s.mainview().list3().count(); ++k) {
        if (s.project.compounds[static_cast<std::size_t>(k)].number <= 0) continue;
        calccompounds(e, k);
        const std::string compound(trimright(s.calc.curcompound.name));
        if (s.calc.resultsstopped()) {
            out.push_back(compound + " stopped");
            continue;
        }
        for (int u = 1; u <= n; ++u) {
            const int type = s.project.units[static_cast<std::size_t>(u)].type;
            if (type == 0 || type == 16 || type == 46) continue;
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            const std::string at = compound + " unit " + std::to_string(u);
            if (realload(b.emitted) < 0) out.push_back(at + " emits " + std::to_string(b.emitted));
            const double leaving = b.leaving(), scale = std::max(std::fabs(b.entering), std::fabs(leaving));
            if (!(std::fabs(b.entering - leaving) <= 1e-6 * scale + traceLoad))
                out.push_back(at + ": " + std::to_string(leaving) + " g/s leave of " + std::to_string(b.entering));
        }
    }
    return out;
}

struct ExhaustCase {
    const char* what;
    const char* plant; // the folder of the plant's compounds and wastes sheets
    const char* name;  // the sheet name
    const char* unt;   // the units sheet, under the facility fixtures
    int unit;          // the unit whose velocity the case sets, 0: as the sheet gives it
    const char* velocity;
    int type = 0; // the type that unit is given, 0: its own
};

// A unit closed to the air whose design velocity lets air out of it (an
// exhaust fan): the air it lets out carries the gas of its headspace, what
// reaches it and what its water gives off there, and no more. Every
// compound calculates, and every unit's balance closes with no emission
// below 0, by the test's own sums. Before, the air let out of a drain hub
// carried the gas its model had seen in an earlier pass: hexane stopped at
// drain hub A, "0.765 % more leaves than enters" (4.24 % at -30 ft/min), and
// 1,3-butadiene at the petrochemical works' lift station, "1.3 % less".
// At the municipal works' MH-1 the water takes up tetrachloroethylene from
// the richer gas drawn up its line: it takes no more than that gas brings.
TEST(VentDesignExhaust, TheAirAClosedUnitLetsOutCarriesItsHeadspaceGas) {
    const ExhaustCase cases[] = {
        {"refinery, drain hub A at -300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 0, ""},
        {"refinery, drain hub A at -30 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1, "-30"},
        {"petrochemical works, MH-6 at -300 ft/min", "petrochemical-works", "petro", "vent-design/MH-6-exhaust.unt", 0,
         ""},
        {"municipal works, MH-1 closed at -300 ft/min", "municipal-odour", "plant", "municipal-odour/plant.unt", 17,
         "-300"},
        // Drain hub A as every other type of collection unit that takes a
        // waste through an opening in its cover, letting air out and
        // drawing it in.
        {"drain hub A as a covered drain hub at -300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt",
         1, "-300", 4},
        {"drain hub A as a covered drain hub at 300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt",
         1, "300", 4},
        {"drain hub A as a manhole at 300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1, "300",
         5},
        {"drain hub A as a covered sump at -300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1,
         "-300", 8},
        {"drain hub A as a covered sump at 300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1,
         "300", 8},
        {"drain hub A as an area drain at -300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1,
         "-300", 10},
        {"drain hub A as an area drain at 300 ft/min", "refinery-plant", "hand", "vent-design/hub-A-exhaust.unt", 1,
         "300", 10},
        {"drain hub A as a sealed headspace unit at -300 ft/min", "refinery-plant", "hand",
         "vent-design/hub-A-exhaust.unt", 1, "-300", 12},
        {"drain hub A as a sealed headspace unit at 300 ft/min", "refinery-plant", "hand",
         "vent-design/hub-A-exhaust.unt", 1, "300", 12},
    };
    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    for (const ExhaustCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> sheets;
        for (const char* ext : {".cmp", ".was"})
            sheets[ext] = readFile(std::string(TARVEN_FACILITY_FIXTURES) + c.plant + "/" + c.name + ext);
        std::string unt = readFile(std::string(TARVEN_FACILITY_FIXTURES) + c.unt);
        // The unit closed, its velocity set, in vent design mode 1.
        if (c.unit != 0) unt = DesignSheet(unt).with(1, c.unit, 0, c.velocity, c.type);
        sheets[".unt"] = unt;
        std::vector<std::string> faults;
        SheetRun r;
        {
            const QuietStandardError quiet;
            r = runsheets(work, c.name, sheets, [&faults](Session& s) { faults = unitfaults(s); });
        }
        EXPECT_EQ(runfault(r, {}), "");
        std::string list;
        for (const std::string& f : faults) list += f + "\n";
        EXPECT_TRUE(faults.empty()) << list;
    }
}

// The help line of the design ventilation velocity (on a collection unit's
// sheet, and of the general settings' defaults for trenches, hubs and area
// drains and for manholes) says which sign lets air out of the unit and
// which draws it in, and the network takes it so: drain hub A, closed,
// lets its headspace gas out at -300 ft/min (its vent flow below 0, the
// hub emitting at its opening) and draws outside air in at 300 (its vent
// flow above 0, nothing emitted at its opening).
TEST(VentDesignExhaust, TheHelpLineSaysWhichSignLetsAirOutAsTheNetworkTakesIt) {
    static constexpr int hubA = 1;
    struct Seen {
        float vent = 0, ehub = -1;
        std::map<long, std::string> help;
    };
    TempDir d;
    const std::string work = d.folder("work");
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    const DesignPlant& refinery = designplants[0];
    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was"}) sheets[ext] = readFile(sheetpath(refinery, ext));
    auto run = [&](const char* velocity) {
        Seen seen;
        sheets[".unt"] = DesignSheet(refinery).with(1, hubA, 0, velocity);
        const QuietStandardError quiet;
        const SheetRun r = runsheets(work, refinery.name, sheets, [&seen](Session& s) {
            seen.vent = s.project.units[hubA].vent;
            seen.ehub = s.calc.unitresults[hubA].ehub;
            // The records of the collection unit's row and of the two
            // general settings.
            for (long record : {61L, 7L, 8L})
                seen.help[record] = std::string(trimright(s.databases.params.readparam(record).text1.str()));
        });
        EXPECT_EQ(runfault(r, {}), "") << velocity;
        return seen;
    };
    const Seen out = run("-300"), in = run("300");
    EXPECT_LT(out.vent, 0);
    EXPECT_GT(out.ehub, 0);
    EXPECT_GT(in.vent, 0);
    EXPECT_EQ(in.ehub, 0);
    for (const auto& [record, text] : out.help) {
        SCOPED_TRACE(record);
        EXPECT_NE(text.find("<0 lets air out"), std::string::npos) << text;
        EXPECT_NE(text.find(">0 draws"), std::string::npos) << text;
    }
}

} // namespace
} // namespace tarven::testing

