#include "treatment/register.h"

#include "treatment/opensurface.h"

namespace tarven {

void registertreatment(Road& road) {
    road.models.fill(ModelStep::opensurfacemodel, opensurfacemodel);
}

} // namespace tarven
