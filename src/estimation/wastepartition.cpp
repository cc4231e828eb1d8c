/*
 * Estimates the vapour over a waste liquid, starting from per-compound vapour pressures and
 * Henry's law constants taken at the waste's temperature. An oil fraction of 0 or 30 ends with a
 * Henry's law sum. Other fractions get a Raoult estimate first, then a mixture of chosen
 * compounds, water and oil whose moles are moved between two phases by repeated UNIFAC passes, and
 * the phase results replace the estimate. The calls share ctx.curcompound and ctx.mixture, so the
 * pricing of compounds has to finish before the mixture is set up. The split is kept in a
 * PhaseSplit, which the report only reads.
 */
#include "estimation/wastepartition.h"

#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "estimation/vaporpressure.h"
#include "estimation/watervapor.h"
#include "properties/groupcode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr int kWasteSlots = static_cast<int>(wasterec::concCount) - 1; // compounds 1 to 100
constexpr double kYxPerH = 55555.0;   // y/x per atm-m3/mol
constexpr double kWaterMw = 18.0;
// Used only for the starting oil-phase total of the first pass; each pass then sums that total
// afresh from the component moles.
constexpr double kRefOilPhaseMw = 145.0; // the reference oil's molar mass in the oil-phase total
constexpr double kAqueousDensity = 8.22; // lb/gal
constexpr double kGramsPerCm3ToLbPerGal = 0.1198;
// Floor for the moles of the water phase, which divides both the distribution ratio and the
// water-phase mole fractions.
constexpr double kLeastWaterPhase = 0.0001;
// Stands in for an oil-phase total of exactly 0, so that the division by it gives finite mole
// fractions.
constexpr double kEmptyOilPhase = 140.0;
constexpr int kTableWidth = 105;
constexpr int kTotalWidth = 90;

constexpr const char* kVolumeMessage =
    "error in flowrate and volume, adjust the waste settings and the waste input to the unit.";
constexpr const char* kMolesMessage = "error in sum of concentrations.  adjust waste specifiecations and input to unit.";
constexpr const char* kRaoultMessage =
    "error in sum of vapor pressure.  adjust waste specifiecations and input to unit.";
constexpr const char* kOilPhaseMessage = "error in input concentrations.";

// Lets the 1-based int indices of this code address arrays without a sign conversion at each use.
// There is no range check, so callers keep i within the array; element 0 is mostly unused.
template <class A>
auto& at(A& a, int i) {
    return a[static_cast<std::size_t>(i)];
}

// A density below 0.2, including an unset 0, counts as 1, which keeps the volume sum finite.
double densityOf(const compoundrec& c) { return c.density < 0.2f ? 1.0 : static_cast<double>(c.density); }
// The substitute of 100 keeps mole counts finite: 500 ppm of a compound without a molecular weight
// counts as 5 moles.
double molarMass(const compoundrec& c) { return c.mw == 0.0f ? 100.0 : static_cast<double>(c.mw); }
// The match is case-sensitive and looks at the first three characters only.
bool namedOil(const compoundrec& c) { return c.name.compare(0, 3, "OIL") == 0; }

// The pure vapour pressure (atm) and the Henry's law constant (atm-m3/mol)
// of a compound at T; it is the current compound for the calls. A compound
// without a database number keeps its stored constant: the engine has no
// record to take its groups from.
void vapourof(EstimationContext& ctx, const compoundrec& rec, double T, double& P, double& H) {
    ctx.curcompound = rec;
    // vpantoine leaves P alone for a compound without Antoine constants, so the zero set here is
    // what such a compound ends up with.
    P = 0.0;
    vpantoine(rec, T, P);
    if (rec.number == 0) {
        H = rec.hl;
        return;
    }
    // Only H is wanted; the equilibrium ratio is dropped. The call also overwrites mixture entry
    // 2, so it must not come between choosecomponents and setmixture.
    double yx = 0.0;
    activityvp(ctx, rec.hl, T, yx, H);
}

// The distinct groups the engine would take for a record's code; false when
// the code gives none it can use.
bool recordgroups(const compoundrec& rec, std::vector<int>& groups) {
    // On a false return the list may be empty or partly filled, so callers use it only after true.
    groups.clear();
    std::string code = codefromrecord(rec);
    GroupRow row;
    const CodeDecode d = parsecode(code, row);
    if (!d.valid || d.groupCount <= 0) return false;
    for (int s = 1; s <= d.groupCount && s <= kCodeSlots; ++s) {
        const int g = at(row.groups, s);
        // A group outside the fragment table rejects the whole record, not just that group.
        if (g < 0 || g >= unifac::kFragSlots) return false;
        if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
    }
    return true;
}

// The groups the mixture holds so far; adds a compound's when they fit.
struct GroupSet {
    std::vector<int> groups;
    // Counts how many groups a compound would bring in without changing the set, so the limit can
    // be tested before the compound is accepted. The argument must hold no repeats, as
    // recordgroups ensures; a repeated new group would count twice.
    int added(const std::vector<int>& more) const {
        int n = 0;
        for (int g : more)
            if (std::find(groups.begin(), groups.end(), g) == groups.end()) ++n;
        return n;
    }
    void add(const std::vector<int>& more) {
        for (int g : more)
            if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
    }
};

// What the per-compound pass learns of the waste.
struct WasteCompounds {
    // The arrays are indexed by project compound, 1 to kWasteSlots. The Raoult estimate weights
    // the vapour with M; mole counts and the split use Mp.
    std::array<double, kWasteSlots + 1> M{};     // stored molecular weight
    std::array<double, kWasteSlots + 1> Mp{};    // with 0 taken as 100
    std::array<double, kWasteSlots + 1> moles{}; // per 1,000,000 g of liquid
    std::array<double, kWasteSlots + 1> P{}, H{};
    std::array<bool, kWasteSlots + 1> priced{};  // P and H were taken
    double conc = 0, volume = 0, S = 0;
    int oil = 0; // the oil compound, 0 for none
};

// Makes one pass over the project compounds for moles, mass and volume sums and vapour data. It
// leaves ctx.curcompound at the last compound priced, which the caller restores.
WasteCompounds readwaste(EstimationContext& ctx, const Project& project, const wasterec& w, double T) {
    WasteCompounds wc;
    for (int i = 1; i <= kWasteSlots; ++i) {
        const compoundrec& rec = at(project.compounds, i);
        const double c = at(w.conc, i);
        wc.conc += c;
        wc.volume += c / densityOf(rec);
        at(wc.M, i) = rec.mw;
        at(wc.Mp, i) = molarMass(rec);
        // Concentrations are ppm by weight, so this is moles per 1,000,000 g: 1000 ppm at
        // molecular weight 100 gives 10.
        at(wc.moles, i) = c / at(wc.Mp, i);
        // The oil stays out of S, because the caller derives its moles from the oil fraction and
        // S. If several names match, the last slot becomes the oil.
        if (namedOil(rec))
            wc.oil = i;
        else
            wc.S += at(wc.moles, i);
        // Absent compounds skip the costly property calls and keep P and H at 0, so they add
        // nothing to later sums.
        if (at(wc.moles, i) > 0.0) {
            vapourof(ctx, rec, T, at(wc.P, i), at(wc.H, i));
            at(wc.priced, i) = true;
        }
    }
    return wc;
}

// Components of the mixture: the compounds of the waste with a database
// record that gives groups, in slot order, as many as the engine takes with
// water and the oil; the oil compound always. Fills count, water, oil, slot
// and leftout of the split and the mixture's component list.
void choosecomponents(EstimationContext& ctx, const Project& project, const wasterec& w, int oilCompound,
                      const compoundrec& refoil, PhaseSplit& s) {
    const CompoundDatabases& db = ctx.databases.compounds;
    auto nameable = [](const compoundrec& c) { return c.number >= 1 && unifac::namesDatabaseRecord(c.number); };

    GroupSet set;
    // Water's and the oil's groups go in before the others, so the dissolved compounds can only
    // use the group room that remains.
    set.add({unifac::kWaterGroup});
    std::vector<int> groups;
    if (oilCompound > 0) {
        const compoundrec& oc = at(project.compounds, oilCompound);
        compoundrec rec = oc;
        if (nameable(oc)) db.readMaster(oc.number, rec);
        if (recordgroups(rec, groups)) set.add(groups);
    } else if (recordgroups(refoil, groups)) {
        set.add(groups);
    }
    // Room for water and the oil besides the other compounds.
    const int others = unifac::kMaxComponents - 2;

    int chosen = 0, dissolved = 0;
    std::array<int, PhaseSplit::kSlots> slots{};
    for (int i = 1; i <= kWasteSlots; ++i) {
        if (i == oilCompound) {
            at(slots, ++chosen) = i;
            continue;
        }
        // Written as a negation so that a NaN concentration is skipped too.
        if (!(at(w.conc, i) > 0.0f)) continue;
        const compoundrec& pc = at(project.compounds, i);
        compoundrec rec;
        // The order matters: recordgroups fills groups only once the record has been read, and the
        // group count in the last test relies on that list.
        const bool fits = nameable(pc) && db.readMaster(pc.number, rec) && recordgroups(rec, groups) &&
                          dissolved < others &&
                          static_cast<int>(set.groups.size()) + set.added(groups) <= unifac::kMaxMixGroups;
        if (!fits) {
            s.leftout.push_back({i, fixedText(pc.name, unifac::kComponentNameWidth)});
            continue;
        }
        set.add(groups);
        at(slots, ++chosen) = i;
        ++dissolved;
    }

    auto& list = ctx.mixture.mixcomponents;
    for (int k = 1; k <= chosen; ++k) {
        const compoundrec& pc = at(project.compounds, at(slots, k));
        at(s.slot, k) = at(slots, k);
        at(s.name, k) = fixedText(pc.name, unifac::kComponentNameWidth);
        // A compound enters by its database record; the oil compound without
        // one by its own code, as the current compound.
        at(list, k) = static_cast<std::int16_t>(nameable(pc) ? -pc.number : 1);
        // Remembers the oil's position in the component list, which differs from its project slot
        // once absent compounds are skipped.
        if (at(slots, k) == oilCompound) s.oil = k;
    }
    s.water = chosen + 1;
    at(list, s.water) = unifac::kSolventWater;
    at(s.name, s.water) = fixedText("Water ", unifac::kComponentNameWidth);
    s.count = s.water;
    // The reference oil comes after water, so components before water are always project
    // compounds. The starting-value loop relies on this.
    if (oilCompound == 0) {
        s.oil = ++s.count;
        at(list, s.oil) = unifac::kOilReference;
        at(s.name, s.oil) = fixedText(refoil.name, unifac::kComponentNameWidth);
    }
    // The zero ends the list. With a full mixture it lands at kMaxComponents + 1, so the list
    // needs that extra element.
    at(list, s.count + 1) = 0;
}

} // namespace

void wastepartition(EstimationContext& ctx, Project& project, int compoundindex, int waste, double oilfraction,
                    double& waterpressure, double& totalpressure, double& compoundpressure, double& density,
                    double& vapourmw, std::int16_t& oilsource, PhaseSplit* split) {
    if (waste < 1 || waste > lastWaste) {
        compoundpressure = 0.0;
        return;
    }
    wasterec& w = at(project.wastes, waste);
    // 0 marks an index outside the waste slots; compoundpressure is then 0 and no component is
    // matched later.
    const int c = compoundindex >= 1 && compoundindex <= kWasteSlots ? compoundindex : 0;
    // A copy, since the property calls overwrite ctx.curcompound. The destructor below puts it
    // back on each return path, and also when an exception unwinds the stack.
    const compoundrec saved = ctx.curcompound;
    struct Restore {
        EstimationContext& ctx;
        const compoundrec& saved;
        ~Restore() { ctx.curcompound = saved; }
    } restore{ctx, saved};

    // T0 keeps the waste's own temperature for the compound pressures, because watervapor may
    // lower T.
    const double T0 = w.temp;
    double T = T0;
    WasteCompounds wc = readwaste(ctx, project, w, T0);

    // The oil.
    double Moil = kReferenceOilMw;
    double refDensity = 1.0, Pref = 0.0, Href = 0.0;
    compoundrec refoil;
    if (wc.oil == 0) {
        oilsource = kOilFromReference;
        ctx.databases.compounds.readMaster(masterrecord::referenceOil, refoil);
        refDensity = densityOf(refoil);
        vapourof(ctx, refoil, T0, Pref, Href);
    } else {
        oilsource = kOilFromCompound;
        // An oil compound without a molecular weight counts as the
        // reference oil's.
        Moil = at(wc.M, wc.oil) > 0.0 ? at(wc.M, wc.oil) : kReferenceOilMw;
        // Both weights are set so that the Raoult estimate and the split use the same oil.
        at(wc.Mp, wc.oil) = at(wc.M, wc.oil) = Moil;
    }

    // Aqueous estimate.
    if (oilfraction == 0.0 || oilfraction == 30.0) {
        double pw = 0.0, rh = 1.0, z = 0.0;
        watervapor(T, rh, pw, z);
        double total = pw, weighted = kWaterMw * pw;
        for (int i = 1; i <= kWasteSlots; ++i) {
            // 1,000,000 g of dilute water is about 1 m3, so moles times H is directly atm: 100 ppm
            // at molecular weight 100 is 1 mol/m3, and H = 0.001 gives 0.001 atm.
            const double p = at(wc.moles, i) * at(wc.H, i);
            total += p;
            weighted += at(wc.Mp, i) * p;
        }
        totalpressure = total;
        // With a total of 0 the caller's vapourmw is left unchanged.
        if (total > 0.0) vapourmw = weighted / total;
        compoundpressure = c ? at(wc.moles, c) * at(wc.H, c) : 0.0;
        density = kAqueousDensity;
        return;
    }

    // Bulk oil: what remains of the oil after the dissolved compounds.
    double no = 1000000.0 * oilfraction / Moil - wc.S;
    double pw = 0.0;
    {
        double rh = 1.0, z = 0.0;
        watervapor(T, rh, pw, z); // from here on at 100 C at most
    }
    // More dissolved moles than oil would make the bulk oil negative, so the whole oil fraction is
    // taken instead: fraction 0.00142 with S = 50 gives 10 - 50 = -40, reset to 10.
    if (oilfraction > 0.0 && no < 0.0) no = 1000000.0 * oilfraction / Moil;
    const double OF = Moil * no / 1000000.0;
    if (oilsource == kOilFromCompound && no > 0.0) {
        // A reference into the project's waste, so the new concentration outlasts the call.
        // Repeating the call gives the same bulk oil, since readwaste leaves the oil out of S.
        float& oilconc = at(w.conc, wc.oil);
        oilconc = static_cast<float>(1000000.0 * OF);
        at(wc.moles, wc.oil) = no;
        wc.S += no;
        // An oil compound stored with concentration 0 was passed over by readwaste and needs its
        // vapour data now.
        if (!at(wc.priced, wc.oil)) vapourof(ctx, at(project.compounds, wc.oil), T0, at(wc.P, wc.oil), at(wc.H, wc.oil));
    } else if (oilsource == kOilFromReference) {
        // The reference oil has no project slot, so it only enlarges the divisor of the mole
        // fractions; its own pressure enters with the split.
        wc.S += no;
    }
    const double Coil = 1000000.0 * OF;

    // Density of the liquid.
    if (wc.volume == 0.0) {
        ctx.messages.inform(kVolumeMessage);
        density = 0.0;
    } else {
        if (oilsource == kOilFromReference) {
            wc.conc += Coil;
            wc.volume += Coil / refDensity;
        }
        // Mass over volume is g/cm3, and dividing by 0.1198 gives lb/gal: 1 g/cm3 becomes about
        // 8.35.
        density = wc.volume != 0.0 ? wc.conc / wc.volume / kGramsPerCm3ToLbPerGal : 0.0;
    }

    // Raoult's law over the compounds: the first estimate.
    std::array<double, kWasteSlots + 1> x = wc.moles;
    // S now includes the bulk oil, so these are mole fractions of the compounds and oil together,
    // without water.
    if (wc.S > 0.0) {
        for (int i = 1; i <= kWasteSlots; ++i) at(x, i) /= wc.S;
    } else {
        ctx.messages.inform(kMolesMessage);
    }
    {
        double total = 0.0, weighted = 0.0;
        for (int i = 1; i <= kWasteSlots; ++i) {
            total += at(x, i) * at(wc.P, i);
            weighted += at(wc.M, i) * at(x, i) * at(wc.P, i);
        }
        // These results stand if UNIFAC gives no coefficients, and compoundpressure also stands
        // for a compound the mixture does not hold.
        totalpressure = total;
        if (total == 0.0) {
            ctx.messages.inform(kRaoultMessage);
            vapourmw = 90.0;
        } else {
            vapourmw = weighted / total;
        }
        compoundpressure = c ? at(x, c) * at(wc.P, c) : 0.0;
    }

    // The mixture of the compounds with water and the oil.
    PhaseSplit local;
    PhaseSplit& s = split ? *split : local;
    // Clears whatever an earlier call left in the caller's split, including its list of left-out
    // compounds.
    s = PhaseSplit{};
    // Component entry 1 means the current compound, and pricing may have left another compound
    // there.
    if (wc.oil > 0) ctx.curcompound = at(project.compounds, wc.oil); // for an oil compound without a record
    choosecomponents(ctx, project, w, wc.oil, refoil, s);
    std::array<unifac::mixcomprec, PhaseSplit::kSlots> comps{};
    ctx.mixture.setmixture(comps, ctx.curcompound, ctx.databases.compounds);

    const int W = s.water;
    for (int k = 1; k <= s.count; ++k) {
        const int i = at(s.slot, k);
        if (i > 0) {
            at(s.P, k) = at(wc.P, i);
            at(s.H, k) = at(wc.H, i);
            // Mp is never a stored 0, so the division by m in the starting values is defined.
            at(s.m, k) = at(wc.Mp, i);
        }
    }
    at(s.P, W) = pw;
    // Chosen so that the Henry's law formula returns water's own pressure: 55555 x 18 / 1,000,000
    // is 0.99999, so xw = 1 gives practically pw.
    at(s.H, W) = pw * kWaterMw / 1000000.0;
    at(s.m, W) = kWaterMw;
    if (oilsource == kOilFromReference) {
        at(s.P, s.oil) = Pref;
        at(s.H, s.oil) = Href;
        at(s.m, s.oil) = kReferenceOilMw;
    }

    // Starting values, in moles per 100 g of liquid.
    s.No = 0.0;
    for (int k = 1; k < W; ++k) {
        // ppm / 10000 is grams per 100 g: 1000 ppm at molecular weight 100 is 0.1 g, or 0.001 mol.
        at(s.n, k) = at(w.conc, at(s.slot, k)) / 10000.0 / at(s.m, k);
        s.No += at(s.n, k);
    }
    if (oilsource == kOilFromReference) s.No += 100.0 * OF / kRefOilPhaseMw;
    at(s.n, s.oil) = 100.0 * OF / Moil;
    // Set once and never moved by the passes: all the oil stays in the oil phase and its nw
    // remains 0.
    at(s.no, s.oil) = at(s.n, s.oil);
    at(s.n, W) = 100.0 * (1.0 - OF) / kWaterMw;
    s.Nw = at(s.n, W);
    at(s.nw, W) = at(s.n, W);
    // Rough guesses that only feed the first pass: nearly pure water, and an oil phase shared
    // evenly. The count is at least 2, water and oil, so the divisor is not 0.
    for (int k = 1; k <= s.count; ++k) {
        at(s.xw, k) = k == W ? 1.0 : 0.0001;
        at(s.xo, k) = k == W ? 0.01 : 1.0 / (s.count - 1);
    }

    // The passes. Each takes the activity coefficients of both phases and
    // moves every component but the oil between them; a pass without
    // coefficients ends them and the last complete pass stands.
    auto& mix = ctx.mixture;
    bool oilEmpty = false, toldEmpty = false;
    for (int pass = 1; pass <= kPartitionPasses; ++pass) {
        if (s.Nw < kLeastWaterPhase) s.Nw = kLeastWaterPhase;
        if (!mix.unifacgamma(T, mix.mixgroupcount, s.xw, s.count, comps, ctx.messages)) break;
        // Copied because the second call overwrites mixgamma. It goes into the split only after
        // both calls succeed, so a failed pass cannot mix coefficients of two passes.
        const PhaseSplit::Values gw = mix.mixgamma;
        if (!mix.unifacgamma(T, mix.mixgroupcount, s.xo, s.count, comps, ctx.messages)) break;
        s.gw = gw;
        s.go = mix.mixgamma;
        s.xwBefore = s.xw;
        s.xoBefore = s.xo;
        for (int k = 1; k <= s.count; ++k) {
            if (k == s.oil) continue;
            // A component the engine gives no coefficient for stays in the
            // water phase.
            double K = at(s.go, k) > 0.0 ? s.No * at(s.gw, k) / (s.Nw * at(s.go, k)) : 0.0;
            if (!std::isfinite(K)) K = 0.0;
            at(s.nw, k) = at(s.n, k) / (1.0 + K);
            at(s.no, k) = at(s.n, k) - at(s.nw, k);
        }
        s.No = 0.0;
        s.Nw = 0.0;
        for (int k = 1; k <= s.count; ++k) {
            s.No += at(s.no, k);
            s.Nw += at(s.nw, k);
        }
        oilEmpty = s.No <= 0.0;
        if (s.No == 0.0) {
            s.No = kEmptyOilPhase;
            if (!toldEmpty) ctx.messages.inform(kOilPhaseMessage);
            // The message is given once per call, although later passes may find the phase empty
            // again.
            toldEmpty = true;
        }
        if (s.Nw < kLeastWaterPhase) s.Nw = kLeastWaterPhase;
        s.Mo = 0.0;
        for (int k = 1; k <= s.count; ++k) {
            at(s.xo, k) = at(s.no, k) / s.No;
            at(s.xw, k) = at(s.nw, k) / s.Nw;
            s.Mo += at(s.m, k) * at(s.xo, k);
        }
        s.passes = pass;
    }
    // An empty oil phase has No = 140 here, far above the 100/18 = 5.56 moles of water in 100 g,
    // so it is handled by the oilEmpty branch and not by Henry's law.
    s.aqueous = s.Nw > 1000.0 * s.No;

    if (ctx.report.printdetails == 1) partitionreport(ctx.report, s);

    if (s.passes == 0) {
        // No activity coefficients: the Raoult estimate stands, water at its
        // own vapour pressure.
        waterpressure = pw;
        return;
    }

    // Results. A compound the mixture does not hold keeps its Raoult estimate.
    int cc = 0;
    // cc stays 0 for a compound outside the mixture, and the tests on it below then keep the
    // Raoult value.
    for (int k = 1; k <= s.count; ++k)
        if (c > 0 && at(s.slot, k) == c) cc = k;
    double total = 0.0, weighted = 0.0;
    for (int k = 1; k <= s.count; ++k) {
        // Raoult's law with the oil-phase activity. The sum covers mixture components only, water
        // included; left-out compounds are not in it.
        const double p = at(s.P, k) * at(s.xo, k) * at(s.go, k);
        total += p;
        weighted += at(s.m, k) * p;
    }
    totalpressure = total;
    if (total > 0.0) vapourmw = weighted / total;
    if (s.aqueous) {
        total = weighted = 0.0;
        for (int k = 1; k <= s.count; ++k) {
            // Mole fraction times y/x, with y/x = 55555 H, is the partial pressure in atm at one
            // atmosphere.
            const double p = at(s.xw, k) * kYxPerH * at(s.H, k);
            total += p;
            weighted += at(s.m, k) * p;
        }
        totalpressure = total;
        if (cc) compoundpressure = at(s.xw, cc) * kYxPerH * at(s.H, cc);
        if (total > 0.0) vapourmw = weighted / total;
    } else {
        if (cc) compoundpressure = at(s.P, cc) * at(s.xo, cc) * at(s.go, cc);
        if (oilEmpty) {
            total = 0.0;
            // With no oil phase the xo are 0 and the sum above vanishes, so the water-phase
            // activities supply the pressures.
            for (int k = 1; k <= s.count; ++k) total += at(s.P, k) * at(s.xw, k) * at(s.gw, k);
            totalpressure = total;
            if (cc) compoundpressure = at(s.P, cc) * at(s.xw, cc) * at(s.gw, cc);
        }
    }
    // Taken from the water phase in each case, whichever phase gave the total.
    waterpressure = at(s.P, W) * at(s.xw, W) * at(s.gw, W);
}

namespace {

// Prints nothing when the mixture held all the compounds of the waste.
void leftoutlines(Report& report, const PhaseSplit& s) {
    for (const PhaseSplit::LeftOut& out : s.leftout) {
        std::string line(kTableWidth, ' ');
        writecolumn(line, 1, out.name);
        writecolumn(line, 42, "not in the UNIFAC mixture: Raoult's law estimate");
        report.printline(line);
    }
}

} // namespace

void partitionreport(Report& report, const PhaseSplit& s) {
    report.printline("             Summary of partitioning ");
    // Without a completed pass the phase fractions are still starting guesses, so the table is
    // skipped.
    if (s.passes == 0) {
        report.printline(" UNIFAC gave no activity coefficients: Raoult's law estimate used");
        leftoutlines(report, s);
        report.printline("#");
        return;
    }
    report.printline(s.aqueous ? "Aqueous waste, Henry's law used for vapor pressure"
                               : "Oil present, activity estimate with pure component vapor pressure");
    report.printline(" UNIFAC Calculations for water oil phases");
    const double phases = s.Nw + s.No;
    report.printline(" mol fraction oil   " + fmtnum(phases != 0.0 ? s.No / phases : 0.0));
    report.printline(" mol fraction water " + fmtnum(phases != 0.0 ? s.Nw / phases : 0.0));
    report.printline(" compound                                x water   x oil     act.coef. vp oil  vp HL   wfract oil");

    double sumXw = 0, sumXo = 0, sumOil = 0, sumWeight = 0, sumAqueous = 0, sumHenry = 0;
    for (int k = 1; k <= s.count; ++k) {
        const double xw = at(s.xw, k), xo = at(s.xo, k);
        const double vpOil = at(s.P, k) * xo * at(s.go, k);
        const double vpHenry = xw * kYxPerH * at(s.H, k);
        // Mole fraction turned into weight fraction of the oil phase: m xo over the mean molecular
        // weight Mo.
        const double weight = s.Mo != 0.0 ? at(s.m, k) * xo / s.Mo : 0.0;
        sumXw += xw;
        sumXo += xo;
        sumOil += vpOil;
        sumWeight += weight;
        // Once the passes have settled, xw gw equals xo go for components other than the oil, so a
        // gap between this total and the oil total comes mainly from the oil itself or an
        // unsettled split.
        sumAqueous += at(s.P, k) * xw * at(s.gw, k);
        sumHenry += vpHenry;
        std::string line(kTableWidth, ' ');
        writecolumn(line, 1, at(s.name, k));
        writecolumn(line, 42, fmtnum(xw));
        writecolumn(line, 52, fmtnum(xo));
        writecolumn(line, 62, fmtnum(at(s.go, k)));
        writecolumn(line, 72, fmtnum(vpOil));
        writecolumn(line, 82, fmtnum(vpHenry));
        writecolumn(line, 92, fmtnum(weight));
        report.printline(line);
    }
    std::string line(kTableWidth, ' ');
    writecolumn(line, 1, "TOTAL..oil......");
    writecolumn(line, 42, fmtnum(sumXw));
    writecolumn(line, 52, fmtnum(sumXo));
    writecolumn(line, 72, fmtnum(sumOil));
    writecolumn(line, 92, fmtnum(sumWeight));
    report.printline(line);
    // Refills the line with blanks; otherwise figures of the previous total would remain in the
    // unused columns.
    line.assign(kTotalWidth, ' ');
    writecolumn(line, 1, "TOTAL..aqueous..");
    writecolumn(line, 72, fmtnum(sumAqueous));
    report.printline(line);
    line.assign(kTotalWidth, ' ');
    writecolumn(line, 1, "TOTAL..Henry's law aqueous..");
    writecolumn(line, 72, fmtnum(sumHenry));
    report.printline(line);
    leftoutlines(report, s);
    report.printline("#");
}

} // namespace tarven
