// The notice and the main window, driven as a user would, offscreen, on the
// data files of the build.
#include "support/qtapp.h"
#include "app/ui/frmagree.h"
#include "app/ui/frmcolls.h"
#include "core/projectfiles.h"
#include "platform/qt/twips.h"
#include "session/startup.h"
#include "platform/headless.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "session/wasteediting.h"
#include "support/numberneighbours.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QGroupBox>
#include <QRadioButton>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace tarven::app {

namespace {

// Qt needs its application object before a widget is built, so SetUp calls this first, and the
// notice test, which has no fixture, calls it itself.
QApplication& application() { return tarven::testing::testApplication(); }

// Drives one main window over a headless platform. Googletest builds a new fixture for each test,
// so the session starts fresh there, but a test that calls SetUp again in a loop gets a new window
// on the same session and the same headless platform. Whatever the earlier pass left in those two
// stays until the test resets it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        // A failure converts to true and carries its message; success is the empty result. The
        // assertion returns from SetUp, so no window is built on a session that did not start.
        const auto failure = startup(session->databases, std::string(TARVEN_BINARY_DIR) + "/bin/", session->calc.curcompound,
                                     session->platform);
        ASSERT_FALSE(failure) << failure->message;
        // On a repeated SetUp the new window is constructed before the assignment destroys the old
        // one, so for a moment two windows share the session.
        window = std::make_unique<frmcolls>(*session);
        // Reset here as well as at its declaration, so that each pass of a looping test counts
        // from zero.
        ends = 0;
        // Replaces the program's real exit by a counter; the test can then tell one ending from
        // none or from two.
        window->endProgram = [this] { ++ends; };
    }

    // Finds a control at any depth below the window by object name and type. The result is null
    // when either does not match, so the tests assert it where the control's presence is in
    // question.
    template <class T>
    T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Finds one member of a control array: its members share an object name and differ in the
    // "index" property. A widget without that property reads as index 0, because an invalid
    // QVariant converts to 0.
    template <class T>
    T* indexed(const char* name, int index) const {
        for (T* w : window->findChildren<T*>(QString::fromLatin1(name)))
            if (w->property("index").toInt() == index) return w;
        // No member has this index; the caller must check before it dereferences.
        return nullptr;
    }
    // Looks only below the menu bar and returns the first match. For an item of a menu array,
    // whose members share one name, use indexed<QAction> instead.
    QAction* action(const char* name) const { return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name)); }

    // The window loaded over program and work folders in `scratch`, with a
    // project of one unit, "first unit".
    void startwithoneunit(testing::TempDir& scratch) {
        // Both folders are set before load() so that it already runs on the scratch folders.
        // `scratch` belongs to the caller and must outlive the use of the window's files.
        session->databases.appfolder = scratch.folder("app");
        session->databases.workfolder = scratch.folder("work");
        window->load();
        // Assigning a blank record first clears whatever the slot held, so only the fields set
        // below differ from the default. Units are counted from 1 here.
        session->project.units[1] = unitrec{};
        session->project.units[1].type = 5;
        session->project.units[1].rad = 10.16f; // a manhole's pipe
        session->project.units[1].name = "first unit";
        session->project.unitcount = 1;
    }

    // The order of these members matters: the session is built from the headless platform and the
    // window refers to the session. C++ destroys them in reverse, so the window goes first and the
    // platform last.
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<frmcolls> window;
    // How often the window asked for the program to end.
    int ends = 0;
};

TEST_F(MainWindowTest, LoadShowsTheStartScreenWithEveryUnitType) {
    EXPECT_EQ(window->load(), CommandMode::Wait);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Wastewater Collection and Treatment Units");

    auto* list1 = child<QListWidget>("List1");
    ASSERT_TRUE(list1);
    // Fatal on purpose: the lines below read rows 0 and 49, which a shorter list would not have.
    ASSERT_EQ(list1->count(), 55);
    EXPECT_EQ(list1->item(0)->text().trimmed(), "open U drain");
    EXPECT_EQ(list1->item(0)->text().size(), 40); // the caption with its trailing blanks
    EXPECT_EQ(list1->item(49)->text().trimmed(), "livestock impoundment"); // type 51 follows type 49
    EXPECT_EQ(session->window.activeunittype, 3);
    EXPECT_EQ(session->window.currentsheet, 1);
    EXPECT_EQ(session->window.showarrows, 1);
    EXPECT_EQ(session->window.autonamemode, 0);

    // Only asks that these controls exist under their names; several of them are still hidden at
    // this point.
    for (const char* name : {"Picture1", "List2", "List3", "Command1", "Command3", "Command5", "Command16", "Command9",
                             "Label23", "HScroll1", "Shape1", "Label10", "Label8", "Text10", "Command20"})
        EXPECT_TRUE(window->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(indexed<QLabel>("Label6", i)) << "Label6 " << i;
    // Index 5 is left out of the list, so the array is not checked as an unbroken run.
    for (int i : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(indexed<QPushButton>("Command8", i)) << "Command8 " << i;
    EXPECT_EQ(child<QPushButton>("Command5")->text(), "Update");

    // Menus for edition 3.
    struct Item { const char* name; bool visible, enabled; } items[] = {
        {"cmdyyy", false, true}, {"cmdallHldatabase", false, false}, {"cmdoptimize", false, true},
        {"cmdevaporation", true, false}, {"cmdtankdisp", true, false}, {"cmdstorage", true, false},
        {"cmdspeds", false, true}, {"cmdarrows", true, true}, {"cmdreturn", true, true},
    };
    for (const auto& it : items) {
        // "comments for units" is item 1 of the array cmdspeds.
        QAction* a = std::string_view(it.name) == "cmdspeds" ? indexed<QAction>("cmdspeds", 1) : action(it.name);
        // Fatal because the pointer is dereferenced in the next checks; the name tells which row
        // of the table failed.
        ASSERT_TRUE(a) << it.name;
        EXPECT_EQ(a->isVisible(), it.visible) << it.name;
        if (it.visible) { // a hidden item cannot be chosen anyway
            EXPECT_EQ(a->isEnabled(), it.enabled) << it.name;
        }
    }
    ASSERT_TRUE(action("cmdarrows"));
    // The check mark has to agree with showarrows, which was found to be 1 above.
    EXPECT_TRUE(action("cmdarrows")->isChecked());

    // The start screen: the caption's lines stand in the lower part of the
    // canvas, and nothing is drawn at its top.
    QApplication::processEvents();
    // Taken after the pending events have run, so the canvas has had its chance to lay out and
    // paint. The two pictures saved below are for looking at; no check depends on them.
    const QImage shot = window->canvas()->grab().toImage();
    shot.save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/start-screen.png");
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window.png");
    // Counts the dark pixels, grey value below 128, of a rectangle whose right and lower edges are
    // excluded. The corners must lie within the picture, since pixel() is called without a range
    // check.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(shot.pixel(x, y)) < 128) ++n;
        return n;
    };
    const int W = shot.width(), H = shot.height();
    // Positions are measured up from the lower edge: the caption begins 3500 twips above it and
    // the next line tested 3000 twips above it, both converted at the window's own scale.
    const int captionTop = H - window->scale().px(3500);
    // Looks at a strip 30 pixels high from an eighth of the width to the right edge. More than 50
    // dark pixels are taken as text, which leaves room for differences between fonts.
    EXPECT_GT(inked(W / 8, captionTop, W - 1, captionTop + 30), 50) << "version caption";
    EXPECT_GT(inked(W / 8, H - window->scale().px(3000), W - 1, H - window->scale().px(3000) + 30), 50) << "first line";
    // Covers the left half down to 10 pixels above the caption, a margin for strokes that reach
    // over the line. One dark pixel here fails the test.
    EXPECT_EQ(inked(0, 0, W / 2, captionTop - 10), 0) << "above the caption";
}

// The estimates do not ask the menu directly; they hold a pointer to an item that mirrors the
// check mark. The test flips the menu entry and watches the change through that pointer.
TEST_F(MainWindowTest, UnifacBiorateItemSwitchesTheGroupEstimateOfK1) {
    QAction* bio = action("cmdunifacbio");
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->text(), "UNIFAC biorate correlation");
    // Fetched once and read again after each trigger, so the same object must follow the menu. It
    // is not used after the window is reset; the session's own pointer is read instead.
    const BiorateCorrelationItem* item = session->compoundestimates.windows.biorate;
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->checked());
    bio->trigger();
    EXPECT_TRUE(item->checked());
    bio->trigger();
    EXPECT_FALSE(item->checked());
    // Without the window the check mark is off.
    window.reset();
    // The session outlives the window here, so the window has to take its pointer back when it is
    // destroyed; otherwise the session would keep an address of a destroyed object.
    EXPECT_EQ(session->compoundestimates.windows.biorate, nullptr);
}

// Every expected position is written in twips and passed through the window's own scale, so the
// test holds at any screen resolution. Rounding matters: a sum is converted once, not term by
// term.
TEST_F(MainWindowTest, LaysOutTheControlsInTwips) {
    window->load();
    const auto* canvas = child<QWidget>("Picture1");
    // The unmaximised canvas is 8775 by 5895 twips, and the positions below are offsets from those
    // two edges.
    EXPECT_EQ(canvas->width(), window->scale().px(8775));
    EXPECT_EQ(canvas->height(), window->scale().px(5895));
    const double cw = 8775, ch = 5895;
    // The button column starts 30 twips right of the canvas, at 8805; the list on the next line
    // starts 3000 further left, at 5805, and so lies over the canvas.
    EXPECT_EQ(child<QWidget>("Command5")->x(), window->scale().px(cw + 30));
    EXPECT_EQ(child<QWidget>("List1")->x(), window->scale().px(cw + 30 - 3000));
    // Right-aligned to the canvas edge. The width is subtracted in pixels because that is what the
    // widget reports; converting the difference from twips could round one pixel off.
    EXPECT_EQ(child<QWidget>("Shape1")->x(), window->scale().px(cw) - child<QWidget>("Shape1")->width());
    EXPECT_EQ(child<QWidget>("Label10")->x(), window->scale().px(cw - 1000));
    EXPECT_EQ(indexed<QPushButton>("Command8", 2)->x(), window->scale().px(cw - 4000));
    EXPECT_EQ(indexed<QPushButton>("Command8", 3)->x(), window->scale().px(cw - 2775));
    // The row below the canvas starts 125 twips under its lower edge: 5895 + 125 = 6020.
    EXPECT_EQ(indexed<QPushButton>("Command8", 0)->y(), window->scale().px(ch + 125));
    EXPECT_EQ(child<QWidget>("Text10")->y(), window->scale().px(ch + 125));
    // The load handler puts the sheet tabs 255 twips above the canvas bottom,
    // the resize handler 300.
    EXPECT_EQ(indexed<QLabel>("Label6", 6)->y(), window->scale().px(ch - 255));
    EXPECT_EQ(child<QWidget>("Label8")->y(), window->scale().px(ch - 500));
    // Calls the resize handler's layout directly, without changing the size, so the tab row moves
    // only from 5640 to 5595 twips.
    window->layoutControls();
    EXPECT_EQ(indexed<QLabel>("Label6", 6)->y(), window->scale().px(ch - 300));
    // The controls beside the canvas do not overlap it.
    EXPECT_GE(child<QWidget>("Command1")->x(), canvas->x() + canvas->width());

    // Maximised, the canvas and the column follow the screen's size.
    window->showMaximized();
    // Maximising reaches the window through events; until they are processed the geometry read
    // below would still be the old one.
    QApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    const QSize screen = window->screen()->geometry().size();
    // Here the conversion runs the other way, from the screen's pixels to twips, because the
    // maximised layout is derived from the size of the screen.
    const double sw = window->scale().twips(screen.width()), sh = window->scale().twips(screen.height());
    // The canvas leaves 930 twips at the right and twice that, 1860, in height. The column then
    // starts at the screen width less 880, which is 50 twips right of the canvas instead of the 30
    // used unmaximised.
    EXPECT_EQ(canvas->width(), window->scale().px(sw - 930));
    EXPECT_EQ(canvas->height(), window->scale().px(sh - 2 * 930));
    EXPECT_EQ(child<QWidget>("Command5")->x(), window->scale().px(sw - 880));
    EXPECT_EQ(child<QWidget>("List3")->x(), window->scale().px(sw - 880 - 3000));
    EXPECT_EQ(indexed<QPushButton>("Command8", 4)->x(), window->scale().px(sw - 930 - 1335));
    EXPECT_EQ(child<QWidget>("Text10")->y(), window->scale().px(sh - 2 * 930 + 125));
    EXPECT_EQ(indexed<QLabel>("Label6", 0)->y(), window->scale().px(sh - 2 * 930 - 300));
}

// Runs the close prompt through each answer. The window may go only after "No", or after "Yes"
// with a save that reports success; in the other cases it stays open and the program does not end.
TEST_F(MainWindowTest, ClosePromptKeepsTheWindowUnlessTheWorkIsSavedOrDropped) {
    struct Case {
        const char* what;
        platform::Answer answer;
        // Three states in one number, since a missing save step must be told apart from one that
        // runs and returns false.
        int saveResult; // -1: no save step set; 0: cancelled or failed; 1: saved
        bool ends;
        int saves;
    } cases[] = {
        {"Cancel", platform::Answer::Cancel, 1, false, 0},
        {"No", platform::Answer::No, 1, true, 0},
        {"Yes, save completed", platform::Answer::Yes, 1, true, 1},
        {"Yes, save cancelled or failed", platform::Answer::Yes, 0, false, 1},
        {"Yes, no save step", platform::Answer::Yes, -1, false, 0},
    };
    for (const auto& c : cases) {
        // A window that has ended cannot serve the next case, so each pass builds a new one and
        // sets `ends` back to 0.
        SetUp();
        window->load();
        int saves = 0;
        // For -1 the handler stays empty. "Yes" then has nothing that could save the work, and the
        // window must stay open just as after a failed save. The lambda refers to locals of this
        // pass.
        if (c.saveResult >= 0) window->saveProject = [&] { ++saves; return c.saveResult == 1; };
        headless.messages.answers = {c.answer};
        // SetUp does not renew the headless platform, so messages of the pass before would
        // otherwise be counted here.
        headless.messages.shown.clear();
        window->close();
        ASSERT_EQ(headless.messages.shown.size(), 1u) << c.what;
        const auto& box = headless.messages.shown[0];
        EXPECT_EQ(box.title, "TARVEN Exit");
        EXPECT_EQ(box.buttons, platform::Buttons::YesNoCancel);
        // Enter on the prompt means "No", which ends the session without saving.
        EXPECT_EQ(box.defaultButton, platform::Answer::No);
        EXPECT_EQ(box.text, "Do you wish to save your work in a project file?\nPress [Yes] to save your work\n"
                            "Press [No] to not change your project file and to end your TARVEN work session!\n"
                            "Press [Cancel] to return to TARVEN");
        EXPECT_EQ(window->ended(), c.ends) << c.what;
        // Ended and visible must be opposites: a window that is hidden but not ended would leave
        // the program running unseen.
        EXPECT_EQ(window->isVisible(), !c.ends) << c.what;
        EXPECT_EQ(ends, c.ends ? 1 : 0) << c.what;
        // One save at most for each close: the "Yes" cases with a save step call it once, whatever
        // it returns.
        EXPECT_EQ(saves, c.saves) << c.what;
    }
}

TEST_F(MainWindowTest, ReturnEndsOnlyOnOkAndWithoutTheClosePrompt) {
    window->load();
    headless.messages.answers = {platform::Answer::Cancel};
    // The handler is called directly for the refusal; the acceptance below goes through the menu
    // entry, so its connection is tested too.
    window->cmdreturn();
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    // A reference into the list of messages, so it is read only before the next prompt adds an
    // entry.
    const auto& box = headless.messages.shown[0];
    EXPECT_EQ(box.title, "TARVEN Exit");
    EXPECT_EQ(box.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(box.defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(box.icon, platform::Icon::Question);
    EXPECT_EQ(box.text, "Pressing [OK] will end your TARVEN work session!\n Have you saved your work?\n"
                        "Press [Cancel] to save your work");
    EXPECT_FALSE(window->ended());
    EXPECT_TRUE(window->isVisible());

    headless.messages.answers = {platform::Answer::Ok};
    action("cmdreturn")->trigger();
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(window->isVisible());
    // Leaving by the menu hides the window too, yet the program must be told to end exactly once.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(headless.messages.shown.size(), 2u); // no save prompt after OK
}

// Loads each command line twice, first with a handler that receives the mode and then without one.
// The first half checks what is handed over, the second whether the window ends the program by
// itself.
TEST_F(MainWindowTest, CommandLineModes) {
    struct Case {
        std::string line;
        CommandMode mode;
        bool shown;
        // Not the same as being hidden: the two batch lines show the window and still end the
        // program when nobody handles the mode, while "$plant" shows it and stays.
        bool endsWithoutHandler;
        // The session is carried from case to case, and the lines that expect 0 stand before those
        // that set 1, so no 1 is left over when 0 is checked.
        std::uint8_t batchmode;
    } cases[] = {
        {"", CommandMode::Wait, true, false, 0},
        {"auto", CommandMode::Auto, false, true, 0},
        {"auto[abc]", CommandMode::AutoNamed, false, true, 0},
        {"$plant", CommandMode::Load, true, false, 0},
        {"A$plant|/tmp/", CommandMode::Agauto, true, true, 1},
        {"L$plant|list.txt", CommandMode::Sweep, true, true, 1},
    };
    for (const auto& c : cases) {
        // With a handler the mode is handed to it.
        SetUp();
        session->commandline = c.line;
        // Optional, so that a handler that was never called can be told from one called with some
        // mode.
        std::optional<CommandMode> handed;
        window->runMode = [&](CommandMode m) { handed = m; };
        EXPECT_EQ(window->load(), c.mode) << c.line;
        EXPECT_EQ(window->isVisible(), c.shown) << c.line;
        EXPECT_EQ(session->window.batchmode, c.batchmode) << c.line;
        // An empty command line leaves the program waiting for its user, so there is no mode to
        // hand over.
        if (c.mode == CommandMode::Wait) {
            EXPECT_FALSE(handed) << c.line;
        } else {
            // Comparing the optional with a plain mode fails as well when the handler was not
            // called, since an empty optional equals no value.
            EXPECT_EQ(handed, c.mode) << c.line;
        }

        // Without one, an unattended mode ends the program.
        SetUp();
        // Set after SetUp and before load(), which is the call that acts on the command line.
        session->commandline = c.line;
        window->load();
        EXPECT_EQ(window->ended(), c.endsWithoutHandler) << c.line;
    }
}

// Pixels near a point of the canvas (twips) in exactly this colour.
int pixelsNear(const frmcolls& w, double x, double y, QRgb colour) {
    const QImage& img = w.canvas()->image();
    const int px = w.scale().px(x), py = w.scale().px(y);
    int n = 0;
    for (int j = py - 6; j <= py + 6; ++j)
        for (int i = px - 6; i <= px + 6; ++i)
            if (img.valid(i, j) && img.pixel(i, j) == colour) ++n;
    return n;
}

TEST_F(MainWindowTest, TheTabsShowTheirSheetsWhenClicked) {
    // One horizontal run on sheet 3, from 1000 to 3000 twips at height 1000. It is entered before
    // load() and lies on neither the first sheet nor the first tab, so only the right click can
    // bring it up.
    unitrec& u = session->project.units[1];
    u.type = 12;
    u.sheet = 3;
    u.xstart = 1000, u.ystart = 1000, u.xend = 3000, u.yend = 1000;
    u.endunit = 1;
    session->project.unitcount = 1;
    window->load();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(indexed<QLabel>("Label6", i));
        EXPECT_EQ(indexed<QLabel>("Label6", i)->text().toStdString(), "sheet  " + std::to_string(i + 1));
        EXPECT_FALSE(indexed<QLabel>("Label6", i)->isVisible()); // until the sheet is cleared
    }
    // Leaves the start screen and makes the tabs visible; a simulated click is meant for a widget
    // the user could reach.
    window->sheet().clearscr();
    // Tab indexes count from 0 and sheets from 1, so index 2 is sheet 3.
    QTest::mouseClick(indexed<QLabel>("Label6", 2), Qt::LeftButton);
    EXPECT_EQ(session->window.currentsheet, 3);
    EXPECT_EQ(session->helpcontext, 533);
    // The red marker 60 twips along the run and the blue one at its start.
    EXPECT_GT(pixelsNear(*window, 1060, 1000, qRgb(255, 0, 0)), 0);
    EXPECT_GT(pixelsNear(*window, 1000, 1000, qRgb(0, 0, 255)), 0);
    for (int i = 0; i < 7; ++i) {
        const QColor back = indexed<QLabel>("Label6", i)->palette().color(QPalette::Window);
        // Only the tab of the sheet shown is white; the other six are grey. Checking them in one
        // loop also catches a tab left white from before.
        EXPECT_EQ(back, i == 2 ? QColor(255, 255, 255) : QColor(192, 192, 192)) << i;
    }
    // Sheet 1 holds nothing.
    QTest::mouseClick(indexed<QLabel>("Label6", 0), Qt::LeftButton);
    // The same spot held a blue marker a moment ago, so this shows that changing sheets removes
    // the old drawing.
    EXPECT_EQ(pixelsNear(*window, 1000, 1000, qRgb(0, 0, 255)), 0);
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-sheet.png");
}

TEST_F(MainWindowTest, ClearingTheScreenRemovesTheStartScreenAndKeepsTheDrawing) {
    unitrec& u = session->project.units[1];
    u.type = 12;
    u.sheet = 1;
    u.xstart = 1000, u.ystart = 1000, u.xend = 3000, u.yend = 1000;
    window->load();
    EXPECT_TRUE(window->canvas()->pictureShown());
    // These controls belong to the working screen and stay hidden behind the start picture; the
    // loop after clearscr() expects the same four to be visible.
    for (const char* name : {"Text1", "Label5", "Command5", "Label3"})
        EXPECT_FALSE(child<QWidget>(name)->isVisible()) << name;
    // Drawn while the start picture is still up. The blue marker found after clearscr() shows that
    // clearing takes away the picture and not what was drawn beneath it.
    window->drawing().showxline(1);
    window->sheet().clearscr();
    EXPECT_FALSE(window->canvas()->pictureShown());
    EXPECT_GT(pixelsNear(*window, 1000, 1000, qRgb(0, 0, 255)), 0);
    for (const char* name : {"Text1", "Label5", "Command5", "Label3"})
        EXPECT_TRUE(child<QWidget>(name)->isVisible()) << name;
    EXPECT_TRUE(indexed<QLabel>("Label6", 6)->isVisible());
    EXPECT_FALSE(indexed<QLabel>("Label6", 7)->isVisible()); // the scratch tab

    // Typing a title with a label renames the tab.
    auto* text1 = child<QLineEdit>("Text1");
    // setText() changes the box without a key press, so the renaming has to follow a change of the
    // text and not only typing.
    text1->setText(QStringLiteral("Influent|Inlet works"));
    // The title is stored whole, bar included, under the sheet's number, while tab index 0 of the
    // same sheet shows only the part after the bar.
    EXPECT_EQ(session->project.sysdesc.sheettitle[1].trimmed(), "Influent|Inlet works");
    EXPECT_EQ(indexed<QLabel>("Label6", 0)->text().trimmed(), "Inlet works");
    EXPECT_EQ(indexed<QLabel>("Label6", 7)->text(), "Inlet works");
}

TEST_F(MainWindowTest, ARightPressOnATabOpensTheMapSettingsOfTheSheetShown) {
    window->load();
    window->sheet().clearscr();
    auto* frame = child<QGroupBox>("Frame3");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    // The tab of sheet 5, while sheet 1 is shown: the settings of sheet 1.
    QTest::mousePress(indexed<QLabel>("Label6", 4), Qt::RightButton);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Sheet  1");
    // What the eight boxes show for a sheet whose map has not been set. An empty string stands for
    // a box that is left blank and not filled with a zero.
    const char* const first[] = {"79", "", "", "1000", "36", "", "", "500"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(indexed<QLineEdit>("Text7", i)->text().toStdString(), first[i]) << i;
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(child<QLabel>("Label20")->text(), "height for unit  (m)");
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-frame3.png");

    // The key lands behind the "1000" already in the box and makes it "10005". The value is in the
    // project at once, before the frame is closed.
    QTest::keyClicks(indexed<QLineEdit>("Text7", 3), "5");
    EXPECT_EQ(session->project.sheetMap(1).screenWidth(), 10005);
    QTest::mouseClick(child<QRadioButton>("Option1"), Qt::LeftButton);
    EXPECT_EQ(session->project.sheetMap(1).exactDistances(), 1);
    EXPECT_EQ(session->project.sheetMap(5).xDegrees(), 0); // sheet 5 untouched

    // "close" with an empty active-unit box stores nothing, not even into
    // the blank record.
    std::array<std::uint8_t, unitrec::recordLength> blank{}, after{};
    // Both records are packed into bytes and compared whole, so a change to any stored field of
    // the blank record would show, not just one to the height.
    pack(session->project.units[0], blank);
    child<QLineEdit>("Text8")->setText(QStringLiteral("350"));
    // The active-unit label is still empty here, so the 350 typed above belongs to no unit.
    QTest::mouseClick(child<QPushButton>("Command27"), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    pack(session->project.units[0], after);
    EXPECT_EQ(after, blank);

    // With unit 5 in the box, 350 m is stored as the largest height, 32000 cm.
    indexed<QLabel>("Label2", 0)->setText(QStringLiteral("5"));
    QTest::mousePress(indexed<QLabel>("Label6", 0), Qt::RightButton);
    EXPECT_EQ(child<QLabel>("Label20")->text(), "height for unit 5 (m)");
    EXPECT_EQ(child<QLineEdit>("Text8")->text(), " 0");
    child<QLineEdit>("Text8")->setText(QStringLiteral("350"));
    QTest::mouseClick(child<QPushButton>("Command27"), Qt::LeftButton);
    // Metres are stored as whole centimetres: 350 m would be 35000, which is above the limit of
    // 32000, so the limit is stored instead.
    EXPECT_EQ(session->project.units[5].height, 32000);
}

// The map settings are read whole: a key that leaves a box short of one
// number ("-" on the way to "-5") stores nothing, and "close" names a box
// that holds no one number, or a height single precision holds as 0, keeps
// the frame open and stores no height (once "3.5m" stored 4 and "abc" 0).
TEST_F(MainWindowTest, TheMapSettingsAreReadWholeAndCloseNamesABoxThatHoldsNoNumber) {
    window->load();
    window->sheet().clearscr();
    // Unit 5 is chosen before the frame opens, so that "close" has a unit whose height it could
    // store.
    indexed<QLabel>("Label2", 0)->setText(QStringLiteral("5"));
    QTest::mousePress(indexed<QLabel>("Label6", 0), Qt::RightButton);
    auto* frame = child<QGroupBox>("Frame3");
    ASSERT_TRUE(frame->isVisible());
    // Retypes a box by keys alone: select all, delete, then one key at a time. The box passes
    // through empty and through each partial text, and those intermediate states are what the
    // checks below are about.
    auto retype = [](QLineEdit* box, const std::string& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    };
    QLineEdit* minutes = indexed<QLineEdit>("Text7", 1);
    retype(minutes, "-");
    // A lone minus sign is no number yet, so the setting stays at 0; the next key completes "-5"
    // and is stored.
    EXPECT_EQ(session->project.sheetMap(1).xMinutes(), 0);
    QTest::keyClicks(minutes, "5");
    EXPECT_EQ(session->project.sheetMap(1).xMinutes(), -5);
    retype(minutes, "12abc");
    // "1" and then "12" were stored as they were typed; from "12a" on the text is no number and
    // the last good value remains.
    EXPECT_EQ(session->project.sheetMap(1).xMinutes(), 12); // as far as it was one number
    // 77 is a marker: no text typed below yields it, so finding it afterwards means that nothing
    // was stored.
    session->project.units[5].height = 77;
    // The height box is in order here. The close is refused because of the minutes box, and even
    // then the height must not be written.
    QTest::mouseClick(child<QPushButton>("Command27"), Qt::LeftButton);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text,
              "\"x values, min\": text \"12abc\" is not a number; the height was not stored.");
    EXPECT_EQ(session->project.units[5].height, 77);
    // Repairs the minutes box, so that in the cases below only the height box can stop the close.
    retype(minutes, "12");

    QLineEdit* height = child<QLineEdit>("Text8");
    // The start of each refusal: the box is named by its caption, unit number included, followed
    // by the text as typed.
    const std::string named = "\"height for unit 5 (m)\": text \"";
    struct Case {
        std::string typed;
        std::int16_t stored; // 77: nothing stored
        std::string said;
    };
    // An empty box and "-0" count as 0 and are stored without a message. 3.5 m becomes 350 cm, 320
    // m is exactly the limit of 32000, and 350 m is cut to it without complaint.
    std::vector<Case> cases = {{"0", 0, ""},     {"-0", 0, ""},       {"", 0, ""}, {"3.5", 350, ""},
                               {"320", 32000, ""}, {"350", 32000, ""}, {"3.5m", 77, named + "3.5m\" is not a number"}};
    // The shared lists add texts that are no number and texts whose value is too small for single
    // precision. Both kinds must leave the marker in place but give different reasons.
    for (const std::string& t : tarven::testing::nonumbertexts) cases.push_back({t, 77, named + t + "\" is not a number"});
    for (const auto& t : tarven::testing::toosmalltexts)
        cases.push_back({t.text, 77, named + t.text + "\" " + tarven::testing::toosmallwhy});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        session->project.units[5].height = 77;
        // A refused close leaves the frame open, so the tab is pressed again only after a case
        // that closed it. The height is set to the marker before that.
        if (!frame->isVisible()) QTest::mousePress(indexed<QLabel>("Label6", 0), Qt::RightButton);
        retype(height, c.typed);
        headless.messages.shown.clear();
        QTest::mouseClick(child<QPushButton>("Command27"), Qt::LeftButton);
        EXPECT_EQ(session->project.units[5].height, c.stored);
        // The frame stays open exactly when a message is expected, so the user can correct the box
        // just named.
        EXPECT_EQ(frame->isVisible(), !c.said.empty());
        if (c.said.empty()) {
            // The streamed text is evaluated only if the check fails, and then the list has a
            // first entry to read.
            EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown[0].text;
        } else {
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            EXPECT_EQ(headless.messages.shown[0].text, c.said + "; the height was not stored.");
        }
    }
}

// Tests one run from inside: the replaced calculation steps record what the window shows in the
// middle of it, and a hook on event processing presses the button a second time while the first
// click is still being handled.
TEST_F(MainWindowTest, UpdateRunsTheCalculationWithItsProgressAndStopsOnASecondPress) {
    window->load();
    auto* update = child<QPushButton>("Command5");
    auto* label9 = child<QLabel>("Label9");
    auto* label22 = child<QLabel>("Label22");
    ASSERT_TRUE(update && label9 && label22);
    EXPECT_EQ(update->text(), "Update");
    EXPECT_EQ(update->toolTip(), "Click on this button to update your calculations for the selected compound.");
    EXPECT_EQ(label9->toolTip(), "Indicates progress.");
    // The calculation reports its progress through this pointer, so it has to name the window that
    // was just loaded.
    EXPECT_EQ(session->calcwindow, window.get());

    // No exit: the message, and the button comes back.
    QTest::mouseClick(update, Qt::LeftButton);
    // With no units entered the run stops at its first message. The button must return to
    // "Update", or a later run could not be started.
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Critical Error in Design");
    EXPECT_EQ(update->text(), "Update");
    EXPECT_FALSE(label9->isVisible());

    // One exit unit and two passes; the first pass presses the button again.
    session->project.units[1].type = 46;
    session->project.units[1].endunit = 1;
    session->project.units[1].stat1 = 1;
    session->project.unitcount = 1;
    session->project.generalSettings().stored() = 1;
    // Two passes are asked for so that a stop after the first can be seen: the count of units
    // would be 2 without it.
    session->project.generalSettings().systemPasses() = 2;
    QString duringRun, stepText;
    bool barShown = false;
    // Stands in for a calculation step and copies the captions and visibility while the run is
    // under way; after the run they are already back at rest.
    session->road.steps.wasteflows = [&](Engine&) {
        duringRun = update->text();
        stepText = label9->text();
        barShown = label9->isVisible() && label22->isVisible();
    };
    int units = 0;
    // Called once for the single unit in each pass that runs, so the count equals the number of
    // passes carried out.
    session->road.steps.wasteinflow = [&](Engine&, std::int16_t&, float&, std::int16_t&) { ++units; };
    QString afterPress;
    bool pressed = false;
    headless.events.hook = [&] {
        if (pressed) return;
        // Set before the click, because that click may let events through again and enter the hook
        // a second time; the guard keeps it to one press.
        pressed = true;
        QTest::mouseClick(update, Qt::LeftButton);
        afterPress = update->text();
    };
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(duringRun, "Stop Running [ESC]");
    EXPECT_EQ(stepText, "waste flows");
    EXPECT_TRUE(barShown);
    // The second press only asks for a stop, and the caption says so until the running pass
    // reaches a point where it looks at the request.
    EXPECT_EQ(afterPress, "Please Wait...");
    EXPECT_EQ(units, 1); // the second pass found the stop request
    EXPECT_EQ(update->text(), "Update");
    EXPECT_FALSE(label9->isVisible());
    EXPECT_FALSE(label22->isVisible());
    // The hook refers to locals of this test, while the headless platform lives on until the
    // fixture is destroyed, so it is removed before they go out of scope.
    headless.events.hook = nullptr;
}

TEST(Notice, AgreeRunsTheStartupAndExitRunsNothing) {
    application();
    frmagree notice;
    EXPECT_EQ(notice.windowTitle(), "TARVEN   Initial agreement");
    // These labels carry the number in their object name, unlike the arrays of the main window,
    // which share one name.
    for (int i = 1; i <= 4; ++i) {
        auto* l = notice.findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
        ASSERT_TRUE(l);
        EXPECT_FALSE(l->text().isEmpty());
    }
    // Each callback writes its name here, so one comparison checks which ones ran, in what order
    // and how often.
    std::vector<std::string> calls;
    notice.startup = [&] { calls.push_back("startup"); return true; };
    notice.enableMain = [&] { calls.push_back("enable"); };
    notice.giveTurn = [&] { calls.push_back("turn"); };
    notice.endProgram = [&] { calls.push_back("end"); };
    notice.show();
    QTest::mouseClick(notice.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The order matters: the main window is enabled and given its turn only once the start-up has
    // succeeded.
    EXPECT_EQ(calls, (std::vector<std::string>{"startup", "enable", "turn"}));
    EXPECT_FALSE(notice.isVisible());

    // A start-up that stops does not enable the main window.
    calls.clear();
    notice.startup = [&] { calls.push_back("startup"); return false; };
    notice.agree();
    // A failed start-up calls nothing further, not even the end of the program.
    EXPECT_EQ(calls, (std::vector<std::string>{"startup"}));

    calls.clear();
    notice.show();
    QTest::mouseClick(notice.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    // Exactly one "end": the exit button also hides the notice, and that must not be reported as a
    // second ending.
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(notice.isVisible());

    // Closing the notice by its close box or Escape is "exit": the program
    // ends instead of running on without a window.
    calls.clear();
    // The exit above hid the notice, so it is shown again before it can be closed; the same goes
    // for the Escape test that follows.
    notice.show();
    notice.close();
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(notice.isVisible());
    calls.clear();
    notice.show();
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(notice.isVisible());
}

// Follows one editing session from opening the grid to storing the wastes. The grid's own calls
// count rows and columns from 1, while the calls inherited from QTableWidget count from 0, so both
// kinds of index appear for the same cell.
TEST_F(MainWindowTest, WasteEditingTakesWhatIsTypedIntoTheWastes) {
    testing::TempDir scratch;
    session->databases.appfolder = scratch.folder("app");
    session->databases.workfolder = scratch.folder("work");
    window->load();
    Project& p = session->project;
    p.compounds[1] = session->databases.compounds.master(95);
    p.compounds[2] = session->databases.compounds.master(75);
    // The names go into the list in the order of the project's compound slots, 1 and then 2; the
    // grid is expected to show the compounds in that order.
    session->mainview().list3().append(p.compounds[1].name);
    session->mainview().list3().append(p.compounds[2].name);
    p.wastes[2].name = "second waste";
    p.wastes[2].flow = 4.5f;
    // A field that is not typed into the grid. It is read again at the end to show that storing
    // the wastes keeps what the grid does not edit.
    p.wastes[2].spare = 7.0f;
    p.wastecount = 2;
    showwastes(*session);

    window->activateWindow();
    // The test goes on to type into the grid and its editor line, so it waits until the window is
    // really active and stops if that does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("cmdeditwaste")->trigger();
    auto* grid = child<platform::QtGrid>("Grid1");
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->row(), 7);
    EXPECT_EQ(grid->col(), 1);
    // Header 10 counted from 0 is grid row 11, the row of compound 1; compound 2 follows in row
    // 12, which is used further down.
    EXPECT_EQ(grid->verticalHeaderItem(10)->text().trimmed(), platform::toQString(trimmedName(p.compounds[1])));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "waste  2");
    // The cast picks the base class's item(), which counts from 0: item(6, 1) is row 7, column 2,
    // the flow of waste 2.
    EXPECT_EQ(static_cast<QTableWidget*>(grid)->item(6, 1)->text(), " 4.5"); // row 7, column 2

    // The flow of waste 1, typed on the grid as the user does: every key
    // appends to the cell, the editor line shows it, Enter goes down a row.
    QTest::keyClicks(grid, "12.5");
    EXPECT_EQ(grid->text(7, 1), "12.5");
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), "12.5");
    EXPECT_FALSE(grid->viewport()->findChild<QLineEdit*>()); // no editor inside the cell
    // Enter moves from row 7 to row 8 of the same column, so the Backspace below acts on the new
    // cell and leaves the typed 12.5 alone.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->row(), 8);
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(grid->text(8, 1), "");

    // A block pasted with Shift+Insert, and the cells cleared with Delete.
    headless.clipboard.held = "GAS\t7\r\n3\r\n";
    grid->setCurrentCell(8, 3);
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid->text(8, 3), "GAS");
    EXPECT_EQ(grid->text(8, 4), "7");
    EXPECT_EQ(grid->text(9, 3), "3");
    // The same cell as row 8, column 4, asked in the table's own count, so the display agrees with
    // what text() reports.
    EXPECT_EQ(static_cast<QTableWidget*>(grid)->item(7, 3)->text(), "7");
    grid->setCurrentCell(8, 4);
    // Without Shift or a selection only the current cell is emptied; its neighbour "GAS" remains
    // and is needed for the shift below.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->text(8, 4), "");
    EXPECT_EQ(grid->text(8, 3), "GAS");

    // "Shift waste" moves column 3 to column 5 when Enter is pressed in its box.
    grid->setCurrentCell(8, 3);
    QTest::mouseClick(child<QPushButton>("Command28"), Qt::LeftButton);
    auto* text9 = child<QLineEdit>("Text9");
    ASSERT_TRUE(text9->isVisible());
    EXPECT_TRUE(child<QLabel>("Label21")->isVisible());
    // Selects what the box proposes, so that the 5 replaces it instead of being added to it.
    text9->selectAll();
    QTest::keyClicks(text9, "5");
    QTest::keyClick(text9, Qt::Key_Return);
    EXPECT_FALSE(text9->isVisible());
    EXPECT_EQ(grid->text(8, 5), "GAS");
    EXPECT_EQ(grid->text(8, 3), "");

    // The editor line's Ctrl+X goes up a row and its codes show in Label2(0).
    grid->setCurrentCell(9, 5);
    auto* text2 = child<QLineEdit>("Text2");
    QTest::keyClick(text2, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), 8);
    // Ctrl+X has the control code 24, X being the 24th letter; the label shows the code of the
    // key, not the letter.
    EXPECT_EQ(indexed<QLabel>("Label2", 0)->text(), "24");

    // The concentration of compound 2 in waste 2, typed into the editor line.
    grid->setCurrentCell(12, 2);
    ASSERT_TRUE(text2->isVisible());
    text2->clear();
    QTest::keyClicks(text2, "0.25");
    // Typing in the editor line reaches the current cell at once, without Enter.
    EXPECT_EQ(grid->text(12, 2), "0.25");

    QApplication::processEvents();
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/waste-grid.png");

    // Ends the editing: the grid is hidden and its cells are written to the project. Until now the
    // test has looked at cells only, not at stored wastes.
    QTest::mouseClick(child<QPushButton>("Command6"), Qt::LeftButton);
    EXPECT_FALSE(grid->isVisible());
    // Storing sets the count to 100 although two wastes were entered, so this number does not tell
    // how many wastes are in use.
    EXPECT_EQ(p.wastecount, 100);
    EXPECT_FLOAT_EQ(p.wastes[1].flow, 12.5f);
    EXPECT_FLOAT_EQ(p.wastes[2].conc[2], 0.25f);
    EXPECT_FLOAT_EQ(p.wastes[2].flow, 4.5f);
    EXPECT_FLOAT_EQ(p.wastes[2].spare, 7.0f);
    // Changed wastes make the earlier results outdated, so the project is marked for a new
    // calculation.
    EXPECT_EQ(p.needupdate, 1);
    EXPECT_EQ(indexed<QLabel>("Label2", 1)->text(), " 2");

    // The waste list names the wastes; a click gives the selected unit its inlet.
    p.units[4] = unitrec{};
    p.units[4].type = 3;
    // A click in the list acts on the selected unit, so one has to be chosen before the list is
    // opened.
    session->window.selectedunit = 4;
    wasteinletbutton(*session, 1);
    auto* list2 = child<QListWidget>("List2");
    EXPECT_TRUE(list2->isVisible());
    EXPECT_EQ(list2->item(1)->text(), "waste  2 second waste        ");
    // The rows of a Qt item view are drawn on its viewport and visualItemRect() uses its
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(1)).center());
    // Row 1 counted from 0 is waste 2, and it is the waste number that is stored in the unit.
    EXPECT_EQ(p.units[4].waste2, 2);
    EXPECT_FALSE(list2->isVisible());
}

TEST_F(MainWindowTest, TheFileMenuSavesAndLoadsAndTheBackupFollowsItsCheckMark) {
    testing::TempDir scratch;
    startwithoneunit(scratch);

    // The replies are queued before the menu is used, because the headless dialogs cannot wait for
    // a user: one file name for the save and one for the load.
    headless.files.answers = {scratch.file("work/plant.wwd"), scratch.file("work/plant.wwd")};
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::No};
    action("cmdsave")->trigger();
    EXPECT_EQ(child<QLabel>("Label8")->text(), platform::toQString("Project " + scratch.file("work/plant")));
    // Changed in memory only, so the old name can come back only from the file.
    session->project.units[1].name = "changed";
    action("cmdload")->trigger();
    EXPECT_EQ(session->project.units[1].name.trimmed(), "first unit");
    // The blank at the end makes sure that the project name stops there and is followed by more,
    // namely the file's time; after the save the caption was the bare name.
    EXPECT_TRUE(child<QLabel>("Label8")->text().startsWith(platform::toQString("Project " + scratch.file("work/plant") + " ")));
    // The whole caption shows, the file's time at its end included, however
    // long the scratch folder's path is.
    {
        QLabel* caption = child<QLabel>("Label8");
        // Measured with the label's own font: if the label were narrower than its text, the end of
        // the caption would be cut off.
        EXPECT_GE(caption->width(), QFontMetrics(caption->font()).horizontalAdvance(caption->text()));
    }

    // The recent list shows the project.
    QAction* recent = nullptr;
    // The entries of the recent list share one object name, so the first is picked by its index
    // property.
    for (QAction* a : window->menuBar()->findChildren<QAction*>("cmdlastfile"))
        if (a->property("index").toInt() == 0) recent = a;
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->text(), platform::pathToQString(scratch.file("work/plant.wwd")));

    auto* undo = child<QPushButton>("Command16");
    EXPECT_FALSE(undo->isVisible());
    action("cmdenableundo")->trigger();
    EXPECT_TRUE(action("cmdenableundo")->isChecked());
    EXPECT_TRUE(undo->isVisible());
    EXPECT_TRUE(undo->toolTip().startsWith("backup saved ")); // the load's backup
    // The timer that writes backups runs only while the entry is checked; the second trigger below
    // has to stop it and hide the button again.
    EXPECT_TRUE(window->findChild<QTimer*>("Timer1")->isActive());
    action("cmdenableundo")->trigger();
    EXPECT_FALSE(undo->isVisible());
    EXPECT_FALSE(window->findChild<QTimer*>("Timer1")->isActive());
}

// Every file of the set `base` (plant.wwd, plant.www, ...) with its bytes.
std::map<std::string, std::string> setfiles(const std::string& folder, const std::string& base) {
    // A sorted map makes two snapshots comparable with ==: it compares names and contents and does
    // not depend on the order in which the folder lists its files.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 tests the start of the name only. With the dot
        // added, "plant" takes plant.wwd but not plant2.wwd.
        if (name.rfind(base + ".", 0) != 0) continue;
        // Binary mode keeps the bytes as they are; otherwise some systems would translate line
        // ends and hide a difference.
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST_F(MainWindowTest, UndoRestoresTheBackupIntoTheProjectThatKeepsItsNameAndTheBackupStaysAsItWas) {
    testing::TempDir scratch;
    startwithoneunit(scratch);
    const std::string work = scratch.folder("work");
    headless.files.answers = {work + "plant.wwd", work + "plant.wwd"};
    headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
    action("cmdsave")->trigger();
    action("cmdload")->trigger(); // the load writes the timed backup of "first unit"
    // Taken after the load, when the caption carries the file's time, and compared again after the
    // undo.
    const QString caption = child<QLabel>("Label8")->text();
    ASSERT_TRUE(caption.startsWith(platform::toQString("Project " + work + "plant ")));
    const auto backup = setfiles(work, "Timedbackup");
    // Without this check two empty snapshots would compare equal below and the test would pass
    // without any backup.
    ASSERT_FALSE(backup.empty());

    session->project.units[1].name = "changed";
    // Makes the undo button visible, so that it can be clicked below.
    action("cmdenableundo")->trigger();
    headless.messages.answers = {platform::Answer::No};
    QTest::mouseClick(child<QPushButton>("Command16"), Qt::LeftButton);
    EXPECT_EQ(session->project.units[1].name.trimmed(), "first unit");
    // The contents came from the backup set, but the project must not take over that set's name,
    // or the next save would go into the backup.
    EXPECT_EQ(child<QLabel>("Label8")->text(), caption);
    EXPECT_EQ(setfiles(work, "Timedbackup"), backup) << "the undo wrote over the backup";

    // The next save proposes the project's own name and writes its own set.
    session->project.units[1].name = "after undo";
    const auto before = setfiles(work, "plant");
    // Emptied so that the one entry expected below is the question of this save.
    headless.files.asked.clear();
    headless.files.answers = {work + "plant.wwd"};
    headless.messages.answers = {platform::Answer::Ok};
    action("cmdsave")->trigger();
    ASSERT_EQ(headless.files.asked.size(), 1u);
    EXPECT_EQ(headless.files.asked[0].initialName, work + "plant.wwd");
    // Together with the next line this shows where the save went: the project's own set changed
    // and the backup set did not.
    EXPECT_NE(setfiles(work, "plant"), before);
    EXPECT_EQ(setfiles(work, "Timedbackup"), backup);
    auto saved = std::make_unique<Project>();
    int compounds = 0;
    // Reads the set back from disk into a separate project, so the check does not rest on what the
    // session holds in memory. An empty result means success.
    ASSERT_FALSE(readprojectset(work + "plant.wwd", *saved, compounds, session->setfiles));
    EXPECT_EQ(saved->units[1].name.trimmed(), "after undo");
}

TEST_F(MainWindowTest, ASaveOverAWriteProtectedFileNamesItAndKeepsTheSavedProject) {
    testing::TempDir scratch;
    startwithoneunit(scratch);
    const std::string wwd = scratch.file("work/plant.wwd");
    headless.files.answers = {wwd};
    headless.messages.answers = {platform::Answer::Ok};
    action("cmdsave")->trigger();
    const QString caption = child<QLabel>("Label8")->text();

    // Replaces the permissions of one file of the set by read-only for its owner; the rest of the
    // set could still be written.
    std::filesystem::permissions(scratch.file("work/plant.wwt"), std::filesystem::perms::owner_read);
    session->project.units[1].name = "changed";
    headless.files.answers = {wwd};
    headless.messages.answers = {platform::Answer::Ok};
    // Drops the messages of the first save, so that only those of the refused one are searched.
    headless.messages.shown.clear();
    action("cmdsave")->trigger();
    EXPECT_EQ(child<QLabel>("Label8")->text(), caption);
    bool named = false;
    // Reason and path must stand in the same message; two messages with one half each would not
    // tell the user which file is meant.
    for (const auto& m : headless.messages.shown)
        named = named || (m.text.find("write-protected") != std::string::npos &&
                          m.text.find(scratch.file("work/plant.wwt")) != std::string::npos);
    EXPECT_TRUE(named);
    Project saved;
    int compounds = 0;
    // The refused save must leave a complete set behind: it can still be read, and it holds the
    // name from the first save.
    ASSERT_FALSE(readprojectset(wwd, saved, compounds));
    EXPECT_EQ(saved.units[1].name.trimmed(), "first unit");
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// Pure arithmetic on the layout functions, so it needs neither a window nor an application and can
// try screens the machine does not have.
TEST(MainWindowLayout, TheUnmaximisedWindowFillsMostOfEveryScreenWithoutPassingIt) {
    struct Screen {
        double width, height, dpi;
    } screens[] = {{1280, 1024, 96},  {1920, 1080, 96},  {3840, 2160, 96},
                   {1280, 1024, 192}, {1920, 1080, 192}, {3840, 2160, 192}};
    for (const auto& s : screens) {
        // Pixels for one twip: an inch has 1440 twips, so 96 dpi gives 1/15 and 192 dpi gives
        // 1/7.5, each then multiplied by the layout's own factor for this screen.
        const double k = s.dpi / 1440.0 * frmcolls::layoutScaleFor(s.width, s.height, s.dpi);
        // The window: its extent in twips and the frame the window system adds.
        const double w = frmcolls::windowWidthTwips() * k + platform::windowFramePixels;
        const double h = frmcolls::windowHeightTwips() * k + platform::windowFramePixels;
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(s.dpi);
        EXPECT_LE(w, s.width) << what;
        EXPECT_LE(h, s.height) << what;
        // One direction is enough: both extents are scaled by the same factor, so on a screen of
        // another shape only one can come near the edge. For 1920 by 1080 that means at least 1536
        // wide or 864 high.
        EXPECT_TRUE(w >= 0.8 * s.width || h >= 0.8 * s.height) << what << ": " << w << " x " << h;
        // At 15 twips to the pixel the window would cover half of the smallest screen.
        EXPECT_GT(k, 1.0 / 15.0) << what;
    }
}

} // namespace
} // namespace tarven::app
