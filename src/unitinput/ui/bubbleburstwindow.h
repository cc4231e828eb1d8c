// The main window's menu command "H2S burst" on the property window.
#pragma once

#include "unitinput/ui/frmproperty.h"

namespace tarven::unitinput::ui {

// Builds the H2S burst sheet on the window and shows it; every Enter in it
// then shows the estimate in Label2(1).
void cmddiffusion(FrmProperty& window);

} // namespace tarven::unitinput::ui
