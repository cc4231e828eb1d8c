// Operations on units named by number rather than by pointing: connect two
// units with a new line, copy a numbered run onto a receiving unit, delete a
// unit, exchange two units' numbers, scale the current sheet, set the
// agitator option of every unit of a type, close the gaps in the unit list;
// and the unit-range files (.cld) that carry a fenced group of units from one
// project to another.
//
// The operations work on the project's unit array; element 401 (the
// optimisation record) comes through every one of them unchanged. Each checks
// its numbers before it changes anything and, when it refuses, says why and
// changes nothing. Only `startunit` and `endunit` are renumbered or
// translated; split points, diversion codes and waste numbers are carried
// over as they are. Redrawing is left to the callers.
//
// The range dialog (RangeDialog) is the logic of the small dialog on the
// canvas that these operations share: its captions, texts and action, with
// the handlers of its fields and buttons. Its window shows this state.
#pragma once

#include "core/fixedrec.h"
#include "session/session.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::sheet {

// The unit type of a fence: a straight line drawn around units to save.
inline constexpr int fenceType = 63;
// The most units a unit-range file holds.
inline constexpr int maxRangeUnits = 100;
// The start unit that makes "copy" paste a unit-range file.
inline constexpr int pasteMarker = -48;

// The agitator options: horsepower and companion value, options 0 to 4.
struct AgitatorOption {
    double hp;
    double companion;
};
inline constexpr AgitatorOption agitatorOptions[] = {{7.5, 18}, {15, 26.4}, {25, 38.6}, {40, 61.4}, {75, 135}};

// What an operation did: nothing but a refusal's message when `message` is
// set.
struct RangeResult {
    std::optional<std::string> message;
    bool ok() const { return !message; }
};

// The types a line added by number may have: those of the unit-type list.
inline constexpr const char* lineTypesText = "unit type number: 1 to 49 or 51 to 56";

// A line of type T (a type of the unit-type list, lineTypesText) from unit
// a's end point to unit b's start point, as a new unit on `sheet` that
// starts at a and ends at b. An ordinary line carries
// a's water on: a ends at it and b starts at it; refused when a already has
// a line leaving it. A vent link, or a diversion (laid from a's start
// point), is laid beside a's line: no other unit changes. No other link is
// rebuilt.
RangeResult connectunits(Project& project, int sheet, int a, int b, int T);
// Copies units a to b so that a lands on unit t (its sheet, its start unit,
// shifted by the offset of t's start point from a's); the others become new
// units after the last. The records are copied as they were before the
// operation. Then links are rebuilt from the positions (cmdrecon), each copy
// ending where its place links it (else an exit). b below a copies nothing
// but still rebuilds the links.
RangeResult copyunits(Project& project, int a, int b, int t);
// Deletes unit a and clears the links to it, reroutes the water and marks the
// all-compound sums stale.
RangeResult deleteunit(Engine& e, int a);
// Units a and b exchange their numbers: records and every link to them.
RangeResult renumberunits(Project& project, int a, int b);
// What exchanging the numbers of units a and b does to the air-flow
// network: in vent design mode 2, when one of them is the free node's
// number, which unit becomes the free node in place of which, or why the
// unit that becomes unit 1 cannot be the free node (nofreenode); nothing
// otherwise (or when a and b are the same or not both units).
std::optional<std::string> renumberfreenode(const Project& project, int a, int b);
// Scales every position of the units of `sheet` about the top-left corner by
// percent / 100, kept within 0.2 and 3.
void changesize(Project& project, int sheet, double percent);
// The agitator option k (0 to 4) for every unit of type T: its horsepower
// into `uvent`, its companion value into `cmarea`; marks the inputs changed.
RangeResult applyagitator(Project& project, int k, int T);
// Removes the free records from the unit list and closes the gaps: later
// units move down and every link follows; links to a free record become
// exits. Then clears the results, rebuilds the links and reroutes the water.
void compresslineset(Engine& e);

// The units of `sheet` enclosed by the fence units of every sheet, in
// ascending number (fence units themselves are never members).
std::vector<int> fencedunits(const Project& project, int sheet);
// The members as a unit-range file: one 166-byte record each, in order, the
// links turned into record numbers within the file (0 outside it).
Bytes rangefile(const Project& project, const std::vector<int>& members);
// Places the records of a unit-range file: record 1 replaces unit `tounit`,
// record k becomes unit C + k - 1 (C the unit count before), all on `sheet`,
// shifted so record 1's start point lands on (x, y); links translated to the
// new numbers. A file that is empty or not made of whole records, a
// receiving unit that is not a unit, or more than 400 units afterwards is
// refused; so is a file with a record holding a value out of its range (a
// value that is no finite number, a conduit model code no code can be, a
// type that is no unit type, a negative line flow, exit-split flow or
// collection radius or length, a waste beyond 0 to 100, a diversion beyond 0 to 101, a link that
// is no record of the file), named as "<name> record <k>: field <field>
// value <v> <problem>". A refused file places nothing.
RangeResult placerangefile(Project& project, std::span<const std::uint8_t> data, int sheet, int x, int y, int tounit,
                           const std::string& name = "the unit set file");

// Where a unit can still be picked on the canvas: its points this far in
// from the canvas's edges, and above its foot, where the project caption
// and the sheet tabs stand.
inline constexpr double pickMargin = 300;
inline constexpr double canvasFoot = 500;
// Moves the units, all by one offset, so that every start and end point lies
// where it can be picked on a canvas of width x height twips. A set larger
// than that box keeps its top-left corner in it.
void keepwithincanvas(Project& project, const std::vector<int>& units, double width, double height);

// The texts and shown items of the range dialog.
struct RangeDialogState {
    bool visible = false;
    std::string caption;       // the frame's caption
    std::string label11;       // the first field's caption
    std::string label12 = "ending unit no.";
    std::string label13;       // the third field's caption
    std::string text4 = "0", text5 = "0", text6 = "0";
    bool secondshown = true;   // Label12 with Text5
    bool thirdshown = true;    // Label13 with Text6
    std::string command21;     // the action, named by its caption
    bool operator==(const RangeDialogState&) const = default;
};

// What the dialog asks of the main window and of other parts of the program.
struct RangeDialogHooks {
    // Redraws the current sheet (the common redraw).
    std::function<void()> redraw;
    // Opens the property dialog of window.selectedunit.
    std::function<void()> setwaterspecs;
    // Shows the unit-type list (its next click edits a type's values).
    std::function<void()> showtypelist;
    // The canvas's width and height in twips, which pasted units are kept
    // within; unset: they are placed where the file puts them.
    std::function<std::pair<double, double>()> canvassize;
    // Told after units were deleted.
    std::function<void()> unitsdeleted;
    // Told after an operation that may have given units other numbers
    // (renumbering, a copy, a paste, a deletion, a line added), so that
    // the editors open on them follow.
    std::function<void()> unitsmoved;
};

class RangeDialog {
public:
    RangeDialog(Session& session, RangeDialogHooks hooks) : session_(session), hooks_(std::move(hooks)) {}

    const RangeDialogState& state() const { return state_; }
    // Told after every change of the state, for the window to show it.
    std::function<void()> changed;

    // The set-up commands of the Units menu.
    void cmdaddline();
    void cmdcopyset();
    void cmddeleteline();
    void cmdeditunitline();
    // index 0 "Renumber a line", 1 "shrink the flow sheet".
    void cmdrenumber(int index);
    void cmdglobbuttons();
    // "Edit Properties" of a fence unit: save the fenced units to a file.
    void setupsave();
    // "Global unit value sets": asks, then starts a global edit of a type.
    void cmdglobval();

    // The fields typed into.
    void Text4Change(const std::string& text);
    void Text5Change(const std::string& text);
    void Text6Change(const std::string& text);
    // The action button and "cancel".
    void Command21Click();
    void Command22Click();

    // Pastes a unit-range file onto unit `tounit` whose start point is
    // (xStart1, yStart1): asks for the file (and, with a project open, for
    // confirmation), then places it and redraws. True when it was placed.
    bool pastemacro(int xStart1, int yStart1, int tounit);

private:
    // Shows the dialog for one operation: its captions, the first field's
    // text, and "0" in the other two.
    void setup(const std::string& caption, const std::string& label11, bool second, bool third,
               const std::optional<std::string>& label13, const std::string& action, const std::string& text4 = "0");
    void setText4(const std::string& text);
    void setText6(const std::string& text);
    void optionlabel();
    void typelabel();
    void refuse(const std::string& message);
    void close();
    void save();
    bool applytoall();
    int field(const std::string& text) const;
    void notify() {
        if (changed) changed();
    }

    Session& session_;
    RangeDialogHooks hooks_;
    RangeDialogState state_;
};

} // namespace tarven::sheet
