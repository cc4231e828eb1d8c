#include "exchange/mosketimport.h"

#include "collection/ventnetwork.h"
#include "core/defaults.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/wastegrid.h"
#include "engine/unitparms.h"
#include "exchange/mosketbuild.h"
#include "platform/filechoice.h"
#include "session/compoundcommands.h"
#include "session/projectcommands.h"
#include "sheet/links.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarven::exchange {

namespace {

namespace fs = std::filesystem;

constexpr const char* openingText =
    "Remember that you cannot assume that merely importing MOSKET files and running that TARVEN will give the "
    "same results.  In some cases TARVEN uses additional information for calculations.  In some cases the "
    "importing procedure may not work.  Check your imported data!  ";

constexpr int titleWidth = 40;
constexpr float collectionConcentration = 0.000001f;

void message(Session& s, const std::string& text) {
    s.platform.messages.show(platform::MessageRequest{text, "", platform::Buttons::Ok, platform::Answer::Ok});
}

// The first two wastes 1 to 100 with no flow; fewer than two is an error.
std::pair<int, int> freewastes(const Project& p) {
    std::vector<int> free;
    for (int w = 1; w <= lastWaste && free.size() < 2; ++w)
        if (p.wastes[w].flow == 0) free.push_back(w);
    if (free.size() < 2)
        throw MosketError("the import needs two free wastes (wastes with no flow) for the collection and plant "
                          "inflows, and the project has " + std::to_string(free.size()) +
                          mosketmakeroom("set the flow of wastes it does not use to 0 in the waste grid"));
    return {free[0], free[1]};
}

std::string plaintext(std::string t) {
    if (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

void endactions(Session& s, const std::function<void()>& showsheet1) {
    s.calc.compoundindex = 0;
    ListControl& list = s.mainview().list3();
    if (list.count() > 0) {
        list.select(0);
        // The program's own selection: it opens no compound editor, whatever
        // a right-button press on the list asked of the user's next click.
        reportlistclick(s);
        s.setcompoundcaption(s.project.compounds[s.calc.compoundindex].name);
    }
    sheet::reconnect(s.project);
    s.window.currentsheet = 1;
    if (showsheet1) showsheet1();
}

// An inflow waste as the import filled it: a flow carried beyond single
// precision (the file's value times 1000) stops the import.
void checkinflow(const wasterec& w, const std::string& path, const char* which) {
    if (const std::string bad = wasterecproblem(w, path + std::string(", the ") + which + " inflow"); !bad.empty())
        throw MosketError(bad + mosketnotimported(std::string("the ") + which + " inflow (" +
                                                      (std::string(which) == "plant" ? "parmlist(323), m3/s"
                                                                                    : "value 6 of element 16, or 17 where 16 is of kind 6, m3/s") +
                                                      ")", path));
}

struct Imported {
    std::unique_ptr<Project> project;
    std::unique_ptr<std::array<resultrec, lastResultUnit + 1>> results;
    std::vector<std::string> names;    // compound names added to the list
    std::vector<std::string> loglines;
};

Imported importinto(Session& s, const std::string& path, bool logging, CanvasExtent canvas) {
    Imported r;
    r.project = std::make_unique<Project>(s.project);
    r.results = std::make_unique<std::array<resultrec, lastResultUnit + 1>>(s.calc.unitresults);
    Project& p = *r.project;
    const auto [cw, pw] = freewastes(p);

    DefaultsWork work{p, s.databases.params, s.calc.parmlist, s.calc.worktype, s.window.unittypes, s.calc.workunit};
    loadgendefaults(work);
    MosketFile f = readmosketfile(path);
    {
        // Every value is checked before anything is taken: the checks see
        // the values as the import uses them, fixed up and mapped.
        MosketFile checked = f;
        mosketfixups(checked);
        mosketmapkinds(checked);
        mosketcheck(checked, path);
    }
    std::string title = f.title.substr(0, titleWidth);
    p.sysdesc.maintitle = title;

    const int L = s.mainview().list3().count();
    const int N = f.compoundcount();
    if (L + N > static_cast<int>(wasterec::concCount) - 1)
        throw MosketError(path + " holds " + std::to_string(N) + " compounds, which with the project's " +
                          std::to_string(L) + " are more than the " + std::to_string(wasterec::concCount - 1) +
                          " compounds a waste can hold" +
                          mosketmakeroom("remove compounds it does not need from its compound list"));
    for (int i = 1; i <= N; ++i) {
        const long record = static_cast<long>(f.resultlist[110 + i]);
        if (record > 0) p.compounds[L + i] = s.databases.compounds.master(record);
    }
    const auto companion = readmosketcompanion(mosketcompanionpath(path), N);
    for (int i = 1; i <= N; ++i)
        if (companion[i])
            if (const std::string bad = compoundrecproblem(*companion[i], mosketcompanionpath(path) + " record " +
                                                                               std::to_string(i));
                !bad.empty())
                throw MosketError(bad + mosketnotimported("record " + std::to_string(i), mosketcompanionpath(path)));
    for (int i = 1; i <= N; ++i) {
        p.wastes[pw].conc[L + i] = f.resultlist[130 + i];
        if (!companion[i]) continue;
        s.calc.curcompound = *companion[i];
        if (mosketrecordcounts(*companion[i])) p.compounds[L + i] = *companion[i];
        if (auto ppm = mosketconcentration(p.compounds[L + i])) p.wastes[pw].conc[L + i] = *ppm;
        p.compounds[L + i].tempfactor = 0;
    }
    for (int i = 1; i <= N; ++i) r.names.push_back(p.compounds[L + i].name);

    mosketfixups(f);
    wasterec& collection = p.wastes[cw];
    collection.flow = f.value(15 + f.inflowrank(), 6) * 1000;
    for (std::size_t k = 1; k < wasterec::concCount; ++k) collection.conc[k] = collectionConcentration;
    mosketmapkinds(f);

    // Log lines are kept until the whole import has succeeded.
    MosketStoreHook hook;
    if (logging)
        hook = [&](int unit, const unitrec&) { r.loglines.push_back(mosketlogline(path, f, p, unit)); };
    platform::GridControl& grid = s.mainview().grid();
    // The builders name the element; the file is named here.
    const auto named = [&](auto build) {
        try {
            build();
        } catch (const MosketError& e) {
            throw MosketError(path + ", " + e.what());
        }
    };
    checkinflow(p.wastes[cw], path, "collection");
    named([&, cw = cw] { buildmosketcollection(f, p, grid, cw, canvas, hook); });
    wasterec& plant = p.wastes[pw];
    plant.flow = f.parmlist[323] * 1000;
    plant.dissolved = f.parmlist[324];
    plant.solids = f.parmlist[325];
    p.generalSettings().windSpeed() = f.parmlist[321];
    p.generalSettings().record().temp = f.parmlist[322];
    checkinflow(plant, path, "plant");
    named([&, pw = pw] { buildmosketplant(f, p, *r.results, grid, pw, canvas, hook); });
    // The save writes wastes up to wastecount: it covers both inflows.
    if (p.wastecount < pw) p.wastecount = static_cast<std::int16_t>(pw);
    return r;
}

// Units `first` to `last` as a text: "unit 3", "units 1 to 13".
std::string unitrange(int first, int last) {
    if (first == last) return "unit " + std::to_string(first);
    return "units " + std::to_string(first) + " to " + std::to_string(last);
}

// The number of the last unit a project holds (0: none).
int heldunits(const Project& p) {
    const int count = std::clamp<int>(p.unitcount, 0, maxUnits);
    for (int i = 1; i <= count; ++i)
        if (p.units[static_cast<std::size_t>(i)].type != 0) return count;
    return 0;
}

constexpr const char* modeSetting = "(File > \"specify convergence parameters\")";

// What vent design mode 2 does to a project that holds units up to `held`
// (0: none) besides the imported ones, as the end of the sentence that
// tells the rule (freenodetext).
std::string heldunitsclause(int held) {
    if (held <= designFreeNode) return std::string();
    return ", that of the project's " + unitrange(designFreeNode + 1, held) + " included";
}

// Why the project's unit 1 cannot be the free node of vent design mode 2,
// by the rule the calculation and the renumbering judge by (nofreenode), as
// the end of the sentence that tells the rule; empty where it can.
std::string nofreenodeclause(const Project& p) {
    const std::string why = nofreenode(p, designFreeNode);
    if (why.empty()) return std::string();
    return ", but " + p.unitcalled(designFreeNode) + " cannot be the free node: " + why +
           ", so the network will have no free node";
}

// The question asked before an import into a project that holds units (up
// to `held`) changes its vent design mode to the one the imported sewer is
// laid out for.
std::string modequestion(const Project& p, int held) {
    const int mode = p.generalSettings().venttargetmode();
    return "The sewer of the MOSKET file is laid out for vent design mode " + std::to_string(designModeFreeNode) +
           ", and this project, in mode " + std::to_string(mode) + ", holds " + unitrange(1, held) +
           ", to which the imported units are added. " + freenodetext(p) + heldunitsclause(held) +
           nofreenodeclause(p) + ". Set the project's vent design mode " + modeSetting + " to " + std::to_string(designModeFreeNode) +
           "? (No: it stays " + std::to_string(mode) + ".)";
}

// What the import did to the project's vent design mode: `before` the mode
// it had, `held` the last unit it held before (0: none), p the project
// after the import.
std::string modenote(const Project& p, int before, int held) {
    const int after = p.generalSettings().venttargetmode();
    const std::string mode = "The project's vent design mode " + std::string(modeSetting);
    if (after != designModeFreeNode)
        return mode + " was left at " + std::to_string(after) + ", though the sewer of the MOSKET file is laid out " +
               "for mode " + std::to_string(designModeFreeNode) + ".";
    const std::string change =
        before == after ? " stays " + std::to_string(after)
                        : " was set to " + std::to_string(after) + " (it was " + std::to_string(before) + ")";
    return mode + change + ". " + freenodetext(p) + heldunitsclause(held) + nofreenodeclause(p) + ".";
}

void appendlog(Session& s, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const std::string path = s.databases.workfolder + mosketLogName;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const auto& l : lines) out << l << "\r\n";
    out.flush();
    if (!out)
        message(s, "The conversion log " + path + " cannot be written: the import was made, and the log lacks its "
                   "lines. Free that file (close the program that holds it, make room on its disk) so that it takes "
                   "the lines of the imports that follow.");
}

} // namespace

std::string processtextline(const Project& project, int k) {
    std::vector<std::vector<std::string>> texts;
    unitparmtexts(project.units.at(static_cast<std::size_t>(k)), texts);
    std::string out;
    for (int row = 1; row <= 19; ++row) {
        const std::string& t = texts.at(static_cast<std::size_t>(row)).at(1);
        out += (row == 1 ? t : plaintext(t)) + "\t";
    }
    return out;
}

std::string mosketlogline(const std::string& path, const MosketFile& f, const Project& project, int unit) {
    std::string out = path + "\t";
    for (float v : {f.parmlist[323] * 1000, f.parmlist[324], f.parmlist[325], f.parmlist[321]})
        out += numtext(v) + "\t";
    out += numtext(static_cast<int>(project.units.at(static_cast<std::size_t>(unit)).type)) + "\t";
    return out + processtextline(project, unit);
}

MosketImportEnd cmdmosketimp(Session& s, MosketLogState& log, const std::function<void()>& showsheet1,
                             CanvasExtent canvas) {
    message(s, openingText);
    platform::FileDialogRequest ask;
    ask.title = "Open MOSKET files";
    ask.filter = "MOSKET files (*.cwd)|*.cwd";
    ask.defaultExtension = "cwd";
    ask.initialName = "*.cwd";
    const auto chosen = platform::choosefile(s.platform.files, ask);
    if (!chosen) {
        endactions(s, showsheet1);
        return MosketImportEnd::Cancelled;
    }
    const std::string& path = *chosen;
    // The units built take the numbers after the last: a line being laid ends first.
    endline(s);
    // The sewer is laid out for the design mode that frees unit 1; in a
    // project that holds units, that changes how their air is balanced,
    // so the user is asked first.
    const int before = s.project.generalSettings().venttargetmode();
    const int held = heldunits(s.project);
    bool keepmode = false;
    if (held > 0 && before != designModeFreeNode)
        keepmode = s.platform.messages.show(platform::MessageRequest{modequestion(s.project, held),
                                                                     "Import MOSKET file", platform::Buttons::YesNo,
                                                                     platform::Answer::No, platform::Icon::Question}) !=
                   platform::Answer::Yes;
    platform::GridControl& grid = s.mainview().grid();
    Imported r;
    try {
        s.setprojectcaption("import: " + path);
        r = importinto(s, path, log.on, canvas);
    } catch (const std::exception& e) {
        // A finished collection line may have written its waste's column:
        // show that waste as the project still holds it.
        try {
            const auto [cw, pw] = freewastes(s.project);
            showwaste(s.project, grid, cw);
            showwaste(s.project, grid, pw);
        } catch (const MosketError&) {
        }
        message(s, std::string(mosketErrorPrefix) + e.what());
        return MosketImportEnd::Failed;
    }
    if (keepmode) r.project->generalSettings().venttargetmode() = static_cast<std::int16_t>(before);
    const std::string imported = r.project->unitcount > s.project.unitcount
                                     ? "as " + unitrange(s.project.unitcount + 1, r.project->unitcount)
                                     : "with no units";
    const std::string note = modenote(*r.project, before, held);
    r.loglines.push_back(path + "\t" + note + "\t");
    const int L = s.mainview().list3().count();
    s.project = *r.project;
    s.calc.unitresults = *r.results;
    // The project is the imported one now: the main window and the
    // walk-through let go of the units they showed.
    releaseunits(s);
    for (std::size_t i = 0; i < r.names.size(); ++i) {
        grid.setText(wasteGridFieldRows + 1 + L + static_cast<int>(i), 0, r.names[i]);
        s.mainview().list3().append(r.names[i]);
    }
    s.project.needupdate = 1;
    if (log.on) appendlog(s, r.loglines);
    endactions(s, showsheet1);
    message(s, "The MOSKET file " + path + " was imported " + imported + ". " + note);
    return MosketImportEnd::Imported;
}

MosketImportEnd cmdprocessmoskettab(Session& s, MosketLogState& log, const std::function<void()>& showsheet1,
                                    CanvasExtent canvas) {
    if (!log.on) {
        const std::string path = s.databases.workfolder + mosketLogName;
        std::error_code ec;
        fs::remove(path, ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (ec || !out) {
            message(s, "The conversion log " + path + " cannot be " + (ec ? "deleted (" + ec.message() + ")" : "created") +
                           "; nothing was imported. Remove or rename what stands at that path, or make the work "
                           "folder one you may write in, then choose the command again.");
            return MosketImportEnd::Failed;
        }
        log.on = true;
    }
    return cmdmosketimp(s, log, showsheet1, canvas);
}

} // namespace tarven::exchange
