/*
 * Gives the reports their shared steps, from heading lines through calculated figures to the
 * closed and shown report. Text goes into the session's report buffer, whose line count and page
 * table the opening functions set first and the later ones build on. The preparation functions run
 * the engine on the session's project and results, and hand back a Prepared value or a bool by
 * which the caller decides whether to write figures. Two preparations run many compounds and put
 * the user's state back by scoped objects; the single-compound ones leave the new results in
 * place.
 */
#include "reports/summaries/frame.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/keptresults.h"
#include "engine/system.h"
#include "session/session.h"

#include <cmath>

namespace tarven::reports {

Engine ReportContext::engine() { return session.engine(); }

Report& ReportContext::report() { return session.report; }

void countedopening(Report& report, std::string_view pagetable) {
    report.reportcount = 0;
    report.pagetable() = std::string(pagetable);
}

namespace {

// Yields exactly one character, the one with code 48 + n: 0 gives "0" and 5 gives "5". Only 0 to 9
// come out as decimal digits; 10 gives ":".
std::string digit(long n) { return std::string(1, static_cast<char>(48 + n)); }

} // namespace

void presetopening(Report& report, std::span<const std::string> headings) {
    long k = 0;
    for (const std::string& h : headings) report.setline(++k, h);
    report.reportcount = k;
    report.pagetable() = digit(k);
}

// Must run before the first body line, since it takes the whole line count as headings: two
// titles, a blank, one heading row and a blank give "5".
void closeheadings(Report& report) { report.pagetable() = digit(report.reportcount); }

std::string reportdate(const platform::Platform& platform) { return platform::datetext(platform.clock.now()); }

std::string reporttime(const platform::Platform& platform) { return platform::timetext(platform.clock.now()); }

std::string lineimage(std::size_t width) { return std::string(width, ' '); }

void storeline(Report& report, std::string image) { report.setline(++report.reportcount, std::move(image)); }

std::string rule(std::size_t width) { return std::string(width, '_'); }

std::string unittypetext(const Session& session, int type) {
    return unittypename(session.window.unittypes, session.databases.params, type);
}

namespace {

// The exit check of the calculation driver, once for the whole report; its
// message goes to a box, or in a batch mode to the batch error file.
bool hasexit(ReportContext& c) {
    Engine e = c.engine();
    // Zero ends both preparations with NoExit before they calculate or write anything.
    return checkentrance(e) != 0;
}

} // namespace

void calculatesums(ReportContext& c, int count) {
    // Lives until the function returns, so the chosen compound comes back however setsums ends.
    const KeptChoice kept(c.session.project, c.session.calc, *c.session.calcwindow);
    Engine e = c.engine();
    c.sums.setsums(e, count);
}

Prepared preparesums(ReportContext& c) {
    if (!hasexit(c)) return Prepared::NoExit;
    Project& project = c.session.project;
    const int count = c.host.compoundlistcount();
    // Asked before calculatesums, which may itself make the sums current.
    const bool calculates = !c.sums.current(project, count);
    calculatesums(c, count);
    // The stop flag counts only if this call had sums to calculate; one left by an earlier run
    // says nothing about sums that were already current.
    if (calculates && c.session.calc.stopflag != 0) {
        project.sumsvalid = 0;
        c.report().printline(stoppedline);
        return Prepared::Stopped;
    }
    return Prepared::Ready;
}

void stoppednote(Report& r, const std::string& note) { r.printwrapped("   " + note, Report::kWrapWidth, 5); }

void stoppedrow(Report& r, std::size_t width, long namecolumn, std::string_view name, long column,
                const std::string& note) {
    std::string line = lineimage(width);
    writecolumn(line, namecolumn, trimright(name));
    writecolumn(line, column, stoppedfigures);
    storeline(r, std::move(line));
    stoppednote(r, note);
}

void StoppedCompounds::stopped(std::string_view name) { names_.emplace_back(trimright(name)); }

void StoppedCompounds::leftout(Report& r, std::string_view what, std::string_view none) const {
    if (names_.empty()) return;
    // Since names_ is not empty here, this means that no compound had figures. Otherwise two
    // stopped names A and B give "The totals leave out A, B: their calculations stopped."
    if (!totals()) {
        r.printwrapped(std::string(none) + ": the calculation of every compound stopped.");
        return;
    }
    std::string list;
    for (const std::string& n : names_) list += (list.empty() ? "" : ", ") + n;
    r.printwrapped(std::string(what) + " leave out " + list +
                   (names_.size() == 1 ? ": its calculation stopped." : ": their calculations stopped."));
}

bool stoppedreport(Report& r, const Calc& calc, std::string_view instead) {
    if (!calc.resultsstopped()) return false;
    r.printwrapped(calc.stopnote);
    r.printline(instead);
    return true;
}

bool stalereport(Report& r, const Session& session) {
    if (resultsfresh(session.project, session.calc)) return false;
    r.printwrapped("These figures are of the last Update, not of the project as it stands: it changed since. "
                   "Update calculates them anew.");
    return true;
}

bool compoundstopped(ReportContext& c, StoppedCompounds* stopped) {
    if (!c.session.calc.resultsstopped()) return false;
    c.report().printwrapped(c.session.calc.stopnote);
    // The name is taken from the current compound, so this has to be called before another one is
    // calculated.
    if (stopped) stopped->stopped(c.session.calc.curcompound.name);
    return true;
}

Prepared percompoundruns(ReportContext& c, bool clearfirst,
                         const std::function<void(int position, const compoundsumrec& sums)>& row,
                         StoppedCompounds* stopped) {
    if (!hasexit(c)) return Prepared::NoExit;
    // The runs are the report's own: when it ends, the project and the
    // results are those of the last Update, not of the last compound run.
    KeptResults kept(c.session.project, c.session.calc, *c.session.calcwindow);
    Engine e = c.engine();
    const int count = c.host.compoundlistcount();
    // The position is also the index into the project's compounds, hence the second bound,
    // lastCompound.
    for (int i = 1; i <= count && i <= lastCompound; ++i) {
        if (c.session.project.compounds[static_cast<std::size_t>(i)].number <= 0) continue;
        if (clearfirst) clearhead(c.session.calc);
        calccompounds(e, i);
        // A raised stop flag ends the whole report, while a compound whose own calculation stopped
        // is only skipped below and the loop goes on.
        if (c.session.calc.stopflag != 0) {
            c.report().printline(stoppedline);
            return Prepared::Stopped;
        }
        // A compound whose calculation stopped has no figures: the report
        // says where it stopped in place of its row.
        if (compoundstopped(c, stopped)) continue;
        row(i, c.sums.findsums(e));
        if (stopped) stopped->figured();
    }
    return Prepared::Ready;
}

void updatefirst(ReportContext& c) {
    Engine e = c.engine();
    totalcalculate(e);
}

void calculatechosen(ReportContext& c, bool fresh) {
    const Calc& calc = c.session.calc;
    // A compound whose calculation stopped keeps its stop until Update: it
    // has no figures that a calculation of the project as it stands would
    // give otherwise.
    const bool current = !fresh || calc.resultsstopped() || resultsfresh(c.session.project, calc);
    if (calc.resultsof(calc.curcompound) && current) return;
    updatefirst(c);
}

void calculateselected(ReportContext& c) {
    Calc& calc = c.session.calc;
    // An index outside 1 to lastCompound is replaced in the session itself, so later readers see 1
    // too.
    if (calc.compoundindex < 1 || calc.compoundindex > lastCompound) calc.compoundindex = 1;
    const compoundrec& selected = c.session.project.compounds[static_cast<std::size_t>(calc.compoundindex)];
    // Set before the check, because Update works on the current compound.
    calc.curcompound = selected;
    if (calc.resultsof(selected)) return;
    updatefirst(c);
}

void closepages(Report& report) {
    report.printline("#");
    report.newpage(report.reportcount);
}

void hideprogress(ReportContext& c) {
    Engine e = c.engine();
    showprogress(e, -1);
}

void closereport(ReportContext& c, const Closing& how) {
    closepages(c.report());
    if (how.calculated) hideprogress(c);
    if (how.sheet1) c.host.showsheet(0);
    c.report().printdetails = 0;
    c.host.showreport();
}

std::optional<int> activeunit(ReportContext& c, NoUnitText text, bool zeroonly) {
    const double read = leadingnumber(c.host.activeunitcaption());
    // A caption that names no number of a unit reads as none.
    const int unit = std::isfinite(read) && std::fabs(read) < 32768 ? static_cast<int>(std::lround(read)) : 0;
    // With `zeroonly` a negative number passes and is returned; without it, -3 is refused like 0.
    if (zeroonly ? unit == 0 : unit < 1) {
        c.session.platform.messages.inform(text == NoUnitText::ClickOnUnit
                                               ? "There is no unit selected. Click the mouse on an unit."
                                               : "You need to select a unit by using your mouse to click on the unit");
        return std::nullopt;
    }
    return unit;
}

} // namespace tarven::reports
