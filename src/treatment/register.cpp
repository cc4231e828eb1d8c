#include "treatment/register.h"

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
}

} // namespace tarven
