// The View-menu actions of the unit listings, each named after the control
// of its menu item.
#pragma once

#include "reports/summaries/frame.h"

class QMenu;

namespace tarven::reports::ui {

// Adds "unit wastewater flows" (cmdunitwaterflow), "a compound unit
// concentrations" (cmdconcunit), "waste loss in collection system" (cmdwloss)
// and "line compound partitioning" (cmdpartit) to the View menu.
void addlistingactions(QMenu& view, ReportContext context);

} // namespace tarven::reports::ui
