#pragma once
// The steps that every UNIFAC estimate repeats: a component table of its
// own for one call, the component list written with its closing 0, the
// mixture built, and the engine run with the call's message boxes.

#include "estimation/estimation.h"
#include "unifac/mixture.h"

#include <array>
#include <initializer_list>
#include <span>

namespace tarven::estimation_detail {

using ComponentTable = std::array<unifac::mixcomprec, unifac::kMaxComponents + 1>;

// Writes the identifiers into mixcomponents from entry 1, ends the list with
// 0 and builds the mixture over the caller's component table.
inline void buildmixture(EstimationContext& ctx, std::span<unifac::mixcomprec> comps,
                         std::initializer_list<int> ids) {
    auto& mix = ctx.mixture;
    std::size_t i = 1;
    for (int id : ids) mix.mixcomponents.at(i++) = static_cast<std::int16_t>(id);
    mix.mixcomponents.at(i) = 0;
    mix.setmixture(comps, ctx.curcompound, ctx.databases.compounds);
}

// Water (component 1) and a compound (component 2, which stands for the
// project compound of component 1's slot) at 0.99999 and 0.00001.
inline void dilutemixture(EstimationContext& ctx, std::span<unifac::mixcomprec> comps, int compound) {
    auto& mix = ctx.mixture;
    buildmixture(ctx, comps, {unifac::kSolventWater, compound});
    mix.mixcompoundindex[2] = mix.mixcompoundindex[1];
    mix.mixfractions[1] = 0.99999;
    mix.mixfractions[2] = 0.00001;
}

// Runs the general engine on mixfractions; returns mixgamma(component).
inline double gammaof(EstimationContext& ctx, std::span<const unifac::mixcomprec> comps, double temperature,
                      int count, int component) {
    ctx.mixture.unifacgamma(temperature, count, comps, ctx.messages);
    return ctx.mixture.mixgamma.at(static_cast<std::size_t>(component));
}

// Sets mixfractions 1 to n.
inline void setfractions(EstimationContext& ctx, std::initializer_list<double> x) {
    std::size_t i = 1;
    for (double v : x) ctx.mixture.mixfractions.at(i++) = v;
}

} // namespace tarven::estimation_detail
