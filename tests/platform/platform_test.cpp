/*
 * Checks the conversion between Windows-1252 and UTF-8, the scripted services of the headless
 * platform, and the Qt helpers for paths, filters and the clipboard. The headless cases put
 * answers or a hook on a HeadlessPlatform, call through the Platform made from it, then read what
 * the first object recorded. This works only if the Platform refers to the HeadlessPlatform's own
 * services, because the scripts are set after it is made.
 */
#include "platform/codepage.h"
#include "platform/headless.h"
#include "platform/qt/qtplatform.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::platform;

TEST(CodePage, Windows1252RoundTripsThroughUtf8) {
    struct Case { std::string cp; std::string utf8; };
    // "\xB0" "C" is split because a hex escape would otherwise take the C as another digit. Byte
    // 81 has no character in Windows-1252, yet it maps to U+0081 so that it survives the way back.
    for (const auto& c : {Case{"abc", "abc"}, Case{"\xB0" "C", "\xC2\xB0" "C"}, Case{"\x80", "\xE2\x82\xAC"},
                          Case{"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"}, Case{"\x96", "\xE2\x80\x93"}, Case{"\x81", "\xC2\x81"}}) {
        EXPECT_EQ(cp1252ToUtf8(c.cp), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD"), "?");       // a CJK character
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");             // cut sequence
    EXPECT_EQ(utf8ToCp1252("\xFF" "b"), "?b");          // invalid lead byte
    // Only the lead byte is replaced. The bracket that fails as its continuation is read again as
    // a character of its own.
    EXPECT_EQ(utf8ToCp1252("\xC3(x"), "?(x");           // bad continuation
}

TEST(HeadlessPlatform, MessageBoxesAnswerFromTheScriptThenByDefault) {
    HeadlessPlatform hp;
    Platform p = hp.platform();
    hp.messages.answers = {Answer::No};
    EXPECT_EQ(p.messages.show({"Save?", "TARVEN", Buttons::YesNoCancel, Answer::Yes, Icon::Question}), Answer::No);
    // The single scripted answer is used up, so this box returns its default.
    EXPECT_EQ(p.messages.show({"Save?", "TARVEN", Buttons::YesNoCancel, Answer::Cancel, Icon::Question}),
              Answer::Cancel);
    // A default that is not one of the buttons falls back to the first button.
    EXPECT_EQ(p.messages.show({"x", "t", Buttons::OkCancel, Answer::Yes, Icon::None}), Answer::Ok);
    p.messages.inform("done");
    ASSERT_EQ(hp.messages.shown.size(), 4u);
    EXPECT_EQ(hp.messages.shown[3].text, "done");
}

TEST(HeadlessPlatform, FileDialogsHelpAndTurnsAreRecorded) {
    HeadlessPlatform hp;
    Platform p = hp.platform();
    hp.files.answers = {std::string("/tmp/a.wwd"), std::nullopt};
    EXPECT_EQ(p.files.choose({}), "/tmp/a.wwd");
    EXPECT_EQ(p.files.choose({}), std::nullopt);
    // The nullopt before this one was scripted; this one comes because the script has run out.
    EXPECT_EQ(p.files.choose({}), std::nullopt);
    EXPECT_EQ(hp.files.asked.size(), 3u);
    int hooked = 0;
    hp.events.hook = [&] { ++hooked; };
    p.events.giveTurn();
    EXPECT_EQ(hooked, 1);
    p.help.showTopic("/d/TARVEN.hlp", 522);
    p.help.showFinder("/d/TARVEN.hlp");
    ASSERT_EQ(hp.help.requests.size(), 2u);
    EXPECT_EQ(hp.help.requests[0].context, 522);
    EXPECT_TRUE(hp.help.requests[1].finder);
}

TEST(QtPlatform, PathsKeepTheFileSystemBytes) {
    // A UTF-8 file name is no code-page text: it must come back byte for byte.
    const std::string path = "/tmp/caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.prn";
    EXPECT_EQ(pathToQString(path), QString::fromUtf8("/tmp/caf\u00e9 r\u00e9sum\u00e9.prn"));
    EXPECT_EQ(pathFromQString(pathToQString(path)), path);
}

TEST(QtPlatform, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(qtFilter("Projects (*.wwd)|*.wwd|All files|*.*").toStdString(), "Projects (*.wwd);;All files (*)");
    // Semicolons become blanks, and the patterns are added in brackets because this description
    // shows none.
    EXPECT_EQ(qtFilter("Text|*.txt;*.prn").toStdString(), "Text (*.txt *.prn)");
    EXPECT_EQ(qtFilter("").toStdString(), "");
}

// Both clipboards keep a block's tabs and line ends and the code page's
// characters, and are empty once cleared.
TEST(Clipboard, TextsGoInAndOutWhole) {
    tarven::testing::testApplication();
    QtClipboard qt;
    MemoryClipboard memory;
    const std::string block = "a\t\xb5g/l\r\n\t 2.5\r\n";
    // The casts give the list one element type; two unrelated pointer types would not compile
    // here.
    for (Clipboard* c : {static_cast<Clipboard*>(&qt), static_cast<Clipboard*>(&memory)}) {
        c->setText(block);
        EXPECT_EQ(c->text(), block);
        c->clear();
        EXPECT_EQ(c->text(), "");
    }
}
