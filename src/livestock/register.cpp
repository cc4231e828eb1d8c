#include "livestock/register.h"

#include "livestock/datarecords.h"
#include "livestock/receptor.h"

namespace tarven {

void registerlivestock(Road& road) {
    road.steps.resetnitrogen = [](Engine& e) { resetnitrogen(e.calc); };
    road.steps.receptorsource = receptorsourcestep;
}

} // namespace tarven
