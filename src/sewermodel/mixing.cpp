// Branch flows, second-phase fractions, temperatures and Henry's law
// constants.
//
// The three mixing steps share one scheme: a pass walks the nodes in number
// order and writes the value of each node's leaving branch in place, so that
// later nodes of the pass already see it; passes repeat until one changes no
// value (exact comparison with a copy taken before the pass). A tree settles
// in at most as many passes as its longest path has branches, plus one; a
// network that still changes after NBR + 2 passes cannot be a tree and stops
// the run.
//
// A branch that leaves a node and also carries a source record receives the
// source's own flow, fraction and temperature on top of what its node mixes
// into it; a branch without a source adds nothing.
#include "sewermodel/trnk.h"

#include <cmath>
#include <string>

namespace trnk {

namespace {

// `nophase`: the fraction step with SW = 1.0, which sets every fraction and
// its copy to 0 after each pass.
template <typename Update>
void settle(Network& net, BranchValues<double>& values, std::string_view what, bool nophase, Update update) {
    const std::int32_t limit = net.nbr + 2;
    for (std::int32_t pass = 1;; ++pass) {
        BranchValues<double> copy = values;
        for (std::int32_t k = 1; k <= net.nnode; ++k) update(k, net.leaving(k));
        // With no second phase every fraction is 0, the sources' included.
        if (nophase) {
            for (std::int32_t b = 1; b <= net.nbr; ++b) {
                net.fraction[b] = 0;
                net.sourcefraction[b] = 0;
                copy[b] = 0;
            }
        }
        std::int32_t changed = 0;
        for (std::int32_t b = 1; b <= net.nbr; ++b)
            if (values[b] != copy[b]) ++changed;
        if (changed == 0) return;
        if (pass == limit)
            throw TrnkStop(StopKind::NotSettled, "The branch " + std::string(what) + " still change after " +
                                                     std::to_string(limit) +
                                                     " passes over the nodes: the network is not a tree");
    }
}

} // namespace

void routeflows(Network& net) {
    settle(net, net.flow, "flows", false, [&](std::int32_t k, std::int32_t l) {
        double sum = net.sourceflow[l];
        for (std::int32_t e : net.entering(k)) sum += net.flow[e];
        net.flow[l] = sum;
    });
}

void mixsourcefractions(Network& net) {
    settle(net, net.fraction, "second-phase fractions", net.sw == 1.0, [&](std::int32_t k, std::int32_t l) {
        if (net.flow[l] == 0) {
            net.fraction[l] = 0;
            return;
        }
        double sum = net.sourcefraction[l] * net.sourceflow[l];
        for (std::int32_t e : net.entering(k)) sum += net.fraction[e] * net.flow[e];
        net.fraction[l] = sum / net.flow[l];
    });
}

void mixtemperatures(Network& net) {
    settle(net, net.temperature, "temperatures", false, [&](std::int32_t k, std::int32_t l) {
        if (net.flow[l] == 0) {
            net.temperature[l] = net.ambienttemp;
            return;
        }
        double sum = net.sourcetemperature[l] * net.sourceflow[l];
        for (std::int32_t e : net.entering(k)) sum += net.temperature[e] * net.flow[e];
        net.temperature[l] = sum / net.flow[l];
    });
}

namespace {

// 10 raised to an Antoine term A - B / (T + C + 273).
double antoine(double a, double b, double c, double t) { return std::pow(10.0, a - b / (t + c + 273)); }

} // namespace

void henryconstants(Network& net) {
    const HenryRecord& h = net.henryrecord;
    // Options 2 and 3 take the phase record's Antoine constants when the
    // second phase brings them; option 1 always keeps its own A and B, whose
    // form (natural logarithm, Henry's law constant) they do not fit.
    const bool phaseantoine = net.sw != 1.0 && net.phaseoption == 1;
    const double a = phaseantoine ? net.phasea : h.a;
    const double b = phaseantoine ? net.phaseb : h.b;
    const double c = phaseantoine ? net.phasec : h.c;
    for (std::int32_t br = 1; br <= net.nbr; ++br) {
        const double t = net.temperature[br];
        double value = 0;
        switch (net.henryoption) {
        case 1: value = std::exp(h.a - h.b / (t + 273)) * 100000 / ((t + 273) * sp(8.21f)); break;
        case 2: value = h.h0 * (antoine(a, b, c, t) / antoine(a, b, c, h.t0)); break;
        case 3: value = antoine(a, b, c, t) / ((t + 273) * sp(62.395996f)) * h.mw / h.s; break;
        default: value = h.h; break;
        }
        net.henry[br] = value;
        if (net.sw != 1.0) {
            double p = net.phaseoption == 1 ? antoine(net.phasea, net.phaseb, net.phasec, t) / 760 : net.vapourpressure;
            net.phasehenry[br] = (net.mp / sp(29.7f)) * (sp(1.23f) / net.rhop) * p;
        }
    }
    net.psil = std::pow(net.liquiddiffusivity / sp(2.5e-5f), sp(0.67f));
    net.psig = std::pow(net.gasdiffusivity / sp(0.21f), sp(0.67f));
    for (std::int32_t br = 1; br <= net.nbr; ++br) {
        const double hb = net.henry[br];
        net.dropexponent[br] = (hb / 32) * net.psig * net.psil * 97 / (hb * net.psig * 3 + net.psil);
    }
}

} // namespace trnk
