/*
 * Appends two kinds of text to the session's report: a numbered listing of a unit's inputs or of
 * the general settings, and a worked estimate of the air flow through a unit's vent. The listing
 * first fills a table of value texts indexed by position, then walks the same positions through a
 * list record of the parameter database to find the labels, so a value and its label meet only
 * through the position number. It also overwrites the shared work unit and the database's
 * parmnumbers. The vent estimate reads project and result records as they stand and changes only
 * the report.
 */
#include "reports/unitbalance/unitinput.h"

#include "core/columnline.h"
#include "core/defaults.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "engine/unitparms.h"
#include "reports/summaries/frame.h"
#include "session/session.h"
#include "treatment/stripper.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tarven::reports {

namespace {

constexpr std::size_t lineWidth = 80;
constexpr long valueColumn = 50;
constexpr int lastPosition = 19;
// A unit type, unrelated to lastPosition although both are 19.
constexpr int steamStripper = 19;

using Texts = std::vector<std::vector<std::string>>;

// One row more than listPositions, so that positions counted from 1 index directly; column 1 of a
// row holds the value.
Texts emptytexts() { return Texts(paramrecord::listPositions + 1, std::vector<std::string>(2)); }

// The value texts start in the value column: a number's leading blank goes
// (a unit's name, at position 1 of a unit listing, stays as it is).
std::string valuetext(const Texts& t, int i, bool name) {
    // A position without a row gives an empty text, so its label still prints, with no value
    // beside it.
    if (i < 0 || static_cast<std::size_t>(i) >= t.size() || t[static_cast<std::size_t>(i)].size() < 2) return {};
    std::string v = t[static_cast<std::size_t>(i)][1];
    if (!name && !v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
}


} // namespace

void unitinputlisting(Session& s, ListingOf what, int unit) {
    // The range matters only for a unit listing; the settings listings ignore the unit number.
    if (what == ListingOf::Unit && (unit < 1 || unit > 400)) return;
    Project& p = s.project;
    ParamDatabase& db = s.databases.params;
    Report& r = s.report;
    unitrec& work = s.calc.workunit;
    Texts texts = emptytexts();
    long listrecord = 0;
    int first = 1;
    std::string typeline;

    switch (what) {
    case ListingOf::Unit: {
        work = p.units[static_cast<std::size_t>(unit)];
        unitparmtexts(work, texts);
        if (work.type == steamStripper) {
            // What the column works out, not what the record kept from the
            // stripper's window (or nothing).
            Engine e = s.engine();
            // Must follow unitparmtexts, because these four results replace texts in the table at
            // positions 13, 14, 17 and 18.
            const StripperColumn column = strippercolumn(e, unit);
            for (const auto& [element, value] : {std::pair{13, column.henry}, std::pair{14, column.vapour},
                                                 std::pair{17, column.exit}, std::pair{18, column.column}})
                texts[static_cast<std::size_t>(element)][1] = numtext(static_cast<float>(value));
        }
        // Each unit type has its own list record, found by offset: type 19 reads record typeBase +
        // 19.
        listrecord = paramrecord::typeBase + work.type;
        typeline = unittypetext(s, work.type);
        break;
    }
    case ListingOf::GeneralDefaults:
        work = p.unittemplates[generalSettingsTemplate];
        gendefaulttexts(work, texts);
        listrecord = paramrecord::generalList1;
        typeline = db.record(listrecord).caption.str();
        break;
    case ListingOf::GeneralDefaults2: {
        work = p.unittemplates[generalSettingsTemplate];
        const std::string values[] = {numtext(work.startunit), numtext(work.csectl), numtext(work.depth),
                                      numtext(work.rsv6),      numtext(work.openi),  numtext(work.openo)};
        // The six values take positions 8 to 13, startunit at 8 and openo at 13; first is set to 8
        // to match, and the order of the array must agree with the list record.
        for (int k = 0; k < 6; ++k) texts[static_cast<std::size_t>(8 + k)][1] = values[k];
        listrecord = paramrecord::generalList2;
        first = 8;
        typeline = db.record(listrecord).caption.str();
        break;
    }
    }

    // Kept in a string of its own, since the loop below calls readparam again for each label.
    const std::string list = db.readparam(listrecord).text1.str();
    db.parmnumbers = list;
    // The caption of the list record names a settings listing; trailing
    // blanks go with the line.
    r.printline("Type of unit is " + typeline);
    for (int i = first; i <= lastPosition; ++i) {
        const int rec = listposition(list, i);
        // A position with no parameter record is skipped but keeps its number, so the printed
        // numbers can have gaps.
        if (rec <= 0) continue;
        std::string label = db.readparam(rec).caption.str();
        if (i == 1 && what == ListingOf::Unit) label += numtext(unit);
        std::string line = lineimage(lineWidth);
        writecolumn(line, 1, maskfigure(i, "## ") + label);
        writecolumn(line, valueColumn, valuetext(texts, i, i == 1 && what == ListingOf::Unit));
        r.printline(line);
    }
    r.printline("");
    r.printline("#");
}

// Works the vent flow out twice from one pressure force, through the opening and against wall
// friction, and reports the weaker flow with the figures behind it. Units outside 1 to 400 write
// nothing.
void ventflowestimate(Session& s, int n) {
    if (n < 1 || n > 400) return;
    const Project& p = s.project;
    const Calc& calc = s.calc;
    const unitrec& u = p.units[static_cast<std::size_t>(n)];
    const ventrec& v = calc.ventrec[static_cast<std::size_t>(n)];
    const auto pressure = [&](int unit) {
        // A unit number outside the results, such as an endunit that points nowhere, counts as
        // zero pressure.
        return unit >= 0 && unit <= lastResultUnit ? calc.unitresults[static_cast<std::size_t>(unit)].p : 0.0f;
    };
    // The node's end-of-line pressure, else the downstream unit's; its
    // line-entrance pressure, else the unit's own.
    float pend = v.pdown > 0 ? v.pdown : pressure(u.endunit);
    float pbase = v.pline > 0 ? v.pline : pressure(n);
    float density = v.stackvent, drain = v.pwind;
    float dp = pbase + density - drain;
    // A positive force gives a negative flow. The sign is kept apart because the root is taken of
    // the absolute value.
    const float sign = dp > 0 ? -1.0f : 1.0f;
    const double root = std::sqrt(std::fabs(static_cast<double>(dp)));
    float qopen = static_cast<float>(sign * u.cmarea * root * 814);
    float qfric = static_cast<float>(sign * root * v.Kup * v.ventarea);
    // The smaller magnitude limits the flow, and its sign is kept. With dp 0.25, cmarea 100, Kup
    // 200 and ventarea 80, the root is 0.5, qopen is -40700 and qfric -8000, so the estimate is
    // -8000.
    float estimate = std::fabs(qfric) < std::fabs(qopen) ? qfric : qopen;
    // The line flow is the airflow already stored in the vent record; the formula printed with it
    // is text and is not evaluated here.
    float area = u.cmarea, kup = v.Kup, pipe = v.ventarea, kline = v.kline, csect = u.csecth, flow = v.airflow;

    Report& r = s.report;
    r.printline("Vent flow estimation____");
    r.printline("  pressure at base of vent (gf/cm2) " + fmtnum(pbase));
    r.printline("  pressure due to density (gf/cm2) is " + fmtnum(density));
    r.printline("  estimated pressure above drain is " + fmtnum(drain));
    r.printline("  total pressure force across drain drop  " + fmtnum(dp));
    r.printline("  maximum flow through opening ");
    r.printline("    814 * Abs(dp) ^ 0.5 * orifice area");
    r.printline("      the orifice area is " + fmtnum(area) + " cm2.");
    r.printline("    max flow opening is " + fmtnum(qopen));
    r.printline("  maximum flow from friction on drop wall ");
    r.printline("    Abs(dp)^0.5 * K *  pipe area");
    r.printline("      the resistance for the pipe is " + fmtnum(kup));
    r.printline("      the pipe area is " + fmtnum(pipe) + " cm2.");
    r.printline("    flow from friction in drop is " + fmtnum(qfric));
    r.printline("  Estimated vent flow " + fmtnum(estimate) + " cm3/s");
    r.printline("Line flow estimation____");
    r.printline("  line flow = Sqr(Abs(dp)) * K  * csect ");
    r.printline("      the pressure at end of line (gf/cm2) " + fmtnum(pend));
    r.printline("      the pressure differential (gf/cm2) is " + maskfigure(pbase - pend, "#.###e+00"));
    r.printline("      the resistance for the line K is " + fmtnum(kline));
    r.printline("      the cross sectional area (csect,cm2) is " + fmtnum(csect));
    r.printline("  line flow (cm2/s) " + fmtnum(flow));
}

} // namespace tarven::reports
