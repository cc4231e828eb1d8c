/*
 * Keeps the state of the one generic input sheet and reacts to what the user does in it, without
 * any window code. buildsheet turns the caller's lines into a plan, notes in owner what the sheet
 * belongs to, and places labels and texts. Row texts change through settext, which calls rowchange
 * for the purpose's rules and the help line. ok copies the texts into the shared proptexts,
 * collects refusals, and has the store take them when there are none; cancel drops them. Purpose,
 * parameter list and row count are read from the shared session state throughout, while mode,
 * scope and unit come from owner once the sheet is built.
 */
#include "unitinput/propdialog.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "unitinput/conversion.h"
#include "unitinput/sheetstore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarven::unitinput {

namespace {

// Rows that Print and OK take at least (the row count of the oldest sheets).
constexpr int kBaseRows = 19;
// The last element of proptexts that a row reaches.
constexpr int kLastTextElement = 40;

// Shared by purposes 52, 58, 60 and 61, each of which shows it on a different row, so a changed
// code here changes the help of all four.
constexpr const char* kAnimalList =
    " 5:layers 6:broilers  7:dairy  8:beef  9:sheep  10:horses 11:calves 12:turkey 13:mink 14:fox 15:other";

// The code list of a livestock row (store mode 11), empty for other rows.
std::string codelist(int purpose, int row) {
    switch (purpose) {
    case 52:
        if (row == 5) return kAnimalList;
        if (row == 8) return " 3:cubicles 4:perchery 5:battery cages 6:solid floor";
        if (row == 9) return " 3:plug pit 4:deep pit 5:scrape; litter depth (cm)";
        break;
    case 61:
        if (row == 10) return kAnimalList;
        if (row == 3) return " select type of animal for manure.";
        if (row == 6) return " default crop is 8, other.";
        break;
    case 60:
        if (row == 11) return kAnimalList;
        if (row == 12) return "5:liquid fract. 6:deep litter 7:house litter 8:house solid floor 9:house slatted 10:compost";
        break;
    case 58:
        if (row == 5) return kAnimalList;
        break;
    default:
        break;
    }
    // An empty result adds nothing when paramhelp appends it to the row's comment.
    return {};
}

// The container codes of purpose 41: row 4's label and value.
struct Container {
    const char* label;
    // Kept as text because it goes into row 4 through settext exactly as if it had been typed.
    const char* volume;
};
// The position in this table is the code typed in row 3: 0 is the drum, 1 the truck, 4 the barge.
// Reordering it changes what a code means, and a new entry also needs the 0 to 4 check in
// rowchange widened.
constexpr Container kContainers[] = {
    {" drum volume (m3)", "0.208"},          {" truck volume (m3)", "26.5"},
    {" rail volume (m3)", "114"},            {" marine ship volume (m3)", "20000"},
    {" barge volume (m3)", "20000"},
};

// Row 0 passes here although the sheet's own rows start at 1; the arrays have a slot for it.
bool validRow(int row) { return row >= 0 && row < rowSlots; }

// The range row `row` of a unit's sheet accepts (mode 9, 11 or 12): that of
// the unit field it stores into, by the type of the unit edited; of the
// general settings sheet (mode 13), that of the setting.
FieldRange rowrange(const SheetOwner& owner, int row) {
    const std::string_view field = sheetfieldofrow(owner.mode, row);
    // A row that the mode ties to no record field has no bounds to check against.
    if (field.empty()) return FieldRange::Any;
    return owner.mode == storeGeneral ? generalfieldrange(field) : unitfieldrange(owner.work.type, field);
}

bool unitmode(int mode) { return mode == storeCollection || mode == storeTreatment || mode == storeDiversion; }

} // namespace

int sheetunit(const Project& p, const SheetOwner& owner) {
    // A tag of 0 means the sheet holds no unit, so the number it was opened with counts. With a
    // held unit the old number is not used, because another unit may sit there by now.
    return owner.unit.tag() != 0 ? owner.unit.find(p) : owner.selected;
}

// Session and store are kept by reference and must outlive the dialog; rules and hooks are moved
// in and belong to it.
PropertyDialog::PropertyDialog(Session& session, SheetStore& store, PurposeRules rules, Hooks hooks)
    : session_(session), store_(store), rules_(std::move(rules)), hooks_(std::move(hooks)) {
    tooltips[1] = "Enter the property value in this box.";
    command1.text = "&OK";
    command2.text = "&Cancel";
    command3.text = "Print";
    command1.visible = command2.visible = command3.visible = true;
    command5.text = "Help";
    // The converter's places (the tops follow the dialog's height when it opens).
    text2.left = 0;
    text2.width = 1455;
    list1.left = 1440;
    list1.width = 1815;
    list1.height = 840;
    label3.left = 3240;
    label3.width = 2055;
}

void PropertyDialog::load() { command5.visible = element(unitHelpElement) > 0; }

// A label's text is set directly, but a box's text goes through settext and so raises the row's
// change event. The order of the placements therefore matters: a row rule may fill other rows, and
// a placement that comes later overrides what the rule put there.
void PropertyDialog::place(const Placement& p) {
    ControlState& c = p.kind == Placement::Kind::TextBox ? text1[static_cast<std::size_t>(p.slot)]
                                                          : label1[static_cast<std::size_t>(p.slot)];
    c.top = p.top;
    c.left = p.left;
    c.width = p.width;
    if (p.kind == Placement::Kind::TextBox) {
        c.visible = true;
        settext(p.slot, p.text);
    } else {
        c.text = p.text;
        c.visible = true;
    }
}

void PropertyDialog::buildsheet(std::span<const std::string> lines, int count, SheetValues& values) {
    PropertyDialogState& st = state();
    const Project& project = session_.project;
    SheetFill fill{st.propmode, &session_.calc.workunit, &project.sysdesc, session_.databases.datafolder,
                   session_.databases.workfolder, &st.calcvalues};
    sheet = plansheet(lines, count, values, fill, st.proppurpose, rules_);
    // Must come before the first settext below, since the change events it raises read owner.mode
    // to decide on the help line.
    owner = sheetowner(session_);
    // Only a sheet of one existing unit holds on to it. Default and global sheets, and numbers out
    // of range or of type 0, keep the empty holder, and sheetunit then falls back to
    // owner.selected.
    if (unitmode(owner.mode) && owner.scope == 0 && owner.selected >= 1 && owner.selected <= maxUnits &&
        session_.project.units[static_cast<std::size_t>(owner.selected)].type != 0)
        owner.unit = HeldUnit(session_.project, owner.selected);

    // Every row control emptied and hidden; the help line waits for its place.
    for (int k = 0; k < rowSlots; ++k) {
        // Emptying also raises change events. Under purpose 41 the event of row 3 can write into
        // rows 4 and 9 to 11; because the loop runs upwards, those rows are cleared after it.
        settext(k, std::string());
        label1[static_cast<std::size_t>(k)].text.clear();
        text1[static_cast<std::size_t>(k)].visible = false;
        label1[static_cast<std::size_t>(k)].visible = false;
    }
    helpline.visible = false;
    st.sheetrows = static_cast<std::int16_t>(count);
    // A sheet shown in the open window offers its own caller's unit help, as
    // the window's load does: none for a sheet that belongs to no unit.
    command5.visible = element(unitHelpElement) > 0;

    for (const Placement& p : sheet.placements)
        if (p.slot >= 0 && p.slot < rowSlots) place(p);

    command1.top = command2.top = command3.top = sheet.buttonTop;
    command1.left = sheet.okLeft;
    command2.left = sheet.cancelLeft;
    command3.left = sheet.printLeft;
    // Comes after the placements because their change events write the help line's text, and its
    // width from the size of the previous sheet; the plan's values have to win.
    if (sheet.hasHelpLine) {
        helpline.text = sheet.helpline.text;
        helpline.top = sheet.helpline.top;
        helpline.left = sheet.helpline.left;
        helpline.width = sheet.helpline.width;
        // Down to the buttons, at least three rows.
        helpline.height = std::max(sheet.buttonTop - helpline.top - 60, 3 * rowTwips);
        helpline.visible = true;
    }
    width = sheet.width;
    height = sheet.height;
    visible = true;
    // Taken last, so texts that the row rules filled in during the build count as part of the
    // sheet and typed does not report them as the user's.
    for (int k = 0; k < rowSlots; ++k) built_[static_cast<std::size_t>(k)] = text1[static_cast<std::size_t>(k)].text;
}

// Compares visible rows only. A text that a row rule fills in after the build, such as a
// container's volume, counts as typed too.
bool PropertyDialog::typed() const {
    if (!visible) return false;
    for (int k = 0; k < rowSlots; ++k)
        if (text1[static_cast<std::size_t>(k)].visible &&
            text1[static_cast<std::size_t>(k)].text != built_[static_cast<std::size_t>(k)])
            return true;
    return false;
}

void PropertyDialog::settext(int row, std::string text) {
    if (!validRow(row)) return;
    ControlState& box = text1[static_cast<std::size_t>(row)];
    // Without this check the row rules, which call back into settext, would run again for texts
    // already in place.
    if (box.text == text) return;
    // Stored before the event runs, because rowchange and the help line read the text back from
    // the box.
    box.text = std::move(text);
    rowchange(row);
}

void PropertyDialog::rowchange(int row) {
    if (!validRow(row)) return;
    auto label = [&](int r) -> ControlState& { return label1[static_cast<std::size_t>(r)]; };
    if (state().proppurpose == 41) {
        if (row == 3) {
            // Each key: only a whole text names a container ("3abc" none).
            const double code = std::floor(numberfield(text1[3].text).value_or(-1));
            // Typing 1 labels row 4 " truck volume (m3)" and puts 26.5 into it. The bounds match
            // the five entries of kContainers and keep the index inside the table.
            if (code >= 0 && code <= 4) {
                const Container& c = kContainers[static_cast<int>(code)];
                label(4).text = c.label;
                settext(4, c.volume);
            }
            // Codes 0, 3 and 4 have no loading options: only the labels of rows 9 to 11 change,
            // their texts stay. Codes 1 and 2 get the option labels and the choice 1, 0, 0.
            if (code == 0 || code > 2) {
                for (int r = 9; r <= 11; ++r) label(r).text = " not applicable";
            } else {
                label(9).text = " clean tank =1";
                label(10).text = " dedicated service =1";
                label(11).text = " vapor balance =1";
                // When this changes row 9, its own event already zeroes rows 10 and 11. If row 9
                // held "1" before, no event runs, so the two lines below are still needed.
                settext(9, "1");
                settext(10, "0");
                settext(11, "0");
            }
        }
        // Choosing one option sets the other two to "0". Their own events end here, as 0 is not 1,
        // so the calls do not go round in a circle.
        if (row >= 9 && row <= 11 && numberfield(text1[static_cast<std::size_t>(row)].text) == 1.0) {
            for (int r = 9; r <= 11; ++r) label(r).width = label(7).width;
            // The three options exclude each other.
            for (int r = 9; r <= 11; ++r)
                if (r != row) settext(r, "0");
        }
    }
    // Runs after the rules: settext calls made by them show the help of other rows, and this last
    // call brings back the help of the row that was changed.
    showparamhelp(row);
}

void PropertyDialog::mousemove(int row) {
    if (row != 16) return;
    const int unit = session_.window.drawnunit;
    const auto& units = session_.project.units;
    // A number outside the unit list counts as type 0 and still gets the tooltip; types from 14 up
    // leave the tooltip as it was.
    const int type = unit >= 0 && static_cast<std::size_t>(unit) < units.size() ? units[static_cast<std::size_t>(unit)].type : 0;
    if (type >= 14) return;
    // With 100 in row 16 and 10 in row 4 the rate is 0.508 * 100 * 10 / 1000 = 0.508 L/s. A text
    // that is no number counts as 0.
    tooltips[16] = "air rate down opening = " +
                   fmtnum(0.508 * numberfield(text1[16].text).value_or(0) * numberfield(text1[4].text).value_or(0) / 1000) +
                   " L/s";
}

std::string PropertyDialog::rowcomment(int row, std::string comment) const {
    // A vent link's design flow: what it does at the unit the link starts
    // from, and whether the flow typed carries anything there.
    if (owner.work.type != 16 || sheetfieldofrow(owner.mode, row) != "cmr") return comment;
    // A default or global sheet belongs to no single link, so its role is asked for link 0.
    const int link = owner.scope == 0 ? owner.selected : 0;
    const std::string& typed = text1[static_cast<std::size_t>(row)].text;
    const LinkFlowRole role = linkflowrole(session_.project, link, boxnumber(typed).value_or(leadingnumber(typed)));
    return role.meaning + (role.nothing.empty() ? std::string() : "\n " + role.nothing);
}

void PropertyDialog::showparamhelp(int row) {
    if (row == 0 || owner.mode == 10 || owner.mode == 14) return;
    const ParamHelp h = paramhelp(row);
    // help() reads this element, so the Help button follows the row whose help was shown last. A
    // row without a special context stores 0, which brings the unit's help back.
    element(specialHelpElement) = h.special;
    helpline.width = 0.95 * width;
    const bool special = element(specialHelpElement) > 0;
    command5.visible = element(unitHelpElement) > 0 || special;
    command5.text = special ? "Special Help" : "Unit Help";
    helpline.text = h.text;
}

// Builds the texts through paramhelp alone, so neither the help line on show nor the special help
// element changes while the window measures them.
std::vector<std::string> PropertyDialog::helptexts() const {
    std::vector<std::string> texts;
    if (owner.mode == 10 || owner.mode == 14 || !helpline.visible) return texts;
    for (int row = 1; row <= sheetrows() && row < rowSlots; ++row) texts.push_back(paramhelp(row).text);
    return texts;
}

PropertyDialog::ParamHelp PropertyDialog::paramhelp(int row) const {
    const PropertyDialogState& st = state();
    ParamHelp help;
    std::string codes;
    if (owner.mode == 11) codes = codelist(st.proppurpose, row);
    // Row 1 thus reads entry 10 and row 11 entry 20. The shift must agree with the one cmdgd2 uses
    // for the labels, or labels and help would name different parameters.
    if (owner.mode == 16) row += 9; // the second general-defaults sheet goes on at the list's tenth entry
    const int r = listposition(st.sheetparamlist, row);
    std::string& text = help.text;
    if (r <= 0) {
        text = "no comment....";
    } else {
        const paramrec& p = session_.databases.params.readparam(r);
        // The expected range of the record within what the row accepts; a
        // record that gives none (low and high alike) shows the accepted one.
        const FieldRange range = rowrange(owner, row);
        const RangeBounds accepted = fieldrangebounds(range);
        // A record range of 0 to 100 on a row that accepts 0 to 14 shows 0 to 14, the overlap of
        // the two. With low equal to high the accepted bounds are shown instead, and an infinite
        // one falls back to the record's value.
        const bool given = p.low < p.high;
        // (in the record's single precision, as the record's own values show)
        const float low = given ? std::max(p.low, static_cast<float>(accepted.low))
                                : (std::isfinite(accepted.low) ? static_cast<float>(accepted.low) : p.low);
        const float high = given ? std::min(p.high, static_cast<float>(accepted.high))
                                 : (std::isfinite(accepted.high) ? static_cast<float>(accepted.high) : p.high);
        // For a record without a range on a row accepting 0 and up, the low reads 0 and the high "
        // none", since the record's own high would look like a limit.
        const std::string hightext = !given && std::isinf(accepted.high) && range != FieldRange::Any ? " none" : numtext(high);
        text = rowcomment(row, std::string(trimright(p.text1.str()))) + codes +
               "\n Default value = " + numtext(p.defaultvalue) +
               "\n Expected high of range = " + hightext + "\n Expected low of range = " + numtext(low);
        if (range != FieldRange::Any) text += "\n Accepted values: " + fieldrangetext(range);
        const std::string& second = p.text2.str();
        // Up to three characters after "&H" are read as the context, so "&H120" gives 120 and a
        // fourth digit would be lost. The position is valid even when "&H" ends the text, where
        // substr gives an empty piece.
        if (const auto at = second.find("&H"); at != std::string::npos)
            help.special = leadingnumber(std::string_view(second).substr(at + 2, 3));
    }
    return help;
}

int PropertyDialog::entertarget(int focusTab) const {
    const int rows = sheetrows();
    // Tab positions are one less than row numbers. On a sheet of 5 rows, position 1 (row 2) leads
    // to row 3 and position 4 (row 5) wraps to row 1; a control after the rows matches no row and
    // gives 0.
    const int target = focusTab == rows - 1 ? 0 : focusTab + 1;
    for (int row = 1; row <= rows && row < rowSlots; ++row)
        if (row - 1 == target) return row;
    return 0;
}

void PropertyDialog::enterrule() {
    const PurposeRule& rule = rules_.find(state().proppurpose);
    if (rule.onEnter) rule.onEnter(*this);
}

int PropertyDialog::arrowtarget(int row, bool down) const {
    // The row count comes from the caller and may exceed the slots, so it is capped. Unlike Enter,
    // the arrows stop at the first and last row instead of wrapping.
    const int rows = std::min<int>(sheetrows(), rowSlots - 1);
    if (row < 1 || row > rows) return 0;
    if (down) return row < rows ? row + 1 : 0;
    return row > 1 ? row - 1 : 0;
}

void PropertyDialog::help() {
    const double special = element(specialHelpElement);
    const double unit = element(unitHelpElement);
    // The row's special context goes before the unit's, in step with the caption showparamhelp
    // gives the button.
    const double context = special > 0 ? special : unit;
    if (context <= 0) return;
    // The contexts are numbers of the parameter list, which a file or a
    // parameter record may have set to anything.
    const std::optional<std::int32_t> topic = helpcontextof(context);
    if (!topic) {
        session_.platform.messages.inform("The help context " + refusednumber(context) +
                                              " names no help page: it is not a help context from 0 to " +
                                              std::to_string(static_cast<std::int32_t>(largestHelpContext)) + ".",
                                          "Properties Input Form", platform::Icon::Exclamation);
        return;
    }
    // Set only for an accepted context; a refused one leaves the session's earlier help context
    // alone.
    session_.helpcontext = *topic;
    showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
}

// These elements live in the session's shared list, so contexts left in it would offer this
// sheet's help on the next one.
void PropertyDialog::cleancodes() {
    element(unitHelpElement) = 0;
    element(specialHelpElement) = 0;
    element(spareHelpElement) = 0;
}

// A sheet of 6 rows gives 19 and one of 25 gives 25. The extra rows let ok blank elements that a
// longer sheet may have filled before.
int PropertyDialog::rowsToHandOver() const { return std::max<int>(kBaseRows, sheetrows()); }

void PropertyDialog::hideConverter() {
    text2.visible = false;
    list1.visible = false;
    label3.visible = false;
}

void PropertyDialog::followunit() {
    // The mark has the form "(no. 3)" that unitsheet puts into the caption, so the two must be
    // changed together.
    if (owner.unit.follow(session_.project, caption, [](int n) { return "(no. " + numtext(n) + ")"; }))
        owner.selected = owner.unit.number();
}

// Runs in a fixed order: follow the unit, hand over the texts, look for a refusal, then store and
// close. A refusal returns before anything is stored and leaves purpose, mode and scope set, so
// the user can correct the row and press OK again.
void PropertyDialog::ok() {
    PropertyDialogState& st = state();
    followunit();
    refusedrow = 0;
    const int rows = std::min<int>(st.sheetrows, rowSlots - 1);
    // The cap is 40 - 10 = 30 rows. A sheet of 6 rows fills elements 11 to 16 and empties 17 to
    // 29.
    const int last = std::min(rowsToHandOver(), kLastTextElement - 10);
    for (int k = 1; k <= last; ++k)
        st.proptexts[static_cast<std::size_t>(10 + k)] = k <= rows ? text1[static_cast<std::size_t>(k)].text : std::string();
    // A row that holds no number, or a value out of its range, is not
    // stored: the sheet stays open on it, named by the caption the user
    // reads beside it, with its help line (and the unit's help) as before.
    const std::optional<SheetStore::Refusal> stored = store_.refusal(owner, rows);
    if (stored && stored->row == 0 && stored->field == "type") {
        // The unit was deleted while its sheet was open: no text typed
        // could be stored, there is nothing to correct.
        session_.platform.messages.inform(stored->place + ": " + stored->why +
                                              ". Nothing was stored; Cancel closes the sheet.",
                                          caption, platform::Icon::Exclamation);
        return;
    }
    std::optional<SheetStore::Refusal> refused;
    for (int row = 1; row <= rows && !refused; ++row) {
        // Rows that are not meant to hold a number are not tested for one.
        if (!sheetnumberrow(owner.mode, row)) continue;
        const std::string& text = text1[static_cast<std::size_t>(row)].text;
        if (std::string why = rowtextproblem(text); !why.empty())
            refused = SheetStore::Refusal{row, store_.place(owner), std::string(sheetfieldofrow(owner.mode, row)),
                                          0, std::move(why), text};
    }
    // A row text that is no number is reported ahead of the store's refusal, since sheetrefusal
    // judges a row by its leading number and could complain about a value the user never meant.
    if (!refused) refused = stored;
    if (refused) {
        // The store may name row 0 when no row fits the refusal; the clamp keeps any answer usable
        // as an index.
        const int row = std::clamp(refused->row, 0, rowSlots - 1);
        const std::string label(trimends(label1[static_cast<std::size_t>(row)].text));
        const std::string field = refused->field.empty() ? std::string() : " (" + refused->field + ")";
        // The message reads for example: unit 3: "depth" (depth), row 5: text "abc" is not a
        // number. Without a label or a row the field name stands alone, and without that the row
        // number.
        const std::string named = row > 0 && !label.empty() ? "\"" + label + "\"" + field + ", row " + std::to_string(row)
                                  : !refused->field.empty() ? refused->field
                                                            : "row " + std::to_string(row);
        const std::string what = refused->text ? "text \"" + std::string(trimends(*refused->text)) + "\""
                                         : "value " + (row > 0 ? typednumber(text1[static_cast<std::size_t>(row)].text)
                                                                   : refusednumber(refused->value));
        const bool unit = unitmode(owner.mode);
        const std::string place = refused->place.empty() ? caption : refused->place;
        session_.platform.messages.inform(place + ": " + named + ": " + what + " " + refused->why +
                                              ". Correct it, or Cancel to keep " +
                                              (unit ? "the unit as it was." : "the settings as they were."),
                                          caption, platform::Icon::Exclamation);
        // The window takes the focus from here; 0, set at the start of each OK, means nothing was
        // refused.
        refusedrow = row;
        showparamhelp(row);
        return;
    }
    if (owner.mode == 0) {
        // Calculator sheets remember each row's number by its binding.
        for (int i = 1; i <= rows && i <= layoutLines; ++i) {
            const int b = sheet.sheetlayout[static_cast<std::size_t>(i)].binding;
            // Bindings outside calcvalues belong to rows without a remembered value and are
            // skipped.
            if (b >= 0 && static_cast<std::size_t>(b) < st.calcvalues.size())
                st.calcvalues[static_cast<std::size_t>(b)] = leadingnumber(text1[static_cast<std::size_t>(i)].text);
        }
    }
    cleancodes();
    // Gets owner rather than the shared mode and scope, which another window may have changed
    // since the sheet was built.
    store_.storesheet(owner, rows);
    st.editscope = 0;
    st.proppurpose = 0;
    st.propmode = 0;
    visible = false;
    hideConverter();
    if (hooks_.hidePopupButtons) hooks_.hidePopupButtons();
}

void PropertyDialog::cancel() {
    PropertyDialogState& st = state();
    st.proppurpose = 0;
    // A later pick in the unit-type list must not find the default or global
    // scope of this sheet still set.
    st.editscope = 0;
    // With the help line hidden, helptexts returns nothing for the closed sheet.
    helpline.visible = false;
    visible = false;
    hideConverter();
    if (hooks_.hidePopupButtons) hooks_.hidePopupButtons();
    cleancodes();
}

void PropertyDialog::unload() {
    cleancodes();
    cancel();
    session_.platform.events.giveTurn();
}

void PropertyDialog::print() {
    Report& report = session_.report;
    report.reportcount = 0;
    report.printline(std::string_view(caption));
    report.printline(std::string_view("  "));
    report.printline(std::string_view("  "));
    report.pagetable() = std::to_string(report.reportcount);
    // A sheet of fewer than 19 rows still prints 19 lines; the surplus rows are normally blank
    // because buildsheet emptied them.
    const int rows = std::min(rowsToHandOver(), rowSlots - 1);
    for (int i = 1; i <= rows; ++i)
        report.printcols(1, label1[static_cast<std::size_t>(i)].text, 45, text1[static_cast<std::size_t>(i)].text, 55, "",
                         58, "", 60, "", 62, "");
    report.newpage(report.reportcount);
}

void PropertyDialog::toggleconversion() {
    if (text2.visible) {
        // Takes back exactly what opening added. ok and cancel hide the converter without this
        // step, and the next buildsheet sets the height anew.
        height -= 800;
        hideConverter();
        return;
    }
    const double h = height;
    height += 800;
    // Measured from the height before it grew: a dialog 6000 high becomes 6800, with the converter
    // at 5500.
    text2.top = list1.top = label3.top = h - 500;
    text2.visible = list1.visible = label3.visible = true;
}

void PropertyDialog::conversionchange() {
    // The water of the unit the sheet edits; of the selected unit for a sheet of none.
    const int unit = unitmode(owner.mode) && owner.scope == 0 ? owner.selected : session_.window.selectedunit;
    const auto& units = session_.project.units;
    // A number outside the unit list converts with a water flow of 0.
    const double wflow = unit >= 0 && static_cast<std::size_t>(unit) < units.size() ? units[static_cast<std::size_t>(unit)].wflow : 0.0;
    const ConversionResult r = convert(conversionentry, text2.text, wflow);
    if (r.refusedNegative) text2.text = "no neg.";
    // An input that yields no change keeps the earlier result on show, which copyconversion can
    // still copy.
    if (r.changes) label3.text = r.caption;
}

void PropertyDialog::copyconversion(int row) {
    if (!label3.visible || label3.text == conversionnonumber) return;
    // Goes through settext, so a copied result triggers the row's rules and help line just as
    // typing does.
    settext(row, copiedresult(label3.text));
}

} // namespace tarven::unitinput
