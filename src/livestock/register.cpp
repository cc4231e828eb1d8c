#include "livestock/register.h"

#include "livestock/datarecords.h"

namespace tarven {

void registerlivestock(Road& road) {
    road.steps.resetnitrogen = [](Engine& e) { resetnitrogen(e.calc); };
}

} // namespace tarven
