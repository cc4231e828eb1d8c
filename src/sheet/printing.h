// The flowsheet on paper and in picture files: "print flowsheets" prints
// every sheet that holds units, each page with the sheet's drawing, the
// project and sheet titles and a table of up to 20 of its units with their
// water flows; "save graphics file" writes each such sheet as a bitmap named
// after the chosen file with the sheet's number added.
//
// Both commands put back what they change of the display (the unit numbers,
// the printer flag) and draw the sheet shown before them again.
#pragma once

#include "session/session.h"
#include "sheet/drawing.h"
#include "sheet/sheet.h"

#include <string>

namespace tarven::sheet {

// Rows of the unit table on one page.
inline constexpr int flowsheetRowsPerPage = 20;

// "print flowsheets": prints on the drawing's printer; the canvas's width W
// sets the page's scale (1.2 W across, from 0.1 W left of the drawing).
// A failing printer gives one "printer error" box and abandons the document.
// True when the document was printed.
bool cmdflowsheet(Session& s, Sheet& sheet, SheetDrawing& drawing);

// "save graphics file": asks for a file name and for confirmation, then
// draws each sheet that holds units and saves the canvas. True when every
// picture was written.
bool cmdsavegraph(Session& s, Sheet& sheet, SheetDrawing& drawing);

// The picture file of sheet n (1 to 7) for the chosen name: the name less its
// last four characters, the sheet's digit and ".bmp".
std::string picturefile(const std::string& chosen, int n);

} // namespace tarven::sheet
