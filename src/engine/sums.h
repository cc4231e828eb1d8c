// The system sums: what became of each project compound in the whole system
// (how much entered, the shares emitted, sent to control, leaving at the
// exits, removed, sorbed and remaining), with the emission of every emitting
// unit in a column of its own, for every compound of the list; and the load a
// unit receives in wastes written from diverted outflows.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/resultrec.h"
#include "engine/road.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven {

// A waste that holds none of the current compound brings a trace of it
// (1e-20 mg/L), so that every unit's shares can be worked out. What comes of
// such traces alone is no load: loads and concentrations below these print
// as 0, and a share of a load below them is 0 (traceLoad, g/s, is that of
// the result check, engine/resultrec.h). The traces of all a project's
// wastes bring at most 1e-23 g/s for each L/s of their flow (or of the
// most water a unit carries, where a recycle makes that more): tracefloor
// is a thousand times that, the least load of a compound that a waste
// holds at any concentration the system tells from its traces, so that a
// compound at 1e-12 mg/L shows what each unit emits of it (1e-17 g/s and
// less) in the reports' rows and in the totals under them alike.
constexpr double traceConcentration = 1e-17; // mg/L: a thousand times the traces'
double tracefloor(const Project& project, const Calc& calc);
inline double realload(double load, double floor) { return std::fabs(load) < floor ? 0.0 : load; }
inline double realload(double load) { return realload(load, traceLoad); }
inline double realconcentration(double conc) { return std::fabs(conc) < traceConcentration ? 0.0 : conc; }

// The sums of one compound: loads in g/s, every fraction a fraction of the
// compound's input sumWaste + sumGeneration.
struct compoundsumrec {
    float sumannual = 0;     // emission-weighted share of the year the flows are present, 0 to 1
    float sumWaste = 0;      // load entering in wastes (DIVERT wastes not counted)
    float sumGeneration = 0; // generated in livestock units
    float sumcollect = 0;    // emitted in collection units (types below 17)
    float sumcontrol = 0;    // sent to control devices
    float sumEmis = 0;       // emitted to air in all units
    float sumExit = 0;       // leaving at the exits
    float sumRemov = 0;      // removed, mainly biodegraded
    float sumAds = 0;        // leaving the exits sorbed on biomass
    float sumRemain = 0;     // kept in units: land units' remaining load, a settling impoundment's sludge
    bool operator==(const compoundsumrec&) const = default;
};

// What enters the system (g/s): the compound the wastes bring and what
// livestock units form. Every share of the sums is a share of this load, so
// every report and file turns a share into a load by it.
inline float systemload(const compoundsumrec& s) { return s.sumWaste + s.sumGeneration; }
// The shares of a compound row that a reader adds up, each a separate part
// of the load entering the system: emitted; removed, which counts what
// control devices take beside what is converted; leaving at the exits
// dissolved and leaving them sorbed on biomass (the two make up the exits'
// share); kept in a land unit; and what is left of 1, the row's error.
struct rowshares {
    float air = 0;
    float removal = 0;
    float exit = 0;
    float adsorbed = 0;
    float kept = 0;
    float error = 0;
};
inline rowshares rowsharesof(const compoundsumrec& s) {
    rowshares r;
    r.air = s.sumEmis;
    r.removal = s.sumRemov + s.sumcontrol;
    r.adsorbed = s.sumAds;
    r.exit = s.sumExit - s.sumAds;
    r.kept = s.sumRemain;
    r.error = 1.0f - r.air - r.removal - r.exit - r.adsorbed - r.kept;
    return r;
}

// What forms in unit `unit` (g/s): a livestock unit's addition (unittrans)
// holds what forms in it and the gas its vent links bring (vup), which
// entered the system where the gas did (a gas stream at its hub); any other
// unit forms nothing.
inline double formedload(const unitrec& unit, const resultrec& r) {
    return unit.type > 50 ? static_cast<double>(r.unittrans) - r.vup : 0.0;
}
// What unit results `r` keep in the unit (g/s): a land unit's remaining load
// (a landfill, a waste pile, the soil of land treatment) and the sludge a
// settling impoundment that splits its outflow keeps, its share fsludgekept
// of all that enters it (what arrives and what it adds), as the stream
// balance takes it: sumRemain.
inline double keptload(const resultrec& r) {
    return static_cast<double>(r.fremain) + static_cast<double>(r.fsludgekept) * (static_cast<double>(r.cin) + r.unittrans);
}
// What leaves unit results `r` other than to the air, in the water or in
// the gas (g/s): removed (biodegraded), sent to a control device, or kept in
// the unit (keptload), as the sums count sumRemov, sumcontrol and sumRemain.
inline double removedload(const resultrec& r) {
    return static_cast<double>(r.crem) + r.econtrol + keptload(r);
}

// The figures of one unit below (its balance, its emitted share, the gas it
// gives off and lets out by its vent, what its links carry) read the units
// around it from the neighbour lists of the calculation or report in
// progress where it holds them (GasTableScope, engine/gaslinks.h): a report
// that goes through the units opens one, and no unit's figures walk the
// whole network. Without one each call looks its neighbours up among all
// the units.

// The unit's own emission as its balance forms e (g/s): what its wastes give
// off at their drops and hubs, the unit, its headspace and line; a negative
// hub emission (gas drawn in at the hub) counts too.
inline double ownemission(const resultrec& r) {
    return r.ewaste + r.ehub + r.eunit + r.eheadin + r.eheadout + r.eendofline + r.eline;
}
// The share of all that enters unit `u` that it emits, "fe air": its
// emission (a treatment unit's e, after its control device; any other
// unit's own emission, ownemission) over all that enters it
// (unitbalance::entering: its wastes before their drops, what arrives from
// upstream in its water, its line air and its vent links, and what forms in
// it), 0 where traces alone enter. The one figure of the share wherever it
// is shown, at every kind of unit: the readout's and the balance diagram's
// "fe air", the all-unit report's "fe air" (sumcolumn::colfe), the selected
// unit's reports and the sweep's output code 2. (A model's feunit counts
// otherwise: what the water gives off at a collection unit, or at a
// treatment unit whose vent links take its gas on, goes to the unit's gas
// (givenoffshare); a steam stripper books what its vapour takes as mass
// transfer, a gas-phase unit all that leaves with its gas, also what its
// control device takes.)
float emittedshare(const Project& project, const Calc& calc, int u);
// The same with the trace floor of the calculation (tracefloor) at hand: a
// report that goes through the units works it out once.
float emittedshare(const Project& project, const Calc& calc, int u, double floor);
// A share as the readout and the reports show it on its own: five decimals
// ("0.#####"), and a share above 0 below 0.0001 in exponent form ("1.3e-10"),
// which five decimals would show as 0.
std::string sharefigure(double share);
// The share that unit `u` gives off to its gas (givenoffcaption), where the
// unit's gas takes it on: at a collection unit (types 1 to 15) its model's
// feunit, the share of what its water brings (beside the shares of its hub,
// its drop and its line); at a treatment unit whose vent links take its gas
// on (carriedbylinks) the compound of the gas it lets out by its vent
// (ventexitgas), past its control device, less what its links bring that
// passes through, over what its model's shares are of (modelbase); at one
// whose gas passes a control device alone, what reaches the air at it and
// what the device takes, less what passes through, over the same. The one
// figure of that name: the readout's, the balance diagram's and the
// reports' line and note. None at any other unit.
std::optional<float> givenoffshare(const Project& project, const Calc& calc, int u);

// The gas a treatment unit lets out by its vent: what the vent link that
// takes it carries (the lowest-numbered link that starts at the unit, at the
// link's own flow, as the vent pattern report lists the link) and what
// leaves to the air at the unit; without a link, its vent gas and the gas of
// its links that passes through, all to the air. Every figure is of the
// same flow.
struct ventexit {
    double mol = 0;         // mol/s
    double load = 0;        // compound, g/s
    double volume = 0;      // cm3/s
    double dry = 0;         // non-condensable mol/s
    double temperature = 0; // C
    int link = 0;           // the link that takes it; 0 when none does
    double tolink = 0;      // compound down that link, g/s
    double toair = 0;       // compound to the air at the unit, g/s
    double passing = 0;     // compound of the gas its vent links bring that passes through, g/s
};
ventexit ventexitgas(const Project& project, const Calc& calc, int u);
// What the shares of treatment unit u's model are shares of (g/s): what its
// water brings and, where its model takes it in (modeltakesgas), the gas its
// vent links bring.
double modelbase(const Project& project, const Calc& calc, int u);

// One emitting unit's values for one compound (an element's column c).
struct sumcolumn {
    float colcin = 0;      // inlet concentration, mg/L
    float colcout = 0;     // outlet concentration, mg/L
    float colfe = 0;       // emitted share of the unit's inlet load
    float colfbio = 0;     // biodegraded share at the unit
    float colemission = 0; // emission of the unit, g/s (element 0: summed over the compounds)
    bool operator==(const sumcolumn&) const = default;
};

// What one calculated compound gives the sums: its system sums and the
// values of every unit that emitted it, in unit order.
struct compoundfinding {
    bool hasnumber = false; // the compound has a database number above 0
    // Where and on what its calculation stopped; empty when it ran to its
    // end. A stopped compound has no sums and no emitters.
    std::string stopped;
    compoundsumrec sums;
    struct emitter {
        std::int16_t unit = 0;
        sumcolumn values;
    };
    std::vector<emitter> emitters;
};

// The sums of the list positions 1 to 401 and the column map of the emitting
// units. A unit keeps its column for every compound until the sums are
// cleared; columns are given in the order the units first emit, as many as
// there are emitting units.
class CompoundSums {
public:
    CompoundSums();

    // Element i (0 to 401); zeros outside.
    compoundsumrec sums(int i) const;
    // Where and on what the calculation of element i stopped (it then has
    // no figures); empty when it ran to its end, and outside the table.
    const std::string& stopped(int i) const;
    // The columns in use, numbered from 1.
    int columncount() const { return static_cast<int>(colunit_.size()) - 1; }
    // The unit of column c; 0 for a column not in use.
    std::int16_t colunit(int c) const;
    // The column of a unit; 0 when it has none.
    int columnof(int unit) const;
    // Element i's values in column c (element 0: only the summed emission);
    // zeros outside the table.
    sumcolumn column(int i, int c) const;

    // Every element and the column map back to zero.
    void clear();
    // Stores what compound i gave into element i: its sums (all zero for a
    // compound without a database number or whose calculation stopped) and
    // its emitters' columns, each emission also added to element 0.
    void store(int i, const compoundfinding& found);

    // Carbon emitted by the compounds of the last treatment summary I (all
    // but ammonia), for the readout under the mouse; 0 before that report ran.
    double overallcarbonsum = 0;

private:
    std::array<compoundsumrec, lastResultUnit + 1> rows_{};
    std::array<std::string, lastResultUnit + 1> stopped_{};
    std::vector<std::int16_t> colunit_;             // element 0 unused
    std::array<int, lastResultUnit + 1> columnof_{}; // unit -> column, 0 none
    std::vector<std::vector<sumcolumn>> columns_;   // [element][column]
};

// The sums of the current compound from the unit results the last
// calculation left; sumOil (the input share held in oil at the exits) is
// returned beside them. Loads of wastes written from diverted outflows
// ("DIVERT") are taken off the input for compounds 1 to 100.
compoundsumrec findsums(const Project& project, const Calc& calc, float& sumOil);
compoundsumrec findsums(const Project& project, const Calc& calc);

// The compound entering the system (g/s) in the wastes (a gas stream's, a
// waste tagged "GAS" that feeds a vent link, too) and through generation in
// livestock units, with the DIVERT loads taken off: sumWaste + sumGeneration
// of findsums.
void systemloads(const Project& project, const Calc& calc, double& waste, double& generation);
// Unit j's part of them: what its wastes bring (less their DIVERT loads, with
// what its gas streams bring the vent link that starts at it) and what forms
// in it; both 0 outside units 1 to unitcount.
void unitsystemloads(const Project& project, const Calc& calc, int j, double& waste, double& generation);

// Where one unit's load of the current compound went, g/s, from the results
// the last calculation left. What enters is the unit's own wastes (before
// their drop losses), what arrives from upstream and the unit's addition: in
// a treatment unit what its arriving gas brings, in a livestock unit what
// forms in it. The sorbed part leaves with the biomass and solids of
// the outflow (in the balance of a unit in its network, of all it sends on,
// its diversions' flows too: a clarifier's sludge lines): passedon holds
// the rest of the outflow (dissolved and in oil).
// removed is what goes to control devices and stays in a land unit. In a
// unit without diversion slots the five parts add up to what enters.
struct unitbalance {
    double entering = 0;
    double emitted = 0;
    double biodegraded = 0;
    double sorbed = 0;
    double removed = 0;
    double passedon = 0;
    // What the unit sends down its flow diversions in the water, past what
    // sorbed counts of it (only the balance of a unit in its network counts
    // it).
    double diverted = 0;
    // Of what enters, the part that arrives as line air; and what leaves as
    // line air into other collection units (only the balance of a unit in
    // its network counts the two).
    double arrivingbygas = 0;
    double passedonbygas = 0;
    // What the vent links that start at the unit carry on of its gas to the
    // units they end at (only the balance of a unit in its network counts it).
    double passedonbylink = 0;
    // Everything that leaves.
    double leaving() const {
        return emitted + biodegraded + sorbed + removed + passedon + diverted + passedonbygas + passedonbylink;
    }
};
// The unit's water side alone: what its result record holds.
unitbalance balanceofunit(const unitrec& unit, const resultrec& r);

// Of every unit of a project, the units other than it whose end unit it is
// (upstream) and the vent links that start at it (links), each in number
// order: the one walk over the network that the balances of all its units
// share. Built in one walk, held in place (no allocation): whatever goes
// through the units builds it once and passes it to each unit's balance.
class UnitNeighbours {
public:
    explicit UnitNeighbours(const Project& project);
    // Empty outside 1 to the unit count it was built for.
    std::span<const std::int16_t> upstream(int u) const { return among(upfirst_, up_, u); }
    std::span<const std::int16_t> links(int u) const { return among(linkfirst_, link_, u); }

private:
    using Firsts = std::array<std::int16_t, maxUnits + 2>;
    using Items = std::array<std::int16_t, maxUnits + 1>;
    std::span<const std::int16_t> among(const Firsts& first, const Items& items, int u) const {
        if (u < 1 || u > n_) return {};
        const auto i = static_cast<std::size_t>(u);
        return std::span<const std::int16_t>(items).subspan(static_cast<std::size_t>(first[i]),
                                                            static_cast<std::size_t>(first[i + 1] - first[i]));
    }
    int n_ = 0;
    // Unit u's list is items[first[u]] to items[first[u + 1] - 1].
    Firsts upfirst_{}, linkfirst_{};
    Items up_{}, link_{};
};
// Unit u in its network: a collection unit also takes in and passes on
// compound with the air along the lines it shares with other collection
// units (its own line and the lines that end at it), takes in what vent
// links bring it (vup) and passes on what its onward link carries from it. What one line carries
// between two units is the same for both: the gas leaving the line
// (gmout) at its mole fraction (yout); down the line when it is above 0,
// back up it when below. A treatment unit passes on what its vent links
// carry of the gas it gives off (carriedbylinks); what its arriving gas
// brings is part of what enters it.
unitbalance balanceofunit(const Project& project, const Calc& calc, int u);
// The same with the project's neighbour lists at hand.
unitbalance balanceofunit(const Project& project, const Calc& calc, int u, const UnitNeighbours& near);

// One vent link that starts at a treatment unit and what it carries on of
// the gas the unit gives off (g/s of the current compound, 0 when it
// carries none), to its end unit.
struct linkcarry {
    int link = 0;
    int to = 0;
    double load = 0;
};
// The vent links that start at treatment unit u and take its gas on, in
// number order; none for a collection unit or a vent link, or where no link
// starts at the unit (its gas goes to the air at the unit).
std::vector<linkcarry> carriedbylinks(const Project& project, const Calc& calc, int u);
std::vector<linkcarry> carriedbylinks(const Project& project, const Calc& calc, int u, const UnitNeighbours& near);

// The sums and the emitting units of the current compound; only the stop
// of a compound whose calculation stopped.
compoundfinding findcompound(const Project& project, const Calc& calc);

// The load (g/s of the current compound) and the water flow (L/s) that enter
// unit i in its inlet wastes tagged "DIVERT"; both 0 without such inlets, and
// the load 0 for a compound outside 1 to 100.
void WASTESCAN(const Project& project, const Calc& calc, int i, double& cwaste, double& flow);

// How setsums spreads the compounds over threads: 0 every core, 1 one
// thread, n at most n threads.
struct SumsThreads {
    int threads = 0;
};

// Whether the project's per-compound sums are current over list positions 1
// to `count`: sumsvalid is 2 and the project's records are those the sums
// were computed from (sumsimage), whatever edit came in between; when they
// are not, sumsvalid becomes 0.
bool sumscurrent(Project& project, int count);
// Whether the records are still those the sums were computed from, the list
// aside (a calculation checks this before it runs).
bool sumsfollow(const Project& project);
// The sums were computed over `count` positions from the records as they
// stand now.
void stampsums(Project& project, int count);

// A calculation rewrites only what it derives from the records a user
// enters: sums that followed the project before it follow it after it, and
// take the records as it leaves them.
class SumsCarry {
public:
    explicit SumsCarry(Project& project) : project_(project), follows_(sumsfollow(project)) {}
    ~SumsCarry() {
        if (follows_) stampsums(project_, project_.sumscount);
    }
    SumsCarry(const SumsCarry&) = delete;
    SumsCarry& operator=(const SumsCarry&) = delete;

private:
    Project& project_;
    bool follows_;
};

// The all-compound preparation over list positions 1 to `count`: returns at
// once while the sums are current (sumscurrent). Otherwise compound 1 runs as the
// Update button runs it, the sums are cleared, and every position is
// calculated with calccompounds and stored; a compound whose calculation
// stops is stored as stopped (its message given) and the others go on.
// Compounds 2 and up each start
// from the state compound 1 leaves (its unit records, wastes and results);
// all but the last run on worker threads, each with its own copy of that
// state, and what they write for the whole run (the receptor concentrations
// and the DIVERT concentrations of their compound, their messages in list
// order) is merged back; the last runs in place. Afterwards the unit results
// and the current compound are those of the compound current before the
// call (calculated once more in place when it was not the last), or of the
// last position when none of 1 to `count` was current. Unless the run was
// stopped, sumsvalid becomes 2 and the sums take the records they were
// computed from as the calculation left them.
void setsums(Engine& e, CompoundSums& sums, int count, SumsThreads threads = {});

} // namespace tarven
