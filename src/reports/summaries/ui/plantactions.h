// The View-menu actions of the plant reports: the activated sludge summary,
// the material balance, the detailed unit calculations, the line listings
// and the scans over the compound database, each named after the control of
// its menu item.
#pragma once

#include "reports/summaries/frame.h"
#include "reports/summaries/unitdetails.h"

class QMenu;

namespace tarven::reports::ui {

// The View menu's submenu "All compound data base options", made on first use.
inline constexpr const char* databaseOptionsMenuName = "mnuallcompounddatabaseoptions";

// Adds "activated sludge summary" (cmdactslusum), "a compound unit
// summaries" (cmdus, Ctrl+R), "Detailed unit calculations" (cmddetcalc),
// "Oil and solids in line" (cmdoilandsol), "line unit connections"
// (cmdunitcon), "unit input values" (cmdunitinputspecs) and "Scan
// list of compounds" (cmdscanlist) to the View menu, and "YYY emission
// report" (cmdyyyemis) to its submenu "All compound data base options". The
// detailed calculations and the input values list each unit's
// inputs through `listing`; without one, each listing is only its closing
// empty line and "#".
void addplantactions(QMenu& view, ReportContext context, InputListing listing = {});

} // namespace tarven::reports::ui
