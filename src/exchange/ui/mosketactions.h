// The File menu items of the predecessor project import: "Import MOSKET
// file" (added here) and "Process MOSKET file to tab text" (the menu's
// existing cmdprocessmoskettab item, whose showing the edition decides),
// sharing the conversion log of the run.
#pragma once

#include "exchange/mosketimport.h"

#include <functional>

class QMenu;
class QWidget;

namespace tarven::exchange::ui {

void addmosketactions(QMenu& file, Session& session, std::function<void()> showsheet1, QWidget* parent);

} // namespace tarven::exchange::ui
