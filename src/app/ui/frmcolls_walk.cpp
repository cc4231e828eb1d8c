// The main window's part of the new-project walk-through: the "Walk through"
// command and what the walk-through window asks of the main window.
#include "app/ui/frmcolls.h"

#include "unitinput/ui/propsheetmenus.h"

namespace tarven::app {

// The window opens only if the guidance command returns true; openWindow() shows it without
// asking.
void frmcolls::cmdwalk() {
    if (guidance::cmdwalk(session_)) showwalk();
}

// The walk-through is opened here, and other windows are left to the openSubWindow callback. The
// result is false if no callback is set or if it declines.
bool frmcolls::openWindow(SubWindow w) {
    if (w == SubWindow::WalkThrough) {
        showwalk();
        return true;
    }
    return openSubWindow && openSubWindow(w);
}

void frmcolls::showwalk() {
    guidance::WalkThrough::Hooks hooks;
    hooks.showsheet = [this](unitinput::SheetRequest& sheet) {
        unitinput::ui::showsheet(*propertydialog(sheetstore_), sheet);
        return true;
    };
    hooks.sheetmaygo = [this] { return sheetmaygo(); };
    hooks.showunitwindow = [this](unitinput::UnitEditor e, int unit) {
        switch (e) {
        case unitinput::UnitEditor::AirStripper:
            unitinput::ui::FrmAirStrip::open(airstrip_, {session_}, unit, this);
            return true;
        case unitinput::UnitEditor::Condenser:
            unitinput::ui::FrmCondenser::open(condenser_, {session_, formprinter_}, unit, this);
            return true;
        case unitinput::UnitEditor::SteamStripper:
            unitinput::ui::FrmStripper::open(stripper_, {session_, formprinter_}, unit, this);
            return true;
        // False tells the walk-through that no window was opened for this kind of unit.
        default: return false;
        }
    };
    hooks.showmain = [this] {
        show();
        raise();
        activateWindow();
    };
    // The extent is read at each call, in twips, so it follows a resized canvas.
    hooks.sheetextent = [this] { return std::pair{picture1_->widthTwips(), picture1_->heightTwips()}; };
    // walk_ tracks the window, and clearscr() uses it to close the walk-through.
    guidance::ui::FrmWalk::open(walk_, session_, std::move(hooks), this);
}

} // namespace tarven::app
