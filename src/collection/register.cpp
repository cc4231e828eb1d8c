#include "collection/register.h"

#include "collection/depthflow.h"
#include "collection/hubs.h"
#include "collection/stage.h"

namespace tarven {

void registercollection(Road& road) {
    road.steps.depthflow = [](Engine& e) {
        int unit = e.calc.currentunit;
        depthflow(e.project, unit, e.platform.messages);
        e.calc.currentunit = static_cast<std::int16_t>(unit);
    };
    // The drop of every waste into its unit.
    road.steps.wastedrop = [](Engine& e, std::int16_t& w, std::int16_t& mode) { wastedrop(e, w, mode); };

    road.models.fill(ModelStep::drainhubmodel, drainhubmodel);
    road.models.fill(ModelStep::coveredhubmodel, coveredhubmodel);
    road.models.fill(ModelStep::manholemodel, manholemodel);
    road.models.fill(ModelStep::areadrainmodel, areadrainmodel);
    road.models.fill(ModelStep::sealedheadspacemodel, sealedheadspacemodel);
}

} // namespace tarven
