/*
 * Builds a new calculation road on each call, setting the water vapour step before the libraries
 * register theirs.
 */
#include "session/registry.h"

#include "collection/register.h"
#include "estimation/watervapor.h"
#include "livestock/register.h"
#include "treatment/register.h"

namespace tarven {

Road registeredroad() {
    Road road;
    // Captures nothing, so the step stays valid after this function returns the road.
    road.steps.watervapor = [](double& tempC, double& saturation, double& fraction, double& ratio) {
        watervapor(tempC, saturation, fraction, ratio);
    };
    registercollection(road);
    registertreatment(road);
    registerlivestock(road);
    return road;
}

} // namespace tarven
