#include "engine/driver.h"

#include "core/defaults.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/facilitybalance.h"
#include "engine/gaslinks.h"
#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/sums.h"
#include "engine/system.h"
#include "engine/unitparms.h"
#include "engine/wastecodes.h"
#include "platform/headless.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

namespace {

void setbutton(Engine& e, const char* caption, const char* tooltip) {
    e.window.setupdatecaption(caption);
    e.window.setupdatetooltip(tooltip);
}

void resetdefaults(Engine& e) {
    DefaultsWork w(e.project, e.databases.params, e.calc.parmlist, e.calc.worktype, e.unittypes, e.calc.workunit);
    tarven::resetdefaults(w);
}

// The compound of a project slot; the blank record for a number outside the list.
const compoundrec& projectcompound(const Project& p, int i) {
    return p.compounds[static_cast<std::size_t>(i >= 0 && i <= lastCompound ? i : 0)];
}

void step(Engine& e, const char* text, double percent) {
    e.window.setprogresstext(text);
    showprogress(e, percent);
}

// What the water routing reads of the unit records that the calculation
// writes later: the temperature of a vent link and of a gas-phase unit (its
// gas's, at which the routing works out the compound's properties there and
// the air flows count its gas) and the water the models send on of their
// own, which the routing takes as the unit's inflow (a condenser's
// condensate, worked out in the routing from the gas its links then carry;
// the waste flows of the livestock units, types 52 and 58, from their
// animals).
std::vector<float> routedinputs(const Project& p) {
    std::vector<float> values;
    for (int u = 1; u <= p.unitcount && u <= maxUnits; ++u) {
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        if (unit.type == 16 || unit.type == 20) values.push_back(unit.temp);
        if (unit.type == 18 || unit.type == 52 || unit.type == 58) values.push_back(unit.twastef);
    }
    return values;
}

// The flow steps in their order; `full` adds the second water routing of
// the button's run. `routed` receives what the
// routing read of the values the models write (routedinputs).
void flowsteps(Engine& e, bool full, int keepvent, std::vector<float>& routed) {
    const Steps& s = e.road.steps;
    step(e, "waste flows", 20);
    runstep(s.wasteflows, e);
    step(e, "water flows", 40);
    runstep(s.waterflows, e);
    step(e, "oil flows", 60);
    runstep(s.oilflows, e);
    runstep(s.nocflows, e);
    // The vent links' duct flows are an input of the air flows: a
    // calculation that works them out from cleared records needs them.
    if (full || keepvent != 1) runstep(s.calcductflow, e);
    runstep(s.socflows, e);
    runstep(s.solidsflows, e);
    step(e, "dissolved solids", 80);
    runstep(s.dissolvedflows, e);
    // The water routing works out every unit's properties for the compound
    // (its partition value, diffusivities) at its end, before the oil and
    // solids routings of this calculation ran: from the oil the unit records
    // held then, which the unit defaults cleared or an earlier calculation
    // left. They are worked out again from what those routings left: by the
    // second water routing of the button's run, else here.
    if (full) runstep(s.waterflows, e);
    else runstep(s.unitflowprops, e);
    routed = routedinputs(e.project);
    showprogress(e, 100);
    e.window.setprogresstext("depth flow");
    runstep(s.depthflow, e);
    step(e, "vent flow", 10);
    calcsystem(e, keepvent);
}

// The most runs of the flow steps in one calculation: the second routes
// what the first one's models left (a condenser's condensate from the gas
// its links carried); a third takes a chain of them (a link whose gas
// temperature a unit the second run changed sets). Where the condensate
// reaches the steam stripper whose vapour the links bring the condenser,
// the water goes round: each run routes the condensate the run before left,
// and carries a share of its change round again (some 7 % in the pharma
// plant with its condensate led to the tank above the stripper and links
// stripper -> MH-1 -> condenser), so that the flows come within the last
// places of their singles in some seven runs. Three left them 3.5e-4 apart
// from where they settle, and a compound calculated on the air flows kept
// from another got other figures than one calculated first.
constexpr int kMostFlowRuns = 12;

// What the routing read of the models' values is what they now hold, each
// within two units in its last place.
bool sameroute(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double x = a[k], y = b[k];
        if (!(std::fabs(x - y) <= 2.5e-7 * std::max(std::fabs(x), std::fabs(y)))) return false;
    }
    return true;
}

// The records a run of the flow steps starts from. A compound's calculation
// starts from no results: what an earlier one (of another compound, of this
// one before an edit, or a unit window's run) left is no input of it. One
// that works out the air flows starts from the records of a newly loaded
// project; one that keeps them (the later compounds of a run over every
// compound) keeps what the first compound's air flows left, and one that a
// standing stop request ends before any step leaves them as they are. A run
// again keeps the gas the vent links carried in the run before.
void startrun(Engine& e, int keepvent, bool again) {
    Calc& c = e.calc;
    std::vector<std::pair<int, resultrec>> links;
    const int last = std::min<int>(e.project.unitcount, maxUnits);
    // A treatment unit's water is at the temperature its user entered, a J
    // trap's seal oscillates at the period of the general settings,
    // whichever path (its sheet, its type's defaults, a sweep, a load) put
    // the values there.
    deriveenteredfields(e.project);
    for (int u = 1; again && u <= last; ++u)
        if (e.project.units[static_cast<std::size_t>(u)].type == 16)
            links.emplace_back(u, c.unitresults[static_cast<std::size_t>(u)]);
    clearhead(c);
    c.linksrunbefore = again;
    if (keepvent != 1 && c.stopflag != 1) c.clearrecords();
    for (resultrec& r : c.unitresults) r.fremain = r.fkept = r.fsludgekept = 0;
    for (const auto& [u, r] : links) c.unitresults[static_cast<std::size_t>(u)] = r;
}

// Whether every vent link brings its node the gas the air flows counted
// for it (linkairmissed).
bool linksheld(const Engine& e) {
    const double tolerance = std::as_const(e.project).generalSettings().convergenceTolerance();
    return linkairmissed(e.project, e.calc, tolerance) == 0;
}

// The flow steps, run again while a model changed what the routing read
// (routedinputs), so that the routing of the calculation works with what its
// own models leave, and one calculation gives the settled result.
// The air flows are run again too while a vent link brings a node other gas
// than they counted for it (the exhaust a treatment unit gives out is known
// once its model has run): no node makes or loses air. Air flows kept from
// the compound before are worked out anew where this compound's exhaust is
// other gas than they counted (a steam stripper's vapour carries what it
// strips).
void flowruns(Engine& e, bool full, int keepvent) {
    std::vector<float> routed;
    for (int run = 1; run <= kMostFlowRuns; ++run) {
        startrun(e, keepvent, run > 1);
        flowsteps(e, full, keepvent, routed);
        if (e.calc.stopflag == 1 || (sameroute(routedinputs(e.project), routed) && linksheld(e))) break;
        if (!linksheld(e)) keepvent = 0;
    }
}

// The unit types whose records hold a field a calculation reads before it
// writes it (routedinputs, the air flows the collection system's network
// starts from, a diversion's held water).
bool runreadsbeforewrites(int type) {
    return (type >= 1 && type <= 16) || type == 18 || type == 19 || type == 20 || (type >= 47 && type <= 49) ||
           type == 52 || type == 58;
}

// What the fields a calculation writes into the unit records settle to in
// the calculation of the project's first compound that starts from none of
// them (Calc::settledstart): worked out on a copy of the project and of the
// working state, whose messages go to no one; a stop request of the user
// reaches it. Empty where the project has no compound or that calculation
// stopped.
std::vector<float> settledvalues(Engine& e, bool& requested) {
    requested = false;
    const compoundrec& first = projectcompound(e.project, 1);
    if (first.number == 0) return {};
    const auto project = std::make_unique<Project>(e.project);
    const auto calc = std::make_unique<Calc>(e.calc);
    Calc& c = *calc;
    c.stopflag = 0;
    c.faultunit = 0;
    c.faultstop = false;
    c.faultofflows = false;
    c.solidscarbon = -1;
    emptynitrogentable(c.nitrogentable);
    c.curcompound = first;
    c.compoundindex = 1;
    c.mixture.mixcompoundindex[1] = 1;
    Report report;
    platform::HeadlessPlatform quiet;
    quiet.events.hook = [&] {
        e.platform.events.giveTurn();
        if (e.calc.stopflag == 1) {
            c.stopflag = 1;
            requested = true;
        }
    };
    RecordingCalcWindow window;
    Engine copy{*project, c, e.databases, report, quiet.platform(), window, e.road, e.unittypes, {}};
    clearrunwritten(*project, false);
    flowruns(copy, false, 0);
    if (c.stopflag == 1 || c.faultunit != 0) return {};
    return runwrittenvalues(*project);
}

// The records of a project that what it settles to is worked out from (the
// fields a calculation writes into its unit records cleared).
template <class Record, std::size_t N>
bool samerecords(const std::vector<Record>& kept, const std::array<Record, N>& now, std::size_t count) {
    return kept.size() == count && std::equal(kept.begin(), kept.end(), now.begin());
}
// Both sides with the fields a run writes cleared (clearrunwritten), each
// waste's drop fraction among them.
bool sameinputs(const Calc::SettledStart& s, const Project& p) {
    const auto units = static_cast<std::size_t>(std::min<int>(p.unitcount, maxUnits)) + 1;
    return s.unitcount == p.unitcount && s.wastecount == p.wastecount && samerecords(s.units, p.units, units) &&
           samerecords(s.templates, p.unittemplates, p.unittemplates.size()) &&
           samerecords(s.wastes, p.wastes, p.wastes.size()) &&
           samerecords(s.compounds, p.compounds, p.compounds.size());
}
std::shared_ptr<const Calc::SettledStart> settledstartof(Engine& e, bool& requested) {
    const Project& p = e.project;
    auto s = std::make_shared<Calc::SettledStart>();
    s->unitcount = p.unitcount;
    s->wastecount = p.wastecount;
    s->units.assign(p.units.begin(), p.units.begin() + std::min<int>(p.unitcount, maxUnits) + 1);
    s->templates.assign(p.unittemplates.begin(), p.unittemplates.end());
    s->wastes.assign(p.wastes.begin(), p.wastes.end());
    s->compounds.assign(p.compounds.begin(), p.compounds.end());
    s->values = settledvalues(e, requested);
    return s;
}

// Whether some unit of the project holds a field a calculation reads before
// it writes it.
bool readsbeforewrites(const Project& p) {
    const auto& units = p.units;
    return std::any_of(units.begin() + 1, units.begin() + std::min<int>(p.unitcount, maxUnits) + 1,
                       [](const unitrec& u) { return runreadsbeforewrites(u.type); });
}

// Makes Calc::settledstart that of the project, whose fields a calculation
// writes are cleared: kept where the records it was worked out from are
// unchanged (or a scan holds it), worked out again otherwise. False where a
// stop request of the user cut that short (the start is then none).
bool refreshsettled(Engine& e) {
    Calc& c = e.calc;
    if (c.settledstart && (c.settledheld > 0 || sameinputs(*c.settledstart, e.project))) return true;
    bool requested = false;
    auto start = settledstartof(e, requested);
    c.settledstart = requested ? nullptr : start;
    return !requested;
}

// Sets the fields a calculation writes into the unit records to where every
// compound's calculation of the project starts (Calc::settledstart), worked
// out again where the records it was worked out from changed. A value that
// compares equal counts as unchanged (0 and -0); one that is no number
// never does. `keepair` leaves the air flows as they are (a compound
// calculated on the air flows of the one before).
void startfromsettled(Engine& e, bool keepair) {
    Calc& c = e.calc;
    deriveenteredfields(e.project);
    // Where no unit holds a field a run reads before it writes it (a
    // collection unit's air, a vent link's gas, a condenser's condensate, a
    // stripper's or a gas-phase unit's temperature, a diversion's held
    // water, a livestock unit's manure water), every start is the same.
    if (!readsbeforewrites(e.project)) {
        clearrunwritten(e.project, keepair);
        return;
    }
    const std::vector<float> held = runwrittenvalues(e.project);
    clearrunwritten(e.project, false);
    if (!refreshsettled(e)) {
        setrunwritten(e.project, held, false);
        return;
    }
    if (keepair) setrunwritten(e.project, held, false);
    setrunwritten(e.project, c.settledstart->values, keepair);
}

// The flow steps of a compound's calculation, from where every compound of
// the project starts (startfromsettled) until they settle. Where the runs
// end without the vent links bringing the gas the air flows counted, the
// compound stops naming the link.
void settledflowsteps(Engine& e, bool full, int keepvent) {
    if (e.calc.stopflag != 1) startfromsettled(e, keepvent == 1);
    flowruns(e, full, keepvent);
    const double tolerance = std::as_const(e.project).generalSettings().convergenceTolerance();
    if (e.calc.stopflag == 1 || e.calc.faultunit != 0 || linksheld(e)) return;
    const int l = linkairmissed(e.project, e.calc, tolerance);
    const unitrec& link = e.project.units[static_cast<std::size_t>(l)];
    const auto counted = std::find_if(e.calc.countedlinks.begin(), e.calc.countedlinks.end(),
                                      [l](const Calc::CountedLink& k) { return k.link == l; });
    stopcompound(e, l,
                 "it brings " + fmtnumber(link.uvent) + " cm3/s of the gas " + e.project.unitcalled(link.startunit) +
                     " gives out into " + e.project.unitcalled(link.endunit) +
                     ", whose air flows were balanced on the " + fmtnumber(counted->counted) +
                     " cm3/s it was to bring",
                 ". No compound is calculated on these air flows; set the link's flow to what that unit gives out "
                 "and calculate again." +
                     [&] {
                         const std::string meaning = linkflowrole(e.project, l, link.cmr).meaning;
                         return meaning.empty() ? std::string() : " " + meaning;
                     }());
    if (e.calc.faultunit == 0) e.calc.faultunit = -1;
}

// The results of a compound's calculation, after its passes and routings:
// a unit whose results hold a value no calculation may report (a damaged
// value the readers let through, or a model outside its range, found where
// its results are stored or left by a routing) stops the compound, and so
// do results whose balance does not close (openbalance); every result of it
// is cleared, so that no report or batch file writes them. False when that
// happened. `whole` false: the calculation stopped after the unit whose
// steps a report shows (printdetails), leaving the units after it
// uncalculated, so the facility's balance is not one of its figures.
bool soundresults(Engine& e, bool whole) {
    Calc& c = e.calc;
    if (c.faultunit == 0 && c.stopflag != 1) {
        const int last = std::min<int>(e.project.unitcount, maxUnits);
        for (int u = 0; u <= last && c.faultunit == 0; ++u)
            if (const auto fault = resultfault(c.unitresults[static_cast<std::size_t>(u)], ResultStage::Complete))
                stopcompound(e, u, *fault);
    }
    if (c.faultunit == 0 && c.stopflag != 1)
        for (const NitrogenRow& row : c.nitrogentable)
            for (std::size_t k = 1; k < row.size() && c.faultunit == 0; ++k)
                if (!std::isfinite(row[k])) {
                    const int unit = storedcode(row[0]);
                    stopcompound(e, unit, ResultFault{"nitrogen release", "value", row[k]});
                    if (c.faultunit == 0) c.faultunit = -1;
                }
    // Figures whose columns do not add up to what entered lost or made some
    // of the compound somewhere: they are no result either.
    // The units in the order the calculation worked them out in.
    const auto checked = [&] {
        if (!c.resultorder.empty()) return openbalance(e.project, c, c.resultorder);
        return openbalance(e.project, c);
    };
    if (whole && c.faultunit == 0 && c.stopflag != 1)
        if (const std::optional<OpenBalance> gap = checked()) {
            stopcompound(e, gap->unit, openbalancereason(*gap),
                         ". The compound's results are cleared; check the values of the unit and of what enters "
                         "it.",
                         StopCause::Compound, "open balance");
            if (c.faultunit == 0) c.faultunit = -1;
        }
    if (c.faultunit == 0) return true;
    clearcompoundresults(e.project, c);
    return false;
}

// What the calculation that just ended leaves: its figures, figures a stop
// request cut short, or the compound's stop. A stop on a fault ends that
// compound's calculation only: the stop request it made goes with it.
// `mark`: complete figures count as the project's (markresultsfresh);
// `whole`: as soundresults.
void settleresults(Engine& e, bool whole, bool mark = true) {
    Calc& c = e.calc;
    const bool sound = soundresults(e, whole);
    if (c.faultstop) {
        if (c.stopoptimize != 1) c.stopflag = 0;
        c.faultstop = false;
    }
    if (!sound) c.resultstate = Calc::Results::Stopped;
    else c.resultstate = c.stopflag == 1 ? Calc::Results::Interrupted : Calc::Results::Complete;
    // The results are the project's as the calculation leaves its records,
    // when it completed; a stopped or cut-short one gave none. A stop on the
    // water or air flows is the project's too: every compound meets it on
    // these records.
    if (c.resultstate == Calc::Results::Complete && mark) markresultsfresh(e.project, c);
    else if (c.resultstate == Calc::Results::Stopped && c.faultofflows && mark) c.resultimage = projectimage(e.project);
    else c.resultimage.clear();
}

} // namespace

// The start is worked out as a calculation of the project would work it
// out: after the unit defaults are reset, on a network that can be
// calculated (on any other no compound is).
ScanStart::ScanStart(Engine& e) : c_(e.calc) {
    Project& p = e.project;
    if (networkproblem(p).empty()) {
        resetdefaults(e);
        deriveenteredfields(p);
        if (readsbeforewrites(p)) {
            const std::vector<float> held = runwrittenvalues(p);
            clearrunwritten(p, false);
            held_ = refreshsettled(e);
            setrunwritten(p, held, false);
        }
    }
    if (held_) ++c_.settledheld;
}
ScanStart::~ScanStart() {
    if (held_) --c_.settledheld;
}

void totalcalculate(Engine& e) {
    Calc& c = e.calc;
    if (c.running > 0) {
        c.stopflag = 1;
        c.faultstop = false;
        if (c.buttonrun) {
            e.window.setupdatetooltip(updatebutton::stoppingTip);
            e.window.setupdatecaption(updatebutton::stopping);
        }
        e.platform.events.giveTurn();
        return;
    }
    const SumsCarry sums(e.project);
    emptynitrogentable(c.nitrogentable);
    if (c.stopoptimize != 1) c.stopflag = 0;
    if (e.window.updatecaption() == updatebutton::idle) {
        e.window.setupdatecaption(updatebutton::running);
        e.window.setupdatetooltip(updatebutton::runningTip);
    }
    RunScope run(c, true);
    if (c.stopflag != 1) c.faultunit = 0;
    if (c.actions == 0) c.reported.clear();
    c.profiles.clear();
    c.solidscarbon = -1;
    showprogress(e, 0);
    e.window.clearsheet();
    resetdefaults(e);
    c.curcompound = projectcompound(e.project, c.compoundindex);
    if (checkentrance(e) == 0) {
        // The sheet cleared above is drawn again after the box.
        showprogress(e, -1);
        e.window.displayupdate();
        setbutton(e, updatebutton::idle, updatebutton::idleTip);
        return;
    }
    const bool whole = e.report.printdetails != 1;
    settledflowsteps(e, true, 0);
    // The results are those of the project as it stands, unless the run was
    // stopped or gave no finite numbers.
    settleresults(e, whole);
    if (c.resultstate == Calc::Results::Complete) e.project.needupdate = 0;
    showprogress(e, -1);
    e.window.displayupdate();
    setbutton(e, updatebutton::idle, updatebutton::idleTip);
}

namespace {

// A compound's calculation; `defaults` false leaves out the reset of the
// unit defaults (a state resetunitdefaults left) and the mark that the
// results are the project's: the all-compound run's compounds on a copy
// of the project, whose results it reads and drops.
void calccompound(Engine& e, int i, bool defaults) {
    Calc& c = e.calc;
    const SumsCarry sums(e.project);
    showprogress(e, 0);
    e.window.clearsheet();
    c.curcompound = projectcompound(e.project, i);
    if (c.curcompound.number == 0) {
        showprogress(e, -1);
        return;
    }
    // A later compound keeps the air flows that the compound calculated
    // before it worked out, unless that one's calculation stopped on a
    // fault: its results were cleared, the air flows with them (or, refused
    // before its air flows, it worked out none).
    const bool airkept = i != 1 && c.faultunit == 0;
    RunScope run(c, false);
    // A fault found before in this run stops it, as a stop request does.
    if (c.stopflag != 1) c.faultunit = 0;
    if (i == 1) {
        if (c.actions == 0) c.reported.clear();
        c.profiles.clear();
    }
    c.compoundindex = static_cast<std::int16_t>(i);
    c.mixture.mixcompoundindex[1] = static_cast<std::int16_t>(i);
    if (defaults) resetdefaults(e);
    if (checkentrance(e) == 0) {
        showprogress(e, -1);
        e.window.displayupdate();
        return;
    }
    const bool whole = e.report.printdetails != 1;
    settledflowsteps(e, false, airkept ? 1 : 0);
    settleresults(e, whole, defaults);
    showprogress(e, -1);
    e.window.displayupdate();
}

} // namespace

void calccompounds(Engine& e, int i) { calccompound(e, i, true); }

void resetunitdefaults(Engine& e) { resetdefaults(e); }

void calcdefaultedcompound(Engine& e, int i) { calccompound(e, i, false); }

namespace {

// A unit of the network: a number 1 to unitcount whose record is in use.
bool innetwork(const Project& p, int n) { return n <= p.unitcount && inuse(p, n); }

// "Unit 7 (name)": a unit as a sentence names it.
std::string called(const Project& p, int u) {
    std::string text = p.unitcalled(u);
    text[0] = 'U';
    return text;
}

NetworkFault fault(int u, NetworkFault::Field field, int value, std::string text, bool water = false) {
    return NetworkFault{u, field, value, std::move(text), water, {}};
}

// A link that names a number holding no unit (0 is no link).
NetworkFault emptyslot(const Project& p, int u, NetworkFault::Field field) {
    const unitrec& unit = p.units[static_cast<std::size_t>(u)];
    const bool end = field == NetworkFault::Field::End;
    const int link = end ? unit.endunit : unit.startunit;
    if (link == 0 || innetwork(p, link)) return {};
    return fault(u, field, link,
                 called(p, u) + (end ? " ends at" : " starts at") + " unit " + std::to_string(link) +
                     ", which holds no unit. ",
                 true);
}

// The chains of end units that return to themselves. A chain ends at an
// exit, at a flow diversion (whose water goes on from its own end unit), at
// an end unit 0 and at a number that holds no unit. Each loop is given once,
// from its lowest unit.
std::vector<std::vector<int>> loops(const Project& p) {
    const int last = std::min<int>(p.unitcount, maxUnits);
    std::vector<int> state(static_cast<std::size_t>(last) + 1, 0); // 1: on the chain walked now; 2: done
    std::vector<std::vector<int>> found;
    auto onward = [&](int u) {
        const int next = isdiversion(p.units[static_cast<std::size_t>(u)].type) ? 0 : nextunit(p, u);
        return next <= last ? next : 0;
    };
    for (int first = 1; first <= last; ++first) {
        if (!innetwork(p, first) || state[static_cast<std::size_t>(first)] != 0) continue;
        std::vector<int> chain;
        int u = first;
        while (u != 0 && state[static_cast<std::size_t>(u)] == 0) {
            state[static_cast<std::size_t>(u)] = 1;
            chain.push_back(u);
            u = onward(u);
        }
        if (u != 0 && state[static_cast<std::size_t>(u)] == 1) {
            std::vector<int> loop(std::find(chain.begin(), chain.end(), u), chain.end());
            std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
            found.push_back(std::move(loop));
        }
        for (int v : chain) state[static_cast<std::size_t>(v)] = 2;
    }
    return found;
}

// Units whose end unit is no line for water: a vent link carries gas from
// its start unit, and a receptor only sums what the units around it emit.
bool passesnowater(int type) { return type == 16 || type == 57; }

// The units that carry water, whichever wastes and flows the project holds
// now: a unit with an inlet waste that is no gas stream or a flow of its own,
// a livestock unit that makes manure water (52, 58), a condenser (its
// condensate), a flow diversion, and every unit a line of water reaches
// (the end unit of a unit that carries water, of a diversion, or of one of
// those in turn).
std::vector<bool> carrieswater(const Project& p) {
    const int last = std::min<int>(p.unitcount, maxUnits);
    std::vector<bool> wet(static_cast<std::size_t>(last) + 1, false);
    std::vector<int> todo;
    for (int u = 1; u <= last; ++u) {
        if (!innetwork(p, u)) continue;
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        if (passesnowater(unit.type)) continue;
        bool source = isdiversion(unit.type) || unit.type == 18 || unit.type == 52 || unit.type == 58 ||
                      (unit.type < 16 && unit.twastef > 0);
        for (int w : {unit.waste, unit.waste2, unit.waste3})
            if (w >= 1 && w <= lastWaste && !isgaswaste(p.wastes[static_cast<std::size_t>(w)])) source = true;
        if (source) {
            wet[static_cast<std::size_t>(u)] = true;
            todo.push_back(u);
        }
    }
    while (!todo.empty()) {
        const int u = todo.back();
        todo.pop_back();
        const int end = p.units[static_cast<std::size_t>(u)].endunit;
        if (end < 1 || end > last || end == u || !innetwork(p, end)) continue;
        const auto e = static_cast<std::size_t>(end);
        if (passesnowater(p.units[e].type) || wet[e]) continue;
        wet[e] = true;
        todo.push_back(end);
    }
    return wet;
}

// Where a unit's outflow goes nowhere a calculation can follow, or comes
// from nowhere: a unit that carries water and ends at no unit (its water
// and all it holds would leave the facility unbooked) unless it diverts its
// outflow to a waste that a unit takes in; a vent link that ends at no unit
// (the gas it takes from its start unit, and the compound in it, would
// leave every balance); a flow diversion that ends at itself; a unit that
// ends at a flow diversion (which takes water only at the unit it starts
// at); a flow diversion or a vent link that starts at no unit or at
// itself (it takes its water or gas from none); and a vent link laid so
// that its end takes none of its gas or its start hands it none
// (linklayfault).
NetworkFault loosend(const Project& p, int u, const std::vector<bool>& wet) {
    using Field = NetworkFault::Field;
    const unitrec& unit = p.units[static_cast<std::size_t>(u)];
    const bool link = unit.type == 16;
    const std::string what = link ? "gas" : "water";
    const int end = unit.endunit;
    // A link that ends at itself lets its gas out to the air, as a unit
    // that ends at itself is an exit: that is how a link to the air is laid.
    // An end of 0 is a link left unconnected, whose gas no column books.
    if (link || isdiversion(unit.type)) {
        if (unit.startunit == 0 || unit.startunit == u)
            return fault(u, Field::Start, unit.startunit,
                         called(p, u) + (unit.startunit == 0 ? " starts at no unit" : " starts at itself") +
                             ": where does its " + what + " come from? ");
    }
    if (link && end == 0) return fault(u, Field::End, end, called(p, u) + " is not connected: where will its gas go? ");
    // A link whose end takes none of its gas, or whose start hands it none.
    if (const auto lay = link ? linklayfault(p, u) : std::nullopt)
        return fault(u, lay->atend ? Field::End : Field::Start, lay->atend ? end : unit.startunit,
                     called(p, u) + " " + lay->why +
                         (lay->atend ? ": where will its gas go? " : ": where does its gas come from? "));
    if (wet[static_cast<std::size_t>(u)] && (end == 0 || (end == u && isdiversion(unit.type)))) {
        if (unit.divert < 2)
            return fault(u, Field::End, end, called(p, u) + " is not connected: where will its " + what + " go? ");
        // Its outflow becomes a waste, which is as good as a line when a
        // unit takes that waste in.
        const int waste = unit.divert - 1;
        for (int k = 1; k <= std::min<int>(p.unitcount, maxUnits); ++k) {
            const unitrec& taker = p.units[static_cast<std::size_t>(k)];
            if (innetwork(p, k) && (taker.waste == waste || taker.waste2 == waste || taker.waste3 == waste))
                return {};
        }
        return fault(u, Field::None, 0,
                     called(p, u) + " diverts its outflow to waste " + std::to_string(waste) +
                         ", which no unit takes in: where will its water go? ");
    }
    if (end != u && innetwork(p, end) && isdiversion(p.units[static_cast<std::size_t>(end)].type))
        return fault(u, Field::End, end,
                     called(p, u) + " ends at " + p.unitcalled(end) +
                         ", a flow diversion, which takes water only at the unit it starts at: where will its " +
                         what + " go? ");
    return {};
}

} // namespace

std::vector<NetworkFault> networkfaults(const Project& p) {
    const int last = std::min<int>(p.unitcount, maxUnits);
    bool exit = false;
    for (int u = 1; u <= last; ++u)
        if (p.isExit(u)) exit = true;
    if (!exit)
        return {fault(0, NetworkFault::Field::None, 0,
                      "There is no exit from the system! Where will the water go? Please delete a line and add an "
                      "exit path.")};
    std::vector<NetworkFault> slots, unlinked;
    const std::vector<bool> wet = carrieswater(p);
    for (int u = 1; u <= last; ++u) {
        if (!innetwork(p, u)) continue;
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        slots.push_back(emptyslot(p, u, NetworkFault::Field::End));
        if (isdiversion(unit.type) || unit.type == 16) slots.push_back(emptyslot(p, u, NetworkFault::Field::Start));
        unlinked.push_back(loosend(p, u, wet));
    }
    for (const std::vector<int>& loop : loops(p)) {
        std::string units, path;
        for (int u : loop) {
            units += (units.empty() ? "" : ", ") + p.unitcalled(u);
            path += std::to_string(u) + " -> ";
        }
        NetworkFault f = fault(loop.front(), NetworkFault::Field::None, 0,
                               "The end units of " + units + " lead round in a loop (" + path +
                                   std::to_string(loop.front()) + ") that reaches no exit. ",
                               true);
        f.loop = loop;
        slots.push_back(std::move(f));
    }
    std::vector<NetworkFault> all;
    for (auto* group : {&slots, &unlinked})
        for (NetworkFault& f : *group)
            if (!f.text.empty()) all.push_back(std::move(f));
    return all;
}

std::string networkproblem(const Project& p) {
    const std::vector<NetworkFault> faults = networkfaults(p);
    if (faults.empty()) return {};
    if (faults.front().unit == 0) return faults.front().text;
    std::string text, unlinked, putback;
    for (const NetworkFault& f : faults) {
        (f.water ? text : unlinked) += f.text;
        // A vent link whose end lies on the start of a unit that takes vent
        // gas, other than the one it ends at: the sheet links it there again.
        const int u = f.unit;
        if (f.field != NetworkFault::Field::End || u < 1 || u > maxUnits || p.units[static_cast<std::size_t>(u)].type != 16) continue;
        const int on = linkendonsheet(p, u);
        if (on < 1 || on == f.value || on == p.units[static_cast<std::size_t>(u)].startunit || p.units[static_cast<std::size_t>(on)].type == 16 ||
            !takesventgas(p.units[static_cast<std::size_t>(on)].type))
            continue;
        putback += " To put the end of " + p.unitcalled(u) + " back on " + p.unitcalled(on) +
                   ", whose start it lies on, choose Units > \"Reconnect units\".";
        // What follows the advice: where the link may not end there either,
        // the refusal that Update then gives.
        Project moved = p;
        moved.units[static_cast<std::size_t>(u)].endunit = static_cast<std::int16_t>(on);
        if (const auto still = linklayfault(moved, u); still && still->atend)
            putback += " Update refuses it there too: it " + still->why + ".";
    }
    if (!text.empty()) text += "Where will the water go? ";
    return text + unlinked + "Please reconnect the units named." + putback;
}

void markresultsfresh(const Project& project, Calc& calc) {
    calc.resultstate = Calc::Results::Complete;
    calc.resultimage = projectimage(project);
}

bool resultsfresh(const Project& project, const Calc& calc) {
    return calc.resultstate == Calc::Results::Complete && !calc.resultimage.empty() &&
           isprojectimage(project, calc.resultimage);
}

bool stopseverycompound(const Project& project, const Calc& calc) {
    return calc.resultsstopped() && !calc.resultimage.empty() && isprojectimage(project, calc.resultimage);
}

std::int16_t checkentrance(Engine& e) {
    const std::string why = networkproblem(e.project);
    if (why.empty()) return 1;
    roadmessage(e, why, "Critical Error in Design", platform::Icon::Critical);
    return 0;
}

} // namespace tarven
