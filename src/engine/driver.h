// The entry of the calculation road: makes a project compound current, checks
// that the network has an exit, runs the flow steps with their progress on
// the main window, then the system passes, and redraws the sheet.
#pragma once

#include "engine/road.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarven {

// Marks a run in progress for as long as it lives: a press of "Update"
// meanwhile asks the run to stop instead of starting another. `button` says
// whether the outer run was started from the button.
class RunScope {
public:
    RunScope(Calc& c, bool button) : c_(c) {
        if (c_.running++ == 0) c_.buttonrun = button;
    }
    ~RunScope() {
        if (--c_.running == 0) c_.buttonrun = false;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    Calc& c_;
};

// One action of the user (a report, an unattended mode) that may run many
// calculations: the messages of the road are given once in all of it, not
// once in each calculation. Outside any action every run of the driver is
// an action of its own. Actions nest; the outermost starts the list afresh.
class UserAction {
public:
    explicit UserAction(Calc& c) : c_(c) {
        if (c_.actions++ == 0) c_.reported.clear();
    }
    ~UserAction() { --c_.actions; }
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    Calc& c_;
};

// A scan of the compound database that calculates each record through a
// project slot: while it lives, every record starts where the project's own
// compounds start (Calc::settledstart of the project as it stands when the
// scan begins), not where the record put in slot 1 would settle from none
// of the fields a run writes. A record's figures are then those it gets as
// a further compound of the project, and the start is worked out once for
// the scan, not once for each record. Made before the scan borrows a slot.
class ScanStart {
public:
    explicit ScanStart(Engine& e);
    ~ScanStart();
    ScanStart(const ScanStart&) = delete;
    ScanStart& operator=(const ScanStart&) = delete;

private:
    Calc& c_;
    bool held_ = true;
};

// The "Update" button: runs the compound compoundindex. While a run is in
// progress a press only asks it to stop (stopflag 1; a run started from the
// button shows "Please Wait..."); no run starts inside another.
void totalcalculate(Engine& e);

// Runs project compound i (1 to 400) for the reports over all compounds: the
// air flows of the collection system are computed for compound 1 and kept
// for the others. An empty slot returns at once. Does not touch the button,
// stopflag, solidscarbon or the nitrogen table.
void calccompounds(Engine& e, int i);

// The defaults of every unit whose parameters nobody specified, from the
// parameter database: the step each calculation of a compound starts with.
// What it leaves depends on the project, not on the compound.
void resetunitdefaults(Engine& e);

// calccompounds on a state that resetunitdefaults left, without that step:
// gives what calccompounds gives on the state before the reset, less the
// mark that the results are the project's (markresultsfresh): the
// all-compound run resets once, starts every compound from there on a copy
// of the project and reads and drops each compound's results.
void calcdefaultedcompound(Engine& e, int i);

// Whether the unit results are those of the project as it stands: the last
// calculation of a compound completed, and no record of the project changed
// since (a load, New project, an import or an edit, a unit window's store).
// Results of no calculation of the project are not shown as its results.
bool resultsfresh(const Project& project, const Calc& calc);
// Whether every compound's calculation stops on the project as it stands:
// the last calculation stopped on the water or air flows, which are the
// same for every compound (a recycle without a steady state, air flows that
// do not balance), and no record of the project changed since. Update then
// stops whichever compound is chosen, on the cause stopnote tells.
bool stopseverycompound(const Project& project, const Calc& calc);
// Takes the unit results as they stand for a completed calculation of the
// project as it is now (what the driver does when a compound's calculation
// completes).
void markresultsfresh(const Project& project, Calc& calc);

// Why the network cannot be calculated, as the message that says so; empty
// when it can. It can when some unit 1 to unitcount is an exit (in use, its
// end unit itself), every end unit of a unit in use (and the start unit of a
// flow diversion or a vent link) is 0 or a unit in use, no chain of end
// units returns to itself before it reaches an exit or a flow diversion,
// every unit that carries water (an inlet waste or a flow of its own, a unit
// that makes water, a diversion, or a unit such a one ends at) ends at a
// unit or diverts its outflow to a waste some unit takes in, no unit ends
// at a flow diversion,
// no diversion ends at itself, no vent link ends at 0, no flow
// diversion or vent link starts at 0 or at itself, and every vent link ends
// at a unit that takes its gas and starts at one that hands it on
// (linklayfault: "Unit 12 (name) ends at unit 13 (name), a vent link that
// takes its gas from unit 3 (name), not from it: where will its gas go? "). A receptor passes no
// water on and may end at 0; a vent link that ends at itself lets its gas
// out to the air.
// Where a vent link's end is faulted and lies on the start of a unit that
// takes vent gas (linkendonsheet), other than its end and start units, the
// message ends saying that Units > "Reconnect units" puts the end back there.
// Without an exit the message is "There is no exit from the system! ..."
// alone; else it names every unit that links to an empty number, every loop
// with its units, every unit whose outflow goes nowhere ("Unit 7 (name)
// is not connected: where will its water go?", "... its gas go?" for a
// vent link) and every diversion or link that starts at no unit ("Unit 11
// (name) starts at no unit: where does its water come from?").
std::string networkproblem(const Project& p);

// One fault networkproblem names: the unit (0 for a network without an
// exit), the field of its record that holds it (its end unit, its start
// unit, or none: a loop of several units, an outflow sent to a waste no
// unit takes in) with that field's value, and the sentence that names it.
// `water` marks the faults after which the message asks where the water
// will go (a link to a number that holds no unit, a loop).
struct NetworkFault {
    enum class Field { None, Start, End };
    int unit = 0;
    Field field = Field::None;
    int value = 0;
    std::string text;
    bool water = false;
    // A loop of end units: its units in the loop's order, from its lowest
    // (each one's end unit the next, the last one's the first). Empty for
    // every other fault.
    std::vector<int> loop;
};
// The faults networkproblem names, in its order; none when the network can
// be calculated.
std::vector<NetworkFault> networkfaults(const Project& p);

// 1 when the network can be calculated; else 0, after networkproblem's
// message in a box titled "Critical Error in Design" (a line of the error
// file in a batch mode). Every calculation passes it before its first step.
std::int16_t checkentrance(Engine& e);

} // namespace tarven
