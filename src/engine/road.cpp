/*
 * Turns a unit-type code into the ordered model steps that calculate such a unit, wires up the
 * engine's own flow steps, and gives the messages of a run. ModelTable::run looks up the step list
 * of a type in one shared table and calls the procedure held for each step, skipping entries that
 * are empty. Several of those procedures go on to the entries in Steps, so both tables have to be
 * filled before a calculation relies on them. Messages pass through a check against the keys
 * already reported in the run, then through the layout check, and end as a box or a batch line.
 */
#include "engine/road.h"

#include "engine/dispatch.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/loads.h"
#include "engine/routing.h"
#include "engine/streambalance.h"
#include "engine/unitparms.h"
#include "engine/water.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace tarven {

namespace {

using M = ModelStep;

// Indexed by the numeric value of ModelStep, so the names must stay in the order of the enum. The
// array size catches a name too many, but one too few only leaves the last entry empty and shifts
// those after the gap.
constexpr std::string_view kNames[modelStepCount] = {
    "udrainmodel", "coveredtrenchmodel", "drainhubmodel", "coveredhubmodel", "manholemodel",
    "opensurfaceelementmodel", "ventedsumpmodel", "areadrainmodel", "jtrapmodel", "sealedheadspacemodel",
    "pressureconduitmodel", "liftstationmodel", "conduitrun", "collectsummary", "conduitresultclear", "ventinflow",
    "waterfallmodel", "packedbedmodel", "condenserinputs", "condensermodel", "saveunitparms",
    "stripperconditions", "stripperrates", "steamstrippermodel", "gasunitmodel", "opensurfacemodel",
    "aeratedbasinmodel", "circularclarifiermodel", "tricklingfiltermodel", "coolingtowermodel",
    "weirsurfacemodel", "storagetankmodel", "exposedwastemodel", "surfaceimpoundmentmodel",
    "sorbingsurfacemodel", "rectclarifiermodel", "containerloadingmodel", "landfillmodel", "landtreatmentmodel",
    "floatingroofmodel", "dischargepipemodel", "passthrough", "impoundmentmodel", "confinementmodel",
    "sprayfieldmodel", "fluxchambermodel", "receptor", "feedlotmodel", "broadcastmodel", "pitstoragemodel",
    "fieldapplicationmodel", "unit62model",
};

using Rows = std::array<std::vector<ModelStep>, 256>;

// The steps of every unit-type code. Codes not set here (0, 6, 9, 16, 23,
// 42, 50, 63 and above, the treatment tank 171 included) run no model.
Rows makeRows() {
    Rows r;
    // Gives every listed type its own copy of the same step list, in running order: types 17 and
    // 37 both get ventinflow, then packedbedmodel. A second call for a type replaces its list
    // instead of adding to it. The type is used as an index unchecked, so it must lie in 0 to 255.
    auto set = [&](std::initializer_list<int> types, std::initializer_list<ModelStep> steps) {
        for (int t : types) r[static_cast<std::size_t>(t)] = steps;
    };
    set({1}, {M::udrainmodel, M::collectsummary});
    set({2}, {M::coveredtrenchmodel, M::conduitrun, M::collectsummary});
    set({3}, {M::drainhubmodel, M::collectsummary});
    set({4}, {M::coveredhubmodel, M::collectsummary});
    set({5}, {M::manholemodel, M::collectsummary, M::conduitrun});
    set({7}, {M::opensurfaceelementmodel, M::collectsummary});
    set({8}, {M::ventedsumpmodel});
    set({10}, {M::areadrainmodel, M::collectsummary});
    set({11}, {M::jtrapmodel});
    set({12}, {M::sealedheadspacemodel, M::collectsummary});
    set({13}, {M::waterfallmodel});
    set({14}, {M::pressureconduitmodel, M::conduitresultclear});
    set({15}, {M::liftstationmodel, M::collectsummary});
    set({17, 37}, {M::ventinflow, M::packedbedmodel});
    set({18}, {M::ventinflow, M::condenserinputs, M::condensermodel, M::saveunitparms});
    set({19}, {M::stripperconditions, M::stripperrates, M::steamstrippermodel});
    set({20}, {M::gasunitmodel});
    set({21, 22}, {M::opensurfacemodel});
    set({24, 26, 28, 29, 30, 38}, {M::aeratedbasinmodel});
    set({25, 32}, {M::circularclarifiermodel});
    set({27}, {M::tricklingfiltermodel});
    set({31}, {M::coolingtowermodel});
    set({33}, {M::weirsurfacemodel});
    set({34}, {M::storagetankmodel});
    set({35}, {M::exposedwastemodel});
    set({36}, {M::surfaceimpoundmentmodel});
    set({39}, {M::sorbingsurfacemodel});
    set({40}, {M::rectclarifiermodel});
    set({41}, {M::containerloadingmodel});
    set({43}, {M::landfillmodel});
    set({44, 45}, {M::landtreatmentmodel});
    set({46, 47, 48, 49}, {M::passthrough});
    set({51}, {M::impoundmentmodel});
    set({52}, {M::confinementmodel});
    set({53}, {M::sprayfieldmodel});
    set({54}, {M::fluxchambermodel});
    set({55}, {M::floatingroofmodel});
    set({56}, {M::dischargepipemodel});
    set({57}, {M::receptor});
    set({58}, {M::feedlotmodel});
    set({59}, {M::broadcastmodel});
    set({60}, {M::pitstoragemodel});
    set({61}, {M::fieldapplicationmodel});
    set({62}, {M::unit62model});
    return r;
}

// Built on the first call and never changed afterwards, so the spans that ModelTable::steps hands
// out stay valid while the program runs.
const Rows& rows() {
    static const Rows r = makeRows();
    return r;
}

} // namespace

std::string_view modelstepname(ModelStep s) {
    const auto i = static_cast<std::size_t>(s);
    // ModelStep::count is itself a value of the enum but has no name, so it yields an empty view.
    return i < modelStepCount ? kNames[i] : std::string_view();
}

ModelTable::ModelTable() {
    fill(M::condenserinputs, condenserinputs);
    fill(M::passthrough, passthrough);
    fill(M::receptor, receptorstep);
    // The same procedures as the step list's entries, wherever they are filled.
    fill(M::saveunitparms, [](Engine& e, std::int16_t& unit) { runstep(e.road.steps.saveunitparms, e, unit); });
    // The entry in Steps is looked up when the step runs, not here. A library that fills
    // steps.conduitrun after this table is built is therefore still reached, and until then the
    // step does nothing.
    fill(M::conduitrun, [](Engine& e, std::int16_t& unit) { runstep(e.road.steps.conduitrun, e, unit); });
    fill(M::collectsummary, [](Engine& e, std::int16_t& unit) { collectsummary(e, unit); });
    fill(M::conduitresultclear, [](Engine& e, std::int16_t& unit) { conduitresultclear(e, unit); });
}

std::span<const ModelStep> ModelTable::steps(int type) const {
    // Tested before the cast, because a negative type would turn into a huge index. The empty span
    // makes run do nothing for such a type.
    if (type < 0 || type > 255) return {};
    return rows()[static_cast<std::size_t>(type)];
}

void ModelTable::run(Engine& e, int type, std::int16_t& unit) const {
    // The unit is passed by reference from step to step, so a step that changes it changes what
    // the later ones work on. An unfilled step is passed over and the rest still run.
    for (ModelStep s : steps(type)) runstep(procs_[index(s)], e, unit);
}

// Entries not assigned here, such as ventflow or wastedrop, stay empty, and runstep passes over
// them until they are filled.
Road::Road() {
    steps.wasteflows = wasteflows;
    steps.waterflows = waterflows;
    steps.oilflows = oilflows;
    steps.solidsflows = solidsflows;
    steps.dissolvedflows = dissolvedflows;
    steps.nocflows = nocflows;
    steps.socflows = socflows;
    steps.streambalance = streambalance;
    steps.wasteinflow = [](Engine& e, std::int16_t& unit, float& inflow, std::int16_t& gaswaste) {
        wasteinflow(e, unit, inflow, gaswaste);
    };
    steps.gasstreamnode = [](Engine& e, std::int16_t& link) {
        // A link number outside 1 to lastVentRecord, including the -1 that stands for no link,
        // leaves the vent records untouched.
        if (link >= 1 && link <= lastVentRecord) e.calc.ventrec[static_cast<std::size_t>(link)].ventfix = 4;
    };
    steps.calcductflow = calcductflow;
    steps.unitflowprops = unitflowprops;
    steps.gaslinks = gaslinks;
    steps.gasinflow = [](Engine& e, std::int16_t& unit) { gasinflow(e, unit); };
    steps.collectunitbalance = [](Engine& e, std::int16_t& unit) { collectunitbalance(e, unit); };
    steps.loadunitparms = [](Engine& e, std::int16_t& unit) { loadunitparms(e.project, e.calc, unit); };
    steps.saveunitparms = [](Engine& e, std::int16_t& unit) { saveunitparms(e.project, e.calc, unit); };
}

void roadmessage(Engine& e, const std::string& text, const std::string& title, platform::Icon icon) {
    // In a batch mode only the text is passed on; the title and icon are dropped, and nothing
    // waits for an answer.
    if (e.batchlog) {
        e.batchlog(text);
        return;
    }
    e.platform.messages.show(platform::MessageRequest{text, title, platform::Buttons::Ok, platform::Answer::Ok, icon});
}

void roadmessageonce(Engine& e, const std::string& key, const std::string& text, const std::string& title,
                     platform::Icon icon) {
    auto& seen = e.calc.reported;
    // This test comes before givelayoutnotice because that call notes the key as a side effect; a
    // key already reported in this run ends here and leaves the layout notes alone.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
    // (A notice held back leaves the run's list as it was: the message log
    // of an all-compound run takes a key added to it for the next message.)
    if (!givelayoutnotice(e.project, e.calc, key)) return;
    seen.push_back(key);
    roadmessage(e, text, title, icon);
}

// Fields of 5, 0 and -1 captioned "a", "b" and "c" give ' (its "b" and "c" are 0 or less)': the 5
// is skipped, and the -1 sets the flag that adds "or less".
std::string sizelessfields(std::span<const SizeField> fields) {
    std::vector<std::string> named;
    bool below = false;
    for (const SizeField& f : fields) {
        // Written so that a value that is not a number also fails the test and is listed as having
        // no size.
        if (f.value > 0) continue;
        below = below || f.value < 0;
        named.push_back("\"" + f.caption + "\"");
    }
    if (named.empty()) return {};
    std::string list = named[0];
    // Only the last caption is joined with "and", the ones before it with commas: three captions
    // read "a", "b" and "c".
    for (std::size_t i = 1; i < named.size(); ++i) list += (i + 1 == named.size() ? " and " : ", ") + named[i];
    return " (its " + list + (named.size() == 1 ? " is 0" : " are 0") + (below ? " or less)" : ")");
}

void roadsizeless(Engine& e, int unit, const std::string& what, std::span<const SizeField> fields,
                  const std::string& key, const std::string& title) {
    // The name opens the sentence, so its first letter is overwritten with a capital.
    std::string called = e.project.unitcalled(unit);
    called[0] = 'U';
    // With the unit number in the key, each unit gets its own message once in the run, while a
    // repeat for the same unit is dropped.
    roadmessageonce(e, key + " " + std::to_string(unit),
                    called + " has " + what + sizelessfields(fields) +
                        "; no emission is computed and its load passes on unchanged.",
                    title);
}

void roadlayoutnotice(Engine& e, const std::string& key, const std::string& text, const std::string& title) {
    // The prefix is what givelayoutnotice recognises; without it the notice would be treated as an
    // ordinary message and given again in every run.
    roadmessageonce(e, std::string(layoutNoticeKey) + key, text, title);
}

namespace {

// What a layout notice follows from: each unit's type and end unit, and the
// start unit of those whose start the calculation reads.
std::vector<std::int16_t> unitlayout(const Project& p) {
    // Keeps the loop inside the units array whatever count the project holds.
    const int last = std::clamp<int>(p.unitcount, 0, maxUnits);
    std::vector<std::int16_t> layout;
    layout.reserve(static_cast<std::size_t>(3 * last));
    for (int u = 1; u <= last; ++u) {
        const unitrec& r = p.units[static_cast<std::size_t>(u)];
        // Three values per unit in unit order, so comparing two layouts also shows a changed
        // number of units. A start unit the calculation does not read is stored as 0, so that
        // editing it does not count as a new layout.
        layout.insert(layout.end(), {static_cast<std::int16_t>(r.type), r.endunit,
                                     startcounts(r.type) ? r.startunit : std::int16_t{0}});
    }
    return layout;
}

} // namespace

bool givelayoutnotice(const Project& p, Calc& c, const std::string& key) {
    if (!key.starts_with(layoutNoticeKey)) return true;
    std::vector<std::int16_t> layout = unitlayout(p);
    // A changed layout forgets all notices given for the old one, which must happen before the key
    // is looked up below.
    if (layout != c.layoutnoticedfor) {
        c.layoutnoticed.clear();
        c.layoutnoticedfor = std::move(layout);
    }
    const bool given = std::find(c.layoutnoticed.begin(), c.layoutnoticed.end(), key) != c.layoutnoticed.end();
    // Noted even when an Update would give the notice anyway, so that a report run after it on the
    // same layout holds the notice back.
    if (!given) c.layoutnoticed.push_back(key);
    // An Update of its own, not one a report or a batch mode runs first
    // (UserAction).
    const bool update = c.buttonrun && c.actions == 0;
    // An Update gives a notice it gave before; a report gives it only if the key was not yet noted
    // for this layout. Changing the end unit of one unit, for example, empties the notes, and the
    // next report gives it again.
    return update || !given;
}

} // namespace tarven
