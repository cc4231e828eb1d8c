/*
 * Runs a listing over the compound database from the opening check to the closing "#".
 * databaselisting builds one ReportEstimation, and eachrecord refills its work record before each
 * call of the caller's row function, so a row may complete est.record through autoprops without
 * touching the next one. BusyScan holds the busy pointer for the length of the run, and its
 * destructor clears it whichever way the run ends. The remaining functions turn dates, numbers,
 * file bytes and record fields into report text.
 */
#include "compoundtools/dbscan.h"

#include "compoundtools/selection.h"

#include "estimation/estimationchain.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/cas.h"
#include "platform/clock.h"
#include "session/session.h"

#include <algorithm>

namespace tarven::compoundtools {

namespace {
constexpr long kRecordsPerTurn = 25;
} // namespace

// ctx is declared last in the class, so the record, mixture, work list and scratch report it is
// built from already exist when it is initialised.
ReportEstimation::ReportEstimation(Session& s, std::optional<double> temperature)
    : session(s), refs(hlrefs(s.databases)), mixture(s.databases.unifac), worklist(s.calc.propworklist),
      ctx{record, mixture, s.databases, worklist, scratch, s.platform.messages} {
    if (temperature) worklist.setNumber(PropWorkList::kEvaluationTemperature, *temperature);
}

std::int16_t ReportEstimation::autoprops() {
    std::int16_t hascode = 0;
    // Slot 0: the completed record is copied into no project slot.
    tarven::autoprops(ctx, session.project, 0, session.compoundestimates.windows, hascode);
    return hascode;
}

std::int16_t ReportEstimation::autopropsnote(std::string& note) {
    std::int16_t hascode = 0;
    tarven::autopropsnote(ctx, session.compoundestimates.windows, hascode, note);
    return hascode;
}

void headingblock(Report& r, const std::string& title, const std::string& date, const std::string& line4,
                  const std::string& line5) {
    r.clear();
    r.reportcount = 5;
    r.pagetable() = "5";
    r.setline(1, title);
    r.setline(2, std::string(17, ' ') + date);
    r.setline(3, "  ");
    r.setline(4, line4);
    r.setline(5, line5);
}

std::string reportdate(Session& s) { return platform::datetext(s.platform.clock.now()); }

bool databaseready(Session& s) {
    const CompoundDatabases& dbs = s.databases.compounds;
    if (dbs.isOpen()) return true;
    s.platform.messages.inform("The compound database " + s.databases.datafolder + CompoundDatabases::kMasterName +
                               " cannot be read: no report.");
    return false;
}

bool databaselisting(Session& s, const ListingFrame& f,
                     const std::function<void(ReportEstimation& est, Report& r, long n)>& row) {
    // The check comes before the heading, so a database that is not open leaves the report buffer
    // as it was.
    if (!databaseready(s)) return false;
    ReportEstimation est(s, f.temperature);
    BusyScan busy(s);
    Report& r = s.report;
    headingblock(r, f.title, reportdate(s), f.line4, f.line5);
    r.setline(3, f.line3);
    // The default limit is the largest long, which leaves the record count in force; a limit of
    // 2090 over 3000 records ends at 2090.
    const long last = std::min(s.databases.compounds.recordCount(), f.limit);
    const long before = r.reportcount;
    if (!eachrecord(s, busy, last, est.record, [&](long n) { row(est, r, n); })) return false;
    // Rows are noticed by the line count having grown past the heading. The line of a stopped run
    // counts too, so it is not followed by this message.
    if (r.reportcount == before) r.printline("No compound of the database belongs in this listing.");
    for (const std::string& line : f.foot) r.printline(line);
    r.printline("#");
    return true;
}

std::vector<std::string> structurefoot() {
    return {"________________________________________________________", "* molecular structure only approximate."};
}

bool readrecord(Session& s, long n, compoundrec& out) {
    if (s.databases.compounds.readMaster(n, out)) return true;
    s.platform.messages.inform("Record " + std::to_string(n) + " of the compound database " +
                               s.databases.datafolder + CompoundDatabases::kMasterName +
                               " cannot be read: no report.");
    return false;
}

BusyScan::BusyScan(Session& s) : s_(s), run_(s, kRecordsPerTurn) {
    s_.mainview().setBusy(true);
    s_.platform.events.giveTurn();
}

BusyScan::~BusyScan() { s_.mainview().setBusy(false); }

void BusyScan::endstopped(long n) { s_.report.printline(run_.stoppedtext(n)); }

std::string masked(const FigureMask& mask, double v) { return mask.apply(v); }

std::string fitted(double v, int decimals, std::size_t width) {
    // Drops one decimal at a time until the text fits: 12345.678 with four decimals in 8
    // characters fails at four and three, and passes at two as 12345.68.
    for (int d = std::max(decimals, 0); d >= 0; --d) {
        std::string t = masked(FigureMask("#####." + std::string(static_cast<std::size_t>(d), '#')), v);
        if (t.size() <= width) return t;
    }
    return FigureMask("0.###E+00").apply(v);
}

void estimationheading(Report& r, const std::string& date, const std::string& line4) {
    r.clear();
    r.reportcount = 4;
    r.pagetable() = "4";
    r.setline(1, "         DATA BASE COMPOUND PROPERTY ESTIMATIONS ");
    r.setline(2, std::string(17, ' ') + date);
    r.setline(3, "  ");
    r.setline(4, line4);
    for (int k = 0; k < 3; ++k) r.printline("");
}

std::vector<std::string> textlines(const Bytes& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n') ++end;
        std::string line(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // Steps over the line end, so a final "\n" adds no empty line, while a blank line inside
        // the text is kept as an empty string.
        at = end + 1;
    }
    return lines;
}

std::string castext(const compoundrec& rec) {
    std::string packed = rec.cas, text;
    casconvert(1, text, packed);
    return text;
}

// The length 2 is given because a plain literal would end at its zero byte and only blanks would
// be trimmed.
std::string trimtail(std::string_view t) { return std::string(trimright(t, std::string_view(" \0", 2))); }

const std::string& reftext(const std::vector<std::string>& refs, const compoundrec& rec) {
    static const std::string none;
    // hlref 0 takes entry 1. A number past the list gives the static empty text, which stays valid
    // for the returned reference; otherwise the result lives only as long as refs.
    const std::size_t k = static_cast<std::size_t>(rec.hlref) + 1;
    return k < refs.size() ? refs[k] : none;
}

void recoveryfootnotes(Report& r) {
    r.printline("________________________________________________________");
    r.printline("* molecular structure only approximate.");
    r.printline("(M) fraction measured (fm) estimated from MWT correlation.");
}

} // namespace tarven::compoundtools
