// A vent link laid between every ordered pair of units of five plants (the
// process example; the refinery, town, pharmaceutical and chemical plants of
// the facility fixtures), at a small and a large design flow, and loops of
// two links between every pair of the units that hold gas and of three
// links along each unit's next two downstream, each loop beside each of a
// water recycle of 0.5, 0.9 and 0.95, a return sludge of a set flow from
// the clarifier and a waste sludge line from it to an exit; each run
// through the "auto[" name "]" mode in process. Each run ends in one of
// these ways only:
//   - figures that close: exit 0, auto.err empty, the set saved, every
//     compound's line of the batch summary file closing by the test's own
//     sums, every row of the treatment summary (what enters each unit and
//     the shares of it emitted, degraded, sorbed, removed, passed on in the
//     water, by the line air and by the unit's vent links) adding to 1, and
//     no unit's emission below 0;
//   - refused whole where the link is laid so that no balance can follow
//     its gas: exit 1, nothing written or saved, auto.err naming the line
//     of a link and its start or end field;
//   - stopped or told, with figures that close, on a cause that is there:
//     the air-flow network names a unit without headspace or opening that
//     the link draws from or feeds (and it has neither), a unit whose model
//     hands its vent link no gas is named (and its model handed none), a
//     loop gives back all it carries, a sludge line is set to take more
//     water than reaches its unit (and less does).
// A stop on a balance that a steady state would close, air flows that do
// not settle elsewhere, or any other message is a fault of the run. Every
// calculated compound's vent pattern listing adds up: no listed unit's air
// and no pair of listed units off by more than the network's tolerance.
// A case is the links from one unit of a plant, or a part of one plant's
// loops beside one recycle or sludge line, so that ctest spreads the table
// over its jobs. Under the sanitizers (TARVEN_THIN_TABLES set) every third
// layout of a case runs.
#include "../ventpattern.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/sheetruns.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "engine/driver.h"
#include "engine/sums.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct TablePlant {
    const char* key;    // the plant in the cases' names
    const char* name;   // the sheets' name, and that of the "auto[" command line
    const char* folder; // under tests/app/facilities/; nullptr: examples/<name>/
    // What the loops are laid beside: a water diversion from `recyclefrom`
    // (a unit no other diversion takes from) back to `recycleto`; solids
    // diversions of a set flow from the clarifier, a return sludge back to
    // `returnto` (about half the plant's inflow) and a waste sludge line to
    // the exit `sludgeexit`.
    int recyclefrom, recycleto;
    int clarifier, returnto;
    const char* returnflow;
    int sludgeexit;
};
const TablePlant tableplants[] = {
    {"process", "process", nullptr, 9, 6, 9, 8, "6", 10},
    {"refinery", "hand", "refinery-plant", 7, 3, 8, 7, "6", 9},
    {"town", "town", "town-plant", 8, 5, 10, 9, "20", 11},
    {"pharma", "pharmasheets", "pharma-plant", 6, 2, 7, 6, "3", 12},
    {"chem", "chem", "chem-plant", 1, 13, 10, 1, "6", 3},
};
constexpr const char* flows[] = {"500", "50000"};
constexpr const char* loopflow = "5000";

// What a plant's loops are laid beside.
enum class BesideKind : std::uint8_t { Recycle, ReturnSludge, WasteSludge };
struct Beside {
    const char* tag;
    BesideKind kind;
    const char* share; // of a recycle
};
const Beside besides[] = {
    {"recycle_0.5", BesideKind::Recycle, "0.5"},
    {"recycle_0.9", BesideKind::Recycle, "0.9"},
    {"recycle_0.95", BesideKind::Recycle, "0.95"},
    {"return_sludge", BesideKind::ReturnSludge, nullptr},
    {"waste_sludge", BesideKind::WasteSludge, nullptr},
};

std::string sheetpath(const TablePlant& p, const std::string& ext) {
    if (!p.folder) return std::string(TARVEN_EXAMPLES_DIR) + p.name + "/" + p.name + ext;
    return std::string(TARVEN_FACILITY_FIXTURES) + p.folder + "/" + p.name + ext;
}

// The units sheet of a plant: its text, its line end, its highest unit
// number and the type and end unit of each unit.
struct UnitSheet {
    std::string text, end = "\n";
    int units = 0;
    std::map<int, int> type, endunit;
    explicit UnitSheet(const TablePlant& p) : text(readFile(sheetpath(p, ".unt"))) {
        if (text.find("\r\n") != std::string::npos) end = "\r\n";
        std::istringstream in(text);
        bool first = true;
        for (std::string line; std::getline(in, line); first = false) {
            const std::vector<std::string> f = tabfields(line);
            if (first || f.size() < 4) continue;
            const int u = std::atoi(f[0].c_str());
            units = std::max(units, u);
            type[u] = std::atoi(f[1].c_str());
            endunit[u] = std::atoi(f[3].c_str());
        }
        if (!text.empty() && text.back() != '\n') text += end;
    }
    // The units that hold gas: all but exits, vent links and flow diversions.
    std::vector<int> gasunits() const {
        std::vector<int> out;
        for (const auto& [u, t] : type)
            if (t != 16 && t != 46 && !(t >= 47 && t <= 49)) out.push_back(u);
        return out;
    }
    // The unit whose line u ends at, when it holds gas; 0 otherwise.
    int below(int u) const {
        const auto e = endunit.find(u);
        if (e == endunit.end() || e->second == u) return 0;
        const auto t = type.find(e->second);
        return t != type.end() && t->second != 16 && t->second != 46 && !(t->second >= 47 && t->second <= 49)
                   ? e->second
                   : 0;
    }
};

// A unit line of the units sheet: number, type, start and end unit, no
// wastes, a name and the first value fields.
std::string unitline(int number, int type, int start, int end, const std::string& name,
                     const std::vector<std::string>& values) {
    std::vector<std::string> f = {std::to_string(number), std::to_string(type), std::to_string(start),
                                  std::to_string(end), "0", "0", "0", "0", "0", "0", name};
    f.insert(f.end(), values.begin(), values.end());
    return tabline(f);
}
// A vent link (its design flow in field 14) and a water diversion (its share
// in field 14).
std::string linkline(int number, int start, int end, const std::string& flow) {
    return ventlinkline({}, number, start, end, flow, "link");
}
std::string recycleline(int number, int start, int end, const std::string& share) {
    return unitline(number, 47, start, end, "recycle", {"0.2", "1", share});
}
// A solids diversion: its set flow (L/s) in field 12, its solids share in
// field 13.
std::string sludgeline(int number, int start, int end, const std::string& flow, const std::string& share) {
    return unitline(number, 49, start, end, "sludge line", {flow, share, "0"});
}
// The line of what the plant's loops are laid beside.
std::string besideline(const TablePlant& p, const Beside& b, int number) {
    switch (b.kind) {
    case BesideKind::Recycle: return recycleline(number, p.recyclefrom, p.recycleto, b.share);
    case BesideKind::ReturnSludge: return sludgeline(number, p.clarifier, p.returnto, p.returnflow, "0.95");
    case BesideKind::WasteSludge: return sludgeline(number, p.clarifier, p.sludgeexit, "0.5", "0.04");
    }
    return {};
}

// One run of the table: the units laid on the plant's sheet.
struct Layout {
    std::string tag;
    std::vector<std::string> lines;
};

// What the session holds after a run, as the test reads it: for each
// compound that gave figures, the rows of the treatment summary that do not
// add to 1; the fields of the units a message names.
struct Inspected {
    std::vector<std::string> openrows;
    std::vector<std::string> openbalances;
    bool checkair = false;              // read the air of the vent pattern listing
    std::vector<std::string> airfaults; // what is off in it
    std::map<int, bool> noheadspace; // unit: no headspace and no opening
    std::map<int, bool> noopening;   // unit: closed to the air and no opening
    std::map<int, bool> takesnoair;  // unit: no headspace, or its entrance sealed
    std::map<int, int> endof;        // unit: its end unit
    std::map<int, bool> handednone;  // unit: its model handed its vent link no gas
    std::map<int, int> type;         // unit: its type
    std::map<int, int> firstlink;    // unit: the lowest-numbered vent link that starts at it
    std::map<int, bool> shorttarget; // diversion: a set flow it carries less of
    std::vector<std::string> negative; // emissions below 0
};

// Whether vent link `link` lies on a loop of links through treatment units
// only: from its end unit on along each unit's first link, back to it.
bool treatmentairloop(const Inspected& in, int link) {
    int x = link;
    for (std::size_t step = 0; step <= in.type.size(); ++step) {
        if (!in.endof.count(x)) return false;
        const int end = in.endof.at(x);
        if (!in.type.count(end) || in.type.at(end) <= 16 || !in.firstlink.count(end)) return false;
        x = in.firstlink.at(end);
        if (x == link) return true;
    }
    return false;
}

void inspect(Session& s, Inspected& out) {
    const int n = s.project.unitcount;
    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
        out.noheadspace[u] = unit.csecth == 0 && unit.cmarea == 0 && unit.open == 0;
        out.noopening[u] = unit.cmarea == 0 && unit.open == 0;
        out.takesnoair[u] = unit.csecth == 0 || unit.openi == 1;
        out.endof[u] = unit.endunit;
        out.type[u] = unit.type;
        out.shorttarget[u] = unit.twastef > 0 && unit.wflow < unit.twastef * (1 - 1e-6);
        if (unit.type == 16 && unit.endunit != u && !out.firstlink.count(unit.startunit))
            out.firstlink[unit.startunit] = u;
    }
    Engine e = s.engine();
    const int count = s.mainview().list3().count();
    for (int k = 1; k <= count; ++k) {
        if (s.project.compounds[static_cast<std::size_t>(k)].number <= 0) continue;
        calccompounds(e, k);
        // The last compound's hand-over to the vent links stands for all.
        if (k == count)
            for (int u = 1; u <= n; ++u) {
                const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
                out.handednone[u] = s.project.units[static_cast<std::size_t>(u)].type > 16 ? !(r.ventgas > 0)
                                                                                           : !(r.gmduct > 0);
            }
        if (s.calc.resultsstopped()) continue;
        const std::string compound(trimright(s.calc.curcompound.name));
        if (const std::optional<OpenBalance> gap = openbalance(s.project, s.calc))
            out.openbalances.push_back(compound + ": " + openbalancereason(*gap));
        if (out.checkair)
            for (const std::string& f : airfaults(s)) out.airfaults.push_back(compound + ": " + f);
        for (int u = 1; u <= n; ++u) {
            const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
            if (unit.type == 0 || unit.type == 46 || unit.type == 57) continue;
            const unitbalance b = balanceofunit(s.project, s.calc, u);
            if (realload(b.emitted) < 0)
                out.negative.push_back(compound + " unit " + std::to_string(u) + " emits " + std::to_string(b.emitted));
            const double in = realload(b.entering);
            if (!(in > 0)) continue;
            const double sum = (b.emitted + b.biodegraded + b.sorbed + b.removed + b.passedon + b.diverted +
                                b.passedonbygas + b.passedonbylink) /
                               in;
            if (!(std::fabs(sum - 1) <= 7 * 0.00005))
                out.openrows.push_back(compound + " unit " + std::to_string(u) + " adds to " + std::to_string(sum));
        }
    }
}

// The lines of auto.err, without their line ends.
std::vector<std::string> errorlines(const std::string& errors) {
    std::vector<std::string> out;
    for (const std::string& l : crlflines(errors))
        if (!l.empty()) out.push_back(l);
    return out;
}

// Why a line of auto.err is no cause that is there, or empty.
std::string unfoundedcause(const std::string& line, const Inspected& in) {
    static const std::regex air(R"(The air (?:drawn from|at) unit (\d+) \([^)]*\) has no way (?:in|out): its line has )"
                                R"(no headspace, and the unit has no opening\.)");
    static const std::regex nogas(R"(^Unit (\d+) hands its vent link (\d+) no gas: its emission is reported as )"
                                  R"(the unit's own\.$)");
    static const std::regex endclosed(R"(The air at unit (\d+) \([^)]*\) has no way out: its line ends at unit )"
                                      R"((\d+) \([^)]*\), which takes no air from it, and the unit has no opening\.)");
    std::smatch m;
    if (std::regex_search(line, m, endclosed)) {
        // The unit below has no headspace (its pipe runs full) or a sealed
        // entrance.
        const int u = std::stoi(m[1]), end = std::stoi(m[2]);
        const bool there = in.noopening.count(u) && in.noopening.at(u) && in.endof.at(u) == end &&
                           in.takesnoair.count(end) && in.takesnoair.at(end);
        return there ? std::string() : "[unit " + m[2].str() + " takes air, or unit " + m[1].str() + " has an opening]";
    }
    if (std::regex_search(line, m, air)) {
        const int u = std::stoi(m[1]);
        return in.noheadspace.count(u) && in.noheadspace.at(u) ? std::string()
                                                               : "[unit " + m[1].str() + " has a headspace or an opening]";
    }
    if (std::regex_search(line, m, nogas)) {
        const int u = std::stoi(m[1]);
        return in.handednone.count(u) && in.handednone.at(u) ? std::string()
                                                             : "[unit " + m[1].str() + " handed its link gas]";
    }
    // Nodes that exchange their air only among themselves and get more or
    // less of it from vent links than leaves: each named unit has no
    // opening.
    static const std::regex group(R"(The air (?:drawn from|at) (unit \d+ \([^)]*\)(?:(?:, | and )unit \d+ \([^)]*\))*) )"
                                  R"(has no way (?:in|out): (?:its|their) lines carry air only to and from )");
    if (std::regex_search(line, m, group)) {
        static const std::regex named(R"(unit (\d+) \()");
        const std::string names = m[1].str();
        for (std::sregex_iterator k(names.begin(), names.end(), named), end; k != end; ++k) {
            const int u = std::stoi((*k)[1]);
            if (!in.noopening.count(u) || !in.noopening.at(u)) return "[unit " + (*k)[1].str() + " has an opening]";
        }
        return {};
    }
    // A second vent link from one unit carries none of its gas: named, with
    // the lower-numbered link that takes it all.
    static const std::regex passedover(R"(^The vent link unit (\d+) \([^)]*\) carries none of what unit (\d+) )"
                                       R"(\([^)]*\) gives off to its gas: the unit hands it all to the lowest-numbered )"
                                       R"(vent link that starts at it, unit (\d+) )");
    if (std::regex_search(line, m, passedover))
        return std::stoi(m[3]) < std::stoi(m[1]) ? std::string() : "[unit " + m[3].str() + " is no lower link]";
    // A link set to bring more gas than its start unit gives out into a
    // unit closed to the air: the link is named with the flow to set.
    if (line.find("set the link's flow to what that unit gives out") != std::string::npos &&
        line.find("whose air flows were balanced on the") != std::string::npos)
        return {};
    // A loop of links through treatment units that pass on all the gas
    // their links bring: the air going round has no way out.
    static const std::regex airloop(R"(stopped at unit (\d+) \([^)]*\): the air it carries goes round a loop of vent )"
                                    R"(links that lets none of it out)");
    if (std::regex_search(line, m, airloop))
        return treatmentairloop(in, std::stoi(m[1])) ? std::string() : "[unit " + m[1].str() + " is on no such loop]";
    // A loop of links that gives back all it carries has no steady state:
    // the stop names the link and what comes back of each gram it carries.
    // A passive loop gives back no more than it carries: a stop telling of
    // more than a gram (beyond the rounding of the passes it was measured
    // from) is a false one, such as passes swinging between two states.
    static const std::regex loopback(R"(stopped at unit \d+ \([^)]*\): it carries gas round a loop that has no )"
                                     R"(steady state: of every gram of the compound it carries, (\S+) g come back)");
    if (std::regex_search(line, m, loopback))
        return std::stod(m[1]) <= 1 + 1e-5 ? std::string() : "[" + m[1].str() + " g come back of a gram]";
    // A loop whose steady state would make the compound more than a fifth
    // of a link's air is no trace in it: the stop names the link, the load
    // and what all of its air would weigh.
    static const std::regex beyondair(R"(stopped at unit \d+ \([^)]*\): the gas that goes round through it has no )"
                                      R"(steady state the models hold: .*it would carry (\S+) g/s, more than 20 % of )"
                                      R"(what all of its air would weigh were it the compound alone \((\S+) g/s\))");
    if (std::regex_search(line, m, beyondair))
        return std::stod(m[1]) > 0.2 * std::stod(m[2]) ? std::string() : "[" + m[1].str() + " g/s is a trace]";
    // Where the links of the loop together give back as much as they
    // carry, no one link's share is told.
    if (line.find("it carries gas round a loop that has no steady state: with the other vent links of the loop, as "
                  "much of the compound comes back to it as it carries, or more") != std::string::npos &&
        line.find("stopped at unit") != std::string::npos)
        return {};
    // A sludge line set to take more water than reaches its unit.
    static const std::regex shortline(R"(^The flow diversion unit (\d+)(?: \([^)]*\))? is set to take .* L/s at unit \d+)");
    if (std::regex_search(line, m, shortline)) {
        const int d = std::stoi(m[1]);
        return in.shorttarget.count(d) && in.shorttarget.at(d) ? std::string()
                                                               : "[unit " + m[1].str() + " carries its set flow]";
    }
    return "[no cause that is there]";
}

// What is wrong with a run, as "[kind] what": empty when it ended in one of
// the ways of the table. `links`: the lines (from 1) of the sheet that hold
// the laid links.
std::string runfault(const SheetRun& r, const Inspected& in, const std::vector<std::size_t>& links,
                     const std::vector<std::string>& own = {}) {
    const std::string err = " auto.err: " + oneline(r.errors);
    if (r.status == 0) {
        if (!r.errors.empty()) return "[exit 0 with lines in auto.err]" + err;
        if (!r.summary || !r.saved) return "[exit 0, yet no batch summary file or no saved set]";
    }
    if (r.status == 1 && !r.summary) {
        if (r.saved) return "[refused, yet the set was saved]" + err;
        for (std::size_t l : links)
            for (const char* field : {": field 3 (startunit)", ": field 4 (endunit)"})
                if (r.errors.find("line " + std::to_string(l) + ":") != std::string::npos &&
                    r.errors.find(field) != std::string::npos)
                    return {};
        return "[refused, but not naming a laid link's start or end]" + err;
    }
    if (r.status != 0 && r.status != 1) return "[exit " + std::to_string(r.status) + "]" + err;
    if (const std::string open = openlines(r.text); !open.empty()) return "[batch lines that do not close]" + open + err;
    std::string rows;
    for (const std::string& row : in.openrows) rows += " " + row + ";";
    if (!rows.empty()) return "[summary rows that do not add to 1]" + rows;
    for (const std::string& b : in.openbalances) rows += " " + b + ";";
    if (!rows.empty()) return "[a balance that does not close]" + rows;
    for (const std::string& e : in.negative) rows += " " + e + ";";
    if (!rows.empty()) return "[a negative emission]" + rows;
    for (const std::string& f : in.airfaults) rows += " " + f + ";";
    if (!rows.empty()) return "[air of the vent pattern listing that does not add up]" + rows + err;
    for (const std::string& line : errorlines(r.errors)) {
        // What the plant says without the link is none of the link's doing.
        if (std::find(own.begin(), own.end(), line) != own.end()) continue;
        if (const std::string why = unfoundedcause(line, in); !why.empty()) return why + err;
    }
    return {};
}

// The loops of a case, at most: a plant's loops beside one line come in
// parts of this many, so that no case holds the jobs up long.
constexpr std::size_t loopsPerCase = 40;

struct TableCase {
    std::size_t plant;
    int start = 0;          // the links from this unit; 0: the plant's loops
    std::size_t beside = 0; // of the loops: what they are laid beside
    std::size_t part = 0;   // of the loops: which loopsPerCase of them
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << tableplants[c.plant].key
        << (c.start > 0 ? " links from unit " + std::to_string(c.start)
                        : std::string(" loops beside ") + besides[c.beside].tag + ", part " +
                              std::to_string(c.part + 1));
}

// The plant's layouts of a case, each with its tag; of the loops, all
// parts.
std::vector<Layout> alllayouts(const TablePlant& p, const TableCase& c) {
    const UnitSheet sheet(p);
    const int link = sheet.units + 1;
    std::vector<Layout> out;
    if (c.start > 0) {
        for (int end = 1; end <= sheet.units; ++end) {
            if (end == c.start) continue;
            for (const char* flow : flows)
                out.push_back({std::string(p.key) + "_" + std::to_string(c.start) + "_" + std::to_string(end) + "_" +
                                   flow,
                               {linkline(link, c.start, end, flow)}});
        }
        return out;
    }
    // Loops of two links between every pair of the units that hold gas,
    // and of three along a unit's next two downstream, both ways round.
    const std::vector<int> gas = sheet.gasunits();
    std::vector<std::vector<int>> rounds;
    for (std::size_t i = 0; i < gas.size(); ++i)
        for (std::size_t j = i + 1; j < gas.size(); ++j) rounds.push_back({gas[i], gas[j]});
    for (int a : gas)
        if (const int b = sheet.below(a); b != 0)
            if (const int c3 = sheet.below(b); c3 != 0 && c3 != a) {
                rounds.push_back({a, b, c3});
                rounds.push_back({a, c3, b});
            }
    const Beside& beside = besides[c.beside];
    for (const std::vector<int>& round : rounds) {
        Layout l{std::string(p.key) + "_loop", {}};
        for (std::size_t k = 0; k < round.size(); ++k) {
            const int from = round[k], to = round[(k + 1) % round.size()];
            l.tag += "_" + std::to_string(from);
            l.lines.push_back(linkline(link + static_cast<int>(k), from, to, loopflow));
        }
        l.tag += std::string("_") + beside.tag;
        l.lines.push_back(besideline(p, beside, link + static_cast<int>(round.size())));
        out.push_back(l);
    }
    return out;
}

std::vector<Layout> layouts(const TablePlant& p, const TableCase& c) {
    std::vector<Layout> all = alllayouts(p, c);
    if (c.start > 0) return all;
    const std::size_t from = std::min(all.size(), c.part * loopsPerCase);
    const std::size_t to = std::min(all.size(), from + loopsPerCase);
    return std::vector<Layout>(all.begin() + static_cast<std::ptrdiff_t>(from),
                               all.begin() + static_cast<std::ptrdiff_t>(to));
}

std::vector<TableCase> tablecases() {
    std::vector<TableCase> out;
    for (std::size_t p = 0; p < std::size(tableplants); ++p) {
        const UnitSheet sheet(tableplants[p]);
        for (int start = 1; start <= sheet.units; ++start) out.push_back({p, start});
        for (std::size_t b = 0; b < std::size(besides); ++b) {
            const std::size_t loops = alllayouts(tableplants[p], {p, 0, b}).size();
            for (std::size_t part = 0; part * loopsPerCase < loops; ++part) out.push_back({p, 0, b, part});
        }
    }
    return out;
}

std::string casename(const ::testing::TestParamInfo<TableCase>& info) {
    const TableCase& c = info.param;
    std::string name = tableplants[c.plant].key;
    name += c.start > 0 ? "_from_" + std::to_string(c.start)
                        : std::string("_loops_") + besides[c.beside].tag + "_part_" + std::to_string(c.part + 1);
    // gtest takes letters, digits and underscores only.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// A case's work folder (with its DIRTVRN), how many layouts it ran and those
// that ended otherwise.
struct CaseRuns {
    TempDir d;
    const std::string work = d.folder("work");
    std::vector<std::string> faults;
    std::size_t ran = 0;
    CaseRuns() { d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n"); }
    void expectnofault() const {
        std::string list;
        for (const std::string& f : faults) list += f + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " of " << ran << " runs ended otherwise:\n" << list;
    }
};

// The number of the line after the last of a sheet's text.
std::size_t lineafter(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

class VentLinkTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(VentLinkTable, ClosesOrStopsOnACauseThatIsThere) {
    const TableCase& c = GetParam();
    const TablePlant& plant = tableplants[c.plant];
    const std::vector<Layout> runs = layouts(plant, c);
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;

    const UnitSheet sheet(plant);
    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was"}) sheets[ext] = readFile(sheetpath(plant, ext));
    const std::size_t firstlink = lineafter(sheet.text);
    CaseRuns table;
    {
        const QuietStandardError quiet;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const Layout& l = runs[k];
            if (thin && k % 3 != 0) continue;
            std::string unt = sheet.text;
            std::vector<std::size_t> lines;
            for (std::size_t j = 0; j < l.lines.size(); ++j) {
                unt += l.lines[j] + sheet.end;
                lines.push_back(firstlink + j);
            }
            sheets[".unt"] = unt;
            Inspected in;
            // The air adds up in the vent pattern listing, unit by unit and
            // pair by pair.
            in.checkair = true;
            const SheetRun r = runsheets(table.work, plant.name, sheets, [&in](Session& s) { inspect(s, in); });
            ++table.ran;
            if (const std::string why = runfault(r, in, lines); !why.empty()) table.faults.push_back(l.tag + ": " + why);
        }
    }
    table.expectnofault();
}

INSTANTIATE_TEST_SUITE_P(EveryLink, VentLinkTable, ::testing::ValuesIn(tablecases()), casename);

// A vent link between every ordered pair of collection units of one line
// (one downstream of the other along their end units) of five plants, at
// design flows from 500 to 50,000 cm3/s and at 1,000,000, beside each
// plant's water recycle as laid and at 0.9. A link down a line carries gas
// the water brings back to it; one up a line leads the line's air round
// against the water. Each run closes (every batch line by the test's own
// sums, every row of the treatment summary adding to 1), or stops naming a
// line or loop that has no steady state, or says no more than the plant
// says without the link. A case is the links from one unit beside one
// recycle share, at the flows to 50,000 or at 1,000,000, so that ctest
// spreads the table over its jobs. Under the sanitizers (TARVEN_THIN_TABLES
// set) every twelfth layout of a case runs.
struct LinePlant {
    const char* key;    // the plant in the cases' names
    const char* name;   // the sheets' name
    const char* folder; // under tests/app/facilities/
    int recycle;        // the water diversion that brings water back up the plant
};
const LinePlant lineplants[] = {
    {"works", "plant", "municipal-odour", 11}, {"petro", "petro", "petrochemical-works", 1},
    {"meat", "meat", "meat-packing", 25},      {"chem", "chem", "chem-plant", 24},
    {"kraft", "kraft", "kraft-mill", 6},
};
constexpr const char* lineflows[] = {"500", "5000", "50000"};
// At 1,000,000 cm3/s a link leads tens to thousands of times what enters
// round its line: each closes or stops as at the other flows.
constexpr const char* millionflow = "1000000";
// The recycle's share: as laid (nullptr), and 0.9.
constexpr const char* recycleshares[] = {nullptr, "0.9"};

std::string linesheetpath(const LinePlant& p, const std::string& ext) {
    return std::string(TARVEN_FACILITY_FIXTURES) + p.folder + "/" + p.name + ext;
}

bool collectionunit(int type) { return type >= 1 && type <= 15; }

// The units sheet of a plant with its recycle's share set to `share` (as
// laid when null), and the collection units downstream of each along their
// end units.
struct LineSheet {
    std::string text, end = "\n";
    int units = 0;
    std::map<int, int> type, endunit;
    LineSheet(const LinePlant& p, const char* share) {
        const std::string laid = readFile(linesheetpath(p, ".unt"));
        if (laid.find("\r\n") != std::string::npos) end = "\r\n";
        std::istringstream in(laid);
        bool first = true;
        for (std::string line; std::getline(in, line); first = false) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> f = tabfields(line);
            if (!first && f.size() >= 14) {
                const int u = std::atoi(f[0].c_str());
                units = std::max(units, u);
                type[u] = std::atoi(f[1].c_str());
                endunit[u] = std::atoi(f[3].c_str());
                if (u == p.recycle && share) {
                    f[13] = share;
                    line = tabline(f);
                    if (!line.empty() && line.back() == '\n') line.pop_back();
                }
            }
            if (!line.empty()) text += line + end;
        }
    }
    // The collection units below `u` along its line.
    std::vector<int> downline(int u) const {
        std::vector<int> out;
        for (int x = u; out.size() <= type.size();) {
            const auto e = endunit.find(x);
            if (e == endunit.end() || e->second == x || !type.count(e->second) || !collectionunit(type.at(e->second)))
                break;
            x = e->second;
            if (x == u || std::find(out.begin(), out.end(), x) != out.end()) break;
            out.push_back(x);
        }
        return out;
    }
    // The collection units of `u`'s line: those below it and those above.
    std::vector<int> online(int u) const {
        std::vector<int> out = downline(u);
        for (const auto& [v, t] : type)
            if (v != u && collectionunit(t)) {
                const std::vector<int> below = downline(v);
                if (std::find(below.begin(), below.end(), u) != below.end()) out.push_back(v);
            }
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct LineCase {
    std::size_t plant;
    int start;
    std::size_t share;
    bool million = false; // at 1,000,000 cm3/s, else at the flows to 50,000
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << lineplants[c.plant].key << " links from unit " << c.start << " recycle "
        << (recycleshares[c.share] ? recycleshares[c.share] : "as laid") << (c.million ? " at 1e6" : "");
}

std::vector<LineCase> linecases() {
    std::vector<LineCase> out;
    for (std::size_t p = 0; p < std::size(lineplants); ++p) {
        const LineSheet sheet(lineplants[p], nullptr);
        for (const auto& [u, t] : sheet.type)
            if (collectionunit(t) && !sheet.online(u).empty())
                for (std::size_t share = 0; share < std::size(recycleshares); ++share)
                    for (bool million : {false, true}) out.push_back({p, u, share, million});
    }
    return out;
}

std::string linecasename(const ::testing::TestParamInfo<LineCase>& info) {
    const LineCase& c = info.param;
    return std::string(lineplants[c.plant].key) + "_from_" + std::to_string(c.start) +
           (recycleshares[c.share] ? "_recycle_0_9" : "_recycle_as_laid") + (c.million ? "_at_1e6" : "");
}

class LineLinkTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineLinkTable, ClosesOrStopsNamingALineWithNoSteadyState) {
    const LineCase& c = GetParam();
    const LinePlant& plant = lineplants[c.plant];
    const LineSheet sheet(plant, recycleshares[c.share]);
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;

    std::map<std::string, std::string> sheets;
    for (const char* ext : {".cmp", ".was"}) sheets[ext] = readFile(linesheetpath(plant, ext));
    const std::size_t firstlink = lineafter(sheet.text);
    CaseRuns table;
    {
        const QuietStandardError quiet;
        // What the plant says without the link.
        sheets[".unt"] = sheet.text;
        const std::vector<std::string> own = errorlines(runsheets(table.work, plant.name, sheets).errors);
        std::size_t k = 0;
        const std::vector<const char*> flows =
            c.million ? std::vector<const char*>{millionflow} : std::vector<const char*>(std::begin(lineflows), std::end(lineflows));
        for (int end : sheet.online(c.start))
            for (const char* flow : flows) {
                // Each run leads much round a line: under the sanitizers
                // every twelfth layout of a case.
                if (thin && k++ % 12 != 0) continue;
                sheets[".unt"] = sheet.text + linkline(sheet.units + 1, c.start, end, flow) + sheet.end;
                Inspected in;
                const SheetRun r = runsheets(table.work, plant.name, sheets, [&in](Session& s) { inspect(s, in); });
                ++table.ran;
                if (const std::string why = runfault(r, in, {firstlink}, own);
                    !why.empty())
                    table.faults.push_back(std::to_string(c.start) + " -> " + std::to_string(end) + " at " + flow + ": " +
                                     why);
            }
    }
    table.expectnofault();
}

INSTANTIATE_TEST_SUITE_P(AlongALine, LineLinkTable, ::testing::ValuesIn(linecases()), linecasename);

} // namespace
} // namespace tarven::testing
