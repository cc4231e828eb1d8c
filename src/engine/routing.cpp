#include "engine/routing.h"

#include "core/numtext.h"

namespace tarven {

int routingpasses(const Project& project) {
    int r = project.generalSettings().routingPasses();
    if (r == 0) r = 200;
    if (r < 10) r = 10;
    return r;
}

double limitshares(Engine& e, int unit, std::span<double> shares) {
    double total = 0;
    for (double s : shares) total += s;
    if (!(total > 1)) return 1;
    const double factor = 1 / total;
    for (double& s : shares) s *= factor;
    roadmessageonce(e, "diversion shares",
                    "The flow diversions at unit" + numtext(unit) +
                        " would take more than all that reaches the unit. Their shares are scaled down so that "
                        "together they take all of it (this applies to any unit where it happens in this "
                        "calculation).",
                    "Flow diversions");
    return factor;
}

} // namespace tarven
