// The program around the steps: trnk.in and trnk.out in the working folder,
// the closing line on the console and the exit status.
#include "trnkfixture.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace trnk::testing {
namespace {

using tarven::testing::readFile;
using tarven::testing::TempDir;

// Runs the model in two ways: inside the test through trnkmain, which takes the folder and returns
// the status, and as a separate program started by the shell, where the console lines can be
// checked as well. The tests put a trnk.in into a temporary folder, or leave it out, and compare
// the resulting trnk.out exactly. A stop has to put its message there in place of what an earlier
// run left.
TEST(TrnkRun, AnOlderReportNeverSurvivesARunThatStops) {
    TempDir dir;
    dir.write("trnk.out", "an older report\n");
    EXPECT_EQ(trnkmain(dir.path()), exitInputError);
    EXPECT_EQ(readFile(dir.file("trnk.out")),
              " Input error: there is no trnk.in in the folder " + dir.path() + "\n");

    dir.write("trnk.in", fixture("three_branch.in").substr(0, 100));
    EXPECT_EQ(trnkmain(dir.path()), exitInputError);
    EXPECT_EQ(readFile(dir.file("trnk.out")),
              " Input error: trnk.in ends before its ventilationrecord is complete\n");
}

TEST(TrnkRun, ARunWritesItsReport) {
    TempDir dir;
    const std::string input = fixture("three_branch.in");
    dir.write("trnk.in", input);
    EXPECT_EQ(trnkmain(dir.path()), exitReport);
    EXPECT_EQ(readFile(dir.file("trnk.out")), runtrnk(input).out);
    EXPECT_FALSE(std::filesystem::exists(dir.file("trnk.out.new")));
}

// Runs the program in `folder`: its exit status, standard output and error.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};
// The captured output goes to dir, while the callers run the program in a folder below it, so its
// working folder holds just its own files. The && keeps the program from running elsewhere when
// the folder cannot be entered.
ProgramRun runprogram(const TempDir& dir, const std::string& folder) {
    std::string command = "cd '" + folder + "' && '" + TRNK_PROGRAM + "' > '" + dir.file("stdout") + "' 2> '" +
                          dir.file("stderr") + "'";
    int raw = std::system(command.c_str());
    ProgramRun run;
    // system returns a wait status, from which the exit status has to be taken. An end that is no
    // normal exit gives -1, which no exit status equals.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(dir.file("stdout"));
    run.err = readFile(dir.file("stderr"));
    return run;
}

TEST(TrnkRun, TheProgramSaysHowItEndedAndSetsItsStatus) {
    TempDir dir;
    const std::string work = dir.folder("work");

    ProgramRun missing = runprogram(dir, work);
    EXPECT_EQ(missing.status, exitInputError);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "TRNK stopped: Input error: there is no trnk.in in the folder .\n");

    // Raising the first number from 1.5 to 100 asks for more flow than branch 1 can carry. The
    // same message is expected twice: after "TRNK stopped: " on the console and after one blank in
    // trnk.out.
    dir.write("work/trnk.in", edit(fixture("three_branch.in"), "1.5,30,10,2e-05", "100,30,10,2e-05"));
    ProgramRun capacity = runprogram(dir, work);
    EXPECT_EQ(capacity.status, exitCapacity);
    EXPECT_EQ(capacity.err, "TRNK stopped: Diameter too small for prescribed flowrate in      branch number 1\n");
    EXPECT_EQ(readFile(work + "trnk.out"), " Diameter too small for prescribed flowrate in      branch number 1\n");

    dir.write("work/trnk.in", fixture("three_branch.in"));
    ProgramRun report = runprogram(dir, work);
    EXPECT_EQ(report.status, exitReport);
    EXPECT_EQ(report.out, "TRNK run complete: report written to trnk.out\n");
    EXPECT_EQ(report.err, "");
}

TEST(TrnkRun, TheShippedExampleGivesItsReportByteForByte) {
    TempDir dir;
    const std::string work = dir.folder("work");
    const std::string input = readFile(std::string(TRNK_EXAMPLE_DIR) + "trnk.in");
    const std::string golden = readFile(std::string(TRNK_EXAMPLE_DIR) + "trnk.out");
    // Two empty texts would compare equal, so an empty example has to stop the test before the
    // run.
    ASSERT_FALSE(input.empty());
    ASSERT_FALSE(golden.empty());
    dir.write("work/trnk.in", input);
    ProgramRun run = runprogram(dir, work);
    EXPECT_EQ(run.status, exitReport) << run.err;
    EXPECT_EQ(readFile(work + "trnk.out"), golden);
}

} // namespace
} // namespace trnk::testing
