/*
 * Looks up SMILES strings in a data set, turns them into UNIFAC group codes, and can write a kept
 * code into a compound database record. The data set's current record is the shared state: the
 * lookups move it and showcurrent copies it into the labels, while status puts messages over two
 * of those labels. fragment derives groups_ and workcode_, and putclip then fills the clipboard
 * compound from them, so that order must hold. calculate alone also keeps the code in smilescode_,
 * which drop later writes after asking the user.
 */
#include "compoundtools/smilespanel.h"

#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/cas.h"
#include "properties/smilesdb.h"
#include "properties/smilestocode.h"

namespace tarven::compoundtools {

namespace {

// Null for a group outside the table, so callers must test the result: grouplist then prints an
// empty name, and groupweight adds nothing.
const unifac::fragrec* fragrecord(const Databases& db, int group) {
    if (group < 0 || group >= static_cast<int>(db.unifac.fragdata.size())) return nullptr;
    return &db.unifac.fragdata[static_cast<std::size_t>(group)];
}

std::string trimmed(std::string_view text) { return std::string(trimends(text)); }

SmilesCriterion criterion(SmilesField f, std::string_view value, SmilesMatch m = SmilesMatch::equals) {
    return SmilesCriterion{f, std::string(value), m};
}

// The data-set form of the CAS text that follows a five-character prefix.
std::string afterprefix(std::string_view text) { return dataSetCas(text.size() >= 6 ? text.substr(5) : std::string_view()); }

} // namespace

std::string casboxtext(std::string_view casno) {
    // At most five leading zeros go, however many there are: "000071432" becomes "71432", but
    // "0000000123" becomes "00123".
    std::size_t k = 0;
    while (k < 5 && k < casno.size() && casno[k] == '0') ++k;
    return std::string(casno.substr(k));
}

std::string grouplist(const Databases& db, const GroupRow& row) {
    std::string out;
    for (int i = 1; i <= kCodeSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (row.counts[s] <= 0) continue;
        const unifac::fragrec* f = fragrecord(db, row.groups[s]);
        out += maskfigure(row.counts[s], "##0 ") + fixedText(f ? f->gnam : std::string(), 12) + "\r";
    }
    return out;
}

double groupweight(const Databases& db, const GroupRow& row) {
    double mw = 0;
    for (int i = 1; i <= kCodeSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (row.counts[s] <= 0) continue;
        // Two fragments of weight 15 and one of weight 14 add up to 44.
        if (const unifac::fragrec* f = fragrecord(db, row.groups[s])) mw += row.counts[s] * static_cast<double>(f->fmwt);
    }
    return mw;
}

// Works on the same data set as the panel and moves its current record, even when the text holds
// no usable number. With `found` false, `error` tells a failed query from a plain miss, for which
// it stays empty.
CasFindResult casfind(Databases& db, std::string_view text) {
    CasFindResult r;
    const std::string t = afterprefix(text);
    db.smiles.moveFirst();
    if (t == kNoDataSetCas) return r;
    if (!db.smiles.findFirst(criterion(SmilesField::casno, t)) || !db.smiles.current()) {
        r.error = db.smiles.lastError();
        return r;
    }
    r.found = true;
    r.chemname = db.smiles.current()->chemname;
    const SmilesCode c = smilestocode(db.smiles.current()->smiles, db.smilesfrags, r.groups);
    r.code = c.workcode;
    r.tooManyGroups = c.tooManyGroups;
    r.codeUnfit = c.codeUnfit;
    return r;
}

SmilesPanel::SmilesPanel(Databases& db, compoundrec& curcompound, compoundrec& clipcompound, std::string& smilescode,
                         platform::MessageBoxes& messages)
    : db_(db), cur_(curcompound), clip_(clipcompound), smilescode_(smilescode), messages_(messages) {
    showcurrent();
}

void SmilesPanel::showcurrent() {
    // Clearing status_ here marks the labels as record texts again, so a message has to be set
    // after this call, not before.
    shown_ = db_.smiles.current();
    status_ = false;
    label19_ = shown_ ? shown_->casno : std::string();
    label18_ = shown_ ? shown_->chemname : std::string();
    label17_ = shown_ ? shown_->smiles : std::string();
}

void SmilesPanel::sync() {
    // Refreshes only when the current record is another one, so a status message survives as long
    // as the data set has not moved.
    if (db_.smiles.current() != shown_) showcurrent();
}

void SmilesPanel::status(std::string l17, std::string l18) {
    label17_ = std::move(l17);
    label18_ = std::move(l18);
    // From here label17_ holds a message and not a SMILES string; calculate reads this flag to
    // avoid fragmenting the message.
    status_ = true;
}

// Called after a search that found nothing, to tell a query that failed from one without a match.
// On failure it shows the current record with the error in place of its SMILES string, and the
// caller must not add its own message for a miss.
bool SmilesPanel::failedQuery() {
    if (db_.smiles.lastError().empty()) return false;
    showcurrent();
    status(kErrorNumber + db_.smiles.lastError(), label18_);
    return true;
}

void SmilesPanel::navigate(Step s) {
    switch (s) {
    case Step::first: db_.smiles.moveFirst(); break;
    case Step::previous: db_.smiles.movePrevious(); break;
    case Step::next: db_.smiles.moveNext(); break;
    case Step::last: db_.smiles.moveLast(); break;
    }
    if (!failedQuery()) showcurrent();
}

void SmilesPanel::caslookup(std::string_view text4) {
    const std::string t = dataSetCas(text4);
    // Going to the first record before the search means that a number not found leaves the panel
    // there and not on the earlier compound.
    db_.smiles.moveFirst();
    showcurrent();
    if (t == kNoDataSetCas) return;
    if (db_.smiles.findFirst(criterion(SmilesField::casno, t))) {
        showcurrent();
        return;
    }
    if (failedQuery()) {
        label18_ = kCasLookupFailed;
        return;
    }
    status(kCasNotInDataSet, kCasLookupFailed);
}

void SmilesPanel::namenext(std::string_view text1) {
    // Searches on from the current record, so repeated calls step through the matches. After the
    // last one the data set returns to its first record and the labels say so.
    if (db_.smiles.findNext(criterion(SmilesField::chemname, trimmed(text1), SmilesMatch::contains))) {
        showcurrent();
        return;
    }
    if (failedQuery()) return;
    db_.smiles.moveFirst();
    showcurrent();
    status(kNameLookupFailed, kEndOfDataSet);
}

void SmilesPanel::nameback(std::string_view text1) {
    if (!db_.smiles.findPrevious(criterion(SmilesField::chemname, trimmed(text1), SmilesMatch::contains))) {
        if (failedQuery()) return;
        // A miss ends at the first record without a message, unlike namenext.
        db_.smiles.moveFirst();
    }
    showcurrent();
}

void SmilesPanel::structurelookup(std::string_view text7) {
    db_.smiles.moveFirst();
    showcurrent();
    if (db_.smiles.findFirst(criterion(SmilesField::smiles, trimmed(text7)))) {
        showcurrent();
        return;
    }
    if (failedQuery()) return;
    status(kStructureLookupFailed, kStartOfDataSet);
}

void SmilesPanel::partial(int index, std::string_view text7) {
    const SmilesCriterion c = criterion(SmilesField::smiles, trimmed(text7), SmilesMatch::contains);
    const bool found = index == 0 ? db_.smiles.findNext(c) : db_.smiles.findPrevious(c);
    if (!found) {
        if (failedQuery()) return;
        // A miss leaves the panel at the end it was searching towards: the last record for index
        // 0, the first for any other index.
        if (index == 0) db_.smiles.moveLast();
        else db_.smiles.moveFirst();
    }
    showcurrent();
}

BoxEdits SmilesPanel::label17click() const { return BoxEdits{std::nullopt, label17_}; }

BoxEdits SmilesPanel::label19dblclick() const { return BoxEdits{casboxtext(label19_), std::nullopt}; }

// Sets groups_, workcode_ and label20_ whatever the outcome; the result says whether they may be
// kept. That takes at least one group, no more than the 11 slots, and counts that fit a group
// code.
bool SmilesPanel::fragment(std::string_view smiles, std::string& working) {
    const SmilesCode c = smilestocode(smiles, db_.smilesfrags, groups_);
    working = c.working;
    workcode_ = c.workcode;
    label20_ = grouplist(db_, groups_);
    bool any = false;
    for (int i = 1; i <= kCodeSlots; ++i) any = any || groups_.counts[static_cast<std::size_t>(i)] > 0;
    if (c.tooManyGroups) label20_ += "More than 11 groups: not kept\r";
    else if (c.codeUnfit) label20_ += "Too many of one group for a group code: not kept\r";
    else if (!any) label20_ += "No UNIFAC groups found: not kept\r";
    return any && !c.tooManyGroups && !c.codeUnfit;
}

// Takes weight and code from groups_ and workcode_, so it may only follow a fragment call that
// returned true.
void SmilesPanel::putclip(const std::string& name, std::string text4) {
    std::string packed;
    casconvert(0, text4, packed);
    clip_.cas = fixedText(packed, compoundfield::casWidth);
    clip_.name = fixedText(name, compoundfield::nameWidth);
    clip_.mw = static_cast<float>(groupweight(db_, groups_));
    codetorecord(workcode_, clip_);
}

BoxEdits SmilesPanel::calculate() {
    if (status_ || !shown_) {
        label20_ = "No SMILES string shown: nothing to fragment\r";
        return {};
    }
    BoxEdits edits;
    edits.text4 = casboxtext(label19_);
    std::string working;
    const bool keep = fragment(label17_, working);
    edits.text7 = working;
    // A refused string still returns its box texts, but the clipboard compound and smilescode_
    // keep what the last accepted one left there.
    if (!keep) return edits;
    putclip(label18_, *edits.text4);
    smilescode_ = workcode_;
    return edits;
}

BoxEdits SmilesPanel::fragmenttyped(std::string_view text7, std::string_view text4) {
    std::string working;
    // A typed string reaches the clipboard compound under the name "new" but leaves smilescode_
    // alone, so drop goes on using the code kept by calculate.
    if (fragment(text7, working)) putclip("new", std::string(text4));
    return BoxEdits{std::nullopt, working};
}

BoxEdits SmilesPanel::autofrag(std::string_view label8) {
    const std::string t = afterprefix(label8);
    db_.smiles.moveFirst();
    showcurrent();
    // The test for a usable number comes first, so no query is run without one; such a text ends
    // in the same "not in data set" message as a number that is missing there.
    if (t != kNoDataSetCas && db_.smiles.findFirst(criterion(SmilesField::casno, t))) {
        showcurrent();
        return calculate();
    }
    if (failedQuery()) label18_ = kCasLookupFailed;
    else status(kCasNotInDataSet, kCasLookupFailed);
    return {};
}

// Each check returns before anything is written, and true means that the record was stored.
bool SmilesPanel::drop(long shown) {
    if (shown <= 0) {
        messages_.inform("No database compound is shown (a new search has started): click the compound's name in the "
                         "short list, or search for it, then press \"Drop in selected\" again.",
                         kDropTitle);
        return false;
    }
    if (smilescode_.empty()) {
        messages_.inform("No SMILES UNIFAC code is kept yet: press \"Calculate UNIFAC, put\" first.", kDropTitle);
        return false;
    }
    // Reading the record afresh makes sure that the write below changes the code of this record
    // and carries its other fields over as stored.
    if (!db_.compounds.readMaster(shown, cur_)) {
        messages_.inform("Record " + std::to_string(shown) + " of the compound database cannot be read.", kDropTitle);
        return false;
    }
    const std::string m(trimright(cur_.name));
    // The code as far as it is readable: its last characters may hold packed
    // counts, which are control characters.
    std::size_t readable = 0;
    while (readable < smilescode_.size() && static_cast<unsigned char>(smilescode_[readable]) >= 32) ++readable;
    const platform::Answer a = messages_.show(platform::MessageRequest{
        "Are you sure that you want to update " + m + " with below " + smilescode_.substr(0, readable), kDropTitle,
        platform::Buttons::YesNo, std::nullopt, platform::Icon::None});
    if (a != platform::Answer::Yes) return false;
    // The whole code goes into the record, including the characters left out of the question.
    codetorecord(smilescode_, cur_);
    if (!db_.compounds.writeMaster(shown, cur_)) {
        messages_.inform("The compound database was not updated: " + db_.compounds.writeError(), kDropTitle,
                         platform::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace tarven::compoundtools
