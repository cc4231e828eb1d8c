/*
 * Runs the sheet builder on the window's dialog, then redraws and raises the window.
 */
#include "unitinput/ui/bubbleburstwindow.h"

#include "unitinput/bubbleburst.h"

namespace tarven::unitinput::ui {

void cmddiffusion(FrmProperty& window) {
    unitinput::cmddiffusion(window.dialog());
    window.refresh();
    window.raise();
}

} // namespace tarven::unitinput::ui
