// What the unit windows (condenser, air stripper, steam stripper) check and
// store on their Exit: each box is held to the range of the unit field it
// stands for, the one range table the property sheets use; Exit stores only
// what the user typed (and what the window showed anew from it) into the
// unit the window was opened on, and nothing into a unit deleted meanwhile.
#pragma once

#include "session/session.h"
#include "unitinput/heldunit.h"
#include "unitinput/sheetstore.h"

#include <functional>
#include <optional>
#include <string>

namespace tarven::unitinput {

// The range of box i of a unit window (position i, 2 to 19, of the layout
// of unit types 17 and above) for a unit of type `type`: that of the unit
// field the position stores into (unitfieldrange).
FieldRange windowboxrange(int type, int i);

// Unit type t as the sheet's messages name it: its name in the unit-type
// list ("clarifier"), or "type 70" for a number the list names not.
std::string typecalled(const Session& s, int t);

// Why a window opened on `unit` can store nothing into it: the unit was
// deleted or replaced (no record carries it any more), or given another
// type, while the window was open; named as it was opened ("unit 10
// (cond) was deleted while this window was open: ..."). Empty while it
// stands, at whatever number it holds now.
std::string windowunitgone(const Session& s, const HeldUnit& unit);

// The text a window's box i shows for the value unit `unit` holds at
// position i (its plain number text in single precision); empty for a
// position that holds no value of the unit's.
std::string windowrecordtext(const Project& p, int unit, int i);

// "Exit" of a unit window: the elements of the window's working list (in the
// shared list's place: the caller holds its OwnList) go into unit `unit` as
// saveunitparms stores them, for the positions 2 to 19 that `typed` names
// (a box that shows another value than the unit's own, windowrecordtext:
// typed into, or shown anew); every other position keeps the unit's own value, unrounded, and
// what the window's own runs left in the list (the gas of the vent links,
// a column's temperatures) does not reach the unit. `name`, when given,
// becomes the unit's name. With nothing typed and the name as it was, the
// unit stays exactly as it was (a calculation of it stays the project's).
void storewindow(Session& s, int unit, const std::function<bool(int)>& typed, const std::optional<std::string>& name);

} // namespace tarven::unitinput
