// The drawing sheet: seven sheets, each with a title whose text after the
// first "|" is its tab's caption; the tabs along the canvas's foot; the
// redraw of the sheet shown; and the start screen that the first clearing
// removes. The window (frmcolls) shows what these procedures ask through
// SheetWindow; the drawing goes through SheetDrawing.
#pragma once

#include "sheet/drawing.h"

#include <string>

namespace tarven::sheet {

// One sheet tab: its caption, left edge and width in twips, and whether it
// is white (the sheet shown) or grey.
struct SheetTab {
    std::string caption;
    double left = 0;
    double width = 0;
    bool white = false;
    bool operator==(const SheetTab&) const = default;
};

// The left edge of the first tab, in twips.
inline constexpr double firstTabLeft = 60;
// The width of a tab whose sheet title has no label.
inline constexpr double plainTabWidth = 735;
// The scratch tab that holds a title's label while it is typed.
inline constexpr int scratchTab = 7;
// The help context of the sheet tabs.
inline constexpr std::int32_t sheetTabHelpContext = 533;

// What the sheet's procedures ask of the main window.
class SheetWindow {
public:
    virtual ~SheetWindow() = default;
    // The width of a text in the window's font, in twips.
    virtual double textWidth(const std::string& text) const = 0;
    // Sets tab `index` (0 to 6 for sheets 1 to 7; 7 the hidden scratch tab).
    virtual void setTab(int index, const SheetTab& tab) = 0;
    // Removes the start screen from the canvas (the drawing stays).
    virtual void removeStartScreen() = 0;
    // Shows the title box, the active type's name, "Update", the compound
    // caption and the seven tabs.
    virtual void showEditingControls() = 0;
    // Shows the active-type box with its captions and the project label.
    virtual void showActiveTypeBox(const ActiveTypeCaptions& captions) = 0;
    // Puts a text into the title box without treating it as typed.
    virtual void setTitleText(const std::string& text) = 0;
    // Hides the unit-type list.
    virtual void hideTypeList() = 0;
    // Hides the readout label: the sheet it described is drawn anew (another
    // sheet, another project, a unit gone). The next pointer movement over a
    // unit shows it again. A window without a readout does nothing.
    virtual void hideReadout() {}
    // The report of one unit: the receptor report of a receptor, else the
    // detailed report of the unit. A window without reports shows nothing.
    virtual void viewunitreport(int unit) { (void)unit; }
};

class Sheet {
public:
    Sheet(Session& session, SheetDrawing& drawing, SheetWindow& window)
        : session_(session), drawing_(drawing), window_(window) {}

    // Redraws the current sheet: clears the drawing and the readout, draws
    // its units in number order (a receptor also draws the north arrow), the
    // active-type box and the title; hides the unit-type list.
    void displayupdate();
    // Clears the drawing and draws the current sheet's units in number order
    // (a receptor also draws the north arrow), all but unit `except`.
    void drawunits(int except = 0);
    // Prepares the canvas for editing: removes the start screen and shows
    // the editing controls. The drawing is not cleared.
    void clearscr();
    // Captions, widths, positions and colours of the seven tabs.
    void highlight();
    // Shows sheet index + 1 and redraws it: the common redraw.
    void Label6Click(int index);
    // The title box changed: its text becomes the current sheet's title.
    void Text1Change(const std::string& text);

    // The title of sheet s (1 to 7), all 40 characters.
    const std::string& title(int s) const;

private:
    Session& session_;
    SheetDrawing& drawing_;
    SheetWindow& window_;
};

} // namespace tarven::sheet
