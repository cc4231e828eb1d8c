// The message boxes of a batch run: each a line of the error file (CR LF)
// and of standard error, answered with its default button.
#include "support/tempdir.h"

#include "platform/batchmessages.h"

#include <gtest/gtest.h>


namespace tarven::platform {
namespace {

TEST(BatchMessages, EachBoxIsALineAnsweredWithItsDefault) {
    testing::TempDir d;
    BatchMessageBoxes boxes;
    boxes.line("before the file: standard error only");
    ASSERT_TRUE(boxes.open(d.file("auto.err")));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.show({"Replace it?\nYes or no", "Load Project Files", Buttons::YesNo, Answer::No, Icon::Question}),
              Answer::No);
    EXPECT_EQ(boxes.show({"project not loaded.", "TARVEN", Buttons::OkCancel, std::nullopt, Icon::None}), Answer::Ok);
    boxes.line("a problem of the batch run");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes.lines(), 4);
    boxes.close();
    EXPECT_EQ(testing::readFile(d.file("auto.err")),
              "Load Project Files: Replace it? Yes or no\r\nproject not loaded.\r\na problem of the batch run\r\n");
    EXPECT_EQ(err, "TARVEN: Load Project Files: Replace it? Yes or no\nTARVEN: project not loaded.\n"
                   "TARVEN: a problem of the batch run\n");
    // Opening again starts the file empty.
    ASSERT_TRUE(boxes.open(d.file("auto.err")));
    boxes.close();
    EXPECT_EQ(testing::readFile(d.file("auto.err")), "");
    EXPECT_FALSE(boxes.open(d.file("no/such/folder/auto.err")));
}

// A refused field may hold a NUL byte: the line is written whole, the NUL
// shown as \0, in the error file and on standard error.
TEST(BatchMessages, ANulByteIsShownAndTheLineWrittenWhole) {
    testing::TempDir d;
    BatchMessageBoxes boxes;
    ASSERT_TRUE(boxes.open(d.file("auto.err")));
    ::testing::internal::CaptureStderr();
    boxes.line(std::string("field 7 text \"a\0b\" is not a number", 34));
    const std::string err = ::testing::internal::GetCapturedStderr();
    boxes.close();
    EXPECT_EQ(testing::readFile(d.file("auto.err")), "field 7 text \"a\\0b\" is not a number\r\n");
    EXPECT_EQ(err, "TARVEN: field 7 text \"a\\0b\" is not a number\n");
}

} // namespace
} // namespace tarven::platform
