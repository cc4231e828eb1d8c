/*
 * Binds the treatment models to the steps of a road's model table, so that each can be run through
 * the same call, taking the engine and a unit number. No model runs here: the table is filled
 * first, and the stored callables do their work when a step is invoked. Models that need more than
 * those two arguments are wrapped in lambdas, which supply the extra values or services at the
 * moment of the call.
 */
#include "treatment/register.h"

#include "engine/gaslinks.h"
#include "treatment/aeratedbasin.h"
#include "treatment/clarifier.h"
#include "treatment/condenser.h"
#include "treatment/containerloading.h"
#include "treatment/coolingtower.h"
#include "treatment/dischargepipe.h"
#include "treatment/dispersion.h"
#include "treatment/droplet.h"
#include "treatment/exposedwaste.h"
#include "treatment/floatingroof.h"
#include "treatment/gasunit.h"
#include "treatment/impoundment.h"
#include "treatment/landfill.h"
#include "treatment/landtreatment.h"
#include "treatment/opensurface.h"
#include "treatment/packedbed.h"
#include "treatment/storagetank.h"
#include "treatment/stripper.h"
#include "treatment/waterfall.h"
#include "treatment/weirsurface.h"
#include "treatment/tricklingfilter.h"

namespace tarven {

// A function that already takes (Engine&, std::int16_t&) goes in by name; any other signature
// needs a wrapper. No step is named twice.
void registertreatment(Road& road) {
    road.models.fill(ModelStep::opensurfacemodel, opensurfacemodel);
    road.models.fill(ModelStep::condensermodel, condensermodel);
    // The wrapper narrows the call to the two common arguments and drops any value it returns.
    road.models.fill(ModelStep::stripperconditions, [](Engine& e, std::int16_t& unit) { stripperconditions(e, unit); });
    road.models.fill(ModelStep::stripperrates, stripperrates);
    road.models.fill(ModelStep::steamstrippermodel, steamstrippermodel);
    road.models.fill(ModelStep::gasunitmodel, gasunitmodel);
    road.models.fill(ModelStep::aeratedbasinmodel, aeratedbasinmodel);
    road.models.fill(ModelStep::exposedwastemodel, exposedwastemodel);
    road.models.fill(ModelStep::dischargepipemodel, dischargepipemodel);
    road.models.fill(ModelStep::containerloadingmodel, containerloadingmodel);
    road.models.fill(ModelStep::floatingroofmodel, floatingroofmodel);
    road.models.fill(ModelStep::landfillmodel, landfillmodel);
    road.models.fill(ModelStep::landtreatmentmodel, landtreatmentmodel);
    road.models.fill(ModelStep::weirsurfacemodel, weirsurfacemodel);
    road.models.fill(ModelStep::sorbingsurfacemodel, sorbingsurfacemodel);
    road.models.fill(ModelStep::waterfallmodel, waterfallmodel);
    road.models.fill(ModelStep::coolingtowermodel, coolingtowermodel);
    // The filter's spray droplets and its downwind concentration: the
    // procedures of the droplet and area-source routines, once entered here.
    road.models.fill(ModelStep::tricklingfiltermodel,
                     [](Engine& e, std::int16_t& unit) {
                         // Built afresh for each run and gone when the model returns, so nothing
                         // may hold on to it afterwards.
                         FilterServices services;
                         // The fall speed v and the coefficient K are references and carry the
                         // results back; Dv and Dl are copies, so a change to them stays in here.
                         services.droplettransfer = [](double d, double& v, double h, double Dv, double Dl, double H,
                                                       double& K) { droplettransfer(d, v, h, Dv, Dl, H, K); };
                         // Turns a returned concentration into the output argument c; the second
                         // argument is fixed at 0 and the engine is not used.
                         services.areadispersion = [](Engine&, double x, int stability, double q, double u,
                                                      double& c) { c = areadispersion(x, 0, stability, q, u); };
                         tricklingfiltermodel(e, unit, services);
                     });
    // The engine runs the packed air system on the unit's own inlet and
    // parameters (no overrides; the air from its vent links).
    road.models.fill(ModelStep::packedbedmodel, [](Engine& e, std::int16_t& unit) {
        // Has to start at 0 on every run: packedbedmodel then derives the air from the unit's gmup
        // and writes it back here, and a value kept from one unit would be taken as the next one's
        // air flow.
        double gasflow = 0;
        // The three zeros fail the model's "above 0" tests, so flow, concentration and gas
        // fraction stay the unit's own; the solver is the default conduittransfer.
        packedbedmodel(e, unit, 0, 0, 0, gasflow);
    });
    road.models.fill(ModelStep::storagetankmodel, storagetankmodel);
    road.models.fill(ModelStep::surfaceimpoundmentmodel, surfaceimpoundmentmodel);
    // The covered clarifiers hand their vent air to their vent link through
    // the engine's vent coupling.
    const LinkVentFlow handover = [](Engine& e, std::int16_t& unit, double& flow, double& tempC) {
        linkventflow(e, unit, flow, tempC);
    };
    // Captured by copy because handover is a local of this function and is gone by the time the
    // engine runs the step; a reference would dangle.
    road.models.fill(ModelStep::circularclarifiermodel,
                     [handover](Engine& e, std::int16_t& unit) { circularclarifiermodel(e, unit, handover); });
    road.models.fill(ModelStep::rectclarifiermodel,
                     [handover](Engine& e, std::int16_t& unit) { rectclarifiermodel(e, unit, handover); });
}

} // namespace tarven
