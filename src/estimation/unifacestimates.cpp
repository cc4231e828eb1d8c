/*
 * Turns UNIFAC activity coefficients into Henry's law constants, partition coefficients,
 * solubilities, flash K values and purge recovery. The usual path is to build the components into
 * ctx.mixture, set the mole fractions, run gammaof and convert the coefficient it returns or
 * leaves in mixgamma. ctx.mixture is shared and overwritten by the next build or run, so a
 * coefficient needed later is first copied to a local. Work-list entries both receive intermediate
 * values and select variants. A coefficient of 0 means no result, and most conversions then return
 * early.
 */
#include "estimation/unifacestimates.h"

#include "core/numtext.h"
#include "estimation/unifaccalls.h"
#include "estimation/vaporpressure.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

using namespace estimation_detail;
using unifac::mixcomprec;

namespace {

// Converts between hl in atm-m3/mol and the mole-fraction ratio y/x at 1 atm: an hl of 0.001 is a
// y/x of 55.555.
constexpr double kMolesPerRatio = 55555.0;
// Highest component that gets flash results. The arrays count from 1, so they hold one element
// more.
constexpr int kFlashComponents = 15;
constexpr double kTwoLiquidLimit = 2000.0; // ppm; below it the dilute estimate stands
constexpr int kTwoLiquidPasses = 70;
constexpr double kSolventMassDefault = 400.0;

// Activity coefficient of component 1 of a three-component mixture at two
// sets of mole fractions. False (no result) when either run gives none.
bool componentOneTwice(EstimationContext& ctx, std::span<const mixcomprec> comps, double T,
                       std::initializer_list<double> first, std::initializer_list<double> second, double& g1,
                       double& g2) {
    setfractions(ctx, first);
    // g1 is taken out before the second run replaces the coefficients in the mixture. On failure
    // g1 or g2 may already be 0, so callers test the return value and leave their own output
    // alone.
    g1 = gammaof(ctx, comps, T, 3, 1);
    if (g1 == 0.0) return false;
    setfractions(ctx, second);
    g2 = gammaof(ctx, comps, T, 3, 1);
    return g2 != 0.0;
}

// Keeps a missing molecular weight from becoming a division by zero or a zero mass.
float mwOr100(float mw) { return mw == 0.0f ? 100.0f : mw; }

// The two-liquid equilibrium of a compound with water, started from the
// dilute coefficient g2. run(water, solute, gw, gs) gives the coefficients at
// those fractions.
template <class Run>
void twoliquid(float mw, double g2, Run run, double& s) {
    // The solvent mass is the mean molar mass of the dilute mixture the coefficient was taken at:
    // 18.00082 for a solute of 100.
    solfromgamma(mw, 1e-5 * mw + 0.99999 * 18.0, g2, s);
    if (s < kTwoLiquidLimit) return;
    double xs = 1.0 / g2, xw = 1.0 - xs; // aqueous phase
    double ys = 0.99, yw = 0.01;         // organic phase
    double as = g2, aw = 0.0, os = 0.0, ow = 0.0, previous = xs;
    for (int pass = 1; pass <= kTwoLiquidPasses; ++pass) {
        // Both runs work on the same mixture, so each hands its coefficients back in locals before
        // the next begins.
        run(xw, xs, aw, as);
        run(yw, ys, ow, os);
        if (ow < 1e-30) ow = 1e-30;
        // At equilibrium each component has equal activity in both phases. Water gives yw = aw xw
        // / ow and the solute xs = os ys / as; the floors on ow and as keep the divisors above 0.
        yw = aw * xw / ow;
        ys = 1.0 - yw;
        if (as < 1e-30) as = 1e-30;
        xs = os * ys / as;
        xw = 1.0 - xs;
        // An organic phase that is nearly all water, or whose water fraction is close to the
        // aqueous one, is heading for the trivial answer of two identical phases. Halving the
        // water pushes them apart again: a yw of 0.9 becomes 0.45 and ys 0.55.
        if (yw > 0.88 || std::abs(yw - xw) < 0.05) {
            yw /= 2.0;
            ys = 1.0 - yw;
        }
        // Pass 1 could only be compared with the starting guess, so convergence counts from pass 2
        // on, as a relative change of xs below 1e-5.
        if (pass >= 2 && xs > 0.0 && std::abs(previous - xs) / xs < 1e-5) break;
        previous = xs;
    }
    // The final conversion takes the mean molar mass of the aqueous phase just found. If the
    // passes run out without convergence, the last values are used.
    solfromgamma(mw, xs * mw + xw * 18.0, as, s);
}

} // namespace

// Runs the engine at 25 C first and at T second, so the mixture is left in its state at T. The
// work list is filled from the UNIFAC values even when the compound's own constants replace yx and
// hl at the end.
void henryunifac(EstimationContext& ctx, double T, int compound, double& yx, double& hl) {
    std::array<mixcomprec, 16> comps{};
    PropWorkList& wl = ctx.worklist;
    const compoundrec& cur = ctx.curcompound;
    dilutemixture(ctx, comps, compound);
    const double g25 = gammaof(ctx, comps, 25.0, 2, 2);
    const double g = gammaof(ctx, comps, T, 2, 2);
    wl.setNumber(15, g);
    if (g25 > 0.0) wl.setNumber(16, g / g25);
    if (g != 0.0) {
        // These start at 0 because vpantoine leaves its output alone when A or B is 0; yx and hl
        // then come out as 0.
        double p25 = 0.0, p = 0.0;
        vpantoine(cur, 25.0, p25);
        vpantoine(cur, T, p);
        // Mean molar mass of the mixture, where 18.01481985 is 0.99999 x 18.015. The factor 1e-6 M
        // turns it into m3/mol at a density of 1 g/cm3.
        const double M = 1e-5 * comps[2].mw + 18.01481985;
        hl = 1e-6 * M * g * p;
        yx = g * p;
        wl.setNumber(21, 760.0 * p);
        // Reads back entry 16, which has to be written first.
        wl.setNumber(20, p25 > 0.0 ? wl.number(16) * p / p25 : 0.0);
        shortnum(hl, 9);
    }
    // K values on the basis of the compound's own constants at 25 and 100 C.
    if (henryfromconstants(ctx)) {
        const double h25 = kMolesPerRatio * cur.hl;
        // A straight line of ln K against 1/T through both constants. At 25 C the temperature term
        // is 0 and K is h25; at 100 C the quotient is -1 and K is k100.
        const double lnH = std::log(h25) + std::log(h25 / cur.k100) * (1.0 / (T + 273.16) - 1.0 / 298.16) /
                                               (1.0 / 298.16 - 1.0 / 373.16);
        yx = std::exp(lnH);
        hl = yx / kMolesPerRatio;
        shortnum(hl, 9);
    }
}

bool henryfromconstants(const EstimationContext& ctx) {
    const compoundrec& cur = ctx.curcompound;
    // Both constants must be above 0 because henryunifac divides by one and takes logarithms of
    // them.
    return ctx.worklist.number(98) == 2.0 && !k100Missing(cur) && cur.k100 > 0.0f && cur.hl > 0.0f;
}

std::string henrypairnote(EstimationContext& ctx, int compound) {
    // Building replaces the mixture held in ctx, so coefficients of an earlier run must be read
    // before this call.
    ComponentTable comps{};
    dilutemixture(ctx, comps, compound);
    return ctx.mixture.missingpairnote();
}

void kowunifac(EstimationContext& ctx, double T, int compound, double& kow) {
    ComponentTable comps{};
    buildmixture(ctx, comps, {compound, unifac::kSolventWater, unifac::kSolventOctanol});
    double gw = 0.0, go = 0.0;
    // Water saturated with octanol, then octanol saturated with water.
    if (!componentOneTwice(ctx, comps, T, {1e-6, 0.999769, 0.00023}, {1e-6, 0.2621, 0.7379}, gw, go)) return;
    // The solute prefers the phase where its coefficient is lower: gw 1000 and go 2 give 0.151 x
    // 500 = 75.5.
    kow = gw > 0.0 ? 0.151 * gw / go : 0.0;
}

void ksolvent(EstimationContext& ctx, double T, int compound, double& k, int solvent) {
    ComponentTable comps{};
    buildmixture(ctx, comps, {compound, unifac::kSolventWater, solvent});
    double gw = 0.0, gs = 0.0;
    if (!componentOneTwice(ctx, comps, T, {1e-6, 0.999998, 1e-6}, {1e-6, 1e-5, 1.0 - 1e-6 - 1e-5}, gw, gs)) return;
    comps[3].mw = mwOr100(comps[3].mw);
    // The ratio of molar masses takes the mole-fraction ratio to a mass basis. With gw 1000, gs 2
    // and a solvent mass of 100, k is 1000 x 0.18 / 2 = 90.
    k = gw > 0.0 ? gw * static_cast<float>(18.0f / comps[3].mw) / gs : 0.0;
}

void koilwater(EstimationContext& ctx, int method, double T, int compound, double& k) {
    const compoundrec& cur = ctx.curcompound;
    k = std::exp(cur.logkow * 2.302585092);
    // A logkow of 0 gives exactly 1, which is replaced by 100.
    if (k == 1.0) k = 100.0;
    if (method == 1) {
        if (cur.solubility != 0.0f) k = 1000000.0 / cur.solubility;
    } else if (method == 2) {
        // ksolvent writes k only when it has a result, so the value from logkow stays as the
        // fallback.
        ksolvent(ctx, T, compound, k, unifac::kOilReference);
    }
}

void kocunifac(EstimationContext& ctx, double T, int compound, double& koc) {
    ComponentTable comps{};
    buildmixture(ctx, comps, {compound, unifac::kSolventWater, unifac::kSolventOrganicCarbon});
    const double xw = 0.4, xoc = 0.6;
    double gw = 0.0, goc = 0.0;
    if (!componentOneTwice(ctx, comps, T, {1e-6, 0.999769, 0.00023}, {1e-6, xw, xoc}, gw, goc)) return;
    // The second phase's make-up sets the conversion factor. With an organic-carbon mass of 200, d
    // is 0.892, M is 127.2 and f is about 0.126, so gw 1000 and goc 2 give a koc of about 63.
    const double d = xw + 0.82 * xoc;
    const double M = 18.0 * xw + comps[3].mw * xoc;
    const double f = d * 18.0 / M;
    koc = gw > 0.0 ? gw * f / goc : 0.0;
}

void kvalues(EstimationContext& ctx, double T, double& P, std::span<double> pp, std::span<double> kv) {
    if (P == 0.0) P = 1.0;
    unifac::UnifacMixture& mix = ctx.mixture;
    const CompoundDatabases& db = ctx.databases.compounds;

    // The mixture as setmixture builds it, except that each compound database
    // number enters as its own record, not as the current compound.
    int count = 0;
    // Counts up to the first 0 and stops at the last slot if there is none. Slot 0 then holds the
    // count.
    while (count + 1 < unifac::kComponentListSlots && mix.mixcomponents[static_cast<std::size_t>(count + 1)] != 0)
        ++count;
    mix.mixcompcount = static_cast<std::int16_t>(count);
    mix.mixcomponents[0] = mix.mixcompcount;
    // Groups left in the rows by an earlier mixture would otherwise be counted with the new
    // components.
    for (int r = 1; r <= unifac::kMaxComponents; ++r) clearCodeSlots(mix.grouprows[static_cast<std::size_t>(r)]);
    ComponentTable comps{};
    std::array<compoundrec, kFlashComponents + 1> records{};
    int loaded = 0;
    for (int c = 1; c <= count; ++c) {
        const int id = mix.mixcomponents[static_cast<std::size_t>(c)];
        bool ok;
        if (id > 0) {
            compoundrec rec;
            db.readMaster(id, rec);
            // Components past the fifteenth still take part in the mixture, but no record is kept
            // because they get no results.
            if (c <= kFlashComponents) records[static_cast<std::size_t>(c)] = rec;
            // With identifier 0 the record passed in takes the place of the current compound,
            // which is how several database compounds can share one mixture.
            ok = mix.addcomponent(0, comps, c, rec, db);
        } else {
            ok = mix.addcomponent(id, comps, c, ctx.curcompound, db);
        }
        if (!ok) break;
        loaded = c;
    }
    mix.numbergroups(comps, loaded);

    // Component 2's coefficient serves only as the sign that the run gave a result; the values
    // used below are read from mixgamma.
    if (gammaof(ctx, comps, T, count, 2) == 0.0) return;
    for (int i = 1; i <= std::min(count, kFlashComponents); ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const int id = mix.mixcomponents[ii];
        if (id == unifac::kSolventWater) {
            if (ii < pp.size()) pp[ii] = watervaporpressure(T) / 760.0;
        } else if (id > 0) {
            double p = 0.0;
            vpantoine(records[ii], T, p);
            const double x = mix.mixfractions[ii];
            // The cap holds a strongly non-ideal component to its pure vapour pressure. With x
            // 0.5, gamma 3 and p 0.2 the product 0.3 becomes 0.2, and kv at 1 atm is 0.4.
            const double partial = std::min(x * mix.mixgamma[ii] * p, p);
            if (ii < pp.size()) pp[ii] = partial;
            if (ii < kv.size()) kv[ii] = x > 0.0 ? partial / x / P : 0.0;
        }
    }
}

void solfromgamma(float mw, double ms, double gamma, double& s) {
    // Written as a negation so that a NaN also counts as no result.
    if (!(gamma > 0.0)) {
        s = 0.0;
        return;
    }
    const double x = 1.0 / gamma;
    const double M = mwOr100(mw);
    // The saturation mole fraction is 1/gamma, converted to a mass fraction. Gamma 1e5, mw 100 and
    // ms 18 give 1000 / 18.00082, about 55.6 ppm.
    s = 1000000.0 * x * M / (ms * (1.0 - x) + M * x);
    if (s > 1000000.0 || x > 1.0 || !std::isfinite(s)) s = 1000000.0;
}

void solunifac(EstimationContext& ctx, double T, int compound, double& s) {
    ComponentTable comps{};
    dilutemixture(ctx, comps, compound);
    const double g2 = gammaof(ctx, comps, T, 2, 2);
    if (g2 == 0.0) {
        s = 0.0;
        return;
    }
    twoliquid(comps[2].mw, g2,
              [&](double water, double solute, double& gw, double& gs) {
                  // The fractions go in before the run, and water's coefficient is read from
                  // mixgamma after it, so both coefficients belong to the same composition.
                  setfractions(ctx, {water, solute});
                  gs = gammaof(ctx, comps, T, 2, 2);
                  gw = ctx.mixture.mixgamma[1];
              },
              s);
}

void solaqueous(EstimationContext& ctx, double T, int /*compound*/, double& s) {
    unifac::UnifacMixture& mix = ctx.mixture;
    mix.mixcompoundindex[2] = mix.mixcompoundindex[1];
    mix.unifacaqueous(T, ctx.curcompound, 1e-5, ctx.messages);
    const double g2 = mix.mixgamma[2];
    if (g2 == 0.0) {
        s = 0.0;
        return;
    }
    twoliquid(mix.aqueouscomponents()[2].mw, g2,
              [&](double /*water*/, double solute, double& gw, double& gs) {
                  // This engine takes the solute fraction as an argument, so neither setfractions
                  // nor the water fraction is needed.
                  mix.unifacaqueous(T, ctx.curcompound, solute, ctx.messages);
                  gw = mix.mixgamma[1];
                  gs = mix.mixgamma[2];
              },
              s);
}

void solventactivity(EstimationContext& ctx, double T, int compound, int solvent, double& percent, double& factor) {
    unifac::UnifacMixture& mix = ctx.mixture;
    const unifac::UnifacTables& tables = ctx.tables();
    compoundrec& cur = ctx.curcompound;
    ComponentTable comps{};
    buildmixture(ctx, comps, {compound, unifac::kSolventWater, solvent});

    // Water mole fraction of the solvent mixture.
    double xw = (0.5 / 18.0) / (0.5 / 18.0 + 0.5 / kSolventMassDefault);
    const std::string& name = comps[3].name;
    // Starting the search at index 2 guarantees two characters before the mark for substr.
    const std::size_t mark = name.size() > 2 ? name.find('%', 2) : std::string::npos;
    if (mark != std::string::npos) {
        // "70%" gives a water mass fraction of 0.3; with a solvent mass of 400 the water mole
        // fraction is then about 0.905.
        const double w = 1.0 - leadingnumber(std::string_view(name).substr(mark - 2, 2)) / 100.0;
        ctx.worklist.setNumber(37, w);
        const double ms = mwOr100(comps[3].mw);
        xw = (w / 18.0) / (w / 18.0 + (1.0 - w) / ms);
    }
    if (ctx.worklist.number(146) == 1.0) xw = 0.0;
    if (ctx.worklist.number(146) == 5.0) xw = 0.99999;

    setfractions(ctx, {1e-5, xw, 1.0 - xw - 1e-5});
    if (gammaof(ctx, comps, T, 3, 2) == 0.0) return;
    // Copied here because vpfromboil and henryunifac below rebuild the mixture. The group sums
    // that follow also need it as it stands now.
    const double gc = mix.mixgamma[1];

    // Measurement factor from the compound's groups.
    double M = 0.0, C = 0.0, L = 0.0;
    for (int s = 1; s <= std::min<int>(comps[1].groupcount, kCodeSlots); ++s) {
        // compgroups gives a position in the mixture's group list, and mixgroups turns that into
        // the fragment number. Both are range-checked before they index a table.
        const int position = mix.compgroups(s, 1);
        const int g = position >= 0 && position < unifac::kGroupSlots ? mix.mixgroups[static_cast<std::size_t>(position)] : -1;
        if (g < 0 || g >= unifac::kFragSlots) continue;
        const unifac::fragrec& f = tables.fragdata[static_cast<std::size_t>(g)];
        const double n = mix.compcounts(s, 1);
        M += n * f.fmwt;
        C += n * f.fcar * f.fmwt;
        L += n * f.fchl * f.fmwt;
    }
    // Carbon is weighted by 16/12, the mass of methane per mass of carbon. Fractions of 0.71
    // chlorine and 0.24 carbon give 0.71 + 0.32 = 1.03.
    if (M > 0.0) factor = L / M + (16.0 * C / M) / 12.0;

    // Antoine constants from the boiling point for a compound without them.
    if (comps[1].antoineb == 0.0f) {
        // B is 0 here, so vpfromboil takes its ordinary variant and not the group constants. The
        // result must reach cur before vpantoine reads it below.
        float vp = 0.0f, A = comps[1].antoinea, B = comps[1].antoineb, Cc = comps[1].antoinec;
        vpfromboil(ctx, vp, A, B, Cc);
        comps[1].antoinea = cur.antoinea = A;
        comps[1].antoineb = cur.antoineb = B;
        comps[1].antoinec = cur.antoinec = Cc;
    }
    double p = 0.0;
    vpantoine(cur, T, p);

    if (cur.k100 == 0.0f) {
        double yx25 = 0.0, yx100 = 0.0, h = 0.0;
        if (cur.hl > 0.0f) {
            henryunifac(ctx, 25.0, compound, yx25, h);
            henryunifac(ctx, 100.0, compound, yx100, h);
            // Scales the estimate at 100 C by how far the known constant lies from the estimate at
            // 25 C: a known 55.555 against 40 turns 400 into 555.55. k100 is still 0 during both
            // calls, so they return UNIFAC values.
            if (yx25 > 0.0) cur.k100 = static_cast<float>(yx100 * (cur.hl * kMolesPerRatio / yx25));
        } else {
            henryunifac(ctx, 100.0, compound, yx100, h);
            cur.k100 = static_cast<float>(yx100);
        }
    }
    // A product gc p of 1 atm gives 1 - exp(-1.58), about 79.4 percent; a vapour pressure of 0
    // gives 0.
    percent = (1.0 - std::exp(-1.58 * gc * p)) * 100.0;
}

void hlcheck(EstimationContext& ctx, int compound, double& yx, double p) {
    ComponentTable comps{};
    dilutemixture(ctx, comps, compound);
    // The same dilute run as in henryunifac, but with the caller's vapour pressure and without
    // touching the work list.
    const double g = gammaof(ctx, comps, 25.0, 2, 2);
    yx = g != 0.0 ? g * p : 0.0;
}

void unifacgeneral(EstimationContext& ctx, int c1, int c2, int c3, double w1, double w2, double w3, double T,
                   double& pp, double& gamma) {
    const compoundrec& cur = ctx.curcompound;
    ComponentTable comps{};
    buildmixture(ctx, comps, {c1, c2, c3});
    const int count = c3 > 0 ? 3 : 2;
    double P1 = 0.0;
    // Exactly 25 C uses the stored value, already in mmHg; other temperatures use the Antoine
    // result in atm, hence the 760.
    if (T == 25.0) {
        P1 = cur.vp25;
    } else {
        vpantoine(cur, T, P1);
        P1 *= 760.0;
    }
    // Mass fractions become moles per gram and then mole fractions: 0.1 of mass 50 with 0.9 of
    // mass 18 is 0.002 against 0.05, so x1 is about 0.038.
    const double n1 = w1 / mwOr100(comps[1].mw);
    const double n2 = w2 / mwOr100(comps[2].mw);
    const double n3 = w3 / mwOr100(comps[3].mw);
    const double sum = n1 + n2 + n3;
    if (sum == 0.0 || !std::isfinite(sum)) {
        pp = gamma = 0.0;
        return;
    }
    setfractions(ctx, {n1 / sum, n2 / sum, n3 / sum});
    gamma = gammaof(ctx, comps, T, count, 1);
    pp = gamma * ctx.mixture.mixfractions[1] * P1;
}

} // namespace tarven
