// The tarven program itself, started as a user starts it: its folder file is
// the one beside the program file, wherever the program is started from.
#include "support/programrun.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven {
namespace {

using testing::ProgramRun;

ProgramRun run(const std::string& command) { return testing::runprogram(command); }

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
