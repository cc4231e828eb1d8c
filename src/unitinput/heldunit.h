// The unit an open editor (a unit's property sheet or window) belongs to,
// found again wherever it went while the editor was open: renumbering,
// closing the gaps in the unit list and the other unit-range operations
// move records to other numbers, and the record carries its tag (UnitTag)
// along. A unit deleted, a record copied or pasted over it, or another
// project loaded leaves no record with its tag: the editor then stores
// nothing, and says why naming the unit as it was opened.
#pragma once

#include "core/project.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarven::unitinput {

class HeldUnit {
public:
    HeldUnit() = default;
    // Unit `unit` of `p` as it stands, given a tag of its own when it has
    // none yet.
    HeldUnit(Project& p, int unit);

    // The unit's number when it was last found (or opened).
    int number() const { return number_; }
    // Its type and its name (without trailing blanks) when it was opened.
    int type() const { return type_; }
    const std::string& name() const { return name_; }
    std::uint32_t tag() const { return tag_; }

    // The unit's number in `p` now: the record carrying its tag, where it
    // was last found first; 0 when no unit of the project carries it.
    int find(const Project& p) const;
    // The number follows the unit (when it is found); true when it moved.
    // `caption`, which names the unit by its number as `numbered` writes it
    // (at its start or its end), is renamed with it.
    bool follow(const Project& p);
    bool follow(const Project& p, std::string& caption, const std::function<std::string(int)>& numbered);
    // Why nothing can be stored into the unit, as "<reason> while <opened>"
    // ("was deleted while this window was open"): the unit is not found,
    // or has another type than when it was opened, named by `typecalled`
    // as the sheet names types ("was given another type (clarifier)");
    // empty while it stands.
    std::string why(const Project& p, const std::string& opened,
                    const std::function<std::string(int)>& typecalled) const;
    // "unit 7 (tank)": the unit as it was opened.
    std::string called() const;

private:
    int number_ = 0;
    int type_ = 0;
    std::string name_;
    std::uint32_t tag_ = 0;
};

// Gives the record of unit `unit` a tag of its own when it has none, and
// returns it (0 for a number that is no unit).
std::uint32_t tagunit(Project& p, int unit);

} // namespace tarven::unitinput
