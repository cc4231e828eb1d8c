/*
 * Keeps a list of compound names in step with the records of the database, searches it, and
 * gathers marked entries into a short list. Entry k stands for record k throughout, and marks_
 * runs parallel to entries_. A search walks from shown_ one record at a time and hands a hit to
 * showit, which reads the record into the caller's compoundrec and rebuilds the label texts;
 * selecting an entry or clicking the short list goes through showit too. ProjectScan is
 * independent of all this: it holds only a position and a name, and gets its list anew on each
 * call.
 */
#include "compoundtools/selection.h"

#include "compoundtools/dbscan.h"

#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/cas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace tarven::compoundtools {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool contains(std::string_view text, std::string_view pattern) { return text.find(pattern) != std::string_view::npos; }

// Open bounds on both sides: a tolerance of 0 finds nothing.
bool within(double value, double target, double tolerance) {
    // With target 100 and tolerance 3, 97.1 and 102.9 match while 97 and 103 do not.
    return target - tolerance < value && value < target + tolerance;
}

bool fragmentmatch(const compoundrec& rec, const std::string& pattern) {
    if (pattern.size() != 2) return false;
    // The pairs start at offsets 1, 3, 5 and so on up to 11. Stepping by two keeps count and group
    // characters aligned; a step of one would also match a group character followed by the next
    // pair's count.
    for (std::size_t at = 1; at + 2 <= rec.code1.size() && at <= 11; at += 2)
        if (rec.code1.compare(at, 2, pattern) == 0) return true;
    return false;
}

} // namespace

std::string modecaption(SearchMode m) {
    switch (m) {
    case SearchMode::text: return "by text";
    case SearchMode::mwt: return "by mwt";
    case SearchMode::cas: return "by CAS";
    case SearchMode::fragment: return "by fragment";
    case SearchMode::k100: return "by K100";
    }
    return {};
}

std::vector<std::string> hlrefs(const Databases& db) {
    static const char* const fixed[] = {"no database value", "measured-individual estimate",
                                        "Dorvel recommended (RAZ project)"};
    std::vector<std::string> refs(kHlrefTexts);
    const long count = db.henryrefs.count();
    for (long k = 1; k < kHlrefTexts; ++k) {
        refs[static_cast<std::size_t>(k)] = k <= 3 ? fixed[k - 1] : db.henryref(k);
        // The test follows the store, so one text past the count is still kept: with 5 records,
        // text 6 is stored and texts 7 to 256 stay empty.
        if (k > count) break; // this read met the end of the file
    }
    if (count <= 0) refs[1].clear(); // the very first read met the end: nothing was read
    return refs;
}

std::string pkatext(const compoundrec& rec) {
    const double v = rec.hydroka;
    // Written as a negated test so that a NaN is turned away along with 0 and negative values,
    // before the logarithm is taken. A hydroka of 0.001 gives 3.
    if (!(v > 0)) return {};
    const char c = kindLetter(rec);
    const std::string value = maskfigure(-std::log10(v), "#0.####");
    if (c == 'k') return "acid pka: " + value;
    if (c == 'b') return "base pka: " + value;
    return {};
}

std::string fragmentpattern(double count, double group) {
    const double n = roundhalfeven(count);
    const double g = roundhalfeven(group);
    // 207 is the limit because 48 + 207 = 255, the largest value one byte holds. The negated form
    // also refuses NaN. Count 2 of group 1 gives the characters "21".
    if (!(n >= 0 && n <= 207 && g >= 0 && g <= 207)) return {};
    return {static_cast<char>(48 + static_cast<int>(n)), static_cast<char>(48 + static_cast<int>(g))};
}

ShownTexts showtexts(const compoundrec& rec, const compoundrec& lks, const std::vector<std::string>& refs) {
    ShownTexts t;
    t.label6 = numtext(rec.mw);
    t.label8 = "CAS: " + castext(rec);
    t.label9 = "Frag Code " + fixedText(rec.code1, compoundfield::code1Width);
    t.label14 = "CODE: " + fixedText(rec.classcode, 5);
    t.label15 = "FLAG: " + numtext(rec.hapflag);
    t.label13 = "K100: " + numtext(rec.k100) + " BP" + numtext(rec.bp);
    // The record's number is one less than the text's index: hlref 0 shows refs[1], and 255 shows
    // refs[256], the last one. Beyond the list the label ends after "KL: ".
    const std::size_t r = static_cast<std::size_t>(rec.hlref) + 1;
    t.label16 = "KL: " + (r < refs.size() ? refs[r] : std::string());
    t.label22 = pkatext(rec);
    t.label23 = "K: " + fmtnum(static_cast<double>(rec.hl) * 55555.0) + " (y/x)";
    const std::string cr = "\r";
    t.label20 = "__hl__" + fmtnum(lks.hl) + cr + "bio=" + fmtnum(lks.kmax) + cr + " k1=" + fmtnum(lks.k1) + cr +
                "low=" + fmtnum(lks.logkow) + cr + "Koc=" + fmtnum(lks.bp) + cr;
    return t;
}

std::string fragmentlabel(const Databases& db, const std::string& text5, const std::string& text6) {
    double g = numberfield(text6).value_or(0); // "12abc" names no group 12
    // The range is tested before rounding, so 0.6 and 98.4 both become group 0 instead of being
    // rounded to 1 and 98.
    if (g < 1 || g > 98) g = 0;
    const auto& frags = db.unifac.fragdata;
    const auto slot = static_cast<std::size_t>(roundhalfeven(g));
    const std::string name = slot < frags.size() ? frags[slot].gnam : std::string();
    return text5 + " : " + fixedText(name, 12);
}

CompoundSelection::CompoundSelection(const Databases& db, compoundrec& curcompound)
    : db_(db), cur_(curcompound), refs_(hlrefs(db)) {}

void CompoundSelection::clear() {
    entries_.clear();
    marks_.clear();
    shortlist_.clear();
}

// Both vectors must grow together, since an entry and its mark are reached by the same index.
void CompoundSelection::append(const std::string& name) {
    entries_.push_back(name);
    marks_.push_back(0);
}

// The smaller of the two sizes, so a k from 1 up to this count is valid both as a list index and
// as a record number.
long CompoundSelection::entrycount() const {
    return std::min(static_cast<long>(entries_.size()), db_.compounds.recordCount());
}

void CompoundSelection::rename(long k, const std::string& name) {
    if (k >= 1 && k <= static_cast<long>(entries_.size())) entries_[static_cast<std::size_t>(k - 1)] = name;
}

// With shown_ at 0 the next forward search starts at record 1, while a backward search finds
// nothing because its loop needs n above 1.
void CompoundSelection::restart(SearchMode m) {
    mode_ = m;
    shown_ = 0;
    label4_ = "Start new search";
}

namespace {
// The number boxes the search of mode `m` reads, by their captions.
std::vector<std::pair<std::string, const std::string*>> searchboxes(SearchMode m, const SearchInputs& in) {
    // The pairs point into `in`, so they must not be used after it is gone. The order here decides
    // which box a refusal names first.
    if (m == SearchMode::mwt || m == SearchMode::k100)
        return {{m == SearchMode::mwt ? "molec. weight" : "K100", &in.text2}, {"+/-", &in.text3}};
    if (m == SearchMode::fragment) return {{"numb.", &in.text5}, {"frag.", &in.text6}};
    return {};
}
// Box `box` of the search, read whole once searchrefusal took it.
double boxvalue(const std::string& box) { return numberfield(box).value_or(0); }
} // namespace

std::string CompoundSelection::searchrefusal(const SearchInputs& in) const {
    for (const auto& [caption, text] : searchboxes(mode_, in))
        if (const BoxNumber read = readbox(caption, *text); !read.value) return read.refusal + "; nothing was searched.";
    return {};
}

// Checks the direction, the boxes and the fragment pair before any record is read. It steps before
// it tests, so the record shown is not found again: from record 5, "next" begins at 6 and "back"
// at 4. There is no wrapping round at either end.
bool CompoundSelection::search(int d, const SearchInputs& in) {
    if (d != 1 && d != -1) return false;
    if (!searchrefusal(in).empty()) return false;
    std::string pattern = in.text1;
    if (mode_ == SearchMode::cas) pattern = in.text4;
    if (mode_ == SearchMode::fragment) {
        pattern = fragmentpattern(boxvalue(in.text5), boxvalue(in.text6));
        if (pattern.empty()) return false; // no group code holds such a pair
    }
    // Names are upper-cased in the comparison as well, which makes the text search ignore case. An
    // empty pattern is contained in any name, so each search then moves by one entry.
    if (mode_ == SearchMode::text) pattern = upper(pattern);
    const double target = boxvalue(in.text2);
    const double tolerance = boxvalue(in.text3);
    const long last = entrycount();
    long n = shown_ > 0 ? shown_ : 0;
    while (d > 0 ? n < last : n > 1) {
        n += d;
        bool found = false;
        if (mode_ == SearchMode::text) {
            found = contains(upper(entries_[static_cast<std::size_t>(n - 1)]), pattern);
        } else {
            // The other modes need fields of the record itself, so each step costs a database
            // read; the text search works on entries_ alone.
            db_.compounds.readMaster(n, cur_);
            switch (mode_) {
            case SearchMode::mwt: found = within(cur_.mw, target, tolerance); break;
            case SearchMode::cas: found = contains(castext(cur_), pattern); break;
            case SearchMode::k100: found = within(cur_.k100, target, tolerance); break;
            case SearchMode::fragment: found = fragmentmatch(cur_, pattern); break;
            case SearchMode::text: break;
            }
        }
        if (found) {
            showit(n);
            return true;
        }
    }
    return false;
}

void CompoundSelection::showit(long nn) {
    if (nn < 1 || nn > entrycount()) return;
    label4_ = entries_[static_cast<std::size_t>(nn - 1)];
    shown_ = nn;
    // Both reads must come before showtexts, which takes label20 from the extended record and the
    // other labels from the master record.
    db_.compounds.readMaster(nn, cur_);
    db_.compounds.readExtended(nn, lksrec_);
    texts_ = showtexts(cur_, lksrec_, refs_);
}

bool CompoundSelection::selected(long k) const {
    return k >= 1 && k <= static_cast<long>(marks_.size()) && marks_[static_cast<std::size_t>(k - 1)] != 0;
}

void CompoundSelection::setselected(long k, bool on) {
    // The test for an unchanged state guards the short list: without it a second selection would
    // insert k twice, and deselecting an unmarked entry would erase a wrong position.
    if (k < 1 || k > entrycount() || selected(k) == on) return;
    marks_[static_cast<std::size_t>(k - 1)] = on ? 1 : 0;
    // The short list is kept sorted, so one lookup serves both cases. With 3 and 9 listed,
    // selecting 5 inserts before 9; deselecting 5 later finds that same place.
    const auto at = std::lower_bound(shortlist_.begin(), shortlist_.end(), k);
    if (on) {
        shortlist_.insert(at, k);
        showit(k);
    } else {
        shortlist_.erase(at);
    }
}

void CompoundSelection::deselectall() {
    // Only entries in the short list carry a mark, so walking it clears them all; it must be done
    // before the list is emptied.
    for (long k : shortlist_) marks_[static_cast<std::size_t>(k - 1)] = 0;
    shortlist_.clear();
}

std::vector<std::string> CompoundSelection::shortlistnames() const {
    std::vector<std::string> names;
    names.reserve(shortlist_.size());
    for (long k : shortlist_) names.push_back(entries_[static_cast<std::size_t>(k - 1)]);
    return names;
}

void CompoundSelection::shortlistclick(long j) {
    if (j >= 1 && j <= static_cast<long>(shortlist_.size())) showit(shortlist_[static_cast<std::size_t>(j - 1)]);
}

bool CompoundSelection::tag() {
    if (shown_ <= 0) return false;
    setselected(shown_, true);
    return true;
}

std::optional<std::string> ProjectScan::next(const std::vector<std::string>& list3) {
    if (k_ >= static_cast<long>(list3.size())) return std::nullopt;
    ++k_;
    return moved(list3);
}

std::optional<std::string> ProjectScan::back(const std::vector<std::string>& list3) {
    // The position starts at 0, before the first name, but "back" stops at 1 and does not return
    // there.
    if (k_ <= 1) return std::nullopt;
    --k_;
    return moved(list3);
}

std::optional<std::string> ProjectScan::moved(const std::vector<std::string>& list3) {
    // The list may have become shorter since the last call. With the position at 5 and 3 names
    // left, "back" goes to 4 and gives an empty name.
    name_ = k_ >= 1 && k_ <= static_cast<long>(list3.size()) ? list3[static_cast<std::size_t>(k_ - 1)] : std::string();
    return upper(trimright(name_));
}

std::string ProjectScan::positiontext() const { return numtext(k_); }

} // namespace tarven::compoundtools
