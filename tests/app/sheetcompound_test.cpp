// A compound of the compounds sheet's own (database number 0 with its
// properties beside it) at a steam stripper, run unattended: the
// pharmaceutical plant as sheets (facilities/pharma-sheets), whose aniline is
// such a compound. The sheet has no field for a group code, from which the
// stripper would estimate its constant at the column temperature by UNIFAC.
#include "facilityrun.h"

#include <gtest/gtest.h>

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
// parameters" 42 times (once a stripper pass) and then a note that nothing
// of aniline is stripped, though the sheet gives aniline a Henry's law
// constant. The stripper now takes that constant to its column temperature
// as every other model takes a constant: nothing is told, and the run ends
// with status 0 and its figures.
TEST(SheetCompoundAtTheStripper, TheStripperTakesTheSheetsConstant) {
    FacilityRun run("pharmasheets2", std::string(TARVEN_FACILITY_FIXTURES) + "pharma-sheets/");
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    for (const std::string& line : textlines(run.file("auto.err"))) {
        EXPECT_EQ(line.find("UNIFAC code missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("No Henry's law constant of aniline"), std::string::npos) << line;
    }
    // The batch summary file holds the run's figures.
    EXPECT_NE(run.file("auto[pharmasheets2].out").find("aniline"), std::string::npos);
}

} // namespace
} // namespace tarven::testing
