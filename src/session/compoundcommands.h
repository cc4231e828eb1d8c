// The project compound list on the main window: choosing the compound for
// evaluation (List3 and the compound label Label3), and the "Waste" menu
// commands on the whole list: add compounds, edit compound properties,
// automatic property estimation, load and save a compound list file, update
// the compounds from the database, select a compound in the list.
#pragma once

#include "session/session.h"

namespace tarven {

inline constexpr std::int32_t compoundLabelHelpContext = 500;

// Opens a window of another part of the program; says so when this build
// does not have it.
void openwindow(Session& s, SubWindow w);

// A click on the project compound list (also called by reports after they
// select an entry): the selected compound becomes the compound for
// evaluation, or compound 1 when the selected one has no database number.
void list3click(Session& s);

// The list click a report or an import makes to select a listed compound:
// the selection of list3click without the window a list command asked for
// (the compound editor), so that a report or an import never opens a window
// in its middle; the list command's mode stays for the user's next click.
void reportlistclick(Session& s);
// A mouse button pressed on the list: the right button opens the compound
// editor on the selected compound.
void list3mousedown(Session& s, bool rightbutton);
void label3click(Session& s);
void label3mousedown(Session& s, bool rightbutton);

void cmdselcompd(Session& s);   // "Select compound in list"
void cmdaddcoms(Session& s);    // "add compounds to list"
void cmdeditprop(Session& s);   // "Edit compound properties"
void cmdfix(Session& s);        // "Automatic property estimation"
void cmdloadcmpd(Session& s);   // "load new list of compounds"
void cmdsavelist(Session& s);   // "save list of compounds"
void cmdupdatecompd(Session& s); // "update compound properties"

} // namespace tarven
