#include "engine/unitparms.h"

#include "core/fixedrec.h"
#include "core/numtext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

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
