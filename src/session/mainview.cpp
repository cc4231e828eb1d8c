#include "session/mainview.h"

#include "core/wastegrid.h"

#include <algorithm>

namespace tarven {

std::string notavailabletext(SubWindow w) {
    switch (w) {
    case SubWindow::CompoundSelection: return "The compound selection window is not available yet.";
    case SubWindow::CompoundEditor: return "The compound editing window is not available yet.";
    case SubWindow::WalkThrough: return "The walk-through window is not available yet.";
    case SubWindow::BalanceDiagram: return "The material-balance diagram window is not available yet.";
    }
    return {};
}

// A refused window is not recorded in opened; openwindow turns the false into a message.
bool HeadlessMainView::openWindow(SubWindow w) {
    if (std::find(available.begin(), available.end(), w) == available.end()) return false;
    opened.push_back(w);
    return true;
}

// The base class records the call first, then the waste is written into the grid.
void HeadlessCalcWindow::showwaste(int k) {
    RecordingCalcWindow::showwaste(k);
    tarven::showwaste(project_, grid_, k);
}

} // namespace tarven
