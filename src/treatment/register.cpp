#include "treatment/register.h"

#include "engine/gaslinks.h"
#include "treatment/aeratedbasin.h"
#include "treatment/clarifier.h"
#include "treatment/condenser.h"
#include "treatment/gasunit.h"
#include "treatment/opensurface.h"
#include "treatment/stripper.h"

namespace tarven {

void registertreatment(Road& road) {
    road.models.fill(ModelStep::opensurfacemodel, opensurfacemodel);
    road.models.fill(ModelStep::condensermodel, condensermodel);
    road.models.fill(ModelStep::stripperconditions, [](Engine& e, std::int16_t& unit) { stripperconditions(e, unit); });
    road.models.fill(ModelStep::stripperrates, stripperrates);
    road.models.fill(ModelStep::steamstrippermodel, steamstrippermodel);
    road.models.fill(ModelStep::gasunitmodel, gasunitmodel);
    road.models.fill(ModelStep::aeratedbasinmodel, aeratedbasinmodel);
    // The covered clarifiers hand their vent air to their vent link through
    // the engine's vent coupling.
    const LinkVentFlow handover = [](Engine& e, std::int16_t& unit, double& flow, double& tempC) {
        linkventflow(e, unit, flow, tempC);
    };
    road.models.fill(ModelStep::circularclarifiermodel,
                     [handover](Engine& e, std::int16_t& unit) { circularclarifiermodel(e, unit, handover); });
    road.models.fill(ModelStep::rectclarifiermodel,
                     [handover](Engine& e, std::int16_t& unit) { rectclarifiermodel(e, unit, handover); });
}

} // namespace tarven
