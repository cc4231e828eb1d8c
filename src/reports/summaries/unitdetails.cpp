#include "reports/summaries/unitdetails.h"

#include "collection/ventnetwork.h"
#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/dispatch.h"
#include "collection/stage.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/road.h"
#include "engine/water.h"
#include "engine/keptresults.h"
#include "reports/summaries/resultlines.h"
#include "session/session.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tarven::reports {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

int lastunit(const Project& p) { return p.unitcount < maxUnits ? p.unitcount : maxUnits; }

// Free slots, pressure conduits and the diversions (47 to 50) have no
// detailed calculation.
bool covered(int type) { return type != 0 && type != 14 && (type < 47 || type > 50); }

// The step lines are on for as long as it lives, whatever way the report ends.
class DetailLines {
public:
    explicit DetailLines(Report& r) : r_(r) { r_.printdetails = 1; }
    ~DetailLines() { r_.printdetails = 0; }
    DetailLines(const DetailLines&) = delete;
    DetailLines& operator=(const DetailLines&) = delete;

private:
    Report& r_;
};

// The preset opening of the listings: the title, then the project title and
// the date.
void listingopening(Session& s, const std::string& title) {
    const std::string headings[] = {title, fixedText(s.project.sysdesc.maintitle.str(), 40) + "  " +
                                               reportdate(s.platform)};
    presetopening(s.report, headings);
}

// The opening of a line listing with its column headings: a line, the
// columns, an empty line.
template <class... Columns>
void columnheadings(Session& s, const std::string& title, const std::string& first, const Columns&... columns) {
    listingopening(s, title);
    s.report.printline(first);
    s.report.printcols(columns...);
    s.report.printline("  ");
    closeheadings(s.report);
}

// One row a unit (a free slot only where the listing shows them), then the
// listing's close.
template <class Row>
void unitrows(ReportContext& c, bool freeslots, const Row& row) {
    const Project& p = c.session.project;
    bool any = false;
    for (int u = 1; u <= lastunit(p); ++u) {
        const unitrec& unit = p.units[at(u)];
        if (!freeslots && unit.type == 0) continue;
        row(u, unit);
        any = true;
    }
    if (!any) c.session.report.printline("The project has no units.");
    closereport(c, Closing{false, false});
}

} // namespace

void rerununit(Engine& e, int u) {
    if (u < 1 || u > maxUnits) return;
    Calc& calc = e.calc;
    const unitrec& un = e.project.units[at(u)];
    const int type = un.type;
    std::int16_t unit = static_cast<std::int16_t>(u);
    // The water that enters the unit from its wastes, as the unit's liquid
    // balance stores it, and what its wastes lose at their drops.
    if (type <= 15 && type != 14) {
        float inflow = 0;
        std::int16_t gas = -1;
        wasteinflow(e, u, inflow, gas);
    }
    for (std::int16_t w : {un.waste, un.waste2, un.waste3})
        if (w > 0 && w <= lastWaste) wastedrop(e, w, 0);
    const float lowerend = calc.unitresults[at(u)].yout;
    calcunit(e, unit);
    if (type >= 16 || calc.stopflag != 0) return;
    // Gas coming up the line enters it at its lower end with the mixture the
    // end unit's balance pushed back into it, as the passes' line sweeps run
    // it, not with what the unit's own model leaves there (a lift station's
    // model, its headspace gas).
    if (un.uvent < 0) calc.unitresults[at(u)].yout = lowerend;
    const int details = e.report.printdetails;
    for (int sweep = 0; sweep < 20; ++sweep) {
        const double before = calc.unitresults[at(u)].e;
        // The line run as the passes take it, with its transfer against the
        // gas coming up the line.
        runstep(e.road.steps.conduitrun, e, unit);
        collectunitbalance(e, u);
        e.report.printdetails = 0;
        if (sweep > 0 && calc.unitresults[at(u)].e == before) break;
    }
    e.report.printdetails = details;
}

RerunReach::RerunReach(const Project& project) : reach_(at(lastunit(project)) + 1) {
    const int n = lastunit(project);
    const auto add = [&](int u, int k) {
        if (u >= 1 && u <= n && k >= 1 && k <= n) reach_[at(u)].push_back(static_cast<std::int16_t>(k));
    };
    for (int i = 1; i <= n; ++i) {
        const unitrec& un = project.units[at(i)];
        add(i, i);
        for (int k : {un.endunit, un.startunit, un.split1, un.split2}) {
            add(i, k);
            add(k, i);
        }
    }
    for (std::vector<std::int16_t>& r : reach_) {
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
    }
}

const std::vector<std::int16_t>& RerunReach::of(int u) const {
    static const std::vector<std::int16_t> none;
    return u >= 1 && at(u) < reach_.size() ? reach_[at(u)] : none;
}

KeptRerun::KeptRerun(Session& session, const RerunReach& reach, int u)
    : s_(session), templates_(session.project.unittemplates), filledtemplates_(session.project.filledtemplates),
      unitcount_(session.project.unitcount), wastecount_(session.project.wastecount),
      compoundchanged_(session.project.compoundchanged), sumsvalid_(session.project.sumsvalid),
      needupdate_(session.project.needupdate), sumscount_(session.project.sumscount),
      resultcompound_(session.calc.resultcompound), resultstate_(session.calc.resultstate),
      stopnote_(session.calc.stopnote), unsettledair_(session.calc.unsettledair),
      unsettledairunit_(session.calc.unsettledairunit), faultunit_(session.calc.faultunit) {
    const Project& p = session.project;
    const Calc& calc = session.calc;
    for (std::int16_t k : reach.of(u))
        units_.push_back({k, p.units[at(k)], calc.unitresults[at(k)], calc.ventrec[at(k)], p.filledunits[at(k)]});
    if (u < 1 || u > maxUnits) return;
    const unitrec& un = p.units[at(u)];
    // Its inlet wastes (their drops, a gas stream's link) and the waste its
    // outflow is diverted to.
    for (int w : {static_cast<int>(un.waste), static_cast<int>(un.waste2), static_cast<int>(un.waste3),
                  un.divert - 1})
        if (w >= 1 && w <= lastWaste) wastes_.emplace_back(w, p.wastes[at(w)]);
}

KeptRerun::~KeptRerun() {
    Project& p = s_.project;
    Calc& calc = s_.calc;
    for (const Unit& k : units_) {
        p.units[at(k.number)] = k.record;
        calc.unitresults[at(k.number)] = k.results;
        calc.ventrec[at(k.number)] = k.node;
        p.filledunits[at(k.number)] = k.filled;
    }
    for (auto it = wastes_.rbegin(); it != wastes_.rend(); ++it) p.wastes[at(it->first)] = it->second;
    p.unittemplates = templates_;
    p.filledtemplates = filledtemplates_;
    p.unitcount = unitcount_;
    p.wastecount = wastecount_;
    p.compoundchanged = compoundchanged_;
    p.sumsvalid = sumsvalid_;
    p.needupdate = needupdate_;
    p.sumscount = sumscount_;
    calc.resultcompound = resultcompound_;
    calc.resultstate = resultstate_;
    calc.stopnote = stopnote_;
    calc.unsettledair = unsettledair_;
    calc.unsettledairunit = unsettledairunit_;
    calc.faultunit = faultunit_;
}

void unitdetailsection(ReportContext& c, const InputListing& listing, int u, const UnitNote& note) {
    Session& s = c.session;
    Report& r = s.report;
    const unitrec& unit = s.project.units[at(u)];
    r.printline("DETAILED CALCULATIONS at Unit" + numtext(u) + " " + unit.name.str());
    r.printline("Type: " + unittypetext(s, unit.type));
    r.printline("  " + c.host.projectcaption() + "  " + reporttime(s.platform));
    r.printline("COMPOUND: " + fixedText(s.calc.curcompound.name, compoundfield::nameWidth));
    r.printline(" ");
    if (const std::string text = airwaynote(s.project, s.calc, u); !text.empty()) {
        r.printwrapped(text);
        r.printline(" ");
    }
    listing(s, {InputListingRequest::Kind::Unit, u});
    Engine e = c.engine();
    rerununit(e, u);
    printresults(s, u, note);
}

void printresults(Session& s, int u, const UnitNote& note) {
    if (u < 1 || u > maxUnits) return;
    const unitrec& unit = s.project.units[at(u)];
    standardresults(unit, s.calc.unitresults[at(u)], s.calc.resultlist);
    ventshare(unit, s.calc.unitresults[at(u)], s.calc.resultlist);
    // Where the unit's gas takes in or passes on compound, the note says
    // where all that enters it goes.
    for (const std::string& line : resultlines(s.databases.params, unit.type, s.calc.resultlist, note.given))
        s.report.printline(line);
    if (!note.text.empty()) s.report.printwrapped(note.text);
    s.report.printline("#");
}

UnitNote unitnote(const Session& s, int u) {
    if (u < 1 || u > maxUnits) return {};
    const std::string whole = unitsharesentence(s.project, s.calc, u);
    return {gasonwardnote(s.databases.params, s.project, s.calc, u, whole),
            givenofffigure(s.project, s.calc, u, whole)};
}

void detailedunitcalcs(ReportContext& c, const InputListing& listing) {
    Session& s = c.session;
    Report& r = s.report;
    // The models rerun from the stored inflows: these must be the current
    // compound's, or the rerun would mix two compounds.
    calculatechosen(c);

    countedopening(r, "");
    // A compound whose calculation stopped has no results for the models to
    // explain.
    if (stoppedreport(r, s.calc, "No calculation is shown: the compound has no results.")) {
        closepages(r);
        c.host.setbusypointer(false);
        c.host.showreport();
        return;
    }
    {
        // The models run again to explain their steps, on the inflows the
        // Update left; what they store stays in the report: the project and
        // the results are those of the Update after it.
        KeptResults kept(s.project, s.calc, *s.calcwindow);
        DetailLines details(r);
        listing(s, {InputListingRequest::Kind::GeneralDefaults, 0});
        listing(s, {InputListingRequest::Kind::SecondDefaults, 0});
        // The reruns change no unit's type, start or end unit: the gas
        // neighbour lists, built once, serve every unit's note and rerun.
        const GasTableScope lists(s.project, s.calc.gasneighbours);
        // Where the load of each unit went is the calculation's balance of
        // the network: taken before any model runs again, so that no unit's
        // rerun (a lift station's line air, what a unit hands its links)
        // enters the sentence of a unit after it.
        std::vector<UnitNote> notes(at(lastunit(s.project)) + 1);
        for (int u = 1; u <= lastunit(s.project); ++u)
            if (covered(s.project.units[at(u)].type)) notes[at(u)] = unitnote(s, u);
        // Each unit's model runs from the results of the Update, not from
        // what the runs of the units before it left: its lines are those of
        // its own report. What a rerun may change is put back after it.
        const RerunReach reach(s.project);
        for (int u = 1; u <= lastunit(s.project); ++u) {
            if (!covered(s.project.units[at(u)].type)) continue;
            KeptRerun each(s, reach, u);
            unitdetailsection(c, listing, u, notes[at(u)]);
        }
    }
    c.host.setbusypointer(false);
    c.host.showreport();
}

void lineoilsolids(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    // Every flow of the listing is a mass flow in g/s, the water's too: the
    // line's water flow (L/s) times 1000 g/L.
    columnheadings(s, "  A LISTING OF OIL AND SOLIDS IN LINES", "                      units of flow in g/s", 1, "No.", 5,
                   "Name", 30, "Oil", 40, "Solids", 50, "Diss.Solids", 64, "Biomass   Water (g/s)");
    const FigureMask flow("#.##e+00");
    unitrows(c, false, [&](int u, const unitrec& unit) {
        r.printcols(1, numtext(u), 5, unit.name.str(), 30, flow.apply(unit.oil), 40, flow.apply(unit.solids), 50,
                    flow.apply(unit.dissol), 64, fmtnum(unit.sludge) + "     " + flow.apply(unit.wflow * 1000));
    });
}

namespace {

// The units that send their water to each unit u (1 to the last unit):
// those whose line ends at it or whose split flows go to it, and the unit
// its line starts from; in number order, found in one walk over the units.
std::vector<std::vector<int>> upstreamunits(const Project& p) {
    const int n = lastunit(p);
    std::vector<std::vector<int>> feeders(at(std::max(n, 0)) + 1);
    auto add = [&](int u, int j) {
        if (u >= 1 && u <= n && j != u) feeders[at(u)].push_back(j);
    };
    for (int j = 1; j <= n; ++j) {
        const unitrec& unit = p.units[at(j)];
        // The unit its line starts from (a free slot's record too).
        if (unit.startunit >= 1 && unit.startunit <= maxUnits && p.units[at(unit.startunit)].type != 0)
            add(j, unit.startunit);
        if (unit.type == 0) continue;
        add(unit.endunit, j);
        add(unit.split1, j);
        add(unit.split2, j);
    }
    for (std::vector<int>& f : feeders) {
        std::sort(f.begin(), f.end());
        f.erase(std::unique(f.begin(), f.end()), f.end());
    }
    return feeders;
}

} // namespace

void unitconnections(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    constexpr long number = 1, name = 10, up = 30, down = 46, split = 58, pressure = 72;
    columnheadings(s, "  A LISTING OF UNIT CONNECTIONS", "  ", number, "No.", name, "Name", up, "Upstream", down,
                   "Downstream", split, "Split flows", pressure, "pressure up, down");
    // The upstream units fill their column a line at a time: a unit fed by
    // many goes on in the lines below its own.
    constexpr std::size_t upwidth = down - up - 2;
    const std::vector<std::vector<int>> feeders = upstreamunits(s.project);
    unitrows(c, true, [&](int u, const unitrec& unit) {
        const ventrec& vent = s.calc.ventrec[at(u)];
        std::vector<std::string> lines(1);
        for (int j : feeders[at(u)]) {
            const std::string text = std::to_string(j);
            std::string& line = lines.back();
            if (!line.empty() && line.size() + 1 + text.size() > upwidth) lines.emplace_back();
            std::string& current = lines.back();
            if (!current.empty()) current += ' ';
            current += text;
        }
        if (lines.front().empty()) lines.front() = "none";
        r.printcols(number, numtext(u) + ":" + numtext(static_cast<int>(unit.type)), name, unit.name.str(), up,
                    lines.front(), down, numtext(unit.endunit), split,
                    numtext(unit.split1) + " " + numtext(unit.split2), pressure,
                    fmtnum(vent.pup) + "  " + fmtnum(vent.pdown));
        for (std::size_t k = 1; k < lines.size(); ++k)
            r.printcols(number, "", name, "", up, lines[k], down, "", split, "", pressure, "");
    });
}

void unitinputspecs(ReportContext& c, const InputListing& listing) {
    Session& s = c.session;
    Report& r = s.report;
    listingopening(s, "  A LISTING OF INPUT VALUES FOR EACH UNIT");
    r.printline("  ");
    closeheadings(r);
    unitrows(c, false, [&](int u, const unitrec&) { listing(s, {InputListingRequest::Kind::Unit, u}); });
}

} // namespace tarven::reports
