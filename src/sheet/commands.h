// The commands of single units: the buttons of the unit pop-up (edit its
// properties, change its type, delete it, break its end, view its report),
// those beside and below the canvas (straighten the sheet, delete or view a
// diversion being edited), "No wastes to unit", and the editing of flow and
// vent diversions: the number prompt that diverts a unit's outflow to a unit
// or a waste, the right-hand button that opens the diversion last named, and
// the scroll bar that steps through the diversions. Redraws go through the
// Sheet; what is shown through the EditorWindow.
#pragma once

#include "session/session.h"
#include "sheet/mouse.h"
#include "sheet/sheet.h"

#include <functional>
#include <string>

namespace tarven::sheet {

// Help contexts of the bottom-row buttons Command8(index): 530, 526, 531,
// 512 and 526 for index 0 to 4; 0 for the others.
std::int32_t bottomhelpcontext(int index);

// Units > "Reconnect units" (`only` 0: cmdrecon) or the "connect unit"
// button (unit `only`: reconnectunit). Where a unit's type, start unit or
// end unit changed, a box lists each change and asks: OK keeps them,
// Cancel puts every unit back as it was before the command, places
// included. A unit that keeps its end where the sheet would lead its water
// elsewhere (to a loop; or a line to another sheet) is named with why, in
// that box or, with nothing changed, in a box of its own. Nothing is
// redrawn.
void reconnectunits(Session& s, int only = 0);

class UnitCommands {
public:
    UnitCommands(Session& session, Sheet& sheet, Editor& editor, EditorWindow& window)
        : s_(session), sheet_(sheet), editor_(editor), window_(window) {}

    // Opens the input window of selectedunit; unset: nothing opens.
    std::function<void()> setwaterspecs;
    // Sets up saving the units inside a fence unit (type 63); unset: nothing.
    std::function<void()> fencesave;
    // The report of a unit (SheetWindow::viewunitreport); unset: none.
    std::function<void(int unit)> viewreport;
    // Opens the comment box of selectedunit; unset: nothing opens.
    std::function<void()> opencomments;

    void editproperties();  // Command2
    void changeunit();      // Command4
    void deleteline();      // Command11
    void nowastes();        // Command20
    void breakunit();       // Command29
    void view();            // Command10(0), Command8(6)
    void comments();        // Command10(1)
    void close();           // Command13
    void straighten();      // Command8(3)
    void deletediversion(); // Command8(4)

    // The bottom row's press: the help context by index; a right press
    // opens the help.
    void bottompress(int index, MouseButton button);

    // The number prompt: opened by Command8(0) (to a unit) or (1) (to a
    // waste), answered by Command7.
    void openprompt(int index);
    void answerprompt();
    // Command9: the diversion it names. Named by a unit that is no vent link
    // or diversion any more, the button goes and nothing opens.
    void opendiversion();
    // The pop-up's "Edit Diversion" (Command12): a diversion that leaves the
    // pop-up's unit, then the pop-up closes; for a unit that no diversion
    // leaves, a message says so, nothing opens and the pop-up closes.
    void editdiversion();
    // The vent link or diversion leaving unit n that "Edit Diversion" opens:
    // the one last named beside the canvas when it leaves n, else the
    // lowest-numbered; 0 when none leaves n.
    int diversionfrom(int n);
    // The scroll bar's new value.
    void scrollchange(int value);
    // Names diversion unit j on Command9.
    void loaddiversion(int j);
    // After units were deleted, whatever named one of them lets go: the
    // readout goes, the divert buttons take their own captions again (an
    // open number prompt for it closes), the diversion button beside the
    // canvas goes, and so do the delete and view buttons below the canvas,
    // the property window, the pop-up and the active-unit box opened for
    // it; no unit number left in the editor's state names it.
    void forgetdeleted();

private:
    void redraw();
    unitrec& unit(int n) { return s_.project.units[static_cast<std::size_t>(n)]; }

    Session& s_;
    Sheet& sheet_;
    Editor& editor_;
    EditorWindow& window_;
    std::string promptcaption_;
    // The unit the delete and view buttons below the canvas name; 0 none.
    int bottomunit_ = 0;
};

} // namespace tarven::sheet
