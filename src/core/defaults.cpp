#include "core/defaults.h"

#include "core/numtext.h"

#include <optional>
#include <stdexcept>

namespace tarven {

namespace {

// The fields of the general template that record 400 fills, by position 1-20.
float* gen400Field(unitrec& u, int pos) {
    switch (pos) {
    case 1: return &u.twastef;
    case 2: return &u.cmarea;
    case 3: return &u.cmr;
    case 4: return &u.cmdrop;
    case 5: return &u.oil;
    case 6: return &u.solids;
    case 7: return &u.vent;
    case 8: return &u.uvent;
    case 9: return &u.rsv1;
    case 10: return &u.dissol;
    case 11: return &u.leng;
    case 12: return &u.slope;
    case 13: return &u.rsv3;
    case 14: return &u.rsv2;
    case 15: return &u.rad;
    case 16: return &u.temp;
    case 17: return &u.dp;
    case 18: return &u.rsv5;
    case 19: return &u.fra;
    case 20: return &u.rsv4;
    default: return nullptr;
    }
}
const float* gen400Field(const unitrec& u, int pos) { return gen400Field(const_cast<unitrec&>(u), pos); }

// Record 399, positions 1-20: 1-9 the calculation parameters, 10-20 the
// general settings set 2. A position holds either a 16-bit or a single field.
struct Field399 {
    std::int16_t unitrec::*whole = nullptr;
    float unitrec::*single = nullptr;
};
Field399 gen399Field(int pos) {
    switch (pos) {
    case 1: return {&unitrec::waste, nullptr};
    case 2: return {&unitrec::waste2, nullptr};
    case 3: return {&unitrec::waste3, nullptr};
    case 4: return {&unitrec::divert, nullptr};
    case 5: return {nullptr, &unitrec::csecth};
    case 6: return {nullptr, &unitrec::pH};
    case 7: return {nullptr, &unitrec::sludge};
    case 8: return {&unitrec::xstart, nullptr};
    case 9: return {&unitrec::ystart, nullptr};
    case 10: return {&unitrec::startunit, nullptr};
    case 11: return {nullptr, &unitrec::csectl};
    case 12: return {nullptr, &unitrec::depth};
    case 13: return {nullptr, &unitrec::rsv6};
    case 14: return {&unitrec::openi, nullptr};
    case 15: return {&unitrec::openo, nullptr};
    case 16: return {&unitrec::xend, nullptr};
    case 17: return {&unitrec::yend, nullptr};
    case 18: return {&unitrec::split1, nullptr};
    case 19: return {nullptr, &unitrec::wflow};
    case 20: return {&unitrec::split2, nullptr};
    default: return {};
    }
}

void setField(unitrec& u, const Field399& f, double v) {
    if (f.whole) u.*f.whole = roundToInt16(v);
    else if (f.single) u.*f.single = static_cast<float>(v);
}

void checkWork(const DefaultsWork& w) {
    if (w.parmlist.size() < 21) throw std::length_error("the working list needs elements 0 to 20");
}

// The default named by position j of the list in parmnumbers, as stored;
// nothing when the position names no record.
std::optional<float> storedDefault(DefaultsWork& w, int j) {
    const int n = listposition(w.params.parmnumbers, j);
    if (n < 1) return std::nullopt;
    return w.params.readparam(n).defaultvalue;
}

// The same passed through its decimal text, or 0 when the position names no record.
double positionDefault(DefaultsWork& w, int j) {
    const std::optional<float> v = storedDefault(w, j);
    return v ? viadecimaltext(*v) : 0.0;
}

// Reads the defaults of positions from..to into parmlist(from..to).
void readPositions(DefaultsWork& w, int from, int to) {
    for (int j = from; j <= to; ++j) w.parmlist[static_cast<std::size_t>(j)] = positionDefault(w, j);
}

void readList(DefaultsWork& w, long record) {
    w.params.parmnumbers = w.params.readparam(record).text1.str();
}

// Positions 2 to 19 of a treatment-type list, into the unit fields in the
// layout of types 17 and above.
void storeTreatmentLayout(unitrec& u, std::span<const double> p) {
    auto f = [&](int j) { return static_cast<float>(p[static_cast<std::size_t>(j)]); };
    u.leng = f(2);
    u.rad = f(3);
    u.cmr = f(4);
    u.cmdrop = f(5);
    u.cmarea = f(6);
    u.vent = f(7);
    u.uvent = f(8);
    u.csecth = f(9);
    u.csectl = f(10);
    u.depth = f(11);
    u.dp = f(12);
    u.rsv5 = f(13);
    u.rsv6 = f(14);
    u.rsv1 = f(15);
    u.rsv2 = f(16);
    u.rsv3 = f(17);
    u.rsv4 = f(18);
    u.pH = f(19);
}

std::string typeName(const DefaultsWork& w, int t) { return unittypename(w.typenames, w.params, t); }

} // namespace

void loadgendefaults(DefaultsWork& w) {
    checkWork(w);
    Project& p = w.project;
    unitrec& general = p.unittemplates[generalSettingsTemplate];
    if (general.stat1 != 0) return;

    // Fields that no position sets keep the general template's content.
    w.workunit = general;

    // Record 399: the calculation parameters and the general settings set 2.
    // Positions 1 to 7 are always set (0 where the list names no record);
    // positions 8 to 20 only where the list names a record.
    readList(w, paramrecord::generalList2);
    for (int i = 1; i <= paramrecord::listPositions; ++i) {
        const std::optional<float> v = storedDefault(w, i);
        const double value = v.value_or(0.0f);
        w.parmlist[static_cast<std::size_t>(i)] = value;
        if (i <= 7 || v) setField(w.workunit, gen399Field(i), value);
    }

    // Record 400: the general settings set 1.
    readList(w, paramrecord::generalList1);
    for (int i = 1; i <= paramrecord::listPositions; ++i) {
        const double value = storedDefault(w, i).value_or(0.0f);
        w.parmlist[static_cast<std::size_t>(i)] = value;
        *gen400Field(w.workunit, i) = static_cast<float>(value);
    }

    unitrec filled = w.workunit;
    filled.stat1 = 1;
    p.filltemplate(generalSettingsTemplate, filled);
}

void resetdefaults(DefaultsWork& w) {
    checkWork(w);
    Project& p = w.project;
    loadgendefaults(w);
    const unitrec& general = p.unittemplates[generalSettingsTemplate];
    auto pl = [&](int j) { return w.parmlist[static_cast<std::size_t>(j)]; };

    for (int t = 1; t <= 15; ++t) {
        if (p.unittemplates[t].stat1 != 0) continue;
        unitrec& u = w.workunit;
        u = p.unittemplates[t];
        w.worktype = static_cast<std::int16_t>(t);
        readList(w, paramrecord::typeBase + t);
        readPositions(w, 2, 20);
        if (general.stat1 == 1) {
            u = general;
            u.waste = u.waste2 = u.waste3 = u.divert = 0;
            u.csecth = u.pH = u.sludge = 0;
        }
        u.name = "default " + typeName(w, t);
        u.type = static_cast<std::uint8_t>(t);
        if (t == 1 || (t >= 11 && t <= 15)) {
            u.cmarea = static_cast<float>(pl(4));
            u.cmr = static_cast<float>(pl(5));
            u.cmdrop = static_cast<float>(pl(6));
        }
        // The open U drain and the covered trench hold a channel width in m
        // where the other types hold a pipe radius in cm: theirs is their own
        // row's, never the general pipe radius.
        if (t == 1 || t == 2) u.rad = static_cast<float>(pl(10));
        u.open = t == 1 ? 1 : roundToInt16(pl(7));
        u.openi = roundToInt16(pl(8));
        u.openo = roundToInt16(pl(9));
        u.rsv1 = static_cast<float>(pl(13));
        u.rsv2 = static_cast<float>(pl(14));
        u.rsv3 = static_cast<float>(pl(15));
        if (t == 2 || t == 3 || t == 4 || t == 10) u.rsv4 = u.vent;
        else if (t == 5) u.rsv4 = u.uvent;
        else u.rsv4 = static_cast<float>(pl(16));
        u.rsv5 = static_cast<float>(pl(17));
        u.rsv6 = static_cast<float>(pl(18));
        // The pH of the water is the type's own row's, as for every other
        // type (the general template's pH field holds a solver setting).
        u.pH = static_cast<float>(pl(19));
        u.stat1 = 1;
        p.filltemplate(t, u);
    }

    // Vent links take no defaults from the database.
    if (p.unittemplates[16].stat1 != 1) {
        unitrec link = p.unittemplates[16];
        link.stat1 = 1;
        p.filltemplate(16, link);
    }

    for (int t = 17; t <= 45; ++t) {
        if (p.unittemplates[t].stat1 != 0) continue;
        unitrec& u = w.workunit;
        u = p.unittemplates[t];
        u.name = "default " + typeName(w, t);
        u.type = static_cast<std::uint8_t>(t);
        w.worktype = static_cast<std::int16_t>(t);
        readList(w, paramrecord::typeBase + t);
        readPositions(w, 2, 19);
        storeTreatmentLayout(u, w.parmlist);
        // The mark stays 0: the template is filled again at every reset.
        p.filltemplate(t, u);
    }

    for (int k = 1; k <= p.unitcount && k <= maxUnits; ++k) showtypedefaults(w, k);
}

void showtypedefaults(DefaultsWork& w, int k) {
    checkWork(w);
    Project& p = w.project;
    if (k < 0 || k > optimizeElement) return;
    unitrec& unit = p.units[static_cast<std::size_t>(k)];
    unitrec& u = w.workunit;
    const int typ = unit.type;

    if (typ > 50 && unit.stat1 == 0) {
        // Types above 50 have no template: their defaults come straight from
        // their records.
        u = unit;
        u.name = "def." + typeName(w, typ);
        readList(w, paramrecord::typeBase + typ);
        readPositions(w, 2, 19);
        storeTreatmentLayout(u, w.parmlist);
        u.stat1 = 1;
    } else if (typ != 16 && unit.stat1 == 0) {
        u = p.unittemplates[static_cast<std::size_t>(typ)];
        u.name = "def." + typeName(w, typ);
    } else {
        u = unit;
        return;
    }

    // The unit keeps its identity: type (with its comment slot), place,
    // links, inlets, divert code and flow, and the tag by which an editor
    // open on it finds it.
    u.tag = unit.tag;
    u.type = unit.type;
    u.commentslot = unit.commentslot;
    u.xstart = unit.xstart;
    u.ystart = unit.ystart;
    u.xend = unit.xend;
    u.yend = unit.yend;
    u.sheet = unit.sheet;
    u.split1 = unit.split1;
    u.split2 = unit.split2;
    u.endunit = unit.endunit;
    u.startunit = unit.startunit;
    u.waste = unit.waste;
    u.waste2 = unit.waste2;
    u.waste3 = unit.waste3;
    u.divert = unit.divert;
    u.wflow = unit.wflow;
    if (k >= 1 && k <= maxUnits) p.fillunit(k, u);
    else unit = u;
}

std::vector<int> mendchannelwidths(Project& p, const ParamDatabase& db) {
    std::vector<int> mended;
    const float piperadius = p.unittemplates[generalSettingsTemplate].rad;
    // The position of the channel width in the lists of the collection types.
    constexpr int widthposition = 10;
    for (const int t : {1, 2}) {
        unitrec& u = p.unittemplates[static_cast<std::size_t>(t)];
        const int r = listposition(db.record(paramrecord::typeBase + t).text1.str(), widthposition);
        if (u.type != t || u.stat1 == 0 || r <= 0 || u.rad != piperadius) continue;
        const paramrec& row = db.record(r);
        if (row.low < row.high && u.rad >= row.low && u.rad <= row.high) continue;
        u.rad = row.defaultvalue;
        mended.push_back(t);
    }
    return mended;
}

void gendefaulttexts(const unitrec& workunit, std::vector<std::vector<std::string>>& texts) {
    if (texts.size() < 21) texts.resize(21);
    for (int k = 1; k <= 20; ++k) {
        auto& row = texts[static_cast<std::size_t>(k)];
        if (row.size() < 2) row.resize(2);
        row[1] = numtext(*gen400Field(workunit, k));
    }
}

} // namespace tarven
