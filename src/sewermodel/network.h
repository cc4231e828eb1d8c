// The sewer network of one TRNK run: the values read from trnk.in, the
// network tables built from them and every per-branch, per-node and per-drop
// result the steps write. One object holds them all and is passed to each
// step by reference.
//
// Numbering: branches, nodes and drop structures count from 1; element 0 of
// every table is never used. The tables are sized for the largest network
// the program accepts (198 branches, 100 nodes, 100 drop structures), so a
// branch table has room for the two flag columns of `nodebranch` after the
// last branch.
//
// Numbers: every quantity is a double, every count, index and option a
// 32-bit integer. The model's literal constants are single-precision values
// widened to double through `sp` (sp(0.45f) is 0.449999988...), written
// once where they are used.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace trnk {

// A literal constant of the model: the single-precision value, widened.
constexpr double sp(float v) noexcept { return static_cast<double>(v); }

inline constexpr std::int32_t maxbranches = 198;
inline constexpr std::int32_t maxnodes = 100;
inline constexpr std::int32_t maxdrops = 100;
// Links of one node: one leaving branch and at most this many entering ones.
inline constexpr std::int32_t maxentering = 5;

// Columns 1..NBR of `nodebranch` plus the drop-node and sealed-node flags.
inline constexpr int branchcolumns = maxbranches + 2;

template <typename T>
using BranchValues = std::array<T, branchcolumns + 1>;
template <typename T>
using NodeValues = std::array<T, maxnodes + 1>;
template <typename T>
using DropValues = std::array<T, maxdrops + 1>;

// One row of `branchtable`.
struct BranchRow {
    double length = 0;        // m; 100 unless a geometry record sets it
    double diameter = 0;      // m; 1 unless a geometry record sets it
    double pipeslope = 0;     // 0.01 unless a geometry record sets it
    double chordwidth = 0;    // free-surface width of the part-full pipe, m
    double overallk = 0;      // overall liquid-side mass-transfer coefficient
    double stripfraction = 0; // fraction stripped along the branch
    std::int32_t dropflag = 0;  // 1 when a drop structure is on the branch
    std::int32_t dropindex = 0; // the last drop record naming the branch
    std::int32_t downnode = 0;  // the node the branch enters, 0 for none
};

// The Henry's law record; which items it holds depends on the Henry option:
// 1: a, b; 2: h0, t0, a, b, c; 3: a, b, c, s, mw; any other: h.
struct HenryRecord {
    double a = 0, b = 0, c = 0;
    double h0 = 0, t0 = 0;
    double s = 0, mw = 0;
    double h = 0;
};

struct Network {
    // --- trnk.in records --------------------------------------------------
    std::int32_t nbr = 0;   // number of branches NBR
    std::int32_t nnode = 0; // number of nodes NNODE
    std::int32_t outletbranch = 0;
    std::int32_t outletnode = 0;
    std::int32_t nv = 0; // vent count NV
    std::int32_t nm = 0; // openings per vent NM
    double av = 0;       // opening area AV, m2
    std::int32_t ns = 0; // sealed nodes NS
    double wind = 0;        // W, m/s
    double ambienttemp = 0; // Ta, C
    double humidity = 0;    // RH, fraction
    std::int32_t henryoption = 0; // IH
    HenryRecord henryrecord;
    double liquiddiffusivity = 0;
    double gasdiffusivity = 0;
    double sw = 1.0; // phase model switch SW, compared exactly with 1.0 and 2.0
    double k = 0;    // partition coefficient second phase / water
    double rhop = 0; // divisor of the second-phase-to-air partition
    double mp = 0;   // factor of the second-phase-to-air partition
    std::int32_t phaseoption = 0;
    double phasea = 0, phaseb = 0, phasec = 0; // phase Antoine constants (phase option 1)
    double vapourpressure = 0;                 // atm (any other phase option)
    std::int32_t geometryswitch = 0;
    std::int32_t kloption = 0;
    std::int32_t nd = 0; // drop structures ND
    std::int32_t dropoption = 0;
    std::int32_t nsrc = 0; // sources NSRC

    // --- network tables ---------------------------------------------------
    // nodebranch[k][b]: for b = 1..NBR the direction of branch b at node k
    // (>= 1 enters, <= -1 leaves, 0 no link); column NBR+1 is 1 for a node
    // named in a drop record, column NBR+2 is 1 for a sealed node.
    std::array<std::array<std::int32_t, branchcolumns + 1>, maxnodes + 1> nodebranch{};
    // nodelinks[k]: [1] number of linked branches, [2] the leaving branch,
    // [3..7] the entering branches in increasing branch number.
    std::array<std::array<std::int32_t, 8>, maxnodes + 1> nodelinks{};
    BranchValues<BranchRow> branchtable{};

    // --- per branch -------------------------------------------------------
    BranchValues<double> flow{};        // L/s
    BranchValues<double> temperature{}; // C
    BranchValues<double> fraction{};    // volume fraction of the second phase
    BranchValues<double> concentration{}; // mg/L
    BranchValues<double> sourceconc{};    // mg/L, as read
    BranchValues<double> massrate{};      // mg/s entering the branch
    BranchValues<double> henry{};
    BranchValues<double> phasehenry{};
    BranchValues<double> dropexponent{};
    BranchValues<double> trenchinconc{};
    BranchValues<double> trenchoutconc{};
    BranchValues<double> exitmass{};
    BranchValues<double> branchloss{};
    // The source record of a branch as read: its own flow, temperature,
    // second-phase fraction and water-phase load (1 - f) c q, all 0 for a
    // branch without one. A branch that leaves a node and carries a source
    // receives these on top of what its node mixes into it.
    BranchValues<std::int32_t> sourceflag{};
    BranchValues<double> sourceflow{};
    BranchValues<double> sourcetemperature{};
    BranchValues<double> sourcefraction{};
    BranchValues<double> sourcemass{};

    // --- per node ---------------------------------------------------------
    NodeValues<double> airflow{};    // L/s
    NodeValues<double> eqemission{}; // mg/s
    NodeValues<double> otemission{}; // mg/s
    NodeValues<std::int32_t> outletdistance{};
    NodeValues<std::int32_t> nodeorder{};

    // --- per drop structure -----------------------------------------------
    DropValues<std::int32_t> dropnode{};
    DropValues<std::int32_t> dropbranch{};
    DropValues<double> dropheight{}; // m
    DropValues<double> dropwidth{};
    DropValues<double> unitdischarge{}; // m3/h per m of surface width
    DropValues<double> deficitratio{};
    DropValues<double> dropstrip{};

    // --- scalars ----------------------------------------------------------
    double totalinput = 0; // mg/s
    double eqtotal = 0;
    double ottotal = 0;
    double defaultairflow = 0;  // L/s
    double dragflow = 0;        // L/s
    double ventbalanceflow = 0; // m3/s
    double psil = 0;
    double psig = 0;
    std::int32_t otpasses = 0; // pass count of the open-trench balance

    // Column of the drop-node and sealed-node flags in `nodebranch`.
    std::int32_t dropcolumn() const { return nbr + 1; }
    std::int32_t sealedcolumn() const { return nbr + 2; }
    bool sealed(std::int32_t node) const { return nodebranch[node][sealedcolumn()] == 1; }
    bool dropnodeflag(std::int32_t node) const { return nodebranch[node][dropcolumn()] == 1; }
    std::int32_t leaving(std::int32_t node) const { return nodelinks[node][2]; }
    // The entering branches of a node (nodelinks column 1 minus 1 of them).
    std::span<const std::int32_t> entering(std::int32_t node) const;
};

// How a run ended when it wrote no report.
enum class StopKind {
    InputError,  // trnk.in missing, damaged or outside what the model accepts
    NotSettled,  // an iteration reached its bound
    Capacity,    // a branch cannot carry its flow
    BalanceOpen, // the open-trench mass balance does not close
};

// A stop before the report: `what()` is the one line that goes into trnk.out
// (after its leading blank) and to standard error.
class TrnkStop : public std::runtime_error {
public:
    TrnkStop(StopKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    StopKind kind() const { return kind_; }

private:
    StopKind kind_;
};

// Builds `nodelinks` from `nodebranch` for nodes 1..NNODE: column 1 counts
// the linked branches, a negative cell makes its branch the leaving one (the
// last wins), a positive one appends its branch to the entering ones. More
// than five entering branches stop the run as an input error.
void buildnodelinks(Network& net);

} // namespace trnk
