/*
 * Moves parameter records between the database and a set of text boxes, and writes them back once
 * their numbers pass. Reading runs from grabn through shown, which fills the boxes from the record
 * copy and picks a layout by how the caption begins. Saving runs from move or exit through
 * recordnumbertext and putn, which has refusal check the boxes before anything is written. The
 * typed texts live in the view and the last record read or saved in rec_, so a box edit reaches
 * the file only through putn.
 */
#include "unitinput/defaulteditor.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "unitinput/sheetstore.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace tarven::unitinput {

namespace {

// The layout of a livestock data record, by the caption's leading characters.
struct Layout {
    const char* prefix;
    std::array<const char*, 3> labels;
    std::array<const char*, 3> valuetips;
    bool fields; // the second text as six 10-character fields
    // May hold fewer than six tips; shown() marks the remaining fields "Not used".
    std::vector<const char*> fieldtips;
};

// The first prefix that matches wins, and the match is case-sensitive: "Solids:" gets the plain
// low, default and high labels.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> table{
        {"solids:", {"NH3 rate", "NO rate", "N2O rate"}, {"ug/kg-hr", "ug/kg-hr", "ug/kg-hr"}, true,
         {"N2 rate ug/kg-hr", "NO2 rate ug/kg-hr", "CH4 rate ug/kg-hr", "H2S rate ug/kg-hr", "CO2 rate mg/kg-hr"}},
        {"rate:", {"NH3 rate", "NO rate", "N2O rate"}, {"ng/m2-s", "ng/m2-s", "ng/m2-s"}, true,
         {"N2 rate ng/m2-s", "NO2 rate ng/m2-s", "CH4 rate ng/m2-s", "H2S rate ng/m2-s", "CO2 rate ng/m2-s"}},
        {"manure:", {"slurry broad.", "trail hose", "deep inject."},
         {"percent of N as NH3 N", "percent of N as NH3 N", "percent of N as NH3 N"}, true,
         {"all solid manures % of N as NH3"}},
        {"storage:", {"Cattle", "Swine", "hens"},
         {"percent of N as NH3 N", "percent of N as NH3 N", "percent of N as NH3 N"}, true,
         {"poultry % of N as NH3", "horses and sheep % of N as NH3", "furred animals % of N as NH3"}},
        {"fertil:", {"Urea surface", "urea plowed", "NH3 ploughed in "},
         {"percent of N as NH3 N", "percent of N as NH3 N", "percent of N as NH3 N"}, true,
         {"(NH4)2SO4 % of N as NH3", "(NH4)2PO4 % of N as NH3", "NH4NO3 % of N as NH3", "other % of N as NH3"}},
        {"waste:", {"Nitrogen", "urea", "uric acid"},
         {"lb N/yr/1000 lb animal, - for lb N/animal-year", "fraction N as urea", "fraction N as uric acid"}, true,
         {"lb waste/lb animal/day"}},
        {"conv:", {"TC double", "urea", "uric acid"},
         {"deg. C for doubling rate", "fraction N converted per hour", "fraction N converted per hour"}, false, {}},
    };
    return table;
}

// Used before a field is cut to 10 characters, so that leading blanks do not take the place of
// digits. A text of blanks alone becomes empty.
std::string withoutleadingblanks(std::string_view t) {
    const std::size_t i = t.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(t.substr(i));
}

constexpr const char* kPlaceholder = "new data";

} // namespace

std::string editorvaluetext(float v) {
    std::string t = numtext(v);
    // numtext puts a blank where a minus sign would stand; the box shows the number without it.
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    // A zero before a leading decimal point: ".25" as 0.25, "-.5" as -0.5.
    const std::size_t digits = t.starts_with('-') ? 1 : 0;
    if (t.size() > digits && t[digits] == '.') t.insert(digits, "0");
    return t;
}

std::string entryview(std::string_view text) {
    std::string out = " ";
    // Integer division drops an incomplete last group: "ABCDEFG" gives entries 1:ABC and 2:DEF,
    // and the G is not shown.
    const std::size_t n = text.size() / 3;
    for (std::size_t i = 1; i <= n; ++i)
        out += numtext(static_cast<int>(i)) + ":" + std::string(text.substr(3 * i - 3, 3));
    return out;
}

long DefaultDatabaseEditor::number() const {
    // Halves go to the even neighbour: 2.5 names record 2 and 3.5 names record 4.
    const double v = roundhalfeven(boxnumber(v_.text1).value_or(0));
    // A value that is not finite has to be caught before the cast to long, which is undefined for
    // it. The negative limit lies below 1, so grabn and putn then do nothing.
    if (!std::isfinite(v)) return v > 0 ? 32767 : -32768;
    // Record numbers are 16-bit: larger ones name no record the file may hold.
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<long>(v);
}

void DefaultDatabaseEditor::settext1(std::string_view text) {
    // Setting the text already shown must not read the record again, since that would replace
    // unsaved typing in the other boxes.
    if (text == v_.text1) return;
    v_.text1 = std::string(text);
    grabn(number());
}

void DefaultDatabaseEditor::settext2(std::string_view text) {
    if (text == v_.text2) return;
    v_.text2 = std::string(text);
    // The new caption goes into the record copy because shown() picks the layout from there.
    // Passing 0 keeps the caption box as typed, while the value and text boxes are refilled from
    // the copy, so unsaved typing in them is replaced.
    rec_.caption = fixedText(text, paramrec::captionWidth);
    shown(0);
}

void DefaultDatabaseEditor::setvalue(int i, std::string_view text) {
    if (i >= 0 && i < 3) v_.values[static_cast<std::size_t>(i)] = std::string(text);
}

void DefaultDatabaseEditor::settext6(std::string_view text) {
    v_.text6 = std::string(text);
    entryviews();
}

void DefaultDatabaseEditor::settext7(std::string_view text) {
    v_.text7 = std::string(text);
    entryviews();
}

// Only the field's own text changes, not text7; putn joins the fields again while they are
// visible.
void DefaultDatabaseEditor::setfield(int i, std::string_view text) {
    if (i >= 0 && i < 6) v_.text8[static_cast<std::size_t>(i)] = std::string(text);
}

void DefaultDatabaseEditor::entryviews() {
    // Entry views are built from record 399 up; for lower numbers both labels are emptied.
    const bool lists = number() > 398;
    v_.label6 = lists ? entryview(v_.text6) : std::string();
    v_.label7 = lists ? entryview(v_.text7) : std::string();
}

void DefaultDatabaseEditor::grabn(long n) {
    if (n < 1) return;
    rec_ = db_.record(n); // a record the file does not hold reads blank
    shown(1);
}

void DefaultDatabaseEditor::shown(int n) {
    // With n at 0 the caption box is the source of the change and must not be rewritten under the
    // user's typing.
    if (n > 0) v_.text2 = rec_.caption.str();
    v_.values = {editorvaluetext(rec_.low), editorvaluetext(rec_.defaultvalue), editorvaluetext(rec_.high)};
    // The fixed width matters for the second text: the fields below are cut from it at offsets up
    // to 50, and substr throws when its start lies past the end.
    v_.text6 = fixedText(rec_.text1.str(), paramrec::textWidth);
    v_.text7 = fixedText(rec_.text2.str(), paramrec::textWidth);
    entryviews();
    v_.text7visible = true;
    v_.fieldsvisible = false;
    // Cleared first so that no tip of the previous layout survives into one that sets none.
    v_.valuetips = {};
    v_.fieldtips = {};

    const std::string caption = rec_.caption.str();
    const Layout* layout = nullptr;
    for (const Layout& l : layouts())
        if (caption.starts_with(l.prefix)) {
            layout = &l;
            break;
        }
    if (!layout) {
        v_.valuelabels = {"Low value", "Default value", "High value"};
        v_.entryviewsvisible = true;
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        v_.valuelabels[i] = layout->labels[i];
        v_.valuetips[i] = layout->valuetips[i];
    }
    v_.entryviewsvisible = false;
    // A "conv:" record stops here: it has its own labels and tips, but its second text stays in
    // one box.
    if (!layout->fields) return;
    v_.text7visible = false;
    v_.fieldsvisible = true;
    for (std::size_t i = 0; i < 6; ++i) {
        v_.fieldtips[i] = "Not used";
        // Field 0 takes characters 0 to 9 and field 5 takes 50 to 59, the same places putn joins
        // them to.
        v_.text8[i] = v_.text7.substr(10 * i, 10);
    }
    for (std::size_t i = 0; i < layout->fieldtips.size(); ++i) v_.fieldtips[i] = layout->fieldtips[i];
}

std::string DefaultDatabaseEditor::refusal() const {
    std::vector<NumberBox> boxes;
    for (std::size_t i = 0; i < 3; ++i) boxes.push_back({v_.valuelabels[i], v_.values[i]});
    // Without the six fields, text8 may still hold texts of an earlier record; they are not saved,
    // so they are not checked.
    if (!v_.fieldsvisible) return refusedbox(boxes);
    // A field is named by its tip; one the layout does not use by its place.
    auto fieldcaption = [this](std::size_t i) {
        const std::string& tip = v_.fieldtips[i];
        return tip.empty() || tip == "Not used" ? "field " + std::to_string(i + 1) + " of the second text" : tip;
    };
    for (std::size_t i = 0; i < 6; ++i) boxes.push_back({fieldcaption(i), v_.text8[i]});
    if (std::string refused = refusedbox(boxes); !refused.empty()) return refused;
    // Each field keeps 10 characters: a number cut there would be read as
    // another ("1.23456e-05" as 1.23456).
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string stored = fixedText(withoutleadingblanks(v_.text8[i]), 10);
        // Compares the numbers, not the texts: "1.500000000" loses a zero and passes, while
        // "123456.78901" would be kept as 123456.789 and is refused.
        if (boxnumber(stored) != boxnumber(v_.text8[i]))
            return "\"" + fieldcaption(i) + "\": text \"" + std::string(trimends(v_.text8[i])) +
                   "\" does not fit in 10 characters";
    }
    return {};
}

bool DefaultDatabaseEditor::putn(long n) {
    error_.clear();
    if (n < 1) return true;
    // Has to come before the record is built, because the conversions below dereference boxnumber
    // without testing it.
    if (const std::string refused = refusal(); !refused.empty()) {
        error_ = "Record " + std::to_string(n) + " was not saved: " + refused;
        return false;
    }
    paramrec r;
    r.caption = fixedText(v_.text2, paramrec::captionWidth);
    r.low = static_cast<float>(*boxnumber(v_.values[0]));
    r.defaultvalue = static_cast<float>(*boxnumber(v_.values[1]));
    r.high = static_cast<float>(*boxnumber(v_.values[2]));
    r.text1 = fixedText(v_.text6, paramrec::textWidth);
    if (v_.fieldsvisible) {
        std::string joined;
        // Each field is brought to exactly 10 characters, so a short one does not shift those
        // after it.
        for (const std::string& f : v_.text8) joined += fixedText(withoutleadingblanks(f), 10);
        r.text2 = joined;
    } else {
        r.text2 = fixedText(v_.text7, paramrec::textWidth);
    }
    const std::string prefix = "Record " + std::to_string(n) + " was not saved: ";
    // Tested before the gap is filled, so a number that is too high adds no placeholders.
    if (n > paramrecord::lastRecord) {
        std::string why;
        db_.write(n, r, &why); // refuses the number and says why
        error_ = prefix + why;
        return false;
    }
    // The file stays whole records: a gap before n is filled with placeholders.
    paramrec placeholder;
    placeholder.caption = fixedText(kPlaceholder, paramrec::captionWidth);
    // With 5 records in the file and n = 8, records 6 and 7 are written here and 8 below; for n up
    // to 6 the loop does not run.
    for (long k = db_.count() + 1; k < n; ++k) {
        std::string why;
        if (!db_.write(k, placeholder, &why)) {
            error_ = prefix + why;
            return false;
        }
    }
    std::string why;
    if (!db_.write(n, r, &why)) {
        error_ = prefix + why;
        return false;
    }
    // The copy follows only a successful write, so a later caption edit shows the saved values
    // again.
    rec_ = r;
    return true;
}

// True means refused. Callers ask this before putn because number() turns such a text into 0, and
// putn(0) reports success without saving: exit would close the window with the edits lost.
bool DefaultDatabaseEditor::recordnumbertext() {
    const NumberBox box{numberCaption, v_.text1};
    error_ = refusedbox(std::span(&box, 1));
    if (error_.empty()) return false;
    error_ = "No record was saved: " + error_;
    return true;
}

bool DefaultDatabaseEditor::move(long step) {
    if (recordnumbertext()) return false;
    // The number is taken before text1 changes, so the boxes are saved under the old number and
    // only then refilled. Stepping back from record 1 shows 0 and leaves the boxes as they are,
    // since grabn ignores it.
    const long n = number();
    if (!putn(n)) return false;
    const long to = n + step;
    v_.text1 = numtext(static_cast<int>(to));
    grabn(to);
    return true;
}

bool DefaultDatabaseEditor::next() { return move(1); }
bool DefaultDatabaseEditor::last() { return move(-1); }
bool DefaultDatabaseEditor::exit() { return !recordnumbertext() && putn(number()); }

} // namespace tarven::unitinput
