#include "treatment/register.h"

#include "treatment/opensurface.h"

namespace tarven {

void registertreatment(Road& road) {
    road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        opensurfacemodel(e.project, e.calc, e.databases, e.report, e.platform.messages, unit);
    });
}

} // namespace tarven
