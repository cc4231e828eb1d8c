#include "livestock/register.h"

#include "livestock/confinement.h"
#include "livestock/datarecords.h"
#include "livestock/feedlot.h"
#include "livestock/impoundment.h"
#include "livestock/pitstorage.h"

namespace tarven {

LivestockServices livestockservices() { return LivestockServices{}; }

void registerlivestock(Road& road, const LivestockServices& services) {
    road.steps.resetnitrogen = [](Engine& e) { resetnitrogen(e.calc); };
    road.models.fill(ModelStep::pitstoragemodel, pitstoragemodel);
    road.models.fill(ModelStep::impoundmentmodel,
                     [services](Engine& e, std::int16_t& unit) { impoundmentmodel(e, unit, services); });
    road.models.fill(ModelStep::feedlotmodel,
                     [services](Engine& e, std::int16_t& unit) { feedlotmodel(e, unit, services); });
    road.models.fill(ModelStep::confinementmodel,
                     [services](Engine& e, std::int16_t& unit) { confinementmodel(e, unit, services); });
    road.models.fill(ModelStep::unit62model, unit62model);
}

} // namespace tarven
