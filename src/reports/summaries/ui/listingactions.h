// The View-menu actions of the listings of units, wastes and air flows, each named after the control
// of its menu item.
#pragma once

#include "reports/summaries/frame.h"

class QMenu;

namespace tarven::reports::ui {

// Adds "unit wastewater flows" (cmdunitwaterflow), "a compound unit
// concentrations" (cmdconcunit), "waste loss in collection system" (cmdwloss)
// "line compound partitioning" (cmdpartit), "line waste flows" (cmdlinedes),
// "flow and ventilation patterns" (cmdvents2), "waste descriptions"
// (cmdwastedes) and "waste concentrations" (cmdwasteconc) to the View menu.
void addlistingactions(QMenu& view, ReportContext context);

} // namespace tarven::reports::ui
