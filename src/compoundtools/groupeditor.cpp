/*
 * Lets the user tag UNIFAC fragments and type their counts, and turns them into the compound's
 * group code. load decodes the stored code into tags and count boxes; click, setselection and
 * settext2 change these and refresh the weight; ok and updateall store the result. The tags in
 * selected_ lead, and rebuildslots derives slots, labels and boxes from them in list order. Both
 * storing methods run buildworkcode first, because showmwt2 and storecode read the group row and
 * work code it leaves in the session. fragslots_ counts from 1, label8_ and text2_ from 0.
 */
#include "compoundtools/groupeditor.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/groupcode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace tarven::compoundtools {

namespace {

constexpr const char* kTitle = "Edit UNIFAC Code";
constexpr double kUpperRatio = 1.05; // the weight question's band, bounds excluded
constexpr double kLowerRatio = 0.97;

std::string trimmed(const std::string& s) { return std::string(trimends(s)); }

} // namespace

GroupCodeEditor::GroupCodeEditor(Session& session, FragSlots& fragslots, CompoundEditBoxes& frmEdit)
    : session_(session), fragslots_(fragslots), frmEdit_(frmEdit) {}

// Can exceed kSlots, since tagging has no limit; code that works on slots has to cap it.
int GroupCodeEditor::selectedcount() const {
    int n = 0;
    for (bool s : selected_) n += s;
    return n;
}

void GroupCodeEditor::list2clear() {
    for (auto& c : label8_) c.clear();
}

void GroupCodeEditor::load() {
    const auto& frags = session_.databases.unifac.fragdata;
    list1_.clear();
    // Entry g - 1 shows group g, the same shift that selected_ uses.
    for (int g = 1; g <= kListEntries; ++g)
        list1_.push_back(formatmask(g, "##.") + fixedText(frags[static_cast<std::size_t>(g)].gnam, 12));
    selected_.fill(false);
    text2_.fill("");
    list2clear();

    compoundrec& cur = session_.calc.curcompound;
    auto& mixture = session_.calc.mixture;
    std::string& workcode = mixture.workcode;
    // workcode is a reference, so this replaces the session's work code.
    workcode = codefromrecord(cur);
    GroupRow& row = mixture.grouprows[0];
    const CodeDecode decoded = codetogroups(workcode, row);

    text1 = fixedText(cur.name, compoundfield::nameWidth);
    label1_ = workcode;
    label5_ = "MWt. Data base: " + numtext(cur.mw);
    rebuildslots(); // no fragment tagged yet: every slot cleared

    platform::MessageBoxes& messages = session_.platform.messages;
    // The first character holds the number of groups counted from '0' (48), so '3' gives 3. An
    // empty code reads the terminator and gives -48, and the loop below does not run.
    int n = static_cast<unsigned char>(workcode[0]) - 48;
    if (!decoded.valid) {
        messages.show({"The UNIFAC code stored with this compound is damaged, so no fragment is tagged.", kTitle,
                       platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
        n = 0;
    }
    // Each slot's count goes to the box of its own fragment, wherever the
    // list order puts it; a fragment named twice gets the sum.
    std::map<int, int> counts;
    std::string leftout;
    for (int i = 1; i <= n && i <= kSlots; ++i) {
        const int g = row.groups[static_cast<std::size_t>(i)];
        const int c = row.counts[static_cast<std::size_t>(i)];
        // Must come before the number is used as an index into selected_. An unlisted group with a
        // count of 0 is dropped without a message.
        if (g < 1 || g > kListEntries) {
            if (c > 0) leftout += (leftout.empty() ? "" : ",") + numtext(g);
            continue;
        }
        counts[g] += c;
        selected_[static_cast<std::size_t>(g - 1)] = true;
    }
    rebuildslots();
    // If the code has 2 of group 12 and then 1 of group 3, slot 1 is group 3 and gets 1, slot 2 is
    // group 12 and gets 2.
    for (int k = 1; k <= slotcount_; ++k)
        text2_[static_cast<std::size_t>(k - 1)] = numtext(counts[fragslots_[static_cast<std::size_t>(k)]]);
    if (!leftout.empty())
        messages.show({"The UNIFAC code stored with this compound names group" + leftout +
                           ", which the fragment list does not hold; it is left out.",
                       kTitle, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    showmwt2();
}

// Refills the slots from the tags and carries typed counts along by group. With groups 3 and 12 at
// "1" and "2", tagging group 7 gives slots 3, 7, 12 with "1", an empty box and "2".
void GroupCodeEditor::rebuildslots() {
    // The counts of the fragments in the slots now, by group.
    std::map<int, std::string> kept;
    // Must run before the refill, which overwrites the boxes in place; slotcount_ is still the old
    // number here.
    for (int k = 1; k <= slotcount_; ++k)
        kept.emplace(fragslots_[static_cast<std::size_t>(k)], text2_[static_cast<std::size_t>(k - 1)]);
    list2clear();
    int j = 0;
    // Stops when the slots are full; later tags stay set but get no slot or count box.
    for (int i = 0; i < kListEntries && j < kSlots; ++i) {
        if (!selected_[static_cast<std::size_t>(i)]) continue;
        label8_[static_cast<std::size_t>(j)] = list1_[static_cast<std::size_t>(i)];
        ++j;
        fragslots_[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(i + 1);
        const auto it = kept.find(i + 1);
        text2_[static_cast<std::size_t>(j - 1)] = it != kept.end() ? it->second : std::string();
    }
    for (int k = j + 1; k <= kSlots; ++k) {
        fragslots_[static_cast<std::size_t>(k)] = 0;
        text2_[static_cast<std::size_t>(k - 1)].clear();
    }
    slotcount_ = j;
}

// Works on a copy and goes through setselection, so slots and weight follow the tag.
void GroupCodeEditor::click(int entry) {
    if (entry < 0 || entry >= kListEntries) return;
    auto selection = selected_;
    selection[static_cast<std::size_t>(entry)] = !selection[static_cast<std::size_t>(entry)];
    setselection(selection);
}

// An unchanged selection returns early; otherwise the slots must be rebuilt before showmwt reads
// the boxes.
void GroupCodeEditor::setselection(const std::array<bool, kListEntries>& selection) {
    if (selection == selected_) return;
    selected_ = selection;
    rebuildslots();
    showmwt();
}

// k counts from 0. The text is kept as typed; buildworkcode judges it later.
void GroupCodeEditor::settext2(int k, const std::string& text) {
    if (k < 0 || k >= kSlots) return;
    text2_[static_cast<std::size_t>(k)] = text;
    showmwt();
}

// Walks the tags in the same order and with the same limit as rebuildslots, so the j-th tag meets
// its own box. Only counts above 0 add weight.
void GroupCodeEditor::showmwt() {
    const auto& frags = session_.databases.unifac.fragdata;
    double sum = 0;
    int j = 0;
    for (int i = 0; i < kListEntries && j <= kSlots - 1; ++i) {
        if (!selected_[static_cast<std::size_t>(i)]) continue;
        const double c = leadingnumber(text2_[static_cast<std::size_t>(j)]);
        ++j;
        if (c > 0) sum += static_cast<double>(frags[static_cast<std::size_t>(i + 1)].fmwt) * c;
    }
    label4_ = "MWt. UNIFAC: " + formatmask(sum, "###.##");
}

// Weighs the decoded group row, not the boxes, so the row must be up to date: load and
// buildworkcode fill it. Empty slots and groups beyond the fragment table add nothing.
float GroupCodeEditor::showmwt2() {
    const auto& frags = session_.databases.unifac.fragdata;
    const GroupRow& row = session_.calc.mixture.grouprows[0];
    float m = 0;
    for (int s = 1; s <= kSlots; ++s) {
        const int g = row.groups[static_cast<std::size_t>(s)];
        if (g <= 0 || g >= static_cast<int>(frags.size())) continue;
        m += static_cast<float>(row.counts[static_cast<std::size_t>(s)]) * frags[static_cast<std::size_t>(g)].fmwt;
    }
    label4_ = "MWt. UNIFAC: " + numtext(m);
    return m;
}

// slot counts from 1. The message says nothing was stored, so call this before the session is
// changed.
void GroupCodeEditor::refuse(int slot, const std::string& why) {
    const std::string fragment = trimmed(label8_[static_cast<std::size_t>(slot - 1)]);
    session_.platform.messages.show({"The number of fragment " + fragment + " " + why + " Nothing was stored.",
                                     kTitle, platform::Buttons::Ok, platform::Answer::Ok,
                                     platform::Icon::Exclamation});
}

// All checks come before the first write, so a refusal leaves work code, label and group row as
// they were. Slots not in use stay at group 0, count 0.
bool GroupCodeEditor::buildworkcode() {
    std::array<int, kCodeSlots> groups{};
    std::array<double, kCodeSlots> counts{};
    for (int k = 1; k <= slotcount_; ++k) {
        groups[static_cast<std::size_t>(k - 1)] = fragslots_[static_cast<std::size_t>(k)];
        // A count box is read whole (an empty one is 0): "12abc" is no count.
        const std::string& text = text2_[static_cast<std::size_t>(k - 1)];
        const std::optional<double> count = numberfield(text);
        if (!count || !std::isfinite(*count)) {
            refuse(k, "\"" + shownfieldtext(text) + "\" is not a number.");
            return false;
        }
        counts[static_cast<std::size_t>(k - 1)] = *count;
    }
    // Runs after all boxes are read, so text that is no number is reported before a negative
    // count. The sign is tested after rounding: -0.4 becomes 0 and passes, -0.6 becomes -1 and is
    // refused.
    for (int k = 1; k <= slotcount_; ++k) {
        if (roundhalfeven(counts[static_cast<std::size_t>(k - 1)]) < 0) {
            refuse(k, "is negative.");
            return false;
        }
    }
    const BuiltCode built = buildcode(groups, counts);
    if (!built.ok) {
        refuse(built.badSlot, "is too large for the UNIFAC code.");
        return false;
    }
    session_.calc.mixture.workcode = built.code;
    label1_ = built.code;
    // Decodes the new code again so that showmwt2 weighs what is stored.
    codetogroups(built.code, session_.calc.mixture.grouprows[0]);
    return true;
}

// Null when editslot is outside 1 to lastCompound; callers must test for it.
compoundrec* GroupCodeEditor::editedproject() {
    const int slot = session_.calc.editslot;
    if (slot < 1 || slot > lastCompound) return nullptr;
    return &session_.project.compounds[static_cast<std::size_t>(slot)];
}

// Writes the current compound and the edit window's boxes, not the project's compound. Takes the
// work code as buildworkcode left it.
void GroupCodeEditor::storecode() {
    compoundrec& cur = session_.calc.curcompound;
    cur.name = fixedText(text1, compoundfield::nameWidth);
    codetorecord(session_.calc.mixture.workcode, cur);
    frmEdit_.setCommand6Caption(session_.calc.mixture.workcode);
    frmEdit_.setText1(text1);
}

bool GroupCodeEditor::ok() {
    if (!buildworkcode()) return false;
    compoundrec& cur = session_.calc.curcompound;
    const float m = showmwt2();
    // A compound without a weight gets ratio 0, which is below the band, so the question is asked.
    // With 100 stored, a sum of 106 asks and 100 does not.
    const float r = cur.mw > 0 ? m / cur.mw : 0.0f;
    if (r > kUpperRatio || r < kLowerRatio) {
        const platform::Answer a = session_.platform.messages.show(
            {"You may update the Molecular Weight in the data base if you continue.", "Update Molecular Weight",
             platform::Buttons::OkCancel, platform::Answer::Cancel, platform::Icon::Question});
        if (a == platform::Answer::Ok) {
            if (compoundrec* p = editedproject()) {
                p->mw = m;
                p->name = fixedText(text1, compoundfield::nameWidth);
            }
            cur.mw = m;
            frmEdit_.setText2(formatmask(m, "#####.##"));
        }
    }
    // Reached with either answer: declining keeps the old weight, but name and code are still
    // stored.
    storecode();
    return true;
}

// Takes over the fragment weight without the ratio test or a question.
bool GroupCodeEditor::updateall() {
    if (!buildworkcode()) return false;
    const float m = showmwt2();
    if (compoundrec* p = editedproject()) p->mw = m;
    else session_.calc.curcompound.mw = m;
    frmEdit_.setText2(formatmask(m, "#####.##"));
    storecode();
    return true;
}

void GroupCodeEditor::help() {
    session_.helpcontext = kGroupEditorHelp;
    showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
}

// Skips the unused element 0, so the span starts at slot 1. The cap keeps it inside the slots when
// more fragments are tagged than fit.
void GroupCodeEditor::updatepb2(platform::Canvas& picture, SketchPoint origin) const {
    const int m = std::min(selectedcount(), kSlots);
    drawfragments(picture, std::span<const std::int16_t>(fragslots_.data() + 1, static_cast<std::size_t>(m)), origin);
}

} // namespace tarven::compoundtools
