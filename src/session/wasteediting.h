// Waste editing on the main window: the waste grid rebuilt from the
// project's compound list, entering and leaving waste editing (the read-back
// of every column into `wastes`), choosing the compound for evaluation by a
// double click on its row, and the waste list through which a unit gets its
// inlet wastes.
#pragma once

#include "session/session.h"

namespace tarven {

inline constexpr std::int32_t wasteEditHelpContext = 522;
inline constexpr std::int32_t wasteHelpButtonContext = 543;

// The empty grid laid out with the compound list's names in column 0, and
// the waste list rebuilt from it.
void rebuildwastegrid(Session& s);
// The waste list: one item per waste column, header and name.
void rebuildwastelist(Session& s);
// The grid rebuilt with wastes 1 to wastecount in their columns, and the
// waste list with their names.
void showwastes(Session& s);

// The waste grid shown for editing with the given controls, at waste 1:
// the flow of waste 1 is the current cell and the grid is scrolled back to
// its first rows and columns, whichever cell the grid was left at.
void openwastegrid(Session& s, WasteEditControls which);
// "Edit wastes set".
void cmdeditwaste(Session& s);
// "Return from waste edit": every column 1 to 100 read back into wastes 1 to 100.
void returnfromwasteedit(Session& s);
// The double click in the grid: on a listed compound's row in column 1 it
// makes that compound the compound for evaluation and ends waste editing.
void griddblclick(Session& s);
// The click in the waste list: the selected waste (0 when none is selected)
// becomes the chosen inlet of the selected unit.
void wastelistclick(Session& s);
// The unit pop-up's buttons "1", "2" and "3" (index 0 to 2): the waste list
// fills that inlet.
void wasteinletbutton(Session& s, int index);
// The "HELP" button of waste editing.
void wastehelp(Session& s);

} // namespace tarven
