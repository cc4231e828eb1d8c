// The pieces of the random walk, one step at a time: a particle's start,
// one step of its walk with the cell statistics of its new position, the
// residence-time list and the clarifier's recycle slots. simulate() strings
// them together; they stand here on their own so that each rule can be
// driven with chosen random numbers.
#pragma once

#include "analysis/dispersion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarven::analysis {

// The position a particle that has left is set to.
inline constexpr double gone = 1000;

struct Particle {
    double x = 0; // along the flow
    double y = 0; // across, 0 on the centre line
    double z = 0; // height above the bottom
    double t = 0; // elapsed time, s
    double C = 0; // compound concentration
    double X = 0; // active biomass
    bool left() const { return !(x < gone); }
};

// A new particle at the inlet: at the middle of the reactor, half depth,
// with the centre inlet; at the inlet wall on the surface otherwise.
Particle startparticle(const DispersionInput& in, const ReactorGeometry& g);

// Biodegradation on the way, then the visit is counted into the cell of the
// particle's position and the particle takes the cell's mean biomass.
void cellstatistics(Particle& p, const DispersionInput& in, const ReactorGeometry& g, CellGrids& grids);

// The half-width of the tank's plan at x: r sqrt(1 - v^2), v = |x| / r
// taken as `cap` when above it.
inline double halfwidth(double x, double r, double cap) {
    const double v = std::min(std::fabs(x) / r, cap);
    return r * std::sqrt(1 - v * v);
}

// One step of the walk. `draw` gives the next uniform number in [0, 1).
template <class Draw>
void walkstep(Particle& p, const DispersionInput& in, const ReactorGeometry& g, CellGrids& grids, Draw& draw) {
    const double d = g.d, r = g.r, s = g.s;
    const bool wide = in.exit == ExitKind::Wide;
    p.x += draw() > 0.5f ? s : -s;
    p.y += draw() > 0.5f ? s : -s;
    p.z += draw() > 0.5f ? s : -s;
    if (p.z > d) p.z = d - s * draw();
    if (p.z < 0) p.z = s * draw();
    double h = in.shape == ReactorShape::AeratedTank ? halfwidth(p.x, r, 0.95) : r;
    if (p.x > g.xexit) {
        p.x -= 2 * s;
        h = halfwidth(p.x, r, 0.97);
        if (wide) p.x = gone;
    } else if (p.x < g.xin) {
        p.x = g.xin;
    }
    if (p.y > h)
        p.y = h - s * draw();
    else if (p.y < -h)
        p.y = -h + s * draw();
    // The flow speeds up where the tank narrows.
    p.x += g.dt * g.uadv * r / h;
    cellstatistics(p, in, g, grids);
    if (p.x > g.xzone) {
        if (wide)
            p.x = gone;
        else if (draw() < g.pexit)
            p.x = gone;
    }
    p.t += g.dt;
    if ((in.curvemode == CurveMode::Mixing && p.t > 10800) || (in.curvemode == CurveMode::Mixing5hr && p.t > 18000))
        p.x = gone;
}

// The residence-time list: at most 4000 values in minutes; later ones are
// not kept.
struct SampleList {
    std::vector<float>& samples;
    void record(double minutes) {
        if (samples.size() < static_cast<std::size_t>(maxruns)) samples.push_back(static_cast<float>(minutes));
    }
};

// Times (minutes) of particles waiting to come back through the clarifier;
// 0 marks an empty slot.
struct RecycleSlots {
    std::array<double, recycleslots> slot{};

    // At the end of a particle of `minutes`: a recycled particle lets every
    // pending slot add a sample and grow by `pending`, and takes the first
    // empty slot (none left: it is dropped); otherwise every pending slot
    // adds its sample and is emptied.
    void endofrun(bool recycled, double minutes, double pending, SampleList& list) {
        for (auto& v : slot) {
            if (!(v > 0)) {
                if (recycled) v = pending;
                break;
            }
            list.record(v + minutes);
            v = recycled ? v + pending : 0;
        }
    }
};

} // namespace tarven::analysis
