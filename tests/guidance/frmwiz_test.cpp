// The help-note window as a user works it: buttons, Page Up and Page Down,
// the text effects on a selection, saving and opening formatted pages.
#include "guidance/ui/frmwiz.h"
#include "notefixture.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "guidance/notefile.h"
#include "platform/headless.h"
#include "platform/qt/twips.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <cstdlib>

using namespace tarven;
using namespace tarven::guidance;
using tarven::guidance::ui::FrmWiz;
using tarven::platform::twipsToPixels;
using tarven::testing::noCodes;
using tarven::testing::noteFile;
using tarven::testing::threePageNote;

namespace {

// Gives each test its own session on a headless platform, with data and work folders in a
// temporary directory and a three-page calc.note to open. Tests press the window's buttons and
// effect labels, then compare the text box, the page state in session.helpnotes and the recorded
// help requests and messages. Since the session is built from the headless platform, headless must
// stay declared before it.
class NoteWindow : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        session.databases.datafolder = dir.folder("data");
        session.databases.workfolder = dir.folder("work");
        // The note has to be on disk before show() is called, because the topic "calc" is read
        // from the data folder.
        dir.write("data/calc.note", threePageNote());
    }
    // Tests that press EXIT have already lost the window; the pointer is then null and the delete
    // does nothing.
    void TearDown() override { delete window.data(); }

    FrmWiz* show(const std::string& topic = "calc") {
        FrmWiz* w = FrmWiz::shownote(window, session, topic);
        // A null result is passed on for the test to judge. Otherwise the wait lets the window
        // appear on screen, so that sizes set on showing are in place before they are measured.
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    template <class T>
    T* child(const char* name, int index = -1) {
        return tarven::testing::control<T>(window, name, index);
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    QTextEdit* box() { return child<QTextEdit>("RichTextBox1"); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The effects are labels clicked like buttons. As the tests use them, 0 is bold, 1 underline,
    // 2 larger, 3 bullets, 4 italic, 6 smaller, 8 blue and 11 clears them all.
    void effect(int index) { QTest::mouseClick(child<QLabel>("Label1", index), Qt::LeftButton); }
    // Selects characters from..to of the box.
    void select(int from, int to) {
        // textCursor() returns a copy, so the selection only takes effect once the cursor is set
        // back on the box. The character at position to is not included: 0 to 5 covers characters
        // 0 through 4.
        QTextCursor c = box()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }
    QTextCharFormat formatAt(int position) {
        QTextCursor c(box()->document());
        // charFormat() describes the character before the cursor, hence the step of one:
        // formatAt(2) puts the cursor at 3 and reads the third character.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    void grab(const char* name) { tarven::testing::grabWindow(window, name); }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    // Becomes null by itself when the window is destroyed, which is how the tests see that EXIT
    // closed it.
    QPointer<FrmWiz> window;
};

} // namespace

TEST_F(NoteWindow, ShowsTheFirstPageOnTopOfTheOtherWindows) {
    FrmWiz* w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Step  1 of 3"));
    EXPECT_EQ(child<QLabel>("Label4")->text().toStdString(), "file " + dir.path() + "data/calc.note");
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("The first page of the note."));
    EXPECT_FALSE(button("Command2")->isVisible()) << "no Back on page 1";
    EXPECT_FALSE(button("Command6")->isVisible());
    EXPECT_EQ(button("Command1")->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(child<QLabel>("Label2")->text(), QStringLiteral("You may move this window if it is in the way."));
    // Activated, the window ends 500 twips under the page buttons (less its
    // title bar): the editor's controls stay below the visible area.
    EXPECT_EQ(w->height(), twipsToPixels(3120 + 375 + 500 - platform::frameTwips));
    // Goes through the same pixel and twip conversions as a layout counted in twips, so that
    // rounding does not spoil an exact comparison.
    EXPECT_EQ(box()->width(), twipsToPixels(platform::pixelsToTwips(w->width()) - 350));
    const QLabel* notice = child<QLabel>("Label2");
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), notice->width());
    EXPECT_LE(notice->geometry().right(), w->width());
    // Command4 exists from the start but lies below the window's lower edge until the window is
    // made taller.
    EXPECT_GT(button("Command4")->y(), w->height());
    grab("frmwiz-page1");
}

TEST_F(NoteWindow, NextAndBackTurnThePages) {
    show();
    click("Command1");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  2 of 3"));
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("The second page, withits help."));
    EXPECT_TRUE(button("Command2")->isVisible());
    EXPECT_TRUE(button("Command6")->isVisible());
    click("Command6");
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 528);
    click("Command1");
    EXPECT_EQ(button("Command1")->text(), QStringLiteral("EXIT"));
    click("Command2");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  2 of 3"));
    click("Command2");
    click("Command2");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  1 of 3")) << "Back on page 1 stays";
    // From page 1 two presses reach page 3, where the same button reads EXIT, so the third press
    // closes the window.
    click("Command1");
    click("Command1");
    click("Command1"); // EXIT
    // The window goes away through the event loop, so pending events are run before the pointer is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(session.helpnotes.notepageno, 0);
}

TEST_F(NoteWindow, NextOnPageTwentyCloses) {
    std::vector<std::string> pages;
    for (int i = 1; i <= 20; ++i) pages.push_back("<p>page number " + std::to_string(i) + "</p>");
    dir.write("data/long.note", noteFile(pages, noCodes(20)));
    show("long");
    // Jumps straight to page 20 instead of pressing Next nineteen times; showit() then redraws the
    // window from the page number in the session.
    session.helpnotes.notepageno = 20;
    window->showit();
    EXPECT_EQ(button("Command1")->text(), QStringLiteral("EXIT"));
    click("Command1");
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

TEST_F(NoteWindow, PageKeysWithoutShiftControlOrAltTurnPages) {
    show();
    QTest::keyClick(box(), Qt::Key_PageDown);
    EXPECT_EQ(session.helpnotes.notepageno, 2);
    // Page 2 of 3 still has a page after it, so a turn wrongly made by one of these three keys
    // would show up as page 3.
    QTest::keyClick(box(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(box(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(session.helpnotes.notepageno, 2);
    QTest::keyClick(box(), Qt::Key_PageUp);
    EXPECT_EQ(session.helpnotes.notepageno, 1);
}

TEST_F(NoteWindow, EditsStayWithTheirPage) {
    show();
    // Changes only the box. Turning the page must store this text and turning back must fetch it,
    // or the words from the file would return.
    box()->setHtml(QStringLiteral("<p>my own words on page one</p>"));
    click("Command1");
    click("Command2");
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("my own words on page one"));
    // Pages are numbered from 1, so index 1 is the first page. A line break in the stored text
    // would split the page over several lines.
    EXPECT_EQ(session.helpnotes.notepages[1].text.find('\n'), std::string::npos) << "a page is one line";
}

TEST_F(NoteWindow, EndPageShowsTheEndAndTheContentsButton) {
    // The second page is blank and carries the END code, so it does not count as a page: the title
    // below reads "Step  2 of 1".
    dir.write("data/ends.note", noteFile({"<p>a page worth reading</p>", "  "}, {"{{}}", "{{END}}"}));
    show("ends");
    // The end page lies past the last page, where only the program goes.
    session.helpnotes.notepageno = 2;
    window->showit();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  2 of 1"));
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("end of help notes."));
    EXPECT_FALSE(button("Command1")->isVisible());
    EXPECT_TRUE(button("Command6")->isVisible());
    click("Command6");
    ASSERT_EQ(headless.help.requests.size(), 1u);
    // On the end page the help button asks for the help contents instead of a numbered context.
    EXPECT_TRUE(headless.help.requests[0].finder);
}

TEST_F(NoteWindow, BoldAndUnderlineOnAPartlyFormattedSelection) {
    show();
    box()->setPlainText(QStringLiteral("abcdefghij"));
    select(0, 5);
    effect(0); // none bold: bold
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    // Characters 3 and 4 are bold and 5 to 7 are not. Bold is removed as soon as part of the
    // selection has it, so all five end up plain while 0 to 2 stay bold.
    select(3, 8); // part bold
    effect(0);
    for (int p = 3; p < 8; ++p) EXPECT_NE(formatAt(p).fontWeight(), QFont::Bold) << p;
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold) << "outside the selection";

    select(0, 4);
    effect(1);
    EXPECT_TRUE(formatAt(2).fontUnderline());
    // Underline goes the other way from bold: characters 2 and 3 have it and 4 to 6 do not, and
    // the first click underlines them all. Only a fully underlined selection loses it.
    select(2, 7); // part underlined: underlined
    effect(1);
    for (int p = 2; p < 7; ++p) EXPECT_TRUE(formatAt(p).fontUnderline()) << p;
    effect(1); // all underlined: not underlined
    for (int p = 2; p < 7; ++p) EXPECT_FALSE(formatAt(p).fontUnderline()) << p;

    select(0, 3);
    effect(4);
    EXPECT_TRUE(formatAt(1).fontItalic());
    effect(8);
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(0, 0, 255));
}

TEST_F(NoteWindow, FontSizeStepsAndItsFloor) {
    show();
    box()->setPlainText(QStringLiteral("sized text"));
    select(0, 5);
    effect(2);
    EXPECT_DOUBLE_EQ(formatAt(1).fontPointSize(), 9);
    EXPECT_EQ(child<QLabel>("Label1", 2)->text(), QStringLiteral("Larger  9"));
    QTextCharFormat four;
    four.setFontPointSize(4);
    // Sets the size directly on the selection, bypassing the effect labels, so the Smaller caption
    // still carries no number when it is clicked at the floor.
    box()->mergeCurrentCharFormat(four);
    effect(6);
    EXPECT_DOUBLE_EQ(formatAt(1).fontPointSize(), 4) << "Smaller at 4 does nothing";
    EXPECT_EQ(child<QLabel>("Label1", 6)->text(), QStringLiteral("Smaller"));
    // One step up to 5 and one down again: 4 can be reached by clicking, and the caption then
    // shows the new size.
    effect(2);
    effect(6);
    EXPECT_DOUBLE_EQ(formatAt(1).fontPointSize(), 4);
    EXPECT_EQ(child<QLabel>("Label1", 6)->text(), QStringLiteral("Smaller  4"));
}

TEST_F(NoteWindow, BulletsIndentAndClearingEveryEffect) {
    show();
    box()->setPlainText(QStringLiteral("first line\nsecond line"));
    // The first line takes positions 0 to 9 and the second starts at 11, so the selection ends
    // four characters into the second line. Both lines must get a bullet although the second is
    // only partly selected.
    select(0, 15);
    effect(3);
    EXPECT_NE(box()->document()->firstBlock().textList(), nullptr);
    EXPECT_NE(box()->document()->lastBlock().textList(), nullptr);
    // Piles further effects on the same selection, so that the single click on 11 has bullets,
    // indent, character styles, colour and size to undo at once.
    effect(5);
    effect(0);
    effect(1);
    effect(4);
    effect(7);
    effect(2);
    effect(11);
    // Lists and indents belong to whole lines, so each block is checked, while the character
    // format is sampled at one position afterwards.
    for (QTextBlock b = box()->document()->firstBlock(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.textList(), nullptr);
        EXPECT_EQ(b.blockFormat().indent(), 0);
    }
    const QTextCharFormat f = formatAt(2);
    EXPECT_NE(f.fontWeight(), QFont::Bold);
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_FALSE(f.fontItalic());
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 8);
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 0));
}

TEST_F(NoteWindow, FormattedPagesComeBackFromSaveAndOpen) {
    show();
    box()->setPlainText(QStringLiteral("Bold words\nA red bullet\nline one"));
    select(0, 4);
    effect(0);
    // "A red bullet" begins at 11, after ten letters and a line break, and is 12 characters long,
    // so 11 to 23 selects exactly that line.
    select(11, 23);
    effect(7);
    effect(3);
    QTextCursor c = box()->textCursor();
    c.movePosition(QTextCursor::End);
    // A line separator breaks the line without starting a new paragraph. It must come back as a
    // tag within the same paragraph, not as a second one.
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("line two"));
    const std::string page1 = window->boxText();
    click("Command1");
    box()->setHtml(QStringLiteral("<p><i>second</i> page with <u>underlining</u></p>"));
    // Page 2 is never turned before saving, so the save has to take the text from the box as well
    // as the page stored earlier.
    const std::string page2 = window->boxText();

    const std::string file = dir.path() + "work/formatted.note";
    headless.files.answers.push_back(file);
    click("Command4");
    EXPECT_EQ(child<QLabel>("Label4")->text().toStdString(), file);

    // Wipes the notes in memory, so that the pages compared below can only have come from the
    // file.
    session.helpnotes = HelpNoteState{};
    headless.files.answers.push_back(file);
    click("Command3");
    EXPECT_EQ(session.helpnotes.notepageno, 1);
    EXPECT_EQ(session.helpnotes.notepages[1].text, page1);
    EXPECT_EQ(session.helpnotes.notepages[2].text, page2);
    EXPECT_EQ(window->boxText(), page1) << "the page shown again is the page saved";
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("Bold words\nA red bullet\nline one\nline two"));
    EXPECT_NE(page1.find("line one<br />line two"), std::string::npos) << "the line break is a tag";
}

TEST_F(NoteWindow, ResizingShowsTheEditorUpToTheEffects) {
    FrmWiz* w = show();
    w->resize(twipsToPixels(4000), twipsToPixels(7000));
    // The 7000 twips asked for are cut to the height at which the effect labels are fully shown;
    // the smaller request of 4500 at the end is kept as it is.
    EXPECT_EQ(w->height(), twipsToPixels(5040 + 700 - platform::frameTwips));
    const double width = platform::pixelsToTwips(w->width());
    EXPECT_EQ(box()->width(), twipsToPixels(width - 350));
    // The Next button keeps its distance from the right edge, so it moves with the window's width.
    EXPECT_EQ(button("Command1")->x(), twipsToPixels(width - 1440));
    const QLabel* clearAll = child<QLabel>("Label1", 11);
    EXPECT_LE(clearAll->geometry().bottom(), w->height());
    EXPECT_GT(child<QLineEdit>("Text2")->y(), w->height()) << "the page code stays below";
    for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("Label1"))) {
        // The caption's line lies within the window (the tall "larger" label reaches past it).
        EXPECT_LE(l->x() + l->width(), w->width()) << l->text().toStdString();
        EXPECT_LE(l->y() + l->fontMetrics().height(), w->height()) << l->text().toStdString();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    }
    grab("frmwiz-editor");
    w->resize(twipsToPixels(3270), twipsToPixels(4500));
    EXPECT_EQ(w->height(), twipsToPixels(4500));
}

TEST_F(NoteWindow, NoteThatCannotBeOpenedChangesNoWindow) {
    show();
    // Moves off page 1 first: had the failed call reloaded or reset the window, the title would be
    // back at step 1.
    click("Command1");
    EXPECT_EQ(FrmWiz::shownote(window, session, "nothing"), window.data());
    EXPECT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  2 of 3"));
}

TEST_F(NoteWindow, UserNotesOpenTheChosenNoteAndCancelChangesNothing) {
    // No file answer has been queued, which stands for a cancelled dialog: the result is null and
    // no window is made.
    EXPECT_EQ(FrmWiz::usernotes(window, session), nullptr);
    EXPECT_TRUE(window.isNull());
    dir.write("work/user1.note", noteFile({"<p>my notes on this plant</p>"}, noCodes(20)));
    headless.files.answers.push_back(dir.path() + "work/user1.note");
    ASSERT_NE(FrmWiz::usernotes(window, session), nullptr);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("my notes on this plant"));
    // The note has a single page, so its first page is also its last and the Next button already
    // reads EXIT.
    EXPECT_EQ(button("Command1")->text(), QStringLiteral("EXIT"));
}

TEST_F(NoteWindow, ShippedNotesShowFormattedPages) {
    // Points the session at the data folder of the build instead of the temporary one, and has to
    // be set before the topic is opened.
    session.databases.datafolder = TARVEN_BUILD_DATA_DIR;
    ASSERT_NE(show("new"), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Step  1 of 3"));
    EXPECT_TRUE(box()->toPlainText().startsWith(QStringLiteral("A new project\n")));
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold) << "the heading is bold";
    EXPECT_TRUE(button("Command6")->isVisible()) << "page 1 names a help context";
    grab("frmwiz-shipped-new");
    click("Command6");
    EXPECT_EQ(headless.help.requests.back().context, 511);
}
