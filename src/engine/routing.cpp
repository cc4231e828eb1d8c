#include "engine/routing.h"

#include "core/numtext.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tarven {

int routingpasses(const Project& project) {
    int r = project.generalSettings().routingPasses();
    if (r == 0) r = 200;
    if (r < 10) r = 10;
    return std::min(r, maxRoutingPasses);
}

int systempasses(const Project& project) {
    return std::min<int>(project.generalSettings().systemPasses(), maxSystemPasses);
}

int convergencecalls(const Project& project) {
    return std::min<int>(project.generalSettings().convergenceCalls(), maxConvergenceCalls);
}

int convergenceiterations(const Project& project) {
    return std::min<int>(project.generalSettings().convergenceIterations(), maxConvergenceIterations);
}

void reportpasslimits(Engine& e) {
    const auto g = std::as_const(e.project).generalSettings();
    const struct {
        int asked, limit;
        const char* what;
    } counts[] = {
        {g.routingPasses(), maxRoutingPasses, "routing passes"},
        {g.systemPasses(), maxSystemPasses, "system passes"},
        {g.convergenceCalls(), maxConvergenceCalls, "calls of the air-flow convergence"},
        {g.convergenceIterations(), maxConvergenceIterations, "iterations per call of the air-flow convergence"},
    };
    for (const auto& c : counts)
        if (c.asked > c.limit)
            roadmessageonce(e, std::string("count limit ") + c.what,
                            "The general settings ask for " + std::to_string(c.asked) + " " + c.what + "; " +
                                std::to_string(c.limit) + " are made, the most a calculation makes.",
                            "Calculation");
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
