// What the cases of the sheet's logic share: a main window that shows
// nothing (its font is 100 twips to the character; it counts what it was
// asked to show), and units placed on a sheet.
#pragma once

#include "core/project.h"
#include "platform/headless.h"
#include "sheet/mouse.h"
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Unit n of `type` on `sheet` from (xs, ys) to (xe, ye), an exit unless
// `end` names another unit; unitcount reaches n.
inline unitrec& placeunit(Project& p, int n, int type, int xs, int ys, int xe, int ye, int end = 0, int sheet = 1) {
    unitrec& u = p.units[static_cast<std::size_t>(n)];
    u.type = static_cast<std::uint8_t>(type);
    u.sheet = static_cast<std::int16_t>(sheet);
    u.xstart = static_cast<std::int16_t>(xs);
    u.ystart = static_cast<std::int16_t>(ys);
    u.xend = static_cast<std::int16_t>(xe);
    u.yend = static_cast<std::int16_t>(ye);
    u.endunit = static_cast<std::int16_t>(end == 0 ? n : end);
    if (p.unitcount < n) p.unitcount = static_cast<std::int16_t>(n);
    return u;
}

// The sheet's editor on a recording canvas, with a session of its own.
class EditorTest : public ::testing::Test {
protected:
    unitrec& place(int n, int type, int xs, int ys, int xe, int ye, int end = 0, int sheet = 1) {
        return placeunit(p, n, type, xs, ys, xe, ye, end, sheet);
    }
    unitrec& unit(int n) { return p.units[static_cast<std::size_t>(n)]; }
    // The texts of the message boxes shown, and the contexts of the help asked for.
    std::vector<std::string> messages() const {
        std::vector<std::string> m;
        for (const auto& r : headless.messages.shown) m.push_back(r.text);
        return m;
    }
    std::vector<long> helpcontexts() const {
        std::vector<long> h;
        for (const auto& r : headless.help.requests) h.push_back(r.context);
        return h;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    Project& p = session->project;
    MainWindowState& w = session->window;
    platform::RecordingCanvas canvas;
    SheetDrawing drawing{*session, canvas};
    QuietSheetWindow sheetwindow;
    Sheet sheet{*session, drawing, sheetwindow};
    HeadlessEditorWindow window;
    Editor editor{*session, sheet, drawing, sheetwindow, window};
};

} // namespace tarven::sheet
