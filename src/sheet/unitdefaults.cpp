/*
 * Runs the menu and pop-up commands that move, blank or reload whole unit records, and the
 * switches that change how the sheet is drawn. A copied record waits in window.copiedunit until a
 * paste builds the new record in calc.workunit and writes it over the selected unit. Resetting the
 * defaults clears the default records and loads them again, with the map and display settings
 * carried across in KeptFields. A display switch turns its window setting over and sets the menu
 * check mark before any redraw, so the sheet is drawn with the new value.
 */
#include "sheet/unitdefaults.h"

#include "core/defaults.h"
#include "core/textutil.h"
#include "session/projectcommands.h"
#include "sheet/mouse.h"
#include "sheet/unittypes.h"

namespace tarven::sheet {

namespace {

// The bound is the size of the record table, not unitcount, so a number past the last unit in use
// also passes; 0 and negative numbers fail.
bool isunit(int n) { return n >= 1 && n <= maxUnits; }

// currentsheet counts from 1 and the tab index from 0, so sheet 3 is redrawn by a click on tab 2.
void redraw(Session& s, Sheet& sheet) { sheet.Label6Click(s.window.currentsheet - 1); }

// The fields of a default record that carry a sheet's map settings (types
// 1 to 7) or the display settings (types 20 and 21).
struct KeptFields {
    std::int16_t xstart, xend, ystart, yend, sheet, endunit, startunit, split1, split2;
    // The initialiser follows the order in which the fields are declared. They share one type, so
    // a mix-up between the two lists would still compile and would swap settings silently.
    static KeptFields of(const unitrec& r) {
        return {r.xstart, r.xend, r.ystart, r.yend, r.sheet, r.endunit, r.startunit, r.split1, r.split2};
    }
    void into(unitrec& r) const {
        r.xstart = xstart;
        r.xend = xend;
        r.ystart = ystart;
        r.yend = yend;
        r.sheet = sheet;
        r.endunit = endunit;
        r.startunit = startunit;
        r.split1 = split1;
        r.split2 = split2;
    }
};

// Turns a 0-or-1 setting over; true when it is now on.
template <class T>
bool flip(T& setting) {
    // Any value other than 1, not just 0, turns to 1.
    setting = setting == 1 ? 0 : 1;
    return setting == 1;
}

void toggle(Session& s, Sheet& sheet, std::int16_t& setting, MenuCheck item) {
    s.mainview().setMenuChecked(item, flip(setting));
    redraw(s, sheet);
}

} // namespace

void closepopup(Session& s) {
    s.mainview().hideUnitPopup();
    s.project.sumsvalid = 0;
}

void copyunit(Session& s) {
    const int n = s.window.selectedunit;
    // Without a valid selection the record copied earlier stays available for pasting.
    if (isunit(n)) s.window.copiedunit = s.project.units[static_cast<std::size_t>(n)];
    closepopup(s);
}

void pasteunit(Session& s, Sheet& sheet) {
    pasteunitparms(s, s.window.selectedunit);
    redraw(s, sheet);
    closepopup(s);
}

void pasteunitparms(Session& s, int n) {
    if (!isunit(n)) return;
    const unitrec& copied = s.window.copiedunit;
    // Pasting the blank record would free the unit while its links stay.
    if (copied.type == 0) return;
    unitrec& target = s.project.units[static_cast<std::size_t>(n)];
    if (unittype::inDiversionRange(target.type)) return;
    // The new record is put together in workunit because the target must still hold its old place
    // and links when keepunitplace is given it. Assigning the copy straight to the target would
    // lose them.
    unitrec& work = s.calc.workunit;
    work = copied;
    work.name = "default ";
    keepunitplace(work, target);
    target = work;
}

bool cmdclearunit(Session& s, Sheet& sheet) {
    platform::MessageRequest r;
    r.title = "Press [OK] to Erase Data";
    r.text = "This will erase line descriptions but you will retain your waste descriptions. Use new to clear all "
             "work.\n Are you sure that you do not need to save your work first?";
    r.buttons = platform::Buttons::OkCancel;
    r.icon = platform::Icon::Question;
    // Cancel is the default answer, so a hasty Enter erases nothing.
    r.defaultButton = platform::Answer::Cancel;
    if (s.platform.messages.show(r) != platform::Answer::Ok) return false;
    Project& p = s.project;
    p.units[0].type = 0;
    p.unitcount = 0;
    // The optimisation record (401) is no unit description: it stays.
    for (int n = 1; n <= maxUnits; ++n) p.clearUnit(n);
    releaseunits(s);
    redraw(s, sheet);
    return true;
}

void cmdresetdef(Session& s) {
    Project& p = s.project;
    std::array<KeptFields, sheetCount + 1> maps{};
    for (int t = 1; t <= sheetCount; ++t) maps[static_cast<std::size_t>(t)] = KeptFields::of(p.unittemplates[static_cast<std::size_t>(t)]);
    // Taken by value: a reference would see the cleared and reloaded record, not the settings to
    // be kept.
    const unitrec display1 = p.displaySettings1();
    const unitrec display2 = p.displaySettings2();
    p.unittemplates[0].stat1 = 0;
    for (int t = 1; t <= lastTemplate; ++t) p.clearTemplate(t);
    DefaultsWork w = s.defaults();
    resetdefaults(w);
    // The kept fields go back last, so that neither the clearing nor the reload can overwrite
    // them; the other fields keep what was just loaded.
    for (int t = 1; t <= sheetCount; ++t) maps[static_cast<std::size_t>(t)].into(p.unittemplates[static_cast<std::size_t>(t)]);
    KeptFields::of(display1).into(p.displaySettings1());
    KeptFields::of(display2).into(p.displaySettings2());
}

bool cmdunitdef(Session& s) {
    if (s.project.generalSettings().stored() == 0) {
        platform::MessageRequest r;
        r.title = "Edit defaults";
        r.text = "If you edit the unit default values before you specify the general default values, then you will "
                 "not automatically update some unit specific values with general defaults!  There are forty "
                 "individual default sets to edit. Consider pressing [CANCEL] and then editing the general defaults "
                 "first.";
        r.buttons = platform::Buttons::OkCancel;
        r.icon = platform::Icon::Exclamation;
        r.defaultButton = platform::Answer::Ok;
        if (s.platform.messages.show(r) != platform::Answer::Ok) return false;
    }
    // Scope 1 sends the pick to the type's default record; the range dialog's global update sets 3
    // instead.
    s.propdialog.editscope = 1;
    return true;
}

void cmdemissimage(Session& s, Sheet& sheet) { toggle(s, sheet, s.window.emissionimage, MenuCheck::ShowEmissions); }
void cmdshowload(Session& s, Sheet& sheet) { toggle(s, sheet, s.window.showwasteload, MenuCheck::ShowWasteLoad); }
void cmdshow(Session& s, Sheet& sheet) { toggle(s, sheet, s.window.shownumbers, MenuCheck::ShowUnitNumbers); }
void cmdarrows(Session& s, Sheet& sheet) { toggle(s, sheet, s.window.showarrows, MenuCheck::ShowArrows); }

void cmdlargerfont(Session& s) { s.mainview().setMenuChecked(MenuCheck::LargerFont, flip(s.window.largefont)); }

void cmdicons(Session& s, Sheet& sheet) {
    // The check mark goes with the half size (a project's settings set both).
    const bool small = s.window.iconscale != 0.5;
    // A scale of 1 goes to 0.5 and 0.5 goes back to 1; any other scale also goes to 0.5 first.
    s.window.iconscale = small ? 0.5 : 1;
    s.mainview().setMenuChecked(MenuCheck::SmallIcons, small);
    sheet.displayupdate();
}

void cmdupgrade(Session& s) { s.platform.help.showTopic(s.databases.datafolder + "help update.hlp", 105); }

void cmdhelpa(Session& s) {
    s.helpcontext = 0;
    showhelp(s.platform.help, s.databases.datafolder, s.helpcontext);
}

void cmdguidance(Session& s) { s.platform.help.showFinder(s.databases.datafolder + "guidance.hlp"); }

void helpkey(Session& s) {
    s.helpcontext = canvasHelpContext;
    showhelp(s.platform.help, s.databases.datafolder, s.helpcontext);
}

void opennote(Session& s, const std::string& topic) {
    // A false answer from shownote becomes a message, so the choice does not pass without a
    // reaction.
    if (!s.mainview().shownote(topic)) s.platform.messages.inform("The help notes are not available yet.");
}

} // namespace tarven::sheet
