// Opening help notes by topic, the user-note opener, the shipped notes and
// the note window's commands on the page slots, without the window.
#include "guidance/helpnotes.h"
#include "guidance/notefile.h"
#include "notefixture.h"
#include "support/tempdir.h"

#include "platform/headless.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarven;
using namespace tarven::guidance;
using tarven::testing::noCodes;
using tarven::testing::noteFile;
using tarven::testing::readFile;
using tarven::testing::threePageNote;

namespace {

// Gives each case a temporary folder with "data" and "work" in it, and a session on a headless
// platform. The cases write note files there, queue the answers of the file dialog, call the
// opener or the editor, and then check session.helpnotes and the messages, dialogs and help
// requests the platform recorded. With no answer queued, a file dialog counts as cancelled. The
// headless platform is declared before the session because the session is built from it.
class Notes : public ::testing::Test {
protected:
    void SetUp() override {
        session.databases.datafolder = dir.folder("data");
        session.databases.workfolder = dir.folder("work");
    }
    const NotePage& page(int i) { return session.helpnotes.notepages[static_cast<std::size_t>(i)]; }
    // Returned by reference so a case can set the element as well as read it. It is 43 after
    // chooseusernote and 44 once shownote has opened a note.
    double& pathMode() { return session.calc.parmlist[notePathElement]; }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
};

} // namespace

TEST_F(Notes, TopicOpensItsNoteInTheDataFolder) {
    dir.write("data/calc.note", threePageNote());
    // Set to a page other than 1, so the check below proves that opening goes back to the first
    // page.
    session.helpnotes.notepageno = 3;
    const auto opened = shownote(session, "calc");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->caption, "Help notes for calc");
    EXPECT_EQ(opened->filelabel, "file " + dir.path() + "data/calc.note");
    EXPECT_FALSE(opened->helptable);
    EXPECT_EQ(session.helpnotes.notepageno, 1);
    EXPECT_EQ(pagecount(session.helpnotes), 3);
    EXPECT_EQ(page(2).code, "{{528}}");
    EXPECT_DOUBLE_EQ(pathMode(), 44);
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(Notes, TopicWithoutANoteReadsItsHelpTable) {
    // Only the .hlp file exists for this topic, so shownote has to fall back to it; the three
    // records become pages 1 to 3.
    dir.write("data/spill.hlp", "\"<p>one</p>\",\"\",\"\",\"{{}}\"\r\n\"<p>two</p>\",\"\",\"\",\"{{5}}\"\r\n"
                                "\"<p>three</p>\",\"\",\"\",\"{{}}\"\r\n");
    const auto opened = shownote(session, "spill");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->helptable);
    EXPECT_EQ(opened->filelabel, "file " + dir.path() + "data/spill.hlp");
    EXPECT_EQ(pagecount(session.helpnotes), 3);
    EXPECT_EQ(page(2).code, "{{5}}");
}

TEST_F(Notes, TopicWithNeitherFileSaysWhichPathItTried) {
    dir.write("data/calc.note", threePageNote());
    // A note is opened first so that there is something in memory for the failed topic to leave
    // alone.
    ASSERT_TRUE(shownote(session, "calc"));
    EXPECT_FALSE(shownote(session, "nothing"));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    // The path named is that of the .hlp file, the second of the two tried; 2 is the system's
    // error number for a missing file.
    EXPECT_EQ(headless.messages.shown[0].text,
              "problem.  2  No such file or directory  " + dir.path() + "data/nothing.hlp");
    EXPECT_EQ(pagecount(session.helpnotes), 3) << "the note in memory stays";
    EXPECT_EQ(page(2).code, "{{528}}");
}

TEST_F(Notes, UserNoteOpensByItsFullPath) {
    dir.write("work/user mine.note", threePageNote());
    // Queues the path the file dialog will answer with. The blank in the name checks that the path
    // is taken whole.
    headless.files.answers.push_back(dir.path() + "work/user mine.note");
    const auto path = chooseusernote(session);
    ASSERT_TRUE(path);
    EXPECT_DOUBLE_EQ(pathMode(), 43);
    const platform::FileDialogRequest& asked = headless.files.asked.at(0);
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.initialFolder, dir.path() + "work/");
    EXPECT_EQ(asked.initialName, "user*.note");
    EXPECT_EQ(asked.defaultExtension, "note");
    // The full path goes in where a topic name would; the label below shows that neither the data
    // folder nor a second extension is added to it.
    const auto opened = shownote(session, *path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->filelabel, "file " + dir.path() + "work/user mine.note");
    EXPECT_DOUBLE_EQ(pathMode(), 44);
    // The next topic is a name in the data folder again.
    dir.write("data/hints.note", noteFile({"<p>a hint worth reading</p>"}, noCodes(20)));
    EXPECT_TRUE(shownote(session, "hints"));
}

TEST_F(Notes, CancelledUserNoteChangesNothing) {
    // 7 is neither 43 nor 44, so a write of either mode by the cancelled opener would be seen.
    pathMode() = 7;
    EXPECT_FALSE(chooseusernote(session));
    EXPECT_DOUBLE_EQ(pathMode(), 7);
}

TEST_F(Notes, EveryShippedTopicOpensFromTheDataFolder) {
    session.databases.datafolder = TARVEN_BUILD_DATA_DIR;
    for (const char* topic : noteTopics) {
        // Reading a note leaves slots it does not reach as they were, so without this reset the
        // pages or codes of the previous topic could satisfy the checks.
        session.helpnotes = HelpNoteState{};
        const auto opened = shownote(session, topic);
        ASSERT_TRUE(opened) << topic;
        EXPECT_FALSE(opened->helptable) << topic;
        const int pages = pagecount(session.helpnotes);
        EXPECT_GE(pages, 1) << topic;
        EXPECT_LE(pages, 3) << topic;
        // All 20 slots need a closed code, also those past the last page; the texts are checked
        // only up to the page count.
        for (int p = 1; p <= 20; ++p) {
            const std::string& code = page(p).code;
            EXPECT_TRUE(code.starts_with("{{") && code.ends_with("}}")) << topic << " page " << p << ": " << code;
        }
        for (int p = 1; p <= pages; ++p) EXPECT_TRUE(page(p).text.starts_with("<p>")) << topic << " page " << p;
    }
    // Has to come before the failed open below, because a topic with no file shows a message.
    EXPECT_TRUE(headless.messages.shown.empty());
    // The name's case matters.
    EXPECT_FALSE(shownote(session, "report"));
}

TEST_F(Notes, NextAndBackKeepTheEditsOfThePageShown) {
    dir.write("data/calc.note", threePageNote());
    ASSERT_TRUE(shownote(session, "calc"));
    NoteEditor editor(session);
    // The text passed in is what the window shows: next stores it in the page being left, here
    // page 1, and then moves on.
    EXPECT_TRUE(editor.next("<p>edited page one</p>"));
    EXPECT_EQ(session.helpnotes.notepageno, 2);
    EXPECT_EQ(page(1).text, "<p>edited page one</p>");
    editor.back("<p>edited page two</p>");
    EXPECT_EQ(session.helpnotes.notepageno, 1);
    editor.back("<p>page one again</p>");
    EXPECT_EQ(session.helpnotes.notepageno, 1) << "Back on page 1 stays";
    // Handing back the stored text stands for leaving a page without an edit. From here the page
    // number goes 1, 2, 3.
    EXPECT_TRUE(editor.next(page(1).text));
    EXPECT_TRUE(editor.next(page(2).text));
    EXPECT_FALSE(editor.next(page(3).text)) << "past the last page";
    // Going on from the last page returns false and leaves page number 0, which tells that no page
    // is shown any more.
    EXPECT_EQ(session.helpnotes.notepageno, 0);
}

TEST_F(Notes, ClearEmptiesThePageAndItsCode) {
    dir.write("data/calc.note", threePageNote());
    ASSERT_TRUE(shownote(session, "calc"));
    NoteEditor editor(session);
    // The editor has no page number of its own: clear and setcode act on the page that notepageno
    // names, so setting it here is enough to aim them at page 2.
    session.helpnotes.notepageno = 2;
    session.helpnotes.notepages[2].text2 = "x";
    editor.clear();
    EXPECT_EQ(page(2).text, "");
    EXPECT_EQ(page(2).text2, "");
    EXPECT_EQ(page(2).code, "");
    editor.setcode("{{77}}");
    EXPECT_EQ(page(2).code, "{{77}}");
}

TEST_F(Notes, HelpOpensTheContextBetweenTheBraces) {
    NoteEditor editor(session);
    editor.help("{{528}}");
    editor.help("{{END}}");
    editor.help("{{}}");
    editor.help("{{");
    // Four calls give three requests: "{{" is too short to hold a code between braces and opens
    // nothing.
    ASSERT_EQ(headless.help.requests.size(), 3u);
    EXPECT_EQ(headless.help.requests[0].context, 528);
    EXPECT_EQ(headless.help.requests[0].helpFile, dir.path() + "data/TARVEN.hlp");
    EXPECT_TRUE(headless.help.requests[1].finder) << "{{END}} opens the contents";
    EXPECT_TRUE(headless.help.requests[2].finder);
    // The last request opened the contents, which leaves context 0 and not the 528 of the first
    // call.
    EXPECT_EQ(session.helpcontext, 0);
}

// A code whose number is no help context (infinite, beyond a 32-bit number
// or negative) opens nothing and says so; it was cast to a 32-bit number,
// which the sanitizers report as undefined. The largest context still opens.
TEST_F(Notes, HelpRefusesACodeOutsideTheHelpContexts) {
    // The two characters at each end are cut off whatever they are, as "xx1e999yy" shows, and the
    // number is rounded before the range check. So 2147483647.6 becomes 2147483648 and is refused,
    // 2147483647.4 becomes 2147483647 and opens, and -0.4 becomes 0, which opens the contents.
    struct Case {
        const char* code;
        const char* number; // as the message names it; empty when the context opens
        long context;
    } cases[] = {
        {"xx1e999yy", "inf", 0},
        {"{{-1e999}}", "-inf", 0},
        {"{{2147483648}}", "2.147484e+09", 0},
        {"{{2147483647.6}}", "2.147484e+09", 0},
        {"{{1e300}}", "1e+300", 0},
        {"{{-1}}", "-1", 0},
        {"{{2147483647}}", "", 2147483647},
        {"{{2147483647.4}}", "", 2147483647},
        {"{{-0.4}}", "", 0},
        {"{{12}}", "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both records are emptied for each case, since the checks below expect exactly one entry
        // or none.
        headless.help.requests.clear();
        headless.messages.shown.clear();
        // 77 is the context of none of the cases: a refused code must leave it, and an accepted
        // one must replace it, even with 0.
        session.helpcontext = 77;
        NoteEditor(session).help(c.code);
        if (*c.number == '\0') {
            EXPECT_TRUE(headless.messages.shown.empty());
            ASSERT_EQ(headless.help.requests.size(), 1u);
            if (c.context == 0) EXPECT_TRUE(headless.help.requests[0].finder);
            else EXPECT_EQ(headless.help.requests[0].context, c.context);
            EXPECT_EQ(session.helpcontext, c.context);
            continue;
        }
        EXPECT_TRUE(headless.help.requests.empty());
        EXPECT_EQ(session.helpcontext, 77);
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, std::string("The code ") + c.code + " names no help page: its number " +
                                                       c.number + " is not a help context from 0 to 2147483647.");
        EXPECT_EQ(headless.messages.shown[0].title, "Help notes");
    }
}

TEST_F(Notes, SaveTakesThePageOnScreenAndOpenReadsItBack) {
    dir.write("data/calc.note", threePageNote());
    ASSERT_TRUE(shownote(session, "calc"));
    NoteEditor editor(session);
    // Moves to page 2, so the save has to store the text in the page on screen and not in page 1.
    ASSERT_TRUE(editor.next(page(1).text));
    const std::string saved = dir.path() + "work/mine.note";
    headless.files.answers.push_back(saved);
    editor.save("<p>typed on page two, not yet stored</p>");
    EXPECT_TRUE(headless.files.asked.back().save);
    EXPECT_EQ(headless.files.asked.back().title, "Save this help note file with any updates");
    // After a save the label is the bare path, without the "file " that shownote puts in front.
    EXPECT_EQ(editor.filelabel, saved);
    EXPECT_NE(readFile(saved).find("typed on page two"), std::string::npos);

    // Empties the note in memory, so what is checked after open can only have come from the file.
    session.helpnotes = HelpNoteState{};
    headless.files.answers.push_back(saved);
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(headless.files.asked.back().title, "Open a help note file");
    // The note was saved with page 2 on screen, but opening starts at page 1 again.
    EXPECT_EQ(session.helpnotes.notepageno, 1);
    EXPECT_EQ(page(2).text, "<p>typed on page two, not yet stored</p>");
    EXPECT_EQ(page(2).code, "{{528}}");
    EXPECT_EQ(pagecount(session.helpnotes), 3);
}

TEST_F(Notes, OpenCancelledOrUnreadableKeepsTheNoteInMemory) {
    dir.write("data/calc.note", threePageNote());
    ASSERT_TRUE(shownote(session, "calc"));
    NoteEditor editor(session);
    session.helpnotes.notepageno = 2;
    EXPECT_FALSE(editor.open()); // cancelled
    headless.files.answers.push_back(dir.path() + "work/missing.note");
    EXPECT_FALSE(editor.open());
    // Two failed opens but one message: the cancelled dialog is silent, and only the file that
    // cannot be read is reported.
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find(dir.path() + "work/missing.note"), std::string::npos);
    EXPECT_EQ(pagecount(session.helpnotes), 3);
    EXPECT_EQ(page(1).text, "<p>The first page of the note.</p>");
    // The page number goes back to 1 only when a note was read, so the user stays on page 2 here.
    EXPECT_EQ(session.helpnotes.notepageno, 2);
}

TEST_F(Notes, SaveThatCannotWriteSaysSoAndWritesNothing) {
    dir.write("data/calc.note", threePageNote());
    ASSERT_TRUE(shownote(session, "calc"));
    NoteEditor editor(session);
    EXPECT_NO_THROW(editor.save(page(1).text)); // cancelled: nothing written, no message
    EXPECT_TRUE(headless.messages.shown.empty());
    // The folder was never made, so the file cannot be created; save reports the path and does not
    // make the folder itself.
    const std::string target = dir.path() + "no such folder/mine.note";
    headless.files.answers.push_back(target);
    editor.save(page(1).text);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find(target), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(pagecount(session.helpnotes), 3);
}
