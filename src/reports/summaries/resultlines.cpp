#include "reports/summaries/resultlines.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"

#include <cstddef>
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
    rl[189] = r.e;
    rl[190] = static_cast<double>(r.e) * 365 * 0.0036 * 24;
    // Without an area the per-area value is 0, not the previous unit's.
    rl[191] = r.area > 0 ? static_cast<double>(r.e) / r.area / 10000 : 0.0;
    if (unit.wflow > 0) rl[192] = static_cast<double>(r.cout) / unit.wflow * 1000;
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
                                     bool gasonward) {
    std::vector<std::string> lines;
    if (type == 17 || type == 37) return lines;
    const std::string fields = resultfields(params, type);
    // A lift station's model gives the share of its water's load that the
    // water gives off to the station's gas, as a treatment unit whose gas
    // goes on does.
    const bool givesoff = gasonward && (type >= 16 || type == liftStation);
    for (int k = type < 16 ? 1 : 2; k <= fieldcount; ++k) {
        const int n = listposition(fields, k);
        if (n <= 0) continue;
        std::string line(80, ' ');
        const bool givenoff = givesoff && (n == emittedFromUnitRecord || n == emittedPastControlRecord);
        writecolumn(line, 4, givenoff ? std::string_view(givenoffcaption) : trimright(params.record(n).caption.str()));
        const std::size_t slot = static_cast<std::size_t>(170 + k);
        writecolumn(line, 45, fmtnum(slot < rl.size() ? rl[slot] : 0.0));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tarven::reports

namespace tarven::reports {

namespace {

// The note of a collection unit (see gasonwardnote).
std::string collectiongasnote(const Project& project, const Calc& calc, int u) {
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    if (unit.type < 1 || unit.type > liftStation || unit.type == 14) return {};
    const unitbalance b = balanceofunit(project, calc, u);
    const double W = realload(b.entering);
    const bool gas = realload(b.arrivingbygas) > 0 || realload(b.passedonbygas) > 0 || realload(b.passedonbylink) > 0;
    if (!(W > 0) || (!gas && !coveredstation(unit))) return {};
    const double e = realload(b.emitted);
    const double water = W - realload(b.arrivingbygas);
    auto part = [W](double load) { return fmtnum(load / W) + " (" + fmtnum(load) + " g/s)"; };
    // A lift station's fractions (what its water gives off, what its vent
    // lets out) are shares of what its water brings.
    std::string note = unit.type == liftStation
                           ? "The fractions above are shares of the " +
                                 fmtnum(realload(calc.unitresults[static_cast<std::size_t>(u)].cin)) +
                                 " g/s that enter the unit in its water (the load entering the unit). All the "
                                 "compound that enters the unit, "
                           : std::string("All the compound that enters the unit, ");
    note += fmtnum(W) + " g/s (" + fmtnum(water) + " g/s in its water";
    if (realload(b.arrivingbygas) > 0)
        note += ", " + fmtnum(b.arrivingbygas) + " g/s in the gas that arrives by its lines and vent links";
    note += "), goes: " + part(e) + " to the air at the unit (the emission above)";
    if (coveredstation(unit) && e > 0) {
        const double end = realload(calc.unitresults[static_cast<std::size_t>(u)].eendofline);
        note += end > 0 ? ", " + fmtnum(e - end) + " g/s of it through the vent" : ", through the vent";
    }
    std::vector<std::string> parts;
    if (realload(b.biodegraded) > 0) parts.push_back(part(b.biodegraded) + " biodegraded");
    if (realload(b.removed) > 0) parts.push_back(part(b.removed) + " removed");
    const double inwater = realload(b.passedon + b.sorbed + b.diverted);
    parts.push_back(part(inwater) + " on in its water");
    if (realload(b.passedonbygas) > 0) parts.push_back(part(b.passedonbygas) + " on with the line air to other collection units");
    if (realload(b.passedonbylink) > 0) parts.push_back(part(b.passedonbylink) + " down its vent links");
    for (std::size_t k = 0; k < parts.size(); ++k) note += (k + 1 == parts.size() ? " and " : ", ") + parts[k];
    note += ": the shares add up to 1.";
    return note;
}

} // namespace

std::string gasonwardnote(const Project& project, const Calc& calc, int u) {
    if (project.units[static_cast<std::size_t>(u)].type < 16) return collectiongasnote(project, calc, u);
    const std::vector<linkcarry> links = carriedbylinks(project, calc, u);
    if (links.empty()) return {};
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(u)];
    // What enters, as the model's fractions divide it: the inflow and what
    // the unit's arriving gas brings.
    const double W = static_cast<double>(r.cin) + r.unittrans;
    if (!(W > 0)) return {};
    const double e = realload(r.e);
    double given = e;
    for (const linkcarry& c : links) given += c.load;
    std::string note = "The fractions above are shares of the " + fmtnum(W) + " g/s of the compound that enter the unit";
    if (r.unittrans > 0) note += " (" + fmtnum(r.unittrans) + " g/s of them in the gas that arrives at it)";
    note += ". Of them " + fmtnum(given / W) + " (" + fmtnum(given) + " g/s) is the " + givenoffcaption + ":";
    for (const linkcarry& c : links)
        note += " vent link " + numtext(c.link) + " (" + std::string(trimright(project.units[static_cast<std::size_t>(c.link)].name.str())) +
                ") carries " + fmtnum(c.load / W) + " (" + fmtnum(c.load) + " g/s) on to " + project.unitcalled(c.to) + ",";
    note += " and " + fmtnum(emittedshare(project, calc, u)) + " (" + fmtnum(e) +
            " g/s, the emission above), the readout's \"fe air\", is emitted to the air at the unit.";
    return note;
}

} // namespace tarven::reports
