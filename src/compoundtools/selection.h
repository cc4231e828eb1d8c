// The compound selection window's logic ("Multiple Compound Selection
// Form"): the database list, the searches by name text, molecular weight,
// CAS number, group-code fragment and K at 100 C, the texts of the record
// shown, and the short list of marked records that becomes the project's
// compounds. No window here: the window keeps its controls in step with it.
#pragma once

#include "core/compoundrec.h"
#include "estimation/databases.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarven::compoundtools {

enum class SearchMode { text, mwt, cas, fragment, k100 };

// The mode's caption ("by text", "by mwt", "by CAS", "by fragment", "by K100").
std::string modecaption(SearchMode m);

// The Henry's-law reference texts 0 to 256 (text k is cmpref.cwp record k,
// 40 characters). Texts 1 to 3 always read "no database value",
// "measured-individual estimate" and "Dorvel recommended (RAZ project)";
// reading stops at the first record the file lacks (that text is read as
// blanks, later ones stay empty). A missing or short file gives fewer texts,
// never an error.
inline constexpr int kHlrefTexts = 257;
std::vector<std::string> hlrefs(const Databases& db);

// "acid pka: " or "base pka: " with -log10 of the record's hydroka
// (mask "#0.####") when its kind letter is "k" or "b" and the value is above
// 0; the empty text otherwise.
std::string pkatext(const compoundrec& rec);

// The two characters a group code holds for `count` fragments of group
// `group` (codes 48 + n and 48 + g, each taken to the nearest whole number,
// halves to the even one). Empty when either lies outside 0 to 207.
std::string fragmentpattern(double count, double group);

// The search boxes as they read.
struct SearchInputs {
    std::string text1 = "search text"; // name text
    std::string text2 = "molec. weight"; // target of "by mwt" and "by K100"
    std::string text3 = "3";          // tolerance
    std::string text4 = "CAS number"; // CAS text
    std::string text5 = "numb.";      // fragment count
    std::string text6 = "frag.";      // fragment group
};

// The data labels of the record shown.
struct ShownTexts {
    std::string label6;  // molecular weight
    std::string label8;  // "CAS: "
    std::string label9;  // "Frag Code "
    std::string label14; // "CODE: "
    std::string label15; // "FLAG: "
    std::string label13; // "K100: ... BP ..."
    std::string label16; // "KL: " and the reference text
    std::string label22 = "pKa";
    std::string label23; // "K: ... (y/x)"
    std::string label20; // the extended data lines
};
ShownTexts showtexts(const compoundrec& rec, const compoundrec& lks, const std::vector<std::string>& refs);

// Label10: the count text, " : " and the 12-character name of fragment group
// g, the group box read whole (0 when it holds anything but one number, or
// g is below 1 or above 98).
std::string fragmentlabel(const Databases& db, const std::string& text5, const std::string& text6);

class CompoundSelection {
public:
    // Reads records through db.compounds into curcompound (every record shown
    // and every record a search other than "by text" passes).
    CompoundSelection(const Databases& db, compoundrec& curcompound);

    // The database list: entry k (from 1) is record k. Clearing it clears
    // the selection and the short list.
    void clear();
    void append(const std::string& name);
    // Entries that stand for records of the database (entries past the
    // database's end are never searched, shown or selected).
    long entrycount() const;
    const std::vector<std::string>& entries() const { return entries_; }
    void rename(long k, const std::string& name);

    // A change of a search input: Label3 "0", Label4 "Start new search".
    void restart(SearchMode m);
    SearchMode mode() const { return mode_; }
    long shown() const { return shown_; }        // Label3 (0: none)
    const std::string& shownname() const { return label4_; }
    const ShownTexts& texts() const { return texts_; }
    const compoundrec& lksrec() const { return lksrec_; }
    const std::vector<std::string>& references() const { return refs_; }

    // "next" (+1) and "back" (-1): steps from the record shown and shows the
    // first match; false, with nothing changed, when none is found.
    // Nothing is searched while a number box the mode reads (the target
    // and "+/-" of "by mwt" and "by K100", the count and group of "by
    // fragment") holds anything but one number.
    bool search(int d, const SearchInputs& in);
    // Why the search of the current mode cannot start, naming the first of
    // its number boxes that holds anything but one number ("\"+/-\": text
    // \"3abc\" is not a number; nothing was searched."), read as every box
    // is (readbox); empty when it can.
    std::string searchrefusal(const SearchInputs& in) const;
    // Shows record nn (1 to entrycount(); others change nothing).
    void showit(long nn);

    // The selection of the database list. Setting an entry's selection runs
    // the click handling: a newly selected entry is shown, and the short list
    // follows in database order.
    bool selected(long k) const;
    void setselected(long k, bool on);
    void toggle(long k) { setselected(k, !selected(k)); }
    // Clears every selection at once (the same end state as deselecting all
    // entries one by one).
    void deselectall();
    // shortlistrecs: the record number of each short-list entry, in order;
    // the list grows as needed.
    const std::vector<long>& shortlistrecs() const { return shortlist_; }
    std::vector<std::string> shortlistnames() const;
    // A click on short-list entry j (from 1) shows its record.
    void shortlistclick(long j);
    // "tag": selects the entry of the record shown; false when none is shown.
    bool tag();

private:
    const Databases& db_;
    compoundrec& cur_;
    compoundrec lksrec_;
    std::vector<std::string> refs_;
    std::vector<std::string> entries_;
    std::vector<char> marks_; // marks_[k - 1]: entry k is selected
    std::vector<long> shortlist_;
    SearchMode mode_ = SearchMode::text;
    long shown_ = 0;
    std::string label4_;
    ShownTexts texts_;
};

// The project scan over the main window's compound list: its position
// (Label12) and the name there (Label11). next and back return the new
// Text1 (the name right-trimmed and upper-cased), nothing when the position
// did not change.
class ProjectScan {
public:
    std::optional<std::string> next(const std::vector<std::string>& list3);
    std::optional<std::string> back(const std::vector<std::string>& list3);
    long position() const { return k_; }
    std::string positiontext() const;
    const std::string& name() const { return name_; }

private:
    std::optional<std::string> moved(const std::vector<std::string>& list3);
    long k_ = 0;
    std::string name_;
};

} // namespace tarven::compoundtools
