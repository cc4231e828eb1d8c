// A report's item in a menu of the main window.
#pragma once

#include "engine/calc.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace tarven::reports::ui {

// Adds the item `caption` (object name `name`) to `menu`; triggering it runs
// the report as one action of the user, so that a message of the
// calculations it makes is given once in it.
QAction* addreportaction(QMenu& menu, const char* name, const char* caption, Calc& calc, std::function<void()> run);

} // namespace tarven::reports::ui
