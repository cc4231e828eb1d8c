// The group-code editor's logic: what the window "Edit UNIFAC Code" shows and
// does, without the window. The user tags UNIFAC fragments in a list (groups
// 1 to 105), types how often each occurs, compares the molecular weight the
// fragments add up to with the compound's, sees the fragments sketched, and
// stores the group code into the current compound and the boxes of the
// compound editing window.
//
// The slots: slot k (1 to 11) is the k-th tagged fragment in list order; its
// group number is fragslots[k], its caption label8[k - 1] and its count the
// text of box text2[k - 1]. A count belongs to its fragment: when the
// selection changes, counts follow their fragments, a newly tagged fragment
// gets an empty box, and slots beyond the tagged fragments are cleared and
// never written into a code.
#pragma once

#include "compoundtools/fragdraw.h"
#include "platform/canvas.h"
#include "session/session.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarven::compoundtools {

// The editor's slot table: entries 1 to 11 are the slots; entry 0 and entries
// 12 to 20 serve nothing. It keeps its values from one opening to the next,
// so whoever keeps the run's state keeps it.
using FragSlots = std::array<std::int16_t, 21>;

inline constexpr int kSlots = 11;        // slots 1 to 11, boxes 0 to 10
inline constexpr int kListEntries = 105; // entry i is group i + 1
inline constexpr std::int32_t kGroupEditorHelp = 545;

// What the editor writes into the compound editing window: its name box
// (Text1), its molecular-weight box (Text2) and the caption of its code
// button (Command6).
class CompoundEditBoxes {
public:
    virtual ~CompoundEditBoxes() = default;
    virtual void setText1(const std::string& text) = 0;
    virtual void setText2(const std::string& text) = 0;
    virtual void setCommand6Caption(const std::string& text) = 0;
};

class GroupCodeEditor {
public:
    GroupCodeEditor(Session& session, FragSlots& fragslots, CompoundEditBoxes& frmEdit);

    // Fills the editor from the current compound: the fragment list, the
    // name, the code and its fragments with their counts, the two molecular
    // weights. A stored code the editor cannot read is reported and leaves no
    // fragment tagged.
    void load();

    // --- what the window shows --------------------------------------------
    const std::vector<std::string>& list1() const { return list1_; } // "##." and the group name
    bool selected(int entry) const { return selected_.at(static_cast<std::size_t>(entry)); }
    int selectedcount() const;
    // The slots in use: min(selected entries, 11).
    int slotcount() const { return slotcount_; }
    const std::string& label8(int k) const { return label8_.at(static_cast<std::size_t>(k)); }
    const std::string& text2(int k) const { return text2_.at(static_cast<std::size_t>(k)); }
    std::string text1;            // the compound name (the user may edit it)
    const std::string& label1() const { return label1_; } // the working code
    const std::string& label4() const { return label4_; } // "MWt. UNIFAC: " ...
    const std::string& label5() const { return label5_; } // "MWt. Data base: " ...
    const FragSlots& fragslots() const { return fragslots_; }

    // --- what the user does -----------------------------------------------
    // A click on list entry `entry`: toggles it, then rebuilds the slots.
    void click(int entry);
    // The list's selection after a change (one flag per entry): rebuilds the
    // slots when it differs.
    void setselection(const std::array<bool, kListEntries>& selection);
    // Typing in count box k (0 to 10): the UNIFAC molecular weight follows.
    void settext2(int k, const std::string& text);
    // "&OK" and "update all": true when the code was stored and the window
    // closes; false when a count was refused (a message names the fragment)
    // and nothing was written.
    bool ok();
    bool updateall();
    // The help menu item.
    void help();

    // Captions of the boxes emptied (list2clear).
    void list2clear();
    // The UNIFAC molecular weight of the tagged fragments and their counts.
    void showmwt();
    // The UNIFAC molecular weight of group row 0, shown and returned.
    float showmwt2();

    // Clears the drawing area and sketches the fragments of the filled
    // slots, their places shifted by `origin`.
    void updatepb2(platform::Canvas& picture, SketchPoint origin = {}) const;

private:
    void rebuildslots();
    // The code of the slots, or nothing after telling the user which count
    // the code cannot hold.
    bool buildworkcode();
    void refuse(int slot, const std::string& why);
    void storecode(); // name and code into curcompound, boxes of frmEdit
    compoundrec* editedproject(); // the project compound under edit, if any

    Session& session_;
    FragSlots& fragslots_;
    CompoundEditBoxes& frmEdit_;

    std::vector<std::string> list1_;
    std::array<bool, kListEntries> selected_{};
    int slotcount_ = 0;
    std::array<std::string, kSlots> label8_{};
    std::array<std::string, kSlots> text2_{};
    std::string label1_, label4_, label5_;
};

} // namespace tarven::compoundtools
