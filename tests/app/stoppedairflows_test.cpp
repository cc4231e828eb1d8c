// A compound whose calculation stops leaves the compounds calculated after
// it in the same run as they are without the stop: the town plant run
// through the "auto[" mode with chloroform (its first compound) stopped by a
// result that is no number gives the other compounds the figures of the
// run in which nothing stops.
#include "facilityrun.h"

#include "support/batchfile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tarven::testing {
namespace {

// Before, the stop cleared the collection system's air flows with the
// compound's results, and the later compounds, which keep the air flows the
// first one worked out, ran without the vent link's draw: ethylbenzene and
// 2-butanone stopped at MH-2 and phenol's figures changed.
TEST(StoppedCompound, TheCompoundsAfterAStopKeepTheirFigures) {
    const std::string sheets = std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/";
    FacilityRun whole("town", sheets);
    ASSERT_EQ(whole.status, 0) << whole.file("auto.err");
    const BatchFile expected = batchfile(whole.file("auto[town].out"));

    FacilityRun stopped("town", sheets);
    stopped.rerun([](Session& s) {
        const auto gaslinks = s.road.steps.gaslinks;
        s.road.steps.gaslinks = [gaslinks](Engine& e) {
            gaslinks(e);
            if (e.calc.compoundindex == 1) e.calc.unitresults[3].e = std::numeric_limits<float>::quiet_NaN();
        };
    });
    const std::string err = stopped.file("auto.err");
    EXPECT_EQ(crlflines(err).size(), 1u) << err;
    EXPECT_EQ(err.rfind("The calculation of chloroform stopped at unit 3 (manhole MH-1)", 0), 0u) << err;
    const BatchFile got = batchfile(stopped.file("auto[town].out"));
    ASSERT_EQ(got.lines.size(), expected.lines.size());
    ASSERT_EQ(got.lines.size(), 4u);
    EXPECT_TRUE(got.lines[0].stopped);
    for (std::size_t i = 1; i < got.lines.size(); ++i) {
        const BatchLine &a = got.lines[i], &b = expected.lines[i];
        EXPECT_EQ(a.compound, b.compound);
        ASSERT_FALSE(a.stopped) << a.text;
        const auto x = a.loads(), y = b.loads();
        for (std::size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], y[k], 1e-9 * y[0]) << a.text << " | " << b.text;
    }
}

} // namespace
} // namespace tarven::testing
