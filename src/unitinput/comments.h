// The comments of the units: forty slots, each owned by one unit number (0:
// a free slot) and holding its text. A unit names its slot in its record's
// comment-slot field. No window here: the comment box of the main window
// (ui/commentbox.h) calls these.
#pragma once

#include "core/project.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

namespace tarven::unitinput {

// The first slot from 1 to 40 that `unit` owns or that is free; 0 when all
// forty are held by other units.
int findcommentslot(const Project& p, int unit);

// The "Comments" opener: gives `unit` that slot (it becomes the slot's
// owner) and returns it with the text the box shows. With every slot held
// by other units the slot is 0 and the text empty; the box opens all the
// same, and closing it says why the text cannot be kept.
struct OpenedComment {
    int slot = 0;
    std::string text;
};
OpenedComment opencomment(Project& p, int unit);

enum class CommentClose {
    Stayed, // the user chose to stay: nothing changed
    Saved,  // stored; the box hides
    NoSlot, // every slot is held by another unit: said so, the box stays with its text
};

// Closing the box by a double-click: asks "Do you want to exit?"; on Yes
// stores the text, trailing blanks removed (line breaks kept), into the slot
// the unit owns, or the first free one, and records the slot in the unit.
CommentClose closecomment(Project& p, platform::MessageBoxes& boxes, int unit, std::string_view text);

} // namespace tarven::unitinput
