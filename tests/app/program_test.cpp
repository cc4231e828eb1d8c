// The tarven program itself, started as a user starts it: its folder file is
// the one beside the program file, wherever the program is started from.
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tarven {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output; // standard output and standard error
};

ProgramRun run(const std::string& command) {
    ProgramRun r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int w = ::pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

const std::string binDir = std::string(TARVEN_BINARY_DIR) + "/bin/";

TEST(Program, FindsItsFolderFileBesideTheProgramWhenStartedThroughThePath) {
    testing::TempDir elsewhere;
    const ProgramRun r = run("cd '" + elsewhere.path() + "' && PATH='" + binDir + "':\"$PATH\" tarven --check");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("program folder: " + binDir + "\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data folder: " + std::string(TARVEN_BUILD_DATA_DIR) + "\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("unit types: 55 in the list, 55 named"), std::string::npos) << r.output;
}

TEST(Program, AStartupThatStopsNamesTheFileOnStandardError) {
    // A copy of the program in a folder of its own, whose folder file names a
    // data folder without the SMILES fragment table.
    testing::TempDir t;
    const std::string app = t.folder("app");
    const std::string data = t.folder("data");
    std::filesystem::copy_file(binDir + "tarven", app + "tarven");
    for (const char* f : {"UNIFAC.CH7", "fragmentdata.CH7", "fragmentdata2.CH7"})
        std::filesystem::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + f, data + f);
    t.write("app/DIRTVRN", data + "\n");

    const ProgramRun r = run("cd '" + t.path() + "' && ./app/tarven --check");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("TARVEN could not start: " + data + "SMILESRIP.TXT: "), std::string::npos) << r.output;
}

} // namespace
} // namespace tarven
