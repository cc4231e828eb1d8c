// The steps of one TRNK run, in the order `trnkmain` runs them, and the run
// itself. Every step works on the one network object; a step that cannot go
// on throws `TrnkStop` with the line that explains why.
#pragma once

#include "sewermodel/network.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trnk {

// Reads the whole text of trnk.in into `net` (which starts cleared), checks
// every count, number and link against what the tables hold and the network
// shape the model needs (a tree that drains to the outlet node), and builds
// `nodelinks`. Any fault is an input error naming the line and the record.
void readnetwork(Network& net, std::string_view text);

// Branch water flows, second-phase fractions and temperatures: passes over
// the nodes in number order until a pass changes nothing (at most NBR + 2).
void routeflows(Network& net);
void mixsourcefractions(Network& net);
void mixtemperatures(Network& net);
// Henry's law constant, second-phase partition and drop exponent of every
// branch; the diffusivity factors `psil` and `psig`.
void henryconstants(Network& net);

// Air flow of every node: ventilation, drag of the water surface, and the
// heat and moisture balance of the headspace.
void headspaceairflows(Network& net);

// Equilibrium concentrations and node emissions; `eqtotal`.
void equilibriumemissions(Network& net);

// Capacity check, flow depth, mass-transfer coefficients and stripped
// fraction of every branch; then the drop structures.
void pipehydraulics(Network& net);
void dropstripping(Network& net);

// Open-trench concentrations and node emissions; `ottotal`.
void opentrenchemissions(Network& net);

// The text of trnk.out: banner, network part and one emission block.
std::string writereport(const Network& net);

// Parts of the steps that can be checked on their own.
//
// The velocity scale u of the outlet headspace: Newton's method on
// V/u - 2.49 ln(X/u^2) = 0 from 1e-10, ending when a step would change u by
// 1 % or less (that step is not taken). Stops the run after 1000 steps.
double velocityscale(double v, double x);
// The depth (m) at which a pipe of the given diameter (m) and slope carries
// q (m3/s > 0) within 1 %, by bisection from the half-full pipe; nothing
// when 200 trials find no such depth.
std::optional<double> flowdepth(double diameter, double slope, double q);
// Coefficients of a drop structure's deficit ratio for unit discharge q and
// drop height h.
struct DropCoefficients {
    double a, hexponent, qexponent, wexponent;
};
DropCoefficients dropcoefficients(double q, double h);

// The program's exit statuses: 0 only for a run that wrote its report.
enum ExitStatus : int {
    exitReport = 0,
    exitInputError = 1, // also a missing trnk.in or an unwritable trnk.out
    exitNotSettled = 2,
    exitCapacity = 3,
    exitBalanceOpen = 4,
};

struct RunOutcome {
    int status = exitReport;
    std::string out;     // the whole text of trnk.out
    std::string console; // the one line that says how the run ended
};

// Runs every step on the text of trnk.in.
RunOutcome runtrnk(std::string_view input);

// The program: empties `folder`/trnk.out, reads `folder`/trnk.in, runs, and
// writes trnk.out; prints the closing line (standard output for a report,
// standard error otherwise) and returns the exit status.
int trnkmain(const std::filesystem::path& folder);

} // namespace trnk
