// The input files of the two sewer models: isbl.in of the inside-battery-limit
// model from the units of sheet 1 and trnk.in of TRNK from the units of
// sheet 2, each written for the current compound from its template in the
// work folder (isbl.fin, trnk.fin), which gives the header and comment lines
// between the records.
#pragma once

#include "core/project.h"
#include "core/report.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tarven::exchange {

// Why the exchange stopped; the text is the line shown under the error message.
class SewerExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Capacities of the lists a sheet is turned into.
inline constexpr int sewerListCapacity = 100;  // branches, nodes, sources, manholes
inline constexpr int sewerDropCapacity = 10;   // drop structures
inline constexpr int sewerMemberCapacity = 100; // members of one node
inline constexpr int trnkBranchCapacity = 198;  // branches TRNK takes

// A water that enters a line of a sheet from a unit that is no line of it (a
// treatment unit's outflow, a flow diversion, a line of another sheet): what
// the calculation of the compound gives that unit to pass on along its end
// unit. It comes in as the wastes of the line do.
struct SewerInflow {
    int from = 0;    // the unit whose water it is
    int into = 0;    // the line of the sheet it enters
    double flow = 0; // L/s
    double temp = 0; // C
    double conc = 0; // mg/L of the compound
};

// A unit whose water goes on to a line of sheet `sheet` (its end unit, or
// the unit a drop structure of the sheet at its end leads to) without being
// a line of that sheet, in unit order, with the line it enters. A vent link
// carries gas and no water and feeds none.
struct SewerFeed {
    int from = 0;
    int into = 0;
    bool operator==(const SewerFeed&) const = default;
};
std::vector<SewerFeed> sewerfeeds(const Project& project, int sheet);

struct NodeMember {
    int branch = 0;
    int direction = 0; // 1 enters the node, -1 leaves it
    bool operator==(const NodeMember&) const = default;
};

// A drop structure on a line of the sheet: the water of `branch` falls over
// it into `node`.
struct DropSite {
    int drop = 0;   // the drop structure's unit
    int node = 0;   // node number of the unit its water reaches
    int branch = 0; // branch number of a line whose water falls over it
    bool operator==(const DropSite&) const = default;
};

// One sheet as the models number it. Each list holds unit numbers; a unit's
// position in a list (from 1) is the number the model knows it by. The
// models take the collection units (types 1 to 15) as their lines. Vent
// links (type 16) carry headspace gas and no water, and units of type 17 and
// above (treatment units, exits, diversions) keep other values than a
// pipe's radius, length and slope: they are in none of the lists, and a
// line that flows into one ends the sheet's sewer there.
//
// Where the water goes is read from the lines' end units alone: a line's
// upstream lines are those whose water reaches it (directly, or over a drop
// structure), whatever its start field holds (a vent link, a unit of
// another sheet, nothing). A line that others flow into is a node, and so
// is the exit's line (the outlet node); any other line heads its line.
struct SewerNetwork {
    std::vector<int> branches;   // collection units of a type other than 13
    std::vector<int> nodes;      // branch units other lines flow into, and the exit's
    std::vector<int> drops;      // units of type 13
    std::vector<DropSite> dropsites; // the drop records, in drop then branch order
    // The lines water enters by: a waste (sheet 1: also a drain hub or a
    // covered trench without one; other sheets: any inlet waste of the line
    // and its own flow) or the water of a unit that is no line of the sheet.
    std::vector<int> sources;
    // Sources that are nodes: TRNK takes a water only at the head of a
    // branch, so the water entering such a unit comes in by a branch of its
    // own, numbered after the units' branches in this order (trnk.in only).
    std::vector<int> inlets;
    std::vector<int> manholes;   // units of type 5
    std::vector<int> sealed;     // node numbers of the nodes that are not manholes
    int exitunit = 0;            // the last unit that ends at itself, else the last that flows
                                 // on to a unit of another sheet or to a unit that is no
                                 // line; 0 for none
    int outletbranch = 0;        // the exit's branch number, 0 when it is not a branch
    int outletnode = 0;          // the exit's node number, 0 when it is not a node
    // Members of node k (from 1) in branch-number order.
    std::vector<std::vector<NodeMember>> members;
    // What the models are handed otherwise than the project holds it (a
    // drop structure that strips nothing), one sentence each.
    std::vector<std::string> notes;

    int branchof(int unit) const; // 0 when the unit is not a branch
    int inletof(int unit) const;  // the branch a unit's waste comes in by in trnk.in
    int nodeof(int unit) const;   // 0 when the unit is not a node
};

// The lists of sheet `sheet` (1 takes the inside-battery-limit rules for
// sources, any other sheet the TRNK rule); the lines that `inflows` enter on
// the sheet are sources too. A list beyond its capacity throws
// SewerExchangeError.
SewerNetwork sewernetwork(const Project& project, int sheet, const std::vector<SewerInflow>& inflows = {});

// The template-driven text of one input file: copies template lines in
// order, and once the template is used up repeats the last line it gave
// (an empty line when it gave none).
class TemplateCopier {
public:
    explicit TemplateCopier(const std::string& templatetext);
    // Appends the next n template lines to `out`, each with a line end.
    void copytemplatelines(int n, std::string& out);
    int consumed() const { return consumed_; }
private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string last_;
    int consumed_ = 0;
};

// The Henry's law fit exp(A - B / (T + 273)) x 100000 / ((T + 273) x 8.21)
// through H0 (dimensionless) at 25 C with the temperature slope of the
// Antoine vapour pressure (constants ab, ac) between 25 and 35 C.
struct HenryFit {
    double h0 = 0;
    double a = 0;
    double b = 0;
};
HenryFit henryfit(double hl, double ab, double ac);
// Why a fit gives no finite A or B (empty when both are finite): a Henry's
// law constant that is not above 0, Antoine constants that are no numbers,
// or a C that makes 25 + C or 35 + C zero.
std::string henryfitproblem(const HenryFit& f, double hl, double ab, double ac);

// The values of the current compound and the general settings that both
// files carry.
struct SewerCompound {
    HenryFit henry;
    double dl = 0; // cm2/s at 25 C
    double dv = 0;
    int index = 1; // project compound whose concentrations are written (1..100)
};
// Throws SewerExchangeError naming the compound and why when its Henry's law
// fit or a diffusivity is no finite number.
SewerCompound sewercompound(const compoundrec& compound, int compoundindex, const Project& project, Report& report);

// The two texts; both throw SewerExchangeError for a bad waste number or
// compound index or a value that is no finite number, and trnk.in for a
// sheet 2 without an exit that is a node or without water entering it.
// Every water that enters a line is a source: its inlet wastes (but gas
// streams), the flow of its own beyond them (a collection unit carries the
// larger of its own flow and its wastes' sum; that water brings no compound
// and is at the line's temperature) and the `inflows` that enter it. The
// waters of one line come in as one source, mixed: their flows summed, the
// temperature and the second-phase fraction by flow, the concentration so
// that the load (1 - fraction) x concentration x flow is the sum of theirs.
// Water entering a unit that other lines flow into comes in by an inlet
// branch of that unit's diameter and slope and of length 0 (so it strips
// nothing on the way). TRNK carries all the water its sources bring down to
// its outlet: a sheet 2 where a flow diversion takes water from a line, or
// where more than five branches enter a node, is refused saying what to do.
// A value the project has no measure for (a line without a radius, a length
// or a slope) is written as TRNK's own default for it, and `notes`, when
// given, gets a sentence naming the unit, the field and the value written.
// A sheet 2 that holds a pressure conduit is refused: TRNK takes gravity
// pipes only, and the refusal says how to export the lines above it.
std::string isblinput(const Project& project, const SewerCompound& c, const std::string& templatetext,
                      std::vector<std::string>* notes = nullptr, const std::vector<SewerInflow>& inflows = {});
std::string trnkinput(const Project& project, const SewerCompound& c, const std::string& templatetext,
                      std::vector<std::string>* notes = nullptr, const std::vector<SewerInflow>& inflows = {});

// Branches TRNK takes into one node besides the one that leaves it.
inline constexpr int trnkEnteringCapacity = 5;

inline constexpr int pressureConduitType = 14;

// TRNK's defaults for a branch that its geometry records do not give.
inline constexpr double trnkDefaultLength = 100;  // m
inline constexpr double trnkDefaultDiameter = 1;  // m
inline constexpr double trnkDefaultSlope = 0.01;

// Template lines each file takes.
inline constexpr int isblTemplateLines = 42;
inline constexpr int trnkTemplateLines = 41;

// Number texts of the records: the shortest decimal text that reads back to
// the same value.
std::string shortesttext(float v);
std::string shortesttext(double v);

} // namespace tarven::exchange
