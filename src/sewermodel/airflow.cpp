// Headspace air flows: the wind's ventilation through the vent openings of
// every unsealed node, the flow the moving water surface drags along (lost by
// the nodes far from the outlet, gained by those near it), and the flow of
// the headspace's heat and moisture balance when water and air differ in
// temperature. The geometry is that of the outlet node's leaving branch,
// taken as a half-full pipe.
#include "sewermodel/trnk.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace trnk {

namespace {

// Bound of the three iterations, far above the few dozen steps they take
// when they settle. The friction factor may never settle: where the air's
// Reynolds number lies about 2000, 64/Re and 0.316/Re^0.25 part and the
// passes swing between them.
constexpr int steplimit = 1000;

[[noreturn]] void notsettled(const std::string& what) {
    throw TrnkStop(StopKind::NotSettled,
                   "The " + what + " does not settle within " + std::to_string(steplimit) + " steps");
}

// Distance of every node from the outlet node in branches (sealed nodes -1,
// the outlet node 0), then the node order: farthest first, ties by node
// number, sealed nodes last.
void ordernodes(Network& net) {
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        std::int32_t distance = 0;
        if (net.sealed(k)) {
            distance = -1;
        } else if (k != net.outletnode) {
            std::int32_t b = net.leaving(k);
            distance = 1;
            while (net.branchtable[b].downnode != net.outletnode) {
                std::int32_t next = net.branchtable[b].downnode;
                if (next < 1 || next > net.nnode || distance == net.nnode)
                    throw TrnkStop(StopKind::InputError, "Input error in trnk.in (node blocks): node " +
                                                             std::to_string(k) + " does not drain to the outlet node " +
                                                             std::to_string(net.outletnode));
                b = net.leaving(next);
                ++distance;
            }
        }
        net.outletdistance[k] = distance;
        net.nodeorder[k] = k;
    }
    // Bubble passes keep equal distances in node order.
    std::array<std::int32_t, maxnodes + 1> distance = net.outletdistance;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::int32_t i = 1; i < net.nnode; ++i) {
            if (distance[i + 1] > distance[i]) {
                std::swap(distance[i], distance[i + 1]);
                std::swap(net.nodeorder[i], net.nodeorder[i + 1]);
                swapped = true;
            }
        }
    }
}

// Air flow dragged along by the water surface of the outlet branch, L/s.
double waterdrag(const Network& net) {
    const BranchRow& outlet = net.branchtable[net.leaving(net.outletnode)];
    const double d = outlet.diameter;
    const double lo = outlet.length;
    const double dh = sp(0.61104625f) * d;
    const double p = sp(2.571f) * d;
    const double area = sp(0.39275f) * d * d;
    const double v = net.flow[net.outletbranch] / area / 1000;
    // A dry outlet drags no air.
    if (v == 0) return 0;
    const double x = p * dh * sp(197.18102f) / (d * sp(0.67f));

    const double u = velocityscale(v, x);
    const double cd = 2 * (u / v) * (u / v);

    // Air velocity: fixed point of the friction factor (0.1 %), keeping the
    // last pass's velocity.
    const double nu = sp(1.5e-5f);
    double va = v;
    double re = dh * va / nu;
    double f = sp(0.316f) / std::pow(re, sp(0.25f));
    for (int pass = 1;; ++pass) {
        if (pass > steplimit) notsettled("air velocity of the outlet headspace");
        va = v / (1 + std::sqrt((p / d) * f / 4 / cd));
        re = va * dh / nu;
        double next = re < 2000 ? 64 / re : sp(0.316f) / std::pow(re, sp(0.25f));
        if (std::fabs(next - f) / f * 100 > sp(0.1f)) f = next;
        else break;
    }
    const double g = (v - va) * (v - va) * d * lo * va * cd * sp(0.6f);
    const double openings = net.nm * net.av;
    const double vents = sp(0.45f) * net.nv * net.nm;
    return 1000 * std::pow((2 * g * openings * openings / sp(1.2f)) * (vents * vents / sp(4.17686f)), sp(0.333333f));
}

// Flow of the headspace's heat and moisture balance, m3/s; nothing when the
// mean water temperature lies within 0.1 C of the air or no water flows.
std::optional<double> ventbalance(const Network& net) {
    double sumtq = 0, sumq = 0;
    for (std::int32_t b = 1; b <= net.nbr; ++b) {
        sumtq += net.temperature[b] * net.flow[b];
        sumq += net.flow[b];
    }
    if (sumq == 0) return std::nullopt;
    const double tm = sumtq / sumq;
    const double ta = net.ambienttemp;
    if (std::fabs(tm - ta) < sp(0.1f)) return std::nullopt;

    const BranchRow& outlet = net.branchtable[net.leaving(net.outletnode)];
    const double d = outlet.diameter;
    const double lo = outlet.length;
    const double dhyd = sp(0.61104625f) * d;
    const double perimeter = sp(2.571f) * d;

    const double to = tm - sp(0.1f) * (tm - ta);
    const double dt = (to - ta) / std::log((tm - ta) / (tm - to));
    const double tf = tm - dt;
    const double kair = (tf + 273) * sp(8e-5f) + sp(0.0013f);

    auto saturation = [](double t) { return sp(0.722f) * std::exp(sp(0.0559f) * t) / sp(101.32f); };
    const double pa = saturation(ta);
    const double po = saturation(to);
    const double rh = net.humidity;
    const double wa = rh * pa * sp(0.622f) / (1 - rh * pa);
    const double wo = sp(0.622f) * po / (1 - po);

    const double hw = (sp(4.1834f) * tf + sp(0.1104f)) * 1000;
    const double hv = (sp(1.7947f) * tf + sp(2502.1f)) * 1000;

    const double ha = sp(4.09f) * kair / dhyd;
    const double hb = 2 * ha / dhyd;
    const double s = 6 / dhyd;
    const double l = std::log(s + std::sqrt(1 + s * s));
    const double hfin = sp(0.5f) * hb / (1 + hb * l);
    const double hwall = 1 / (1 / hfin + 1 / ha);

    const double dh = ((to * wo - ta * wa) * sp(1.86f) + (to - ta) * sp(1.005f) + (wo - wa) * 2500) * 1000;
    const double dhv = (hv - hw) * (wo - wa);

    double path = saturation(tf) * dhyd * sp(3.281f);
    if (path < sp(0.005f)) path = sp(0.005f);
    if (path > sp(0.06f)) path = sp(0.06f);
    const double e300 = sp(-15.33f) * path * path + sp(2.4811f) * path + sp(0.0061f);
    const double e400 = sp(-16.721f) * path * path + sp(2.261f) * path + sp(0.0045f);
    double tr = tf + 273;
    if (tr < 300) tr = 300;
    const double emissivity = e300 + (e400 - e300) * (tr - 300) / 100;

    const double tw4 = std::pow(tm + 273, 4);
    const double tf4 = std::pow(tf + 273, 4);
    const double qrad = (tw4 - tf4) * emissivity * d * lo * sp(5.67e-8f);
    const double qconv = (tm - tf) * ha * d * lo;
    const double qwall = (tf - ta) * (perimeter - d) * hwall * lo;

    const double vents = static_cast<double>(net.nv) * net.nm;
    const double aup = vents * sp(0.45f) * net.av;
    const double adown = vents * sp(0.55f) * net.av;
    const double c = (1 / (adown * adown) + 1 / (aup * aup)) * sp(1.6200001f);

    // c Q^3 + b Q = r by Newton's method from 0, keeping the last value.
    const double b = (dh - dhv) * sp(1.2f);
    const double r = qconv - qwall + qrad;
    double q = 0;
    for (int step = 1;; ++step) {
        if (step > steplimit) notsettled("air flow of the headspace's heat balance");
        double next = q - (c * q * q * q + b * q - r) / (3 * c * q * q + b);
        bool again = std::fabs(next - q) / next * 100 >= 1;
        q = next;
        if (!again) break;
    }
    return q;
}

} // namespace

double velocityscale(double v, double x) {
    double u = sp(1e-10f);
    for (int step = 1;; ++step) {
        if (step > steplimit) notsettled("velocity scale of the outlet headspace");
        double next = u - (v / u - sp(2.49f) * std::log(x / (u * u))) / (sp(4.98f) / u - v / (u * u));
        if (std::fabs(next - u) / u * 100 > 1) u = next;
        else return u;
    }
}

void headspaceairflows(Network& net) {
    ordernodes(net);
    // Without vents, openings or opening area no air leaves any node.
    if (net.nv == 0 || net.nm == 0 || net.av == 0) {
        net.defaultairflow = 0;
        net.dragflow = 0;
        net.ventbalanceflow = 0;
        for (std::int32_t k = 1; k <= net.nnode; ++k) net.airflow[k] = 0;
        return;
    }

    // Counts enter the products as doubles: no count can overflow them.
    const double nv = net.nv, nm = net.nm;
    net.defaultairflow = nv * nm * sp(0.22f) * net.wind * net.av * 1000 / nv;
    for (std::int32_t k = 1; k <= net.nnode; ++k) net.airflow[k] = net.sealed(k) ? 0 : net.defaultairflow;

    net.dragflow = waterdrag(net);

    // The farthest m nodes lose, the others gain; a drop node (the one at the
    // position) gets no air flow.
    const double up = net.dragflow / (net.nv * sp(0.45f));
    const double down = net.dragflow / (net.nv * sp(0.55f));
    const auto m = static_cast<std::int32_t>(net.nnode * sp(0.45f));
    for (std::int32_t i = 1; i <= net.nnode; ++i) {
        const std::int32_t node = net.nodeorder[i];
        if (net.dropnodeflag(node)) {
            net.airflow[node] = 0;
        } else if (i <= m) {
            net.airflow[node] -= up;
            if (net.airflow[node] < 0) net.airflow[node] = 0;
        } else {
            net.airflow[node] += down;
        }
    }
    for (std::int32_t k = 1; k <= net.nnode; ++k)
        if (net.sealed(k)) net.airflow[k] = 0;

    const std::optional<double> balance = ventbalance(net);
    net.ventbalanceflow = balance.value_or(0);
    if (!balance) return;
    for (std::int32_t k = 1; k <= net.nnode; ++k) {
        if (net.sealed(k)) net.airflow[k] = 0;
        else net.airflow[k] += net.ventbalanceflow * 1000 / net.nv;
        if (net.airflow[k] < 0) net.airflow[k] = 0;
    }
}

} // namespace trnk
