/*
 * Carries out the compound list commands over three things that have to agree: the project's
 * compound records, the list box and waste grid that show them, and the compound for evaluation. A
 * menu command shows the list and sets listclickmode; the later click, handled by list3click,
 * reads that mode, where 1 goes on to the compound editor and other values only select. Commands
 * that change the records set needupdate, and some clear sumsvalid as well. List entries count
 * from 0 and project places from 1, so entry i is place i + 1.
 */
#include "session/compoundcommands.h"

#include "core/textutil.h"
#include "core/wastegrid.h"
#include "platform/filechoice.h"
#include "properties/compoundlist.h"
#include "session/calcstate.h"
#include "session/compoundestimates.h"

#include <algorithm>
#include <utility>

namespace tarven {

void openwindow(Session& s, SubWindow w) {
    if (!s.mainview().openWindow(w)) s.platform.messages.inform(notavailabletext(w));
}

namespace {

constexpr int loadedCountEntry = 44; // propworklist: compounds of the list loaded last

// The selected entry's place in the project (1 when none is selected).
int selectedplace(Session& s) {
    // Entry 0 gives place 1 and entry 399 gives place 400; -1 and entries from 400 on give place
    // 1, so the result can index the project's compounds without a further check.
    const int sel = s.mainview().list3().selectedIndex();
    return sel >= 0 && sel < lastCompound ? sel + 1 : 1;
}

// The compound list file state over the project; `buffer` is the record a
// CAS list is read through.
CompoundListBinding listbinding(Session& s, compoundrec& buffer, double& loaded) {
    return CompoundListBinding{s.project.compounds, buffer,      s.listnumbers,        s.listcount,
                               s.listfile,          s.listloadfile, loaded, s.mainview().list3()};
}

bool iscaslist(const std::string& name) { return name.find(".cas") != std::string::npos; }

} // namespace

void list3click(Session& s) {
    Project& p = s.project;
    MainView& v = s.mainview();
    CompoundChoice c = compoundchoice(s);
    // This has to be a copy: c.curcompound refers to the session's own record, which is
    // overwritten below, and a refused replacement puts all three saved values back.
    const compoundrec before = c.curcompound;
    const std::int16_t beforeindex = c.compoundindex, beforemix = c.mixindex;

    // Place 1 stands when no entry is selected.
    c.compoundindex = 1;
    if (v.list3().selectedIndex() >= 0) {
        const int k = selectedplace(s);
        c.curcompound = p.compounds[static_cast<std::size_t>(k)];
        c.compoundindex = static_cast<std::int16_t>(k);
    }
    // If entry 4 is selected, the place is 5; when that record has number 0, the index drops to 1,
    // and choosecompound loads compound 1 and sets the mixture's component 1 to match. The second
    // test of the number is therefore about compound 1, not about the clicked entry.
    if (c.curcompound.number == 0) c.compoundindex = 1;
    choosecompound(s, c.compoundindex);
    if (c.curcompound.number == 0) {
        // No compound without a database number is calculated: compound 1
        // stands in, and when it has none either, the default database
        // compound takes its place, after the user agrees to lose compound 1.
        const compoundrec standin = s.databases.compounds.master(masterrecord::defaultCompound);
        const std::string first = trimmedName(p.compounds[1]);
        // An empty name at place 1 means there is no compound to lose, so the replacement is made
        // without asking.
        if (!first.empty() &&
            !s.platform.messages.confirm(
                "Compound 1, " + first + ", has no data base number, so it cannot be the compound for evaluation.\n" +
                    "Replace it by data base compound " + std::to_string(masterrecord::defaultCompound) + ", " +
                    trimmedName(standin) + "?",
                "Compound for evaluation")) {
            // After a refusal the choice is again what it was before the click. Returning here
            // also skips the compoundchanged and needupdate flags and the editor, since nothing in
            // the project changed.
            c.curcompound = before;
            c.compoundindex = beforeindex;
            c.mixindex = beforemix;
            v.list3().setVisible(false);
            return;
        }
        // The record goes into the project first because choosecompound copies from there; in the
        // other order the old compound 1 would be loaded.
        p.compounds[1] = standin;
        choosecompound(s, 1);
        // Compound 1 is entry 0 of the list and the first compound row of the grid, below the
        // field rows. Both names are written here so that they follow the replaced record.
        if (v.list3().count() > 0) {
            v.list3().setItem(0, standin.name);
            v.grid().setText(wasteGridFieldRows + 1, 0, standin.name);
        }
    }
    v.list3().setVisible(false);
    p.compoundchanged = 1;
    p.needupdate = 1;
    // The main window names the compound for evaluation whatever the click
    // was for: the calculation and the reports take it from now on.
    s.setcompoundcaption(c.curcompound.name);
    if (s.window.listclickmode == 1) {
        c.editslot = c.compoundindex;
        openwindow(s, SubWindow::CompoundEditor);
    }
}

void reportlistclick(Session& s) {
    // Mode 0 makes the editor test at the end of list3click fail; the saved mode goes back once
    // the selection is done.
    const std::int16_t mode = std::exchange(s.window.listclickmode, std::int16_t{0});
    list3click(s);
    s.window.listclickmode = mode;
}

void list3mousedown(Session& s, bool rightbutton) {
    if (!rightbutton) return;
    s.window.listclickmode = 1;
    // The members of c are references, so after choosecompound they already show the new choice
    // and need not be fetched again.
    CompoundChoice c = compoundchoice(s);
    choosecompound(s, selectedplace(s));
    s.project.needupdate = 1;
    if (c.curcompound.number == 0) return;
    s.mainview().list3().setVisible(false);
    c.editslot = c.compoundindex;
    openwindow(s, SubWindow::CompoundEditor);
}

void label3click(Session& s) {
    s.helpcontext = compoundLabelHelpContext;
    // With entries in the list, the label only shows it for a selection; compoundchanged is set at
    // once, before an entry is clicked.
    if (s.mainview().list3().count() > 0) {
        cmdselcompd(s);
        s.project.compoundchanged = 1;
    } else {
        cmdaddcoms(s);
        s.platform.messages.inform("select your project compounds on the left and then press [transfer and close]");
    }
}

void label3mousedown(Session& s, bool rightbutton) {
    if (!rightbutton) return;
    s.helpcontext = compoundLabelHelpContext;
    showhelp(s.platform.help, s.databases.datafolder, s.helpcontext);
}

void cmdselcompd(Session& s) {
    if (s.mainview().list3().count() > 0) {
        s.mainview().list3().setVisible(true);
        // Mode 2 lets the next click choose a compound without opening the editor, unlike mode 1
        // in cmdeditprop.
        s.window.listclickmode = 2;
        return;
    }
    s.platform.messages.inform("You have no compounds in your list for this project!\n"
                               " Try adding compounds or loading a compound list.",
                               "Problem with request....", platform::Icon::Question);
    cmdaddcoms(s);
}

void cmdaddcoms(Session& s) {
    // The database list is refilled through a record of its own: the compound
    // for evaluation stays what it is.
    compoundrec buffer;
    s.databases.compounds.opencompounddb(s.databases.datafolder, s.databases.databaselist, buffer, s.platform.messages);
    openwindow(s, SubWindow::CompoundSelection);
    s.project.sumsvalid = 0;
}

void cmdeditprop(Session& s) {
    ListControl& list = s.mainview().list3();
    if (list.count() > 0) {
        list.setVisible(true);
        // No editor opens yet: the mode is kept until an entry is clicked, and list3click then
        // opens the editor on it.
        s.window.listclickmode = 1;
        s.project.sumsvalid = 0;
    } else {
        s.platform.messages.inform("no compounds in project");
        list.setVisible(false);
    }
}

void cmdfix(Session& s) {
    // The temperature entry is set before the first estimate and is not put back here afterwards.
    s.calc.propworklist.setNumber(PropWorkList::kEvaluationTemperature, 25);
    s.platform.messages.inform(
        "TARVEN will attempt to estimate missing compound properties from existing compound properties.  Remember "
        "that the estimation procedures can result in inaccurate properties for some compounds.  Accurate measured "
        "values for your system should be used whenever possible.");
    CompoundChoice c = compoundchoice(s);
    const int count = std::min(s.mainview().list3().count(), lastCompound);
    // The whole array is copied because autoprops writes into the project's records;
    // storedestimates needs the old values to tell what changed.
    const ProjectCompounds before = s.project.compounds;
    for (int i = 1; i <= count; ++i) {
        // autoprops works on curcompound and is given editslot as the project place, so both must
        // name compound i before the call, or estimates would land in another compound's record.
        // compoundindex is left alone in this loop, which is how the user's choice is found again
        // afterwards.
        c.curcompound = s.project.compounds[static_cast<std::size_t>(i)];
        c.editslot = static_cast<std::int16_t>(i);
        c.mixindex = static_cast<std::int16_t>(i);
        std::int16_t hascode = 0;
        autoprops(s, hascode); // writes compounds 1 to 200 back
    }
    // The compound for evaluation stays the one chosen, with what was estimated for it.
    choosecompound(s, c.compoundindex);
    s.project.sumsvalid = 0;
    s.project.needupdate = 1;
    // What changed in the project is said: the estimates, compound by
    // compound, and that the figures of the last Update are of the
    // compounds as they were (the results are the project's no more).
    std::string said;
    for (const std::string& line : storedestimatesnote("Automatic property estimation",
                                                       storedestimates(before, s.project, count)))
        said += (said.empty() ? "" : "\n") + line;
    s.platform.messages.inform(said);
}

void cmdloadcmpd(Session& s) {
    platform::FileDialogRequest r;
    r.defaultExtension = "css";
    r.filter = "TARVEN compound number file|*.css|CAS format file|*.cas";
    r.initialName = "*.css";
    r.initialFolder = s.databases.workfolder;
    r.title = "Load new list of compounds";
    r.confirmOverwrite = false;
    const auto answer = platform::choosefile(s.platform.files, r);
    if (!answer) return;
    const std::string& name = *answer;
    // The first load asks nothing; once a list has been loaded, each further load has to be
    // confirmed.
    if (s.window.listloaded >= 1 &&
        !s.platform.messages.confirm("You may load the file " + name +
                                         " if you continue.  The current waste compound set will be erased and "
                                         "updated with the new compound set.",
                                     "Load Compound File"))
        return;
    // The binding takes both names, so they are set before it is built.
    s.listfile = s.listloadfile = name;

    compoundrec buffer;
    // The binding works on this local count; it goes back to propworklist only after a successful
    // read.
    double loaded = s.calc.propworklist.number(loadedCountEntry);
    CompoundListBinding b = listbinding(s, buffer, loaded);
    bool ok = false;
    if (iscaslist(name)) {
        s.mainview().setBusy(true);
        ok = compoundlist(kReadCasList, b, s.databases.compounds, s.platform.messages, s.platform.events);
        s.platform.events.giveTurn();
        s.mainview().setBusy(false);
    } else {
        ok = compoundlist(kReadCssList, b, s.databases.compounds, s.platform.messages, s.platform.events);
    }
    if (!ok) return; // the file could not be read: nothing changed, and the message said why
    s.calc.propworklist.setNumber(loadedCountEntry, loaded);
    s.project.sumsvalid = 0;
    s.project.needupdate = 1;
    s.window.listloaded = 1;

    platform::GridControl& grid = s.mainview().grid();
    // Column 0 takes the new names, and the waste columns are blanked because the rows now stand
    // for other compounds. Only the compounds that have a grid row are written, though the project
    // can hold more.
    for (int k = 1; k <= wasteGridCompounds; ++k) {
        const int row = wasteGridFieldRows + k;
        grid.setText(row, 0, s.project.compounds[static_cast<std::size_t>(k)].name);
        for (int w = 1; w <= lastWaste; ++w) grid.setText(row, w, "");
    }
}

void cmdsavelist(Session& s) {
    platform::FileDialogRequest r;
    r.save = true;
    r.defaultExtension = "css";
    r.filter = "TARVEN compound number list|*.css|CAS list|*.cas|";
    r.initialName = "*.css";
    r.initialFolder = s.databases.workfolder;
    r.title = "Save compound list";
    const auto answer = platform::choosefile(s.platform.files, r);
    if (!answer) return;
    const std::string& name = *answer;
    if (s.window.listloaded >= 1 &&
        !s.platform.messages.confirm("You may save the compound list in the file " + name +
                                         " if you continue.  The current waste compound set will be unchanged.",
                                     "Save Compound File"))
        return;
    s.listfile = name;
    // The count is taken from the list box just before saving, because the binding passes
    // listcount on to compoundlist.
    s.listcount = s.mainview().list3().count();
    compoundrec buffer;
    // The binding needs a loaded count for writing too; here it is not stored back.
    double loaded = s.calc.propworklist.number(loadedCountEntry);
    CompoundListBinding b = listbinding(s, buffer, loaded);
    compoundlist(iscaslist(name) ? kWriteCasList : kWriteCssList, b, s.databases.compounds, s.platform.messages,
                 s.platform.events);
}

void cmdupdatecompd(Session& s) {
    const int count = std::min(s.mainview().list3().count(), lastCompound);
    for (int i = 1; i <= count; ++i) {
        compoundrec& c = s.project.compounds[static_cast<std::size_t>(i)];
        // A record whose number is 0 has no database entry to read and keeps its values. For the
        // others c refers to the project's own record, so the database values replace it in place.
        if (c.number > 0) s.databases.compounds.readMaster(c.number, c);
    }
    s.project.needupdate = 1;
}

} // namespace tarven
