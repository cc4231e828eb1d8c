// The calculation road: what its procedures work on (Engine), the list of
// its flow steps and services (Steps), and the model table that maps a
// unit-type code to the steps that calculate such a unit (ModelTable).
//
// The engine reaches the unit models and the services of the collection,
// treatment and livestock libraries, which lie above it, only through these
// entries; the session fills them when it registers those libraries. An
// entry that nobody has filled does nothing, so the road runs from the start
// and each model or routing step lands by filling its entry.
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"
#include "estimation/databases.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

struct Road;

// What every procedure of the road is handed.
struct Engine {
    Project& project;
    Calc& calc;
    Databases& databases;
    Report& report;
    platform::Platform platform;
    CalcWindow& window;
    const Road& road;
    // The unit-type names of the main window's list (the defaults name their
    // templates after them).
    std::span<const std::string> unittypes;
    // Set in the batch modes: the messages of the road become lines of the
    // batch error file instead of boxes that wait for a user.
    std::function<void(const std::string&)> batchlog;
};

using Step = std::function<void(Engine&)>;
using UnitStep = std::function<void(Engine&, std::int16_t& unit)>;

// The flow steps, balances and services of the road, each an entry filled by
// the library that owns the procedure.
struct Steps {
    // Flow steps of the drivers, in the order they run.
    Step wasteflows, waterflows, oilflows, nocflows, calcductflow, socflows, solidsflows, dissolvedflows;
    Step depthflow, ventflow;
    // The compound balance: daysmode above 0 weights seasonal wastes;
    // singlewaste receives the only waste feeding the network, else 0.
    std::function<void(Engine&, std::int16_t& daysmode, std::int16_t& singlewaste)> streambalance;
    // A unit's direct waste inflow (L/s) and the gas-stream waste that fed a
    // vent link at it (-1 = none).
    std::function<void(Engine&, std::int16_t& unit, float& inflow, std::int16_t& gaswaste)> wasteinflow;
    // The drop of waste w into the unit that receives it (mode 0: normal).
    std::function<void(Engine&, std::int16_t& w, std::int16_t& mode)> wastedrop;
    // Diffusivities, water flow and oil-corrected Henry's law factor of every
    // unit, after the water routing.
    Step unitflowprops;
    // Marks vent link `link` as a node of the air-flow network fed by a gas
    // stream (its ventfix 4); the engine fills it.
    UnitStep gasstreamnode;
    UnitStep conduitrun, collectunitbalance;
    Step gaslinks;
    // The gas arriving at a unit through the vent links that end at it.
    UnitStep gasinflow;
    // The vent-link hand-overs: a collection unit's duct gas to the link
    // recorded for it, and a unit's vent gas (cm3/s) to the first link that
    // starts at it (link receives its number, -1 for none).
    UnitStep carryventgas;
    std::function<void(Engine&, std::int16_t& unit, double& gasflow, std::int16_t& link)> ventoutflow;
    // Clears the nitrogen state before a livestock unit.
    Step resetnitrogen;
    // Adds what unit `source` causes at receptor `receptor` to parmlist 30 and 31.
    std::function<void(Engine&, std::int16_t& source, std::int16_t& receptor)> receptorsource;
    // The unit's parameters into parmlist 2 to 19, and back.
    UnitStep loadunitparms, saveunitparms;
    // Water vapour of a gas at T (C) and relative saturation: T is lowered to
    // 100 at 100 or more; fraction is the mole fraction of water vapour.
    std::function<void(double& tempC, double& saturation, double& fraction, double& ratio)> watervapor;
    // Set by tests: every balance a system pass carries on from a unit is
    // compared with the whole balance, and every solids routing it leaves
    // out is run to see that it changes nothing; a difference throws
    // std::logic_error naming the unit.
    bool checkbalance = false;
};

// The procedures the model table names. Each is an entry that the owning
// library fills; the engine fills its own (condenser inputs, pass-through,
// receptor, and the parameter store through Steps::saveunitparms).
enum class ModelStep : std::uint8_t {
    udrainmodel, coveredtrenchmodel, drainhubmodel, coveredhubmodel, manholemodel, opensurfaceelementmodel,
    ventedsumpmodel, areadrainmodel, jtrapmodel, sealedheadspacemodel, pressureconduitmodel, liftstationmodel,
    conduitrun, collectsummary, conduitresultclear, ventinflow,
    waterfallmodel, packedbedmodel, condenserinputs, condensermodel, saveunitparms, stripperconditions,
    stripperrates, steamstrippermodel, gasunitmodel, opensurfacemodel, aeratedbasinmodel, circularclarifiermodel,
    tricklingfiltermodel, coolingtowermodel, weirsurfacemodel, storagetankmodel, exposedwastemodel,
    surfaceimpoundmentmodel, sorbingsurfacemodel, rectclarifiermodel, containerloadingmodel, landfillmodel,
    landtreatmentmodel, floatingroofmodel, dischargepipemodel,
    passthrough, // cout := cin (exit and diversions)
    impoundmentmodel, confinementmodel, sprayfieldmodel, fluxchambermodel, receptor, feedlotmodel,
    broadcastmodel, pitstoragemodel, fieldapplicationmodel, unit62model,
    count
};
inline constexpr std::size_t modelStepCount = static_cast<std::size_t>(ModelStep::count);

std::string_view modelstepname(ModelStep s);

class ModelTable {
public:
    // A table whose engine steps are filled and whose model entries are empty.
    ModelTable();

    // The steps of a type code, in the order they run (empty: no model).
    std::span<const ModelStep> steps(int type) const;
    // Fills (or replaces) the procedure of one entry.
    void fill(ModelStep s, UnitStep procedure) { procs_[index(s)] = std::move(procedure); }
    bool filled(ModelStep s) const { return static_cast<bool>(procs_[index(s)]); }
    // Runs the steps of the unit's type code in order.
    void run(Engine& e, int type, std::int16_t& unit) const;

private:
    static std::size_t index(ModelStep s) { return static_cast<std::size_t>(s); }
    std::array<UnitStep, modelStepCount> procs_;
};

struct Road {
    Road(); // the engine's own steps filled
    Steps steps;
    ModelTable models;
};

// Runs an entry when it is filled; an empty entry does nothing.
template <class F, class... A>
void runstep(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}

// A message of the road: a box, or in a batch mode a line of the error file.
void roadmessage(Engine& e, const std::string& text, const std::string& title,
                 platform::Icon icon = platform::Icon::Exclamation);
// The same, given at most once in a run for each key (Calc::reported).
void roadmessageonce(Engine& e, const std::string& key, const std::string& text, const std::string& title,
                     platform::Icon icon = platform::Icon::Exclamation);

// A size field of a unit: its caption (as the unit's sheet shows it) and
// its value.
struct SizeField {
    std::string caption;
    double value = 0;
};
// " (its "length, m" is 0)": those of `fields` that hold no size (0 or
// less), by caption; empty when none does.
std::string sizelessfields(std::span<const SizeField> fields);
// The message of a unit whose model computes nothing for want of size
// (`what`, e.g. "no volume"), once in the run (`key` with the unit's
// number): "Unit 3 (pond) has no volume (its "depth, m" is 0); no emission
// is computed and its load passes on unchanged."
void roadsizeless(Engine& e, int unit, const std::string& what, std::span<const SizeField> fields,
                  const std::string& key, const std::string& title);

// A notice about the layout of the units alone (a vent link that carries
// none of its unit's gas): its key begins with layoutNoticeKey. Given once in
// a run as roadmessageonce gives it, and by every Update; a run of another
// action (a report that calculates the compounds again) gives it only when
// it was not given since the layout it was given for changed
// (givelayoutnotice).
inline constexpr std::string_view layoutNoticeKey = "layout: ";
void roadlayoutnotice(Engine& e, const std::string& key, const std::string& text, const std::string& title);
// Whether a notice of key `key` is to be given now: every key that is not a
// layout notice's, a layout notice in an Update of its own (Calc::buttonrun,
// outside an action of the user such as a report, UserAction), or one not
// given since the units' types and links (what Calc::layoutnoticed was
// noted for) last changed. Notes the key as given.
bool givelayoutnotice(const Project& p, Calc& c, const std::string& key);

} // namespace tarven
