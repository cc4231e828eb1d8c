/*
 * Switches between sheets, redraws the one shown and lays out the tab row. The session's
 * currentsheet steers nearly all of it: which units are drawn, which tab is white and which title
 * typed text replaces, so a switch must set it before highlight() and displayupdate() run. Titles
 * go from the project to the title box and back through Text1Change(), which lays out the tabs
 * again when the text holds a "|".
 */
#include "sheet/sheet.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "session/projectcommands.h"
#include "sheet/icons.h"
#include "sheet/unittypes.h"

namespace tarven::sheet {

namespace {
constexpr double northArrowX = 6000, northArrowY = 800, northArrowSize = 50;
} // namespace

const std::string& Sheet::title(int s) const { return session_.project.sysdesc.sheettitle.at(static_cast<std::size_t>(s)).str(); }

void Sheet::drawunits(int except) {
    drawing_.canvas().clear();
    const int sheet = session_.window.currentsheet;
    for (int n = 1; n <= maxUnits; ++n) {
        const unitrec& u = session_.project.units[static_cast<std::size_t>(n)];
        // Type 0 marks an empty slot. With the default except = 0 no unit is left out, since n
        // starts at 1.
        if (n == except || u.type == 0 || u.sheet != sheet) continue;
        drawing_.showxline(n);
        if (u.type == unittype::receptor) drawing_.drawunit(northArrowType, northArrowX, northArrowY, northArrowSize);
    }
}

void Sheet::displayupdate() {
    window_.hideReadout();
    drawunits();
    const int sheet = session_.window.currentsheet;
    window_.showActiveTypeBox(drawing_.defaultunit());
    if (sheet >= 1 && sheet <= sheetCount) {
        const std::string t = title(sheet);
        window_.setTitleText(t);
        Text1Change(t);
    }
    window_.hideTypeList();
}

void Sheet::clearscr() {
    window_.removeStartScreen();
    window_.showEditingControls();
}

// Each tab's left edge builds on the one before, so the tabs are worked out in order. Three
// unlabelled tabs start at 60, 60 + 735 - 5 = 790 and 1520.
void Sheet::highlight() {
    SheetTab tabs[sheetCount];
    for (int n = 1; n <= sheetCount; ++n) {
        SheetTab& tab = tabs[n - 1];
        const std::string& t = title(n);
        const std::size_t bar = t.find('|');
        if (bar == std::string::npos) {
            tab.caption = "sheet " + numtext(n);
            tab.width = plainTabWidth;
        } else {
            tab.caption = t.substr(bar + 1);
            // The caption keeps its padding blanks, but the width is measured without them, or a
            // short label would get a very wide tab.
            tab.width = window_.textWidth(std::string(trimright(tab.caption))) + 150;
        }
        // Neighbouring tabs overlap by 5 twips.
        tab.left = n == 1 ? firstTabLeft : tabs[n - 2].left + tabs[n - 2].width - 5;
    }
    const int current = session_.window.currentsheet;
    for (int i = 0; i < sheetCount; ++i) {
        tabs[i].white = i == current - 1;
        window_.setTab(i, tabs[i]);
    }
}

void Sheet::Label6Click(int index) {
    // Must run while currentsheet still holds the old sheet; clicking the tab already shown leaves
    // a line in progress alone.
    if (index < 0 || index >= sheetCount) return;
    // A line is laid on one sheet: showing another ends it.
    if (index + 1 != session_.window.currentsheet) endline(session_);
    session_.helpcontext = sheetTabHelpContext;
    clearscr();
    session_.window.currentsheet = static_cast<std::int16_t>(index + 1);
    highlight();
    drawing_.canvas().setForeColor(platform::black);
    displayupdate();
    // The title without the blanks that pad it to its 40 characters, so that
    // what the user types is not pushed past them.
    const std::string t(trimright(title(index + 1)));
    window_.setTitleText(t);
    Text1Change(t);
    window_.showActiveTypeBox(drawing_.defaultunit());
}

void Sheet::Text1Change(const std::string& text) {
    const int s = session_.window.currentsheet;
    if (s < 1 || s > sheetCount) return;
    // Stored before the search for "|", because highlight() reads the caption back from the stored
    // title.
    session_.project.sysdesc.sheettitle[static_cast<std::size_t>(s)] = text;
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) return;
    SheetTab scratch;
    scratch.caption = text.substr(bar + 1);
    window_.setTab(scratchTab, scratch);
    highlight();
}

} // namespace tarven::sheet
