#include "exchange/sewerrun.h"

#include "core/fixedrec.h"
#include "exchange/sewerinputs.h"
#include "platform/process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace tarven::exchange {

namespace {

namespace fs = std::filesystem;

constexpr const char* isblHeading = "Inside the battery limit input file";
constexpr const char* trnkHeading = "Outside the battery limit input file";
constexpr const char* isblOutHeading = "Quorvane CALCULATIONS:Inside the battery limit";
constexpr const char* trnkOutHeading = "Quorvane CALCULATIONS:Outside the battery limit";
// How often the run looks at the script while it waits.
constexpr std::chrono::milliseconds pollInterval{25};

std::optional<std::string> readtext(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string templatetext(const std::string& path) {
    auto text = readtext(path);
    if (!text) throw SewerExchangeError("the template " + path + " cannot be read");
    return *text;
}

void writeinput(const std::string& path, const std::string& text) {
    std::string why;
    if (!writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &why))
        throw SewerExchangeError(path + " cannot be written (" + why + ")");
}

// Quorstuf.txt is opened (created when missing) and closed; a data folder
// that cannot take it does not stop the run.
void touchquorstuf(const std::string& datafolder) {
    if (std::FILE* f = std::fopen((datafolder + "Quorstuf.txt").c_str(), "ab")) std::fclose(f);
}

void fail(Session& s, SewerRunResult& r, SewerRunEnd end, const std::string& why) {
    r.end = end;
    r.why = why;
    s.platform.messages.show(platform::MessageRequest{std::string(sewerErrorText) + "\n" + why, "TARVEN",
                                                      platform::Buttons::Ok, platform::Answer::Ok,
                                                      platform::Icon::Exclamation});
}

void closereport(Session& s, const std::function<void()>& showreport) {
    s.report.printline("#");
    s.report.newpage(s.report.reportcount);
    if (showreport) showreport();
}

} // namespace

void quorheading(Session& s) {
    Report& r = s.report;
    r.reportcount = 0;
    r.printline("         Quorvane Outside Battery Run  " + platform::datetext(s.platform.clock.now()));
    r.printline("  " + padded(s.project.sysdesc.maintitle.str(), 40) + "   " + padded(s.calc.curcompound.name, 40));
    r.printline(std::string("  "));
    r.pagetable() = "3";
}

void quorsection(Report& r, const std::string& heading, const std::string& path) {
    const std::string rule(80, '_');
    r.printline(rule);
    r.printline(std::string());
    r.printline(heading);
    r.printline(std::string());
    r.printline(rule);
    if (auto text = readtext(path)) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            r.printline(line);
        }
    } else {
        r.printline(path + " is not there or cannot be read.");
    }
    r.printline("@NEW PAGE");
}

void writesewerinputs(Session& s) {
    const std::string& work = s.databases.workfolder;
    if (s.calc.compoundindex == 0) s.calc.compoundindex = 1;
    const int index = s.calc.compoundindex;
    if (index < 1 || index > lastCompound)
        throw SewerExchangeError("the compound index " + std::to_string(index) + " names no project compound");
    s.calc.curcompound = s.project.compounds[index];
    const SewerCompound c = sewercompound(s.calc.curcompound, index, s.project, s.report);
    // Both texts are complete before either file is written.
    const std::string isbl = isblinput(s.project, c, templatetext(work + "isbl.fin"));
    const std::string trnk = trnkinput(s.project, c, templatetext(work + "trnk.fin"));
    writeinput(work + "isbl.in", isbl);
    writeinput(work + "trnk.in", trnk);
}

SewerRunResult cmdquorvane(Session& s, SewerRunWait& wait, const std::function<void()>& showreport,
                           std::chrono::milliseconds limit) {
    SewerRunResult result;
    touchquorstuf(s.databases.datafolder);
    const std::string& work = s.databases.workfolder;
    try {
        writesewerinputs(s);
    } catch (const SewerExchangeError& e) {
        fail(s, result, SewerRunEnd::Failed, e.what());
        return result;
    }

    // Only what this run writes may be shown as its output.
    for (const char* name : {"isbl.out", "trnk.out"}) {
        std::error_code ec;
        fs::remove(work + name, ec);
        if (ec) {
            fail(s, result, SewerRunEnd::Failed, work + name + " from an earlier run cannot be deleted (" + ec.message() + ")");
            return result;
        }
    }

    platform::ChildProcess script;
    platform::ProcessStart start;
    start.program = "/bin/sh";
    start.arguments = {s.databases.datafolder + sewerScriptName};
    start.workingFolder = work;
    start.environment = {"TARVEN_APPFOLDER=" + s.databases.appfolder};
    std::string why;
    if (!script.start(start, &why)) {
        fail(s, result, SewerRunEnd::Failed, "the command script cannot be started: " + why);
        return result;
    }

    using clock = std::chrono::steady_clock;
    const auto begun = clock::now();
    const int limitseconds = static_cast<int>(std::chrono::ceil<std::chrono::seconds>(limit).count());
    wait.begin(sewerWaitText, limitseconds);
    std::optional<SewerRunEnd> stopped;
    while (script.running()) {
        s.platform.events.giveTurn();
        if (wait.cancelled()) {
            stopped = SewerRunEnd::Cancelled;
            break;
        }
        const auto elapsed = clock::now() - begun;
        if (elapsed >= limit) {
            stopped = SewerRunEnd::TimedOut;
            break;
        }
        wait.progress(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
        std::this_thread::sleep_for(pollInterval);
    }
    if (stopped) script.stopgroup();
    wait.done();
    if (stopped == SewerRunEnd::Cancelled) {
        fail(s, result, *stopped, "The run was cancelled; the models were stopped.");
        return result;
    }
    if (stopped == SewerRunEnd::TimedOut) {
        fail(s, result, *stopped,
             "The models did not finish within " + std::to_string(limitseconds) + " seconds and were stopped.");
        return result;
    }
    for (const char* name : {"isbl.out", "trnk.out"}) {
        if (!fs::exists(work + name)) {
            fail(s, result, SewerRunEnd::Failed,
                 "The models ended without writing " + work + name + " (the command script ended with status " +
                     std::to_string(script.exitstatus()) + ").");
            return result;
        }
    }

    quorheading(s);
    quorsection(s.report, isblHeading, work + "isbl.in");
    quorsection(s.report, trnkHeading, work + "trnk.in");
    quorsection(s.report, isblOutHeading, work + "isbl.out");
    quorsection(s.report, trnkOutHeading, work + "trnk.out");
    closereport(s, showreport);
    result.end = SewerRunEnd::Shown;
    return result;
}

void cmdviewquor(Session& s, const std::function<void()>& showreport) {
    const std::string& work = s.databases.workfolder;
    quorheading(s);
    quorsection(s.report, isblOutHeading, work + "isbl.out");
    quorsection(s.report, trnkOutHeading, work + "trnk.out");
    closereport(s, showreport);
}

} // namespace tarven::exchange
