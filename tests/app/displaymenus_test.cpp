// The main window's display switches, help-note items and unit-record
// commands, offscreen through their menu items and the pop-up's buttons.
#include "mainwindowfixture.h"
#include "session/projectcommands.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

// Drives the window by triggering its actions and clicking on its canvas, then compares the
// outcome with the session's data, which the window and the tests share. The helpers write unit
// records straight into the project, so a layout can be set up without drawing it. File choices,
// message answers and help requests go through the headless fixture: answers are queued before an
// action is triggered, and what was asked or shown is read afterwards.
class DisplayMenusTest : public MainWindowFixture {
protected:
    QAction* item(const char* name) { return control<QAction>(window.get(), name); }
    // Turns sheet coordinates, the kind unit records hold, into canvas pixels, so a click can be
    // aimed with the same numbers that were given to place().
    QPoint at(double x, double y) const { return QPoint(window->scale().px(x), window->scale().px(y)); }
    void click(double x, double y) { QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, at(x, y)); }
    // Fills record n directly and returns a reference to it for setting further fields; fields not
    // assigned here keep their values. The end lies 1500 right of and 800 below the start, so
    // (1500, 1500) ends at (3000, 2300); x above 31267 would not fit the 16-bit xend. The unit is
    // its own endunit, so it flows into no other.
    unitrec& place(int n, int type, int x, int y) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(x);
        u.ystart = static_cast<std::int16_t>(y);
        u.xend = static_cast<std::int16_t>(x + 1500);
        u.yend = static_cast<std::int16_t>(y + 800);
        u.endunit = static_cast<std::int16_t>(n);
        // The count is raised but never lowered, so units may be placed in any order.
        if (session->project.unitcount < n) session->project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
};

TEST_F(DisplayMenusTest, TheSwitchesTurnTheirSettingsAndCheckMarksOver) {
    MainWindowState& w = session->window;
    // Arrows start switched on, unlike the switches in the table below, so they are tested apart.
    EXPECT_TRUE(item("cmdarrows")->isChecked());
    item("cmdarrows")->trigger();
    EXPECT_FALSE(item("cmdarrows")->isChecked());
    EXPECT_EQ(w.showarrows, 0);

    struct Switch {
        const char* name;
        const char* caption;
        // A pointer to member lets one loop check a different setting for each action.
        std::int16_t MainWindowState::*setting;
    } switches[] = {{"cmdemissimage", "Show emissions image", &MainWindowState::emissionimage},
                    {"cmdshowload", "show waste loading", &MainWindowState::showwasteload},
                    {"cmdshow", "Show unit numbers", &MainWindowState::shownumbers},
                    {"cmdlargerfont", "Larger font unit display text", &MainWindowState::largefont}};
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        QAction* a = item(s.name);
        EXPECT_EQ(a->text().toStdString(), s.caption);
        EXPECT_FALSE(a->isChecked());
        a->trigger();
        EXPECT_TRUE(a->isChecked());
        EXPECT_EQ(w.*s.setting, 1);
    }
    // This switch holds a scale instead of 0 or 1: checked means 0.5, unchecked means 1.
    item("cmdicons")->trigger();
    EXPECT_EQ(w.iconscale, 0.5);
    EXPECT_TRUE(item("cmdicons")->isChecked());
    item("cmdicons")->trigger();
    EXPECT_EQ(w.iconscale, 1);
    EXPECT_FALSE(item("cmdicons")->isChecked());

    // Saved with the project, the switches come back with their check marks.
    item("cmdicons")->trigger();
    // Argument 1 stores the settings and 0 further down brings them back. At this point the five
    // switches are on and the arrows off.
    formsettings(*session, 1);
    // Switching them off after the save means that the check marks found later can come only from
    // the restore.
    for (const char* name : {"cmdemissimage", "cmdshowload", "cmdshow", "cmdlargerfont", "cmdicons"})
        item(name)->trigger(); // all off again
    w.iconscale = 1;
    formsettings(*session, 0);
    for (const char* name : {"cmdemissimage", "cmdshowload", "cmdshow", "cmdlargerfont", "cmdicons"})
        EXPECT_TRUE(item(name)->isChecked()) << name;
    EXPECT_FALSE(item("cmdarrows")->isChecked());
    EXPECT_EQ(w.shownumbers, 1);
    EXPECT_EQ(w.iconscale, 0.5);
}

TEST_F(DisplayMenusTest, EachHelpItemOpensItsFileOrNote) {
    std::vector<std::string> notes;
    // Records the topic in place of opening a note. It holds a reference to the local list, so it
    // must not be called once this test has returned.
    window->openNote = [&](const std::string& topic) {
        notes.push_back(topic);
        return true;
    };
    const std::string data = session->databases.datafolder;
    // An empty file selects the note branch of the loop, where the topic is compared; context and
    // finder count only for rows that name a help file.
    struct Help {
        const char* name;
        std::string file; // a help file, or "" for a note
        long context;
        bool finder;
        const char* topic;
    } items[] = {
        {"cmdupgrade", data + "help update.hlp", 105, false, ""},
        {"cmdhelpa", data + "TARVEN.hlp", 0, true, ""},
        {"cmdguidance", data + "guidance.hlp", 0, true, ""},
        {"cmdoldcaseh", "", 0, false, "REPORT"},
        {"cmdpipe", "", 0, false, "pipe"},
        {"cmdimport", "", 0, false, "mosket"},
        {"cmdexpquor", "", 0, false, "quorvane"},
        {"cmdnewcaseh", "", 0, false, "new"},
        {"cmddisplays", "", 0, false, "displays"},
        {"cmdhint", "", 0, false, "hints"},
        {"cmdtrouble", "", 0, false, "trouble"},
        {"cmdeditporp", "", 0, false, "compound"},
        {"cmdcalcs", "", 0, false, "calc"},
        {"cmdexamples2", "", 0, false, "examples"},
        {"cmdexamplecolls", "", 0, false, "collection"},
        {"cmdspill", "", 0, false, "spill"},
    };
    for (const Help& h : items) {
        SCOPED_TRACE(h.name);
        // Both records are emptied for each row; otherwise the second help file would find two
        // requests and fail the size check.
        headless.help.requests.clear();
        notes.clear();
        item(h.name)->trigger();
        if (h.file.empty()) {
            EXPECT_TRUE(headless.help.requests.empty());
            EXPECT_EQ(notes, std::vector<std::string>{h.topic});
        } else {
            // Fatal on failure, because the next lines index the first request.
            ASSERT_EQ(headless.help.requests.size(), 1u);
            EXPECT_EQ(headless.help.requests[0].helpFile, h.file);
            EXPECT_EQ(headless.help.requests[0].context, h.context);
            EXPECT_EQ(headless.help.requests[0].finder, h.finder);
            EXPECT_TRUE(notes.empty());
        }
    }
    EXPECT_EQ(item("cmdupgrade")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));

    // The menu open, for review.
    QMenu* menu = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuhelpnotes"));
    ASSERT_TRUE(menu);
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    // popup() returns at once, so pending events are processed to let the menu be drawn before the
    // pictures are taken.
    QApplication::processEvents();
    grabWindow(window.get(), "main-window-help-notes");
    grabWindow(menu, "help-notes-menu");
    menu->close();
}

TEST_F(DisplayMenusTest, UserNotesOpenTheChosenFileOfTheWorkFolder) {
    tarven::testing::TempDir folder;
    session->databases.workfolder = folder.path();
    const std::string path = folder.path() + "user1.note";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // action reads the file.
    std::ofstream(path) << "My own note about the clarifiers.";
    headless.files.answers = {path};
    item("cmduser")->trigger();
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].initialName, "user*.note");
    EXPECT_EQ(headless.files.asked[0].initialFolder, folder.path());
    EXPECT_EQ(headless.files.asked[0].defaultExtension, "note");
    // The note window shows the chosen file itself, not one of the data folder.
    auto* note = window->findChild<QWidget*>(QStringLiteral("frmwiz"));
    ASSERT_TRUE(note);
    bool named = false;
    for (QLabel* l : note->findChildren<QLabel*>()) named = named || l->text().toStdString() == "file " + path;
    EXPECT_TRUE(named);
    EXPECT_TRUE(headless.messages.shown.empty());
    // Deleting the note also removes it from its parent, so the window will not delete it a second
    // time.
    delete note;
}

TEST_F(DisplayMenusTest, CopyAndPasteFromThePopup) {
    click(3000, 3000); // the start screen gives way
    unitrec& tank = place(1, 34, 1500, 1500);
    tank.leng = 12;
    place(2, 25, 4000, 3000).waste = 3;
    // The index counts from 0, so this shows sheet 1, where place() puts both units.
    window->sheet().Label6Click(0);
    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    click(1500, 1500);
    ASSERT_TRUE(frame->isVisible());
    // Button 0 copies and button 1 pastes. Either one hides the pop-up, so it has to be opened
    // again on the second unit.
    QTest::mouseClick(control<QPushButton>(frame, "Command15", 0), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    click(4000, 3000);
    ASSERT_TRUE(frame->isVisible());
    QTest::mouseClick(control<QPushButton>(frame, "Command15", 1), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    const unitrec& u = session->project.units[2];
    // The paste brings type 34 and length 12 over from unit 1, while unit 2 keeps its own waste of
    // 3 and its position.
    EXPECT_EQ(u.type, 34);
    EXPECT_EQ(u.leng, 12);
    EXPECT_EQ(u.waste, 3);
    EXPECT_EQ(u.xstart, 4000);
    EXPECT_EQ(u.name.trimmed(), "default");
}

TEST_F(DisplayMenusTest, ResetKeepsTheMapAndDisplaySettings) {
    Project& p = session->project;
    p.sheetMap(3).xDegrees() = 80;
    p.sheetMap(3).yMinutes() = 17;
    p.sheetMap(3).screenWidth() = 1234;
    p.sheetMap(3).exactDistances() = 1;
    p.displaySettings1().split1 = 1;
    p.displaySettings1().split2 = 14;
    p.displaySettings2().ystart = 3;
    // Marker values that must be gone after the reset, in contrast to the map and display values
    // above, which must survive it.
    p.unittemplates[5].leng = 999;
    p.unittemplates[5].stat1 = 1;
    p.unittemplates[40].leng = 999;
    // Copies, not references, so they still hold the values from before the reset.
    const unitrec map3 = p.unittemplates[3];
    const unitrec display1 = p.displaySettings1(), display2 = p.displaySettings2();
    p.generalSettings().stored() = 0;

    item("cmdresetdef")->trigger();
    EXPECT_TRUE(headless.messages.shown.empty()); // no question asked
    EXPECT_EQ(p.sheetMap(3).xDegrees(), 80);
    EXPECT_EQ(p.sheetMap(3).yMinutes(), 17);
    EXPECT_EQ(p.sheetMap(3).screenWidth(), 1234);
    EXPECT_EQ(p.sheetMap(3).exactDistances(), 1);
    EXPECT_EQ(p.unittemplates[3].sheet, map3.sheet);
    EXPECT_EQ(p.displaySettings1().split2, display1.split2);
    EXPECT_EQ(p.displaySettings1().split1, 1);
    EXPECT_EQ(p.displaySettings2().ystart, display2.ystart);
    // The type defaults and the general settings come from the database again.
    EXPECT_NE(p.generalSettings().stored(), 0);
    EXPECT_NE(p.unittemplates[5].leng, 999);
    EXPECT_NE(p.unittemplates[5].stat1, 0);
}

TEST_F(DisplayMenusTest, ClearAndEditUnitDefaultsFromTheMenus) {
    place(1, 3, 1500, 1500);
    place(2, 12, 3000, 1500);
    // Cancel must leave both units in place; the same action answered with Ok then clears them.
    headless.messages.answers = {platform::Answer::Cancel};
    item("cmdclearunit")->trigger();
    EXPECT_EQ(session->project.unitcount, 2);
    headless.messages.answers = {platform::Answer::Ok};
    item("cmdclearunit")->trigger();
    EXPECT_EQ(session->project.unitcount, 0);
    // The record itself is blanked too, not just left beyond the count.
    EXPECT_EQ(session->project.units[2].type, 0);

    auto* list = control<QListWidget>(window.get(), "List1");
    session->project.generalSettings().stored() = 0;
    headless.messages.answers = {platform::Answer::Cancel};
    item("cmdunitdef")->trigger();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(session->propdialog.editscope, 0);

    std::vector<int> opened;
    // Notes which unit is selected at the moment the editor is called. When defaults are edited
    // that number is the unit type, hence the 34 expected below.
    window->editor().setwaterspecs = [&] { opened.push_back(session->window.selectedunit); };
    headless.messages.answers = {platform::Answer::Ok};
    item("cmdunitdef")->trigger();
    ASSERT_TRUE(list->isVisible());
    QListWidgetItem* tank = list->item(33); // type 34
    // The item's rectangle is relative to the viewport, so the row must be scrolled into view
    // before its centre can be clicked.
    list->scrollToItem(tank);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(tank).center());
    EXPECT_EQ(opened, std::vector<int>{34});
    // The prefix takes 8 of the 18 characters kept, leaving at most 10 for the type's caption.
    EXPECT_EQ(session->calc.workunit.name.str(), ("default " + tank->text().toStdString()).substr(0, 18));
    EXPECT_EQ(session->calc.workunit.type, 34);
}

} // namespace
} // namespace tarven::app
