/*
 * Gives units their comment slots and carries the text between the project and a comment box.
 * Opening claims a slot by writing its owner, but the text and the unit's own slot field change
 * only on a confirmed close. Slot 0 means none was found.
 */
#include "unitinput/comments.h"

#include <cstddef>

namespace tarven::unitinput {

namespace {
bool isunit(int unit) { return unit >= 1 && unit <= maxUnits; }

// Called with unit 0 it finds the first free slot, since a free slot has owner 0.
int ownedslot(const Project& p, int unit) {
    for (int i = 1; i <= lastCommentSlot; ++i)
        if (p.commentowners[static_cast<std::size_t>(i)] == unit) return i;
    return 0;
}
} // namespace

// A slot the unit owns wins over a free one with a lower number: if unit 7 owns slot 5 and slot 2
// is free, the result is 5, so its text stays in one place.
int findcommentslot(const Project& p, int unit) {
    if (const int owned = ownedslot(p, unit)) return owned;
    return ownedslot(p, 0);
}

OpenedComment opencomment(Project& p, int unit) {
    OpenedComment out;
    if (!isunit(unit)) return out;
    out.slot = findcommentslot(p, unit);
    if (out.slot == 0) return out;
    p.commentowners[static_cast<std::size_t>(out.slot)] = static_cast<std::int16_t>(unit);
    out.text = p.unitcomments[static_cast<std::size_t>(out.slot)];
    return out;
}

CommentClose closecomment(Project& p, platform::MessageBoxes& boxes, int unit, std::string_view text) {
    const platform::Answer a = boxes.show(platform::MessageRequest{
        "Do you want to exit?", "Exit and save comments for this unit.", platform::Buttons::YesNo, std::nullopt,
        platform::Icon::None});
    if (a != platform::Answer::Yes) return CommentClose::Stayed;
    // A unit that lost its slot while the box was open, or never had one,
    // takes the first free slot now.
    const int slot = isunit(unit) ? findcommentslot(p, unit) : 0;
    if (slot == 0) {
        boxes.inform("All " + std::to_string(lastCommentSlot) +
                         " comment slots are held by other units, so this comment cannot be kept. "
                         "Copy the text elsewhere, or clear the comment of another unit first.",
                     "Exit and save comments for this unit.", platform::Icon::Exclamation);
        return CommentClose::NoSlot;
    }
    std::string kept(text);
    // For text of blanks only, find_last_not_of gives npos and npos + 1 wraps to 0, so everything
    // is erased; the unit still keeps the slot.
    kept.erase(kept.find_last_not_of(' ') + 1);
    p.commentowners[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(unit);
    p.unitcomments[static_cast<std::size_t>(slot)] = kept;
    p.units[static_cast<std::size_t>(unit)].commentslot = static_cast<std::uint8_t>(slot);
    return CommentClose::Saved;
}

} // namespace tarven::unitinput
