#include "collection/register.h"

#include "collection/depthflow.h"

namespace tarven {

void registercollection(Road& road) {
    road.steps.depthflow = [](Engine& e) {
        int unit = e.calc.currentunit;
        depthflow(e.project, unit, e.platform.messages);
        e.calc.currentunit = static_cast<std::int16_t>(unit);
    };
}

} // namespace tarven
