/*
 * Calculates vapour pressures from Antoine constants, derives such constants from a boiling point
 * or from measured points, and relates humidity to dew point. vpantoine is the base:
 * vpantoinerange uses it above the solubility, and activityvp, used below it, takes its ratio at
 * two temperatures. vpantoine works in atm while vpfromboil returns mmHg. activityvp and
 * vpfromboil rebuild the shared mixture in ctx, so earlier coefficients are lost.
 */
#include "estimation/vaporpressure.h"

#include "core/numtext.h"
#include "estimation/unifaccalls.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

using namespace estimation_detail;

namespace {

// vpfromboil divides by this same value when it derives A, so vpantoine gives back the pressure A
// was fitted to.
constexpr double kLn10Antoine = 2.302528; // the program's ln 10 for the Antoine equation
constexpr double kKelvin = 273.16;
constexpr double kMolesPerRatio = 55555.0;

// Saturation pressure of water (mmHg) at t (C), and its inverse.
constexpr double kDewA = 0.00393673;
constexpr double kDewB = 0.0001841304;
// Gives about 23.7 mmHg at 25 C. tempsolve solves the same form for t, so the constants must stay
// shared.
double dewpressure(double t) { return std::exp((kDewA - 1.0 / (t + kKelvin)) / kDewB); }

// The heat-of-vaporisation factor Kf of the compound classes, by UNIFAC main
// group: alcohols, phenols, ketones, aldehydes, secondary amines, primary
// amines, aromatic amines, nitriles and nitro compounds. 0: not a class of its own.
float classKf(int mainGroup) {
    switch (mainGroup) {
    case 5: return 1.33f;
    case 8: return 1.15f;
    case 9:
    case 10:
    case 15: return 1.08f;
    case 14: return 1.12f;
    case 17: return 1.14f;
    case 19:
    case 26: return 1.07f;
    default: return 0.0f;
    }
}

// The method constants of the group-constant variant: the single at byte
// 460 of second fragment record n.
float methodConstant(const unifac::UnifacTables& t, int record) {
    return t.fragdata2[static_cast<std::size_t>(record)].frag2consts[unifac::kAqconst];
}

bool validGroup(int g) { return g >= 0 && g < unifac::kFragSlots; }

} // namespace

void vpantoine(const compoundrec& c, double T, double& P) {
    // Without A or B the caller's P stays untouched, so callers set it beforehand.
    if (c.antoinea == 0.0f || c.antoineb == 0.0f) return;
    if (c.antoinea > 30.0f) {
        P = 0.0;
    } else {
        double x = kLn10Antoine * (c.antoinea - c.antoineb / (T + c.antoinec));
        // Keeps the exponential finite. In the normal range, A 7, B 1200 and C 200 at 100 C give
        // 10^3 mmHg, about 1.316 atm.
        if (x > 50.0) x = 50.0;
        P = std::exp(x) / 760.0;
    }
    shortnum(P, 9);
}

void vpantoinerange(EstimationContext& ctx, double T, double& P, double concentration, double solubility) {
    const compoundrec& c = ctx.curcompound;
    if (c.antoinea == 0.0f || c.antoineb == 0.0f) return;
    if (c.antoinea > 30.0f) {
        // Above its solubility the compound forms a phase of its own and exerts its full vapour
        // pressure.
        P = 0.0;
    } else if (concentration > solubility) {
        P = 0.0;
        vpantoine(c, T, P);
    } else {
        const double mw = c.mw == 0.0f ? 100.0 : c.mw;
        const double moles = concentration / mw;
        // Mole fraction from ppm by weight: 1000 ppm at a mass of 100 is 10 moles against 55500 of
        // water, about 1.8e-4.
        const double x = moles / (moles + (1000000.0 - concentration) / 18.0);
        double yx = 0.0, h = 0.0;
        activityvp(ctx, c.hl, T, yx, h);
        P = yx * x;
    }
    shortnum(P, 9);
}

void activityvp(EstimationContext& ctx, float hl, double t, double& yx, double& h) {
    ComponentTable comps{};
    dilutemixture(ctx, comps, ctx.curcompound.number);
    const double g25 = gammaof(ctx, comps, 25.0, 2, 2);
    const double gT = gammaof(ctx, comps, t, 2, 2);
    ctx.worklist.setNumber(15, gT);
    // Without a coefficient at 25 C the activity correction is dropped; rv below does the same for
    // a missing pressure.
    const double rg = g25 > 0.0 ? gT / g25 : 1.0;

    h = hl;
    // yx is not written on this path, although work-list entry 15 already is.
    if (hl == 0.0f) return;
    double p25 = 0.0, pT = 0.0;
    vpantoine(ctx.curcompound, 25.0, p25);
    vpantoine(ctx.curcompound, t, pT);
    const double rv = p25 > 0.0 ? pT / p25 : 1.0;
    // Carries the known constant from 25 C to t by the two ratios: 0.001 with rv 3 and rg 0.9
    // becomes 0.0027, a y/x of about 150.
    h = rv * rg * hl;
    yx = kMolesPerRatio * h;
}

void humidpressure(double T, double& P, double& humidity) {
    // Two sets of constants meet at 60 C. The clamp below also changes the caller's humidity.
    const double a = T > 60.0 ? -5018.5 : -5285.3;
    const double b = T > 60.0 ? 20.08 : 20.885;
    humidity = std::clamp(humidity, 0.0, 1.0);
    P = std::exp(b + a / (T + kKelvin)) * humidity;
}

void tempsolve(double T, double& Td, double& humidity) {
    humidity = std::clamp(humidity, 0.0, 1.0);
    const double target = dewpressure(T) * humidity;
    if (target > 0.0) {
        // ps(t) = target solved for t.
        const double inverse = kDewA - kDewB * std::log(target);
        if (inverse > 0.0 && std::isfinite(inverse)) {
            Td = 1.0 / inverse - kKelvin;
            return;
        }
    }
    // No dew point: the search from T, as far as 20 shrinking steps go.
    double t = T, step = -2.0;
    // Each step is 0.6 of the one before, and its sign follows the comparison. For a target of 0
    // each step goes down at ordinary temperatures: T - 2, T - 3.2 and so on, ending close to T -
    // 5.
    for (int i = 0; i < 20; ++i) {
        t += step;
        const double p = dewpressure(t);
        if (p > target)
            step = -0.6 * std::abs(step);
        else if (p < target)
            step = 0.6 * std::abs(step);
    }
    Td = t;
}

void vpfromboil(EstimationContext& ctx, float& vp, float& A, float& B, float& C) {
    const compoundrec& cur = ctx.curcompound;
    const unifac::UnifacTables& tables = ctx.tables();
    unifac::UnifacMixture& mix = ctx.mixture;
    Report& rep = ctx.report;
    const bool details = rep.printdetails == 1;
    // A and B are inputs here as well as results: both at -1 select the group-constant variant.
    // This must be read before they are overwritten.
    const bool groupConstants = A == -1.0f && B == -1.0f;

    float Tb = cur.bp;
    const float T = static_cast<float>(ctx.worklist.number(PropWorkList::kEvaluationTemperature));

    ComponentTable comps{};
    // The compound is built alone, so the mixture's groups and counts are its own.
    buildmixture(ctx, comps, {cur.number});
    if (details && ctx.estimatereport == 0) {
        rep.printline("   COMPOUND: " + cur.name);
        rep.printline(" ");
    }

    float Kf = 0.0f;
    int m = 0;
    if (!groupConstants) {
        for (int i = 1; i <= mix.mixgroupcount; ++i) {
            const int g = mix.mixgroups[static_cast<std::size_t>(i)];
            m = g >= 0 && g < unifac::kGroupSlots ? tables.grouptable.nktab[static_cast<std::size_t>(g)] : 0;
            Kf = classKf(m);
            // The first group with a class of its own decides, so group order matters. m keeps
            // that main group for the report line.
            if (Kf != 0.0f) break;
        }
        if (Kf == 0.0f) Kf = 1.0f;
    } else {
        double S = 0.0, W = 0.0, N = 0.0;
        for (int i = 1; i <= mix.mixgroupcount; ++i) {
            const int g = mix.mixgroups[static_cast<std::size_t>(i)];
            if (!validGroup(g)) continue;
            const double n = mix.compcounts(i, 1);
            S += n * tables.fragdata2[static_cast<std::size_t>(g)].frag2consts[unifac::kVpConst];
            W += n * tables.fragdata[static_cast<std::size_t>(g)].fmwt;
            N += n;
        }
        // The mean of the group constants weighted by their counts: two groups at 1.1 and one at
        // 1.4 give 1.2.
        if (N > 0.0) Kf = static_cast<float>(S / N);
        if (Kf == 0.0f) Kf = 1.0f;
        // The mass condition keeps the base of the power above 0.
        if (mix.mixgroupcount > 0 && W > 100.0)
            Kf += static_cast<float>(methodConstant(tables, 1) * std::pow(W - 100.0, methodConstant(tables, 2)));
    }
    if (details) {
        const std::string gname = m >= 0 && m < unifac::kFragSlots ? tables.fragdata[static_cast<std::size_t>(m)].gnam
                                                                  : std::string();
        rep.printline("   Type of Compound " + numtext(m) + "  " + gname + "  Value of Kf:" + numtext(Kf));
        rep.printline("   The boiling point is (C)" + numtext(Tb));
    }

    const double c7 = groupConstants ? methodConstant(tables, 7) : 18.0;
    const double c8 = groupConstants ? methodConstant(tables, 8) : 0.19;
    const double c9 = groupConstants ? methodConstant(tables, 9) : 8.75;
    const double c10 = groupConstants ? methodConstant(tables, 10) : 1.987;
    const double c11 = groupConstants ? methodConstant(tables, 11) : 0.97;

    // C comes from the boiling point before the limit of -100 is applied; the later steps use the
    // limited one. With the ordinary constants, 80 C gives a C of about 224.06.
    C = static_cast<float>(c7 - c8 * (Tb + kKelvin) + kKelvin);
    if (Tb < -100.0f) Tb = -100.0f;
    const double tbK = Tb + kKelvin;
    const double dS = Kf * (c9 + c10 * std::log(tbK));
    const double dZ = c11;
    // For Tb 80 C and a Kf of 1 in the ordinary variant, dS is about 20.4 and BV about 3739.
    const double BV = dS / dZ / 1.987 * tbK;

    // A boiling point or temperature on the pole of the equation, or beyond
    // it (a boiling point so high that T + C falls to 0 or below, where the
    // equation turns and would give a huge pressure), has no constants: all
    // four are 0.
    if (static_cast<double>(Tb) + C <= 0.0 || static_cast<double>(T) + C <= 0.0 || !std::isfinite(BV)) {
        vp = A = B = C = 0.0f;
        return;
    }
    const double tbC = static_cast<double>(Tb) + C;
    const double tC = static_cast<double>(T) + C;
    // Natural logarithm of the pressure in atm. At T equal to Tb it is 0, so vp is 760 mmHg; the
    // limits below keep vp within single precision.
    double L = BV * tbC * tbC / (tbK * tbK) * (1.0 / tbC - 1.0 / tC);
    if (L > 60.0) L = 60.0;
    double Pa = std::exp(L);
    if (Pa > 1e25) Pa = 1e25;
    vp = static_cast<float>(760.0 * Pa);
    B = static_cast<float>(BV * tbC * tbC / (tbK * tbK) / 2.3026);
    // A is worked back from the pressure at T, so that A, B and C together reproduce vp at that
    // temperature.
    A = Pa == 0.0 ? 0.0f : static_cast<float>(std::log(760.0 * Pa) / kLn10Antoine + B / tC);
    if (!std::isfinite(A) || !std::isfinite(B) || !std::isfinite(vp)) {
        vp = A = B = C = 0.0f;
        return;
    }

    if (details) {
        rep.printline("   Evaluate C: C = 18 - .19 * (" + numtext(Tb) + " + 273.16) + 273.16");
        rep.printline("              C = " + numtext(C));
        rep.printline("   Evaluate dH: dH = " + numtext(Kf) + " * (8.75 + 1.987 * Log(" + numtext(Tb) + " + 273.16))");
        rep.printline("              dH = " + numtext(dS));
        rep.printline("   Evaluate BV: BV = dh / .97 / 1.987 * (" + numtext(Tb) + " + 273.16)    ");
        rep.printline("              BV = " + numtext(BV));
        rep.printline("   Temperature of evaluation, T = " + numtext(T) + " C");
        rep.printline("   Evaluate ln (VP): ");
        rep.printline("         ln (vp) = B*(TB+C)^2/(TB+273.16)^2*(1/(TB+C)-1/(T+C))");
        rep.printline("         ln (VP) = " + numtext(L));
        rep.printline("            VP = " + numtext(vp) + " mm Hg, or torr  (760 mm Hg = 1 atm)");
        rep.printline("   Evaluate Antoines coefficients");
        rep.printline("   Evaluate B:  B = BV * (TB + C) ^ 2 / (TB + 273.16) ^ 2 / 2.3026");
        rep.printline("            B = " + numtext(B));
        rep.printline("   Evaluate A:  A = Log(VP) / 2.302528 + B / (T + C)");
        rep.printline("            A = " + numtext(A));
        rep.printline("   C was evaluated previously as " + numtext(C));
    }
}

// Fits the constants to as many points as are usable: three give A, B and C, two give A and B with
// C left at 273.16, and one gives only the logarithm of its pressure in A.
void antoinefit(double T1, double P1, double T2, double P2, double T3, double P3, float& A, float& B, float& C) {
    auto lg = [](double v) { return std::log(v) / 2.3026; };
    double a = 0.0, b = 0.0, c = 273.16;
    const bool twoPoints = P1 > 0.0 && P2 > 0.0 && T1 != T2;
    if (P3 > 0.0 && P1 != P2 && twoPoints) {
        for (int i = 0; i < 500; ++i) {
            b = lg(P2 / P1) * (T1 + c) * (T2 + c) / (T2 - T1);
            a = lg(P1) + b / (T1 + c);
            // a and b were just made to pass through points 1 and 2, so c2 reproduces the current
            // c. Averaging it with c3 moves c halfway towards the value point 3 asks for.
            const double c2 = b / (a - lg(P2)) - T2;
            const double c3 = b / (a - lg(P3)) - T3;
            c = (c2 + c3) / 2.0;
        }
    }
    if (twoPoints) {
        // a and b must be worked out again because c moved at the end of the last pass.
        b = lg(P2 / P1) * (T1 + c) * (T2 + c) / (T2 - T1);
        a = lg(P1) + b / (T1 + c);
    } else if (P1 > 0.0) {
        a = lg(P1);
        b = c = 0.0;
    } else {
        a = b = c = 0.0;
    }
    // A fit that diverged returns zeros, which vpantoine treats as no constants.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) a = b = c = 0.0;
    A = static_cast<float>(a);
    B = static_cast<float>(b);
    C = static_cast<float>(c);
}

} // namespace tarven
