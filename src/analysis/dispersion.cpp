/*
 * Carries a reactor calculation from the texts of the window's boxes to the samples and sums of a
 * finished particle simulation. readinput turns the texts into numbers and settings; simulate then
 * has inputproblem check them, derives the constants of the run through geometry and walks the
 * particles one after another. The check must come first, because geometry divides by residence
 * time, depth, width and diffusivity without testing them. The particles share one set of cell
 * grids, through which cellstatistics lets earlier walks influence later ones.
 */
#include "dispersion.h"
#include "dispersionwalk.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>

namespace tarven::analysis {

// The four caption functions compare the whole text, case included, and cannot fail: an unknown or
// empty caption gives the last value returned, here the aerated tank.
ReactorShape shapeFromCaption(std::string_view caption) {
    return caption == "trench model" ? ReactorShape::Trench : ReactorShape::AeratedTank;
}

ExitKind exitFromCaption(std::string_view caption) {
    return caption == "narrow exit" ? ExitKind::Narrow : ExitKind::Wide;
}

InletKind inletFromCaption(std::string_view caption) {
    if (caption == "Center inlet") return InletKind::Centre;
    if (caption == "Distributed inlet") return InletKind::Distributed;
    return InletKind::Edge;
}

CurveMode curveModeFromCaption(std::string_view caption) {
    if (caption == "Full Curve") return CurveMode::Full;
    if (caption == "Mixing Time 5hr") return CurveMode::Mixing5hr;
    return CurveMode::Mixing;
}

DispersionInput readinput(const DispersionBoxes& b) {
    DispersionInput in;
    double* fields[13] = {&in.width,    &in.depth,   &in.restime,   &in.runs,      &in.diffusivity,
                          &in.length,   &in.biomass, &in.biorate,   &in.inletconc, &in.speciated,
                          &in.kmax,     &in.recycled, &in.clarifier};
    // The boxes' captions, in the order of the boxes (Text1 to Text13).
    static const char* const captions[13] = {
        "width (m)",       "depth (m)",         "mean residence time (hr)", "number of runs", "diffusivity m2/s",
        "length (m)",      "biomass g/l",       "biorate l/g-s",            "inlet conc. ppmw", "fraction speciated",
        "Kmax mg/g-hr",    "fraction recycled", "clarifier time (hr)"};
    for (int i = 0; i < 13; ++i) {
        std::string text = b.text[i];
        std::erase(text, ' ');
        // Only the first refusal is kept. A refused length, index 5, is passed over for the tank;
        // the shape is taken from the caption because in.shape is set only after this loop.
        const BoxNumber read = readbox(captions[i], text);
        *fields[i] = read.value.value_or(0);
        // The tank shows no length box.
        if (!read.value && in.refused.empty() && (i != 5 || shapeFromCaption(b.shape) == ReactorShape::Trench))
            in.refused = read.refusal + ".";
    }
    in.shape = shapeFromCaption(b.shape);
    in.exit = exitFromCaption(b.exit);
    in.inlet = inletFromCaption(b.inlet);
    in.curvemode = curveModeFromCaption(b.curvemode);
    return in;
}

namespace {

// The number of particles a calculation releases: the whole part of the
// number of runs, at most 4000.
int particlecount(double runs) {
    // The negated test makes NaN give 0 too. The cap is applied before the cast to keep huge
    // numbers within int: 2.7 gives 2 and 1e12 gives 4000.
    if (!(runs >= 1)) return 0;
    return static_cast<int>(std::min(std::floor(runs), static_cast<double>(maxruns)));
}

// A box's value as the messages show it.
std::string shownvalue(double v) {
    if (!std::isfinite(v)) return "no finite number";
    return std::string(trimends(numtext(v)));
}

// The ranges of the boxes: above 0, not below 0, or a fraction (0 to 1).
enum class Range { Positive, NotNegative, Fraction };

bool within(double v, Range r) {
    if (!std::isfinite(v)) return false;
    switch (r) {
    case Range::Positive: return v > 0;
    case Range::NotNegative: return v >= 0;
    case Range::Fraction: return v >= 0 && v <= 1;
    }
    return false;
}

std::string rangetext(Range r) {
    switch (r) {
    case Range::Positive: return "a number above 0";
    case Range::NotNegative: return "a number of 0 or more";
    case Range::Fraction: return "a fraction from 0 to 1";
    }
    return {};
}

} // namespace

std::optional<std::string> inputproblem(const DispersionInput& in) {
    // A text that was no number left 0 in its field, and a range message about that 0 would hide
    // the real cause.
    if (!in.refused.empty()) return in.refused;
    struct Box {
        double value;
        const char* label;
        Range range;
        bool checked;
    };
    const bool trench = in.shape == ReactorShape::Trench;
    // In the order of the window's boxes; the tank reads no length.
    const Box boxes[] = {{in.width, "width (m)", Range::Positive, true},
                         {in.depth, "depth (m)", Range::Positive, true},
                         {in.restime, "mean residence time (hr)", Range::Positive, true},
                         {in.diffusivity, "diffusivity m2/s", Range::Positive, true},
                         {in.length, "length (m)", Range::Positive, trench},
                         {in.inletconc, "inlet conc. ppmw", Range::NotNegative, true},
                         {in.biorate, "biorate l/g-s", Range::NotNegative, true},
                         {in.kmax, "Kmax mg/g-hr", Range::NotNegative, true},
                         {in.biomass, "biomass g/l", Range::NotNegative, true},
                         {in.speciated, "fraction speciated", Range::Fraction, true},
                         {in.recycled, "fraction recycled", Range::Fraction, true},
                         {in.clarifier, "clarifier time (hr)", Range::NotNegative, true}};
    for (const auto& b : boxes)
        if (b.checked && !within(b.value, b.range))
            return std::string("The ") + b.label + " must be " + rangetext(b.range) + "; it is " +
                   shownvalue(b.value) + ".";
    if (particlecount(in.runs) < 1)
        return "The number of runs must be 1 or more; it is " + shownvalue(in.runs) + ".";
    // cellstatistics divides Kmax by the biorate. A zero there would make the quotient infinite
    // and the uptake 0, so the biomass would consume nothing without any message.
    if (in.kmax > 0 && in.speciated * in.biomass > 0 && in.biorate == 0)
        return std::string("The biorate l/g-s must not be 0 when Kmax and the biomass are above 0.");
    return std::nullopt;
}

ReactorGeometry geometry(const DispersionInput& in) {
    ReactorGeometry g;
    const double T = in.restime;
    g.r = in.width / 2;
    g.d = in.depth;
    if (in.shape == ReactorShape::AeratedTank) {
        g.L = 2 * g.r;
        g.V = 3.141592 * g.r * g.r * g.d;
        g.Q = g.V / T / 3600;
        g.uadv = g.Q / g.d / g.r / 2;
        g.unom = 2 * g.r / T / 3600;
        g.xexit = g.r;
        g.xin = -g.r;
    } else {
        g.L = in.length;
        g.V = g.d * g.r * 2 * g.L;
        g.Q = g.V / T / 3600;
        g.uadv = g.L / T / 3600;
        g.unom = g.uadv;
        g.xexit = g.L;
        g.xin = 0;
    }
    // Outside the 10 s mode a mean residence time is cut into 3000 steps, so 5 hours give a step
    // of 6 s.
    g.dt = in.curvemode == CurveMode::Mixing ? 10.0 : 3600 * T / 3000;
    g.s = std::sqrt(2 * in.diffusivity * g.dt);
    // When the shift exceeds 5% of the length, the step is recomputed from the length and the
    // shift falls to about 2.5% of it. With L = 10 and D = 0.1 the step becomes 0.312 s and the
    // shift 0.25 m.
    if (g.s > 0.05 * g.L) {
        g.dt = 0.000312 * g.L * g.L / in.diffusivity;
        g.s = std::sqrt(2 * in.diffusivity * g.dt);
    }
    g.pexit = (g.dt * g.Q) / (g.V * 0.0099);
    g.xzone = g.xexit - 0.025 * g.L;
    g.cell = g.r / 15;
    return g;
}

std::string progressline(int run, double seconds, double meanseconds) {
    const NumberMask f("###.###");
    return "iteration " + numtext(run) + " time: " + f.apply(seconds / 3600) + " hr. avg= " +
           f.apply(meanseconds / 3600);
}

Particle startparticle(const DispersionInput& in, const ReactorGeometry& g) {
    Particle p;
    // The centre start lies midway between the walls: x = 0 in the tank, L / 2 in the trench. The
    // other two inlets both start at the inlet wall with z equal to the depth.
    if (in.inlet == InletKind::Centre) {
        p.x = (g.xexit + g.xin) / 2;
        p.z = g.d / 2;
    } else {
        p.x = g.xin;
        p.z = g.d;
    }
    p.C = in.inletconc;
    p.X = in.speciated * in.biomass;
    return p;
}

namespace {

// The cell of a position: its whole part, held within 0 to hi.
int cellindex(double v, int hi) {
    if (!(v > 0)) return 0; // a position that is no number included
    // The bound is tested before the cast, because converting a double outside int's range is
    // undefined.
    return v >= hi ? hi : static_cast<int>(v);
}

} // namespace

void cellstatistics(Particle& p, const DispersionInput& in, const ReactorGeometry& g, CellGrids& grids) {
    const double c = g.cell;
    double along = std::floor(p.x / c);
    // The tank's x runs from -r to r, cells -15 to 15, so 16 is added to make the index positive;
    // the trench starts at 0. The far wall's 31 is held at 30.
    if (in.shape == ReactorShape::AeratedTank) along += 16;
    const int i = cellindex(along, 30);
    const int j = cellindex(std::floor(p.y / c) + 16, 30);
    const int k = cellindex(std::floor(p.z / (g.d / 10)), 10);
    if (in.kmax > 0 && p.X > 0) {
        // Uptake in one step, with Kmax / biorate as the half-saturation concentration. Kmax 10, X
        // 2, C 5, biorate 2 and a 36 s step give 1 / (5 + 5) = 0.1: C drops to 4.9 and X gains
        // 0.00005.
        const double G = (in.kmax * p.X * p.C * g.dt / 3600) / (p.C + in.kmax / in.biorate);
        if (G > 0) {
            p.X += G / 2000;
            p.C -= G;
        }
    }
    const int at = CellGrids::at(i, j, k);
    // For the running means the old mean counts n times: a mean of 2 from 3 visits and a new value
    // of 6 give 3. The visit count must not be raised before n is read.
    const double n = static_cast<double>(grids.visits[at]);
    grids.conc[at] = (n * grids.conc[at] + p.C) / (n + 1);
    grids.biomass[at] = (n * grids.biomass[at] + p.X) / (n + 1);
    grids.visits[at] += 1;
    // The particle goes on with the cell's mean biomass, while its concentration stays its own.
    p.X = grids.biomass[at];
}

std::optional<DispersionRun> simulate(const DispersionInput& input, platform::Platform& platform,
                                      const DispersionHooks& hooks) {
    if (auto problem = inputproblem(input)) {
        platform.messages.inform(*problem, "MonteCarlo diffusion", platform::Icon::Exclamation);
        return std::nullopt;
    }
    DispersionRun run;
    run.input = input;
    run.input.recycled = std::min(input.recycled, maxrecycled);
    run.N = particlecount(input.runs);
    run.input.runs = run.N;
    run.geo = geometry(run.input);
    run.samples.reserve(maxruns);

    auto stopped = [&] {
        platform.events.giveTurn();
        return hooks.stop && hooks.stop();
    };

    // One seeding per calculation: seeding per particle from a clock that
    // ticks slower than particles finish would repeat walks.
    platform::Random& random = platform.random;
    random.seedFromClock();
    auto draw = [&random] { return random.uniform(); };
    SampleList list{run.samples};
    RecycleSlots slots;
    const bool full = run.input.curvemode == CurveMode::Full;
    double sumtimes = 0;
    for (int n = 1; n <= run.N; ++n) {
        Particle p = startparticle(run.input, run.geo);
        for (std::uint64_t steps = 1; !p.left(); ++steps) {
            walkstep(p, run.input, run.geo, run.grids, draw);
            // A walk of millions of steps (a very short step) still lets
            // the interface in and can be stopped.
            if ((steps & 0xFFFFF) == 0 && stopped()) return std::nullopt;
        }
        list.record(p.t / 60);
        sumtimes += p.t;
        if (hooks.progress) hooks.progress(n, p.t, sumtimes / n);
        if (stopped()) return std::nullopt;
        const float u = random.uniform(); // drawn in every curve mode
        // Both times are in minutes: a particle leaving after 7200 s with a clarifier time of 0.5
        // h passes 120 and 150. The call is made for every finished particle, with false when it
        // is not recycled.
        slots.endofrun(full && u <= run.input.recycled, p.t / 60, p.t / 60 + 60 * run.input.clarifier, list);
        run.sumconc += p.C;
        run.sumbiomass += p.X;
    }
    // N is at least 1 here, as inputproblem refuses fewer runs.
    run.meantime = sumtimes / run.N;
    return run;
}

} // namespace tarven::analysis
