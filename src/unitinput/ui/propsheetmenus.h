// The property sheets on the dialog's window, and the menu items of the
// settings sheets: File "specify convergence parameters", "program file
// location" and "project information"; Units "Edit general defaults" with
// "general default set 1" and "general default set 2".
#pragma once

#include "unitinput/propsheets.h"
#include "unitinput/ui/frmproperty.h"

#include <functional>

class QMenu;

namespace tarven::unitinput::ui {

// Sets the dialog's caption and builds the sheet on it.
void showsheet(FrmProperty& window, SheetRequest& sheet);

// Adds the settings items; `dialog` gives the property window whose OK
// stores through storesheet.
void addsettingsactions(QMenu& file, QMenu& units, Session& session, std::function<FrmProperty*()> dialog);

} // namespace tarven::unitinput::ui
