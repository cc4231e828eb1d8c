// A compound of the compounds sheet's own (database number 0 with its
// properties beside it) at a steam stripper, run unattended: the
// pharmaceutical plant as sheets (facilities/pharma-sheets), whose aniline is
// such a compound. The sheet has no field for a group code, and the stripper
// estimates its constant at the column temperature by UNIFAC from that code.
#include "facilityrun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::vector<std::string> textlines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// auto.err held "UNIFAC code missing: no data for UNIFAC for aniline, set
// parameters" 42 times (once a stripper pass) and "No Henry's law constant
// of aniline is at hand for the steam stripper (unit 4): nothing is
// stripped.", which did not say why, though the sheet gives aniline a
// Henry's law constant. Each problem is now one line, and the stripper's
// says what the constant lacks.
TEST(SheetCompoundAtTheStripper, TheStripperSaysOnceWhatItsConstantLacks) {
    FacilityRun run("pharmasheets2", std::string(TARVEN_FACILITY_FIXTURES) + "pharma-sheets/");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> err = textlines(run.file("auto.err"));
    std::map<std::string, int> told;
    for (const std::string& line : err)
        if (!line.empty()) ++told[line];
    for (const auto& [line, times] : told) EXPECT_EQ(times, 1) << line;
    int stripper = 0;
    for (const auto& [line, times] : told) {
        EXPECT_EQ(line.find("UNIFAC code missing"), std::string::npos) << line;
        if (!line.starts_with("No Henry's law constant of aniline is at hand for the steam stripper (unit 4)")) continue;
        ++stripper;
        EXPECT_NE(line.find(": its constant at the column temperature ("), std::string::npos) << line;
        EXPECT_NE(line.find(" C) is estimated from the compound's UNIFAC group code, which aniline has not: "
                            "nothing is stripped."),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(stripper, 1);
    // The batch summary file holds the run's figures.
    EXPECT_FALSE(run.file("auto[pharmasheets2].out").empty());
}

} // namespace
} // namespace tarven::testing
