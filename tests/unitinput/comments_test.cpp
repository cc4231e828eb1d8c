// The unit comments: which slot the opener gives a unit, what closing the
// box stores, and that the comments survive a save and a load of the project.
#include "support/tempdir.h"

#include "core/project.h"
#include "core/projectfiles.h"
#include "platform/headless.h"
#include "unitinput/comments.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarven::unitinput {
namespace {

using platform::Answer;

// Each test starts with its own project of five units, none holding a comment slot. The scripted
// boxes hand out the queued answers and record what was shown, so a test must queue its answers
// before it calls closecomment.
struct CommentsTest : ::testing::Test {
    std::unique_ptr<Project> p = std::make_unique<Project>();
    platform::ScriptedMessageBoxes boxes;

    void SetUp() override {
        p->unitcount = 5;
        for (int i = 1; i <= 5; ++i) {
            p->units[static_cast<std::size_t>(i)].type = 3;
            p->units[static_cast<std::size_t>(i)].rad = 10.16f; // a drain hub's pipe
        }
    }
    // Owners from 101 upward match none of the five units, so the filled slots count as held by
    // others. Slot 0 is left out because it stands for "no slot".
    void holdall(int from) {
        for (int s = from; s <= lastCommentSlot; ++s) p->commentowners[static_cast<std::size_t>(s)] = 100 + s;
    }
};

// A unit's own slot comes before a free one: unit 2 gets slot 3 although slot 2 is free. Unit 5
// owns nothing and takes slot 2, the lowest with owner 0.
TEST_F(CommentsTest, OpenerGivesTheOwnedOrFirstFreeSlot) {
    p->commentowners[1] = 4;
    p->commentowners[3] = 2;
    p->unitcomments[3] = "pump noise";
    const OpenedComment own = opencomment(*p, 2);
    EXPECT_EQ(own.slot, 3);
    EXPECT_EQ(own.text, "pump noise");
    const OpenedComment fresh = opencomment(*p, 5);
    EXPECT_EQ(fresh.slot, 2);
    EXPECT_EQ(p->commentowners[2], 5) << "the slot is the unit's from now on";
    // This overwrites the owners set above as well, so unit 1 finds neither a slot of its own nor
    // a free one and gets 0.
    holdall(1);
    EXPECT_EQ(opencomment(*p, 1).slot, 0);
}

TEST_F(CommentsTest, ClosingStoresTheTextWithoutTrailingBlanks) {
    // Opening claims slot 1 for unit 2, which is why the text is looked for at index 1 below.
    opencomment(*p, 2);
    boxes.answers = {Answer::Yes};
    EXPECT_EQ(closecomment(*p, boxes, 2, "line one\nline two\n   "), CommentClose::Saved);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Do you want to exit?");
    EXPECT_EQ(boxes.shown[0].title, "Exit and save comments for this unit.");
    EXPECT_EQ(boxes.shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(p->unitcomments[1], "line one\nline two\n") << "blanks go, the line break stays";
    EXPECT_EQ(p->units[2].commentslot, 1);
}

// Opening had recorded only the owner. The unit's commentslot is set on a confirmed close, so
// after No it is still 0 and the old text stands.
TEST_F(CommentsTest, NoKeepsEverything) {
    opencomment(*p, 2);
    p->unitcomments[1] = "old";
    boxes.answers = {Answer::No};
    EXPECT_EQ(closecomment(*p, boxes, 2, "new"), CommentClose::Stayed);
    EXPECT_EQ(p->unitcomments[1], "old");
    EXPECT_EQ(p->units[2].commentslot, 0);
}

TEST_F(CommentsTest, AllSlotsHeldKeepsTheBoxOpen) {
    holdall(1);
    EXPECT_EQ(opencomment(*p, 3).slot, 0);
    boxes.answers = {Answer::Yes};
    EXPECT_EQ(closecomment(*p, boxes, 3, "typed"), CommentClose::NoSlot);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].text.find("All 40 comment slots are held by other units"), std::string::npos);
    EXPECT_EQ(p->unitcomments[0], "") << "nothing lost into slot 0";
    EXPECT_EQ(p->units[3].commentslot, 0);
    // A slot freed meanwhile is taken on the next try.
    p->commentowners[17] = 0;
    // No second opencomment is needed: closecomment looks for a slot itself and finds 17, the only
    // one with owner 0.
    boxes.answers = {Answer::Yes};
    EXPECT_EQ(closecomment(*p, boxes, 3, "typed"), CommentClose::Saved);
    EXPECT_EQ(p->unitcomments[17], "typed");
    EXPECT_EQ(p->units[3].commentslot, 17);
}

TEST_F(CommentsTest, CommentsSurviveASaveAndALoad) {
    tarven::testing::TempDir dir;
    opencomment(*p, 1);
    boxes.answers = {Answer::Yes, Answer::Yes};
    // Comma, quotes and line break in one text check that the file format brings them back
    // unchanged.
    closecomment(*p, boxes, 1, "inlet, \"north\" side\nsee drawing 4");
    opencomment(*p, 4);
    closecomment(*p, boxes, 4, "second");
    const std::string wwd = dir.file("plant.wwd");
    // The result converts to true on failure, hence ASSERT_FALSE for a successful write.
    ASSERT_FALSE(writeprojectset(*p, 0, wwd));
    auto q = std::make_unique<Project>();
    int n = 0;
    ASSERT_FALSE(readprojectset(wwd, *q, n));
    EXPECT_EQ(q->unitcomments[1], "inlet, \"north\" side\nsee drawing 4");
    EXPECT_EQ(q->commentowners[1], 1);
    EXPECT_EQ(q->unitcomments[2], "second");
    EXPECT_EQ(q->commentowners[2], 4);
    EXPECT_EQ(q->units[4].commentslot, 2);
}

} // namespace
} // namespace tarven::unitinput
