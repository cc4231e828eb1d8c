// The View-menu item of the unit material balance.
#pragma once

#include "reports/summaries/frame.h"
#include "reports/unitbalance/unitbalance.h"

class QMenu;

namespace tarven::reports::ui {

// Adds "material balance" (cmdmatbal) to the View menu; it writes the unit
// material balance of the current compound. The records are the caller's
// and live as long as the menu.
void addbalanceaction(QMenu& view, ReportContext context, BalanceRecords& records);

} // namespace tarven::reports::ui
