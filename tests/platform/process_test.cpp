// Starting a program as a separate process: its arguments, folder and
// environment as given, start failures reported, and the group stopped.
#include "platform/process.h"

#include "support/processgone.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace tarven::platform {
namespace {

// Polls for at most 1000 waits of 5 ms, about 5 seconds, so a hung child fails the case instead of
// blocking the run. The status is read even if the time ran out.
int waitforend(ChildProcess& p) {
    for (int i = 0; i < 1000 && p.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return p.exitstatus();
}

TEST(ChildProcess, RunsWithItsArgumentsFolderAndEnvironment) {
    testing::TempDir d;
    // The blank, the semicolon and $(x) would be split or expanded if the folder name ever passed
    // through a shell.
    const std::string folder = d.folder("a b;$(x)");
    ChildProcess p;
    // The argument after the script becomes $0, so "one two;three" arrives as $1. The relative
    // name out lands in the child's working folder, and 3 is a status that no ordinary success
    // gives.
    ProcessStart r{"/bin/sh", {"-c", "printf '%s|%s|%s' \"$1\" \"$PWD\" \"$TARVEN_TEST_VALUE\" > out; exit 3", "sh",
                               "one two;three"},
                   folder, {"TARVEN_TEST_VALUE=x y"}, ""};
    std::string why;
    ASSERT_TRUE(p.start(r, &why)) << why;
    EXPECT_EQ(waitforend(p), 3);
    std::string out = testing::readFile(folder + "out");
    // The folder text ends in a slash and PWD does not, hence the shortened substring.
    EXPECT_EQ(out, "one two;three|" + folder.substr(0, folder.size() - 1) + "|x y");
}

TEST(ChildProcess, StartFailuresNameTheirCause) {
    testing::TempDir d;
    struct Case {
        ProcessStart request;
        const char* expected;
    } cases[] = {
        {{"/bin/sh", {"-c", "exit 0"}, d.file("missing"), {}, ""}, "folder"},
        {{d.file("noprogram"), {}, d.path(), {}, ""}, "program"},
        {{"/bin/sh", {}, d.path(), {}, d.file("no/such/out")}, "output file"},
    };
    // Each request has one thing wrong, and the reason must contain the word for that one.
    for (const auto& c : cases) {
        ChildProcess p;
        std::string why;
        EXPECT_FALSE(p.start(c.request, &why));
        EXPECT_NE(why.find(c.expected), std::string::npos) << why;
        EXPECT_FALSE(p.running());
    }
}

TEST(ChildProcess, StopEndsTheWholeGroup) {
    testing::TempDir d;
    ChildProcess p;
    // The shell ignores the termination request; its child sleeps on.
    ASSERT_TRUE(p.start({"/bin/sh", {"-c", "trap '' TERM; sleep 30 & echo $! > pid; wait"}, d.path(), {}, ""}));
    std::string pidtext;
    // The shell creates the pid file before echo fills it, so the loop waits for text, not for the
    // file, for about 2 seconds.
    for (int i = 0; i < 400 && pidtext.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pidtext = testing::readFile(d.file("pid"));
    }
    ASSERT_FALSE(pidtext.empty());
    // An ignored signal stays ignored in child processes, so sleep disregards the termination
    // request as well. Both must be gone as soon as this returns, since nothing below waits.
    p.stopgroup();
    EXPECT_FALSE(p.running());
    const int child = std::stoi(pidtext);
    EXPECT_TRUE(testing::processgone(child));
}

} // namespace
} // namespace tarven::platform
