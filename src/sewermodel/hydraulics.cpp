// Pipe hydraulics (Manning's formula, roughness 0.014), the liquid-side mass
// transfer and stripped fraction along every branch, and the drop
// structures.
#include "sewermodel/trnk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace trnk {

namespace {

// Each trial halves the interval, so using up all of them means that no depth came within the
// tolerance.
constexpr int depthtrials = 200;

[[noreturn]] void capacitystop(std::int32_t branch) {
    throw TrnkStop(StopKind::Capacity,
                   "Diameter too small for prescribed flowrate in      branch number " + std::to_string(branch));
}

// A trial depth of the part-full pipe.
struct Section {
    double theta = 0; // half the wetted angle
    double area = 0;  // flow area, m2
};

Section section(double r, double y) {
    Section s;
    // Half-full, y = r gives theta = pi/2 and half the circle's area; above that r - y is negative
    // and the second term adds area.
    s.theta = std::acos((r - y) / r);
    s.area = r * r * s.theta - std::sqrt(std::max(0.0, 2 * r * y - y * y)) * (r - y);
    return s;
}

} // namespace

// Bisects the depth between 0 and the diameter until Manning's flow is within 1 percent of q
// (m3/s). q must not be zero, as the error is taken relative to it. An empty result means no trial
// depth matched.
std::optional<double> flowdepth(double diameter, double slope, double q) {
    // The wetted perimeter here is 2.8 r theta, so the deepest flow carries
    // only about half of what the capacity check allows.
    const double r = diameter / 2;
    const double rootslope = std::pow(slope, sp(0.5f));
    double y = r, low = 0, high = diameter;
    for (int trial = 1; trial <= depthtrials; ++trial) {
        const Section s = section(r, y);
        const double rh = s.area / (sp(2.8f) * r * s.theta);
        const double qc = rootslope * std::pow(rh, sp(0.666667f)) * s.area / sp(0.014f);
        if (std::fabs(qc - q) / q * 100 <= 1) return y;
        // A depth that carries at least q becomes the upper bound, otherwise the lower one: for a
        // 1 m pipe 0.5 is followed by 0.25 or 0.75.
        if (q <= qc) high = y;
        else low = y;
        y = (low + high) / 2;
    }
    return std::nullopt;
}

DropCoefficients dropcoefficients(double q, double h) {
    // Both limits are strict, so q = 235 takes the low-flow set. For q = 300 and h = 1 the values
    // are 5.39, 1.31, -0.363 and 0.31, in the order of the struct's members.
    const bool bigq = q > 235;
    const bool high = h > sp(1.2f);
    return {bigq ? (high ? sp(5.96f) : sp(5.39f)) : (high ? sp(0.0861f) : sp(0.078f)), high ? sp(0.816f) : sp(1.31f),
            bigq ? sp(-0.363f) : sp(0.428f), sp(0.31f)};
}

void pipehydraulics(Network& net) {
    // Every branch against its full-pipe capacity before any depth; the
    // radius itself stands for the hydraulic radius here.
    for (std::int32_t b = 1; b <= net.nbr; ++b) {
        const BranchRow& row = net.branchtable[b];
        const double r = row.diameter / 2;
        const double af = sp(3.14f) * r * r;
        // A 1 m pipe at slope 0.01 gives about 3.53 m3/s, so a flow above some 3530 L/s stops the
        // run.
        const double qcap = std::pow(row.pipeslope, sp(0.5f)) * std::pow(r, sp(0.66667f)) * af / sp(0.014f);
        if (net.flow[b] / 1000 > qcap) capacitystop(b);
    }

    for (std::int32_t b = 1; b <= net.nbr; ++b) {
        BranchRow& row = net.branchtable[b];
        const double q = net.flow[b] / 1000;
        // A dry branch would divide by zero below. Its zero chord width also tells dropstripping
        // that there is no flow.
        if (q == 0) {
            row.chordwidth = 0;
            row.overallk = 0;
            row.stripfraction = 0;
            continue;
        }
        // A flow no depth matches is beyond what the branch carries.
        const std::optional<double> found = flowdepth(row.diameter, row.pipeslope, q);
        // This throws, so the depth below is read only when one was found.
        if (!found) capacitystop(b);
        const double y = *found;
        const double r = row.diameter / 2;
        const Section s = section(r, y);
        // Rounding near a full pipe could make the root's argument slightly negative, hence the
        // floor at 0.
        row.chordwidth = 2 * std::sqrt(std::max(0.0, 2 * r * y - y * y));
        const double v = q / s.area;
        const double froudedepth = s.area / (2 * r * s.theta + row.chordwidth);
        const double froude = v / std::sqrt(sp(9.81f) * froudedepth);
        // The temperature factor is 1 at 20 C and about 1.27 at 30 C; only option 1 applies it.
        const double ft = std::pow(sp(1.024f), net.temperature[b] - 20);
        double kl = 0;
        if (net.kloption == 1)
            kl = (1 + sp(0.17f) * froude * froude) * std::pow(row.pipeslope * v, sp(0.375f)) * ft * net.psil *
                 sp(0.000267f);
        else
            kl = std::pow(v, sp(0.67f)) * net.psil * sp(2.67e-5f) / std::pow(y, sp(1.85f)) * s.area / row.chordwidth;
        const double kg = 100 * kl;
        // Gas and liquid resistances add in series. As kg is 100 kl, a Henry constant of 0.01
        // makes them equal and the result half of kl.
        row.overallk = 1 / (1 / (kg * net.henry[b]) + 1 / kl);
        // With SW = 2.0 the gas-side coefficient and the second phase's own partition replace the
        // overall coefficient.
        if (net.sw == 2.0)
            row.stripfraction = 1 - std::exp(-row.length * row.chordwidth * net.phasehenry[b] * kg / q);
        else
            row.stripfraction = 1 - std::exp(-row.length * row.chordwidth * row.overallk / q);
    }
}

// Needs the chord widths from pipehydraulics and the Henry constants and drop exponents from
// henryconstants, so both must have run before it.
void dropstripping(Network& net) {
    for (std::int32_t d = 1; d <= net.nd; ++d) {
        const std::int32_t b = net.dropbranch[d];
        const double width = net.branchtable[b].chordwidth;
        if (width == 0) {
            net.unitdischarge[d] = 0;
            net.deficitratio[d] = 0;
            continue;
        }
        const double h = net.dropheight[d];
        const double w = net.dropwidth[d];
        // Converts L/s to m3/h per metre of surface width: 100 L/s over 0.5 m is 720.
        const double q = net.flow[b] * 3600 / 1000 / width;
        net.unitdischarge[d] = q;
        const DropCoefficients c = dropcoefficients(q, h);
        const double x = std::pow(q, c.qexponent) * std::pow(h, c.hexponent) * std::pow(w, c.wexponent) * c.a;
        const double ratio = std::exp(x);
        net.deficitratio[d] = std::pow(ratio, net.dropexponent[b]);
        const double kl = (q / h) * ratio / 3600;
        const double kd = 1 / (1 / (net.henry[b] * sp(0.05f)) + 1 / kl);
        // q is per hour while kd is per second, so the factor 3600 brings them to one time unit.
        net.dropstrip[d] = 1 - std::exp(-kd * h / q * 3600);
    }
}

} // namespace trnk
