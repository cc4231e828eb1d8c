// The data tool's help notes: every topic's source becomes its .note, and a
// source that would make a note the window cannot show stops the build with
// the file and line.
#include "guidance/helpnotes.h"
#include "guidance/notefile.h"
#include "support/tempdir.h"
#include "tarven-data/generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven::datagen {
// Writes note sources into a temporary folder, runs the generator over them and checks the
// outcome: the .note file read back through joinlines and splittext, or the text of the DataError
// that stopped the run. One helper does the writing and running and hands back the outcome as a
// string, so a test compares it with "" or looks for part of a message.
void generateNoteFiles(const Context& ctx);
}

namespace tarven {
namespace {

using testing::TempDir;

// Exactly two lines with a closing newline, so copies can be strung together and their line
// numbers counted.
const std::string kGoodPage = "@page {{}}\n<p>a page long enough to count</p>\n";

// Writes a source for every topic (the given one with its own text) and runs
// the generator; the error text, or "" on success.
std::string buildNotesFiles(const TempDir& dir, const std::string& topic, const std::string& source) {
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    dir.folder("src/notes");
    for (const char* t : guidance::noteTopics) dir.write(std::string("src/notes/") + t + ".txt", "# fixture\n" + kGoodPage);
    // Overwrites the good source from the loop, so the given topic is the one that can cause an
    // error.
    if (!topic.empty()) dir.write("src/notes/" + topic + ".txt", source);
    try {
        datagen::generateNoteFiles(ctx);
    } catch (const datagen::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(NoteSources, PagesBecomeANoteWithTheirCodes) {
    TempDir dir;
    ASSERT_EQ(buildNotesFiles(dir, "calc",
                    "# a comment\n\n@page {{528}}\n<p><b>Calculating</b></p>\n<p>press Update</p>\n"
                    "@page {{}}\n<p>line one<br />line two</p>\n"),
              "");
    HelpNoteState n;
    n.notetext = guidance::joinlines(testing::readFile(dir.file("out/calc.note")));
    guidance::splittext(n);
    EXPECT_EQ(guidance::pagecount(n), 2);
    // The line break between the two paragraphs comes back as one space, and the closing one is
    // gone.
    EXPECT_EQ(n.notepages[1].text, "<p><b>Calculating</b></p> <p>press Update</p>");
    EXPECT_EQ(n.notepages[1].code, "{{528}}");
    EXPECT_EQ(n.notepages[2].code, "{{}}");
    // Pages count from 1; a slot past the last page given still reads as "{{}}".
    EXPECT_EQ(n.notepages[20].code, "{{}}");
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/REPORT.note")));
}

TEST(NoteSources, RefuseWhatTheWindowCannotShow) {
    std::string pages;
    for (int i = 0; i < 21; ++i) pages += kGoodPage;
    const struct {
        const char* what;
        std::string source;
        const char* says;
    } cases[] = {
        {"a page too short", "# x\n@page {{}}\n<p>short</p>\n", ":2: page 1 is too short"},
        {"a wrong code", "# x\n@page {{12a}}\n<p>a page long enough to count</p>\n", ":2: the page code \"{{12a}}\""},
        {"text before the first page", "<p>stray</p>\n" + kGoodPage, ":1: text before the first @page line"},
        {"the separator", "# x\n@page {{}}\n<p>a $*$ in the page text here</p>\n", ":3: a page holds the page separator"},
        {"too many pages", "# x\n" + pages, ":42: more than 20 pages"},
        {"no page", "# only a comment\n", "calc.txt: no @page line"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string error = buildNotesFiles(dir, "calc", c.source);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(dir.file("src/notes/calc.txt")), std::string::npos) << c.what << ": " << error;
    }
}

TEST(NoteSources, EveryTopicTheProgramOpensNeedsItsSource) {
    TempDir dir;
    buildNotesFiles(dir, "", "");
    // The helper writes every topic, so the file is removed afterwards and the generator called
    // directly; the helper would put it back.
    std::filesystem::remove(dir.file("src/notes/tagg.txt"));
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    try {
        datagen::generateNoteFiles(ctx);
        ADD_FAILURE() << "a missing topic was not refused";
    } catch (const datagen::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("tagg.txt: missing"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tarven
