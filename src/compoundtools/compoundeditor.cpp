/*
 * Edits one compound's properties through numbered text boxes. Loading copies the session's
 * current compound into a working record and fills the boxes, remembering each loaded text so that
 * an untouched box keeps the record's exact value. Storing first checks the number boxes, and only
 * when none is refused moves the changed ones into the working record and from there into the
 * session. Filing then puts that record into a project slot or, after a confirmation, the compound
 * database, depending on the slot number taken at load. The code and kind buttons change the
 * working record directly, so their changes wait for the next store.
 */
#include "compoundtools/compoundeditor.h"

#include "compoundtools/selection.h"
#include "core/fieldranges.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/wastegrid.h"
#include "estimation/groupmethods.h"
#include "properties/cas.h"
#include "session/compoundestimates.h"

#include <cmath>
#include <optional>

namespace tarven::compoundtools {

namespace {

// The number text without its leading blank.
std::string bare(float v) {
    std::string t = numtext(v);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

constexpr long kLastWritableRecord = 3999;
constexpr const char* kCaption = "Compound Properties Editing Form";
// Counted from zero, so index 5 is the sixth character; setkind pads the tail to full width before
// it writes there.
constexpr int kKindCharacter = 5; // character 6 of the tail

} // namespace

CompoundEditor::CompoundEditor(Session& session, Hooks hooks) : session_(session), hooks_(std::move(hooks)) {
    // The print temperature box starts at 25 C, as the window shows it.
    text_[23] = "25";
}

// The reference list has to be rebuilt before loadedit runs, because loadedit compares the
// compound's reference index with the size of that list.
void CompoundEditor::load() {
    references_.clear();
    const std::vector<std::string> refs = hlrefs(session_.databases);
    // Entry k stands for reference index k: cmpref.cwp record k + 1.
    const long held = session_.databases.henryrefs.count();
    // Element 0 of refs is skipped and the shorter of the two sources sets the end: with 5
    // elements in refs and 3 records held, k runs 1 to 3 and fills entries 0 to 2.
    for (long k = 1; k < static_cast<long>(refs.size()) && k <= held; ++k)
        references_.push_back(refs[static_cast<std::size_t>(k)]);
    combo_ = -1;
    loadedit();
}

// The text is recorded as loaded and then shown, so the box counts as unchanged until something
// else is entered. A box number outside loaded_ throws here, whereas settext ignores one outside
// its own range.
void CompoundEditor::fill(int box, const std::string& t) {
    loaded_.at(static_cast<std::size_t>(box)) = t;
    settext(box, t);
}

// Takes the working record first, since filling a box can run changed(), which reads and writes
// rec_. Nothing goes back to the session's compound from here; that is left to storeedit.
void CompoundEditor::loadedit() {
    rec_ = session_.calc.curcompound;
    // The slot decides where fileit puts the result: 1 to lastCompound is a project compound, a
    // negative value the compound database, and 0 neither.
    slot_ = session_.calc.editslot;
    editlks_ = compoundrec{};
    // Remembers whether the extended record could be read; writedatabase leaves that record alone
    // when it could not.
    lksread_ = session_.databases.compounds.readExtended(rec_.number, editlks_);

    fill(1, trimmedName(rec_));
    fill(4, fmtnum(rec_.vp25));
    fill(5, bare(rec_.antoinea));
    // The record holds Henry's constant in atm-m3/mol and the box shows y/x, so 0.001 is shown as
    // about 55.6.
    fill(8, fmtnum(rec_.hl * 55555.0));
    fill(13, fmtnum(rec_.logkow));
    fill(14, fmtnum(rec_.kmax));
    fill(15, bare(rec_.k1));
    fill(16, fmtnum(rec_.solubility));
    std::string castext, packed = rec_.cas;
    // Mode 1 unpacks the stored CAS number into text; storeedit uses mode 0 for the way back.
    casconvert(1, castext, packed);
    fill(19, castext);
    fill(20, rec_.classcode);
    fill(26, fmtnum(rec_.hydroka));
    fill(35, fmtnum(rec_.tempfactor));
    const char kind = kindLetter(rec_);
    // Passing false shows the kind without touching the record's tail, so loading alone does not
    // alter it.
    setkind(kind == 'k' ? KindState::acid : kind == 'b' ? KindState::base : KindState::start, false);
    fill(11, fmtnum(rec_.dl));
    fill(12, fmtnum(rec_.dv));
    fill(6, bare(rec_.antoineb));
    fill(7, bare(rec_.antoinec));
    fill(2, bare(rec_.mw));
    fill(3, bare(rec_.density));
    fill(9, fmtnum(rec_.k100));
    fill(10, fmtnum(rec_.bp));

    // Set even when the index lies beyond the list: the combo then shows no choice, but a store
    // without a new choice keeps the compound's own reference.
    session_.compoundestimates.refchoice = rec_.hlref;
    if (rec_.hlref < references_.size())
        choosereference(rec_.hlref);
    else
        combo_ = -1;
    command6_ = rec_.code1.substr(0, compoundfield::code1Width);
    label19_ = bare(static_cast<float>(rec_.number));
}

// Text equal to what the box already holds returns early, so changed() runs only on a real
// difference.
void CompoundEditor::settext(int box, const std::string& t) {
    if (box < 0 || box >= kEditBoxes) return;
    std::string& held = text_[static_cast<std::size_t>(box)];
    if (held == t) return;
    held = t;
    changed(box);
}

// Keeps what depends on a box in step with it: the two converted Henry's law labels for box 8, the
// pKa tip for box 26 and the pending mark for box 35.
void CompoundEditor::changed(int box) {
    if (box == 8) {
        const double v = leadingnumber(text(8));
        // The inverse of the conversion made at loading: a y/x of 55.555 gives 0.001 atm-m3/mol.
        label6_ = fmtnum(v / 55555) + " atm-m3/mol";
        label7_ = fmtnum(v * 0.0007362) + " m3l/m3g";
    } else if (box == 26) {
        const double v = leadingnumber(text(26));
        // Written as a negated test so that a NaN is turned away along with zero and negatives,
        // none of which has a usable logarithm.
        if (!(v > 0)) {
            text26tip_ = "not valid entry";
            return;
        }
        double pka = 0;
        int kind = 0, group = 0;
        pkaestimate(session_.databases.unifac, rec_, pka, kind, group);
        // 2.30258 is the natural logarithm of 10, so p is -log10(v): a constant of 1e-5 gives a
        // pKa of 5.
        const double p = -std::log(v) / 2.30258;
        text26tip_ = "pKa = " + maskfigure(p, "##.###") + " pKa(est) = " + maskfigure(pka, "##.### ") +
                     (kind == 1 ? " acid" : kind == -1 ? "base" : "");
    } else if (box == 35) {
        // 12 marks a temperature factor waiting to be stored. boxproblem checks a changed box 35
        // only under this mark, and storeedit takes the value and sets the flag to 11.
        rec_.factorflag = 12;
    }
}

namespace {

// The number boxes of the window, named by the caption beside them, with
// the compound field each is stored into, whose range (compoundfieldrange)
// the value must lie in for the models to take it. The Henry's law box
// (Text8) shows y/x and is checked as such; the kind box (Text26) is named
// by its kind label, which changes with the toggle.
struct NumberBox {
    int box;
    const char* caption;
    const char* field;
    float compoundrec::*value;
};
// The order of the rows is the order in which refusal() lists the problems. A null caption makes
// boxcaption use the label of the current kind.
constexpr NumberBox kNumberBoxes[] = {
    {2, "Mol. Weight", "mw", &compoundrec::mw},
    {3, "Density", "density", &compoundrec::density},
    {4, "Vp,mmHg 25C", "vp25", &compoundrec::vp25},
    {10, "Boiling Pt. C", "bp", &compoundrec::bp},
    {5, "Antoine's Coefficients: a", "antoinea", &compoundrec::antoinea},
    {6, "Antoine's Coefficients: b", "antoineb", &compoundrec::antoineb},
    {7, "Antoine's Coefficients: c", "antoinec", &compoundrec::antoinec},
    {8, "K, (y/x) 25C", "hl", &compoundrec::hl},
    {9, "K, (y/x) 100C", "k100", &compoundrec::k100},
    {11, "Dl (cm2/s)", "dl", &compoundrec::dl},
    {13, "log10 oct-water", "logkow", &compoundrec::logkow},
    {12, "Dv (cm2/s)", "dv", &compoundrec::dv},
    {14, "Kmax (mg/g-hr)", "kmax", &compoundrec::kmax},
    {16, "Aq. Solub. ppmw", "solubility", &compoundrec::solubility},
    {15, "K1   (l /g-hr)", "k1", &compoundrec::k1},
    {26, nullptr, "hydroka", &compoundrec::hydroka},
    {35, "Temp. factor", "tempfactor", &compoundrec::tempfactor},
};

} // namespace

// An unchanged box returns the record's own float rather than its text read back, so digits the
// display drops are not lost by pressing OK. Text that is not a number also falls back to that
// float, though storeedit has refused such boxes before it calls this.
float CompoundEditor::valueof(int box, float exact) const {
    if (!boxchanged(box)) return exact;
    const std::optional<double> v = wholenumber(text(box));
    return v ? static_cast<float>(*v) : exact;
}

std::string CompoundEditor::boxcaption(int box) const {
    if (box == 23) return "Print property temp C";
    for (const NumberBox& b : kNumberBoxes)
        if (b.box == box) return b.caption ? b.caption : label33();
    return {};
}

bool CompoundEditor::numberbox(int box) {
    for (const NumberBox& b : kNumberBoxes)
        if (b.box == box) return true;
    return false;
}

// Returns an empty text for a box that may be stored, and also for one that is not in the table.
// An unchanged box is judged by the value in the record, a changed one by what was typed.
std::string CompoundEditor::boxproblem(int box) const {
    const NumberBox* found = nullptr;
    for (const NumberBox& b : kNumberBoxes)
        if (b.box == box) found = &b;
    if (!found) return {};
    const NumberBox& b = *found;
    const std::string caption = boxcaption(b.box);
    if (!boxchanged(b.box)) {
        // A box still showing what loading put there stands for the
        // compound's own value, as the database or the project holds it
        // (not the text it shows): that value is judged as a load and the
        // calculation judge it, so that one they refuse is not kept by an
        // OK that did not retype it.
        const float held = rec_.*b.value;
        const std::string problem = compoundvalueproblem(b.field, held);
        if (problem.empty()) return {};
        // The check judged the stored constant in its own unit; only the figure in the message is
        // turned into y/x, to match what the box shows.
        const double shown = b.box == 8 ? held * henryRatioPerAtm : held;
        return refusedvaluetext(kCaption, caption, shown, problem) + ", as the compound holds it";
    }
    // A changed box holds one number, nothing else, within its range.
    if (b.box == 35 && rec_.factorflag != 12) return {};
    const std::optional<double> v = wholenumber(text(b.box));
    if (!v) {
        const std::string& t = text(b.box);
        return kCaption + std::string(": field ") + caption +
               (t.find_first_not_of(" \t") == std::string::npos ? " is empty" : " text \"" + t + "\" is not a number");
    }
    // A number single precision cannot hold ("1e-400", "1e39") is named as
    // typed: the nearest double ("4.94065646e-324") is not what the user wrote.
    if (const std::string why = numbertextproblem(text(b.box)); !why.empty())
        return kCaption + std::string(": field ") + caption + " text \"" + std::string(trimends(text(b.box))) + "\" " +
               why;
    // What is typed in the Henry's law box is a y/x ratio, not the stored atm-m3/mol, so it needs
    // the ratio's own check; the other fields are compared directly with their range.
    const FieldRange range = compoundfieldrange(b.field);
    const std::string problem = range == FieldRange::HenryConstant ? henryratioproblem(*v) : fieldvalueproblem(*v, range);
    return problem.empty() ? problem : refusedvaluetext(kCaption, caption, *v, problem);
}

// Gathers the problems of all number boxes, one to a line, so that the user can correct them in
// one go instead of meeting them one at a time.
std::string CompoundEditor::refusal() const {
    std::string refused;
    for (const NumberBox& b : kNumberBoxes)
        if (const std::string why = boxproblem(b.box); !why.empty()) refused += (refused.empty() ? "" : "\n") + why;
    return refused.empty() ? refused : refused + "; nothing was stored";
}

// All or nothing: the refusal test comes before the first assignment, so a refused box leaves the
// record, the session and the project as they were.
bool CompoundEditor::storeedit() {
    if (const std::string why = refusal(); !why.empty()) {
        session_.platform.messages.inform(why, kCaption, platform::Icon::Exclamation);
        return false;
    }
    compoundrec& r = rec_;
    if (boxchanged(1)) r.name = fixedText(text(1), compoundfield::nameWidth);
    r.vp25 = valueof(4, r.vp25);
    r.antoinea = valueof(5, r.antoinea);
    // The dereference relies on refusal() having passed, which means a changed box 8 holds a
    // number. Dividing turns y/x back into the stored unit.
    if (boxchanged(8)) r.hl = static_cast<float>(*wholenumber(text(8)) / henryRatioPerAtm);
    r.logkow = valueof(13, r.logkow);
    r.kmax = valueof(14, r.kmax);
    r.k1 = valueof(15, r.k1);
    r.solubility = valueof(16, r.solubility);
    // Repacked only when edited, so an untouched CAS number keeps its stored characters exactly.
    if (boxchanged(19)) {
        std::string typed = text(19), packed;
        casconvert(0, typed, packed);
        r.cas = fixedText(packed, compoundfield::casWidth);
    }
    r.hydroka = valueof(26, r.hydroka);
    if (boxchanged(20)) r.classcode = fixedText(text(20), compoundfield::classcodeWidth);
    const std::int16_t ref = session_.compoundestimates.refchoice;
    // The field is one byte, so a choice outside 0 to 255 leaves the earlier reference in place
    // rather than wrapping round.
    if (ref >= 0 && ref <= 255) r.hlref = static_cast<std::uint8_t>(ref);
    r.k100 = valueof(9, r.k100);
    r.bp = valueof(10, r.bp);
    r.mw = valueof(2, r.mw);
    r.density = valueof(3, r.density);
    r.antoineb = valueof(6, r.antoineb);
    r.antoinec = valueof(7, r.antoinec);
    r.dl = valueof(11, r.dl);
    r.dv = valueof(12, r.dv);
    if (r.factorflag == 12) {
        r.tempfactor = valueof(35, r.tempfactor);
        r.factorflag = 11;
    }
    editlks_.name = r.name;
    editlks_.cas = r.cas;
    session_.calc.curcompound = r;

    // In this mode the store also reaches the project and the main window at once. The mode is
    // cleared inside, so the next store does not repeat it.
    if (session_.window.listclickmode == 1 && slot_ >= 1 && slot_ <= lastCompound) {
        session_.project.compounds[static_cast<std::size_t>(slot_)] = r;
        MainView& v = session_.mainview();
        // Slots count from 1 and list items from 0, so slot 1 is item 0; in the grid the compounds
        // follow the wasteGridFieldRows rows of fields.
        v.list3().setItem(slot_ - 1, r.name);
        session_.window.listclickmode = 0;
        session_.setcompoundcaption(r.name);
        v.grid().setText(wasteGridFieldRows + slot_, 0, r.name);
        session_.project.needupdate = 1;
    }
    return true;
}

// Writes the extended record before the main one and stops at the first failure, after a message
// that names the record and the database's error. It reads rec_, so storeedit has to have run for
// edits to be included.
bool CompoundEditor::writedatabase(bool withlks) {
    CompoundDatabases& db = session_.databases.compounds;
    const long n = rec_.number;
    auto failed = [&] {
        session_.platform.messages.inform("Compound record " + std::to_string(n) +
                                              " was not written: " + db.writeError(),
                                          "Master File Modification", platform::Icon::Exclamation);
        return false;
    };
    // The extended record is written back only when it was read, so that its
    // name and CAS number follow the main record's.
    if (withlks && lksread_ && !db.writeExtended(n, editlks_)) return failed();
    if (!db.writeMaster(n, rec_)) return failed();
    return true;
}

// Returns false only when a database write was refused or failed. A declined confirmation writes
// nothing and still counts as success, as does slot 0.
bool CompoundEditor::fileit() {
    bool written = true;
    if (slot_ > 0 && slot_ <= lastCompound) {
        session_.project.compounds[static_cast<std::size_t>(slot_)] = rec_;
    } else if (slot_ < 0) {
        if (session_.platform.messages.confirm(
                "Do you really want to change the master compound file? Are you absolutely certain?",
                "Master File Modification")) {
            const long n = rec_.number;
            // Checked before the database is called: record 3999 is accepted, while 0 and 4000 get
            // the message instead.
            if (n < 1 || n > kLastWritableRecord) {
                session_.platform.messages.inform("Compound record " + std::to_string(n) +
                                                      " was not written: the compound database takes records 1 "
                                                      "to 3999.",
                                                  "Master File Modification", platform::Icon::Exclamation);
                written = false;
            } else {
                written = writedatabase(true);
            }
        }
    }
    session_.window.listclickmode = 0;
    return written;
}

// Does nothing unless both hooks are set and the record number lies within the list, whose entries
// are numbered from 1 like the records.
void CompoundEditor::renameentry() {
    if (!hooks_.databaselistcount || !hooks_.renamedatabaseentry) return;
    const long n = rec_.number;
    if (n >= 1 && n <= hooks_.databaselistcount()) hooks_.renamedatabaseentry(n, trimmedName(rec_));
}

// The order matters: fileit writes rec_, which holds the edits only after storeedit, and the list
// entry is renamed only once neither step has failed.
bool CompoundEditor::ok() {
    if (!storeedit()) return false;
    if (!fileit()) return false;
    renameentry();
    return true;
}

bool CompoundEditor::master() {
    if (session_.platform.messages.confirm(
            "This button will change the master compound file!\n Are you absolutely certain?",
            "Master File Modification")) {
        if (!storeedit()) return false;
        // A record number below 1 has no place in the database, so such a compound is stored in
        // the session only.
        if (rec_.number >= 1 && !writedatabase(true)) return false;
    }
    renameentry();
    return true;
}

// Stores first, so no report is begun while a box is refused.
void CompoundEditor::print() {
    if (!storeedit()) return;
    Report& r = session_.report;
    // The count goes back to zero before the first line is printed, so the report starts afresh
    // instead of continuing an earlier one.
    r.reportcount = 0;
    r.printline("         COMPOUND PROPERTIES");
    r.printline("   " + platform::datetext(session_.platform.clock.now()));
    r.printline("   ");
    r.pagetable() = "3";
    session_.calc.propworklist.setNumber(PropWorkList::kEvaluationTemperature, 25);
    propreport(session_, 25);
    r.newpage(r.reportcount);
    if (hooks_.showreport) hooks_.showreport();
}

// Pastes the copied compound over the current one but keeps the record number, so a later write
// goes to the record being edited and not to the one copied from. The reload then refreshes the
// boxes and the extended record.
void CompoundEditor::put() {
    const std::int16_t n = rec_.number;
    session_.calc.curcompound = session_.clipcompound;
    session_.calc.curcompound.number = n;
    load();
}

// Only slot -1 stores the edits first, and it returns false when a box is refused; for other slots
// it returns true without storing.
bool CompoundEditor::codebutton() { return slot_ != -1 || storeedit(); }

void CompoundEditor::takecode(const compoundrec& from, const std::string& caption) {
    rec_.code1 = from.code1;
    rec_.code2 = from.code2;
    if (rec_.tail.size() < compoundfield::tailWidth) rec_.tail.resize(compoundfield::tailWidth, ' ');
    // Only the first three tail characters belong to the code taken over; the kind letter at index
    // 5 stays the compound's own.
    for (std::size_t i = 0; i < 3 && i < from.tail.size(); ++i) rec_.tail[i] = from.tail[i];
    (void)caption; // the button shows the first 14 characters of the code, as loading does
    command6_ = rec_.code1.substr(0, compoundfield::code1Width);
}

void CompoundEditor::setkind(KindState k, bool write) {
    kind_ = k;
    if (!write) return;
    if (rec_.tail.size() < compoundfield::tailWidth) rec_.tail.resize(compoundfield::tailWidth, ' ');
    // Hydrolysis and start both write a blank, so a compound stored as hydrolysis comes back as
    // start when it is loaded again.
    rec_.tail[kKindCharacter] = k == KindState::acid ? 'k' : k == KindState::base ? 'b' : ' ';
}

// Cycles acid, base, hydrolysis and back to acid. Start is left at the first press and comes back
// only through loading.
void CompoundEditor::toggle() {
    switch (kind_) {
    case KindState::start:
    case KindState::hydrolysis: setkind(KindState::acid, true); break;
    case KindState::acid: setkind(KindState::base, true); break;
    case KindState::base: setkind(KindState::hydrolysis, true); break;
    }
}

std::string CompoundEditor::label33() const {
    switch (kind_) {
    case KindState::acid: return "Ka (acid)";
    case KindState::base: return "Ka (base)";
    default: return "hydrolysis rate (/s)";
    }
}

// Names the kind the next press of toggle() will give, not the present one: in the acid state it
// reads "Ka B" because base comes next.
std::string CompoundEditor::command15caption() const {
    switch (kind_) {
    case KindState::start: return "Ka";
    case KindState::acid: return "Ka B";
    case KindState::base: return "rh";
    default: return "Ka A";
    }
}

// The index counts from 0 and is the value storeedit writes into hlref. One outside the list is
// ignored and the earlier choice stands.
void CompoundEditor::choosereference(int index) {
    if (index < 0 || index >= static_cast<int>(references_.size())) return;
    combo_ = index;
    session_.compoundestimates.refchoice = static_cast<std::int16_t>(index);
}

} // namespace tarven::compoundtools
