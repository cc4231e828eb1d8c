#include "reports/summaries/wastelistings.h"

#include "collection/ventnetwork.h"
#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/water.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/listingframe.h"
#include "reports/summaries/nodegas.h"
#include "session/session.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tarven::reports {

using namespace listing;

namespace {

constexpr int lastVentedType = 20;
// Wastes 96 to 100 are listed in the descriptions only where a unit takes them.
constexpr int lastDescribedWaste = 95;
constexpr int wastesPerTable = 5;

// An inlet's waste record; a number outside the waste set reads as the empty
// record 0, as the calculation takes it for no waste.
const wasterec& wasteat(const Session& s, int w) {
    return s.project.wastes[static_cast<std::size_t>(w >= 0 && w <= lastWaste ? w : 0)];
}

// The project compounds a listing walks: the compound list's entries, at most
// the 100 a waste record holds concentrations for.
int listedcompounds(ReportContext& c) {
    const int count = c.host.compoundlistcount();
    return count < static_cast<int>(wasterec::concCount) - 1 ? count : static_cast<int>(wasterec::concCount) - 1;
}

} // namespace

void linewasteflows(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    countedopening(r, "0");
    r.printline("  A LISTING OF WASTE FLOWS INTO THE PROJECT UNITS");
    storeline(r, titledate(s));
    r.printline("Each unit with an entrance waste stream from the waste set is included.");
    r.printline("     Waste transfers from one unit to another is not included.");
    r.printline("  ");
    r.printcols(1, "No.", 5, "Name", 30, "Unit type", 55, "Waste1", 65, "Waste2", 75, "Waste3   TOTAL (l/s)");
    r.printline("  ");
    r.pagetable() = "0";

    auto inlet = [&s](int w) { return numtext(w) + " " + numtext(wasteat(s, w).flow); };
    Engine e = c.engine();
    // The link a unit's gas stream feeds, looked up in lists built once.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    std::vector<int> taking;
    const long before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        if (u.type == 0) continue;
        float inflow = 0;
        std::int16_t gaswaste = -1;
        wasteinflow(e, i, inflow, gaswaste);
        if (!(inflow > 0)) continue;
        taking.push_back(i);
        wrappedrow(r, {1, 5, 30, 55, 65, 75},
                 {numtext(i), u.name.str(), unittypetext(s, u.type), inlet(u.waste), inlet(u.waste2),
                  inlet(u.waste3) + "    " + numtext(inflow)}, 2);
    }
    saynothing(r, before, "No unit takes a waste from the waste set.");
    r.printline("#");

    const int compounds = listedcompounds(c);
    for (int i : taking) {
        const unitrec& u = unitat(s, i);
        r.printline("______ Waste flow for unit " + numtext(i) + "  " + u.name.str());
        for (int w : {u.waste, u.waste2, u.waste3}) {
            if (w <= 0 || w > lastWaste) continue;
            const wasterec& waste = wasteat(s, w);
            r.printline("    Waste " + numtext(w) + "  " + waste.name.str() + numtext(waste.flow) + " L/s (" +
                        fmtnum(waste.flow * 60 / 3.785) + " gal/min)");
            for (int k = 1; k <= compounds; ++k) {
                const float conc = waste.conc[static_cast<std::size_t>(k)];
                if (!(conc > 0)) continue;
                r.printline("      " + std::string(trimright(s.project.compounds[static_cast<std::size_t>(k)].name)) +
                            numtext(conc) + " ppmw");
            }
        }
    }
    closelisting(c);
}

void ventpatterns(ReportContext& c) {
    calculatechosen(c);
    Session& s = c.session;
    Report& r = s.report;
    const Columns at = {1, 5, 30, 55, 65, 75};
    const Row units = {"_______", "______________", "", "(cc/s) ", "(cc/s)", "(cc/cc)"};
    tableopening(c, "  A LISTING OF CALCULATED VENT PATTERNS", at,
                 {{"No.", "Name", "Unit type", "VENT ", "LINE", "G/L"}, units});
    // The vent flows are those of the last calculation: one that stopped has none.
    if (stoppedreport(r, s.calc, "No vent pattern is shown: the calculation has no results.")) return closelisting(c);
    stalereport(r, s);

    auto vented = [&s](int i) {
        const int type = unitat(s, i).type;
        return type >= 1 && type <= lastVentedType;
    };
    // The vent links around each unit, looked up in lists built once.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    auto named = [&s](int i) {
        return "unit " + std::to_string(i) + " (" + std::string(unitat(s, i).name.trimmed()) + ")";
    };
    std::vector<std::vector<AirExchange>> air(static_cast<std::size_t>(lastunit(s)) + 1);
    for (int i = 1; i <= lastunit(s); ++i)
        if (vented(i)) air[static_cast<std::size_t>(i)] = airexchanges(s.project, s.calc, i);
    // The air unit i takes in from the atmosphere (or from other units) and
    // lets out to it, cm3/s.
    auto exchanged = [&air](int i, AirExchange::Kind kind, bool in) {
        double sum = 0;
        for (const AirExchange& x : air[static_cast<std::size_t>(i)])
            if (x.kind == kind && (x.flow > 0) == in && x.flow != 0) sum += in ? x.flow : -x.flow;
        return sum;
    };
    auto atmosphere = [&exchanged](int i, bool in) { return exchanged(i, AirExchange::Kind::Atmosphere, in); };

    const FigureMask flow("######.#"), ratio("####.####");
    const std::string none = "The project has no collection units, vent links or units of types 17 to 20.";
    long before = r.reportcount;
    bool gasunits = false;
    for (int i = 1; i <= lastunit(s); ++i) {
        if (!vented(i)) continue;
        const unitrec& u = unitat(s, i);
        const float water = u.wflow * 1000;
        // A unit on the vent network with no headspace line: the gas it lets
        // out, and what of it leaves to the air (their fields hold the
        // unit's parameters).
        const bool gasunit = u.type > 16;
        gasunits = gasunits || gasunit;
        const float line = gasunit ? static_cast<float>(exhaustgas(s.project, s.calc, i)) : u.uvent;
        const float vent = static_cast<float>(gasunit ? atmosphere(i, false) : ventair(s.project, s.calc, i));
        // (A flow wider than its column gives up digits: the row keeps it whole.)
        wrappedrow(r, at,
                   {numtext(i), u.name.str(), unittypetext(s, u.type), u.open == 1 ? "open" : flow.apply(vent),
                    flow.apply(line),
                    water > 0 ? ratio.apply(line / water) : std::string("no water")},
                   2);
    }
    saynothing(r, before, none);
    if (gasunits)
        r.printwrapped("For a packed air system, condenser, steam stripper or gas-phase unit LINE is the gas the "
                       "unit lets out and VENT what of it leaves to the air.");
    r.printline("#");

    // The second table's headings open its first page as body lines: the
    // page table keeps the one heading block of the report.
    // Its columns hold the unit's state and the air entering and leaving
    // it, in L/s: its headings say so.
    tablerow(r, at, {"No.", "Name", "Unit type", "open or", "air in", "air out"});
    tablerow(r, at, {units[0], units[1], "", "sealed", "(L/s)", "(L/s)"});
    r.printline("  ");
    double totalin = 0, totalout = 0;
    bool unitlines = false;
    // The air in L/s, each figure whole in its column (the row fits it), however small.
    auto litres = [](double flow) { return numtext(static_cast<float>(flow / 1000)); };
    before = r.reportcount;
    for (int i = 1; i <= lastunit(s); ++i) {
        if (!vented(i)) continue;
        const unitrec& u = unitat(s, i);
        const double in = atmosphere(i, true), out = atmosphere(i, false);
        totalin += in;
        totalout += out;
        wrappedrow(r, at,
                   {numtext(i), u.name.str(), unittypetext(s, u.type), u.open == 1 ? "open" : "sealed", litres(in),
                    litres(out)},
                   2);
        // The air it exchanges with other units, on a line of its own under
        // its row, so that what it takes in and lets out stands together.
        const double fromunits = exchanged(i, AirExchange::Kind::Unit, true);
        const double tounits = exchanged(i, AirExchange::Kind::Unit, false);
        if (fromunits > 0 || tounits > 0) {
            unitlines = true;
            tablerow(r, at,
                     {"", "", "  with other units", "", litres(fromunits), litres(tounits)});
        }
    }
    saynothing(r, before, none);
    r.printline("______________");
    r.printline(" total in L/s  " + numtext(static_cast<float>(totalin / 1000)));
    r.printline(" total out L/s  " + numtext(static_cast<float>(totalout / 1000)));
    if (unitlines)
        r.printwrapped("A unit's row gives the air it takes in from the atmosphere and lets out to it, the totals "
                       "their sums; the line \"with other units\" under it the air it takes in from other units and "
                       "sends to them.");

    // What the totals leave out: the air the listed units exchange with
    // other units, what they raise or condense, what warms or cools between
    // them, and what a node leaves unbalanced; with these the air adds up.
    struct Left {
        std::string what;
        double flow;
    };
    std::vector<Left> left;
    double between = 0, warming = 0, pairs = 0, scale = totalin + totalout;
    for (int i = 1; i <= lastunit(s); ++i) {
        for (const AirExchange& x : air[static_cast<std::size_t>(i)]) {
            scale += std::fabs(x.flow);
            switch (x.kind) {
            case AirExchange::Kind::Atmosphere:
                break;
            case AirExchange::Kind::Unit:
                if (vented(x.unit)) {
                    between += x.flow;
                    warming += x.warming;
                    pairs += std::fabs(x.flow);
                }
                else if (x.flow > 0) left.push_back({"air from " + named(x.unit) + " into " + named(i), x.flow});
                else if (x.flow < 0) left.push_back({"air from " + named(i) + " into " + named(x.unit), x.flow});
                break;
            case AirExchange::Kind::Change:
                left.push_back({(x.flow > 0 ? "gas raised or warmed at " : "gas condensed or cooled at ") + named(i),
                                x.flow});
                break;
            case AirExchange::Kind::Residual:
                left.push_back({"air the node of " + named(i) + " leaves unbalanced", x.flow});
                break;
            }
        }
    }
    if (warming != 0) left.push_back({"air warmed or cooled between the listed units", warming});
    // What one listed unit sends another and that one does not count as
    // taken in (flows that no one calculation left).
    if (const double unpaired = resolved(between - warming, pairs); unpaired != 0)
        left.push_back({"air the listed units send one another and do not take in", unpaired});
    if (!left.empty()) {
        r.printline("  ");
        r.printline(" What the totals leave out, L/s (into the listed units above 0):");
        double sum = totalin - totalout;
        for (const Left& l : left) {
            r.printcols(1, "  " + l.what, 80, numtext(static_cast<float>(l.flow / 1000)));
            sum += l.flow;
        }
        const double unexplained = resolved(sum, scale);
        r.printline(" total in - total out + these rows, L/s  " + numtext(static_cast<float>(unexplained / 1000)));
    }
    // The lines no air passes: those that run full, and the heads whose
    // water's air has no way out.
    bool noted = false;
    for (int i = 1; i <= lastunit(s); ++i) {
        if (!vented(i)) continue;
        const std::string note = airwaynote(s.project, s.calc, i);
        if (note.empty()) continue;
        if (!noted) r.printline("  ");
        noted = true;
        r.printwrapped(note);
    }
    closelisting(c);
}

void wastelisting(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const Columns at = {1, 20, 40, 50, 60, 70};
    tableopening(c, "  A LISTING OF WASTES  ", at,
                 {{"No.", "Name", "solids", "oil", "Temp.", "flow "},
                  {"___", "__________", "(ppmw)", "(ppmw)", " (C)", "(l/s)"}});

    for (int w = 1; w <= lastWaste; ++w) {
        const wasterec& waste = s.project.wastes[static_cast<std::size_t>(w)];
        auto row = [&](const std::string& number) {
            tablerow(r, at,
                     {number, waste.name.str(), numtext(waste.solids), numtext(waste.oil), numtext(waste.temp),
                      numtext(waste.flow)});
        };
        bool taken = false;
        for (int i = 1; i <= lastunit(s); ++i) {
            const unitrec& u = unitat(s, i);
            if (u.waste != w && u.waste2 != w && u.waste3 != w) continue;
            row(numtext(w) + "@" + numtext(i));
            taken = true;
        }
        if (!taken && w <= lastDescribedWaste && wasteexists(s.project, w)) row(numtext(w) + " not specified");
    }
    closelisting(c);
}

void wasteconcentrations(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    listingtitle(c, "  A LISTING OF WASTE CONCENTRATIONS LEAVING PROCESS UNITS  ");
    r.printline("  ");
    closeheadings(r);

    std::vector<int> listed;
    for (int k = 1; k <= listedcompounds(c); ++k)
        if (s.project.compounds[static_cast<std::size_t>(k)].number > 0) listed.push_back(k);
    if (listed.empty()) r.printline("The project has no compounds with a database number.");
    const FigureMask conc("#.##e+00");
    const Columns columns = {1, 30, 40, 50, 60, 70};
    for (int first = 1; first <= lastWaste; first += wastesPerTable) {
        auto at = [&s](int w, int k) { return s.project.wastes[static_cast<std::size_t>(w)].conc[static_cast<std::size_t>(k)]; };
        if (first > 1) {
            double sum = 0;
            for (int k : listed)
                for (int w = first; w < first + wastesPerTable; ++w) sum += at(w, k);
            if (!(sum > 0)) continue;
            r.printline("  ");
            r.printline("  ");
        }
        auto waste = [first](int j) { return "waste" + numtext(first + j); };
        tablerow(r, columns, {"Compound", waste(0), waste(1), waste(2), waste(3), waste(4)});
        tablerow(r, columns, {"________________", "ppmw", "ppmw", "ppmw", "ppmw", "ppmw"});
        r.printline("  ");
        for (int k : listed)
            tablerow(r, columns,
                     {s.project.compounds[static_cast<std::size_t>(k)].name, conc.apply(at(first, k)),
                      conc.apply(at(first + 1, k)), conc.apply(at(first + 2, k)), conc.apply(at(first + 3, k)),
                      conc.apply(at(first + 4, k))});
        r.printline("#");
    }
    closelisting(c);
}

} // namespace tarven::reports
