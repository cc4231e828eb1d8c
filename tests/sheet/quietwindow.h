// A main window for the sheet's logic that shows nothing: its font is 100
// twips to the character, and it counts what it was asked to show.
#pragma once

#include "sheet/sheet.h"

#include <string>

namespace tarven::sheet {

class QuietSheetWindow : public SheetWindow {
public:
    double textWidth(const std::string& text) const override { return 100.0 * static_cast<double>(text.size()); }
    void setTab(int, const SheetTab&) override {}
    void removeStartScreen() override { ++startscreenremoved; }
    void showEditingControls() override {}
    void showActiveTypeBox(const ActiveTypeCaptions&) override { ++activeboxes; }
    void setTitleText(const std::string&) override {}
    void hideTypeList() override { ++listhides; }
    int startscreenremoved = 0, activeboxes = 0, listhides = 0;
};

} // namespace tarven::sheet
