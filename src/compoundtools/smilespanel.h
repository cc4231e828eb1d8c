// The SMILES panel of the compound selection window: look-ups in the SMILES
// data set that Databases keeps open (by CAS number, by name, by whole or
// partial structure), the fragmentation of a SMILES string into UNIFAC
// groups, the compound clipboard's name, CAS number, molecular weight and
// group code, and the writing of the kept code into the database record
// shown. No window here: the window shows the labels and boxes it returns.
//
// The labels Label19, Label18 and Label17 are bound to CASNO, CHEMNAME and
// SMILES of the data set's current row: every move shows the row's fields
// again. A failed look-up writes status texts into Label17 and Label18; while
// one stands there no structure is shown, and nothing is fragmented.
#pragma once

#include "core/compoundrec.h"
#include "estimation/databases.h"
#include "platform/platform.h"
#include "properties/groupcode.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarven::compoundtools {

// The panel's status texts.
inline constexpr const char* kCasLookupFailed = "CAS lookup failed";
inline constexpr const char* kCasNotInDataSet = "Compound not in data base by CAS number...";
inline constexpr const char* kNameLookupFailed = "name lookup failed";
inline constexpr const char* kEndOfDataSet = "End of data set";
inline constexpr const char* kStructureLookupFailed = "Structure lookup failed";
inline constexpr const char* kStartOfDataSet = "Start of data set";
inline constexpr const char* kErrorNumber = "error number ";
// The question of "Drop in selected".
inline constexpr const char* kDropTitle = "Update data base with Smiles UNIFAC code";

// The CAS box text of a data-set CAS number (the Label19 double-click): the
// text without the "0" characters at its start, counting only among its
// first five characters ("000071-43-2" gives "71-43-2").
std::string casboxtext(std::string_view casno);

// The group list of a fragmentation: for each slot 1 to 11 whose count is
// above 0, the count through the mask "##0 ", the 12-character group name
// and a carriage return.
std::string grouplist(const Databases& db, const GroupRow& row);

// The molecular weight of the groups: the sum of count x group weight over
// slots 1 to 11.
double groupweight(const Databases& db, const GroupRow& row);

// What casfind found for a CAS number.
struct CasFindResult {
    bool found = false;    // the data set holds a row with that CAS number
    GroupRow groups;       // slots 1 to 11: the groups of that row's SMILES; empty when not found
    std::string code;      // their group code; empty when not found
    std::string chemname;  // CHEMNAME of the row found; empty when not found
    bool tooManyGroups = false; // as the fragmentation reports them
    bool codeUnfit = false;
    std::string error;     // the reason of a failed query ("" when the look-up ran)
};

// The CAS look-up and fragmentation for the reports: the text's first five
// characters are ignored, the rest is a CAS number with dashes. Moves the
// data set to its first row and then to the row with that CAS number. A text
// without a CAS number, or one the data set does not hold, fragments nothing.
CasFindResult casfind(Databases& db, std::string_view text);

// New texts for the window's boxes: Text4 (the CAS box of the database
// search) and Text7 (the structure box).
struct BoxEdits {
    std::optional<std::string> text4;
    std::optional<std::string> text7;
};

class SmilesPanel {
public:
    // curcompound receives the record "Drop in selected" updates;
    // clipcompound and smilescode are the run's clipboard and kept code.
    SmilesPanel(Databases& db, compoundrec& curcompound, compoundrec& clipcompound, std::string& smilescode,
                platform::MessageBoxes& messages);

    const std::string& label17() const { return label17_; }
    const std::string& label18() const { return label18_; }
    const std::string& label19() const { return label19_; }
    // The group list of the last fragmentation, with what went wrong; empty before.
    const std::string& label20() const { return label20_; }
    // Row 0 of the last fragmentation and its code.
    const GroupRow& groups() const { return groups_; }
    const std::string& workcode() const { return workcode_; }
    // A status text stands in Label17 and Label18.
    bool statusShown() const { return status_; }

    // Shows the data set's current row.
    void showcurrent();
    // Shows the current row again when another part of the program moved
    // the data set (casfind) since the panel last showed it.
    void sync();

    // The data set's own buttons: first, previous, next and last record. A
    // move past either end stays on the row.
    enum class Step { first, previous, next, last };
    void navigate(Step s);

    // "CAS look up SMILES": the CAS box text, zero-filled to the data set's
    // form; an empty box moves to the first row and stops.
    void caslookup(std::string_view text4);
    // "Name look up SMILES >" and "back <": the next (previous) row whose
    // name contains the search text, in any case. A forward search that
    // finds none moves to the first row and says so; a backward one moves
    // to the first row silently.
    void namenext(std::string_view text1);
    void nameback(std::string_view text1);
    // "Structure look up": the first row whose SMILES is the structure box text.
    void structurelookup(std::string_view text7);
    // Partial structure ">" (index 0) and "<" (index 1): the next (previous)
    // row whose SMILES holds the text, exact characters; none found moves to
    // the last (first) row.
    void partial(int index, std::string_view text7);

    // The Label17 click: the structure box receives Label17's text.
    BoxEdits label17click() const;
    // The Label19 double-click: the CAS box receives casboxtext(Label19).
    BoxEdits label19dblclick() const;

    // "Calculate UNIFAC, put": fragments the SMILES string shown; the
    // clipboard receives name, CAS number, molecular weight and code, and
    // the code is kept for "Drop in selected". With a status text shown, or
    // a fragmentation that found no groups, more than eleven or counts the
    // code cannot hold, the clipboard and the kept code stay as they were
    // and the group list says why.
    BoxEdits calculate();
    // "<<^^": the same for the structure box's text, the clipboard's name
    // "new" and its CAS number from the CAS box; the kept code stays.
    BoxEdits fragmenttyped(std::string_view text7, std::string_view text4);
    // "auto frag Extended": looks up the CAS number of the database record
    // shown (Label8, "CAS: " and the number) and fragments its row; a failed
    // look-up fragments nothing and says "CAS lookup failed".
    BoxEdits autofrag(std::string_view label8);
    // "Drop in selected": asks, then writes the kept code into database
    // record `shown` (the record the window shows; 0 none), changing only
    // its group-code fields. Refused with a message when no record is shown,
    // no code is kept or the record cannot be read. True when written.
    bool drop(long shown);

private:
    void status(std::string l17, std::string l18);
    bool failedQuery(); // shows "error number ..." when the last query failed
    // Fragments `smiles`; true when the result may be kept.
    bool fragment(std::string_view smiles, std::string& working);
    void putclip(const std::string& name, std::string text4);

    Databases& db_;
    compoundrec& cur_;
    compoundrec& clip_;
    std::string& smilescode_;
    platform::MessageBoxes& messages_;
    std::optional<SmilesEntry> shown_; // the row the bound labels show
    std::string label17_, label18_, label19_, label20_;
    bool status_ = false;
    GroupRow groups_;
    std::string workcode_;
};

} // namespace tarven::compoundtools
