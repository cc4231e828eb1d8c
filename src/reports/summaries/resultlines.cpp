#include "reports/summaries/resultlines.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarven::reports {

namespace {

constexpr int fieldcount = 22;

// The records that name the share of what enters a unit that its model
// counts as emitted: "fraction emitted from the unit" (feunit) and the
// clarifiers' "fraction emitted past the control device". Where vent links
// carry part of the unit's gas on, that share is the gas given off, not
// what reaches the air at the unit.
constexpr int emittedFromUnitRecord = 84;
constexpr int emittedPastControlRecord = 644;

} // namespace

std::string resultfields(const ParamDatabase& params, int type) {
    std::string own = params.record(paramrecord::typeBase + type).text2.str();
    own.resize(54, ' ');
    return own + "153154155160";
}

void standardresults(const unitrec& unit, const resultrec& r, std::vector<double>& rl) {
    if (rl.size() < 193) rl.resize(193);
    // Rates and concentrations of traces alone are 0.
    const double emission = realload(r.e);
    rl[189] = emission;
    rl[190] = emission * 365 * 0.0036 * 24;
    // Without an area the per-area value is 0, not the previous unit's.
    rl[191] = r.area > 0 ? emission / r.area / 10000 : 0.0;
    // (A gas-phase unit's model sets its own.)
    if (unit.type == 20) return;
    if (unit.wflow > 0) rl[192] = realconcentration(static_cast<double>(r.cout) / unit.wflow * 1000);
    else if (unit.type < 34 || unit.type > 36) rl[192] = 0;
}

namespace {

constexpr int liftStation = 15;
constexpr std::size_t ventSlot = 174;

bool coveredstation(const unitrec& unit) { return unit.type == liftStation && unit.open != 1; }

} // namespace

void ventshare(const unitrec& unit, const resultrec& r, std::vector<double>& rl) {
    if (!coveredstation(unit)) return;
    if (rl.size() <= ventSlot) rl.resize(ventSlot + 1);
    const double water = realload(r.cin);
    rl[ventSlot] = water > 0 ? realload(static_cast<double>(r.e) - r.eendofline) / water : 0.0;
}

std::vector<std::string> resultlines(const ParamDatabase& params, int type, std::span<const double> rl,
                                     std::optional<double> given) {
    std::vector<std::string> lines;
    if (type == 17 || type == 37) return lines;
    const std::string fields = resultfields(params, type);
    // A lift station's model gives the share of its water's load that the
    // water gives off to the station's gas, as a treatment unit whose gas
    // goes on does.
    const bool givesoff = given && (type >= 16 || type == liftStation);
    for (int k = type < 16 ? 1 : 2; k <= fieldcount; ++k) {
        const int n = listposition(fields, k);
        if (n <= 0) continue;
        std::string line(80, ' ');
        const bool givenoff = givesoff && (n == emittedFromUnitRecord || n == emittedPastControlRecord);
        writecolumn(line, 4, givenoff ? std::string_view(givenoffcaption) : trimright(params.record(n).caption.str()));
        const std::size_t slot = static_cast<std::size_t>(170 + k);
        writecolumn(line, 45, fmtnum(givenoff ? *given : slot < rl.size() ? rl[slot] : 0.0));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tarven::reports

namespace tarven::reports {

namespace {

// The slot of the result line whose record names the share the model gives
// off to the unit's gas (given the reports' name where vent links take that
// gas on); none when the type lists no such record.
std::optional<std::size_t> givenoffslot(const ParamDatabase& params, int type) {
    if (type == 17 || type == 37) return std::nullopt;
    const std::string fields = resultfields(params, type);
    for (int k = type < 16 ? 1 : 2; k <= fieldcount; ++k) {
        const int n = listposition(fields, k);
        if (n == emittedFromUnitRecord || n == emittedPastControlRecord) return static_cast<std::size_t>(170 + k);
    }
    return std::nullopt;
}

std::string sharepart(double load, double whole) { return fmtnum(load / whole) + " (" + fmtnum(load) + " g/s)"; }

// A part of the `whole` that enters a unit, as the sentence tells it: none
// where it comes of traces alone, but of a whole that is itself a load of
// traces (a compound at 1e-12 mg/L), none only below the rounding of that
// whole. A part dropped as traces where the whole is some of them would
// leave shares that do not add up to 1 (a basin's 0.86 of 5.8e-15 g/s on in
// its water, without the 7.9e-16 g/s it emits).
double partof(double load, double whole) { return realload(load, std::min(traceLoad, figureRounding * whole)); }

// What enters a unit other than in its water (g/s): the gas that arrives,
// and what forms in a livestock unit.
struct Besides {
    double arriving = 0;
    std::string by; // how the gas arrives
    double formed = 0;
};

// "All the compound that enters the unit ... goes: ...: the shares add up
// to 1." from the balance b of unit u, with the parts `onward` (the gas it
// passes on, each already a share) after what stays in its water.
std::string wholesentence(const Project& project, const Calc& calc, int u, const unitbalance& b, const Besides& in,
                          const std::vector<std::string>& onward) {
    const double W = realload(b.entering);
    const double e = partof(b.emitted, W);
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(u)];
    std::string note = "All the compound that enters the unit, " + fmtnum(W) + " g/s (" +
                       fmtnum(realload(W - in.arriving - in.formed)) + " g/s in its water";
    if (in.arriving > 0) note += ", " + fmtnum(in.arriving) + " g/s in the gas that " + std::string(in.by);
    if (in.formed > 0) note += ", " + fmtnum(in.formed) + " g/s formed in it";
    note += "), goes: " + sharepart(e, W) + " to the air at the unit (the emission above";
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    if (unit.type >= 16) note += ", the readout's \"fe air\"";
    note += ")";
    if (coveredstation(unit) && e > 0) {
        const double end = partof(r.eendofline, W);
        note += end > 0 ? ", " + fmtnum(e - end) + " g/s of it through the vent" : ", through the vent";
    }
    std::vector<std::string> parts;
    if (partof(b.biodegraded, W) > 0) parts.push_back(sharepart(b.biodegraded, W) + " biodegraded");
    // What a control device takes and what the unit keeps (a land unit, a
    // settling impoundment's sludge) are both removed.
    const double control = partof(r.econtrol, W);
    if (control > 0) parts.push_back(sharepart(control, W) + " to its control device");
    if (const double kept = partof(b.removed - control, W); kept > 0) parts.push_back(sharepart(kept, W) + " kept in the unit");
    // What leaves sorbed on the solids and biomass it sends on (down its
    // line and its diversions), apart from what its water carries.
    parts.push_back(sharepart(partof(b.passedon + b.diverted, W), W) + " on in its water");
    if (partof(b.sorbed, W) > 0) parts.push_back(sharepart(b.sorbed, W) + " on sorbed on the solids and biomass it sends on");
    parts.insert(parts.end(), onward.begin(), onward.end());
    for (std::size_t k = 0; k < parts.size(); ++k) note += (k + 1 == parts.size() ? " and " : ", ") + parts[k];
    return note + ": the shares add up to 1.";
}

// "vent link N (name)", or "vent links N (name) and M (name)".
std::string linknames(const Project& project, const std::vector<int>& links) {
    std::string out = links.size() == 1 ? "vent link " : "vent links ";
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (k > 0) out += k + 1 == links.size() ? " and " : ", ";
        out += numtext(links[k]) + " (" +
               std::string(trimright(project.units[static_cast<std::size_t>(links[k])].name.str())) + ")";
    }
    return out;
}

// The vent links that end at unit u and bring it compound, in number order.
std::vector<int> bringinglinks(const Calc& calc, std::span<const std::int16_t> linksin) {
    std::vector<int> links;
    for (int j : linksin)
        if (realload(linkload(calc.unitresults[static_cast<std::size_t>(j)], calc.curcompound.mw)) > 0)
            links.push_back(j);
    return links;
}

// The share of what enters that link `l` carries on from its start unit to
// the unit it ends at.
std::string downlink(const Project& project, int l, double load, double W) {
    const unitrec& link = project.units[static_cast<std::size_t>(l)];
    return sharepart(load, W) + " down " + linknames(project, {l}) + " on to " + project.unitcalled(link.endunit);
}

// Whether unit u's gas takes in or passes on compound: a collection unit's
// by its lines or vent links (a covered lift station lets out what its
// headspace gives off through its vent), a treatment unit's down the vent
// links that start at it (carriedbylinks) or through its control device.
// There the model's share of what its water gives off is a share given off
// to the unit's gas.
bool gasgoeson(const Project& project, const Calc& calc, int u) {
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    if (unit.type < 16) {
        if (coveredstation(unit)) return true;
        const unitbalance b = balanceofunit(project, calc, u);
        return realload(b.arrivingbygas) > 0 || realload(b.passedonbygas) > 0 || realload(b.passedonbylink) > 0;
    }
    return !carriedbylinks(project, calc, u).empty() ||
           realload(calc.unitresults[static_cast<std::size_t>(u)].econtrol) > 0;
}

// The sentence of a collection unit (see unitsharesentence), whose
// balance b brings W in all.
std::string collectionsentence(const Project& project, const Calc& calc, int u, const unitbalance& b, double W) {
    const double MW = calc.curcompound.mw;
    std::vector<std::string> onward;
    if (partof(b.passedonbygas, W) > 0)
        onward.push_back(sharepart(b.passedonbygas, W) + " on with the line air to other collection units");
    // Each link that carries on the unit's gas, by name (a link a gas
    // stream feeds carries the stream, not the unit's gas).
    for (int l : linksfromof(project, &calc, u)) {
        if (calc.ventrec[static_cast<std::size_t>(l)].ventfix == 4) continue;
        const double load = linkload(calc.unitresults[static_cast<std::size_t>(l)], MW);
        if (partof(load, W) > 0) onward.push_back(downlink(project, l, load, W));
    }
    // How the gas that enters arrives: up or down its lines, by the vent
    // links that bring it compound.
    const std::vector<int> links = bringinglinks(calc, linksintoof(project, &calc, u));
    const double bylinks = std::max(0.0, calc.unitresults[static_cast<std::size_t>(u)].vup);
    std::string by = "arrives by ";
    if (realload(b.arrivingbygas - bylinks) > 0) by += links.empty() ? "its lines" : "its lines and by ";
    if (!links.empty()) by += linknames(project, links);
    return wholesentence(project, calc, u, b, {realload(b.arrivingbygas), by, 0}, onward);
}

// The sentence of a treatment unit (see unitsharesentence), whose balance
// b brings W in all.
std::string treatmentsentence(const Project& project, const Calc& calc, int u, const unitbalance& b, double W) {
    std::vector<std::string> onward;
    for (const linkcarry& c : carriedbylinks(project, calc, u))
        if (partof(c.load, W) > 0) onward.push_back(downlink(project, c.link, c.load, W));
    // A treatment unit's addition is what its vent links bring; a livestock
    // unit's holds what forms in it besides.
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(u)];
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    const bool livestock = unit.type > 50;
    const double arriving = realload(livestock ? r.vup : r.unittrans);
    const double formed = realload(formedload(unit, r));
    const std::vector<int> links = bringinglinks(calc, linksintoof(project, &calc, u));
    const std::string by = links.empty() ? std::string("its vent links bring") : linknames(project, links) + (links.size() == 1 ? " brings" : " bring");
    return wholesentence(project, calc, u, b, {arriving, by, formed}, onward);
}

} // namespace

std::string unitsharesentence(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > maxUnits) return {};
    const int type = project.units[static_cast<std::size_t>(u)].type;
    // Pipes, vent links and flow diversions have no calculations of their
    // own to explain.
    if (type < 1 || type == 14 || type == 16 || (type >= 47 && type <= 50)) return {};
    const unitbalance b = balanceofunit(project, calc, u);
    const double W = realload(b.entering);
    if (!(W > 0)) return {};
    if (type < 16) return collectionsentence(project, calc, u, b, W);
    return treatmentsentence(project, calc, u, b, W);
}

std::optional<double> givenofffigure(const Project& project, const Calc& calc, int u, const std::string& whole) {
    if (whole.empty() || u < 1 || u > maxUnits || !gasgoeson(project, calc, u)) return std::nullopt;
    const auto given = givenoffshare(project, calc, u);
    // (A unit that lists no such share shows none.)
    return given ? std::optional<double>(*given) : std::optional<double>(0.0);
}

std::string gasonwardnote(const ParamDatabase& params, const Project& project, const Calc& calc, int u,
                          const std::string& whole) {
    if (whole.empty()) return {};
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(u)];
    const double water = realload(r.cin);
    if (unit.type == liftStation) {
        // A lift station's fractions (what its water gives off, what its
        // vent lets out) are shares of what its water brings; what its
        // water gives off where it takes up part of its headspace gas is a
        // share of all its water holds once it took that up.
        std::string note = "The fractions above are shares of the " + fmtnum(water) +
                           " g/s that enter the unit in its water (the load entering the unit)";
        if (const double takenup = realload(r.unittrans); takenup > 0)
            note += ", but for what its water gives off to the unit's gas: a share of the " +
                    fmtnum(water + takenup) + " g/s its water holds once it took up " + fmtnum(takenup) +
                    " g/s of the gas that crosses its headspace";
        return note + ". " + whole;
    }
    // (What a livestock unit's fractions divide is its model's to say.)
    if (unit.type < 16 || unit.type > 50) return whole;
    // A treatment unit's model works on what its water brings and, where it
    // takes it in, on what the gas of its vent links brings; the gas of a
    // unit whose model takes in none passes through into the unit's gas.
    const double arriving = realload(r.unittrans);
    const bool takesgas = modeltakesgas(unit.type);
    const double base = modelbase(project, calc, u);
    std::string note = "The fractions above are shares of the " + fmtnum(base) + " g/s";
    if (takesgas && arriving > 0)
        note += " of the compound that its model works on: the " + fmtnum(water) + " g/s that enter the unit in its water and the " +
                fmtnum(arriving) + " g/s that its vent links bring";
    else
        note += " that enter the unit in its water";
    note += ".";
    const std::optional<double> figure = givenofffigure(project, calc, u, whole);
    if (figure && givenoffslot(params, unit.type)) {
        const double given = *figure;
        note += " Of them " + fmtnum(given) + " (" + fmtnum(given * base) + " g/s) is the " + givenoffcaption;
        if (!takesgas && arriving > 0)
            note += "; the " + fmtnum(arriving) + " g/s that its vent links bring pass through into that gas";
        note += ".";
    }
    return note + " " + whole;
}

} // namespace tarven::reports
