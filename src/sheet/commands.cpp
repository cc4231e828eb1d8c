/*
 * Carries out the commands a user gives on the units of a sheet: editing, deleting, relinking and
 * tidying them, and leading water or waste from one unit to another. The commands take their unit
 * from numbers in the window state, and those numbers outlive the unit they name. Deleting
 * therefore ends by clearing each number that has lost its unit. A transfer takes two calls:
 * openprompt negates divertsource while the prompt is open, and answerprompt turns it back, stores
 * the link and resets it to 0.
 */
#include "sheet/commands.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/water.h"
#include "session/wasteediting.h"
#include "sheet/links.h"
#include "sheet/unitdefaults.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarven::sheet {

namespace {

// Unit numbers index the records directly and start at 1, so 0 can mean "no unit".
bool isunit(int n) { return n >= 1 && n <= maxUnits; }

bool isdiversionunit(int type) { return type == unittype::ventLink || unittype::isDiversion(type); }

// Unit n of the project is a vent link or a diversion.
bool isdiversion(const Project& p, int n) {
    return isunit(n) && isdiversionunit(p.units[static_cast<std::size_t>(n)].type);
}

// Help contexts of the property window by unit type: the type itself for 2
// to 62, the unit-type list's page for type 1, none for the others.
double unithelpcontext(int type) {
    if (type == 1) return 520;
    if (type >= 2 && type <= 62) return type;
    return 0;
}

// The number prompt asks for a unit (0) or for a waste (1).
constexpr int unitprompt = 0;

std::string nosuchunit(int n) {
    return "There is no unit " + std::to_string(n) + " in this project: nothing was diverted.";
}

} // namespace

// 0 means that the button has no help page of its own. Its two callers differ: bottompress then
// keeps the earlier context, while openprompt stores the 0.
std::int32_t bottomhelpcontext(int index) {
    switch (index) {
    case 0: return 530;
    case 1: return 526;
    case 2: return 531;
    case 3: return 512;
    case 4: return 526;
    default: return 0;
    }
}

// Relinks all units when `only` is 0, else that one unit. The links are changed first and the
// question is asked afterwards, so the message can list what really changed.
void reconnectunits(Session& s, int only) {
    Project& p = s.project;
    // Must be copied before the relinking: the list of changes and the way back on Cancel both
    // rest on it.
    const UnitRecords before = p.units;
    std::vector<KeptEnd> kept;
    if (only == 0) cmdrecon(p, &kept);
    else reconnectunit(p, only, &kept);
    const std::vector<LinkChange> changes = linkchanges(before, p);
    if (changes.empty() && kept.empty()) return;
    // The note either stands alone, and then opens by saying that no link changed, or follows the
    // list of changes on a new line.
    const std::string keptnote =
        kept.empty() ? std::string()
                     : std::string(changes.empty() ? "No unit's links changed. " : "\n") +
                           "Where the places on the sheets would lead the water elsewhere, the units keep their ends:" +
                           keptendnote(p, kept);
    // Only kept ends to report: no link changed, so there is nothing to undo and no question to
    // ask.
    if (changes.empty()) {
        s.platform.messages.inform(keptnote, "Reconnect units", platform::Icon::Information);
        return;
    }
    const std::string text =
        std::string(changes.size() == 1 ? "One unit's links changed" : std::to_string(changes.size()) + " units' links changed") +
        " as the places on the sheets link the units:" + linkchangenote(before, p, changes) + keptnote +
        "\nOK keeps these links. Cancel puts every unit back as it was.";
    const platform::Answer a = s.platform.messages.show(
        platform::MessageRequest{text, "Reconnect units", platform::Buttons::OkCancel, platform::Answer::Ok,
                                 platform::Icon::Question});
    // Puts back the whole set of records, not just the links. Any answer other than Cancel keeps
    // the new state.
    if (a == platform::Answer::Cancel) p.units = before;
}

// Sheets count from 1 but the click handler from 0, so sheet 3 is redrawn with index 2.
void UnitCommands::redraw() { sheet_.Label6Click(s_.window.currentsheet - 1); }

// Scope 0 makes selectedunit count as a unit number instead of a type number, so it is set before
// the unit is looked up. The project is marked as changed and its sums as outdated whether or not
// an editor is attached.
void UnitCommands::editproperties() {
    s_.mainview().hideUnitPopup();
    s_.propdialog.editscope = 0;
    const int n = s_.window.selectedunit;
    const int type = isunit(n) ? unit(n).type : 0;
    s_.calc.parmlist[885] = unithelpcontext(type);
    s_.calc.parmlist[887] = 0;
    if (type == unittype::fence) {
        if (fencesave) fencesave();
    } else if (setwaterspecs) {
        setwaterspecs();
    }
    s_.project.needupdate = 1;
    s_.project.sumsvalid = 0;
}

// Only opens the list of types; the flag tells the later pick that it is to change a unit's type.
void UnitCommands::changeunit() {
    s_.window.changetypeflag = 1;
    // A default or global edit left pending must not take the pick.
    s_.propdialog.editscope = 0;
    window_.showTypeList();
    s_.mainview().hideUnitPopup();
    s_.project.sumsvalid = 0;
}

// The order matters: drop_line still needs selectedunit, the water flows are worked out on the
// project without the unit, and forgetdeleted comes after both because it may set selectedunit to
// 0.
void UnitCommands::deleteline() {
    drop_line(s_.project, s_.window.selectedunit, s_.calc.unitresults);
    Engine e = s_.engine();
    waterflows(e);
    redraw();
    s_.mainview().hideUnitPopup();
    forgetdeleted();
    s_.project.sumsvalid = 0;
}

void UnitCommands::nowastes() {
    const int n = s_.window.selectedunit;
    if (isunit(n)) unit(n).waste = unit(n).waste2 = unit(n).waste3 = 0;
    s_.mainview().showWasteList(false);
    s_.mainview().hideUnitPopup();
    redraw();
}

// Cuts the selected unit loose from its neighbours at its end, and settles what becomes of the
// units that started from it.
void UnitCommands::breakunit() {
    const int u = s_.window.selectedunit;
    if (!isunit(u)) return;
    unitrec& b = unit(u);
    b.endunit = static_cast<std::int16_t>(u);
    b.yend = b.ystart;
    // The new end lies 300 to the right of the start and level with it. The clamp keeps the sum
    // within 16 bits: 1000 gives 1300, but 32600 gives 32767.
    b.xend = static_cast<std::int16_t>(std::clamp(b.xstart + 300, -32768, 32767));
    const int last = std::clamp<int>(s_.project.unitcount, 0, maxUnits);
    for (int i = 1; i <= last; ++i) {
        if (i == u || unit(i).startunit != u) continue;
        // A vent link keeps its start unit and moves to the new end point. Any other unit that
        // started here loses its start link but stays where it is drawn.
        if (unit(i).type == unittype::ventLink) {
            unit(i).xstart = b.xend;
            unit(i).ystart = b.yend;
        } else {
            unit(i).startunit = 0;
        }
    }
    redraw();
}

void UnitCommands::view() {
    s_.mainview().hideUnitPopup();
    // Only a unit of the project has a report; a blank record has none.
    const int n = s_.window.selectedunit;
    if (!isunit(n) || unit(n).type == 0) return;
    if (viewreport) viewreport(n);
}

void UnitCommands::comments() {
    s_.mainview().hideUnitPopup();
    if (opencomments) opencomments();
}

void UnitCommands::close() { closepopup(s_); }

// Works in two passes, first on the runs between units and then on the icons. Both move every
// point that coincided with a shifted one, so lines that met still meet.
void UnitCommands::straighten() {
    Project& p = s_.project;
    const int last = std::clamp<int>(p.unitcount, 0, maxUnits);
    const int sheet = s_.window.currentsheet;
    auto onsheet = [&](int i) { return unit(i).type != 0 && unit(i).sheet == sheet; };
    // Every unit, on any sheet, whose start or end point is (px, py) takes
    // `value` as that point's x (or y).
    auto follow = [&](std::int16_t px, std::int16_t py, bool x, std::int16_t value) {
        for (int m = 1; m <= last; ++m) {
            unitrec& r = unit(m);
            if (r.xstart == px && r.ystart == py) (x ? r.xstart : r.ystart) = value;
            if (r.xend == px && r.yend == py) (x ? r.xend : r.yend) = value;
        }
    };
    // Nearly level, then nearly upright runs become exactly so; what stood
    // on the old end point moves with it.
    for (int i = 1; i <= last; ++i) {
        if (!onsheet(i)) continue;
        unitrec& u = unit(i);
        // Height first, then the upright direction. A run from (1000, 2000) to (4000, 2200) is 200
        // off level, so its end becomes (4000, 2000); its width of 3000 is far above the limit and
        // stays.
        for (const bool x : {false, true}) {
            std::int16_t& end = x ? u.xend : u.yend;
            const std::int16_t start = x ? u.xstart : u.ystart;
            if (std::abs(end - start) >= 300) continue;
            // The old end point is copied before `end` changes, because `follow` finds attached
            // points by both coordinates. It is read afresh for each direction, so the second pass
            // starts from the point the first one left.
            const std::int16_t px = u.xend, py = u.yend;
            end = start;
            follow(px, py, x, start);
        }
    }
    // Icons of one type that stand nearly in a column, then in a row, are
    // lined up on the lower-numbered unit's.
    for (int i = 1; i <= last; ++i) {
        if (!onsheet(i)) continue;
        const int type = unit(i).type;
        // Vent links, and the types from exit to solidsDiversion, are left out of the lining up.
        if (type == unittype::ventLink || (type >= unittype::exit && type <= unittype::solidsDiversion)) continue;
        for (const bool x : {true, false}) {
            for (int k = i + 1; k <= last; ++k) {
                if (!onsheet(k) || unit(k).type != type) continue;
                const std::int16_t target = x ? unit(i).xstart : unit(i).ystart;
                std::int16_t& own = x ? unit(k).xstart : unit(k).ystart;
                if (std::abs(target - own) >= 100) continue;
                // The old start point goes in by value, because `follow` also rewrites the record
                // of unit k while it is still comparing. A difference of 99 is lined up, one of
                // 100 is not.
                follow(unit(k).xstart, unit(k).ystart, x, target);
                own = target;
            }
        }
    }
    redraw();
}

// Deletes the selected unit, which opendiversion has set to the diversion. Buttons 4 and 6 are the
// "delete" and "view" buttons labelled there, and would otherwise go on naming a unit that is
// gone.
void UnitCommands::deletediversion() {
    deleteline();
    window_.setBottomButton(4, {}, false);
    window_.setBottomButton(6, {}, false);
    bottomunit_ = 0;
    window_.hidePropertyWindow();
    window_.setDiversionCommand({}, false);
}

// Either mouse button sets the help context, but only the right one opens the help.
void UnitCommands::bottompress(int index, MouseButton button) {
    if (const std::int32_t context = bottomhelpcontext(index)) s_.helpcontext = context;
    if (button == MouseButton::Right) showhelp(s_.platform.help, s_.databases.datafolder, s_.helpcontext);
}

// The sign of divertsource carries the state: positive is a chosen source, negative the same
// source with the prompt open, 0 none. Source 12 becomes -12 here, so a second press finds the
// prompt open and returns.
void UnitCommands::openprompt(int index) {
    MainWindowState& w = s_.window;
    s_.helpcontext = bottomhelpcontext(index);
    // Open already, or no unit's end point met yet: nothing to divert.
    if (w.divertsource <= 0) return;
    if (unit(w.divertsource).type == 0) {
        s_.platform.messages.inform(nosuchunit(w.divertsource));
        return;
    }
    editor_.endline();
    // The caption also decides what the answer means: answerprompt takes the number for a waste
    // when the text starts with "WASTE". Rewording it changes behaviour.
    promptcaption_ = index == unitprompt
                         ? "TRANSFER FROM UNIT " + numtext(w.divertsource) + " TO UNIT NUMBER? "
                         : "WASTE TRANSFER FROM UNIT " + numtext(w.divertsource) + " enter waste number";
    window_.showNumberPrompt(promptcaption_);
    w.divertsource = static_cast<std::int16_t>(-w.divertsource);
}

void UnitCommands::answerprompt() {
    MainWindowState& w = s_.window;
    // The number is read whole: "12abc" names no unit 12, nor "abc" unit 0.
    const BoxNumber read = readbox(promptcaption_, window_.numberPromptText());
    // -1 stands for "no number read" and fails the test for v >= 0 below.
    const double v = read.value.value_or(-1);
    const int u = -w.divertsource;
    // The source is tested first, since it may have gone while the prompt was open, and then no
    // number could help.
    if (isunit(u) && unit(u).type == 0) {
        s_.platform.messages.inform(nosuchunit(u));
    } else if (!read.value) {
        s_.platform.messages.inform(read.refusal + "; nothing was diverted.");
    } else if (isunit(u) && v >= 0) {
        unitrec& source = unit(u);
        if (promptcaption_.starts_with("WASTE")) {
            // A waste is stored as its number plus one, because 1 in `divert` stands for a
            // transfer to a unit. Waste 7 becomes 8, and the range test takes the one off again.
            // Rounding comes after the addition, so 2.5 turns into 3.5, code 4 and waste 3.
            const double code = roundhalfeven(v + 1);
            if (code - 1 >= 1 && code - 1 <= lastWaste) {
                source.endunit = 0;
                source.divert = static_cast<std::int16_t>(code);
            } else {
                s_.platform.messages.inform("There is no waste " + std::string(trimends(numtext(code - 1))) +
                                            ": waste numbers run from 1 to " + std::to_string(lastWaste) + ".");
            }
        } else {
            const double n = roundhalfeven(v);
            // The range is tested on the double, before the cast, so a huge number can't overflow
            // the integer.
            if (n >= 1 && n <= maxUnits) {
                if (unit(static_cast<int>(n)).type == 0) {
                    s_.platform.messages.inform(nosuchunit(static_cast<int>(n)));
                } else {
                    source.endunit = static_cast<std::int16_t>(n);
                    source.divert = 1;
                }
            } else {
                s_.platform.messages.inform("There is no unit " + std::string(trimends(numtext(n))) +
                                            ": unit numbers run from 1 to " + std::to_string(maxUnits) + ".");
            }
        }
    }
    // Runs after refusals too: a wrong number ends the transfer, and the source has to be picked
    // again.
    w.divertsource = 0;
    window_.hideNumberPrompt();
    redraw();
}

void UnitCommands::opendiversion() {
    const int d = s_.window.diversionunit;
    if (!isdiversion(s_.project, d)) {
        // Deleted since the button named it.
        window_.setDiversionCommand({}, false);
        return;
    }
    // setwaterspecs takes no argument, so the diversion has to be the selected unit before the
    // call.
    s_.window.selectedunit = static_cast<std::int16_t>(d);
    if (setwaterspecs) setwaterspecs();
    // Without a property sheet for the diversion, the bottom buttons keep what they showed.
    if (!window_.propertySheetOf(d)) return;
    const int n = s_.window.selectedunit;
    window_.setBottomButton(4, "delete no. " + numtext(n), true);
    window_.setBottomButton(6, "view " + numtext(n), true);
    // Remembered so that forgetdeleted can clear the two buttons once this unit is gone.
    bottomunit_ = n;
}

// A unit can have several diversions. The one already chosen wins if it starts at unit n;
// otherwise the lowest number is taken, and 0 means there is none.
int UnitCommands::diversionfrom(int n) {
    if (!isunit(n)) return 0;
    auto leaves = [&](int k) { return isdiversion(s_.project, k) && unit(k).startunit == n; };
    if (leaves(s_.window.diversionunit)) return s_.window.diversionunit;
    for (int k = 1; k <= maxUnits; ++k)
        if (leaves(k)) return k;
    return 0;
}

void UnitCommands::editdiversion() {
    const int n = s_.window.selectedunit;
    const int d = diversionfrom(n);
    if (d == 0) {
        s_.platform.messages.inform("Unit " + std::string(trimends(numtext(n))) +
                                    " has no flow or vent diversion to edit.");
        close();
        return;
    }
    // diversionunit is set before opendiversion, which reads it and makes that diversion the
    // selected unit in place of n.
    s_.window.diversionunit = static_cast<std::int16_t>(d);
    loaddiversion(d);
    opendiversion();
    close();
}

// Moves to the next diversion in the direction of the scroll, judged by comparing `value` with the
// one now chosen, and wraps round at both ends. With a single diversion every value leads to it.
void UnitCommands::scrollchange(int value) {
    MainWindowState& w = s_.window;
    // The handler runs again when it changes the value itself; two more runs
    // at most settle it.
    for (int run = 0; run < 3; ++run) {
        int count = 0, last = 0;
        for (int k = 1; k <= maxUnits; ++k)
            if (isdiversionunit(unit(k).type)) {
                ++count;
                last = k;
            }
        if (count == 0) {
            window_.setDiversionCommand({}, false);
            return;
        }
        int chosen = 0;
        if (count == 1) {
            chosen = last;
        } else {
            const int d = w.diversionunit;
            if (value > d) {
                for (int k = std::max(value, 1); k <= maxUnits && chosen == 0; ++k)
                    if (isdiversionunit(unit(k).type)) chosen = k;
                if (chosen == 0) {
                    // Wraps from the top to the bottom. With diversions 4 and 9, 9 chosen and a
                    // value of 10, the search finds nothing; 0 and 1 make the next pass search
                    // upwards from 1 and find 4.
                    w.diversionunit = 0;
                    value = 1;
                    window_.setScrollValue(value);
                    continue;
                }
            } else if (value < d) {
                for (int k = std::min(value, maxUnits); k >= 1 && chosen == 0; --k)
                    if (isdiversionunit(unit(k).type)) chosen = k;
                if (chosen == 0) {
                    // The same towards the top: a chosen number above every unit makes the next
                    // pass search downwards from maxUnits.
                    w.diversionunit = maxUnits + 1;
                    value = maxUnits;
                    window_.setScrollValue(value);
                    continue;
                }
            } else {
                return;
            }
        }
        // Stored before setScrollValue, so that a run started by that call finds the value equal
        // to the chosen number and, among several diversions, returns at once.
        w.diversionunit = static_cast<std::int16_t>(chosen);
        window_.setScrollValue(chosen);
        loaddiversion(chosen);
        return;
    }
}

// Clears whatever still names a unit without a record, along with the buttons, prompt and labels
// that belong to it. Numbers whose unit still exists are left alone.
void UnitCommands::forgetdeleted() {
    MainWindowState& w = s_.window;
    const Project& p = s_.project;
    // Takes the absolute value because divertsource is negative while its prompt is open. 0 names
    // no unit and so is not "gone".
    auto gone = [&](int n) { return n != 0 && (!isunit(std::abs(n)) || unit(std::abs(n)).type == 0); };
    if (gone(w.divertsource)) {
        // The sign has to be read before the number is set to 0, as it alone tells whether the
        // prompt is open.
        if (w.divertsource < 0) window_.hideNumberPrompt();
        w.divertsource = 0;
        window_.restoreDivertButtons();
    }
    // Stricter than `gone`: a unit that still exists but is no longer a diversion is dropped too.
    if (w.diversionunit != 0 && !isdiversion(p, w.diversionunit)) {
        w.diversionunit = 0;
        window_.setDiversionCommand({}, false);
    }
    if (gone(bottomunit_)) {
        window_.setBottomButton(4, {}, false);
        window_.setBottomButton(6, {}, false);
        bottomunit_ = 0;
    }
    // While a type's default record or all units of a type are edited,
    // selectedunit holds a type number, not a unit.
    // (A property sheet open on it stays, with what was typed in it: its
    // OK says the unit is gone.)
    if (s_.propdialog.editscope == 0 && gone(w.selectedunit)) {
        s_.mainview().hideUnitPopup();
        window_.hideActiveUnitLabel();
        w.selectedunit = 0;
    }
    for (std::int16_t* n : {&w.drawnunit, &w.pickunit, &w.hoverunit, &w.endhitunit})
        if (gone(*n)) *n = 0;
    // The readout was read off before the deletion.
    editor_.hidereadout();
}

// An empty or invalid number clears the diversion button, while an existing unit of another type
// leaves it as it is. Only a vent link or diversion gives it a new caption.
void UnitCommands::loaddiversion(int j) {
    const int type = isunit(j) ? unit(j).type : 0;
    if (type == 0) {
        window_.setDiversionCommand({}, false);
        return;
    }
    if (!isdiversionunit(type)) return;
    window_.setDiversionCommand(diversionword(type) + numtext(j), true);
}

} // namespace tarven::sheet
