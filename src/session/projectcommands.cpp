#include "session/projectcommands.h"

#include "core/defaults.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "platform/filechoice.h"
#include "core/fieldranges.h"
#include "session/calcstate.h"
#include "session/compoundestimates.h"
#include "session/wasteediting.h"

#include <algorithm>
#include <memory>

namespace tarven {

namespace {

// Clearing a project blanks compounds 1 to 100; the others keep their records.
constexpr int clearedCompounds = 100;

// The clearing of the main window's side of a project: the calculation
// records, the compound list, the grid and the captions.
void erasewindow(Session& s) {
    clearcalculation(s);
    s.mainview().list3().clear();
    rebuildwastegrid(s);
    s.setcompoundcaption("no compound selected");
    s.setprojectcaption("no project");
    s.platform.events.giveTurn();
}

// The records a load did not take, each with its file, record, field and
// value, in one message.
void showrefused(Session& s, const std::vector<std::string>& refused) {
    if (refused.empty()) return;
    std::string text = "Values that are out of their range (each line says what became of it):";
    for (const std::string& line : refused) text += "\n" + line;
    s.platform.messages.inform(text, "Load Project Files", platform::Icon::Exclamation);
}

// The compounds 1 to `count` just read from `file` into `p` that hold values
// no compound can have (compoundrecrefusals), each value named. With
// `estimate` (a load in the window) each such value is taken as not given
// and estimated as the estimation chain estimates a missing property; one
// it gives no estimate of stays as read, and the calculation then refuses
// the compound naming that field. The chain runs on a copy: no other
// property of the compound changes. Without `estimate` (an unattended run,
// which takes no set with a refused value) the values are only named.
std::vector<std::string> settlecompounds(Session& s, Project& p, int count, const std::string& file, bool estimate) {
    std::vector<std::string> lines;
    for (int k = 1; k <= count && k <= lastCompound; ++k) {
        compoundrec& c = p.compounds[static_cast<std::size_t>(k)];
        const std::vector<RefusedValue> refused = compoundrecrefusals(c);
        if (refused.empty()) continue;
        const std::string place =
            file + " record " + std::to_string(k) + " (compound " + std::string(trimright(c.name)) + ")";
        compoundrec estimated = c;
        if (estimate) {
            for (const RefusedValue& r : refused) *compoundvalue(estimated, r.field) = 0;
            CompoundChoice choice = compoundchoice(s);
            const compoundrec current = choice.curcompound;
            const std::int16_t mixindex = choice.mixindex;
            choice.curcompound = estimated;
            choice.mixindex = static_cast<std::int16_t>(k);
            std::int16_t hascode = 0;
            EstimationContext ctx = estimationcontext(s);
            autoprops(ctx, p, 0, s.compoundestimates.windows, hascode); // stores nothing in the project
            estimated = choice.curcompound;
            choice.curcompound = current;
            choice.mixindex = mixindex;
        }
        for (const RefusedValue& r : refused) {
            std::string line = refusedvaluetext(place, r.field, r.value, r.why);
            if (estimate) {
                const float v = *compoundvalue(estimated, r.field);
                if (v != 0 && compoundvalueproblem(r.field, v).empty()) {
                    *compoundvalue(c, r.field) = v;
                    line += "; the compound's " + compoundfieldcaption(r.field) + " is estimated as " +
                            refusednumber(v) + ", as a missing property is";
                } else {
                    line += "; no estimate of its " + compoundfieldcaption(r.field) +
                            " is at hand: the compound is not calculated until its editing window gives it a value";
                }
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The messages of a save that failed: which file, and why.
void reportsavefault(Session& s, const FileFault& f) {
    if (f.number == 70 || f.number == refusedValueFault) {
        s.platform.messages.inform(f.description() + "  The project was not saved.");
    } else if (f.number == 75) {
        s.platform.messages.inform("Problem with saving. Can you write to a CD?\n" + f.description());
        s.platform.messages.inform("Save this project later using the file menu.");
    } else {
        s.platform.messages.inform(f.description() + "  Saving failed due to drive error.");
    }
}

std::string backupPath(const Session& s) { return s.databases.workfolder + std::string(backupName); }

} // namespace

std::string shortdatetime(const platform::DateTime& t) { return platform::datetext(t) + " " + platform::timetext(t); }

void eraseprojectrecords(DefaultsWork& w) {
    Project& p = w.project;
    p.sumsvalid = 0;
    p.unitcount = 0;
    p.units[0].type = 0;
    for (int n = 1; n <= optimizeElement; ++n) {
        p.units[static_cast<std::size_t>(n)] = p.units[0];
        p.units[static_cast<std::size_t>(n)].uvent = 0;
    }
    for (int t = 1; t <= lastTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)] = p.unittemplates[0];
    p.unittemplates[lastTemplate].waste2 = 0;
    resetdefaults(w);
    for (int c = 1; c <= clearedCompounds; ++c) p.compounds[static_cast<std::size_t>(c)] = p.compounds[0];
    p.wastes[0].name = "";
    for (int k = 1; k <= lastWaste; ++k) p.wastes[static_cast<std::size_t>(k)] = p.wastes[0];
    for (std::size_t t = 1; t <= 10; ++t) p.sysdesc.sheettitle[t] = "";
    p.sysdesc.maintitle = "";
    p.sysdesc.author = "";
    for (std::size_t c = 1; c <= 5; ++c) p.sysdesc.projectcomments[c] = "";
    p.needupdate = 1;
}

void endline(Session& s) {
    MainWindowState& w = s.window;
    Project& p = s.project;
    const int n = w.lineunit;
    if (w.layingline == 1 && n >= 1 && n <= maxUnits) {
        p.clearUnit(n);
        if (p.unitcount == n) p.unitcount = static_cast<std::int16_t>(n - 1);
    }
    w.layingline = 0;
    w.lineunit = 0;
}

namespace {
int laidunit(const Session& s) { return s.window.layingline == 1 ? s.window.lineunit : 0; }

// What the user entered of the project.
Bytes enteredimage(const Session& s, const Project& p, int laid) {
    return projectimage(p, laid, ImageOf::Entries, sheetrows(s.databases.params));
}
} // namespace

bool projectchanged(const Session& s) {
    const Bytes now = enteredimage(s, s.project, laidunit(s));
    if (!s.project.savedimage.empty()) return now != s.project.savedimage;
    return now != enteredimage(s, *std::make_unique<Project>(), 0);
}

void markunchanged(Session& s) {
    s.project.savedimage = enteredimage(s, s.project, laidunit(s));
    s.project.savedunits = projectimageunits(s.project, laidunit(s));
}

std::vector<std::string> unsavededits(const Session& s) {
    const Bytes now = enteredimage(s, s.project, laidunit(s));
    const int units = projectimageunits(s.project, laidunit(s));
    if (!s.project.savedimage.empty())
        return projectimagechanges(s.project.savedimage, s.project.savedunits, now, units);
    return projectimagechanges(enteredimage(s, *std::make_unique<Project>(), 0), 0, now, units);
}

std::string unsavedquestion(const Session& s, const std::string& before, const std::string& without) {
    std::string edits;
    for (const std::string& e : unsavededits(s)) edits += (edits.empty() ? "" : "; ") + e;
    const std::string& file = s.project.projectfile;
    return (file.empty() ? std::string("The project open, never saved,") : "The project " + file) +
           " holds edits that are not saved: " + (edits.empty() ? std::string("its records") : edits) + ".\n" +
           "Save them before " + before + "?\n" + "[Yes] saves them first, [No] " + without +
           ", [Cancel] keeps the project open as it is.";
}

void releaseunits(Session& s) {
    endline(s);
    MainWindowState& w = s.window;
    ++w.unitsreleased;
    // The walk-through whose waste editing this ended is over with its units.
    w.walkwastereturn = 0;
    w.selectedunit = w.drawnunit = w.pickunit = 0;
    w.hoverunit = w.endhitunit = 0;
    w.divertsource = w.diversionunit = 0;
    w.changetypeflag = 0;
    s.mainview().clearscr();
}

void erasearrays(Session& s) {
    releaseunits(s);
    DefaultsWork w = s.defaults();
    eraseprojectrecords(w);
    erasewindow(s);
    markunchanged(s);
    s.projectreplaced.notify();
}

namespace {

// The set's files as the session reaches them, with the captions a refusal
// names a unit's value by (the rows of its property sheet).
SetAccess captionedaccess(const Session& s) {
    SetAccess a = s.setfiles;
    a.params = &s.databases.params;
    return a;
}

// How a set is taken in: as the project it is (its name, caption and place
// in the recent list), or as the timed backup's content restored into the
// project that is open, which keeps its own name, file and caption.
enum class LoadAs { Project, Backup };

bool loadset(Session& s, const std::string& chosen, LoadAs as);

// Before the project open gives way to another (a new project, a load) while
// it holds edits not saved: the question names them, and its default button
// saves them. True when the command goes on: after Yes and a completed save,
// or after No.
bool keepunsaved(Session& s, const std::string& before, const std::string& without, const std::string& title) {
    if (!projectchanged(s)) return true;
    platform::MessageRequest r{unsavedquestion(s, before, without), title, platform::Buttons::YesNoCancel,
                               platform::Answer::Yes, platform::Icon::Question};
    switch (s.platform.messages.show(r)) {
    case platform::Answer::Yes: return cmdsave(s);
    case platform::Answer::No: return true;
    default: return false;
    }
}

} // namespace

bool cmdload(Session& s) {
    Project& p = s.project;
    std::string chosen;
    if (p.loadbyname != 1) {
        platform::FileDialogRequest r;
        r.defaultExtension = "wwd";
        r.initialFolder = s.databases.workfolder;
        r.filter = "TARVEN project files (*.wwd)|*.wwd";
        r.initialName = "*.wwd";
        r.title = "Open TARVEN project file set";
        const auto answer = platform::choosefile(s.platform.files, r);
        if (!answer) return false;
        chosen = *answer;
    } else {
        chosen = p.loadname;
        p.loadbyname = 0;
    }
    return loadset(s, chosen, LoadAs::Project);
}

namespace {

bool loadset(Session& s, const std::string& chosen, LoadAs as) {
    Project& p = s.project;
    MainView& v = s.mainview();
    const std::string loading = as == LoadAs::Project ? "loading " + chosen : "the timed backup replaces them";
    if (!keepunsaved(s, loading, "loses them", "Load Project Files")) {
        s.platform.messages.inform("file not loaded... ");
        return false;
    }

    // What names the open project; a restored backup keeps it.
    const std::string projectfile = p.projectfile, projectname = p.projectname;
    const std::string caption = s.window.projectcaption;
    p.projectopen = 1;
    v.hideDiversionControls();
    releaseunits(s);
    v.showLoadingNotice();
    s.platform.events.giveTurn();
    if (as == LoadAs::Project) p.projectfile = chosen;

    // The set is read into a fresh, cleared copy; the project is replaced
    // only when every member was read.
    auto fresh = std::make_unique<Project>(p);
    std::vector<double> parmlist = s.calc.parmlist;
    std::int16_t worktype = s.calc.worktype;
    unitrec workunit = s.calc.workunit;
    DefaultsWork work{*fresh, s.databases.params, parmlist, worktype, s.window.unittypes, workunit};
    eraseprojectrecords(work);
    int compoundsread = 0;
    std::vector<std::string> refused, mended;
    SetAccess access = captionedaccess(s);
    access.mended = &mended;
    // The project open stays as it was when the set is not taken.
    auto keepopen = [&] {
        p.projectfile = projectfile;
        s.mainview().clearscr();
        s.calcwindow->displayupdate();
        return false;
    };
    if (const auto fault = readprojectset(chosen, *fresh, compoundsread, access, &refused)) {
        s.platform.messages.inform("project not loaded. Reference " + fault->step + " error number " +
                                   std::to_string(fault->fault.number) + "  " + fault->fault.description());
        return keepopen();
    }
    // A set is taken whole or not at all, in the window as in an unattended
    // run: a unit, unit default, general setting or waste that holds a value
    // out of its range refuses the set, and the project open stays (a set
    // taken without the record would lose it at the next save). A compound's
    // value out of its range is estimated in the window as a missing
    // property is (the compound is kept, and named); an unattended run,
    // which calculates from the set at once, refuses it too.
    const bool estimate = s.window.batchmode == 0 && refused.empty();
    const std::vector<std::string> compoundlines =
        settlecompounds(s, *fresh, compoundsread, projectsetnames(chosen).ccc, estimate);
    if (!estimate) refused.insert(refused.end(), compoundlines.begin(), compoundlines.end());
    if (!refused.empty()) {
        std::string text = "project not loaded: values of " + chosen + " are out of their range:";
        for (const std::string& line : refused) text += "\n" + line;
        s.platform.messages.inform(text, "Load Project Files", platform::Icon::Exclamation);
        return keepopen();
    }
    s.project = std::move(*fresh);
    s.projectreplaced.notify();
    // The temperatures taken at their range's ends, then the compounds.
    mended.insert(mended.end(), compoundlines.begin(), compoundlines.end());
    showrefused(s, mended);
    // Into the list the session has, element by element: the working list
    // lives as long as the run, and nothing of it is freed by a load.
    std::copy(parmlist.begin(), parmlist.end(), s.calc.parmlist.begin());
    s.calc.worktype = worktype;
    s.calc.workunit = workunit;
    erasewindow(s);

    ListControl& list = v.list3();
    for (int k = 1; k <= compoundsread; ++k)
        if (p.compounds[static_cast<std::size_t>(k)].number >= 0) list.append(p.compounds[static_cast<std::size_t>(k)].name);
    showwastes(s);

    if (as == LoadAs::Project) {
        const std::string base = projectbase(chosen);
        const auto when = filetime(chosen);
        s.setprojectcaption("Project " + base + " " +
                            (when ? shortdatetime(platform::localdatetime(*when)) : std::string()));
        p.projectname = base;
        markunchanged(s);
        // Only a project that loaded heads the recent list.
        grlist(s, chosen);
    } else {
        p.projectfile = projectfile;
        p.projectname = projectname;
        s.setprojectcaption(caption);
    }
    v.defaultunit();
    s.mainview().clearscr();
    if (list.count() > 0) {
        list.select(0);
        choosecompound(s, 1);
        s.setcompoundcaption(p.compounds[1].name);
    }
    formsettings(s, 0);
    s.calcwindow->displayupdate();
    p.compoundchanged = 1;
    p.needupdate = 1;
    // A restored backup is not written over itself: the next tick of the
    // timer backs up what the user does from here.
    if (as == LoadAs::Project) timesave(s);
    return true;
}

} // namespace

namespace {

// Writes the set as the dialog save and the backup do: the display settings
// stored, the name put in the recent list, every member written. The fault
// when a member could not be written.
std::optional<FileFault> writeset(Session& s, const std::string& wwd) {
    formsettings(s, 1);
    s.project.projectfile = wwd;
    auto fault = writeprojectset(s.project, s.mainview().list3().count(), wwd, captionedaccess(s));
    // Only a set that was written heads the recent list.
    if (!fault) grlist(s, wwd);
    return fault;
}

} // namespace

bool cmdsave(Session& s) {
    Project& p = s.project;
    platform::FileDialogRequest r;
    r.save = true;
    r.filter = "TARVEN project files |*.wwd";
    r.defaultExtension = "wwd";
    r.title = "Save TARVEN project file set";
    r.initialFolder = s.databases.workfolder;
    if (s.window.projectcaption.compare(0, 10, "no project") != 0 && !p.projectname.empty())
        r.initialName = p.projectname + ".wwd";
    const auto answer = platform::choosefile(s.platform.files, r);
    if (!answer || answer->empty()) return false;
    const std::string name = *answer;
    // OK, the default button, saves.
    if (s.platform.messages.show(platform::MessageRequest{"You may save the project files " + name + " if you continue.",
                                                          "Save Project Files", platform::Buttons::OkCancel,
                                                          platform::Answer::Ok, platform::Icon::Question}) !=
        platform::Answer::Ok)
        return false;

    const std::string caption = s.window.projectcaption;
    s.calcwindow->setprogresstext("saving system description");
    s.platform.events.giveTurn();
    s.setprojectcaption("saving system description...");
    if (const auto fault = writeset(s, name)) {
        s.setprojectcaption(caption);
        reportsavefault(s, *fault);
        return false;
    }
    s.setprojectcaption("Project " + projectbase(name));
    markunchanged(s);
    return true;
}

bool saveproject(Session& s, const std::string& name) {
    const std::string base = projectbase(name);
    if (const auto fault = writeprojectset(s.project, s.mainview().list3().count(), base + ".wwd", captionedaccess(s))) {
        reportsavefault(s, *fault);
        return false;
    }
    markunchanged(s);
    return true;
}

void cmdnew(Session& s) {
    Project& p = s.project;
    if (!keepunsaved(s, "the new project", "erases them", "New Project")) {
        s.platform.messages.inform(notnewtext);
        return;
    }
    p.projectopen = 1;
    erasearrays(s);
    s.calcwindow->displayupdate();
    s.mainview().showSheet(0);
    if (s.platform.messages.confirm("Do you want me to open a special help list of procedures for a new project?\n"
                                    "This is optional but suggested for beginners.",
                                    "Press [OK] for a set of help notes")) {
        if (!s.mainview().shownote("new")) s.platform.messages.inform("The help notes are not available yet.");
    }
}

void cmdloadwasteset(Session& s) {
    platform::FileDialogRequest r;
    r.filter = "Data set files (*.wwd) ";
    r.initialName = "*.www";
    r.initialFolder = s.databases.workfolder;
    r.title = "Open waste set file";
    const auto answer = platform::choosefile(s.platform.files, r);
    if (!answer) return;
    s.platform.messages.inform("loading waste set");
    Project& p = s.project;
    p.sumsvalid = 0;

    // Both members are read into a copy; the project takes them only when both read.
    auto fresh = std::make_unique<Project>(p);
    int count = 0;
    std::vector<std::string> refused, mended;
    SetAccess access = s.setfiles;
    access.mended = &mended;
    if (const auto fault = readwasteset(*answer, *fresh, count, access, &refused)) {
        s.platform.messages.inform("waste set not loaded. Error number " + std::to_string(fault->number) + "  " +
                                   fault->description());
        return;
    }
    // As a project's, the set is taken whole: a waste with a value out of
    // its range refuses it, and the project keeps its compounds and wastes.
    if (!refused.empty()) {
        std::string text = "waste set not loaded: values of " + *answer + " are out of their range:";
        for (const std::string& line : refused) text += "\n" + line;
        s.platform.messages.inform(text, "Load Project Files", platform::Icon::Exclamation);
        return;
    }
    const std::vector<std::string> compoundlines =
        settlecompounds(s, *fresh, count, projectsetnames(projectbase(*answer) + ".wwd").ccc, true);
    mended.insert(mended.end(), compoundlines.begin(), compoundlines.end());
    showrefused(s, mended);
    for (int k = 1; k <= count; ++k) p.compounds[static_cast<std::size_t>(k)] = fresh->compounds[static_cast<std::size_t>(k)];
    p.wastes = fresh->wastes;
    p.wastecount = fresh->wastecount;

    ListControl& list = s.mainview().list3();
    list.clear();
    for (int k = 1; k <= count; ++k)
        if (p.compounds[static_cast<std::size_t>(k)].number >= 0) list.append(p.compounds[static_cast<std::size_t>(k)].name);
    compoundchoice(s).compoundindex = 1;
    showwastes(s);
    p.needupdate = 1;
}

void loadlast(Session& s, int n) {
    auto& files = s.window.recentfiles;
    const std::string path = s.databases.appfolder + std::string(recentListName);
    if (n == 1) {
        Bytes bytes;
        if (!readWholeFile(path, bytes)) return;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::size_t pos = 0;
        for (std::size_t i = 1; i <= 10 && pos < text.size(); ++i) files[i] = readlistitem(text, pos);
    } else {
        std::string text;
        for (std::size_t i = 1; i <= 10; ++i) text += quotedlistitem(files[i]) + "\r\n";
        // A list that cannot be written still shows in the menu.
        writeFileAtomically(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    for (std::size_t i = 1; i <= 10; ++i) s.mainview().setRecentCaption(static_cast<int>(i) - 1, files[i]);
}

void grlist(Session& s, const std::string& file) {
    static constexpr std::string_view backupTail = "imedbackup.wwd";
    if (file.size() > 14 && file.ends_with(backupTail)) return;
    auto& files = s.window.recentfiles;
    // The name leaves its old place, then heads the list.
    auto last = std::remove(files.begin() + 1, files.end(), file);
    std::fill(last, files.end(), std::string());
    std::move_backward(files.begin() + 1, files.end() - 1, files.end());
    files[1] = file;
    loadlast(s, 0);
}

void cmdlastfile(Session& s, int index) {
    if (index < 0 || index > 9) return;
    const std::string entry = s.window.recentfiles[static_cast<std::size_t>(index) + 1];
    if (entry.empty() || entry.compare(0, 3, "   ") == 0) return;
    Project& p = s.project;
    p.loadname = entry;
    if (entry.size() > 3 && entry.starts_with("...")) p.loadname = s.databases.workfolder + entry.substr(3);
    p.loadbyname = 1;
    cmdload(s);
}

bool timesave(Session& s) {
    const std::string path = backupPath(s);
    const std::string when = shortdatetime(s.platform.clock.now());
    s.mainview().setUndoToolTip("backup saved " + when);
    // The backup is a copy: the project keeps the file it was chosen as.
    const std::string projectfile = s.project.projectfile;
    const auto fault = writeset(s, path);
    s.project.projectfile = projectfile;
    if (!fault) {
        s.window.backupfailed = false;
        return true;
    }
    s.mainview().setUndoToolTip("backup failed " + when);
    // One message for a run of failures: the timer does not pile up boxes
    // while the first one waits.
    if (!s.window.backupfailed) {
        s.window.backupfailed = true;
        s.platform.messages.inform("The timed backup could not be saved: " + fault->description());
    }
    return false;
}

void timertick(Session& s) {
    MainView& v = s.mainview();
    if (!s.window.autobackup) v.setTimerRunning(false);
    ++s.window.backupticks;
    if (s.window.backupticks < backupEveryTicks) return;
    v.setUndoCaption("backup");
    s.platform.events.giveTurn();
    timesave(s);
    s.window.backupticks = 0;
    v.setUndoCaption("Undo");
    s.platform.events.giveTurn();
}

void undo(Session& s) { loadset(s, backupPath(s), LoadAs::Backup); }

namespace {
void applyautobackup(Session& s, bool on) {
    s.window.autobackup = on;
    s.mainview().setMenuChecked(MenuCheck::AutomaticBackup, on);
    s.mainview().setUndoVisible(on);
    s.mainview().setTimerRunning(on);
}
// "small unit icons" is checked exactly while the icons are drawn at half size.
void applysmallicons(Session& s, bool on) {
    s.window.iconscale = on ? 0.5 : 1;
    s.mainview().setMenuChecked(MenuCheck::SmallIcons, on);
}
} // namespace

void cmdenableundo(Session& s) { applyautobackup(s, !s.window.autobackup); }

std::string_view advancedrawmode(std::int16_t& drawmode) {
    if (drawmode == 0) {
        drawmode = 1;
        return "toggle: move lines";
    }
    if (drawmode == 1) {
        drawmode = 2;
        return "toggle: lines off";
    }
    drawmode = 0;
    return "toggle: draw lines";
}

void formsettings(Session& s, int saveit) {
    MainWindowState& w = s.window;
    MainView& v = s.mainview();
    unitrec& t20 = s.project.displaySettings1();
    unitrec& t21 = s.project.displaySettings2();
    CompoundChoice c = compoundchoice(s);
    if (saveit == 1) {
        t20.ystart = w.shownumbers;
        t20.yend = w.showarrows;
        t20.endunit = w.emissionimage;
        t20.xstart = w.showwasteload;
        t20.xend = w.largefont;
        t20.sheet = w.iconscale == 0.5 ? 1 : 0;
        t20.split1 = 1;
        t20.split2 = w.displaymode;
        t21.ystart = w.currentsheet;
        t21.xstart = c.compoundindex;
        t21.xend = static_cast<std::int16_t>(v.windowState());
        t21.endunit = w.drawmode;
        t21.yend = w.autobackup ? 111 : 0;
        return;
    }
    if (t20.split1 == 0) {
        v.highlight();
        return;
    }
    if (t20.split1 != 1) return;

    auto flag = [&](std::int16_t& setting, std::int16_t stored, MenuCheck item) {
        setting = stored;
        v.setMenuChecked(item, stored == 1);
    };
    flag(w.shownumbers, t20.ystart, MenuCheck::ShowUnitNumbers);
    flag(w.showarrows, t20.yend, MenuCheck::ShowArrows);
    flag(w.emissionimage, t20.endunit, MenuCheck::ShowEmissions);
    flag(w.showwasteload, t20.xstart, MenuCheck::ShowWasteLoad);
    flag(w.largefont, t20.xend, MenuCheck::LargerFont);
    // The menu items behave as their check marks say.
    applysmallicons(s, t20.sheet == 1);
    applyautobackup(s, t21.yend == 111);
    v.setWindowState(t21.xend);

    w.displaymode = t20.split2;
    w.currentsheet = t21.ystart;
    c.compoundindex = t21.xstart;
    w.drawmode = static_cast<std::int16_t>(t21.endunit - 1);
    v.setDrawModeCaption(std::string(advancedrawmode(w.drawmode)));

    if (c.compoundindex <= 0 || c.compoundindex > lastCompound) c.compoundindex = 1;
    if (c.compoundindex <= v.list3().count()) v.list3().select(c.compoundindex - 1);
    choosecompound(s, c.compoundindex);
    s.setcompoundcaption(c.curcompound.name);

    if (w.currentsheet > sheetCount) w.currentsheet = 1; // no such sheet: a damaged record
    if (w.currentsheet > 0) {
        v.highlight();
        s.calcwindow->displayupdate();
        v.setSheetTitle(s.project.sysdesc.sheettitle[static_cast<std::size_t>(w.currentsheet)]);
        v.defaultunit();
    } else {
        w.currentsheet = 1;
    }
}

void commandlineload(Session& s) {
    loadlast(s, 1);
    s.project.loadname = s.databases.workfolder + s.commandline.substr(std::min<std::size_t>(1, s.commandline.size()));
    s.project.loadbyname = 1;
    cmdload(s);
}

} // namespace tarven
