#include "reports/summaries/databasescans.h"

#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/keptresults.h"
#include "engine/sums.h"
#include "estimation/estimationchain.h"
#include "platform/filechoice.h"
#include "properties/cas.h"
#include "properties/compoundlist.h"
#include "reports/summaries/emissionsummaries.h"
#include "session/compoundestimates.h"
#include "session/scanrun.h"
#include "session/session.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tarven::reports {

namespace {

std::string castext(const compoundrec& compound) {
    std::string text, packed = compound.cas;
    casconvert(1, text, packed);
    return text;
}

// The heading lines both scans begin with: the title with the date and the
// time, the project title and the project label.
void scanheadings(ReportContext& c, const std::string& title) {
    Session& s = c.session;
    countedopening(s.report, "");
    s.report.printline(title + reportdate(s.platform) + "   " + reporttime(s.platform));
    s.report.printline(s.project.sysdesc.maintitle.str());
    s.report.printline(c.host.projectcaption());
}

// "  line <n> "<item>": ", the start of a line that tells a list item left
// out of a scan.
std::string listitemtext(long line, const std::string& item) {
    return "  line " + std::to_string(line) + " \"" + item + "\": ";
}

// The heading lines that say what the list scan calculates with.
constexpr const char* scannote[] = {
    "Each compound is calculated with its database record (missing values estimated),",
    "not with the project's record of it: its figures may differ from the project's reports."};

bool hasexit(ReportContext& c) {
    Engine e = c.engine();
    return checkentrance(e) != 0;
}

} // namespace

void emissionfactors(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    // Not inside another listing or calculation; without an exit no compound
    // can be calculated: one message, no report.
    if (!runfree(s) || !hasexit(c)) return;
    scanheadings(c, "YYY EMISSION FACTORS REPORT ");
    r.printline("COMPOUND                                  Air loss    Fractions based on inlet waste");
    r.printline("                                          fe total        fe         fe      fbio  ");
    r.printline("                                                      collection treatment  removal     CAS");

    {
        // Project compound 1 is the working entry of the scan, which starts
        // from its Update: the project, the compound chosen, its results and
        // its label are put back on every way out.
        KeptResults kept(s.project, s.calc, *s.calcwindow);
        s.calc.compoundindex = 1;
        updatefirst(c);
        Engine e = c.engine();
        const ScanStart start(e);
        const FigureMask total("#.####"), share("   #.####"), removal(" #.####");
        const long last = s.databases.compounds.recordCount();
        ScanRun run(s, 1);
        run.total(last);
        for (long n = 2; n <= last; ++n) {
            if (!run.step(n)) break;
            s.databases.compounds.readMaster(n, s.calc.curcompound);
            if (blankrecord(s.calc.curcompound)) continue;
            std::int16_t hascode = 0;
            std::string note;
            autopropsnote(s, hascode, note);
            const std::string cas = castext(s.calc.curcompound);
            s.project.compounds[1] = s.calc.curcompound;
            const compoundrec& k = s.project.compounds[1];
            if (trimends(k.name).empty() || !(k.mw > 0)) continue;
            calccompounds(e, 1);
            if (run.stopped()) break;
            if (compoundstopped(c)) continue;
            const compoundsumrec sums = c.sums.findsums(e);
            std::string line = lineimage(100);
            writecolumn(line, 1, maskfigure(k.number, "####"));
            writecolumn(line, 6, trimright(k.name));
            writecolumn(line, 46, total.apply(sums.sumEmis));
            writecolumn(line, 56, share.apply(sums.sumcollect));
            // What collection does not emit of the whole: a compound emitted
            // only in collection leaves rounding noise, shown as 0.
            writecolumn(line, 66, share.apply(static_cast<float>(settled(sums.sumEmis - sums.sumcollect, 0.00005))));
            writecolumn(line, 76, removal.apply(sums.sumRemov));
            writecolumn(line, 85, cas);
            writecolumn(line, 98, maskfigure(hascode, "#"));
            r.printline(line + note);
        }
        if (run.stopped()) r.printline(stoppedline);
    }
    closereport(c, Closing{true, true});
}

void compoundlistscan(ReportContext& c) {
    Session& s = c.session;
    platform::FileDialogRequest q;
    q.defaultExtension = "css";
    q.filter = "Data set files (*.css)|*.css";
    q.initialName = "*.css";
    q.title = "Open for list scan";
    q.confirmOverwrite = false;
    const auto chosen = platform::choosefile(s.platform.files, q);
    if (!chosen) return;
    const std::string& path = *chosen;
    if (!s.platform.messages.confirm("You may load the file " + path +
                                         " if you continue.  The current waste compound set will be erased and "
                                         "updated with the new compound set.",
                                     "Load Compound File"))
        return;
    Bytes bytes;
    std::string error;
    if (!readWholeFile(path, bytes, &error)) {
        s.platform.messages.inform("The list file " + path + " could not be read: " + error, "Open for list scan",
                                   platform::Icon::Exclamation);
        return;
    }
    if (!runfree(s) || !hasexit(c)) return;

    Report& r = s.report;
    scanheadings(c, "WASTEWATER TREATMENT SUMMARY  ");
    // The scan runs each listed compound with its database record, not
    // with the project's own record of it: a user reading both reports of
    // one compound learns why their figures may differ.
    for (const char* note : scannote) r.printline(note);
    r.printline("                                                     ________ Fraction____________");
    r.printcols(1, " \tCAS", 35, "COMPOUND", 53, "  Air", 62, " Removal", 70, " Exit ", 78, "Adsorb\terror");

    {
        // Project compound 1 is the working entry of the scan: the project
        // and the results are put back on every way out.
        KeptResults kept(s.project, s.calc, *s.calcwindow);
        Engine e = c.engine();
        const ScanStart start(e);
        const CssNumbers list = parseCss(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const FigureMask air(" #.#####"), removal("  #.###"), exit(" #.####"), sorbed("#.####"), rest("   #.####");
        const long last = s.databases.compounds.recordCount();
        bool any = false;
        // The items left out, with their lines and why, told after the table
        // in the order of the lines.
        std::vector<std::pair<long, std::string>> leftout;
        for (const CssItem& item : list.rejected)
            leftout.emplace_back(item.line, listitemtext(item.line, item.text) + "not a record number");
        ScanRun run(s, 1);
        run.total(static_cast<long>(list.numbers.size()));
        long position = 0;
        for (const long n : list.numbers) {
            const long listline = list.lines[static_cast<std::size_t>(position)];
            if (!run.step(++position)) break;
            if (n <= 0) continue;
            if (n > last) {
                // A blank record would sum what the previous compound left.
                any = true;
                r.printcols(1, "  \t", 15, "compound" + numtext(n) + " is not in the compound database");
                continue;
            }
            compoundrec& cur = s.calc.curcompound;
            s.databases.compounds.readMaster(n, cur);
            // A record that holds no compound is not calculated.
            if (blankrecord(cur)) {
                const std::string name(trimright(cur.name));
                leftout.emplace_back(listline, listitemtext(listline, std::to_string(n)) + "record " +
                                                   std::to_string(n) +
                                                   (name.empty() ? " holds no compound"
                                                                 : " holds only the name \"" + name + "\""));
                continue;
            }
            any = true;
            const std::string cas = castext(cur);
            const bool hadhenry = cur.hl != 0;
            // The estimates stay in the working record: no project compound
            // receives them, whatever compound the windows last edited.
            std::int16_t hascode = 0;
            EstimationContext ctx = estimationcontext(s);
            autoprops(ctx, s.project, 0, s.compoundestimates.windows, hascode);
            std::string marker = "1 ";
            if (!hadhenry && hascode == 0) {
                compoundrec extended;
                // A value the extended record does not hold keeps the estimate.
                if (s.databases.compounds.readExtended(n, extended) && extended.number > 0 && extended.hl != 0) {
                    marker = "2*";
                    for (float compoundrec::*f : {&compoundrec::hl, &compoundrec::k1, &compoundrec::kmax,
                                                  &compoundrec::logkow, &compoundrec::vp25, &compoundrec::solubility})
                        if (extended.*f != 0) cur.*f = extended.*f;
                }
            }
            s.project.compounds[1] = cur;
            calccompounds(e, 1);
            if (run.stopped()) break;
            if (compoundstopped(c)) continue;
            const compoundsumrec sums = c.sums.findsums(e);
            // The shares of summary I's row: what control devices take is
            // removal, the sorbed share stands beside the dissolved exit
            // share, the kept share has a line of its own under the row, and
            // the error is what they all leave of 1.
            const rowshares shares = rowsharesof(sums);
            r.printcols(1, marker + " \t" + cas, 15, std::string(trimright(cur.name)), 53, air.apply(shares.air), 62,
                        removal.apply(shares.removal), 70,
                        exit.apply(static_cast<float>(settled(shares.exit, 0.00005))), 78,
                        sorbed.apply(shares.adsorbed) + "\t" +
                            rest.apply(static_cast<float>(settled(shares.error, 0.00005))));
            keptline(r, 70, exit, shares.kept);
        }
        if (run.stopped()) r.printline(stoppedline);
        else if (!any) r.printline("The list file names no compound.");
        if (!leftout.empty()) {
            std::stable_sort(leftout.begin(), leftout.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            r.printline("List lines left out:");
            for (const auto& [line, text] : leftout) r.printline(text);
        }
    }
    r.printline(rule(50));
    closereport(c, Closing{true, true});
}

} // namespace tarven::reports
