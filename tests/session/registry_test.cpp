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

TEST(Registry, TheRoadCarriesTheCollectionModelsAndVentLinks) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.steps.wastedrop);
    EXPECT_TRUE(road.steps.carryventgas);
    EXPECT_TRUE(road.steps.ventoutflow);
    for (ModelStep s : {ModelStep::drainhubmodel, ModelStep::coveredhubmodel, ModelStep::manholemodel,
                        ModelStep::areadrainmodel, ModelStep::sealedheadspacemodel,
                        ModelStep::opensurfaceelementmodel, ModelStep::ventedsumpmodel, ModelStep::jtrapmodel,
                        ModelStep::pressureconduitmodel, ModelStep::liftstationmodel, ModelStep::ventinflow})
        EXPECT_TRUE(road.models.filled(s)) << modelstepname(s);
}

} // namespace
} // namespace tarven
