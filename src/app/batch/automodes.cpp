#include "app/batch/automodes.h"

#include "app/calcrecords.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "engine/driver.h"
#include "exchange/sheetimports.h"
#include "exchange/sheetnetwork.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/unitbalance/unitbalance.h"
#include "session/compoundcommands.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarven {

namespace {

constexpr std::size_t kNameCut = 200;   // characters of the command line the name is taken from
constexpr std::size_t kNameStart = 5;   // the name's first character (the sixth)
constexpr int kGridWastes = sheetWasteColumns;         // the waste columns the batch tail fills

// One run of a batch mode: the session, its error lines and what the reports
// work on.
class BatchRun {
public:
    BatchRun(Session& s, platform::BatchMessageBoxes& errors, reports::ReportHost& host)
        : s_(s), errors_(errors), host_(host), sums_(s.compoundsums), records_(s) {}

    // Whether the run took a project to calculate.
    bool took = false;

    int autonamed() {
        s_.window.autonamemode = 1;
        if (!openerrors()) return 1;
        const std::optional<std::string> name = autoname(s_.commandline);
        if (!name || leavesworkfolder(s_.commandline)) return improper();
        const std::string base = s_.databases.workfolder + *name;
        if (!importsheets(base + ".unt", base + ".cmp", base + ".was", 1)) return 1;
        return tail(*name);
    }

    int automode() {
        if (!openerrors()) return 1;
        if (leavesworkfolder(s_.commandline)) return improper();
        const std::string& work = s_.databases.workfolder;
        if (!importsheets(work + "autounit.txt", work + "autocomp.txt", work + "autowast.txt", 0)) return 1;
        return tail("auto");
    }

    int agauto() {
        s_.window.batchmode = 1;
        if (!openerrors()) return 1;
        loadlast(s_, 1);
        const AgautoCommand command = parseagauto(s_.commandline, s_.databases.workfolder);
        s_.project.loadname = command.project;
        s_.project.loadbyname = 1;
        const long lines = errors_.lines();
        if (!cmdload(s_)) {
            // The load names its own problem; a silent failure gets a line here.
            if (errors_.lines() == lines)
                errors_.line("The project \"" + command.project + "\" could not be loaded; nothing was calculated.");
            return 1;
        }
        took = true;
        fillgrid();
        s_.setprojectcaption("Project agauto.txt");
        s_.mainview().defaultunit();
        s_.mainview().clearscr();

        reports::ReportContext c = context();
        if (reports::treatmentsummary2(c) != reports::Prepared::Ready) return 1;
        const std::string path = command.folder + "agauto.txt";
        // The file stays open while the unit balance is calculated.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            errors_.line("The output file \"" + path + "\" cannot be created.");
            return 1;
        }
        if (!writereport(out, path)) return 1;

        firstcompound();
        host_.displayupdate();
        Engine e = s_.engine();
        totalcalculate(e);
        s_.project.compoundchanged = 1;
        reports::unitmaterialbalance(c, records_);
        if (!writereport(out, path)) return 1;
        out.close();
        if (!out) {
            errors_.line("The output file \"" + path + "\" could not be written in full.");
            return 1;
        }
        return status();
    }

private:
    bool openerrors() {
        const std::string path = s_.databases.workfolder + "auto.err";
        before_ = errors_.lines();
        if (errors_.open(path)) return true;
        errors_.line("The batch error file \"" + path + "\" cannot be created.");
        return false;
    }

    int status() const { return errors_.lines() == before_ ? 0 : 1; }

    int improper() {
        errors_.line(std::string(improperNameLine));
        return 1;
    }

    reports::ReportContext context() { return reports::ReportContext{s_, host_, sums_}; }

    // One import: every problem a line; false when the sheet was not taken.
    bool imported(const exchange::ImportResult& r) {
        for (const std::string& m : r.messages()) errors_.line(m);
        return r.taken();
    }

    // The three sheets are taken together or not at all: each is read, so
    // that every refused line of all three is named, and when any is not
    // taken the project is put back as it was, and nothing is calculated,
    // written or saved. Sheets that make a network the calculation's design
    // check refuses are not taken either: each loose end is named with the
    // line and field of the units sheet that gave it.
    bool importsheets(const std::string& units, const std::string& compounds, const std::string& wastes, int flag) {
        exchange::ImportCheckpoint before(s_);
        const exchange::ImportResult unitsheet = exchange::importunitsheet(s_, units, flag);
        bool taken = imported(unitsheet);
        taken = imported(exchange::importcompoundsheet(s_, compounds, flag)) && taken;
        taken = imported(exchange::importwastesheet(s_, wastes, flag)) && taken;
        if (taken) {
            const std::vector<std::string> faults = exchange::sheetnetworkfaults(unitsheet, s_.project);
            for (const std::string& f : faults) errors_.line(f);
            if (faults.empty()) return true;
        }
        before.restore();
        errors_.line("Nothing of the sheets was taken: no result file was written and no project was saved.");
        return false;
    }

    // The waste grid rebuilt, with wastes 1 to 30 in their columns.
    void fillgrid() {
        rebuildwastegrid(s_);
        for (int w = 1; w <= kGridWastes; ++w) showwaste(s_.project, s_.mainview().grid(), w);
    }

    // Project compound 1 made current, when the list has entries.
    void firstcompound() {
        ListControl& list = s_.mainview().list3();
        if (list.count() == 0) return;
        list.select(0);
        list3click(s_);
        s_.calc.curcompound = s_.project.compounds[1];
        s_.setcompoundcaption(std::string(trimright(s_.calc.curcompound.name)));
        s_.calc.compoundindex = 1;
    }

    // The common tail of both "auto" modes.
    int tail(const std::string& project) {
        took = true;
        fillgrid();
        s_.setprojectcaption("Project " + project);
        s_.mainview().defaultunit();
        s_.mainview().clearscr();
        firstcompound();
        host_.displayupdate();
        s_.project.compoundchanged = 1;

        reports::ReportContext c = context();
        if (reports::treatmentsummary2(c) != reports::Prepared::Ready) return 1;
        if (!reports::autosummary(c)) return 1;
        const long lines = errors_.lines();
        if (!saveproject(s_, s_.databases.workfolder + project)) {
            // The save names its own problem; a silent failure gets a line here.
            if (errors_.lines() == lines)
                errors_.line("The project could not be saved as \"" + s_.databases.workfolder + project + "\".");
            return 1;
        }
        return status();
    }

    // Report lines 1 to reportcount, one per line.
    bool writereport(std::ofstream& out, const std::string& path) {
        const Report& r = s_.report;
        for (long i = 1; i <= r.reportcount; ++i) out << r.line(i) << "\r\n";
        out.flush();
        if (out) return true;
        errors_.line("The output file \"" + path + "\" could not be written.");
        return false;
    }

    Session& s_;
    platform::BatchMessageBoxes& errors_;
    reports::ReportHost& host_;
    reports::EngineSums sums_;
    app::CalcBalanceRecords records_;
    long before_ = 0;
};

} // namespace

std::optional<std::string> autoname(std::string_view commandline) {
    const std::size_t p = commandline.find(']', kNameStart);
    if (p == std::string_view::npos) return std::nullopt;
    // The name ends at the 200th character when the "]" lies beyond it.
    const std::string_view cut = commandline.substr(0, kNameCut);
    return std::string(cut.substr(kNameStart, p - kNameStart));
}

bool leavesworkfolder(std::string_view commandline) {
    return commandline.find('/') != std::string_view::npos || commandline.find("..") != std::string_view::npos;
}

AgautoCommand parseagauto(std::string_view commandline, const std::string& workfolder) {
    const std::string line = std::string(commandline) + std::string(12, ' ');
    const std::string_view text(line);
    const std::string_view rest = text.size() > 2 ? text.substr(2) : std::string_view();
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return {std::string(trimright(rest)), workfolder};
    const std::string_view project = bar > 2 ? text.substr(2, bar - 2) : std::string_view();
    return {std::string(trimright(project)), std::string(trimends(text.substr(bar + 1)))};
}

int runbatchmode(Session& s, platform::BatchMessageBoxes& errors, reports::ReportHost* host, bool* took) {
    std::unique_ptr<BatchReportHost> own;
    if (!host) {
        own = std::make_unique<BatchReportHost>(s);
        host = own.get();
    }
    s.batchlog = [&errors](const std::string& line) { errors.line(line); };
    // The whole mode is one action: a message of its calculations is
    // written to auto.err once.
    const UserAction action(s.calc);
    BatchRun run(s, errors, *host);
    int status = 1;
    switch (commandmode(s.commandline)) {
    case CommandMode::AutoNamed: status = run.autonamed(); break;
    case CommandMode::Auto: status = run.automode(); break;
    case CommandMode::Agauto: status = run.agauto(); break;
    default: errors.line("The command line \"" + s.commandline + "\" names no unattended mode.");
    }
    if (took) *took = run.took;
    return status;
}

} // namespace tarven
