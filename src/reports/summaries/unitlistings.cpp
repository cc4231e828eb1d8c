#include "reports/summaries/unitlistings.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "engine/partition.h"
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

const resultrec& resultsat(const Session& s, int i) { return s.calc.unitresults[static_cast<std::size_t>(i)]; }

// The unit number in plain number text, a blank and the unit's name.
std::string numberandname(const Session& s, int i) { return numtext(i) + " " + unitat(s, i).name.str(); }

// The current compound's name in its 40-character field.
std::string compoundname(const Session& s) { return fixedText(s.calc.curcompound.name, 40); }

} // namespace

void unitwaterflows(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    listingtitle(c, "  A LISTING OF WATER FLOWS IN EACH UNIT");
    r.printline("  ");
    r.printcols(1, "No.", 5, "Name", 30, "Unit type", 55, "flow rate", 75, "pH", 75, "");
    r.printcols(1, "", 5, "", 30, "", 55, "(L/s)", 75, "", 75, "");
    r.printline("  ");
    closeheadings(r);
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type == 0) continue;
        const bool vent = u.type == ventLink;
        r.printcols(1, numtext(i), 5, u.name.str(), 30, vent ? std::string("Vent gas flow ...") : unittypetext(s, u.type),
                    55, numtext(vent ? u.uvent : u.wflow), 75, numtext(u.pH), 75, "");
    }
    closelisting(c);
}

void unitconcentrations(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    listingtitle(c, "  A LISTING OF WATER FLOWS IN EACH UNIT, " + compoundname(s));
    r.printline("  ");
    r.printcols(1, "No.", 6, "Name", 30, "Unit type", 55, "flow rate", 65, "concent.", 75, "");
    r.printcols(1, "", 6, "", 30, "", 55, "(L/s)", 65, "(ppmw)", 75, "");
    r.printline("  ");
    closeheadings(r);
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type == 0 || !(u.wflow > 0)) continue;
        const float concentration = resultsat(s, i).cout / u.wflow * 1000.0f;
        r.printcols(1, numtext(i), 6, u.name.str(), 30, unittypetext(s, u.type), 55, fmtnum(u.wflow), 65,
                    fmtnum(concentration), 75, "");
    }
    closelisting(c);
}

void collectionfe(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const std::array<std::string, 4> headings{"  A LISTING OF FE FOR UNITS IN THE SYSTEM  ", "",
                                              compoundname(s) + "  " + reportdate(s.platform), "  "};
    presetopening(r, headings);
    r.printcols(1, "Unit", 30, "FE Drop", 40, "Fe Vent", 50, "Fe Line", 60, "g/s in", 70, "g/s air");

    const NumberMask fraction("#.#####"), transfer("###.###"), load("#.##e+00");
    double air = 0, waste = 0;
    for (int i = 1; i <= lastunit(s); ++i) {
        const int type = unitat(s, i).type;
        if (type == 0 || type == pressureConduit || (type >= waterDiversion && type <= solidsDiversion)) continue;
        const resultrec& res = resultsat(s, i);
        const std::string line =
            res.feline > 0 ? fraction.apply(res.feline) : "(" + transfer.apply(res.cmtr) + ")";
        r.printcols(1, numberandname(s, i), 30, fraction.apply(res.fedrop), 40, fraction.apply(res.fevent), 50, line,
                    60, load.apply(res.cin), 70, load.apply(res.e));
        air += res.e;
        waste += res.cwaste;
    }
    r.printline(rule(13));
    const std::string ratio = waste > 0 ? fraction.apply(air / waste) : std::string();
    r.printcols(1, "TOTAL AIR RATE", 30, ratio, 40, "", 50, "", 60, "", 70, load.apply(air));
    r.printline("() indictates mass transfer into liquid, g/s)");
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
    Session& s = c.session;
    Report& r = s.report;
    listingtitle(c, "  A LISTING OF COMPOUND PARTITIONING AT HARD PIPE CONNECTIONS");
    r.printline("  ");
    r.printcols(1, "Name of Pipe.", 21, "Chemical", 46, "Water", 56, "Oil", 66, "Solids", 76, "Biomass");
    r.printcols(1, "", 21, "", 46, "ppmw", 56, "ppmw", 66, "ppmw", 76, "ppmw");
    r.printline("  ");
    closeheadings(r);
    Engine e = c.engine();
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type != pressureConduit) continue;
        partitionreport(e, u.temp, i, 0);
        const resultrec& res = resultsat(s, i);
        const PhaseConcentrations p =
            phaseconcentrations(u.wflow, u.oil, u.solids, u.sludge, res.cin, res.foil, res.fsolids, res.fsludge);
        r.printcols(1, u.name.str(), 21, compoundname(s), 46, fmtnum(p.water), 56, fmtnum(p.oil), 66,
                    fmtnum(p.solids), 76, fmtnum(p.biomass));
    }
    closelisting(c);
}

} // namespace tarven::reports
