// The working state of one compound's calculation: the current compound and
// unit, the working lists, the stop request, the unit result records and the
// values the unit models hand each other. A Session owns one; a worker that
// calculates compounds on its own thread can own another over the same
// Project and Databases.
#pragma once

#include "core/compoundrec.h"
#include "core/paramdb.h"
#include "core/records.h"
#include "engine/gaslinksnet.h"
#include "engine/nitrogen.h"
#include "engine/resultrec.h"
#include "engine/ventrec.h"
#include "estimation/propworklist.h"
#include "unifac/groupdata.h"
#include "unifac/mixture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarven {

// One row of the receptor table: the concentration each project compound
// (1 to 100) reaches at the receptor unit that owns the row.
struct receptorrow {
    std::array<float, 101> conc{}; // element 0 unused
    std::int16_t receptorowner = 0; // the receptor unit (type 57), 0 = free
};
inline constexpr int receptorRows = 10; // rows 1 to 10; row 0 unused

// What a routing of the bulk loads (engine/loads.h) read and left when it
// last ran, so that a routing over the same inputs, whose results nobody has
// touched since, is not run again.
struct LoadsMemo {
    bool valid = false;
    std::string inputs;  // the bytes of every value the routing read
    std::string outputs; // the bytes of every value it left
    std::vector<std::string> reported; // the messages given in the run by then
    std::string scratch;  // the bytes read this time, kept to save allocations
};

// A profile a unit model computed in this calculation that depends on the
// unit's inputs only, not on the compound: the inputs it was computed from
// and the numbers it gave, so that the next compound or pass at the same unit
// reuses them.
struct ProfileMemo {
    int unit = 0;
    std::vector<double> inputs;
    std::vector<double> rows;
};

struct Calc {
    explicit Calc(const unifac::UnifacTables& tables) : mixture(tables) {}
    // A copy of the whole working state over the same UNIFAC tables, made
    // only on purpose (a worker that calculates further compounds from it).
    explicit Calc(const Calc&) = default;
    Calc& operator=(const Calc&) = delete;

    // The compound being calculated and its number in the project list (1 to 100).
    compoundrec curcompound;
    std::int16_t compoundindex = 0;
    // The compound the unit results belong to: the one the last system
    // calculation ran (blank before any).
    compoundrec resultcompound;
    // Whether the unit results are those of compound k (its number and name).
    bool resultsof(const compoundrec& k) const { return resultcompound.number == k.number && resultcompound.name == k.name; }
    // What the unit results of resultcompound hold: nothing (none calculated
    // yet, or cleared), the figures of a calculation that ran to its end,
    // of one a stop request cut short, or none because the compound's
    // calculation stopped on a value no result can be (its results were
    // cleared; stopnote says where and on what). Every report and file
    // reads this one fact: a stopped compound has no figures to show.
    enum class Results : std::uint8_t { None, Complete, Interrupted, Stopped };
    Results resultstate = Results::None;
    // The note of the stop, whole: whose calculation stopped, where, why and
    // what to change, ending with its full stop ("The calculation of phenol
    // stopped at unit 8 (clarifier): ... . No number of routing passes
    // mends this: lower ..."). Every place that shows the stop (the
    // message, the readout, the reports) shows this text.
    std::string stopnote;
    // The air flows the last vent flow step worked out did not balance: why
    // (after "stopped at unit N: ") and what to change, and the unit that
    // holds most of the residual. Empty when they balanced. No compound is
    // calculated on such flows, also not one that keeps the air flows of the
    // compound before.
    std::string unsettledair;
    std::int16_t unsettledairunit = 0;
    // The gas each vent link that starts at a treatment unit brings into a
    // node of the air-flow network, as the last vent flow step counted it
    // (cm3/s): the unit's exhaust is known only once its model has run, so
    // the calculation runs again while a link carries other gas than the
    // network counted (linkairheld).
    struct CountedLink {
        int link = 0;
        float counted = 0;
        float temp = 0; // C, of the gas counted
        bool operator==(const CountedLink&) const = default;
    };
    std::vector<CountedLink> countedlinks;
    // Whether the flow steps run again within one calculation, on the gas
    // the vent links carried in the run before (kept in their results):
    // a link that brings a unit's exhaust into a node is then counted at
    // what it carried, none included.
    bool linksrunbefore = false;
    // The system passes the last calculation made to settle what goes round
    // (the lines' air and the vent links on a loop) after the set passes.
    int settlingpasses = 0;
    // Of those, the passes of the direct solve of the gas the lines draw up.
    int settlinglinepasses = 0;
    // Every system pass the last calculation made, the set ones included.
    int passesmade = 0;
    // The most sweeps of the collection lines (linesweeps) any system pass
    // of the last calculation made.
    int mostlinesweeps = 0;
    // The order the last calculation of the unit results worked the units
    // out in (calculationorder of the project it calculated; calcsystem sets
    // it, clearhead empties it): the balance check of those results follows
    // it (openbalance).
    std::vector<int> resultorder;
    // While what the vent links between collection units carry round within
    // the lines is solved for (GasLoops::settlelinesinpass), the load (g/s)
    // each such link is held at, by link number (no number: not held;
    // empty: none held), and what its start unit handed it in the last
    // sweep of the lines (linesweeps writes it).
    std::vector<double> heldlinkloads;
    std::vector<double> linkhanded;
    // While the steady state of the lines' air is solved for (GasLoops), the
    // mole fraction of the gas drawn up into the end of each unit's line
    // from the unit below, held at a trial value (no number: not held;
    // empty: none held).
    std::vector<double> heldupgas;
    // While a calculation of the whole network runs (calcsystem), the units
    // on a round of units that feed each other (recycleunits), by unit
    // number; empty otherwise. A covered sump on one books what its water
    // keeps of its own load apart from what it takes up of the gas.
    std::vector<char> roundunits;
    bool resultsstopped() const { return resultstate == Results::Stopped; }
    // What the project's records (projectimage) held when a calculation last
    // gave the unit results, or stopped on the water or air flows (a cause
    // every compound's calculation meets on those records); empty while
    // none did or the last one stopped on its compound's own figures. The
    // results are the project's while its records still hold that
    // (resultsfresh, engine/driver.h); so is the stop (stopseverycompound).
    std::vector<std::uint8_t> resultimage;
    // Where every compound's calculation of the project starts: what the
    // fields a calculation writes into the unit records (the routed water,
    // the depths, the air flows, the gas of the vent links, a condenser's
    // condensate: clearrunwritten) hold once the flows of the project's
    // first compound, worked out from none of them, have settled. A function
    // of the project alone, kept while the records it was worked out from
    // (its units with those fields cleared, the unit defaults and general
    // settings, the wastes, the compound list) hold what they held then
    // (engine/driver.cpp, startfromsettled). `values` as runwrittenvalues
    // gives them; empty where that calculation stopped (every compound then
    // starts from none of them). Shared by the copies of the working state
    // that calculate further compounds of the same project: it is never
    // changed, only replaced.
    struct SettledStart {
        std::int16_t unitcount = 0;
        std::int16_t wastecount = 0;
        std::vector<unitrec> units, templates;
        std::vector<wasterec> wastes;
        std::vector<compoundrec> compounds;
        std::vector<float> values;
    };
    std::shared_ptr<const SettledStart> settledstart;
    // Above 0 while a scan of the compound database through project slots
    // runs (ScanStart, engine/driver.h): settledstart is then the project's
    // own as it stood when the scan began, taken without comparing the
    // records the scan borrows.
    int settledheld = 0;
    // The project slot curcompound was copied from by the compound windows
    // (1 and above), or the negated database record number.
    std::int16_t editslot = 0;

    // The general working list, elements 0 to 900 (numbers): 2 to 19 the
    // current unit's parameters, the rest working values named where used.
    std::vector<double> parmlist = std::vector<double>(901);
    // The working copy of the unit being loaded, stored, edited or imported,
    // and the type of the unit or template being handled.
    unitrec workunit{};
    std::int16_t worktype = 0;

    // 1 asks every pass, routing step and unit calculation to return at once.
    std::int16_t stopflag = 0;
    // 1 after the optimizer's stop: a new run then keeps stopflag.
    std::uint8_t stopoptimize = 0;
    // The unit whose results held a value no calculation may report (a
    // negative or non-finite emission, share or load): the compound's
    // calculation stopped there (stopflag 1) and its results were cleared.
    // 0 when none; a calculation of a compound that starts (stopflag not 1)
    // starts at 0.
    std::int16_t faultunit = 0;
    // The fault of faultunit lies in the water or air flows (StopCause::Flows,
    // engine/system.h), not in the compound's own figures.
    bool faultofflows = false;
    // stopflag was set by such a fault, not by a request of the user: it
    // stops the compound's calculation only, and the calculation clears it
    // when it ends (the stop itself is held in resultstate).
    bool faultstop = false;

    std::int16_t currentunit = 0;
    std::int16_t currenttype = 0;
    // 1 when a unit received a seasonal ("DAYS") waste; 2 when a year share
    // came out negative; 0 after the water routing.
    std::int16_t daysflag = 0;
    // Water (L/s) the flow diversions still held when the water routing's
    // passes ended: it reached no exit.
    double unroutedwater = 0;
    // The fraction the last collection model emitted (the collection models'
    // share emitted).
    double fractionemitted = 0;
    // Carbon fraction of suspended solids; -1 = not given.
    float solidscarbon = -1;
    // The compound's concentrations in the phases leaving the last unit whose
    // partition was worked out: 0 all water (mg/L), 1 solids, 2 biomass and
    // 3 oil (mg/kg), 4 dissolved (mg/L of water), 5 always 0.
    std::array<float, 6> partitionconc{};

    // Rows 0 to 10 (row 0 unused); a receptor unit keeps its row.
    std::array<receptorrow, receptorRows + 1> receptors{};
    // The concentration (ug/m3) that each source unit causes at the receptor
    // of the last receptor sum, per g/s of its own emission; emptied before
    // every receptor sum and by the receptor table's heading.
    std::array<double, lastResultUnit + 1> receptorfactors{};
    // Emptied at the start of every run and with a new or loaded project.
    NitrogenTable nitrogentable = NitrogenTable(nitrogenTableRows);
    NitrogenState nitrogenstate{};
    // The livestock data record read last (the data-base listing prints it);
    // the property dialog's shared record buffer is not touched by it.
    paramrec datarecord;

    PropWorkList propworklist;
    unifac::UnifacMixture mixture;

    // The results of the current compound at every unit, 0 to 401.
    std::array<resultrec, lastResultUnit + 1> unitresults{};
    // The nodes of the collection air-flow network, 0 to 401 (0 blank).
    std::array<tarven::ventrec, lastVentRecord + 1> ventrec{};
    // The gas-side neighbours of every unit, rebuilt at the start of each
    // compound's system calculation.
    GasNeighbours gasneighbours;
    // Units visited by the walks of the compound balance, counted up over
    // the run (a measure of its work).
    std::uint64_t balancevisits = 0;
    // The last oil, solids, dissolved-solids, NOC and SOC routings.
    std::array<LoadsMemo, 5> loadsmemo;
    // The unit profiles of this calculation; emptied at its start.
    std::vector<ProfileMemo> profiles;
    // The current unit's report values (elements 0 to 400).
    std::vector<double> resultlist = std::vector<double>(401);

    // Values the models hand the result store and each other.
    double inletconc = 0;       // mg/L, inlet concentration of the current unit
    // cm/s, the headspace air of the collection unit being computed: the
    // covered trench leaves it for the conduit run, which keeps it for a unit
    // without headspace.
    double headspacevelocity = 0;
    // Fraction of the unit's load a treatment model sends to the air; after
    // the result store, the share that passes the control device.
    double unitfe = 0;
    double controleff = 0;      // share of the unit's emission its control device captures
    double unitconc = 0;        // mg/L, the compound in the unit's liquid as the model leaves it
    // Suspended matter entering the unit (solids + biomass + oil), in the
    // unit of the model that set it (mg/h or g/s).
    double inletsolids = 0;
    std::uint8_t generaloption = 0; // general model option 1 to 4, 0 = not given

    // The run in progress: how deep the drivers are nested (0 = none) and
    // whether the outer run was started from the "Update" button.
    int running = 0;
    bool buttonrun = false;
    // Messages of the road already given in this run (a run of the driver,
    // or an all-compound sweep from its first compound; within an action
    // of the user, that whole action): each once.
    std::vector<std::string> reported;
    // How deep the actions of the user are nested (0 = none; UserAction).
    int actions = 0;
    // The layout notices given (givelayoutnotice), and the units' types and
    // links they were given for.
    std::vector<std::string> layoutnoticed;
    std::vector<std::int16_t> layoutnoticedfor;

    // A new or loaded project: the results of units 1 to 401, their vent
    // records, the receptor rows and the nitrogen table of the previous one go.
    void clearproject();
    // The results of units 1 to 401 and their vent records as a newly loaded
    // project has them: a calculation that works out the air flows starts
    // from these, so that nothing an earlier calculation (of another
    // network, before an edit, or of this one) left enters its figures.
    void clearrecords();
    // Records 1 to 401 of ventrec become copies of record 0 with no line
    // flow, no line pressure and a free node.
    void clearventrecs();
};

} // namespace tarven
