// Commands that move whole unit records: "copy" and "paste" of the unit
// pop-up, "Clear unit descriptions", "Reset defaults" and "Edit unit
// defaults" of the menus; and the display switches of the "Screen Display"
// menu. Redraws go through the Sheet; check marks and the pop-up through
// the session's main view.
#pragma once

#include "session/session.h"
#include "sheet/sheet.h"

#include <string>

namespace tarven::sheet {

// The pop-up's "Close": hides it; the all-compound sums are out of date.
void closepopup(Session& s);

// "copy": the whole record of selectedunit is kept for "paste" for the rest
// of the run; the pop-up closes.
void copyunit(Session& s);
// "paste": the kept record onto selectedunit, the sheet redrawn, the pop-up
// closed. Nothing is pasted while nothing has been copied.
void pasteunit(Session& s, Sheet& sheet);
// The kept record onto unit n, which keeps its place, links, inlet wastes
// and divert code and is named "default ". Diversions (types 47 to 50)
// take nothing; neither does any unit while the kept record is blank.
void pasteunitparms(Session& s, int n);

// "Clear unit descriptions": after the user's OK every unit record 1 to
// 400 is blank and the sheet redrawn; wastes, sheet titles, default records
// and the optimisation record stay. True when cleared.
bool cmdclearunit(Session& s, Sheet& sheet);

// "Reset defaults": the default records of the unit types and the general
// settings are loaded anew; the sheets' map settings and the display
// settings that share those records are kept.
void cmdresetdef(Session& s);

// "Edit unit defaults": warns while the general defaults have not been
// loaded or stored; on OK (or without the warning) a pick in the unit-type
// list edits the picked type's default record. True when the list is to be
// shown.
bool cmdunitdef(Session& s);

// The display switches: each turns its setting over, sets its check mark
// and redraws the sheet; the larger font only takes effect at the next
// readout; small icons halve the icons (and redraw without the tabs).
void cmdemissimage(Session& s, Sheet& sheet);
void cmdshowload(Session& s, Sheet& sheet);
void cmdshow(Session& s, Sheet& sheet);
void cmdarrows(Session& s, Sheet& sheet);
void cmdlargerfont(Session& s);
void cmdicons(Session& s, Sheet& sheet);

// The "Help notes" menu: the upgrade information (the help file "help
// update.hlp" at its context 105), the topics of the program's help file and
// of "guidance.hlp", and the help note of a topic.
void cmdupgrade(Session& s);
void cmdhelpa(Session& s);
void cmdguidance(Session& s);
void opennote(Session& s, const std::string& topic);
// The F1 key of the main window, which its start screen names: the help
// page of the drawing sheet, from which the topics are one step away.
void helpkey(Session& s);

} // namespace tarven::sheet
