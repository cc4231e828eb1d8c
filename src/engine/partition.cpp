#include "engine/partition.h"

#include "core/numtext.h"
#include "estimation/estimation.h"
#include "estimation/unifacestimates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

// The carbon share of the organic matter in humic carbon.
constexpr double kHumicCarbon = 0.533;

EstimationContext contextof(Engine& e) {
    Calc& c = e.calc;
    return EstimationContext{c.curcompound, c.mixture, e.databases, c.propworklist, e.report, e.platform.messages};
}

int oilmethod(const Engine& e) { return e.project.generalSettings().oilWaterPartitionMethod(); }

void reportlines(Engine& e, double koil, double kb, double ks) {
    Report& r = e.report;
    const std::string unitsoil = " g/kg oil per g/m3 water";
    const std::string unitsbio = " g/Kg biomass per g/m3";
    r.printline("In the partition calculations, the following partition coefficients are used.");
    // The calculation's coefficient is a ratio of mass fractions; in g/kg
    // oil per g/m3 water it is a thousandth of that.
    const std::string shown = fmtnum(koil / 1000) + unitsoil;
    switch (oilmethod(e)) {
    case 1: r.printline("  Oil partitioning is based upon aqueous solubility and Raoults law " + shown); break;
    case 2: r.printline("  Oil partitioning is based upon default oil " + shown); break;
    default: r.printline("  Oil partitioning is based upon the octanol-water coefficient of " + shown); break;
    }
    r.printline("  Biomass partitioning is based upon Matter-Muller coefficient of " + fmtnum(kb) + unitsbio);
    const float carbon = e.calc.solidscarbon;
    if (carbon >= 0) {
        r.printline("  The carbon on the solids was defined as a weight fraction of " + fmtnum(carbon));
        r.printline("  Solids partitioning is calculated from UNIFAC humic carbon. " + fmtnum(ks) + unitsbio);
        r.printline("  The carbon ratio to total organics in the humic carbon was " + fmtnum(kHumicCarbon));
    } else {
        r.printline("  Solids partitioning is assumed similar to biomass partitioning. " + fmtnum(kb) + unitsbio);
    }
    r.printline("  ");
}

} // namespace

double PartitionCoefficients::koil(Engine& e, double temperature) {
    if (!koiltemp_ || *koiltemp_ != temperature) {
        EstimationContext ctx = contextof(e);
        double k = 0;
        koilwater(ctx, oilmethod(e), temperature, e.calc.curcompound.number, k);
        koilvalue_ = k;
        koiltemp_ = temperature;
    }
    return koilvalue_;
}

double PartitionCoefficients::koc(Engine& e) {
    if (!kocvalue_) {
        EstimationContext ctx = contextof(e);
        double k = 0; // a compound UNIFAC cannot describe keeps no coefficient
        kocunifac(ctx, 25.0, e.calc.curcompound.number, k);
        kocvalue_ = k;
    }
    return *kocvalue_;
}

void partitionreport(Engine& e, double temperature, int unit, int reportflag) {
    PartitionCoefficients k;
    partitionreport(e, temperature, unit, reportflag, k);
}

namespace {

// What the shares are worked out of: the water Wt (L/s) and the solids St,
// biomass Bt and oil Ot (g/s) of all the streams, their water less what
// those take up Wd (L/s), and the compound Ct (g/s) they carry.
struct Mixture {
    double Wt = 0, St = 0, Bt = 0, Ot = 0, Wd = 0, Ct = 0;
};

// The compound the diversions at the unit take (g/s): an empty slot between
// filled ones is passed over.
double divertedcompound(const Calc& c, const resultrec& r) {
    double C = 0;
    for (int j = 1; j <= 10; ++j) {
        const int d = r.divslots[static_cast<std::size_t>(j)];
        if (d >= 1 && d <= maxUnits) C += c.unitresults[static_cast<std::size_t>(d)].cin;
    }
    return C;
}

void mixtureshares(Engine& e, double temperature, int unit, int reportflag, PartitionCoefficients& k,
                   const Mixture& m);

} // namespace

void layerpartition(Engine& e, double temperature, int unit, const ThroughLoads& layer) {
    if (unit < 1 || unit > maxUnits) return;
    e.calc.partitionconc.fill(0);
    const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    Mixture m;
    m.Wt = layer.water;
    m.St = layer.solids;
    m.Bt = layer.sludge;
    m.Ot = layer.oil;
    double V = (layer.sludge + layer.solids + layer.oil) / 1000;
    if (V > 0.999 * layer.water) V = 0.999 * layer.water;
    m.Wd = layer.water - V;
    m.Ct = r.cline + divertedcompound(e.calc, r);
    PartitionCoefficients k;
    mixtureshares(e, temperature, unit, 0, k, m);
}

void partitionreport(Engine& e, double temperature, int unit, int reportflag, PartitionCoefficients& k) {
    if (unit < 1 || unit > maxUnits) return;
    Calc& c = e.calc;
    c.partitionconc.fill(0);
    const unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    const resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];

    // The streams the diversions at the unit take: an empty slot between
    // filled ones is passed over.
    double S = 0, B = 0, O = 0, W = 0, Wn = 0;
    for (int j = 1; j <= 10; ++j) {
        const int d = r.divslots[static_cast<std::size_t>(j)];
        if (d < 1 || d > maxUnits) continue;
        const unitrec& dv = e.project.units[static_cast<std::size_t>(d)];
        S += dv.solids;
        B += dv.sludge;
        O += dv.oil;
        W += dv.wflow;
        double V = (static_cast<double>(dv.sludge) + dv.solids + dv.oil) / 1000; // L/s
        if (V > 0.99 * dv.wflow) V = 0.95 * dv.wflow;
        Wn += dv.wflow - V;
    }
    Mixture m;
    m.Wt = W + u.wflow;
    m.St = S + u.solids;
    m.Bt = B + u.sludge;
    m.Ot = O + u.oil;
    m.Ct = r.cline + divertedcompound(c, r);
    double V = (static_cast<double>(u.sludge) + u.solids + u.oil) / 1000;
    if (V > 0.999 * u.wflow) V = 0.999 * u.wflow;
    m.Wd = u.wflow + Wn - V; // L/s of water
    mixtureshares(e, temperature, unit, reportflag, k, m);
}

namespace {

void mixtureshares(Engine& e, double temperature, int unit, int reportflag, PartitionCoefficients& k,
                   const Mixture& m) {
    Calc& c = e.calc;
    auto& conc = c.partitionconc;
    const unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];
    const double Wt = m.Wt, St = m.St, Bt = m.Bt, Ot = m.Ot, Ct = m.Ct, Wd = m.Wd;
    if (!(Wt > 0)) {
        r.fsludge = r.fsolids = 0;
        r.foil = 0;
        return;
    }
    const double w = Wd / Wt;
    double x = Ot / Wt / 1000; // mass fraction of oil
    const double koil = k.koil(e, temperature);
    const double kb = std::pow(10.0, 0.67 * c.curcompound.logkow - 2.61);
    const double ks = c.solidscarbon < 0 ? kb : c.solidscarbon * (k.koc(e) / 1000) / kHumicCarbon;
    // A phase that is not there holds none of the compound, however large
    // its coefficient (0 times an infinite one would be no number).
    const double Rs = Wd > 0 && St != 0 ? St * ks / Wd : 0.0;
    const double Rb = Wd > 0 && Bt != 0 ? Bt * kb / Wd : 0.0;
    if (reportflag == 1) reportlines(e, koil, kb, ks);

    double Ro, fo;
    const bool allinoil = x >= 1;
    if (allinoil) {
        x = 1;
        Ro = 99999;
        fo = 1;
    } else {
        Ro = w > 0 && x != 0 ? x * koil / w : 0.0;
        fo = Ro / (1 + Ro + Rs + Rb);
    }
    // A stream that is all oil holds the compound wholly in the oil: none is
    // left for the biomass and solids.
    if (Bt + St > 0 && !allinoil) {
        r.fsludge = Rb / (Ro + Rb + Rs + 1);
        r.fsolids = Rs / (Ro + Rb + Rs + 1);
    } else {
        r.fsludge = r.fsolids = 0;
    }
    // A ratio past the double range (a partition coefficient of a log Kow
    // above about 300) takes the whole compound into its phase; two such
    // phases share it equally.
    if (!allinoil && std::isinf(Ro + Rs + Rb) && Ro >= 0 && Rs >= 0 && Rb >= 0) {
        const double n = std::isinf(Ro) + std::isinf(Rs) + std::isinf(Rb);
        fo = std::isinf(Ro) ? 1 / n : 0.0;
        r.fsludge = std::isinf(Rb) ? 1 / n : 0.0;
        r.fsolids = std::isinf(Rs) ? 1 / n : 0.0;
    }
    if (u.type != 33) r.foil = fo;
    // The shares of one load never add up to more than the load (a unit
    // that keeps its own oil share can bring it above 1).
    const double sorbed = static_cast<double>(r.fsludge) + r.fsolids;
    if (r.foil + sorbed > 1) {
        const double room = std::max(0.0, 1.0 - static_cast<double>(r.foil));
        const double scale = sorbed > 0 ? room / sorbed : 0.0;
        r.fsludge = r.fsludge * scale;
        r.fsolids = r.fsolids * scale;
    }

    conc[0] = static_cast<float>(1000 * Ct / Wt);
    if (St > 0) conc[1] = static_cast<float>(1000000 * Ct * r.fsolids / St);
    if (Bt > 0) conc[2] = static_cast<float>(1000000 * Ct * r.fsludge / Bt);
    if (Ot > 0) conc[3] = static_cast<float>(1000000 * Ct * r.foil / Ot);
    const double dissolved = std::max(0.0, 1.0 - r.foil - r.fsludge - r.fsolids);
    if (Wd > 0) conc[4] = static_cast<float>(1000 * Ct * dissolved / Wd);
}

} // namespace

} // namespace tarven
