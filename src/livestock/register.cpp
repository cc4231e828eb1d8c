#include "livestock/register.h"

#include "livestock/datarecords.h"
#include "livestock/impoundment.h"
#include "livestock/pitstorage.h"

namespace tarven {

LivestockServices livestockservices() { return LivestockServices{}; }

void registerlivestock(Road& road, const LivestockServices& services) {
    road.steps.resetnitrogen = [](Engine& e) { resetnitrogen(e.calc); };
    road.models.fill(ModelStep::pitstoragemodel, pitstoragemodel);
    road.models.fill(ModelStep::impoundmentmodel,
                     [services](Engine& e, std::int16_t& unit) { impoundmentmodel(e, unit, services); });
}

} // namespace tarven
