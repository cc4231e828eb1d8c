// The new-project walk-through without its window: ten rows that describe
// a serial treatment train (a unit-type number, the type's name, "Edit
// properties" and "Waste" per row), the steps and their help texts, the
// fifteen ready-made trains behind "Auto configure" with their cell macros,
// and the train built as linked units on sheet 1.
//
// The walk-through keeps no project data of its own: every number typed
// goes straight into the units, unit template 1, the property dialog's
// shared state and, for one ready-made train, a waste and the project
// compound list. The window (ui/frmwalk.h) shows this state and forwards
// the user's actions; what opens other windows goes through the hooks.
#pragma once

#include "session/session.h"
#include "unitinput/propsheets.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarven::guidance {

inline constexpr int walkRows = 10;
inline constexpr int walkLastType = 49;

// A ready-made serial treatment train: its name in the template list, the
// unit-type numbers of units 1, 2, ... in three-character fields, and the
// cell macro that sets single fields of single units.
struct TrainTemplate {
    std::string_view name;
    std::string_view types;
    std::string_view macro;
};
std::span<const TrainTemplate> traintemplates();
// What the user must still enter before the train computes anything, shown
// when the template is chosen; empty when its units are complete.
std::string_view templatedescription(int index);
inline constexpr int byproductTemplate = 14;

// One cell of a macro: a lowercase column letter, a unit digit, one blank
// and a value text running up to and including the next blank.
struct MacroCell {
    int column = 0;     // a = 1 ... z = 26
    int unit = 0;       // 1 to 9; 0 when the character after the letter is no digit
    std::string value;  // the value text with its closing blank
};
// The cells of a macro in order. Characters outside cells (digits, blanks,
// points, underscores) are passed over; a cell whose value text starts with
// a blank has that blank as its value text. A value without a closing blank
// runs to the end of the macro.
std::vector<MacroCell> cellmacro(std::string_view macro);
// Applies one cell to unit u of the project by the column map of the unit's
// type (above 15, or 15 and below); the cell marks the unit as stored even
// where its letter names no field. Returns false for a unit outside 1 to 9.
bool applycell(Project& p, const MacroCell& cell);

// The compounds of the by-product waste of the anaerobic reactor train:
// compound database record and concentration (ppm).
inline constexpr std::array<std::pair<long, float>, 4> byproductCompounds{
    {{634, 1000.0f}, {637, 100.0f}, {500, 40.0f}, {499, 30.0f}}};
inline constexpr int byproductWaste = 6;

class WalkThrough {
public:
    // What the walk-through asks of the rest of the program. An unset hook
    // does nothing (opening returns false: "not available").
    struct Hooks {
        // The property dialog with a sheet (a unit's own sheet or a general
        // defaults sheet).
        std::function<bool(unitinput::SheetRequest&)> showsheet;
        // Whether the sheet on show may give way to another (the user is
        // asked when values typed into it would be lost); none: it may.
        std::function<bool()> sheetmaygo;
        // The air stripper, condenser or steam stripper window of a unit.
        std::function<bool(unitinput::UnitEditor, int unit)> showunitwindow;
        // Brings the main window to the front.
        std::function<void()> showmain;
        // The main window's sheet canvas, width and height in twips.
        std::function<std::pair<double, double>()> sheetextent;
        // Closes the walk-through's window.
        std::function<void()> close;
    };

    explicit WalkThrough(Session& session, Hooks hooks = {});

    // Form load: the template list and the unit-type list.
    void load();

    // Help buttons 1 to 4 and the three hints.
    void help(int step);
    void hints();
    // The Go buttons: 0 compounds, 1 wastes, 2 the main window.
    void go(int index);
    // Checking one step-5 box unchecks the other (index 0: 5a, 1: 5b).
    void choosestep5(int index, bool checked);

    // A press on row r's type label opens the type list for that row; a
    // click on entry k of the list writes Str(k) into the row's box.
    void labelpressed(int row);
    void typelistclick(int index);
    // The row's number box takes `text`; a changed text runs the number check.
    void setnumber(int row, const std::string& text);
    void numbercheck(int row);

    void editproperties(int row);
    // "Edit defaults 1" (set 0) and "Edit defaults 2" (set 1).
    void editdefaults(int set);
    // The row's Waste button, then a click on entry `index` of the waste list.
    // A waste that a unit already takes is not added again: a waste enters
    // the train at one unit, once.
    void wastebutton(int row);
    void wastelistclick(int index);

    // "Auto configure" and a click on entry `index` of the template list
    // (-1: none selected).
    void autoconfigure();
    void templateclick(int index);

    // "I have completed the above steps!": 1 checked, 0 unchecked, 2 greyed.
    void setcompleted(int value);
    // Saves the project under the typed name (its ends trimmed) in the work
    // folder and says where; refuses, saying why, an empty name, a name
    // naming another folder, and a project without a unit (a set that
    // would hold nothing).
    void save();
    void view();

    // What the window shows.
    std::array<std::string, walkRows> numbers;     // Text1(r)
    std::array<std::string, walkRows> typelabels;  // Label6(r)
    std::vector<std::string> templatelist;         // List1
    std::vector<std::string> typelist;             // List2
    std::vector<std::string> wastelist;            // List3
    bool templatelistshown = false, typelistshown = false, wastelistshown = false;
    bool step5a = false, step5b = false; // Check2, Check3
    int completed = 0;                   // Check1
    bool builtshown = false;             // Text2, Command11, Command12
    std::string projectname = "my project"; // Text2
    int typerow = 0;
    int wasteunit = 0;

    static constexpr std::string_view unknowntype = "unit type unknown, enter a unit number on left.";
    static constexpr std::string_view autoconfiguring = "Auto configure..........";

    static constexpr std::string_view endedtext =
        "The walk-through's rows describe the units it made, and another project has been opened since (new, "
        "loaded or imported), so they no longer apply. Start a new walk-through with Units > Walk through.";

private:
    // True, after saying so and closing the window, once the units the
    // walk-through was started on are gone (a new, loaded or imported
    // project): no row writes into units it did not make.
    bool ended();
    // Why row `row`'s number box names no unit type: read whole as a whole
    // number from 0 (no unit) to 49, the refusal names the row; empty, with
    // `type` the type (0 for a blank or 0 box), when it does.
    std::string typeproblem(int row, int& type) const;
    void storeunit(int unit, int type);
    void buildtrain();
    void cleartrain();
    void addbyproducts();

    Session& s_;
    Hooks hooks_;
    // Per row, the type whose defaults the number check alone stored into
    // the row's unit (0: none, or the unit was edited since). Typing "21"
    // passes "2" first: such a unit follows the number as it changes.
    std::array<int, walkRows> checkedtype_{};
    // MainWindowState::unitsreleased when the walk-through started.
    std::uint32_t units_ = 0;
};

} // namespace tarven::guidance

namespace tarven::guidance {

// The main window's "Walk through": asks whether to start a new project (the
// question warns that unsaved work goes); on Yes clears the project and
// redraws the sheet. True when the walk-through window is to be shown.
bool cmdwalk(Session& s);

} // namespace tarven::guidance
