#include "livestock/register.h"

#include "livestock/application.h"
#include "livestock/confinement.h"
#include "livestock/datarecords.h"
#include "livestock/feedlot.h"
#include "livestock/fluxchamber.h"
#include "livestock/impoundment.h"
#include "livestock/pitstorage.h"
#include "livestock/receptor.h"
#include "livestock/sprayfield.h"
#include "treatment/dispersion.h"
#include "treatment/droplet.h"
#include "treatment/landtreatment.h"
#include "treatment/mixedfate.h"
#include "treatment/storagetank.h"

namespace tarven {

LivestockServices livestockservices() {
    LivestockServices s;
    // A held, mixed liquid: no sorbing solids, growth substrate, partition or
    // source of its own; mode 0 completely mixed, else plug flow.
    s.monodfractions = [](Engine& e, double c, double X, double kmax, double ktot, double kstrip, double t, int mode,
                          double& cout, double& fb, double& fe) {
        double biomass = X, substrate = 0, ratio = 0, zeroed = 0;
        monodfractions(e.calc.curcompound, c, biomass, kmax, ktot, kstrip, 0, substrate, t, cout, fb, fe, ratio, mode,
                       0, zeroed, 0);
    };
    s.checkholdingtime = [](Engine& e, double H, double V, double Q, int unit) { checkholdingtime(e, H, V, Q, unit); };
    // The area source at the ground, the length x along the wind.
    s.areadispersion = [](Engine&, double x, int stability, double q, double u, double& c) {
        c = areadispersion(x, 0, stability, q, u);
    };
    // The plume spread of the program's dispersion table.
    s.dispersion = [](Engine& e, double x, int stability, double& sigmay, double& sigmaz) {
        tarven::dispersion(e.databases.dispersion, x, stability, sigmay, sigmaz);
    };
    // The effective diffusivity of a porous layer; the porosities come back
    // as the calculation took them.
    s.porousdiffusivity = [](double& De, double Dv, double& p, double& e, int model) {
        De = porousdiffusivity(Dv, p, e, model);
    };
    // The falling droplets of the treatment sprays.
    s.droplettransfer = [](double d, double& v, double h, double Dv, double Dl, double H, double& K) {
        droplettransfer(d, v, h, Dv, Dl, H, K);
    };
    return s;
}

void registerlivestock(Road& road, const LivestockServices& services) {
    road.steps.resetnitrogen = [](Engine& e) { resetnitrogen(e.calc); };
    road.models.fill(ModelStep::pitstoragemodel, pitstoragemodel);
    road.models.fill(ModelStep::impoundmentmodel,
                     [services](Engine& e, std::int16_t& unit) { impoundmentmodel(e, unit, services); });
    road.models.fill(ModelStep::feedlotmodel,
                     [services](Engine& e, std::int16_t& unit) { feedlotmodel(e, unit, services); });
    road.models.fill(ModelStep::confinementmodel,
                     [services](Engine& e, std::int16_t& unit) { confinementmodel(e, unit, services); });
    road.models.fill(ModelStep::unit62model, unit62model);
    road.models.fill(ModelStep::fieldapplicationmodel, fieldapplicationmodel);
    road.models.fill(ModelStep::broadcastmodel,
                     [services](Engine& e, std::int16_t& unit) { broadcastmodel(e, unit, services); });
    road.models.fill(ModelStep::sprayfieldmodel,
                     [services](Engine& e, std::int16_t& unit) { sprayfieldmodel(e, unit, services); });
    road.models.fill(ModelStep::fluxchambermodel,
                     [services](Engine& e, std::int16_t& unit) { fluxchambermodel(e, unit, services); });
    road.steps.receptorsource = receptorsourcestep;
}

} // namespace tarven
