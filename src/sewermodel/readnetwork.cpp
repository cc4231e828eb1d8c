// Reading trnk.in: the fixed sequence of header lines and records, the
// defaults, the network tables, and the checks that keep every later step
// inside its tables and on a tree that drains to the outlet node.
#include "sewermodel/freeformat.h"
#include "sewermodel/trnk.h"

#include <string>
#include <vector>

namespace trnk {

using R = FreeFormatReader;

// The count in nodelinks[node][1] takes in the leaving branch too, so one is taken off. A count of
// 4 gives three entering branches, at indexes 3 to 5. A node without links would give -1 and is
// raised to 0. The span points into the network's own table: it must not outlive `net`, and a new
// buildnodelinks changes what it shows.
std::span<const std::int32_t> Network::entering(std::int32_t node) const {
    std::int32_t n = nodelinks[node][1] - 1;
    if (n < 0) n = 0;
    if (n > maxentering) n = maxentering;
    return std::span<const std::int32_t>(nodelinks[node].data() + 3, static_cast<std::size_t>(n));
}

// Condenses the signed nodebranch table into one short row per node: the count of linked branches
// at 1, the leaving branch at 2, the entering ones from 3 on in rising branch number. Only the
// sign of an entry counts. With -1 at branch 5 and 1 at branches 2 and 3, the row holds 3, 5, 2, 3
// from index 1. Each row is cleared first, so the function can run again on a changed table.
void buildnodelinks(Network& net) {
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        auto& links = net.nodelinks[k];
        links.fill(0);
        std::int32_t entering = 0;
        for (std::int32_t b = 1; b <= net.nbr; ++b) {
            std::int32_t d = net.nodebranch[k][b];
            if (d == 0) continue;
            ++links[1];
            if (d < 0) {
                // With two leaving branches the higher number stays here. checkshape counts them
                // in nodebranch itself, so such a node is still refused.
                links[2] = b;
            } else {
                // Tested before the write, so the highest index used is 3 + maxentering - 1.
                if (entering == maxentering)
                    throw TrnkStop(StopKind::InputError, "Input error in trnk.in (node block of node " +
                                                             std::to_string(k) + "): more than " +
                                                             std::to_string(maxentering) + " branches enter the node");
                links[3 + entering++] = b;
            }
        }
    }
}

namespace {

std::string str(std::int32_t v) { return std::to_string(v); }

// Shape faults come to light only after the whole text is read, when the reader's current line
// says nothing about them. The caller therefore passes the place in `where`.
[[noreturn]] void shapeerror(const std::string& where, const std::string& what) {
    throw TrnkStop(StopKind::InputError, "Input error in trnk.in " + where + ": " + what);
}

// A count item: 0..limit (no limit when limit is negative).
void checkcount(const R& in, std::string_view name, std::int32_t v, std::int32_t limit, const std::string& what) {
    // Counts bound loops and table indexes later on, so a negative one is refused even where the
    // limit is switched off.
    if (v < 0) in.fault(name, "the number of " + what + " (" + str(v) + ") must not be negative");
    if (limit >= 0 && v > limit)
        in.fault(name, str(v) + " " + what + "; the model holds at most " + str(limit));
}

// A branch or node number: 1..last.
void checknumber(const R& in, std::string_view name, std::string_view what, std::int32_t v, std::int32_t last) {
    if (v < 1 || v > last)
        in.fault(name, std::string(what) + " " + str(v) + " is not one of 1.." + str(last));
}

void checknotnegative(const R& in, std::string_view name, std::string_view what, double v) {
    if (v < 0) in.fault(name, "the " + std::string(what) + " must not be negative");
}

// Every node has exactly one leaving branch; every branch leaves at most one
// node and enters at most one; the outlet branch leaves the outlet node and
// enters none; every node's path of leaving branches reaches the outlet node.
void checkshape(const Network& net, const std::vector<int>& nodeline) {
    // Names the line of the node's header record, which readnetwork kept in `nodeline` while
    // reading.
    auto nodeblock = [&](std::int32_t k) {
        return "at line " + std::to_string(nodeline[k]) + " (node block of node " + str(k) + ")";
    };
    // Both tables are indexed by branch number, with index 0 unused. Nodes count from 1, so 0 can
    // stand for "no node yet", and any other value names the earlier node in the message.
    std::vector<std::int32_t> leftby(net.nbr + 1, 0), enteredby(net.nbr + 1, 0);
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        std::int32_t leavingcount = 0;
        for (std::int32_t b = 1; b <= net.nbr; ++b) {
            std::int32_t d = net.nodebranch[k][b];
            if (d < 0) {
                ++leavingcount;
                if (leftby[b] != 0)
                    shapeerror(nodeblock(k), "branch " + str(b) + " already leaves node " + str(leftby[b]) +
                                                 "; a branch leaves one node at most");
                leftby[b] = k;
            } else if (d > 0) {
                if (enteredby[b] != 0)
                    shapeerror(nodeblock(k), "branch " + str(b) + " already enters node " + str(enteredby[b]) +
                                                 "; a branch enters one node at most");
                enteredby[b] = k;
            }
        }
        // Once this loop has ended without a stop, each node has exactly one leaving branch. The
        // walk downstream below needs that, as it follows net.leaving(node) without testing it.
        if (leavingcount == 0) shapeerror(nodeblock(k), "node " + str(k) + " has no leaving branch");
        if (leavingcount > 1)
            shapeerror(nodeblock(k), "node " + str(k) + " has " + str(leavingcount) + " leaving branches; it must have one");
    }
    const std::int32_t outlet = net.outletnode;
    if (net.leaving(outlet) != net.outletbranch)
        shapeerror("(outletrecord)", "the outlet branch " + str(net.outletbranch) + " does not leave the outlet node " +
                                         str(outlet));
    // downnode is set while the node blocks are read, from links of 1 or more, so 0 means that no
    // node block lets the branch enter.
    if (net.branchtable[net.outletbranch].downnode != 0)
        shapeerror("(outletrecord)", "the outlet branch " + str(net.outletbranch) + " enters node " +
                                         str(net.branchtable[net.outletbranch].downnode) +
                                         "; it must leave the network");
    // Follows the leaving branches from each node until the outlet node is met. The outlet node
    // itself passes at once, with no step taken.
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        std::int32_t node = k;
        for (std::int32_t steps = 0; node != outlet; ++steps) {
            std::int32_t b = net.leaving(node);
            std::int32_t down = net.branchtable[b].downnode;
            // Must come before the move to `down`: 0 is no node, and the next turn would look up
            // its leaving branch.
            if (down == 0)
                shapeerror(nodeblock(k), "node " + str(k) + " does not drain to the outlet node " + str(outlet) +
                                             ": branch " + str(b) + " leaving node " + str(node) + " enters no node");
            // A path that meets no node twice makes fewer than nnode moves, so nnode moves without
            // reaching the outlet prove a loop. With 3 nodes, outlet 3, and nodes 1 and 2 leading
            // to each other, the walk from 1 goes to 2, 1 and 2 and stops at steps = 3.
            if (steps == net.nnode)
                shapeerror(nodeblock(k), "node " + str(k) + " does not drain to the outlet node " + str(outlet) +
                                             ": its way downstream runs in a loop");
            node = down;
        }
    }
}

} // namespace

// Reads strictly in file order: the reader passes over the stated number of header lines, then
// fills the listed variables from the next record. Each number is checked straight after its
// record, before it indexes a table or bounds a loop. A new item must therefore be read at its
// exact place in the file, with its check directly behind it.
void readnetwork(Network& net, std::string_view text) {
    // Fields that no record fills keep the defaults of Network, and nothing of an earlier network
    // stays behind.
    net = Network{};
    R in(text);

    in.headers(1, "branchcountrecord");
    in.record("branchcountrecord", {R::integer(net.nbr)});
    // checkcount lets 0 pass, so the lower bound of one needs its own test. The branch and node
    // counts come first because the later number checks use them as upper bounds.
    if (net.nbr < 1) in.fault("branchcountrecord", "a network needs at least one branch");
    checkcount(in, "branchcountrecord", net.nbr, maxbranches, "branches");

    in.headers(1, "nodecountrecord");
    in.record("nodecountrecord", {R::integer(net.nnode)});
    if (net.nnode < 1) in.fault("nodecountrecord", "a network needs at least one node");
    checkcount(in, "nodecountrecord", net.nnode, maxnodes, "nodes");

    in.headers(1, "outletrecord");
    in.record("outletrecord", {R::integer(net.outletbranch), R::integer(net.outletnode)});
    checknumber(in, "outletrecord", "outlet branch", net.outletbranch, net.nbr);
    checknumber(in, "outletrecord", "outlet node", net.outletnode, net.nnode);

    in.headers(1, "ventilationrecord");
    in.record("ventilationrecord", {R::integer(net.nv), R::integer(net.nm), R::real(net.av)});
    checkcount(in, "ventilationrecord", net.nv, -1, "vents");
    checkcount(in, "ventilationrecord", net.nm, -1, "openings per vent");
    checknotnegative(in, "ventilationrecord", "opening area", net.av);

    in.headers(1, "sealedcountrecord");
    in.record("sealedcountrecord", {R::integer(net.ns)});
    checkcount(in, "sealedcountrecord", net.ns, -1, "sealed nodes");
    in.headers(1, "sealednoderecord");
    for (std::int32_t i = 1; i <= net.ns; ++i) {
        std::int32_t node = 0;
        in.record("sealednoderecord", {R::integer(node)});
        checknumber(in, "sealednoderecord", "node", node, net.nnode);
        // The flag shares the nodebranch table with the links. buildnodelinks and checkshape scan
        // columns 1 to nbr, so sealedcolumn() must lie beyond nbr for the flag not to count as a
        // link. A node listed twice just gets the same 1 again.
        net.nodebranch[node][net.sealedcolumn()] = 1;
    }

    in.headers(1, "windrecord");
    in.record("windrecord", {R::real(net.wind)});
    in.headers(1, "ambientrecord");
    in.record("ambientrecord", {R::real(net.ambienttemp), R::real(net.humidity)});

    in.headers(10, "henryoptionrecord");
    in.record("henryoptionrecord", {R::integer(net.henryoption)});
    HenryRecord& h = net.henryrecord;
    // The option fixes how many values the next record must hold: two for 1, five for 2 and 3, and
    // a single one for any other number. Options 2 and 3 fill different fields, so their lists
    // can't be merged.
    switch (net.henryoption) {
    case 1: in.record("henryrecord", {R::real(h.a), R::real(h.b)}); break;
    case 2: in.record("henryrecord", {R::real(h.h0), R::real(h.t0), R::real(h.a), R::real(h.b), R::real(h.c)}); break;
    case 3: in.record("henryrecord", {R::real(h.a), R::real(h.b), R::real(h.c), R::real(h.s), R::real(h.mw)}); break;
    default: in.record("henryrecord", {R::real(h.h)}); break;
    }
    in.headers(1, "diffusivityrecord");
    in.record("diffusivityrecord", {R::real(net.liquiddiffusivity), R::real(net.gasdiffusivity)});
    checknotnegative(in, "diffusivityrecord", "liquid diffusivity", net.liquiddiffusivity);
    checknotnegative(in, "diffusivityrecord", "gas diffusivity", net.gasdiffusivity);

    in.headers(2, "phaseswitchrecord");
    in.record("phaseswitchrecord", {R::real(net.sw)});
    in.headers(1, "phaserecord");
    // With a switch of exactly 1 the second-phase records are absent and their fields keep the
    // defaults. The header lines stand in the file either way, which is why the headers calls lie
    // outside the conditions.
    if (net.sw != 1.0) in.record("phaserecord", {R::real(net.k), R::real(net.rhop), R::real(net.mp)});
    in.headers(5, "phaseoptionrecord");
    if (net.sw != 1.0) {
        in.record("phaseoptionrecord", {R::integer(net.phaseoption)});
        if (net.phaseoption == 1)
            in.record("phaseantoinerecord", {R::real(net.phasea), R::real(net.phaseb), R::real(net.phasec)});
        else
            in.record("phasepressurerecord", {R::real(net.vapourpressure)});
    }

    // Set before the geometry records, which overwrite them branch by branch. A branch without
    // such a record, or every branch when the switch is not 1, keeps these values.
    for (std::int32_t b = 1; b <= net.nbr; ++b) {
        net.branchtable[b].length = 100.0;
        net.branchtable[b].diameter = 1.0;
        net.branchtable[b].pipeslope = sp(0.01f);
    }
    in.headers(3, "geometryswitchrecord");
    in.record("geometryswitchrecord", {R::integer(net.geometryswitch)});
    if (net.geometryswitch == 1) {
        std::int32_t n = 0;
        in.record("geometrycountrecord", {R::integer(n)});
        checkcount(in, "geometrycountrecord", n, -1, "geometry records");
        for (std::int32_t i = 1; i <= n; ++i) {
            std::int32_t b = 0;
            double diameter = 0, length = 0, slope = 0;
            in.record("geometryrecord", {R::integer(b), R::real(diameter), R::real(length), R::real(slope)});
            checknumber(in, "geometryrecord", "branch", b, net.nbr);
            // Written as a negated comparison so that a value that is not a number is refused as
            // well; `diameter <= 0` would let it through.
            if (!(diameter > 0)) in.fault("geometryrecord", "the diameter of branch " + str(b) + " must be above 0");
            checknotnegative(in, "geometryrecord", "length", length);
            checknotnegative(in, "geometryrecord", "slope", slope);
            net.branchtable[b].diameter = diameter;
            net.branchtable[b].length = length;
            net.branchtable[b].pipeslope = slope;
        }
    }
    in.headers(1, "kloptionrecord");
    in.record("kloptionrecord", {R::integer(net.kloption)});

    in.headers(5, "nodeheaderrecord");
    std::vector<int> nodeline(net.nnode + 1, 0);
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        std::int32_t c = 0;
        in.record("nodeheaderrecord", {R::integer(c)});
        // Taken before the link records are read, since recordline() would then give the line of
        // the last link instead of the header.
        nodeline[k] = in.recordline();
        checkcount(in, "nodeheaderrecord", c, -1, "link records");
        for (std::int32_t i = 1; i <= c; ++i) {
            std::int32_t b = 0, d = 0;
            in.record("nodelinkrecord", {R::integer(b), R::integer(d)});
            checknumber(in, "nodelinkrecord", "branch", b, net.nbr);
            // A positive entry means that the branch enters node k, a negative one that it leaves.
            // The record count needs no upper limit, because a repeated branch only overwrites its
            // cell.
            net.nodebranch[k][b] = d;
            // If the branch enters two nodes, the later one stays here; checkshape refuses that
            // case from nodebranch.
            if (d >= 1) net.branchtable[b].downnode = k;
        }
    }

    in.headers(2, "dropcountrecord");
    in.record("dropcountrecord", {R::integer(net.nd), R::integer(net.dropoption)});
    // The limit guards the drop tables, which are filled from index 1 to nd.
    checkcount(in, "dropcountrecord", net.nd, maxdrops, "drop structures");
    for (std::int32_t i = 1; i <= net.nd; ++i) {
        std::int32_t node = 0, b = 0;
        double height = 0, width = 0;
        in.record("droprecord", {R::integer(node), R::integer(b), R::real(height), R::real(width)});
        checknumber(in, "droprecord", "node", node, net.nnode);
        checknumber(in, "droprecord", "branch", b, net.nbr);
        checknotnegative(in, "droprecord", "drop height", height);
        checknotnegative(in, "droprecord", "drop width", width);
        net.dropnode[i] = node;
        net.dropbranch[i] = b;
        net.dropheight[i] = height;
        net.dropwidth[i] = width;
        net.nodebranch[node][net.dropcolumn()] = 1;
        net.branchtable[b].dropflag = 1;
        // Leads from the branch back to its entry in the drop tables. With two records for one
        // branch, the later index stays.
        net.branchtable[b].dropindex = i;
    }

    in.headers(1, "sourcecountrecord");
    in.record("sourcecountrecord", {R::integer(net.nsrc)});
    checkcount(in, "sourcecountrecord", net.nsrc, -1, "sources");
    net.totalinput = 0;
    in.headers(2, "sourcerecord");
    std::vector<int> sourceline(net.nbr + 1, 0);
    for (std::int32_t i = 1; i <= net.nsrc; ++i) {
        std::int32_t b = 0;
        double q = 0, t = 0, c = 0, f = 0;
        in.record("sourcerecord", {R::integer(b), R::real(q), R::real(t), R::real(c), R::real(f)});
        checknumber(in, "sourcerecord", "branch", b, net.nbr);
        // A second source would be added to totalinput while the branch tables kept only the last
        // one, so the total would no longer match them. The stored line number doubles as the
        // "already seen" mark.
        if (sourceline[b] != 0)
            in.fault("sourcerecord", "branch " + str(b) + " already has the source record of line " +
                                         std::to_string(sourceline[b]) + "; a branch takes one source");
        sourceline[b] = in.recordline();
        checknotnegative(in, "sourcerecord", "flow", q);
        checknotnegative(in, "sourcerecord", "concentration", c);
        if (f < 0 || f > 1) in.fault("sourcerecord", "the second-phase fraction must lie between 0 and 1");
        net.flow[b] = q;
        net.concentration[b] = c;
        net.sourceconc[b] = c;
        net.temperature[b] = t;
        net.fraction[b] = f;
        // Only the share outside the second phase counts as input mass. With a flow of 10 L/s, a
        // concentration of 2 mg/L and a fraction of 0.25 this gives 0.75 * 2 * 10 = 15 mg/s.
        double mass = (1 - f) * c * q;
        net.massrate[b] = mass;
        net.totalinput += mass;
        net.sourceflag[b] = 1;
        net.sourceflow[b] = q;
        net.sourcetemperature[b] = t;
        net.sourcefraction[b] = f;
        net.sourcemass[b] = mass;
    }

    // buildnodelinks goes first, so a node with too many entering branches is reported before any
    // fault of shape.
    buildnodelinks(net);
    checkshape(net, nodeline);
}

} // namespace trnk
