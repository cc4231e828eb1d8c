// Every collection type reaches its model through the model table once the
// collection library has filled its entries; the waterfall, which the
// treatment library provides, stands in as a recorder here.
#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

TEST(CollectionDispatch, EveryCollectionTypeRunsItsModel) {
    CollectionWorld world;
    std::vector<std::string> others;
    for (ModelStep s : {ModelStep::waterfallmodel}) {
        ASSERT_FALSE(world.road.models.filled(s)) << modelstepname(s) << " is filled elsewhere now";
        world.road.models.fill(s, [&others, s](Engine&, std::int16_t&) {
            others.emplace_back(modelstepname(s));
        });
    }
    for (int type = 1; type <= 16; ++type) {
        const auto steps = world.road.models.steps(type);
        if (type == 6 || type == 9 || type == 16) {
            EXPECT_TRUE(steps.empty()) << "type " << type;
            continue;
        }
        ASSERT_FALSE(steps.empty()) << "type " << type;
        EXPECT_TRUE(world.road.models.filled(steps.front()))
            << "type " << type << ": " << modelstepname(steps.front());
        world.unit(4, type, 4).temp = 25;
        Engine e = world.engine();
        std::int16_t unit = 4;
        world.road.models.run(e, type, unit);
    }
    EXPECT_EQ(others, (std::vector<std::string>{"waterfallmodel"}));
    EXPECT_TRUE(static_cast<bool>(world.road.steps.conduitrun));
}
