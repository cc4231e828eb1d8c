// The summary of a facility whose sheets the unattended mode refused: no
// table and no totals, only that nothing was taken.
#include "facilityrun.h"

namespace tarven::testing {
namespace {

TEST(FacilitySummaryRefusal, ARefusedSetOfSheetsPrintsNoTotals) {
    // The lift station ends at a unit the sheet does not hold.
    const FacilitySummary s = facilitysummaryof("process", std::string(TARVEN_EXAMPLES_DIR) + "process/",
                                                std::string(TARVEN_EXCHANGE_FIXTURES) +
                                                    "bad-sheets/process-separator-missing.unt");
    EXPECT_NE(s.status, 0);
    EXPECT_EQ(s.output.find("all compounds"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("TOTALS"), std::string::npos) << s.output;
    EXPECT_EQ(s.rowcount(), 0u);
    EXPECT_NE(s.output.find("NO SUMMARY of process: the sheets were not taken"), std::string::npos) << s.output;
    EXPECT_NE(s.errors.find("Unit 6 (lift station) ends at unit 7, which holds no unit."), std::string::npos)
        << s.errors;
}

} // namespace
} // namespace tarven::testing
