#include "exchange/sewerinputs.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/routing.h"
#include "engine/wastecodes.h"
#include "engine/water.h"
#include "estimation/unitprops.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarven::exchange {

namespace {

constexpr int dropType = 13;
constexpr int manholeType = 5;
constexpr int ventLinkType = 16;
constexpr int manholeTemplate = 5;

template <class T>
std::string shortest(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// One record line: the values joined by commas.
struct Record {
    std::string text;
    Record& operator<<(const std::string& v) {
        if (!text.empty() || started) text += ',';
        text += v;
        started = true;
        return *this;
    }
    Record& operator<<(int v) { return *this << std::to_string(v); }
    Record& operator<<(long v) { return *this << std::to_string(v); }
    Record& operator<<(float v) { return number(v); }
    Record& operator<<(double v) { return number(v); }
    bool started = false;

private:
    // The models read no infinity and no "nan": such a value stops the
    // exchange before any file is written.
    template <class T>
    Record& number(T v) {
        if (!std::isfinite(v))
            throw SewerExchangeError("a record of the input files would hold the value " + shortesttext(v) +
                                     ", which the models cannot read (the record so far: \"" + text + "\")");
        return *this << shortesttext(v);
    }
};

void put(std::string& out, const Record& r) { out += r.text + "\n"; }
template <class... V>
void put(std::string& out, V... values) {
    Record r;
    (r << ... << values);
    put(out, r);
}

void checkcapacity(const std::vector<int>& list, int capacity, const char* what, int sheet) {
    if (static_cast<int>(list.size()) > capacity)
        throw SewerExchangeError("sheet " + std::to_string(sheet) + " has more " + what + " than the " +
                                 std::to_string(capacity) + " the sewer models take");
}

int position(const std::vector<int>& list, int unit) {
    const auto it = std::find(list.begin(), list.end(), unit);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

const unitrec* unitat(const Project& p, int n) {
    if (n < 1 || n > maxUnits) return nullptr;
    return &p.units[n];
}

const wasterec& wasteof(const Project& p, int unit, int w) {
    if (w < 0 || w > lastWaste)
        throw SewerExchangeError("unit " + std::to_string(unit) + " names waste " + std::to_string(w) +
                                 ", which is outside the wastes 0 to " + std::to_string(lastWaste));
    return p.wastes[w];
}

double oilfraction(const wasterec& w) { return static_cast<double>(w.oil) / 1000000.0; }

// One water that enters a line, as a source record carries it.
struct SourceWater {
    float flow = 0;
    float temp = 0;
    float conc = 0;  // mg/L of the compound
    double oil = 0;  // second-phase fraction
};

// The waters that enter one line, as one source: a single water as it
// stands; several with their flows summed, the temperature and the
// second-phase fraction by flow and the concentration so that the model's
// load, (1 - fraction) x concentration x flow, is the sum of theirs.
class WaterMix {
public:
    void add(const SourceWater& w) {
        if (count_++ == 0) first_ = w;
        flow_ += w.flow;
        heat_ += static_cast<double>(w.flow) * w.temp;
        load_ += (1 - w.oil) * w.conc * w.flow;
        oil_ += w.oil * w.flow;
    }
    bool empty() const { return count_ == 0; }
    SourceWater mixed() const {
        if (count_ <= 1) return first_;
        SourceWater m;
        m.flow = static_cast<float>(flow_);
        m.temp = static_cast<float>(flow_ > 0 ? heat_ / flow_ : first_.temp);
        m.oil = flow_ > 0 ? oil_ / flow_ : 0;
        const double water = (1 - m.oil) * flow_;
        m.conc = static_cast<float>(water > 0 ? load_ / water : 0);
        return m;
    }

private:
    int count_ = 0;
    SourceWater first_;
    double flow_ = 0, heat_ = 0, load_ = 0, oil_ = 0;
};

// Whether a waste number names a waste (0 and below name none).
bool namesawaste(int w) { return w > 0; }

struct Derived {
    float av = 0;      // vent opening
    float wind = 0;
    float ambient = 0;
    float humidity = 0;
};

Derived derived(const Project& p) {
    const auto g = p.generalSettings();
    Derived d;
    d.av = std::sqrt(p.unittemplates[manholeTemplate].cmdrop / 3.141592f / 4.0f) / 100.0f;
    d.wind = g.windSpeed() * g.wasteDropWindFraction() / 100.0f;
    d.ambient = g.airTemperature();
    d.humidity = g.relativeHumidity() / 100.0f;
    return d;
}

void henryblock(std::string& out, TemplateCopier& t, const SewerCompound& c) {
    t.copytemplatelines(10, out);
    put(out, 1);
    put(out, c.henry.a, c.henry.b);
    t.copytemplatelines(1, out);
    // The diffusivities are the compound's single-precision values.
    put(out, static_cast<float>(c.dl), static_cast<float>(c.dv));
}

void nodeblock(std::string& out, const Project& p, const SewerNetwork& n) {
    for (std::size_t k = 0; k < n.nodes.size(); ++k) {
        const auto& m = n.members[k];
        put(out, static_cast<int>(m.size()), p.units[n.nodes[k]].type == manholeType ? 2 : 1);
        for (const NodeMember& e : m) put(out, e.branch, e.direction);
    }
}

// A drop record: the node the water falls into, the branch it comes down,
// the drop in m (the unit keeps it in cm) and the weir's length in m.
void droprecords(std::string& out, const Project& p, const SewerNetwork& n) {
    for (const DropSite& site : n.dropsites) {
        const unitrec& u = p.units[site.drop];
        put(out, site.node, site.branch, u.cmr / 100.0f, u.cmarea);
    }
}

void checkcompound(int index) {
    if (index < 1 || index > static_cast<int>(wasterec::concCount) - 1)
        throw SewerExchangeError("the compound index " + std::to_string(index) + " is outside 1 to " +
                                 std::to_string(wasterec::concCount - 1));
}

// The units the sewer models take as lines: the collection units, whose
// radius, length and slope are those of their pipe or channel (a drop
// structure, type 13, is a drop of the models). A vent link (type 16)
// carries headspace gas and no water, and a unit of type 17 or above (a
// treatment unit, an exit, a diversion) keeps other values in those fields:
// neither is a line of the models.
bool sewerline(int type) { return type > 0 && type < ventLinkType; }

// The units of a sheet that are lines of the models (`lines`) or that are not.
std::vector<int> sheetunits(const Project& p, int sheet, bool lines) {
    std::vector<int> out;
    const int count = std::clamp<int>(p.unitcount, 0, maxUnits);
    for (int i = 1; i <= count; ++i) {
        const unitrec& u = p.units[i];
        if (u.type != 0 && u.sheet == sheet && sewerline(u.type) == lines) out.push_back(i);
    }
    return out;
}

// Whether unit `unit` is a line of the models on sheet `sheet`.
bool online(const Project& p, int sheet, int unit) {
    const unitrec* u = unitat(p, unit);
    return u && u->sheet == sheet && sewerline(u->type);
}

// The waters that enter line `unit` of sheet `sheet`, with the compound's
// concentrations of project compound `compound`: its inlet wastes but gas
// streams (sheet 1: a drain hub or covered trench without a waste takes the
// flow of waste slot 0), the flow of its own beyond them, which brings no
// compound and is at the line's temperature, and the inflows that enter it.
WaterMix linewater(const Project& p, int unit, int sheet, int compound, const std::vector<SewerInflow>& inflows) {
    const unitrec& u = p.units[unit];
    WaterMix mix;
    double wastes = 0;
    bool named = false;
    for (int w : {static_cast<int>(u.waste), static_cast<int>(u.waste2), static_cast<int>(u.waste3)}) {
        if (!namesawaste(w)) continue;
        named = true;
        const wasterec& r = wasteof(p, unit, w);
        if (isgaswaste(r)) continue;
        mix.add({r.flow, r.temp, r.conc[static_cast<std::size_t>(compound)], oilfraction(r)});
        wastes += r.flow;
    }
    if (sheet == 1 && !named && (u.type == 2 || u.type == 3)) {
        const wasterec& r = p.wastes[0];
        mix.add({r.flow, r.temp, 0.0f, oilfraction(r)});
    }
    // A collection unit carries the larger of its own flow and its wastes'.
    const float own = inletwaterflow(p, unit);
    if (own > static_cast<float>(wastes)) mix.add({static_cast<float>(own - wastes), u.temp, 0.0f, 0.0});
    for (const SewerInflow& f : inflows)
        if (f.into == unit)
            mix.add({static_cast<float>(f.flow), static_cast<float>(f.temp), static_cast<float>(f.conc), 0.0});
    return mix;
}

// "units 6, 7 and 8", "unit 6".
std::string unitstext(const std::vector<int>& units) {
    std::string out = units.size() == 1 ? "unit " : "units ";
    for (std::size_t k = 0; k < units.size(); ++k)
        out += (k == 0 ? "" : k + 1 == units.size() ? " and " : ", ") + std::to_string(units[k]);
    return out;
}

// Why a sheet gives the models no line: what it holds instead, and where the
// project's lines are.
std::string nosewertext(const Project& p, int sheet) {
    std::string out = "sheet " + std::to_string(sheet) + " holds no sewer line (a collection unit: a drain, a pipe, a "
                      "manhole, a sump, a lift station), and TRNK takes its sewer from sheet " + std::to_string(sheet);
    if (const std::vector<int> others = sheetunits(p, sheet, false); !others.empty())
        out += "; its " + unitstext(others) + (others.size() == 1 ? " is" : " are") +
               " no line of the sewer models (a treatment unit, an exit, a diversion or a vent link)";
    std::vector<int> sheets;
    for (int k = 1; k <= sheetCount; ++k)
        if (k != sheet && !sheetunits(p, k, true).empty()) sheets.push_back(k);
    if (!sheets.empty()) {
        out += std::string("; this project's sewer lines lie on sheet") + (sheets.size() == 1 ? "" : "s");
        for (std::size_t k = 0; k < sheets.size(); ++k)
            out += (k == 0 ? " " : k + 1 == sheets.size() ? " and " : ", ") + std::to_string(sheets[k]);
    }
    return out;
}

constexpr int channelTypes[] = {1, 2}; // open U drain, covered trench: `rad` is a channel width in m
std::string unitnamed(const Project& p, int unit) {
    return "unit " + std::to_string(unit) + " \"" + std::string(trimright(p.units[unit].name.str())) + "\"";
}

// A branch's geometry record in m: each the unit's own measure, or TRNK's
// default where the unit has none (a value not above 0), with a sentence
// in `notes` that names it.
struct BranchGeometry {
    float diameter = 0, length = 0, slope = 0;
};
BranchGeometry branchgeometry(const Project& p, int unit, std::vector<std::string>& notes) {
    const unitrec& u = p.units[unit];
    const bool channel = std::find(std::begin(channelTypes), std::end(channelTypes), u.type) != std::end(channelTypes);
    BranchGeometry g;
    std::vector<std::string> missing;
    const auto measure = [&missing](float value, double fallback, const char* what) {
        if (value > 0) return value;
        missing.push_back(std::string(what) + " (" + shortesttext(fallback) + ")");
        return static_cast<float>(fallback);
    };
    // A channel's width (m) stands for the pipe's diameter; a pipe keeps
    // its radius in cm.
    g.diameter = measure(channel ? u.rad : 2.0f * u.rad / 100.0f, trnkDefaultDiameter,
                         channel ? "channel width as its diameter, m" : "diameter, m");
    g.length = measure(u.leng / 100.0f, trnkDefaultLength, "length, m");
    g.slope = measure(u.slope, trnkDefaultSlope, "slope");
    if (!missing.empty()) {
        std::string text = unitnamed(p, unit) + " has no value for its ";
        for (std::size_t k = 0; k < missing.size(); ++k)
            text += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
        notes.push_back(text + (missing.size() == 1 ? "; the sewer model's default is written" :
                                                      "; the sewer model's defaults are written"));
    }
    return g;
}

// Why TRNK cannot take a sewer holding a pressure conduit, and what the user
// can do: export the lines above it.
std::string risingmaintext(const Project& p, const SewerNetwork& n, int conduit) {
    std::string out = "TRNK takes gravity pipes only: it computes every line of sheet 2 as a circular pipe flowing "
                      "part full down its slope, and it has no form for a rising main. " + unitnamed(p, conduit) +
                      " is a pressure conduit, so the sewer was not exported. To export the lines above it, put " +
                      unitnamed(p, conduit) + " and the units its water reaches on another sheet (the sheet field of "
                      "their lines in the units sheet)";
    std::vector<int> above;
    for (int b : n.branches)
        if (p.units[b].endunit == conduit) above.push_back(b);
    if (!above.empty()) {
        out += "; the sewer of sheet 2 then ends where its water leaves the sheet, at ";
        for (std::size_t k = 0; k < above.size(); ++k)
            out += (k == 0 ? "" : k + 1 == above.size() ? " and " : ", ") + unitnamed(p, above[k]);
    }
    return out + ".";
}

// A drop structure is no branch of the models: water of its own (a waste,
// its own flow) has no branch to come in by.
void checkdropwaters(const Project& p, const SewerNetwork& n, int sheet, const std::vector<SewerInflow>& inflows) {
    for (int d : n.drops) {
        if (linewater(p, d, sheet, 0, inflows).empty()) continue;
        throw SewerExchangeError(unitnamed(p, d) + " is a drop structure of sheet " + std::to_string(sheet) +
                                 " and takes water of its own (a waste, or a waste flow of its own), but the sewer models "
                                 "take water at their branches only, and a drop structure is none, so the sewer was "
                                 "not exported. To export it, give that water to the line the drop structure ends at "
                                 "(unit " +
                                 std::to_string(p.units[d].endunit) + ") or to the line above it");
    }
}

// TRNK carries all the water its sources bring down to its outlet: a flow
// diversion that takes water from a line of the sewer would leave TRNK
// carrying water the project does not.
void checknodiversion(const Project& p, const SewerNetwork& n) {
    const int count = std::clamp<int>(p.unitcount, 0, maxUnits);
    for (int d = 1; d <= count; ++d) {
        const unitrec& u = p.units[d];
        if (!isdiversion(u.type) || n.branchof(u.startunit) == 0) continue;
        throw SewerExchangeError(unitnamed(p, d) + ", a flow diversion, takes water out of " +
                                 unitnamed(p, u.startunit) + " of the sewer of sheet 2. TRNK carries all the water "
                                 "its sources bring down to its outlet and has no way to take any out, so the sewer "
                                 "was not exported. To export it, let the diversion start below the sewer (at a unit "
                                 "its water reaches off sheet 2), or put " + unitnamed(p, u.startunit) +
                                 " and the lines its water reaches on another sheet");
    }
}

// TRNK takes at most five branches into a node.
void checkentering(const Project& p, const SewerNetwork& n) {
    for (std::size_t k = 0; k < n.members.size(); ++k) {
        std::vector<int> entering;
        for (const NodeMember& m : n.members[k])
            if (m.direction > 0) entering.push_back(m.branch);
        if (static_cast<int>(entering.size()) <= trnkEnteringCapacity) continue;
        const int unit = n.nodes[k];
        const bool inlet = std::find(n.inlets.begin(), n.inlets.end(), unit) != n.inlets.end();
        throw SewerExchangeError(unitnamed(p, unit) + " takes " + std::to_string(entering.size()) + " branches" +
                                 (inlet ? " (its upstream lines and the inlet of the water that enters it)" : "") +
                                 ", more than the " + std::to_string(trnkEnteringCapacity) +
                                 " TRNK takes into one node, so the sewer was not exported. To export it, join some "
                                 "of the lines that end at it in a manhole above it" +
                                 (inlet ? ", or let the water that enters it enter a line above it" : ""));
    }
}

} // namespace

std::string shortesttext(float v) { return shortest(v); }
std::string shortesttext(double v) { return shortest(v); }

int SewerNetwork::branchof(int unit) const { return position(branches, unit); }
int SewerNetwork::nodeof(int unit) const { return position(nodes, unit); }
int SewerNetwork::inletof(int unit) const {
    const int k = position(inlets, unit);
    return k == 0 ? branchof(unit) : static_cast<int>(branches.size()) + k;
}

std::vector<SewerFeed> sewerfeeds(const Project& p, int sheet) {
    std::vector<SewerFeed> out;
    const int count = std::clamp<int>(p.unitcount, 0, maxUnits);
    for (int i = 1; i <= count; ++i) {
        const unitrec& u = p.units[i];
        if (u.type == 0 || u.type == ventLinkType || u.endunit == i || online(p, sheet, i)) continue;
        int t = u.endunit;
        if (online(p, sheet, t) && p.units[t].type == dropType) t = p.units[t].endunit;
        if (online(p, sheet, t) && p.units[t].type != dropType) out.push_back({i, t});
    }
    return out;
}

SewerNetwork sewernetwork(const Project& p, int sheet, const std::vector<SewerInflow>& inflows) {
    SewerNetwork n;
    const int count = std::clamp<int>(p.unitcount, 0, maxUnits);
    const auto online = [&p, sheet](int unit) { return exchange::online(p, sheet, unit); };
    for (int i = 1; i <= count; ++i) {
        const unitrec& u = p.units[i];
        if (!sewerline(u.type) || u.sheet != sheet) continue;
        if (u.type != dropType) n.branches.push_back(i);
        else n.drops.push_back(i);
        if (u.type != dropType && !linewater(p, i, sheet, 0, inflows).empty()) n.sources.push_back(i);
        if (u.type == manholeType) n.manholes.push_back(i);
        if (u.endunit == i) n.exitunit = i;
    }
    // Where the water of line `unit` goes: its end unit, or past a drop
    // structure of the sheet the unit that drop ends at (a drop that ends at
    // itself or at another drop ends the water's way there: 0).
    const auto below = [&](int unit) {
        const int end = p.units[unit].endunit;
        if (!online(end) || p.units[end].type != dropType) return end;
        const int past = p.units[end].endunit;
        return online(past) && p.units[past].type == dropType ? 0 : past;
    };
    // A line that is no exit and whose water reaches another line of the
    // sheet flows into that line.
    const auto flowsinto = [&](int b) {
        const int t = below(b);
        return p.units[b].endunit != b && t != b && online(t) && p.units[t].type != dropType ? t : 0;
    };
    // A sheet whose water goes on to a unit drawn on another sheet (a sewer
    // that feeds the plant), or to a unit that is no line (a treatment unit
    // on the sewer's sheet), has its outlet where it leaves the sewer.
    if (n.exitunit == 0) {
        for (int b : n.branches) {
            const unitrec* t = unitat(p, below(b));
            if (t && t->type != 0 && !online(below(b))) n.exitunit = b;
        }
    }
    // The nodes: the lines other lines flow into, and the exit's line, whose
    // node is the outlet even where no line flows into it.
    std::vector<char> fed(static_cast<std::size_t>(count) + 1, 0);
    for (int b : n.branches)
        if (const int t = flowsinto(b)) fed[static_cast<std::size_t>(t)] = 1;
    if (n.exitunit >= 1 && n.exitunit <= count) fed[static_cast<std::size_t>(n.exitunit)] = 1;
    for (int b : n.branches)
        if (fed[static_cast<std::size_t>(b)]) n.nodes.push_back(b);
    checkcapacity(n.branches, sewerListCapacity, "branches", sheet);
    checkcapacity(n.nodes, sewerListCapacity, "nodes", sheet);
    checkcapacity(n.sources, sewerListCapacity, "sources", sheet);
    checkcapacity(n.manholes, sewerListCapacity, "manholes", sheet);
    checkcapacity(n.drops, sewerDropCapacity, "drop structures", sheet);
    n.outletbranch = n.branchof(n.exitunit);
    n.outletnode = n.nodeof(n.exitunit);
    for (int source : n.sources)
        if (n.nodeof(source) != 0) n.inlets.push_back(source);
    n.members.resize(n.nodes.size());
    for (std::size_t k = 0; k < n.nodes.size(); ++k)
        if (p.units[n.nodes[k]].type != manholeType) n.sealed.push_back(static_cast<int>(k) + 1);
    for (std::size_t j = 0; j < n.branches.size(); ++j) {
        const int b = n.branches[j];
        const int branch = static_cast<int>(j) + 1;
        if (const int leaves = n.nodeof(b)) n.members[static_cast<std::size_t>(leaves) - 1].push_back({branch, -1});
        if (const int enters = n.nodeof(flowsinto(b))) n.members[static_cast<std::size_t>(enters) - 1].push_back({branch, 1});
    }
    for (std::size_t k = 0; k < n.members.size(); ++k) {
        std::sort(n.members[k].begin(), n.members[k].end(),
                  [](const NodeMember& x, const NodeMember& y) { return x.branch < y.branch; });
        if (static_cast<int>(n.members[k].size()) > sewerMemberCapacity)
            throw SewerExchangeError("node " + std::to_string(k + 1) + " of sheet " + std::to_string(sheet) +
                                     " has more than " + std::to_string(sewerMemberCapacity) + " branches");
    }
    // Each line whose water falls over a drop structure into a node gives a
    // drop record. A drop without a weir length or a drop height strips
    // nothing, as the project's own calculation has it.
    for (int d : n.drops) {
        const unitrec& u = p.units[d];
        const std::string named = "drop structure unit " + std::to_string(d) + " \"" +
                                  std::string(trimright(u.name.str())) + "\"";
        if (!(u.cmarea > 0) || !(u.cmr > 0)) {
            n.notes.push_back(named + " has no " + (u.cmarea > 0 ? "drop height" : "weir length") +
                              ", so it strips nothing (as in the project's calculation): it is handed to the sewer "
                              "model as no drop, its water going straight on");
            continue;
        }
        const int node = online(u.endunit) ? n.nodeof(u.endunit) : 0;
        bool any = false;
        for (std::size_t j = 0; j < n.branches.size(); ++j)
            if (p.units[n.branches[j]].endunit == d && node != 0 && flowsinto(n.branches[j]) != 0) {
                n.dropsites.push_back({d, node, static_cast<int>(j) + 1});
                any = true;
            }
        if (!any)
            n.notes.push_back(named + " takes no line's water into a node of the sewer (a line of sheet " +
                              std::to_string(sheet) + " that ends at it, its own end at such a line), so no "
                              "drop record is written for it");
    }
    return n;
}

TemplateCopier::TemplateCopier(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

void TemplateCopier::copytemplatelines(int n, std::string& out) {
    for (int i = 0; i < n; ++i) {
        if (next_ < lines_.size()) last_ = lines_[next_++];
        out += last_ + "\n";
        ++consumed_;
    }
}

HenryFit henryfit(double hl, double ab, double ac) {
    constexpr double t1 = 25, t2 = 35;
    HenryFit f;
    f.h0 = hl * 55555 * 0.000738;
    f.b = 2.303 * ab * (1 / (t1 + ac) - 1 / (t2 + ac)) / (1 / (t1 + 273.16) - 1 / (t2 + 273.16));
    f.a = std::log((t1 + 273.16) * 8.21 * f.h0 / 100000) + f.b / (t1 + 273.16);
    return f;
}

std::string henryfitproblem(const HenryFit& f, double hl, double ab, double ac) {
    if (std::isfinite(f.a) && std::isfinite(f.b)) return {};
    const auto num = [](double v) { return std::string(trimends(numtext(v))); };
    // The Antoine constants are single-precision fields of the compound.
    const auto single = [](double v) { return std::string(trimends(numtext(static_cast<float>(v)))); };
    if (!std::isfinite(hl) || !(hl > 0))
        return "its Henry's law constant at 25 C is " + num(hl) + " atm-m3/mol, and the fit takes the logarithm of a "
               "constant above 0";
    if (!std::isfinite(ab) || !std::isfinite(ac))
        return "its Antoine constants B = " + single(ab) + " and C = " + single(ac) + " are not both finite numbers";
    if (!std::isfinite(f.b))
        return "its Antoine constant C = " + single(ac) + " (with B = " + single(ab) +
               ") gives no finite temperature slope between 25 and 35 C: 25 + C or 35 + C is zero or nearly so";
    return "the fit through its Henry's law constant " + num(hl) + " atm-m3/mol and Antoine constants B = " +
           single(ab) + " and C = " + single(ac) + " gives no finite value";
}

SewerCompound sewercompound(const compoundrec& compound, int compoundindex, const Project& project, Report& report) {
    checkcompound(compoundindex);
    SewerCompound c;
    c.index = compoundindex;
    double k1 = 0, kmax = 0, vp = 0, hl = 0;
    compoundprops(compound, project, report, k1, kmax, c.dl, c.dv, vp, hl, 25, 0);
    c.henry = henryfit(hl, compound.antoineb, compound.antoinec);
    if (const std::string why = henryfitproblem(c.henry, hl, compound.antoineb, compound.antoinec); !why.empty())
        throw SewerExchangeError("the compound " + std::string(trimright(compound.name)) +
                                 " cannot be fitted to the models' Henry's law form: " + why);
    for (const auto& [name, v] : {std::pair{"liquid", c.dl}, std::pair{"gas", c.dv}})
        if (!std::isfinite(v))
            throw SewerExchangeError("the compound " + std::string(trimright(compound.name)) + " has a " + name +
                                     " diffusivity at 25 C that is no finite number (" + shortesttext(v) + ")");
    return c;
}

std::string isblinput(const Project& p, const SewerCompound& c, const std::string& templatetext,
                      std::vector<std::string>* notes, const std::vector<SewerInflow>& inflows) {
    checkcompound(c.index);
    const SewerNetwork n = sewernetwork(p, 1, inflows);
    checkdropwaters(p, n, 1, inflows);
    if (notes) notes->insert(notes->end(), n.notes.begin(), n.notes.end());
    const Derived d = derived(p);
    const auto g = p.generalSettings();
    TemplateCopier t(templatetext);
    std::string out;
    t.copytemplatelines(2, out);
    put(out, static_cast<int>(n.branches.size()), static_cast<int>(n.nodes.size()), static_cast<int>(n.sources.size()), 1);
    t.copytemplatelines(1, out);
    put(out, n.outletnode);
    henryblock(out, t, c);
    t.copytemplatelines(1, out);
    put(out, d.ambient, d.humidity);
    t.copytemplatelines(1, out);
    out += " 4 ," + formatmask(d.av, "#.####") + "\n";
    t.copytemplatelines(1, out);
    put(out, d.wind);
    t.copytemplatelines(2, out);
    put(out, 1);
    t.copytemplatelines(6, out);
    t.copytemplatelines(1, out);
    put(out, g.record().depth == 1.0f ? 1 : 2);
    t.copytemplatelines(1, out);
    put(out, g.record().rsv6 == 1.0f ? 1 : 2);
    t.copytemplatelines(1, out);
    put(out, 1);
    t.copytemplatelines(2, out);
    t.copytemplatelines(3, out);
    for (int s : n.sources) {
        const unitrec& u = p.units[s];
        const SourceWater w = linewater(p, s, 1, c.index, inflows).mixed();
        const int node = n.nodeof(s);
        put(out, node ? 2 : 1, node ? node : n.branchof(s), w.flow, w.temp, w.conc, 2.0f * u.cmr / 100.0f,
            u.cmarea > 0 ? 1 : 2, w.oil);
    }
    t.copytemplatelines(4, out);
    nodeblock(out, p, n);
    t.copytemplatelines(1, out);
    put(out, static_cast<int>(n.dropsites.size()));
    t.copytemplatelines(1, out);
    droprecords(out, p, n);
    t.copytemplatelines(1, out);
    put(out, 0);
    t.copytemplatelines(2, out);
    return out;
}

std::string trnkinput(const Project& p, const SewerCompound& c, const std::string& templatetext,
                      std::vector<std::string>* notes, const std::vector<SewerInflow>& inflows) {
    checkcompound(c.index);
    const SewerNetwork n = sewernetwork(p, 2, inflows);
    if (n.branches.empty()) throw SewerExchangeError(nosewertext(p, 2));
    for (int b : n.branches)
        if (p.units[b].type == pressureConduitType) throw SewerExchangeError(risingmaintext(p, n, b));
    if (n.exitunit == 0)
        throw SewerExchangeError("sheet 2 has no exit (a unit that ends at itself), so TRNK has no outlet");
    if (n.outletnode == 0)
        throw SewerExchangeError("the exit of sheet 2, unit " + std::to_string(n.exitunit) +
                                 ", is a drop structure, which TRNK takes as no branch, so TRNK has no outlet node");
    checkdropwaters(p, n, 2, inflows);
    // TRNK carries only the water its sources bring, all of it down to its
    // outlet.
    if (n.sources.empty())
        throw SewerExchangeError("no water enters the sewer of sheet 2: no line of it takes a waste or the water of "
                                 "a unit off it, so TRNK would carry no water. Give the lines that take water their "
                                 "wastes (the waste fields of their rows in the units sheet)");
    checknodiversion(p, n);
    const int nbr = static_cast<int>(n.branches.size() + n.inlets.size());
    if (nbr > trnkBranchCapacity)
        throw SewerExchangeError("sheet 2 gives " + std::to_string(nbr) + " branches (its lines and the inlets of "
                                 "the wastes that enter where lines join), more than the " +
                                 std::to_string(trnkBranchCapacity) + " TRNK takes");
    // An inlet enters its unit's node after the node's own branches.
    SewerNetwork withinlets = n;
    for (int source : n.inlets)
        withinlets.members[static_cast<std::size_t>(n.nodeof(source)) - 1].push_back({n.inletof(source), 1});
    checkentering(p, withinlets);
    const Derived d = derived(p);
    TemplateCopier t(templatetext);
    std::string out;
    t.copytemplatelines(1, out);
    put(out, nbr);
    t.copytemplatelines(1, out);
    put(out, static_cast<int>(n.nodes.size()));
    t.copytemplatelines(1, out);
    put(out, n.outletbranch, n.outletnode);
    t.copytemplatelines(1, out);
    put(out, static_cast<int>(n.manholes.size()), 4, d.av);
    t.copytemplatelines(1, out);
    put(out, static_cast<int>(n.sealed.size()));
    t.copytemplatelines(1, out);
    for (int k : n.sealed) put(out, k);
    t.copytemplatelines(1, out);
    put(out, d.wind);
    t.copytemplatelines(1, out);
    put(out, d.ambient, d.humidity);
    henryblock(out, t, c);
    // The second-phase block: switch 3, partition 1000, 800000, 30, option 2
    // and the vapour pressure 0.01 atm.
    t.copytemplatelines(2, out);
    put(out, 3);
    t.copytemplatelines(1, out);
    put(out, 1000, 800000L, 30);
    t.copytemplatelines(5, out);
    put(out, 2);
    put(out, 0.01);
    t.copytemplatelines(3, out);
    put(out, 1);
    put(out, nbr);
    std::vector<std::string> geometry;
    for (std::size_t i = 0; i < n.branches.size(); ++i) {
        const BranchGeometry g = branchgeometry(p, n.branches[i], geometry);
        put(out, static_cast<int>(i) + 1, g.diameter, g.length, g.slope);
    }
    for (int source : n.inlets) {
        std::vector<std::string> again; // the unit's own branch named it already
        const BranchGeometry g = branchgeometry(p, source, again);
        put(out, n.inletof(source), g.diameter, 0.0f, g.slope);
    }
    t.copytemplatelines(1, out);
    put(out, 1);
    t.copytemplatelines(5, out);
    nodeblock(out, p, withinlets);
    t.copytemplatelines(2, out);
    put(out, static_cast<int>(n.dropsites.size()), 1);
    droprecords(out, p, n);
    t.copytemplatelines(1, out);
    put(out, static_cast<int>(n.sources.size()));
    t.copytemplatelines(2, out);
    for (int s : n.sources) {
        const SourceWater w = linewater(p, s, 2, c.index, inflows).mixed();
        put(out, n.inletof(s));
        put(out, w.flow, w.temp, w.conc, w.oil);
    }
    if (notes) {
        notes->insert(notes->end(), n.notes.begin(), n.notes.end());
        notes->insert(notes->end(), geometry.begin(), geometry.end());
    }
    return out;
}

} // namespace tarven::exchange
