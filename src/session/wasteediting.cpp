/*
 * Carries wastes between the project and the grid of the main window, and lets a unit take its
 * inlet wastes from a list. The project's wastes are drawn into grid columns, edited there as
 * text, and stored again only by returnfromwasteedit, which checks the number cells first. The
 * waste list is derived from the grid, so it has to be rebuilt after the grid's waste names
 * change. Handlers mark stale results through the project's needupdate, sumsvalid and
 * compoundchanged.
 */
#include "session/wasteediting.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "engine/system.h"
#include "session/calcstate.h"

namespace tarven {

// Reads the grid, not the project, so the grid must be up to date before the call.
void rebuildwastelist(Session& s) {
    ListControl& list = s.mainview().list2();
    list.clear();
    for (const std::string& item : wastelistitems(s.mainview().grid())) list.append(item);
}

void rebuildwastegrid(Session& s) {
    const ListControl& list = s.mainview().list3();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) names.push_back(list.item(i));
    refreshgrid(s.mainview().grid(), names);
    rebuildwastelist(s);
}

// The waste list is built a second time because the first build, inside rebuildwastegrid, ran
// before the wastes were written into their columns.
void showwastes(Session& s) {
    rebuildwastegrid(s);
    for (int w = 1; w <= s.project.wastecount; ++w) showwaste(s.project, s.mainview().grid(), w);
    rebuildwastelist(s);
}

void openwastegrid(Session& s, WasteEditControls which) {
    MainView& v = s.mainview();
    // The cell is current before the grid is shown: a grid that takes the
    // focus scrolls to its current cell, which showwaste leaves at the
    // bottom of the last waste written.
    v.grid().setCurrentCell(wasteGridFlowRow, 1);
    v.showWasteEditing(which);
    v.grid().scrollToStart();
}

void cmdeditwaste(Session& s) {
    Project& p = s.project;
    MainView& v = s.mainview();
    // Only a code of waste 99 that begins with capital "VOC" matches. Columns 99 down to 80 are
    // then redrawn from the project before the grid opens.
    if (p.wastes[99].code.str().compare(0, 3, "VOC") == 0)
        for (int w = 99; w >= 80; --w) showwaste(p, v.grid(), w);
    openwastegrid(s, WasteEditControls::All);
    p.sumsvalid = 0;
    s.helpcontext = wasteEditHelpContext;
}

// Works in two passes, checking all columns and then storing them, so a refused cell cannot leave
// some wastes new and others old.
void returnfromwasteedit(Session& s) {
    Project& p = s.project;
    MainView& v = s.mainview();
    // Every number cell is judged before any waste is stored: one the wastes
    // cannot hold leaves the grid open, with every waste as it was.
    std::vector<std::string> refused;
    for (int w = 1; w <= lastWaste; ++w)
        for (std::string& why : wastecolumnproblems(v.grid(), w)) refused.push_back(std::move(why));
    if (!refused.empty()) {
        std::string text;
        // The message box is kept to 20 reasons: 25 refused cells give 20 lines and "... and 5
        // more".
        constexpr std::size_t shown = 20;
        for (std::size_t k = 0; k < refused.size() && k < shown; ++k) text += refused[k] + "\n";
        if (refused.size() > shown) text += "... and " + std::to_string(refused.size() - shown) + " more\n";
        s.platform.messages.inform(text + "Nothing was stored: correct the cells and return again.", "Waste Edit",
                                   platform::Icon::Exclamation);
        return;
    }
    Engine e = s.engine();
    showprogress(e, 0);
    s.calcwindow->setprogresstext("wastes update");
    p.compoundchanged = 1;
    v.hideWasteEditing();
    v.setActiveWasteLabel(numtext(v.grid().col()));
    rebuildwastelist(s);
    // From here on all columns count as wastes, empty ones included. The count is set before the
    // loop because the progress figure divides by it.
    p.wastecount = lastWaste;
    for (int w = 1; w <= lastWaste; ++w) {
        showprogress(e, w * 100.0 / p.wastecount);
        readwastecolumn(p, v.grid(), w);
    }
    showprogress(e, -1);
    p.needupdate = 1;
    if (s.window.walkwastereturn == 1 && !v.openWindow(SubWindow::WalkThrough))
        s.platform.messages.inform(notavailabletext(SubWindow::WalkThrough));
}

// Rows below the field rows belong to compounds: with 10 field rows, row 13 is compound 3, which
// is item 2 of the list counted from 0. Other rows and columns are ignored.
void griddblclick(Session& s) {
    MainView& v = s.mainview();
    const int r = v.grid().row();
    const int k = r - wasteGridFieldRows;
    if (r <= wasteGridFieldRows || k > v.list3().count() || k > wasteGridCompounds || v.grid().col() != 1) return;
    choosecompound(s, k);
    v.list3().select(k - 1);
    s.setcompoundcaption(s.project.compounds[static_cast<std::size_t>(k)].name);
    s.project.compoundchanged = 1;
    // The compound is chosen before the cells are read back, so the choice stands even when a
    // refused cell keeps the grid open.
    returnfromwasteedit(s);
}

void wastelistclick(Session& s) {
    MainView& v = s.mainview();
    const int k = v.list2().selectedIndex() + 1;
    const int unit = s.window.selectedunit;
    // Without a valid selected unit no inlet changes, but the list and the pop-up still close.
    if (unit >= 1 && unit <= maxUnits) {
        unitrec& u = s.project.units[static_cast<std::size_t>(unit)];
        const auto waste = static_cast<std::int16_t>(k);
        switch (s.window.wasteslot) {
        case 0: u.waste = waste; break;
        case 1: u.waste2 = waste; break;
        case 2: u.waste3 = waste; break;
        default: break;
        }
        s.project.needupdate = 1;
    }
    v.showWasteList(false);
    v.hideUnitPopup();
    s.calcwindow->displayupdate();
}

// The slot stored here tells wastelistclick which inlet to fill: 0, 1 or 2 for waste, waste2 or
// waste3.
void wasteinletbutton(Session& s, int index) {
    s.mainview().showWasteList(true);
    s.window.wasteslot = static_cast<std::int16_t>(index);
    s.project.sumsvalid = 0;
}

void wastehelp(Session& s) { showhelp(s.platform.help, s.databases.datafolder, wasteHelpButtonContext); }

} // namespace tarven
