// The road a session runs has the services of the libraries below it filled.
#include "session/registry.h"

#include <gtest/gtest.h>

namespace tarven {
namespace {

TEST(Registry, TheRoadCarriesTheWaterVapourAndDepthSteps) {
    const Road road = registeredroad();
    ASSERT_TRUE(road.steps.watervapor);
    ASSERT_TRUE(road.steps.depthflow);
    // The condenser inputs lower a gas at 120 C to 100 C and saturate it.
    double t = 120, rh = 1, y = 0, z = 0;
    road.steps.watervapor(t, rh, y, z);
    EXPECT_DOUBLE_EQ(t, 100.0);
    EXPECT_NEAR(y, 1.0, 1e-12);
}

} // namespace
} // namespace tarven
