// What the project commands need of the main window beyond what the
// calculation shows on it (the calculation window: the sheet, the progress
// display and the compound label): the project label, the lists, the waste
// grid, the canvas steps, buttons, menu check marks and timer, and the
// windows it opens. The main window implements it; HeadlessMainView stands
// in for it in batch runs and tests and records what was asked of it.
#pragma once

#include "core/project.h"
#include "engine/calcwindow.h"
#include "platform/grid.h"
#include "properties/compounddb.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tarven {

// A list box of the main window: the project compound list (List3) or the
// waste list (List2). Entries count from 0.
class ListControl : public CompoundListView {
public:
    virtual int count() const = 0;
    virtual std::string item(int index) const = 0;
    // Replaces the text of an existing entry; other indexes do nothing.
    virtual void setItem(int index, const std::string& text) = 0;
    // A new entry before entry index; an index past the last entry appends.
    virtual void insert(int index, const std::string& text) = 0;
    // Removes entry index; other indexes do nothing.
    virtual void remove(int index) = 0;
    // The selected entry, -1 when none is.
    virtual int selectedIndex() const = 0;
    virtual void setVisible(bool shown) = 0;
    virtual bool visible() const = 0;
};

class HeadlessList : public ListControl {
public:
    std::vector<std::string> entries;
    std::string caption;
    int selected = -1;
    bool shown = false;

    void clear() override {
        entries.clear();
        selected = -1;
    }
    void append(const std::string& name) override { entries.push_back(name); }
    void select(int index) override { selected = index >= 0 && index < count() ? index : -1; }
    void setCaption(const std::string& text) override { caption = text; }
    int count() const override { return static_cast<int>(entries.size()); }
    std::string item(int index) const override {
        return index >= 0 && index < count() ? entries[static_cast<std::size_t>(index)] : std::string();
    }
    void setItem(int index, const std::string& text) override {
        if (index >= 0 && index < count()) entries[static_cast<std::size_t>(index)] = text;
    }
    void insert(int index, const std::string& text) override {
        const auto at = index >= 0 && index < count() ? entries.begin() + index : entries.end();
        entries.insert(at, text);
    }
    void remove(int index) override {
        if (index < 0 || index >= count()) return;
        entries.erase(entries.begin() + index);
        if (selected >= count()) selected = -1;
    }
    int selectedIndex() const override { return selected; }
    void setVisible(bool v) override { shown = v; }
    bool visible() const override { return shown; }
};

// The menu items whose check marks the project's display settings carry.
enum class MenuCheck { ShowUnitNumbers, ShowArrows, ShowEmissions, ShowWasteLoad, LargerFont, SmallIcons, AutomaticBackup };

// Windows of other parts of the program that the main window opens without
// waiting for them.
enum class SubWindow { CompoundSelection, CompoundEditor, WalkThrough, BalanceDiagram };

// The controls that waste editing shows and hides together: the grid's
// cell editor, "Return from waste edit", "HELP", "Delete the compound",
// "Insert row " and "Shift waste".
enum class WasteEditControls { All, WalkThrough };

class MainView {
public:
    virtual ~MainView() = default;

    // Canvas and sheet (redrawing it: the calculation window).
    virtual void clearscr() = 0; // the canvas made ready for the project's sheet
    virtual void showLoadingNotice() = 0; // "LOADING DATA SETS FOR PROJECT", "Please wait a few moments"
    virtual void defaultunit() = 0;
    virtual void highlight() = 0;
    virtual void showSheet(int index) = 0; // the click on sheet tab `index` (0 to 6)
    virtual void setSheetTitle(const std::string& text) = 0; // the title box Text1

    // Captions.
    virtual void setProjectCaption(const std::string& text) = 0;  // Label8
    virtual void setDrawModeCaption(const std::string& text) = 0; // Command3
    virtual void setActiveWasteLabel(const std::string& text) = 0; // Label2(1), shown

    // Buttons, menus, timer.
    virtual void hideDiversionControls() = 0; // Command9 and HScroll1
    virtual void setUndoVisible(bool shown) = 0;
    virtual void setUndoCaption(const std::string& text) = 0;
    virtual void setUndoToolTip(const std::string& text) = 0;
    virtual void setTimerRunning(bool running) = 0; // Timer1, 10 seconds
    virtual void setMenuChecked(MenuCheck item, bool checked) = 0;
    virtual void setRecentCaption(int index, const std::string& text) = 0; // cmdlastfile(0..9)
    // 0 normal, 1 minimized, 2 maximized; setting it runs the resize handler.
    virtual int windowState() const = 0;
    virtual void setWindowState(int state) = 0;

    // The lists and the waste grid.
    virtual ListControl& list3() = 0; // project compounds
    virtual ListControl& list2() = 0; // wastes
    virtual platform::GridControl& grid() = 0;
    // Waste editing: the grid sized to the canvas (height - 1800, width - 300
    // twips) and shown with its controls, or all of them hidden.
    virtual void showWasteEditing(WasteEditControls which) = 0;
    virtual void hideWasteEditing() = 0;
    // The waste grid's cell editor line (Text2). Setting its text raises no
    // change event: the caller applies the editor's change rule itself.
    virtual std::string editorText() const = 0;
    virtual void setEditorText(const std::string& text) = 0;
    // The editor's cursor after its last character.
    virtual void editorCursorToEnd() = 0;
    // The active-unit label Label2(0), shown.
    virtual void setActiveUnitLabel(const std::string& text) = 0;
    // "Shift waste": its label Label21 and the number box Text9, shown or
    // hidden together, and the box's text.
    virtual void showShiftWaste(bool shown) = 0;
    virtual std::string shiftWasteText() const = 0;
    // The waste list with the button "No wastes to unit" beside it.
    virtual void showWasteList(bool shown) = 0;
    // The unit pop-up's frame.
    virtual void hideUnitPopup() = 0;

    // Windows of other parts; false when this build does not have it yet.
    virtual bool openWindow(SubWindow w) = 0;
    // The help note of a topic; false when this build does not have it yet.
    virtual bool shownote(const std::string& topic) = 0;
    // The mouse pointer: the hourglass while true.
    virtual void setBusy(bool busy) = 0;
};

// The program's answer where a window of another part is not in this build.
std::string notavailabletext(SubWindow w);

class HeadlessMainView : public MainView {
public:
    platform::TableGrid wastegrid;
    HeadlessList compoundlist; // List3
    HeadlessList wastelist;    // List2

    std::string projectcaption, drawmodecaption, activewastelabel, activeunitlabel;
    std::string editortext;              // Text2
    int editorcursorends = 0;            // times the editor's cursor was put after its text
    std::string shiftwastetext = "no.";  // Text9
    bool shiftwasteshown = false;        // Label21 and Text9
    std::string undocaption = "Undo", undotooltip, sheettitle;
    bool undovisible = false, timerrunning = true, diversionhidden = false, wasteediting = false, busy = false;
    WasteEditControls editcontrols = WasteEditControls::All;
    int windowstate = 0, resizes = 0, clears = 0, loadingnotices = 0, highlights = 0;
    int defaultunits = 0, popuphides = 0;
    std::vector<int> sheetclicks;
    std::map<MenuCheck, bool> checks;
    std::array<std::string, 10> recentcaptions;
    std::vector<SubWindow> opened;
    std::vector<std::string> notes;
    // The windows and notes this stand-in opens; the others are not available.
    std::vector<SubWindow> available;
    bool notesavailable = false;

    void clearscr() override { ++clears; }
    void showLoadingNotice() override { ++loadingnotices; }
    void defaultunit() override { ++defaultunits; }
    void highlight() override { ++highlights; }
    void showSheet(int index) override { sheetclicks.push_back(index); }
    void setSheetTitle(const std::string& text) override { sheettitle = text; }
    void setProjectCaption(const std::string& text) override { projectcaption = text; }
    void setDrawModeCaption(const std::string& text) override { drawmodecaption = text; }
    void setActiveWasteLabel(const std::string& text) override { activewastelabel = text; }
    void hideDiversionControls() override { diversionhidden = true; }
    void setUndoVisible(bool shown) override { undovisible = shown; }
    void setUndoCaption(const std::string& text) override { undocaption = text; }
    void setUndoToolTip(const std::string& text) override { undotooltip = text; }
    void setTimerRunning(bool running) override { timerrunning = running; }
    void setMenuChecked(MenuCheck item, bool checked) override { checks[item] = checked; }
    void setRecentCaption(int index, const std::string& text) override {
        if (index >= 0 && index < 10) recentcaptions[static_cast<std::size_t>(index)] = text;
    }
    int windowState() const override { return windowstate; }
    void setWindowState(int state) override {
        windowstate = state;
        ++resizes;
    }
    ListControl& list3() override { return compoundlist; }
    ListControl& list2() override { return wastelist; }
    platform::GridControl& grid() override { return wastegrid; }
    void showWasteEditing(WasteEditControls which) override {
        wasteediting = true;
        editcontrols = which;
        wastegrid.setVisible(true);
    }
    void hideWasteEditing() override {
        wasteediting = false;
        wastegrid.setVisible(false);
    }
    std::string editorText() const override { return editortext; }
    void setEditorText(const std::string& text) override { editortext = text; }
    void editorCursorToEnd() override { ++editorcursorends; }
    void setActiveUnitLabel(const std::string& text) override { activeunitlabel = text; }
    void showShiftWaste(bool shown) override { shiftwasteshown = shown; }
    std::string shiftWasteText() const override { return shiftwastetext; }
    void showWasteList(bool shown) override { wastelist.shown = shown; }
    void hideUnitPopup() override { ++popuphides; }
    bool openWindow(SubWindow w) override;
    bool shownote(const std::string& topic) override {
        if (!notesavailable) return false;
        notes.push_back(topic);
        return true;
    }
    void setBusy(bool b) override { busy = b; }
};

// The calculation window of batch runs and tests: it records every change
// and writes a waste that the calculation changed into the headless waste
// grid, as the main window does into its own.
class HeadlessCalcWindow : public RecordingCalcWindow {
public:
    HeadlessCalcWindow(const Project& p, platform::GridControl& grid) : project_(p), grid_(grid) {}
    void showwaste(int k) override;

private:
    const Project& project_;
    platform::GridControl& grid_;
};

} // namespace tarven
