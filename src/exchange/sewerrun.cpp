#include "exchange/sewerrun.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/keptresults.h"
#include "engine/routing.h"
#include "engine/wastecodes.h"
#include "engine/water.h"
#include "exchange/sewerinputs.h"
#include "session/projectcommands.h"
#include "platform/process.h"
#include "treatment/stripper.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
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

// The work folder's record of the runs: which run wrote the output files
// that are there, and the last run when it wrote none. One line per entry,
// its fields separated by tabs.
struct RunRecord {
    struct Output {
        std::string when, project, compound;
    };
    struct NoOutput {
        std::string when, compound, why;
    };
    std::optional<Output> output;     // the run the output files come from
    std::optional<NoOutput> nooutput; // the last run, when it wrote no output
    std::vector<TrnkBranch> branches; // the output run's TRNK branches
};

constexpr const char* outputEntry = "output";
constexpr const char* noOutputEntry = "no output";
constexpr const char* branchEntry = "branch";

std::string recordfield(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return std::string(trimends(text));
}

RunRecord readrecord(const std::string& work) {
    RunRecord r;
    const auto text = readtext(work + sewerRunRecordName);
    if (!text) return r;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // An entry is four fields: its kind and three texts.
        if (std::count(line.begin(), line.end(), '\t') != 3) continue;
        std::array<std::string, 5> f;
        splittabs(line, f);
        if (f[1] == outputEntry) r.output = RunRecord::Output{f[2], f[3], f[4]};
        if (f[1] == noOutputEntry) r.nooutput = RunRecord::NoOutput{f[2], f[3], f[4]};
        if (f[1] == branchEntry) {
            const std::optional<double> branch = wholenumber(f[2]), unit = wholenumber(f[3]);
            if (branch && unit && *branch >= 1 && *branch <= trnkBranchCapacity && *unit >= 1 && *unit <= maxUnits)
                r.branches.push_back(TrnkBranch{static_cast<int>(*branch), static_cast<int>(*unit), f[4]});
        }
    }
    // Branches only stand for the run whose output is there.
    if (!r.output) r.branches.clear();
    return r;
}

// A record that cannot be written leaves none: the viewer then names no run
// rather than a wrong one.
void writerecord(const std::string& work, const RunRecord& r) {
    std::string text;
    if (r.output)
        text += std::string(outputEntry) + "\t" + recordfield(r.output->when) + "\t" + recordfield(r.output->project) +
                "\t" + recordfield(r.output->compound) + "\n";
    if (r.nooutput)
        text += std::string(noOutputEntry) + "\t" + recordfield(r.nooutput->when) + "\t" +
                recordfield(r.nooutput->compound) + "\t" + recordfield(r.nooutput->why) + "\n";
    if (r.output)
        for (const TrnkBranch& b : r.branches)
            text += std::string(branchEntry) + "\t" + std::to_string(b.branch) + "\t" + std::to_string(b.unit) + "\t" +
                    recordfield(b.unitname) + "\n";
    const std::string path = work + sewerRunRecordName;
    if (!writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        std::error_code ec;
        fs::remove(path, ec);
    }
}

std::string compoundname(const Session& s) { return std::string(trimright(s.calc.curcompound.name)); }

// The run ends without output: the record says so, and keeps naming the run
// whose output files are still there.
void recordnooutput(Session& s, const std::string& when, const std::string& why) {
    const std::string& work = s.databases.workfolder;
    RunRecord r = readrecord(work);
    r.nooutput = RunRecord::NoOutput{when, compoundname(s), why};
    writerecord(work, r);
}

// The branch number TRNK's stop line names ("Diameter too small for
// prescribed flowrate in      branch number 4"), 0 for any other line.
int stoppedbranch(const std::string& line) {
    if (line.find("Diameter too small for prescribed flowrate in") == std::string::npos) return 0;
    const std::size_t at = line.find("branch number");
    if (at == std::string::npos) return 0;
    const std::optional<double> n = wholenumber(line.substr(at + std::string("branch number").size()));
    return n && *n >= 1 && *n <= trnkBranchCapacity && *n == std::floor(*n) ? static_cast<int>(*n) : 0;
}

// Below TRNK's stop on a branch: the unit that branch was in the run.
void namebranch(Report& r, const std::string& line, const std::vector<TrnkBranch>& branches) {
    const int n = stoppedbranch(line);
    if (n == 0) return;
    for (const TrnkBranch& b : branches)
        if (b.branch == n) {
            r.printline("  Branch " + std::to_string(n) + " is " + b.unitname +
                        ", which the exchange handed to TRNK as a gravity pipe.");
            return;
        }
}

void heading(Session& s, const std::string& title, const std::string& compound) {
    Report& r = s.report;
    r.reportcount = 0;
    r.printline("         Quorvane Outside Battery Run  " + platform::datetext(s.platform.clock.now()));
    r.printline("  " + padded(title, 40) + "   " + padded(compound, 40));
    r.printline(std::string("  "));
    r.pagetable() = "3";
}

} // namespace

void quorheading(Session& s) { heading(s, s.project.sysdesc.maintitle.str(), s.calc.curcompound.name); }

std::vector<TrnkBranch> trnkbranches(const Session& s, const std::vector<SewerInflow>& inflows) {
    std::vector<TrnkBranch> out;
    const SewerNetwork n = sewernetwork(s.project, 2, inflows);
    for (std::size_t k = 0; k < n.branches.size(); ++k) {
        const int u = n.branches[k];
        const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
        std::string named = "unit " + std::to_string(u) + " \"" + std::string(trimright(unit.name.str())) + "\"";
        const std::string type(trimright(unittypename(s.window.unittypes, s.databases.params, unit.type)));
        if (!type.empty()) named += " (" + type + ")";
        const bool pumped = unit.type == pressureConduitType || unit.type == liftStationType;
        out.push_back(TrnkBranch{static_cast<int>(k) + 1, u, named, pumped});
    }
    for (int u : n.inlets) {
        const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
        out.push_back(TrnkBranch{n.inletof(u), u,
                                 "the inlet of the water entering unit " + std::to_string(u) + " \"" +
                                     std::string(trimright(unit.name.str())) + "\"",
                                 false});
    }
    return out;
}

std::string pumpedbranchestext(const std::vector<TrnkBranch>& branches) {
    std::vector<const TrnkBranch*> pumped;
    for (const TrnkBranch& b : branches)
        if (b.pumped) pumped.push_back(&b);
    if (pumped.empty()) return {};
    std::string out = "TRNK takes every line of sheet 2 as a gravity pipe of its diameter, length and slope; it is "
                      "handed these pumped units as gravity pipes: ";
    for (std::size_t k = 0; k < pumped.size(); ++k)
        out += (k == 0 ? "" : k + 1 == pumped.size() ? " and " : ", ") + pumped[k]->unitname + " as branch " +
               std::to_string(pumped[k]->branch);
    return out + ".";
}

void quorsection(Report& r, const std::string& heading, const std::string& path,
                 const std::vector<TrnkBranch>& branches) {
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
            namebranch(r, line, branches);
        }
    } else {
        r.printline(path + " is not there or cannot be read.");
    }
    r.printline("@NEW PAGE");
}

namespace {

std::string unitcalled(const Project& p, int u) {
    return "unit " + std::to_string(u) + " \"" + std::string(trimright(p.units[static_cast<std::size_t>(u)].name.str())) +
           "\"";
}

// The temperature (C) of the water each unit passes on, as the project
// holds it: a collection unit's is the mix, by flow, of the waters that
// enter it (its inlet wastes but gas streams, its own flow beyond them at
// its temperature field, and what the units upstream pass on to it, at the
// flows of the calculation); a treatment unit's is its water temperature
// field, a steam stripper's that of the treated water as its column works
// it out from its fields, a flow diversion's that of the unit it takes from.
// None where a unit keeps no water temperature. Water that goes round back
// to a unit (a recycle) is left out of its mix; a collection unit that
// takes no water is at its own field.
class OutflowTemperatures {
public:
    explicit OutflowTemperatures(Session& s) : s_(s), upstream_(static_cast<std::size_t>(maxUnits) + 1) {
        const Project& p = s.project;
        for (int k = 1; k <= std::min<int>(p.unitcount, maxUnits); ++k)
            if (inuse(p, k) && p.units[static_cast<std::size_t>(k)].type != ventLinkType)
                if (const int t = nextunit(p, k)) upstream_[static_cast<std::size_t>(t)].push_back(k);
    }

    std::optional<double> of(int u) {
        if (!inuse(s_.project, u)) return std::nullopt;
        if (const auto known = done_.find(u); known != done_.end()) return known->second;
        if (!open_.insert(u).second) return std::nullopt; // a loop of water back to u
        const std::optional<double> t = work(u);
        open_.erase(u);
        done_[u] = t;
        return t;
    }

private:
    static constexpr int ventLinkType = 16;
    static constexpr int stripperType = 19;

    std::optional<double> work(int u) {
        const unitrec& unit = s_.project.units[static_cast<std::size_t>(u)];
        if (isdiversion(unit.type)) return of(unit.startunit);
        if (unitfieldrange(unit.type, "temp") == FieldRange::WaterTemperature) return within(u);
        if (unitfieldrange(unit.type, "leng") == FieldRange::WaterTemperature) return unit.leng;
        if (unit.type == stripperType) {
            Engine e = s_.engine();
            return strippercolumn(e, u).exit;
        }
        return std::nullopt;
    }

    double within(int u) {
        const Project& p = s_.project;
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        double flow = 0, heat = 0, wastes = 0;
        for (int w : {static_cast<int>(unit.waste), static_cast<int>(unit.waste2), static_cast<int>(unit.waste3)}) {
            if (w < 1 || w > lastWaste) continue;
            const wasterec& r = p.wastes[static_cast<std::size_t>(w)];
            if (isgaswaste(r)) continue;
            wastes += r.flow;
            heat += static_cast<double>(r.flow) * r.temp;
        }
        flow = wastes;
        if (const double own = inletwaterflow(p, u); own > wastes) {
            heat += (own - wastes) * unit.temp;
            flow = own;
        }
        for (int k : upstream_[static_cast<std::size_t>(u)]) {
            const double q = p.units[static_cast<std::size_t>(k)].wflow;
            const std::optional<double> t = of(k);
            if (!(q > 0) || !t) continue;
            heat += q * *t;
            flow += q;
        }
        return flow > 0 ? heat / flow : unit.temp;
    }

    Session& s_;
    std::vector<std::vector<int>> upstream_;
    std::map<int, std::optional<double>> done_;
    std::set<int> open_;
};

// The waters that units off the sewers of sheets 1 and 2 bring into their
// lines: what a calculation of the current compound gives each to pass on
// along its end unit (its water and the compound's load in it). The
// calculation is the exchange's own: the project, the results and the
// compound chosen are as they were after it. `notes` get a sentence for
// each, naming its file.
std::vector<SewerInflow> sewerinflows(Session& s, std::vector<std::string>& notes) {
    struct Feed {
        int sheet;
        SewerFeed feed;
        double flow = 0, load = 0; // L/s, g/s
        std::optional<double> temp; // C
    };
    std::vector<Feed> feeds;
    for (int sheet : {1, 2})
        for (const SewerFeed& f : sewerfeeds(s.project, sheet)) feeds.push_back({sheet, f, 0, 0, std::nullopt});
    if (feeds.empty()) return {};
    const std::string compound(trimright(s.calc.curcompound.name));
    const std::string first = unitcalled(s.project, feeds.front().feed.from) + ", whose water enters " +
                              unitcalled(s.project, feeds.front().feed.into) + " of the sewer on sheet " +
                              std::to_string(feeds.front().sheet);
    if (const std::string why = networkproblem(s.project); !why.empty())
        throw SewerExchangeError("the water that units off the sewer bring into it (" + first +
                                 ") is known from a calculation of the plant only, and the plant cannot be "
                                 "calculated: " + std::string(trimends(why)));
    std::string stopped;
    {
        KeptResults kept(s.project, s.calc, *s.calcwindow);
        Engine e = s.engine();
        totalcalculate(e);
        if (s.calc.resultstate != Calc::Results::Complete || !s.calc.resultsof(s.calc.curcompound))
            stopped = s.calc.stopnote.empty() ? std::string("the calculation of " + compound + " did not complete")
                                              : std::string(trimends(s.calc.stopnote));
        else {
            OutflowTemperatures temperatures(s);
            for (Feed& f : feeds) {
                f.flow = s.project.units[static_cast<std::size_t>(f.feed.from)].wflow;
                f.load = s.calc.unitresults[static_cast<std::size_t>(f.feed.from)].cout;
                f.temp = temperatures.of(f.feed.from);
            }
        }
    }
    s.calcwindow->displayupdate();
    if (!stopped.empty())
        throw SewerExchangeError("the water that units off the sewer bring into it (" + first +
                                 ") is known from a calculation of the plant only, and that of " + compound +
                                 " gave none: " + stopped);
    std::vector<SewerInflow> out;
    for (const Feed& f : feeds) {
        const std::string file = f.sheet == 1 ? "isbl.in: " : "trnk.in: ";
        const std::string from = unitcalled(s.project, f.feed.from), into = unitcalled(s.project, f.feed.into);
        if (!(f.flow > 0) && !(f.load > 0)) continue;
        if (!(f.flow > 0) || !std::isfinite(f.flow) || !std::isfinite(f.load))
            throw SewerExchangeError(from + " passes " + shortesttext(f.load) + " g/s of " + compound + " on to " +
                                     into + " in " + shortesttext(f.flow) + " L/s of water, which the sewer models "
                                     "cannot take as a concentration, so the sewer was not exported");
        SewerInflow in{f.feed.from, f.feed.into, f.flow, 0, f.load / f.flow * 1000};
        const std::string carried = from + " brings " + shortesttext(static_cast<float>(f.flow)) + " L/s with " +
                                    shortesttext(static_cast<float>(in.conc)) + " mg/L of " + compound + " into " +
                                    into + ", as the plant's calculation of " + compound + " gives it";
        if (const std::optional<double> t = f.temp) {
            in.temp = *t;
            notes.push_back(file + carried + ", at " + shortesttext(static_cast<float>(in.temp)) + " C.");
        } else {
            in.temp = s.project.units[static_cast<std::size_t>(f.feed.into)].temp;
            notes.push_back(file + carried + "; " + from + " keeps no water temperature, so the water enters at " +
                            into + "'s " + shortesttext(static_cast<float>(in.temp)) + " C.");
        }
        out.push_back(in);
    }
    return out;
}

} // namespace

std::vector<std::string> writesewerinputs(Session& s, std::vector<SewerInflow>* entering) {
    const std::string& work = s.databases.workfolder;
    if (s.calc.compoundindex == 0) s.calc.compoundindex = 1;
    const int index = s.calc.compoundindex;
    if (index < 1 || index > lastCompound)
        throw SewerExchangeError("the compound index " + std::to_string(index) + " names no project compound");
    s.calc.curcompound = s.project.compounds[index];
    const SewerCompound c = sewercompound(s.calc.curcompound, index, s.project, s.report);
    // Both texts are complete before either file is written.
    std::vector<std::string> notes, isblnotes, trnknotes;
    const std::vector<SewerInflow> inflows = sewerinflows(s, notes);
    const std::string isbl = isblinput(s.project, c, templatetext(work + "isbl.fin"), &isblnotes, inflows);
    const std::string trnk = trnkinput(s.project, c, templatetext(work + "trnk.fin"), &trnknotes, inflows);
    writeinput(work + "isbl.in", isbl);
    writeinput(work + "trnk.in", trnk);
    if (entering) *entering = inflows;
    for (const std::string& n : isblnotes) notes.push_back("isbl.in: " + n + ".");
    for (const std::string& n : trnknotes) notes.push_back("trnk.in: " + n + ".");
    return notes;
}

std::string trnkreportproblem(const std::string& text) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!trimends(line).empty()) lines.push_back(std::string(trimends(line)));
        }
    }
    const auto has = [&lines](const char* what) {
        return std::any_of(lines.begin(), lines.end(),
                           [what](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    const bool whole = has("Network water flows (L/s)") && has("Network temperatures (C)") &&
                       has("Network air flows (L/s)") && has("Total network emissions") && lines.size() >= 2 &&
                       lines.back() == std::string(47, '-') &&
                       lines[lines.size() - 2].find("Stripping Efficiency") != std::string::npos;
    if (whole) return {};
    if (lines.empty()) return "TRNK wrote an empty trnk.out";
    // A stopped run's trnk.out holds TRNK's message and nothing else.
    if (!has("Network water flows (L/s)")) {
        std::string message;
        for (const std::string& l : lines) message += (message.empty() ? "" : " ") + l;
        return message;
    }
    return "TRNK's report in trnk.out ends before its emission totals (at \"" + lines.back() + "\")";
}

SewerRunResult cmdquorvane(Session& s, SewerRunWait& wait, const std::function<void()>& showreport,
                           std::chrono::milliseconds limit) {
    SewerRunResult result;
    touchquorstuf(s.databases.datafolder);
    const std::string& work = s.databases.workfolder;
    const std::string when = shortdatetime(s.platform.clock.now());
    // A run that ends without output says why in the record of the runs
    // before the message box, so the viewer never passes an earlier run's
    // output off as this one's.
    const auto nooutput = [&](SewerRunEnd end, const std::string& why) {
        recordnooutput(s, when, why);
        fail(s, result, end, why);
        return result;
    };
    std::vector<TrnkBranch> branches;
    try {
        std::vector<SewerInflow> inflows;
        result.notes = writesewerinputs(s, &inflows);
        branches = trnkbranches(s, inflows);
    } catch (const SewerExchangeError& e) {
        return nooutput(SewerRunEnd::Failed, e.what());
    }

    // Only what this run writes may be shown as its output.
    const auto removeoutputs = [&]() -> std::string {
        for (const char* name : {"isbl.out", "trnk.out"}) {
            std::error_code ec;
            fs::remove(work + name, ec);
            if (ec) return work + name + " from an earlier run cannot be deleted (" + ec.message() + ")";
        }
        return {};
    };
    if (const std::string why = removeoutputs(); !why.empty()) return nooutput(SewerRunEnd::Failed, why);
    writerecord(work,
                RunRecord{std::nullopt, RunRecord::NoOutput{when, compoundname(s), "the models did not end"}, {}});

    platform::ChildProcess script;
    platform::ProcessStart start;
    start.program = "/bin/sh";
    start.arguments = {s.databases.datafolder + sewerScriptName};
    start.workingFolder = work;
    start.environment = {"TARVEN_APPFOLDER=" + s.databases.appfolder};
    std::string why;
    if (!script.start(start, &why)) return nooutput(SewerRunEnd::Failed, "the command script cannot be started: " + why);

    using clock = std::chrono::steady_clock;
    const auto begun = clock::now();
    const int limitseconds = static_cast<int>(std::chrono::ceil<std::chrono::seconds>(limit).count());
    // Before the models run the wait says which pumped units TRNK is handed
    // as gravity pipes.
    const std::string pumped = pumpedbranchestext(branches);
    wait.begin(pumped.empty() ? std::string(sewerWaitText) : std::string(sewerWaitText) + "\n\n" + pumped,
               limitseconds);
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
    if (stopped) {
        script.stopgroup();
        // What the stopped models wrote so far is no output of a run.
        removeoutputs();
    }
    wait.done();
    if (stopped == SewerRunEnd::Cancelled) return nooutput(*stopped, "The run was cancelled; the models were stopped.");
    if (stopped == SewerRunEnd::TimedOut)
        return nooutput(*stopped, "The models did not finish within " + std::to_string(limitseconds) +
                                      " seconds and were stopped.");
    for (const char* name : {"isbl.out", "trnk.out"}) {
        if (!fs::exists(work + name)) {
            removeoutputs();
            return nooutput(SewerRunEnd::Failed, "The models ended without writing " + work + name +
                                                     " (the command script ended with status " +
                                                     std::to_string(script.exitstatus()) + ").");
        }
    }
    writerecord(work, RunRecord{RunRecord::Output{when, s.project.sysdesc.maintitle.str(), compoundname(s)}, {},
                                branches});

    quorheading(s);
    if (!pumped.empty()) s.report.printline("  " + pumped);
    for (const std::string& note : result.notes) s.report.printline("  " + note);
    quorsection(s.report, isblHeading, work + "isbl.in");
    quorsection(s.report, trnkHeading, work + "trnk.in");
    quorsection(s.report, isblOutHeading, work + "isbl.out");
    quorsection(s.report, trnkOutHeading, work + "trnk.out", branches);
    closereport(s, showreport);
    // The report shows what TRNK wrote; a run whose report is not whole has
    // failed, and the message says why in TRNK's words.
    std::string problem = trnkreportproblem(readtext(work + "trnk.out").value_or(std::string()));
    if (problem.empty() && script.exitstatus() != 0)
        problem = "the command script ended with status " + std::to_string(script.exitstatus());
    if (!problem.empty()) {
        std::string why = "TRNK did not complete its run on the sewer of sheet 2: " + problem;
        if (const int b = stoppedbranch(problem))
            for (const TrnkBranch& t : branches)
                if (t.branch == b) why += "\nBranch " + std::to_string(b) + " is " + t.unitname + ".";
        fail(s, result, SewerRunEnd::Failed, why);
        return result;
    }
    result.end = SewerRunEnd::Shown;
    return result;
}

void cmdviewquor(Session& s, const std::function<void()>& showreport) {
    const std::string& work = s.databases.workfolder;
    const RunRecord r = readrecord(work);
    const bool outputs = fs::exists(work + "isbl.out") || fs::exists(work + "trnk.out");
    // The heading names the run the files come from, never the compound
    // chosen since.
    if (outputs && r.output)
        heading(s, r.output->project, r.output->compound);
    else
        heading(s, s.project.sysdesc.maintitle.str(), r.nooutput ? r.nooutput->compound : std::string());
    if (r.nooutput)
        s.report.printline("  The last run (" + r.nooutput->when + ", " + r.nooutput->compound +
                           ") wrote no output: " + r.nooutput->why);
    if (outputs && r.output && r.nooutput)
        s.report.printline("  The output files below come from the run of " + r.output->when + " (" +
                           r.output->compound + ").");
    if (outputs && !r.output)
        s.report.printline("  No record names the run that wrote the output files below.");
    quorsection(s.report, isblOutHeading, work + "isbl.out");
    quorsection(s.report, trnkOutHeading, work + "trnk.out", outputs && r.output ? r.branches : std::vector<TrnkBranch>{});
    closereport(s, showreport);
}

} // namespace tarven::exchange
