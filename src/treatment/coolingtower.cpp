/*
 * Solves the heat and moisture balance of a packed cooling tower, then strips a compound from its
 * water step by step at the temperatures found. The step count, 5 or 100, doubles as the flow
 * pattern throughout. The profile is either integrated a fixed number of times while the bottom
 * water temperature is adjusted, or taken from the memo in calc.profiles. Both ways leave the
 * reference coefficients in resultlist, where the model picks them up and scales them to the
 * compound, so the profile must be filled before the stripping loop runs.
 */
#include "treatment/coolingtower.h"

#include "core/idealgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"
#include "estimation/watervapor.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tarven {

namespace {

constexpr double kAirHeat = 0.25;      // cal/g-C
constexpr double kAirMw = 29;          // g/gmol
constexpr double kWaterMw = 18;        // g/gmol
constexpr double kEvaporation = 18000; // cal/gmol
constexpr double kHeatFactor = 0.87;
// Start mole fraction of the compound in the water (the result is a ratio).
constexpr double kStart = 0.0001;
// The factor by which the compound's mole fractions along the packing are
// scaled down together once the water's passes it.
constexpr double kRescale = 1e100;
// Henry's law (atm-m3/mol) times this is the gas/liquid ratio.
constexpr double kGasLiquid = 40.9;
// Reference compound of the packing coefficients.
constexpr double kRefDl = 9.8e-6, kRefDv = 0.088, kRefHl = 0.00554, kScaling = 0.67;
// Cross-flow pattern of parmlist 14.
constexpr int kCrossFlow = 1;

// A recirculation fraction of 1 or more would stop the water: 0.99.
double recirculation(double R) { return R >= 1 ? 0.99 : R; }

// A rate r that meets the most the passing stream can take up, rmax: rmax
// (1 - exp(-r / rmax)); no rate or no capacity gives none.
double limited(double r, double rmax) {
    // Small rates pass almost unchanged and large ones level off at rmax: r equal to rmax gives
    // 0.632 rmax. Callers build r and rmax from the same driving difference, so both change sign
    // together, the exponent stays negative, and condensation or a warming of the water comes out
    // as a negative transfer.
    if (r == 0 || rmax == 0) return 0;
    return rmax * (1.0 - std::exp(-r / rmax));
}

double saturated(double& T) {
    double one = 1, y = 0, z = 0;
    watervapor(T, one, y, z);
    return y;
}

// What one integration over the packing needs.
struct Tower {
    bool cross = false;
    int n = 100;
    double Tw0 = 0, Ta0 = 0, RH = 0, R = 0;
    double Lw0 = 0, Ga0 = 0;     // gmol/s
    double Ke = 0, Kh = 0;       // gmol/s and cal/s-C per step
    double Tlow = 0, Tmax = 0;   // bounds of the counter-current temperatures
};

// What one integration leaves.
struct Run {
    double Tstar = 0, Tout = 0, Taout = 0, yout = 0, E = 0, Lw = 0, Ga = 0, qv = 0;
};

// Counter-current, the march starts at the bottom, where the entering air is known and the water
// temperature Tb is a guess, and climbs to the top; Tstar is then the water temperature that the
// guess demands at the inlet. In cross-flow it starts at the top, with the feed mixed with
// recirculated water at Tb, and goes down, each step meeting fresh inlet air; Tstar is then the
// water leaving at the bottom.
Run integrate(const Tower& t, double Tb, CoolingProfile& p) {
    Run r;
    double Ta = t.Ta0, RH = t.RH, y0 = 0, z = 0, Tair = t.Ta0;
    watervapor(Tair, RH, y0, z);
    double Lw = t.Lw0, Ga = t.Ga0, E = 0, qvsum = 0;
    const double airheat = kAirHeat * kAirMw;
    if (!t.cross) {
        double Tw = Tb, y = y0;
        for (int i = 1; i <= t.n; ++i) {
            const double ysat = saturated(Tw);
            const double e = limited((ysat - y) * t.Ke, (ysat - y) * Ga);
            E += e;
            // y must be updated with the gas flow from before this step, so Ga grows only
            // afterwards; the heat balance below needs Ga and Lw with e included.
            y = (y * Ga + e) / (Ga + e);
            Lw += e;
            Ga += e;
            const double qe = e * kEvaporation;
            const double qs = limited(t.Kh * (Tw - Ta), (Tw - Ta) * airheat * Ga);
            const double qv = e * kWaterMw * kAirHeat * (Tw - Ta);
            qvsum += qv;
            // The water temperature is kept before the step changes it and the air temperature
            // after, so water[1] is the guess Tb and air[n] the air leaving at the top.
            p.water[static_cast<std::size_t>(i)] = Tw;
            Tw += (qe + qs) / (Lw * kWaterMw);
            Ta += (qs + qv) / (airheat * Ga);
            // The 5 degrees of headroom let Tstar pass the inlet temperature even where the feed
            // is the hottest stream; the search in computeprofile has to see that in order to turn
            // back.
            Tw = std::clamp(Tw, t.Tlow, t.Tmax + 5);
            Ta = std::clamp(Ta, t.Tlow, t.Tmax);
            p.air[static_cast<std::size_t>(i)] = Ta;
        }
        r.Tstar = Tw;
        r.Tout = p.water[1];
        r.Taout = p.air[static_cast<std::size_t>(t.n)];
        r.yout = y;
    } else {
        const double Gl = Ga / t.n;
        double Tw = t.Tw0 * (1 - t.R) + t.R * Tb, Tl = 0, yl = 0;
        for (int i = 1; i <= t.n; ++i) {
            const std::size_t k = static_cast<std::size_t>(t.n - i + 1);
            const double ysat = saturated(Tw);
            const double e = limited((ysat - y0) * t.Ke, (ysat - y0) * Gl);
            E += e;
            yl += (y0 * Gl + e) / (Gl + e);
            Lw -= e;
            const double qe = e * kEvaporation;
            const double qs = limited(t.Kh * (Tw - t.Ta0), (Tw - t.Ta0) * airheat * Gl);
            const double qv = e * kWaterMw * kAirHeat * (Tw - t.Ta0);
            qvsum += qv;
            p.water[k] = Tw;
            Tw -= (qe + qs) / (Lw * kWaterMw);
            const double level = t.Ta0 + (qs + qv) / (airheat * Gl);
            p.air[k] = level;
            Tl += level;
        }
        r.Tstar = Tw;
        r.Tout = Tw;
        r.Taout = Tl / t.n;
        r.yout = yl / t.n;
    }
    r.E = E;
    r.Lw = Lw;
    r.Ga = Ga;
    r.qv = qvsum;
    return r;
}

// The profile's inputs, the key of its memo.
std::vector<double> profileinputs(const Calc& calc, const ModelInlet& in, int n) {
    std::vector<double> key{static_cast<double>(n), in.flow, static_cast<double>(in.count), in.temp};
    // Each parameter that computeprofile reads has to be in the key, or a change to it would bring
    // back a stale profile. The flow pattern enters through n and the feed temperature through
    // in.temp; the compound is left out because the profile does not use it.
    for (std::size_t k = 3; k <= 12; ++k) key.push_back(calc.parmlist[k]);
    return key;
}

// resultlist slots that the profile writes, in the order of its memo.
constexpr std::size_t kSlots[] = {90, 91, 92, 93, 279, 291};

// One memo per unit: new inputs overwrite the old ones. The rows are water and air in pairs, then
// the totals, then the kSlots values, 2 * 100 + 11 + 6 = 217 numbers counter-current and 27 in
// cross-flow. recall reads them back in the same order without a length check and relies on n
// being part of the key.
void keep(Calc& calc, int unit, std::vector<double> key, const CoolingProfile& p) {
    std::vector<double> rows;
    for (int i = 1; i <= p.n; ++i) {
        rows.push_back(p.water[static_cast<std::size_t>(i)]);
        rows.push_back(p.air[static_cast<std::size_t>(i)]);
    }
    rows.insert(rows.end(), p.totals.begin(), p.totals.end());
    for (std::size_t s : kSlots) rows.push_back(calc.resultlist[s]);
    for (ProfileMemo& m : calc.profiles)
        if (m.unit == unit) {
            m.inputs = std::move(key);
            m.rows = std::move(rows);
            return;
        }
    calc.profiles.push_back(ProfileMemo{unit, std::move(key), std::move(rows)});
}

bool recall(Calc& calc, int unit, const std::vector<double>& key, CoolingProfile& p) {
    for (const ProfileMemo& m : calc.profiles) {
        if (m.unit != unit || m.inputs != key) continue;
        std::size_t at = 0;
        for (int i = 1; i <= p.n; ++i) {
            p.water[static_cast<std::size_t>(i)] = m.rows[at++];
            p.air[static_cast<std::size_t>(i)] = m.rows[at++];
        }
        for (double& t : p.totals) t = m.rows[at++];
        for (std::size_t s : kSlots) calc.resultlist[s] = m.rows[at++];
        return true;
    }
    return false;
}

// Works the profile out (the inputs checked by the caller).
void computeprofile(Calc& calc, const ModelInlet& in, CoolingProfile& p) {
    const auto& parm = calc.parmlist;
    const double L = parm[4], B = parm[5], H = parm[6], eps = parm[12];
    Tower t;
    t.cross = p.n == 5;
    t.n = p.n;
    t.Tw0 = in.temp;
    t.Ta0 = parm[9];
    t.RH = parm[10] / 100.0;
    t.R = recirculation(parm[3]);
    // Recirculated water passes the packing as well: an R of 0.5 doubles the flow, and 0.9 makes
    // it ten times as large. The cap at 0.99 keeps the divisor above 0.
    double Qw = in.flow / in.count / (1 - t.R);
    if (t.cross) Qw /= 2;
    double Qa = parm[11] * L * (t.cross ? H : B);
    if (Qa == 0) Qa = 0.1;
    const double hL = parm[8] * Qw / (L * B);
    double eg = eps - hL;
    if (eg < 0) eg = 0.01;
    const double a = parm[7] / 100.0;
    // Diameter from the packing area and the solid share: 150 m2/m3 is 1.5 per cm, and with a void
    // fraction of 0.9 dp is 4 * 0.1 = 0.4 cm.
    const double dp = (6.0 / a) * (1 - eps);
    calc.resultlist[90] = dp;
    const double rho = airmolardensity(t.Ta0);
    const double Ac = L * B * 10000;
    double uL = Qw * 1000000 / Ac;
    const double Gf = Qa * rho / Ac;
    t.Lw0 = Qw * yxPerHl;
    t.Ga0 = Qa * rho;
    const double Sc = (0.00018 / 0.0011) / 0.1;
    const double kGh =
        Gf * std::pow(Sc, -0.666) * 1.1958 * std::pow(dp * Gf * kAirMw / 0.00018 / (1 - eg), -0.36);
    const double hH = kAirHeat * kGh * kAirMw * kHeatFactor;
    const double dz = H * 100 / p.n;
    const double As = a * Ac * dz;
    t.Ke = kGh * As;
    t.Kh = hH * As;
    t.Tmax = std::max(t.Ta0, t.Tw0);
    tempsolve(t.Ta0, t.Tlow, t.RH);
    // std::clamp in integrate needs its lower bound at or below the upper one; taking the feed
    // temperature into both Tlow and Tmax ensures it.
    t.Tlow = std::min(t.Tlow, t.Tw0);

    double s = 1, Tb = t.Ta0, Tin = t.Tw0;
    Run run;
    const int iterations = t.R < 0.1 ? 20 : 80;
    // A search with a fixed number of rounds and no convergence test. The step s starts at 1
    // degree and turns round at half its size each time Tstar crosses Tin: if 22.3 is the fitting
    // Tb and the air enters at 20, the counter-current guesses run 20, 21, 22, 23, 22.5, 22,
    // 22.25, 22.5, 22.375. With recirculation Tin itself moves with Tb, and from an R of 0.1 up 80
    // rounds are run instead of 20.
    for (int k = 0; k < iterations; ++k) {
        Tin = t.Tw0 * (1 - t.R) + t.R * Tb;
        calc.resultlist[291] = Tb;
        run = integrate(t, Tb, p);
        if (run.Tstar > Tin && s > 0)
            s = -s / 2;
        else if (!(run.Tstar > Tin) && s < 0)
            s = -s / 2;
        if (t.cross) Tb = run.Tstar;
        Tb += s;
    }
    p.totals[1] = run.E * kEvaporation;
    p.totals[2] = run.Taout;
    p.totals[3] = run.E;
    p.totals[4] = (run.Taout - t.Ta0) * kAirHeat * run.Ga * kAirMw;
    p.totals[5] = (Tin - run.Tout) * 1 * run.Lw * kWaterMw;
    p.totals[6] = run.qv;

    double Taout = run.Taout;
    calc.resultlist[279] = run.yout / saturated(Taout) * 100;
    double Dl = 1e-5, kl = 0, kg = 0;
    klpacking(dp, uL, Dl, kl);
    kgpacking(dp, eg, Gf, kg);
    const double ratio = kGasLiquid * kRefHl;
    // Liquid and gas resistances in series. The ratio is 40.9 * 0.00554 = 0.227, so kl 0.01 and kg
    // 1 give 1 / (100 + 4.41) = 0.00958 cm/s.
    const double KLref = kl > 0 && kg > 0 ? 1 / (1 / kl + (1 / kg) / ratio) : 0.0;
    calc.resultlist[91] = kl;
    calc.resultlist[92] = kg;
    calc.resultlist[93] = KLref * a;
}

// A tower without packing area, plan area or packing height, or whose
// packing is all void, transfers nothing.
bool hastower(const std::vector<double>& parm) {
    return parm[7] > 0 && parm[4] * parm[5] > 0 && parm[6] > 0 && parm[12] >= 0 && parm[12] < 1;
}

void coolingprofile(Engine& e, int unit, const ModelInlet& in, CoolingProfile& p) {
    Calc& calc = e.calc;
    p.water.fill(0);
    p.air.fill(0);
    p.totals.fill(0);
    if (!hastower(calc.parmlist)) {
        // With zeros in slots 91 and 92 the model finds no coefficients and strips nothing; left
        // alone, the slots could hold values from an earlier calculation.
        for (std::size_t s : kSlots) calc.resultlist[s] = 0;
        return;
    }
    std::vector<double> key = profileinputs(calc, in, p.n);
    if (recall(calc, unit, key, p)) return;
    computeprofile(calc, in, p);
    keep(calc, unit, std::move(key), p);
}

// Restores report.printdetails when the model leaves, by whatever path.
class DetailsPause {
public:
    explicit DetailsPause(Report& r) : report_(r), saved_(r.printdetails) { r.printdetails = 0; }
    ~DetailsPause() { report_.printdetails = saved_; }
    DetailsPause(const DetailsPause&) = delete;
    DetailsPause& operator=(const DetailsPause&) = delete;
    std::int16_t saved() const { return saved_; }

private:
    Report& report_;
    std::int16_t saved_;
};

// Text placed into a line from column `col` (1-based) without lengthening it.
void place(std::string& line, std::size_t col, const std::string& text) {
    if (col == 0 || col > line.size()) return;
    const std::size_t room = std::min(text.size(), line.size() - (col - 1));
    line.replace(col - 1, room, text.substr(0, room));
}

void towerreport(Report& report, const CoolingProfile& p, double H, double G, double W) {
    report.printline("__Temperatures in the cooling tower at various heights");
    report.printline("   height      temperature air    temperature water");
    report.printline("     (m)             (C)                 (C)");
    const FigureMask mask("###.##");
    const int every = p.n == 5 ? 1 : 5;
    for (int i = p.n; i >= 1; i -= every) {
        std::string line(80, ' ');
        place(line, 5, fmtnum(H * i / p.n));
        place(line, 20, mask.apply(p.air[static_cast<std::size_t>(i)]));
        place(line, 42, mask.apply(p.water[static_cast<std::size_t>(i)]));
        report.printline(line);
    }
    const auto& t = p.totals;
    report.printline("__Overall mass and heat flows____________________");
    report.printline("Mass flow rate of air (gmol/s)       " + fmtnum(G));
    report.printline("Mass flow rate of water (gmol/s)     " + fmtnum(W));
    report.printline("Moles water evaporation (gmol/s)     " + fmtnum(t[3]));
    report.printline("Percent of water evaporated per pass " + maskfigure(W != 0 ? t[3] / W : 0.0, "##.### %"));
    report.printline("Heat of evaporation from water (cal/s)  " + fmtnum(t[1]));
    report.printline("Heat gain in air (cal/s)                " + fmtnum(t[4]));
    report.printline("Heat gain water transfer to air (cal/s) " + fmtnum(t[6]));
    report.printline("Heat loss from water (cal/s)       " + fmtnum(t[5]));
    // The share of the water's heat loss that the air's gain and the evaporation do not account
    // for; 0 means the balance closes.
    const double balance = t[5] != 0 ? (t[5] - t[4] - t[1]) / t[5] : 0.0;
    report.printline("heat balance                            " + maskfigure(balance, "###.## %"));
    report.printline("    ");
}

} // namespace

void coolingtowerprofile(Engine& e, int unit, CoolingProfile& profile) {
    ModelInlet in;
    const bool flowing = modelinlet(e.project, e.calc, unit, in, false);
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(e.calc.curcompound, e.project, e.report, k1, kmax, dl, dv, vp, hl, in.temp, unit);
    if (flowing) coolingprofile(e, unit, in, profile);
}

void coolingtowermodel(Engine& e, std::int16_t& unit) {
    Calc& calc = e.calc;
    ModelInlet in;
    if (!modelinlet(e.project, calc, unit, in, false)) return;
    const auto& parm = calc.parmlist;
    CoolingProfile p;
    p.n = storedcode(parm[14]) == kCrossFlow ? 5 : 100;
    const bool cross = p.n == 5;
    // Has to come before DetailsPause: this call prints the property lines, and the pause then
    // silences the repeated compoundprops calls, one of them at each step.
    coolingtowerprofile(e, unit, p);
    if (!hastower(parm))
        saywithoutsize(e, unit, "cooling tower",
                       "no plan size or packing (its plan length, plan width, packing height or packing area is 0 "
                       "or less, or its packing void fraction is 1 or more)",
                       {}, "cooling tower size", "Cooling tower");

    DetailsPause pause(e.report);
    const compoundrec& c = calc.curcompound;
    double k1 = 0, kmax = 0, Dl = 0, Dv = 0, vp = 0, hl = 0;
    compoundprops(c, e.project, e.report, k1, kmax, Dl, Dv, vp, hl, in.temp, unit);
    const double R = recirculation(parm[3]);
    const double L = parm[4], B = parm[5], H = parm[6], a = parm[7] / 100.0;
    const double Ta0 = parm[9], u = parm[11];
    const double rho = (1 / 0.0224) / (Ta0 + gasZeroC) * gasZeroC;
    double Qw = in.flow / in.count / (1 - R);
    if (cross) Qw /= 2;
    const double A = L * B;
    const double G = u * A * rho;
    const double W = Qw * yxPerHl;
    const double dz = H / p.n * 100;
    const double As = a * A * 10000 * dz;

    // A compound without a diffusivity of its own has no coefficients, nor
    // has a tower without packing area: nothing strips and the water passes
    // on with all its compound.
    const double kl = c.dl == 0 ? 0.0 : calc.resultlist[91] * std::pow(Dl / kRefDl, kScaling);
    const double kg = c.dv == 0 ? 0.0 : calc.resultlist[92] * std::pow(Dv / kRefDv, kScaling);
    const bool strips = kl != 0 && kg != 0;

    // Each step's transfer is proportional to x and y together, so they
    // can be scaled down together: a tower that strips nearly everything
    // multiplies x at every step and would otherwise run past the largest
    // number. `scaled` holds the natural logarithm of the factor taken out.
    double x = kStart, y = 0, KL = 0, scaled = 0;
    // Runs in the direction integrate took. Counter-current, x starts at the outlet and grows
    // towards the inlet, so the start value stands for the treated water; in cross-flow it stands
    // for the entering water.
    for (int step = 0; strips && step < p.n; ++step) {
        const int i = cross ? p.n - step : step + 1;
        const double T = p.water[static_cast<std::size_t>(i)];
        // Only Henry's law follows the step's temperature; kl and kg stay at their
        // feed-temperature values, as the dl and dv found here are discarded.
        double dl = 0, dv = 0;
        compoundprops(c, e.project, e.report, k1, kmax, dl, dv, vp, hl, T, unit);
        KL = hl > 0 ? 1 / (1 / kl + 1 / (kg * kGasLiquid * hl)) : 0.0;
        const double m = hl * yxPerHl;
        if (cross) y = 0;
        double N = 0;
        if (m > 0) {
            // Counter-current the gas alone limits the step; across, the
            // water and the fresh air reach equilibrium at most.
            const double Nmax = cross ? (x * m - y) * G * W / (W + m * G) : (x * m - y) * G;
            if (Nmax > 0) N = limited((KL / 100 / klToMs) * (x - y / m) * As, Nmax);
        }
        if (cross) {
            x -= N / W;
        } else {
            if (G > 0) y += N / G;
            x += N / W;
        }
        if (x > kRescale) {
            x /= kRescale;
            y /= kRescale;
            scaled += std::log(kRescale);
        }
    }
    // The share of the compound left after one pass. Counter-current, x rising from 0.0001 to
    // 0.001 gives 0.1; after a rescaling the division is done with logarithms, so that the factors
    // taken out of x count again.
    const double phi = cross ? x / kStart : (scaled == 0 ? kStart / x : std::exp(std::log(kStart / x) - scaled));
    // Closes the basin loop: the entering water is (1 - R) feed plus R water that has already
    // passed, so the outlet holds phi (1 - R) / (1 - phi R) of the feed's concentration. With phi
    // 0.1 and R 0.5 that is 0.05 / 0.95 = 0.053, and fe is 0.947. Without stripping phi is 1 and
    // fe 0.
    double fe = 1 - phi * (1 - R) / (1 - phi * R);

    if (strips && pause.saved() == 1) {
        e.report.printdetails = 1;
        towerreport(e.report, p, H, G, W);
        e.report.printdetails = 0;
    }
    listresults10(calc, {kl / 100, kg / 100, KL / 100, KL * a, calc.resultlist[291], p.totals[2],
                         calc.resultlist[279], fe, 0, 0});
    storeunitresults(e.project, calc, unit, fe, 0, 0, A, H, 0, 0);
}

} // namespace tarven
