#include "treatment/stripper.h"

#include "core/idealgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/resultstore.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "engine/water.h"
#include "estimation/estimationchain.h"
#include "estimation/phadjust.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "treatment/frame.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace tarven {

namespace {

// The steam tables: nine fields of five characters each.
// Pressure at the column, psia.
constexpr std::string_view kColumnPsia = " .088.178 .51   1.27 2.22 4.74 11.5 14.7 20.8";
// Saturation temperature there, C.
constexpr std::string_view kSaturationC = "    0  10   27    43   54   71   93  100  110";
// Enthalpy of saturated vapour there, Btu/lb. At 1.27 psia (43.2 C) the
// saturated vapour holds 1109 Btu/lb: IAPWS-IF97 (the International
// Association for the Properties of Water and Steam, Revised Release on the
// IAPWS Industrial Formulation 1997 for the Thermodynamic Properties of Water
// and Steam, 2007) gives 1108.9 Btu/lb, and agrees with the other eight
// entries within 1 Btu/lb.
constexpr std::string_view kVapourBtu = " 1076 1084 1097 1109 1118 1130 1145 1150 1157";
// Enthalpy of the supplied steam at its gauge pressure: psig, Btu/lb.
constexpr std::string_view kSupplyPsig = "    0 1.69 27.1 42.9   63  103  159  232 1000";
constexpr std::string_view kSupplyBtu = " 1150 1160 1171 1176 1183 1190 1196 1201 1206";

constexpr float kNoRatio = 100000000.0f; // a liquid to vapour ratio without meaning
constexpr float kLeastSteam = 0.001f;    // steam to feed ratio taken for 0

double& element(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }

float table(float x, std::string_view xs, std::string_view ys) {
    float y = 0.0f;
    interpstr(5, x, y, xs, ys);
    return y;
}

} // namespace

float steamsaturation(float psia) { return table(psia, kColumnPsia, kSaturationC); }

void steamtable(std::vector<double>& p, float& rs, float& LG, float& nact, float& texit, float& s, float& v) {
    auto at = [&p](int k) -> double& { return p[static_cast<std::size_t>(k)]; };
    rs = static_cast<float>(at(4));
    if (rs == 0.0f) rs = kLeastSteam;
    nact = static_cast<float>(at(6));
    const float Hs = table(static_cast<float>(at(7)), kSupplyPsig, kSupplyBtu);
    const float Ts = steamsaturation(static_cast<float>(at(9)));
    at(18) = Ts;
    const float hg = table(static_cast<float>(at(9)), kColumnPsia, kVapourBtu);
    const float lam = (100.0f - Ts) * 1.8f + (hg - 180.07f);
    const float f = rs * (Hs - hg) / lam;
    const float g = rs + f;
    const float Tf = static_cast<float>(at(3));
    const float qh = 1.8f * (Ts - Tf) / lam;
    v = g - qh;
    s = 1.0f + qh - f;
    if (!(s > 0.0f)) {
        // The heat of the feed and of the steam boils the whole feed: no
        // liquid leaves the column, and the vapour is the feed and the steam.
        s = 0.0f;
        v = 1.0f + rs;
    }
    if (!(v > 0.0f)) {
        // The steam does not bring the feed to the boiling point: no vapour.
        v = 0.0f;
        LG = kNoRatio;
    } else {
        LG = Tf > 94.5f ? (1.0f + qh) / g : (1.0f + qh) / v;
        if (!std::isfinite(LG) || LG < 0.0f) LG = kNoRatio;
    }
    const float Tin = static_cast<float>(at(8));
    texit = s > 0.0f ? Ts - (Tf - Tin) / s : Ts;
    at(17) = texit;
    at(14) = v;
}

namespace {

// A Henry's law constant as y/x (mole fractions) is the constant in
// atm-m3/mol times this factor.
constexpr double kRatioPerHl = 55555.0;

// Whether UNIFAC can take the compound into a mixture: a compound of the
// compound database (its number above 0) with a group code.
bool unifacready(const compoundrec& compound) {
    if (compound.number <= 0) return false;
    GroupRow row;
    return codetogroups(codefromrecord(compound), row).groupCount > 0;
}

std::string trimmed(const std::string& text) { return std::string(trimends(text)); }

// Where the column's Henry's law constant came from.
enum class HenrySource { none, k100, unifac, constants, record };

// The current compound's Henry's law constant (y/x) at the column
// temperature Ts, before the pH correction; NaN where nothing is at hand.
struct ColumnHenry {
    double H = std::numeric_limits<double>::quiet_NaN();
    HenrySource source = HenrySource::none;
};

ColumnHenry columnhenry(Engine& e, float Ts, platform::MessageBoxes& messages) {
    Calc& c = e.calc;
    const compoundrec& cur = c.curcompound;
    platform::ScriptedMessageBoxes quiet;
    ColumnHenry out;
    double hl = 0;
    if (Ts > 95.0f && Ts < 105.0f && !k100Missing(cur) && cur.k100 > 0.0f) {
        // Near 100 C the compound's own K at 100 C stands; no estimate is
        // asked for (a compound without group data would say so every run).
        out = {cur.k100, HenrySource::k100};
    } else if (unifacready(cur)) {
        EstimationContext ctx = modelestimation(c, e.databases, e.report, messages);
        henryunifac(ctx, Ts, cur.number, out.H, hl);
        out.source = henryfromconstants(ctx) ? HenrySource::constants : HenrySource::unifac;
    } else {
        // The compound's own constants at 25 and 100 C, when the settings
        // take them, need no group code; the UNIFAC run beside them, which
        // has none to go on, says nothing.
        EstimationContext ctx = modelestimation(c, e.databases, e.report, quiet);
        if (henryfromconstants(ctx)) {
            henryunifac(ctx, Ts, cur.number, out.H, hl);
            out.source = HenrySource::constants;
        }
    }
    if (!std::isfinite(out.H)) out = {};
    if (std::isnan(out.H) && cur.hl > 0.0f) {
        // Without an estimate at the column temperature, the compound's
        // Henry's law constant, taken to that temperature as every other
        // model takes it (compoundprops, without the pH, which the column
        // corrects for itself).
        Report scratch;
        double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0;
        compoundprops(cur, e.project, scratch, k1, kmax, dl, dv, vp, hl, Ts, 0.0);
        if (std::isfinite(hl) && hl > 0) out = {kRatioPerHl * hl, HenrySource::record};
    }
    return out;
}

// The compound's K at 100 C (y/x) at which the column of the run reads its
// tray efficiency: the compound record's, else the column's own constant
// where the column runs at 100 C, else the estimate that completes a record
// without one (k100estimate). Never a value a report stored before.
float stripperk100(Engine& e, float Ts) {
    const compoundrec& cur = e.calc.curcompound;
    if (!k100Missing(cur) && cur.k100 > 0.0f) return cur.k100;
    if (Ts == 100.0f) {
        platform::ScriptedMessageBoxes quiet;
        const ColumnHenry h = columnhenry(e, Ts, quiet);
        if (!std::isnan(h.H)) return static_cast<float>(h.H);
    }
    return k100estimate(cur, e.databases, e.calc.propworklist);
}

} // namespace

double stripperconditions(Engine& e, std::int16_t& unit) {
    Calc& c = e.calc;
    const compoundrec& cur = c.curcompound;
    const float Ts = steamsaturation(static_cast<float>(element(c, 9)));
    element(c, 18) = Ts;
    // A compound none of which reaches the column (no load beyond the trace
    // every waste brings of a compound it holds none of) is stripped of
    // nothing whatever its constant: what its estimate lacks changes no
    // figure, and the user is not told of it. What reaches the column is
    // known from the compound's own balance only (the water routing runs the
    // column for its water before the compound is balanced, on the load of
    // the compound before it).
    const bool arrives = unit >= 1 && unit <= lastResultUnit && c.resultsof(cur) &&
                         realload(c.unitresults[static_cast<std::size_t>(unit)].cin) > 0;
    platform::ScriptedMessageBoxes quiet;
    const ColumnHenry column = columnhenry(e, Ts, arrives ? e.platform.messages : quiet);
    double H = column.H;
    if (std::isnan(H)) {
        H = 0;
        // Neither an estimate at the column temperature nor a constant of
        // the compound's own: the user learns that once, not from a UNIFAC
        // message at every pass. Where the compound came from the record
        // does not say, and the note names no source.
        if (arrives) {
            const std::string name(trimright(cur.name));
            std::string lacking;
            if (!unifacready(cur))
                lacking = ": " + name + " has no Henry's law constant of its own and no UNIFAC group code to estimate "
                                        "one at the column temperature (" + trimmed(numtext(Ts)) + " C) from";
            roadmessageonce(e, "stripperhenry " + std::to_string(unit) + " " + name,
                            "No Henry's law constant of " + name + " is at hand for the steam stripper (unit" +
                                numtext(unit) + ")" + lacking + ": nothing is stripped.",
                            "Steam stripper");
        }
    } else {
        if (column.source == HenrySource::record && e.report.printdetails == 1)
            e.report.printline("The Henry's law constant at the column (" + trimmed(numtext(Ts)) +
                               " C) is the compound's own Henry's law constant taken to that temperature: it has no "
                               "UNIFAC group code to estimate one from");
        phadjust(cur, arrives ? e.platform.messages : quiet, H, element(c, 19));
    }
    element(c, 13) = H;
    return H;
}

void steamstrippermodel(Engine& e, std::int16_t& unit) {
    if (unit < 1 || unit > lastResultUnit) return;
    Calc& c = e.calc;
    Report& report = e.report;
    stripperconditions(e, unit);
    float rs = 0, LG = 0, nact = 0, texit = 0, s = 0, v = 0;
    steamtable(c.parmlist, rs, LG, nact, texit, s, v);
    if (v == 0.0f)
        roadmessageonce(e, "strippervapour " + std::to_string(unit),
                        "The steam of the steam stripper (unit" + numtext(unit) +
                            ") does not bring the feed to the boiling point at the column: the column has no vapour.",
                        "Steam stripper");

    float n = nact;
    // Actual trays: the tray efficiency at the compound's K at 100 C.
    float k100 = 0;
    if (element(c, 2) == 1) {
        k100 = stripperk100(e, static_cast<float>(element(c, 18)));
        n = trayefficiency(k100) * nact;
    }
    if (element(c, 9) == 0) element(c, 9) = 1;
    const float K = static_cast<float>(14.7 * element(c, 13) / element(c, 9));
    float fr = 0;
    stagefactor(K, fr, n, LG);
    if (!(s > 0.0f)) {
        // No water leaves the column: all of the compound leaves with the vapour.
        fr = 1;
        roadmessageonce(e, "stripperdry " + std::to_string(unit),
                        "The feed of the steam stripper (unit" + numtext(unit) +
                            ") boils away wholly in the column: no treated water leaves it, and all of the compound "
                            "leaves with the vapour.",
                        "Steam stripper");
    }

    if (report.printdetails == 1) {
        report.printline("The steam is saturated at " + maskfigure(element(c, 7), "####") + " (psig)");
        report.printline("The external steam to feed ratio is " + fmtnum(rs) + " (in the column, " + fmtnum(1.0f / LG) +
                         ")");
        // A column that boils its feed away has no treated water to relate to.
        report.printline("The condensate to treated feed ratio is " +
                         (s > 0.0f ? fmtnum(v / s) : std::string("undefined (no treated water leaves the column)")));
        report.printline("The Henry's law units are mol fraction vapor per mol fraction liquid (Y/X)");
        const std::string estimated = element(c, 2) == 1 ? "Estimated trays by O'Connell correlation.  " : "";
        report.printline(estimated + "Actual number of trays are " + maskfigure(nact, "###"));
        if (element(c, 2) == 1)
            report.printline("The tray efficiency is " + fmtnum(trayefficiency(k100)) + " at the K at 100 C of " +
                             fmtnum(k100) + " (Y/X)");
        report.printline("The theoretical trays are " + fmtnum(n));
        report.printline(" Henry's law (Y/X) 100C " + fmtnum(K));
        report.printline(" The fraction removed from the wastewater (fr) is " + fmtnum(fr));
    }

    unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];
    // The water routing gives the unit the water leaving its column, s
    // times the feed; a column that boils its feed away passes on none, and
    // its feed is the water that reaches it.
    const double W = u.wflow;                                          // L/s
    const double F = s > 0 ? W / s : arrivingwater(e.project, &e.calc, unit);   // feed, L/s
    const double MW = c.curcompound.mw;
    const double cin = r.cin;             // g/s
    const double nv = v * F * 1000 / 18;  // vapour, mol/s
    const double nnc = element(c, 10) * (F / 1000) / (8.3552 / 273); // dissolved gas, mol/s
    const double nc = MW > 0 ? fr * cin / MW : 0;                        // stripped compound, mol/s
    const double nt = nnc + nv + nc;

    r.cout = (1 - fr) * cin;
    r.cmtr = -fr * cin;
    // The water gives its vapour nothing but the stripped share (fe): the
    // share that leaves with the gas vent links bring the column is the
    // engine's to add after this run (a run of an earlier pass left its own).
    r.feunit = 0;
    // The share of what arrives that leaves the water with the vapour: the
    // balance strips it from whatever load reaches the column.
    r.fe = fr;
    // The compound's share of this run's vent gas.
    r.yout = nt > 0 && MW > 0 ? static_cast<float>(fr * cin / MW / nt) : 0.0f;
    c.ventrec[static_cast<std::size_t>(unit)].gasfraction = r.yout;
    r.gastemp = 100;
    r.gmdry = static_cast<float>(nnc);
    r.vout = fr * cin;
    r.gmwater = static_cast<float>(nv);
    r.gmvent = static_cast<float>(nt);
    r.gmout = static_cast<float>(nt);
    r.gmwaterin = static_cast<float>(nv);
    r.ventgas = static_cast<float>(gasMolarVolume * nt * (100 + gasZeroC) / gasZeroC);

    double gas = 0;
    std::int16_t link = -1;
    runstep(e.road.steps.ventoutflow, e, unit, gas, link);

    c.resultlist[196] = v;
    c.resultlist[197] = 1.0f / LG;
    u.temp = static_cast<float>(element(c, 18));
    r.wfactor = s;

    const double Ce = W > 0 ? r.cout / W * 1000 : 0; // mg/L
    const double qnc = nv > 0 ? nnc / nv : 0;
    listresults10(c, {rs, n, 100, 0, Ce, nv, 100, qnc, 1000000.0 * r.yout, fr});
}

void stripperrates(Engine& e, std::int16_t& unit) {
    // The model runs again right after this step: its steps are reported
    // once, by that run.
    const std::int16_t details = e.report.printdetails;
    e.report.printdetails = 0;
    steamstrippermodel(e, unit);
    e.report.printdetails = details;
}

StripperColumn strippercolumn(Engine& e, int unit) {
    if (unit < 1 || unit > lastResultUnit) return {};
    Calc& c = e.calc;
    const std::vector<double> parms = c.parmlist;
    const unitrec work = c.workunit;
    const auto reported = c.reported;
    const std::int16_t details = e.report.printdetails;
    e.report.printdetails = 0;
    platform::ScriptedMessageBoxes quiet;
    const platform::Platform& p = e.platform;
    Engine silent{e.project, c, e.databases, e.report,
                  platform::Platform{quiet, p.files, p.events, p.help, p.random, p.clock, p.clipboard},
                  e.window, e.road, e.unittypes, {}};
    loadunitparms(e.project, c, unit);
    std::int16_t u = static_cast<std::int16_t>(unit);
    stripperconditions(silent, u);
    float rs = 0, LG = 0, nact = 0, texit = 0, s = 0, v = 0;
    steamtable(c.parmlist, rs, LG, nact, texit, s, v);
    const StripperColumn column{element(c, 13), element(c, 14), element(c, 17), element(c, 18)};
    c.parmlist = parms;
    c.workunit = work;
    c.reported = reported;
    e.report.printdetails = details;
    return column;
}

} // namespace tarven
