// The property dialog "Properties Input Form" without its window: the one
// generic dialog through which the user types unit parameters, the general
// defaults, the convergence settings, the file locations and the project
// information. It holds what the window shows (every control's text,
// visibility and place in twips) and does what the window's events ask; the
// window (ui/frmproperty.h) shows this state and forwards the user's actions.
//
// A caller sets the caption and the shared state (Session::propdialog:
// purpose, mode, scope, parameter list; parmlist element 885 where the unit
// help applies) and calls buildsheet(). OK hands the typed texts to the
// sheet store; Cancel and closing store nothing.
//
// Setting a row's text to a different text raises the row's change event,
// as typing does: the purpose's row rules and the help line run.
#pragma once

#include "session/parmlist.h"
#include "session/session.h"
#include "unitinput/heldunit.h"
#include "unitinput/sheetbuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven::unitinput {

// Elements of the working list that the dialog uses.
inline constexpr int unitHelpElement = 885;    // the unit's help context, set by the caller
inline constexpr int specialHelpElement = 886; // the help context of the row in focus
inline constexpr int spareHelpElement = 887;   // always 0

// What the sheet on show belongs to, taken from the shared dialog state
// when the sheet is built: where OK stores (the store mode), the scope and
// the unit (scope 0) or unit type (1 and 3) it edits, and the working record
// it shows, into which OK stores its rows. The dialog is modeless: an
// Update, a report or another window may load other units into the shared
// working record and select other units while it is open; OK still stores
// what the sheet shows into what it was opened on, judged by its rules.
// A unit's sheet (scope 0) holds its unit too (`unit`): renumbering and the
// other unit-range operations may move it to another number while the sheet
// is open, and OK follows it there (`selected` with it), or stores nothing
// once no unit of the project is the one it was opened on.
struct SheetOwner {
    std::int16_t mode = 0;
    std::int16_t scope = 0;
    int selected = 0;
    unitrec work{};
    HeldUnit unit;
};
// The number a sheet's OK stores into: that of the unit it holds wherever it
// is now (0 when it is gone), or `selected` for a sheet that holds none.
int sheetunit(const Project& p, const SheetOwner& owner);
// The owner of a sheet as the shared dialog state stands (what an opener
// has just set).
inline SheetOwner sheetowner(const Session& s) {
    return SheetOwner{s.propdialog.propmode, s.propdialog.editscope, s.window.selectedunit, s.calc.workunit, {}};
}

// Where OK hands the texts: Session::propdialog.proptexts element 10 + k
// holds row k for every row up to `rows` (the sheet's row count), later
// elements up to 29 are empty. The store leaves the fields of rows the sheet
// does not have as they are.
class SheetStore {
public:
    virtual ~SheetStore() = default;
    virtual void storesheet(const SheetOwner& owner, int rows) = 0;
    // Why the texts handed over cannot be stored: the row that holds no
    // number or whose value lies out of its range, what the sheet belongs to
    // ("unit 3"), the record field of the row (empty where the sheet names
    // none), the value (or, for a row that holds no number, its text) and
    // why it is refused ("is negative", "is not a number"); none when they
    // can (OK then stores them).
    struct Refusal {
        int row = 0;
        std::string place;
        std::string field;
        double value = 0;
        std::string why;
        std::optional<std::string> text; // the row's text, when that is what is refused
    };
    virtual std::optional<Refusal> refusal(const SheetOwner& owner, int rows) {
        (void)owner;
        (void)rows;
        return std::nullopt;
    }
    // What the sheet belongs to ("unit 3"), for the refusal of a row that
    // holds no number; empty: the dialog's caption.
    virtual std::string place(const SheetOwner& owner) {
        (void)owner;
        return {};
    }
};

// One control of the dialog as the window shows it (places in twips).
struct ControlState {
    std::string text;
    bool visible = false;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

class PropertyDialog {
public:
    // What the dialog does to the main window: OK and Cancel hide the unit
    // pop-up's property buttons.
    struct Hooks {
        std::function<void()> hidePopupButtons;
    };

    PropertyDialog(Session& session, SheetStore& store, PurposeRules rules = PurposeRules::standard(),
                   Hooks hooks = {});

    // Loading the dialog: the Help button shows when the unit help applies;
    // the conversion list is filled (conversionnames()).
    void load();

    // Lays out the sheet (see sheetbuilder.h) and shows the dialog: every
    // row control is emptied and hidden, `sheetrows` set, the lines' labels
    // and values placed in order (raising the rows' change events), the
    // help line placed for a purpose above 0, the buttons and the size set.
    void buildsheet(std::span<const std::string> lines, int count, SheetValues& values);

    // Row k's text becomes `text`; when that changes it, the row's change
    // event runs (rowchange).
    void settext(int row, std::string text);
    // The change event of a row: the container rules of purpose 41, then
    // the row's help line.
    void rowchange(int row);
    // A row gets the focus: its help line.
    void gotfocus(int row) { showparamhelp(row); }
    // The pointer moves over a row: row 16 of a collection unit's sheet
    // tells the air rate down the opening in its tooltip.
    void mousemove(int row);
    // The help line of a row, and the Help button that goes with it.
    void showparamhelp(int row);
    // The help line each row of the sheet shows (rows 1 to `sheetrows`),
    // as the rows hold their texts now; none for a sheet without a help
    // line. The window makes room above its buttons for the longest.
    std::vector<std::string> helptexts() const;

    // Enter, with the tab position of the control in focus (rows 1 to 21
    // have positions 0 to 20, the other controls positions after them): the
    // row that gets the focus, the next row or the first after the last; 0
    // when the focus stays. Once the focus has moved, the purpose's Enter
    // rule runs (enterrule).
    int entertarget(int focusTab) const;
    void enterrule();
    // Up and Down in a row: the row that gets the focus, 0 for none.
    int arrowtarget(int row, bool down) const;

    // The sheet's unit followed to the number it holds now (owner.selected
    // and the caption with it); OK does this first.
    void followunit();

    // Whether a row's text differs from what the sheet showed when it was
    // built: what the user typed, which another sheet would lose.
    bool typed() const;

    void help();    // the Help button
    void ok();      // OK
    void cancel();  // Cancel
    void unload();  // closing the window
    void print();   // Print: the sheet into the report buffer (the caller shows the report window)
    void cleancodes();

    // The converter: the button, a change of the input, a double click on a row.
    void toggleconversion();
    void conversionchange();
    void copyconversion(int row);

    Session& session() { return session_; }
    PurposeRules& rules() { return rules_; }

    // What the window shows.
    std::string caption;
    bool visible = false;
    double width = 0;
    double height = 0;
    std::array<ControlState, rowSlots> text1{};  // row text boxes
    std::array<ControlState, rowSlots> label1{}; // row labels
    std::array<std::string, rowSlots> tooltips{}; // of the row text boxes
    ControlState helpline;                       // Label2(1)
    ControlState command1, command2, command3;   // OK, Cancel, Print
    ControlState command5;                       // Help: "Unit Help" or "Special Help"
    ControlState text2, list1, label3;           // the converter: input, list, result
    int conversionentry = 0;                     // the list entry chosen, 1 to 17; 0 none
    int refusedrow = 0;                          // the row the last OK refused (the focus goes there); 0 none
    SheetPlan sheet;                             // the last build: sheetlayout and extents
    SheetOwner owner;                            // what the sheet on show belongs to

private:
    double& element(int i) { return parmlist(session_)[static_cast<std::size_t>(i)]; }
    PropertyDialogState& state() { return session_.propdialog; }
    const PropertyDialogState& state() const { return session_.propdialog; }
    int sheetrows() const { return session_.propdialog.sheetrows; }
    void place(const Placement& p);
    int rowsToHandOver() const;
    void hideConverter();
    // The comment of row `row`'s parameter record as the help line gives
    // it: `comment`, or for a vent link's design flow what that flow does
    // at the unit the link starts from (linkflowrole), with a note when
    // the flow typed carries nothing.
    std::string rowcomment(int row, std::string comment) const;
    // A row's help line and the special help context its record names (0
    // for none).
    struct ParamHelp {
        std::string text;
        double special = 0;
    };
    ParamHelp paramhelp(int row) const;

    Session& session_;
    SheetStore& store_;
    PurposeRules rules_;
    Hooks hooks_;
    std::array<std::string, rowSlots> built_{}; // the row texts as buildsheet left them
};

} // namespace tarven::unitinput
