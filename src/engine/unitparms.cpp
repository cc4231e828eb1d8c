#include "engine/unitparms.h"

#include "core/fixedrec.h"
#include "core/numtext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace tarven {

namespace {

// One parameter field: a single or a 16-bit whole number.
struct Field {
    float unitrec::*single = nullptr;
    std::int16_t unitrec::*whole = nullptr;
};
constexpr Field S(float unitrec::*f) { return {f, nullptr}; }
constexpr Field W(std::int16_t unitrec::*f) { return {nullptr, f}; }

// Elements 2 to 19 (index 0 is element 2).
using Layout = std::array<Field, 18>;

constexpr Layout kCollection = {
    S(&unitrec::temp), S(&unitrec::twastef), S(&unitrec::cmarea), S(&unitrec::cmr), S(&unitrec::cmdrop),
    W(&unitrec::open), W(&unitrec::openi), W(&unitrec::openo), S(&unitrec::rad), S(&unitrec::leng),
    S(&unitrec::slope), S(&unitrec::rsv1), S(&unitrec::rsv2), S(&unitrec::rsv3), S(&unitrec::rsv4),
    S(&unitrec::rsv5), S(&unitrec::rsv6), S(&unitrec::pH)};

constexpr Layout kTreatment = {
    S(&unitrec::leng), S(&unitrec::rad), S(&unitrec::cmr), S(&unitrec::cmdrop), S(&unitrec::cmarea),
    S(&unitrec::vent), S(&unitrec::uvent), S(&unitrec::csecth), S(&unitrec::csectl), S(&unitrec::depth),
    S(&unitrec::dp), S(&unitrec::rsv5), S(&unitrec::rsv6), S(&unitrec::rsv1), S(&unitrec::rsv2),
    S(&unitrec::rsv3), S(&unitrec::rsv4), S(&unitrec::pH)};

constexpr int kVentLinkLast = 5; // a vent link fills elements 2 to 5 only

const Field& field(const Layout& l, int element) { return l[static_cast<std::size_t>(element - 2)]; }

double read(const unitrec& u, const Field& f) { return f.single ? u.*(f.single) : u.*(f.whole); }

void store(unitrec& u, const Field& f, double v) {
    if (f.single) u.*(f.single) = static_cast<float>(v);
    else u.*(f.whole) = roundToInt16(v);
}

std::string text(const unitrec& u, const Field& f) {
    return f.single ? numtext(u.*(f.single)) : numtext(u.*(f.whole));
}

bool validUnit(int unit) { return unit >= 0 && unit <= optimizeElement; }

double& element(Calc& calc, int k) { return calc.parmlist[static_cast<std::size_t>(k)]; }

} // namespace

float* treatmentfield(unitrec& u, int element) {
    if (element < 2 || element > 19) return nullptr;
    return &(u.*(field(kTreatment, element).single));
}

namespace {

// Types whose row 2 (`leng`) is their water temperature.
bool temperaturerow2(int type) {
    return type == 17 || (type >= 21 && type <= 45 && type != 23 && type != 42) ||
           (type >= 51 && type <= 61 && type != 57);
}

// Types that hold no water temperature of their own: the exit, the flow
// splitter, the receptor and the types without a model.
bool notemperature(int type) { return type == 23 || type == 42 || type == 46 || type == 57 || type == 62; }

} // namespace

void deriveenteredfields(Project& project) {
    const auto settings = std::as_const(project).generalSettings();
    const float general = settings.airflowNetworkValue();
    const float period = settings.record().dp;
    const int last = std::min<int>(project.unitcount, maxUnits);
    for (int n = 1; n <= last; ++n) {
        unitrec& u = project.units[static_cast<std::size_t>(n)];
        const int type = u.type;
        if (temperaturerow2(type)) u.temp = u.leng;
        else if (type == 18) u.temp = u.rad;
        else if (notemperature(type)) u.temp = general;
        if (type == 11) u.dp = period;
    }
}

namespace {

// A field a calculation writes into the records of the units of some types,
// and whether it belongs to the air flows of the collection system (worked
// out for a compound and kept for the ones calculated on them).
struct RunWritten {
    bool (*types)(int type);
    Field field;
    bool air;
};

bool anytype(int) { return true; }
bool collectiontype(int type) { return type < 16; }
bool ventlink(int type) { return type == 16; }
bool condenser(int type) { return type == 18; }
bool steamstripper(int type) { return type == 19; }
bool gasphaseunit(int type) { return type == 20; }
bool diversion(int type) { return type >= 47 && type <= 49; }
bool livestockwater(int type) { return type == 52 || type == 58; }

// Every field a calculation writes into a unit record that no sheet or
// window of the unit's type takes from its user (the layouts above, and a
// diversion's own rows: twastef, rsv5, rsv4).
constexpr RunWritten kRunWritten[] = {
    // The routings: the water, oil, solids, biomass and dissolved solids
    // leaving every unit.
    {anytype, S(&unitrec::wflow), false},
    {anytype, S(&unitrec::oil), false},
    {anytype, S(&unitrec::solids), false},
    {anytype, S(&unitrec::sludge), false},
    {anytype, S(&unitrec::dissol), false},
    // The depth-flow step: the water's depth and the section's shares.
    {collectiontype, S(&unitrec::depth), false},
    {collectiontype, S(&unitrec::fra), false},
    {collectiontype, S(&unitrec::csecth), false},
    {collectiontype, S(&unitrec::csectl), false},
    // The air flows: at the opening, along the line, how each was set.
    {collectiontype, S(&unitrec::vent), true},
    {collectiontype, S(&unitrec::uvent), true},
    {collectiontype, W(&unitrec::vflag), true},
    // The gas a vent link carries: its flow, temperature, water vapour and
    // dry gas, the outside air it draws.
    {ventlink, S(&unitrec::uvent), true},
    {ventlink, S(&unitrec::temp), true},
    {ventlink, S(&unitrec::rsv3), true},
    {ventlink, S(&unitrec::rsv4), true},
    {ventlink, S(&unitrec::vent), true},
    {ventlink, W(&unitrec::vflag), true},
    // A condenser's condensate (routed as its inflow) and exit gas.
    {condenser, S(&unitrec::twastef), false},
    {condenser, S(&unitrec::vent), false},
    // The temperature a steam stripper's column runs at.
    {steamstripper, S(&unitrec::temp), false},
    // The temperature and flow of the gas a gas-phase unit lets out (its
    // sheet takes its removal efficiency only).
    {gasphaseunit, S(&unitrec::temp), false},
    {gasphaseunit, S(&unitrec::vent), false},
    {gasphaseunit, S(&unitrec::uvent), false},
    // The water a diversion holds back in the routing, and the solids and
    // biomass it takes out.
    {diversion, S(&unitrec::rsv1), false},
    {diversion, S(&unitrec::rsv3), false},
    {diversion, S(&unitrec::dp), false},
    // The manure water of the livestock units, from their animals.
    {livestockwater, S(&unitrec::twastef), false},
};

// The fields of kRunWritten of each unit type, in the table's order.
const std::vector<const RunWritten*>& runwrittenof(int type) {
    static const auto table = [] {
        std::array<std::vector<const RunWritten*>, 256> t;
        for (std::size_t type = 0; type < t.size(); ++type)
            for (const RunWritten& w : kRunWritten)
                if (w.types(static_cast<int>(type))) t[type].push_back(&w);
        return t;
    }();
    return table[static_cast<std::size_t>(type) & 0xff];
}

} // namespace

std::vector<float> runwrittenvalues(const Project& project) {
    std::vector<float> values;
    const int last = std::min<int>(project.unitcount, maxUnits);
    for (int n = 1; n <= last; ++n) {
        const unitrec& u = project.units[static_cast<std::size_t>(n)];
        for (const RunWritten* w : runwrittenof(u.type)) values.push_back(static_cast<float>(read(u, w->field)));
    }
    return values;
}

void setrunwritten(Project& project, const std::vector<float>& values, bool keepair) {
    const int last = std::min<int>(project.unitcount, maxUnits);
    std::size_t k = 0;
    for (int n = 1; n <= last; ++n) {
        unitrec& u = project.units[static_cast<std::size_t>(n)];
        for (const RunWritten* w : runwrittenof(u.type)) {
            const double v = k < values.size() ? values[k] : 0.0;
            ++k;
            if (!(keepair && w->air)) store(u, w->field, v);
        }
    }
}

void clearrunwritten(Project& project, bool keepair) {
    setrunwritten(project, {}, keepair);
    // The fraction each waste's drop gives off is the result of the
    // compound that was calculated last, kept in the waste records: no
    // input of the next one.
    for (wasterec& w : project.wastes) w.dropfraction = 0;
}

void loadunitparms(const Project& project, Calc& calc, int unit) {
    if (!validUnit(unit)) return;
    calc.workunit = project.units[static_cast<std::size_t>(unit)];
    const unitrec& u = calc.workunit;
    const int type = u.type;
    const Layout& layout = type <= 16 ? kCollection : kTreatment;
    const int last = type == 16 ? kVentLinkLast : 19;
    for (int k = 2; k <= last; ++k) element(calc, k) = read(u, field(layout, k));
}

void saveunitparms(Project& project, Calc& calc, int unit) {
    if (!validUnit(unit)) return;
    unitrec& target = project.units[static_cast<std::size_t>(unit)];
    calc.workunit = target;
    unitrec& u = calc.workunit;
    const int type = u.type;
    if (type <= 16) {
        for (int k : {8, 9})
            if (element(calc, k) > 32000) element(calc, k) = 32000;
        for (int k = 2; k <= 19; ++k) store(u, field(kCollection, k), element(calc, k));
    } else if (type == 18) {
        for (int k : {2, 3, 6, 8, 12, 13, 19}) store(u, field(kTreatment, k), element(calc, k));
    } else if (type == 19) {
        for (int k = 3; k <= 19; ++k)
            if (k != 12 && k != 13) store(u, field(kTreatment, k), element(calc, k));
        store(u, field(kTreatment, 2), element(calc, 2));
    } else {
        for (int k = 2; k <= 19; ++k) store(u, field(kTreatment, k), element(calc, k));
    }
    target = u;
    target.stat1 = 1;
}

void unitparmtexts(const unitrec& workunit, std::vector<std::vector<std::string>>& texts) {
    if (texts.size() < 20) texts.resize(20);
    auto cell = [&](int r) -> std::string& {
        auto& row = texts[static_cast<std::size_t>(r)];
        if (row.size() < 2) row.resize(2);
        return row[1];
    };
    cell(1) = workunit.name.str();
    const int type = workunit.type;
    if (type >= 47 && type <= 50) {
        cell(2) = numtext(workunit.twastef);
        cell(3) = numtext(workunit.rsv5);
        cell(4) = numtext(workunit.rsv4);
        for (int r = 5; r <= 18; ++r) cell(r) = numtext(0);
        return;
    }
    const Layout& layout = type < 16 ? kCollection : kTreatment;
    for (int r = 2; r <= 19; ++r) cell(r) = text(workunit, field(layout, r));
}

} // namespace tarven
