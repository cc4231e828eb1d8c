// Editing inside the waste grid while waste editing lasts: the keys on the
// grid (clear, copy and paste of cell blocks through the clipboard), typing
// on the current cell (its first character starts a new value), the cell
// editor line Text2 (which edits what the cell holds), moving a
// waste to another number, deleting and inserting compound rows, and the
// preset for conventional sewer inlets. All of them change grid cells (and,
// for compound rows, the project compound list); the wastes take the changes
// when the grid is read back.
#pragma once

#include "core/project.h"
#include "core/wastegrid.h"
#include "platform/grid.h"
#include "session/session.h"

#include <string>
#include <string_view>

namespace tarven {

// The last row and column a paste writes into.
inline constexpr int pasteLastRow = wasteGridFieldRows + wasteGridCompounds + 1;
inline constexpr int pasteLastCol = lastWaste;

// Clipboard block text of the cells rows r1..r2 by columns c1..c2: the cells
// of a row joined by TAB, every row ended by CR LF, texts as they stand.
std::string copyblock(const platform::GridControl& grid, int r1, int c1, int r2, int c2);
// Writes a clipboard block text into the grid from cell (row, col): a TAB
// ends a field and moves one column right, a CR (with the LF after it) or a
// lone LF ends a field and the row, the end of the text ends the last field.
// An empty field empties its cell, except an empty first field at the very
// start of the text. Other characters below code 16 end a field as a TAB
// does. Fields past row 111 or column 100 are dropped.
void pasteblock(platform::GridControl& grid, int row, int col, std::string_view text);

// Hands the grid's events to the handlers below.
void connectwastegrid(Session& s, platform::GridControl& grid);

// Grid1: key down (Delete, Shift+Delete, Shift+Home, Shift+Insert), key
// press (the first character typed on a cell chosen, clicked or changed by
// an operation replaces its text, the next ones are added to it; Backspace
// removes the last character and typing goes on from what is left; Enter
// moves down), a click on a cell (the next character starts a new value),
// current-cell change (the editor takes the cell's text without its leading
// blanks).
void gridkeydown(Session& s, int keycode, int shift);
void gridkeypress(Session& s, int& ascii);
void gridclick(Session& s);
void gridrowcolchange(Session& s);

// Text2, the cell editor: its change, its key down (arrows, Home, End) and
// its key press (the character code in Label2(0); Enter, Ctrl+X, Ctrl+Y).
void text2change(Session& s);
void text2keydown(Session& s, int keycode);
void text2keypress(Session& s, int ascii);

// "Shift waste" (Command28), then a key press in its number box Text9.
void cmdshiftwaste(Session& s);
void text9keypress(Session& s, int ascii);

// "Delete the compound" (Command18) and "Insert row " (Command19).
void cmddeletecompound(Session& s);
void cmdinsertrow(Session& s);

// "Add conventional sewer inlets to waste".
void cmdaddwaste(Session& s);

} // namespace tarven
