/*
 * Recognises a unit by a tag stored in its record instead of by its number, which can change.
 * Opening a HeldUnit tags the record and notes its number, type and name; find then looks for the
 * tag, and follow and why build on its answer. The number moves only through follow, so callers
 * run that before relying on number().
 */
#include "unitinput/heldunit.h"

#include <algorithm>
#include <atomic>

namespace tarven::unitinput {

namespace {

// Tags are drawn from one counter for the whole run, never reused: a tag of
// a project since closed matches no unit of the one loaded after it.
std::atomic<std::uint32_t> lastTag{0};

// Keeps loops and indexes inside the units array even if the stored count is out of range.
int lastunit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }

// Tag 0 means untagged and would match every untagged record, so it is refused first. A record of
// type 0 counts as empty even if its tag is still there.
bool carries(const Project& p, int n, std::uint32_t tag) {
    if (tag == 0 || n < 1 || n > lastunit(p)) return false;
    const unitrec& u = p.units[static_cast<std::size_t>(n)];
    return u.type != 0 && u.tag.id == tag;
}

} // namespace

std::uint32_t tagunit(Project& p, int unit) {
    if (unit < 1 || unit > maxUnits) return 0;
    unitrec& u = p.units[static_cast<std::size_t>(unit)];
    // The increment comes before the value is used, so the first tag is 1 and 0 stays free for
    // "none".
    if (u.tag.id == 0) u.tag.id = ++lastTag;
    return u.tag.id;
}

HeldUnit::HeldUnit(Project& p, int unit) : number_(unit) {
    if (unit < 1 || unit > maxUnits) return;
    const unitrec& u = p.units[static_cast<std::size_t>(unit)];
    type_ = u.type;
    name_ = std::string(u.name.trimmed());
    // An empty record gets no tag, so find() returns 0 for it from the start.
    if (type_ != 0) tag_ = tagunit(p, unit);
}

int HeldUnit::find(const Project& p) const {
    if (carries(p, number_, tag_)) return number_;
    for (int n = 1; n <= lastunit(p); ++n)
        if (carries(p, n, tag_)) return n;
    return 0;
}

bool HeldUnit::follow(const Project& p) {
    const int n = find(p);
    // A lost unit keeps its last number, which why() and called() still need.
    if (n == 0 || n == number_) return false;
    number_ = n;
    return true;
}

bool HeldUnit::follow(const Project& p, std::string& caption, const std::function<std::string(int)>& numbered) {
    // Saved because follow() overwrites number_, and the old wording must be rebuilt to be found
    // in the caption. A caption that neither starts nor ends with it stays unchanged.
    const int was = number_;
    if (!follow(p)) return false;
    const std::string old = numbered(was);
    if (caption.starts_with(old)) caption = numbered(number_) + caption.substr(old.size());
    else if (caption.ends_with(old)) caption = caption.substr(0, caption.size() - old.size()) + numbered(number_);
    return true;
}

std::string HeldUnit::why(const Project& p, const std::string& opened,
                          const std::function<std::string(int)>& typecalled) const {
    const int n = find(p);
    if (n != 0) {
        const int now = p.units[static_cast<std::size_t>(n)].type;
        if (now == type_) return {};
        return "was given another type (" + typecalled(now) + ") while " + opened;
    }
    // The tag is gone, so the last known place decides the wording: an empty or out-of-range place
    // reads as deleted, an occupied one as possibly replaced.
    const bool emptied = number_ < 1 || number_ > lastunit(p) || p.units[static_cast<std::size_t>(number_)].type == 0;
    if (emptied) return "was deleted while " + opened;
    return "is no longer in the project: it was deleted, or replaced (by units copied or pasted onto it, or by "
           "another project), while " +
           opened;
}

std::string HeldUnit::called() const {
    return "unit " + std::to_string(number_) + (name_.empty() ? std::string() : " (" + name_ + ")");
}

} // namespace tarven::unitinput
