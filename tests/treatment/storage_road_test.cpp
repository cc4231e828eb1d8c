// The session's road carries the discharge pipe, the exposed waste,
// container loading and the floating-roof tank, and a calculation reaches
// them by their type codes.
#include "engine/enginefixture.h"
#include "roadfixture.h"
#include "treatmentfixture.h"

#include "engine/driver.h"
#include "session/registry.h"
#include "treatment/register.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

TEST(StorageRoad, TheSessionsRoadCarriesTheModels) {
    const Road road = registeredroad();
    for (ModelStep s : {ModelStep::dischargepipemodel, ModelStep::exposedwastemodel,
                        ModelStep::containerloadingmodel, ModelStep::floatingroofmodel})
        EXPECT_TRUE(road.models.filled(s)) << modelstepname(s);
}

// Waste 1 (1 L/s, 10 ppm of compound 1) into a discharge pipe (type 56) that
// ends at the exit 2: a 10 cm pipe dropping 5 cm, the case of
// spillpipe_reference.py with the whole compound free.
TEST(StorageRoad, AWasteThroughADischargePipe) {
    auto w = roadworld("process water", 1);
    registertreatment(w->road);
    unitrec& u = w->unit(1, 56, 2);
    u.waste = 1;
    u.leng = 25; // element 2, temperature
    u.rad = 10;  // element 3, pipe diameter
    u.cmr = 5;   // element 4, drop
    u.pH = 7;
    w->unit(2, 46, 2);

    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    const resultrec& r = w->results(1);
    EXPECT_NEAR(r.feunit, 0.2860585300421582, 1e-5);
    EXPECT_NEAR(r.e, 0.2860585300421582 * 0.01, 1e-7);
    EXPECT_EQ(r.area, 0);
}

} // namespace
} // namespace tarven::testing
