#include "collection/register.h"

#include "collection/airflow.h"
#include "collection/channels.h"
#include "collection/conduitrun.h"
#include "collection/depthflow.h"
#include "collection/hubs.h"
#include "collection/linkgas.h"
#include "collection/stage.h"
#include "collection/sumps.h"
#include "engine/gaslinks.h"
#include "transfer/contactor.h"

namespace tarven {

void registercollection(Road& road) {
    road.steps.depthflow = [](Engine& e) {
        int unit = e.calc.currentunit;
        depthflow(e.project, unit, e.platform.messages);
        e.calc.currentunit = static_cast<std::int16_t>(unit);
    };
    road.steps.ventflow = ventflow;
    // The drop of every waste into its unit.
    road.steps.wastedrop = [](Engine& e, std::int16_t& w, std::int16_t& mode) { wastedrop(e, w, mode); };
    // The vent-link hand-overs and the lift station read and write fields of
    // the air-flow network's nodes, which the calculation state holds.
    road.steps.carryventgas = [](Engine& e, std::int16_t& unit) { carryventgas(e, unit); };
    road.steps.ventoutflow = [](Engine& e, std::int16_t& unit, double& gasflow, std::int16_t& link) {
        ventoutflow(e, unit, gasflow, link);
    };

    // The run of conduit after a collection element; air against the water
    // exchanges the compound through the counter-current contactor.
    road.steps.conduitrun = [](Engine& e, std::int16_t& unit) { conduitrun(e, unit, conduittransfer); };

    ModelTable& m = road.models;
    m.fill(ModelStep::udrainmodel, udrainmodel);
    m.fill(ModelStep::coveredtrenchmodel, coveredtrenchmodel);
    m.fill(ModelStep::drainhubmodel, drainhubmodel);
    m.fill(ModelStep::coveredhubmodel, coveredhubmodel);
    m.fill(ModelStep::manholemodel, manholemodel);
    m.fill(ModelStep::areadrainmodel, areadrainmodel);
    m.fill(ModelStep::sealedheadspacemodel, sealedheadspacemodel);
    m.fill(ModelStep::opensurfaceelementmodel, opensurfaceelementmodel);
    m.fill(ModelStep::ventedsumpmodel, ventedsumpmodel);
    m.fill(ModelStep::jtrapmodel, jtrapmodel);
    m.fill(ModelStep::pressureconduitmodel, pressureconduitmodel);
    // The lift station hands its displaced air to its vent link through the
    // engine's vent coupling.
    m.fill(ModelStep::liftstationmodel, [](Engine& e, std::int16_t& unit) {
        const LinkVentFlow handover = [](Engine& en, std::int16_t& u, double& flow, double& tempC) {
            linkventflow(en, u, flow, tempC);
        };
        liftstationmodel(e, unit, handover);
    });
    m.fill(ModelStep::ventinflow, [](Engine& e, std::int16_t& unit) { ventinflow(e, unit); });
}

} // namespace tarven
