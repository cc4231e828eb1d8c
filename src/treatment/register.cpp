#include "treatment/register.h"

#include "treatment/opensurface.h"

namespace tarven {

void registertreatment(Road& road) {
    road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) { opensurfacemodel(e, unit); });
}

} // namespace tarven
