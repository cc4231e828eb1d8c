// Reading and writing help-note files, and what a page shows.
#include "guidance/helpnotes.h"
#include "guidance/notefile.h"
#include "notefixture.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::guidance;
using tarven::testing::noCodes;
using tarven::testing::noteFile;
using tarven::testing::threePageNote;

namespace {

// Held as a std::string so that the expected file contents below can be joined with +.
const std::string kSep(pageSeparator);

// Starts from a fresh state, so a slot the content does not reach keeps its default. The joined
// text has to be in notetext before splittext, which works from that member and fills notepages.
HelpNoteState read(const std::string& content) {
    HelpNoteState n;
    n.notetext = joinlines(content);
    splittext(n);
    return n;
}

const NotePage& page(const HelpNoteState& n, int i) { return n.notepages[static_cast<std::size_t>(i)]; }

// Takes the note by value: setting notepageno changes only this copy, so one const note can be
// viewed at several pages in a row.
PageView view(HelpNoteState n, int page) {
    n.notepageno = static_cast<std::int16_t>(page);
    return showit(n);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A page text of exactly n characters.
std::string textOf(std::size_t n) { return std::string(n, 'x'); }

} // namespace

TEST(NoteFile, ReaderSplitsPagesAndCodesAfterJoiningTheLines) {
    const HelpNoteState n = read(threePageNote());
    EXPECT_EQ(pagecount(n), 3);
    // Slot 0 is no page: it holds the page count as text, and the pages start at slot 1.
    EXPECT_EQ(page(n, 0).text, "3");
    EXPECT_EQ(page(n, 1).text, "<p>The first page of the note.</p>");
    // The CR LF between "with" and "its" is dropped without a blank in its place, hence "withits".
    EXPECT_EQ(page(n, 2).text, "<p>The second page, withits help.</p>") << "line breaks inside a page go too";
    EXPECT_EQ(page(n, 1).code, "{{}}");
    EXPECT_EQ(page(n, 2).code, "{{528}}");
    // The note has 2 + 18 = 20 codes, so this is the last one and shows that the reader takes
    // codes far past the three pages of text.
    EXPECT_EQ(page(n, 20).code, "{{}}");
}

TEST(NoteFile, PagesShowTheirButtonsAndCaptions) {
    const HelpNoteState n = read(threePageNote());
    const PageView first = view(n, 1);
    EXPECT_EQ(first.caption, "Step  1 of 3");
    EXPECT_FALSE(first.helpVisible);
    EXPECT_FALSE(first.backVisible);
    EXPECT_EQ(first.nextCaption, "Next >>");
    EXPECT_TRUE(first.nextVisible);
    EXPECT_EQ(first.text, "<p>The first page of the note.</p>");

    const PageView second = view(n, 2);
    EXPECT_TRUE(second.helpVisible);
    EXPECT_EQ(second.code, "{{528}}");
    EXPECT_TRUE(second.backVisible);

    // Page 3 is the last page counted, so its next button reads "EXIT" in place of "Next >>".
    EXPECT_EQ(view(n, 3).nextCaption, "EXIT");
    EXPECT_EQ(view(n, 0).caption, "Step  1 of 3") << "page 0 shows as page 1";
    // The slots for pages end at 20, so a page number of 21 shows nothing.
    EXPECT_FALSE(view(n, 21).shown);
}

TEST(NoteFile, ShortPagesEndTheNotesAndDoNotCount) {
    // 13 characters: the end; 14: not the end, but not counted; 15: counted.
    HelpNoteState n = read(noteFile({textOf(15), textOf(13), textOf(14)}, noCodes(20)));
    EXPECT_EQ(pagecount(n), 1);
    const PageView end = view(n, 2);
    EXPECT_TRUE(end.endOfNotes);
    EXPECT_FALSE(end.nextVisible);
    const PageView fourteen = view(n, 3);
    EXPECT_FALSE(fourteen.endOfNotes);
    EXPECT_TRUE(fourteen.nextVisible);
    // A note with no page long enough keeps the count it had.
    n.notetext = joinlines(noteFile({"short"}, {}));
    // Splits into the same state again: "short" has 5 characters and is not counted, so the count
    // of 1 from the first read stands.
    splittext(n);
    EXPECT_EQ(pagecount(n), 1);
}

TEST(NoteFile, SlotsTheTextDoesNotReachKeepTheirPagesAndCodes) {
    HelpNoteState n = read(noteFile({textOf(20), textOf(21), textOf(22)}, {"{{1}}", "{{2}}", "{{3}}"}));
    // The second note goes into the state that already holds three pages; only slot 1 is
    // overwritten, and slots 2 and 3 show what stays behind.
    n.notetext = joinlines(noteFile({textOf(30)}, {"{{9}}"}));
    splittext(n);
    EXPECT_EQ(page(n, 1).text, textOf(30));
    EXPECT_EQ(page(n, 1).code, "{{9}}");
    EXPECT_EQ(page(n, 2).text, textOf(21));
    EXPECT_EQ(page(n, 2).code, "{{2}}");
    EXPECT_EQ(pagecount(n), 1) << "the count is the last long page read";
    // A "{{" without a later "}}" ends the codes.
    n.notetext = joinlines(noteFile({textOf(30), textOf(30)}, {"{{4}}", "{{5"}));
    splittext(n);
    EXPECT_EQ(page(n, 1).code, "{{4}}");
    // "{{5" is never closed, so slot 2 still has the code of the very first read, although its
    // text was replaced.
    EXPECT_EQ(page(n, 2).code, "{{2}}");
}

TEST(NoteFile, EndPageWritesFillersUpToTwentyPages) {
    // Six pages have text, but the code "{{END}}" on page 4 stops the writing of texts there. The
    // codes of all twenty slots are still written.
    HelpNoteState n;
    for (int i = 1; i <= 6; ++i) n.notepages[static_cast<std::size_t>(i)].text = "<p>page " + std::to_string(i) + " of the note</p>";
    n.notepages[2].code = "{{528}}";
    n.notepages[4].code = "{{END}}";
    n.notepages[5].code = "{{77}}";
    std::string expected;
    for (int i = 1; i <= 3; ++i) expected += "<p>page " + std::to_string(i) + " of the note</p>" + kSep;
    // Pages 4 to 20 become two blanks each: 3 texts + 17 fillers = 20 pages. The texts of pages 4
    // to 6 are lost in the file.
    expected += repeat("  " + kSep, 17);
    // Slots 1 and 3 have no code and give "{{}}". "{{77}}" of page 5 is kept although its text is
    // not; 5 codes + 15 empty ones = 20.
    expected += "{{}}{{528}}{{}}{{END}}{{77}}" + repeat("{{}}", 15) + "\r\n";
    EXPECT_EQ(writenote(n), expected);

    const HelpNoteState back = read(writenote(n));
    // The fillers have 2 characters, too few to be counted, so the count ends at page 3.
    EXPECT_EQ(pagecount(back), 3);
    EXPECT_EQ(page(back, 4).code, "{{END}}");
    EXPECT_EQ(page(back, 4).text, "  ");
    // The end page shows the help button, and the end of the notes.
    const PageView end = view(back, 4);
    EXPECT_TRUE(end.helpVisible);
    EXPECT_TRUE(end.endOfNotes);
}

TEST(NoteFile, EmptyPageIsLeftOutAndTheLaterPagesKeepTheirCodes) {
    HelpNoteState n;
    n.notepages[1] = {"<p>the first page text</p>", "", "", "{{1}}"};
    // A text of blanks only counts as empty. Its code "{{2}}" is dropped with it; otherwise page
    // 3, which moves up to slot 2, would be read back with the wrong code.
    n.notepages[2] = {"   ", "", "", "{{2}}"};
    n.notepages[3] = {"<p>the third page text</p>", "", "", "{{3}}"};
    const std::string content = writenote(n);
    // Slots 4 to 20 have no code; the page left out adds one "{{}}" at the end.
    EXPECT_EQ(content, "<p>the first page text</p>" + kSep + "<p>the third page text</p>" + kSep + "{{1}}{{3}}" +
                           repeat("{{}}", 17 + 1) + "\r\n");
    const HelpNoteState back = read(content);
    EXPECT_EQ(pagecount(back), 2);
    EXPECT_EQ(page(back, 2).text, "<p>the third page text</p>");
    EXPECT_EQ(page(back, 2).code, "{{3}}");
}

TEST(NoteFile, EmptyCodesAreWrittenAsNoCode) {
    HelpNoteState n;
    n.notepages[1] = {"<p>only page of this note</p>", "", "", " "};
    const std::string content = writenote(n);
    // The tail is 20 codes of 4 characters and the CR LF, 82 characters in all; the blank code of
    // page 1 is the first of them.
    EXPECT_EQ(content.substr(content.size() - 2 - 20 * 4), repeat("{{}}", 20) + "\r\n");
}

TEST(NoteFile, HelpTableRecordsFillTheSlotsInOrder) {
    HelpNoteState n;
    n.notepages[5].text = "kept";
    // Each record gives text, text2, text3 and code. The three records cover a comma inside
    // quotes, empty fields with and without quotes, and unquoted fields with blanks around them.
    readhlp(n, "\"<p>first page of the table</p>\",\"a\",\"b\",\"{{}}\"\r\n"
               "\"second, with a comma\",,\"\",\"{{12}}\"\r\n"
               "  plain third page  ,x,y,{{END}}\r\n");
    // The count is the number of records read, 3, even though slot 5 already holds text.
    EXPECT_EQ(page(n, 0).text, "3");
    EXPECT_EQ(page(n, 1).text, "<p>first page of the table</p>");
    EXPECT_EQ(page(n, 1).text2, "a");
    EXPECT_EQ(page(n, 1).text3, "b");
    EXPECT_EQ(page(n, 2).text, "second, with a comma");
    EXPECT_EQ(page(n, 2).text2, "");
    EXPECT_EQ(page(n, 2).code, "{{12}}");
    EXPECT_EQ(page(n, 3).text, "plain third page");
    EXPECT_EQ(page(n, 3).code, "{{END}}");
    EXPECT_EQ(page(n, 5).text, "kept");
    // A record cut short keeps what it has.
    HelpNoteState cut;
    // The second record has only its first field; it still counts as a page, and its code stays
    // empty. The records here end in LF alone.
    readhlp(cut, "\"one\",\"\",\"\",\"{{}}\"\n\"two\"\n");
    EXPECT_EQ(page(cut, 0).text, "2");
    EXPECT_EQ(page(cut, 2).text, "two");
    EXPECT_EQ(page(cut, 2).code, "");
}

TEST(NoteFile, ReaderGivesBackWhatTheWriterWrote) {
    HelpNoteState n;
    for (int i = 1; i <= 20; ++i) {
        // Quotes, markup and an entity in the text have to come back unchanged. The text is also
        // well over 14 characters, so each page is counted.
        n.notepages[static_cast<std::size_t>(i)].text = "<p style=\"margin:0\">page " + std::to_string(i) + " &amp; more</p>";
        // Every third page gets its own code, such as "{{503}}" for page 3, so a code moved by one
        // slot would show.
        n.notepages[static_cast<std::size_t>(i)].code = i % 3 == 0 ? "{{" + std::to_string(500 + i) + "}}" : "{{}}";
    }
    const HelpNoteState back = read(writenote(n));
    EXPECT_EQ(pagecount(back), 20);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(page(back, i).text, page(n, i).text) << i;
        EXPECT_EQ(page(back, i).code, page(n, i).code) << i;
    }
}
