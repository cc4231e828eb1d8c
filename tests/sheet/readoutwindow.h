// What the readout tests share: a window whose font is 100 twips to the
// character, and a check of the six readout lines.
#pragma once

#include "sheet/readout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tarven::sheet::testing {

class FixedWindow : public SheetWindow {
public:
    double textWidth(const std::string& text) const override { return 100.0 * static_cast<double>(text.size()); }
    void setTab(int, const SheetTab&) override {}
    void removeStartScreen() override {}
    void showEditingControls() override {}
    void showActiveTypeBox(const ActiveTypeCaptions&) override {}
    void setTitleText(const std::string&) override {}
    void hideTypeList() override {}
};

using Lines = std::array<std::string, 6>;
inline void expectLines(const ReadoutLines& got, const Lines& want) {
    for (std::size_t i = 1; i <= 6; ++i) EXPECT_EQ(got[i], want[i - 1]) << "line " << i;
}

} // namespace tarven::sheet::testing
