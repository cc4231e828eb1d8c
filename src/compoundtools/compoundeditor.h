// The compound editing window "Compound Properties Editing Form" without its
// window: the box texts filled from a compound, the kind toggle, the
// reference list, the labels and tooltips that follow the boxes, and what
// "&OK", "MASTER?", "PRINT", "put" and the code button do. The window
// (ui/frmedit.h) shows this state and forwards the user's typing and presses.
//
// The editor keeps its own copy of the compound it filled the boxes from
// and of the project slot it came from; boxes are stored only into that
// compound. A box whose text is still what loading put there keeps the
// compound's exact value, so that opening and closing a compound never
// rounds a value to the text shown.
#pragma once

#include "core/compoundrec.h"
#include "session/session.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tarven::compoundtools {

// The boxes of the window by their control number (Text1 to Text35).
inline constexpr int kEditBoxes = 36;

// The help contexts of the window's right-button presses and its F1 item.
namespace edithelp {
inline constexpr std::int32_t henry = 175;   // Label26, Text8
inline constexpr std::int32_t kind = 300;    // Text26, Command15
inline constexpr std::int32_t code = 303;    // Command6
inline constexpr std::int32_t put = 306;     // Command11
inline constexpr std::int32_t search = 542;  // "Search for help..."
inline constexpr std::int32_t autoview = 304; // Command9 "view auto"
} // namespace edithelp

enum class KindState { start, acid, base, hydrolysis };

class CompoundEditor {
public:
    // What the editor asks of the windows around it: the entry count of the
    // selection window's database list and the renaming of an entry there
    // (unset: no selection window is open).
    struct Hooks {
        std::function<long()> databaselistcount;
        std::function<void(long entry, const std::string& name)> renamedatabaseentry;
        std::function<void()> showreport; // the report window
    };

    CompoundEditor(Session& session, Hooks hooks = {});

    // Loading the window: the reference list from the Henry's-law reference
    // file, then the boxes from the current compound and its slot.
    void load();
    // The boxes from the compound under edit (its extended record read).
    void loadedit();
    // The boxes into the compound under edit, which becomes the current
    // compound (and the project's, the first time after the main window's
    // list opened it). False, with a message and nothing stored, when a box
    // holds what the compound may not take (refusal()).
    bool storeedit();
    // Why the boxes may not be stored, a line for each number box that
    // boxproblem refuses. Empty when they may.
    std::string refusal() const;
    // Why number box `box` may not be stored, naming it by its caption: a
    // changed box that is empty, holds anything but one number, or a value
    // outside what the models take (a molecular weight or diffusivity not
    // above 0, a negative biorate, a Henry's law constant beyond the range
    // of one, FieldRange::HenryConstant, the box showing it as y/x); a box
    // that still shows what loading put there, when the compound's own value
    // is one a load or the calculation refuses (compoundvalueproblem: a
    // Kmax of -1 loaded with the project), ", as the compound holds it".
    // Empty for a box that may be stored and for a box that is no number box.
    std::string boxproblem(int box) const;
    // Whether `box` is one of the number boxes (boxproblem judges it).
    static bool numberbox(int box);
    // The caption beside number box `box` (a number box, or the print
    // temperature's box 23) as the messages name it; empty for another.
    std::string boxcaption(int box) const;
    // Into the project slot, or, after the confirmation, into the databases.
    // False (with a message given) when the record was not written: the
    // window then stays open.
    bool fileit();

    // "&OK" and "MASTER?": true when the window closes (not when the boxes
    // are refused: the window stays open to mend them).
    bool ok();
    bool master();
    // "PRINT": the property report of the stored compound at 25 C (none when
    // the boxes are refused).
    void print();
    // "put": the compound clipboard with this compound's number.
    void put();
    // The code button: stores first for a database record; when that store
    // is not refused (true) the window opens the group-code editor with
    // name() and castext().
    bool codebutton();
    // The group-code editor stored a new code in `from`: the compound under
    // edit takes it (code1, code2 and the first three tail characters) and
    // the code button its caption.
    void takecode(const compoundrec& from, const std::string& caption);
    // The kind toggle's next state; its kind character is written at once.
    void toggle();
    // A choice in the reference list (Combo1).
    void choosereference(int index);

    // A box's text, typed or set; its change handling runs when it differs.
    void settext(int box, const std::string& text);
    const std::string& text(int box) const { return text_.at(static_cast<std::size_t>(box)); }

    // What the window shows beside the boxes.
    const std::vector<std::string>& references() const { return references_; }
    int referenceselected() const { return combo_; } // -1: none
    const std::string& label6() const { return label6_; }
    const std::string& label7() const { return label7_; }
    const std::string& label19() const { return label19_; }
    const std::string& command6caption() const { return command6_; }
    const std::string& text26tip() const { return text26tip_; }
    KindState kindstate() const { return kind_; }
    std::string label33() const;
    std::string command15caption() const;
    bool viewshown() const { return kind_ != KindState::hydrolysis; }

    // The compound the boxes were filled from (and are stored into), its
    // project slot (-1: a database record) and its extended record.
    const compoundrec& record() const { return rec_; }
    compoundrec& record() { return rec_; }
    int slot() const { return slot_; }
    const compoundrec& editlks() const { return editlks_; }
    bool editlksread() const { return lksread_; }

    Session& session() { return session_; }

    // The estimated boiling point the vapour-pressure and boiling-point
    // pop-ups leave for the Antoine pop-up (C).
    double estbp = 0;
    void sethooks(Hooks h) { hooks_ = std::move(h); }
    const Hooks& hooks() const { return hooks_; }

private:
    void fill(int box, const std::string& text);
    void changed(int box);
    bool boxchanged(int box) const { return text(box) != loaded_.at(static_cast<std::size_t>(box)); }
    float valueof(int box, float exact) const;
    void setkind(KindState k, bool write);
    void renameentry();
    bool writedatabase(bool withlks);

    Session& session_;
    Hooks hooks_;
    compoundrec rec_;
    compoundrec editlks_;
    bool lksread_ = false;
    int slot_ = 0;
    std::array<std::string, kEditBoxes> text_{};
    std::array<std::string, kEditBoxes> loaded_{}; // what loading put into each box
    std::vector<std::string> references_;
    int combo_ = -1;
    KindState kind_ = KindState::start;
    std::string label6_, label7_, label19_, command6_, text26tip_;
};

} // namespace tarven::compoundtools
