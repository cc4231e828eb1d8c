// The menu actions of the parameter database reports, each named after the
// control of its menu item.
#pragma once

#include "reports/summaries/frame.h"

class QMenu;

namespace tarven::reports::ui {

// Adds "show default data base" (cmddefdatabase) to the Units menu, and
// "Blank unit forms" (cmdblankform) and "Unit description forms"
// (cmddetailed) to the View menu.
void addparamlistingactions(QMenu& units, QMenu& view, ReportContext context);

} // namespace tarven::reports::ui
