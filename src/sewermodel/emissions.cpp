// The compound's balance over the network under two assumptions: the air
// leaving each node is in equilibrium with the water leaving it, or the
// compound is stripped along each branch and at each drop structure at the
// mass-transfer rates of the hydraulics, each node emitting what its entering
// branches lost.
//
// The second liquid phase (switch SW): 1.0 none; 2.0 the compound leaves from
// the second phase, through `phasehenry`; any other value the second phase
// holds part of the compound, which leaves from the water through `henry`.
#include "sewermodel/trnk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace trnk {

void equilibriumemissions(Network& net) {
    const std::int32_t limit = net.nbr + 2;
    for (std::int32_t pass = 1;; ++pass) {
        const BranchValues<double> copy = net.massrate;
        for (std::int32_t k = 1; k <= net.nnode; ++k) {
            const std::int32_t l = net.leaving(k);
            double in = net.sourcemass[l];
            for (std::int32_t e : net.entering(k)) in += net.massrate[e];
            const double q = net.flow[l];
            const double f = net.fraction[l];
            double cp = 0; // second-phase concentration
            if (q == 0) {
                net.concentration[l] = 0;
            } else if (net.sw == 1.0) {
                net.concentration[l] = in / (net.henry[l] * net.airflow[k] + q);
            } else if (net.sw == 2.0) {
                net.concentration[l] = in / (((net.k - 1) * f + 1) * q);
                // A branch without a second phase has none to emit from.
                if (f != 0) cp = net.concentration[l] * net.k;
            } else {
                const double ct = in / (((net.k - 1) * f + 1) * q);
                net.concentration[l] = (1 - f) * q * ct / (net.henry[l] * net.airflow[k] + q);
            }
            double emission = net.sw == 2.0 ? net.airflow[k] * net.phasehenry[l] * cp
                                            : net.henry[l] * net.concentration[l] * net.airflow[k];
            // A node cannot emit more than enters it.
            if (emission > in) emission = in;
            net.eqemission[k] = emission;
            net.massrate[l] = in - emission;
        }
        bool changed = false;
        for (std::int32_t b = 1; b <= net.nbr && !changed; ++b) changed = net.massrate[b] != copy[b];
        if (!changed) break;
        if (pass == limit)
            throw TrnkStop(StopKind::NotSettled, "The equilibrium mass rates still change after " +
                                                     std::to_string(limit) +
                                                     " passes over the nodes: the network is not a tree");
    }
    net.eqtotal = 0;
    for (std::int32_t k = 1; k <= net.nnode; ++k) net.eqtotal += net.eqemission[k];
}

namespace {

// Water-phase load a branch's own source brings, under the fraction rule
// of the mixing steps (0 with SW = 1.0).
double ownload(const Network& net, std::int32_t b) {
    return (1 - net.sourcefraction[b]) * net.sourceconc[b] * net.sourceflow[b];
}

// Strips the compound entering branch b along the branch and at its drop
// structure.
void sweepbranch(Network& net, std::int32_t b) {
    const double m0 = net.massrate[b];
    const double q = net.flow[b];
    if (q == 0) {
        net.massrate[b] = 0;
        net.exitmass[b] = 0;
        net.branchloss[b] = 0;
        return;
    }
    const double f = net.fraction[b];
    double ci = 0, cp = 0;
    if (f == 0) {
        ci = m0 / q;
    } else {
        ci = m0 / (((net.k - 1) * f + 1) * q);
        cp = ci * net.k;
    }
    net.trenchinconc[b] = ci;
    const double strip = net.branchtable[b].stripfraction;
    double co = ci;
    if (net.sw != 2.0) co = (1 - strip) * ci;
    else cp = (1 - strip) * cp;
    auto exitload = [&] { return (1 - f) * q * co + f * q * cp; };
    net.trenchoutconc[b] = co;
    net.exitmass[b] = exitload();
    const std::int32_t d = net.branchtable[b].dropindex;
    if (net.branchtable[b].dropflag == 1 && net.deficitratio[d] != 0) {
        co = net.dropoption == 1 ? co / net.deficitratio[d] : (1 - net.dropstrip[d]) * co;
        net.trenchoutconc[b] = co;
        net.exitmass[b] = exitload();
    }
    net.branchloss[b] = m0 - net.exitmass[b];
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

} // namespace

void opentrenchemissions(Network& net) {
    for (std::int32_t b = 1; b <= net.nbr; ++b) net.massrate[b] = ownload(net, b);
    // The compound advances one branch per pass, so a tree needs at most
    // NBR + 1 passes; never fewer than 16 are allowed.
    const std::int32_t lastpass = std::max<std::int32_t>(15, net.nbr);
    for (std::int32_t pass = 0;; ++pass) {
        net.otpasses = pass;
        for (std::int32_t b = 1; b <= net.nbr; ++b) sweepbranch(net, b);
        net.ottotal = 0;
        for (std::int32_t k = 1; k <= net.nnode; ++k) {
            const std::int32_t l = net.leaving(k);
            double in = 0, loss = 0;
            for (std::int32_t e : net.entering(k)) {
                in += net.exitmass[e];
                loss += net.branchloss[e];
            }
            net.massrate[l] = net.flow[l] != 0 ? ownload(net, l) + in : 0;
            net.otemission[k] = loss;
            net.ottotal += loss;
        }
        const double out = net.massrate[net.outletbranch] + net.ottotal;
        // With no input the balance has nothing to close.
        const double error = net.totalinput == 0 ? 0 : std::fabs(net.totalinput - out) / net.totalinput * 100;
        if (error < 1.0) break;
        if (pass == lastpass)
            throw TrnkStop(StopKind::BalanceOpen,
                           "The open-trench mass balance does not close after " + std::to_string(pass + 1) +
                               " passes: input " + number(net.totalinput) + " mg/s, output " + number(out) +
                               " mg/s, balance error " + number(error) + " %");
    }
    // The outlet branch as it carries what the last pass brought into it.
    sweepbranch(net, net.outletbranch);
}

} // namespace trnk
