#include "reports/summaries/unitlistings.h"

#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/partition.h"
#include "engine/emittedloads.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "reports/summaries/listingframe.h"
#include "session/session.h"

#include <cstddef>
#include <string>

namespace tarven::reports {

using namespace listing;

namespace {

constexpr int ventLink = 16;
constexpr int pressureConduit = 14;
constexpr int waterDiversion = 47;
constexpr int solidsDiversion = 49;

// A vent link's gas flow (`uvent`) is kept in cm3/s; the flow column is in L/s.
constexpr float cm3PerLitre = 1000.0f;

const resultrec& resultsat(const Session& s, int i) { return s.calc.unitresults[static_cast<std::size_t>(i)]; }

// The unit number in plain number text, a blank and the unit's name.
std::string numberandname(const Session& s, int i) { return numtext(i) + " " + unitat(s, i).name.str(); }

// The current compound's name in its 40-character field.
std::string compoundname(const Session& s) { return fixedText(s.calc.curcompound.name, 40); }

} // namespace

void unitwaterflows(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const Columns at = {1, 5, 30, 55, 75, 75};
    tableopening(c, "  A LISTING OF WATER FLOWS IN EACH UNIT", at,
                 {{"No.", "Name", "Unit type", "flow rate", "pH", ""}, {"", "", "", "(L/s)", "", ""}});
    const long before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type == 0) continue;
        const bool vent = u.type == ventLink;
        wrappedrow(r, at,
                 {numtext(i), u.name.str(), vent ? std::string("Vent gas flow ...") : unittypetext(s, u.type),
                  numtext(vent ? u.uvent / cm3PerLitre : u.wflow), numtext(u.pH), ""}, 2);
    }
    saynothing(r, before, "The project has no units.");
    closelisting(c);
}

void unitconcentrations(ReportContext& c) {
    calculatechosen(c);
    Session& s = c.session;
    Report& r = s.report;
    const Columns at = {1, 6, 30, 55, 65, 75};
    tableopening(c, "  A LISTING OF WATER FLOWS IN EACH UNIT, " + compoundname(s), at,
                 {{"No.", "Name", "Unit type", "flow rate", "concent.", ""}, {"", "", "", "(L/s)", "(ppmw)", ""}});
    if (stoppedreport(r, s.calc)) return closelisting(c);
    stalereport(r, s);
    const long before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type == 0 || !(u.wflow > 0)) continue;
        const float concentration = resultsat(s, i).cout / u.wflow * 1000.0f;
        wrappedrow(r, at,
                 {numtext(i), u.name.str(), unittypetext(s, u.type), fmtnum(u.wflow), fmtnum(concentration), ""}, 2);
    }
    saynothing(r, before, "No unit has a water flow (the flows are those of the last calculation).");
    closelisting(c);
}

void collectionfe(ReportContext& c) {
    calculatechosen(c);
    Session& s = c.session;
    Report& r = s.report;
    const std::array<std::string, 4> headings{"  A LISTING OF FE FOR UNITS IN THE SYSTEM  ", "",
                                              compoundname(s) + "  " + reportdate(s.platform), "  "};
    presetopening(r, headings);
    r.printcols(1, "Unit", 30, "FE Drop", 40, "Fe Vent", 50, "Fe Line", 60, "g/s in", 70, "g/s air");
    if (stoppedreport(r, s.calc)) return closelisting(c);
    stalereport(r, s);

    // Each row is of one unit: all that enters it (its wastes before their
    // drops, its water from upstream, the line air and vent-link gas that
    // arrive, what forms in it) before what of it leaves to the air there,
    // and the shares of the one that make up the other: at the wastes'
    // drops, at the unit (its vent or opening, a treatment unit's surface or
    // exhaust) and along its line.
    // (A transfer as small as a line's shows in the report number text.)
    const FigureMask fraction("#.#####"), load("#.##e+00");
    double air = 0, waste = 0;
    // The units around each unit and the trace floor, looked up once for
    // all the rows.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    const double floor = tracefloor(s.project, s.calc);
    const long before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        const int type = unitat(s, i).type;
        if (type == 0 || type == pressureConduit || (type >= waterDiversion && type <= solidsDiversion)) continue;
        const resultrec& res = resultsat(s, i);
        const emittedloads part = emittedpart(s.project, s.calc, i, floor);
        const emissionpaths paths = ownemissionpaths(res);
        // Any other unit (a vent link, a treatment or livestock unit) lets
        // out all it emits at the unit.
        const bool collection = type < ventLink;
        const double drop = collection ? paths.drop : 0.0;
        const double line = collection ? paths.line : 0.0;
        const double atunit = collection ? paths.vent : part.emitted;
        const auto share = [&](double g) {
            return fraction.apply(part.entering > 0 ? realload(g) / part.entering : 0.0);
        };
        // A line whose water takes up compound from the gas shows what it
        // takes up, where it lets none out.
        const bool takesup = collection && !(realload(line) > 0) && realload(res.cmtr) > 0;
        r.printcols(1, numberandname(s, i), 30, share(drop), 40, share(atunit), 50,
                    takesup ? "(" + fmtnum(res.cmtr) + ")" : share(line), 60, load.apply(part.entering), 70,
                    load.apply(realload(part.emitted)));
        air += realload(part.emitted);
        waste += res.cwaste;
    }
    saynothing(r, before, "The project has no units to list.");
    r.printline(rule(13));
    const std::string ratio = waste > 0 ? fraction.apply(air / waste) : std::string();
    r.printcols(1, "TOTAL AIR RATE", 30, ratio, 40, "", 50, "", 60, "", 70, load.apply(air));
    r.printline("() indicates mass transfer into liquid, g/s)");
    r.printline("g/s in: all the compound entering the unit (its wastes before their drops, its water, the line air");
    r.printline("and vent-link gas that arrive, what forms in it); each FE is a share of it emitted to the air:");
    r.printline("at the wastes' drops, at the unit (its vent or opening, a treatment unit's surface or exhaust) and");
    r.printline("along its line; together they are g/s air over g/s in.");
    closelisting(c);
}

PhaseConcentrations phaseconcentrations(double wflow, double oil, double solids, double sludge, double cin,
                                        double foil, double fsolids, double fsludge) {
    const double others = solids / 1000 + oil / 1000 + sludge / 1000;
    const double water = others > wflow ? 0.05 * wflow : wflow - others;
    const double notinwater = fsludge + fsolids + foil;
    PhaseConcentrations p;
    if (water > 0) p.water = 1000 * (1 - notinwater) * cin / water;
    if (oil > 0) p.oil = 1000000 * cin * foil / oil;
    if (solids > 0) p.solids = 1000000 * fsolids * cin / solids;
    if (sludge > 0) p.biomass = 1000000 * fsludge * cin / sludge;
    return p;
}

void pipepartitioning(ReportContext& c) {
    calculatechosen(c);
    Session& s = c.session;
    Report& r = s.report;
    const Columns at = {1, 21, 46, 56, 66, 76};
    tableopening(c, "  A LISTING OF COMPOUND PARTITIONING AT HARD PIPE CONNECTIONS", at,
                 {{"Name of Pipe.", "Chemical", "Water", "Oil", "Solids", "Biomass"},
                  {"", "", "ppmw", "ppmw", "ppmw", "ppmw"}});
    if (stoppedreport(r, s.calc)) return closelisting(c);
    stalereport(r, s);
    Engine e = c.engine();
    const long before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type != pressureConduit) continue;
        partitionreport(e, u.temp, i, 0);
        const resultrec& res = resultsat(s, i);
        const PhaseConcentrations p =
            phaseconcentrations(u.wflow, u.oil, u.solids, u.sludge, res.cin, res.foil, res.fsolids, res.fsludge);
        tablerow(r, at,
                 {u.name.str(), compoundname(s), fmtnum(p.water), fmtnum(p.oil), fmtnum(p.solids), fmtnum(p.biomass)});
    }
    saynothing(r, before, "The project has no pressure conduits (hard pipes).");
    closelisting(c);
}

} // namespace tarven::reports
