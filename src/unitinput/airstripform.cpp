#include "unitinput/airstripform.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "engine/unitparms.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/packedbed.h"
#include "unitinput/sheetstore.h"
#include "unitinput/windowstore.h"
#include "unitinput/windowrun.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarven::unitinput {

namespace {

constexpr std::array<const char*, AirStripForm::boxes> kDesignCaptions = {
    "", "", "Inlet T (C)", "pack diameter (cm)", "liquid holdup (vol fraction)", "total porosity",
    "effective biomass thick (mm)", "depth of packing (m)", "Gas flow m3/m3 liquid", "mass trans 1/s",
    "droplet fall (cm)", "droplet dia (cm)", "spray fract loss", "active biomass (g/l)", "length (m)", "width (m)",
    "overall biorate (mg/g-hr)", "", "", "droplet dia (cm)"};

} // namespace

AirStripProcedures AirStripProcedures::standard() {
    AirStripProcedures p;
    p.packedbedmodel = [](Engine& e, std::int16_t& u, double water, double conc, double y, double& gas) {
        tarven::packedbedmodel(e, u, water, conc, y, gas);
    };
    p.compoundprops = [](Session& s, double T, double selector, double& dl, double& hl) {
        double k1 = 0, kmax = 0, dv = 0, vp = 0;
        tarven::compoundprops(s.calc.curcompound, s.project, s.report, k1, kmax, dl, dv, vp, hl, T, selector);
    };
    p.klpacking = [](double d, double& v, double& dl, double& kl) { tarven::klpacking(d, v, dl, kl); };
    p.kgpacking = [](double d, double e, double g, double& kg) { tarven::kgpacking(d, e, g, kg); };
    return p;
}

AirStripForm::AirStripForm(Session& session, int unit, AirStripProcedures procedures)
    : session_(session), unit_(unit), procs_(std::move(procedures)), ownlist_(session.calc) {
    for (int i = 0; i < boxes; ++i) label1[static_cast<std::size_t>(i)] = kDesignCaptions[static_cast<std::size_t>(i)];
}

std::optional<double> AirStripForm::box(int i) const { return boxnumber(text1[static_cast<std::size_t>(i)]); }

std::string AirStripForm::inletrefusal() const {
    const NumberBox inlets[] = {{waterCaption, text4, FieldRange::NotNegative},
                                {concCaption, text2, FieldRange::Ppm},
                                {gasCaption, text3, FieldRange::Ppm}};
    return refusedbox(inlets);
}

void AirStripForm::follow() {
    if (held_.follow(session_.project, caption, [](int n) { return formatmask(n, "####  "); })) unit_ = held_.number();
}

std::string AirStripForm::gone() const { return windowunitgone(session_, held_); }

std::string AirStripForm::refusal() const {
    if (std::string why = gone(); !why.empty()) return why;
    std::vector<NumberBox> shown;
    for (int i = 2; i < boxes; ++i)
        if (hasbox(i))
            shown.push_back({label1[static_cast<std::size_t>(i)], text1[static_cast<std::size_t>(i)], windowboxrange(held_.type(), i)});
    const std::string parms = refusedbox(shown);
    return parms.empty() ? inletrefusal() : parms;
}

void AirStripForm::load() {
    const OwnList own(session_, ownlist_);
    Project& p = session_.project;
    Calc& c = session_.calc;
    const std::size_t u = static_cast<std::size_t>(unit_);
    const int type = p.units[u].type;
    held_ = HeldUnit(p, unit_);
    // Its runs of the bed, its inlet flow in the unit among them, stay in
    // the window.
    const WindowRun run(session_);
    fromresults_ = startingresults(session_);
    c.worktype = static_cast<std::int16_t>(type);
    loadunitparms(p, c, unit_);
    const paramrec typerec = session_.databases.params.record(paramrecord::typeBase + type);
    list_ = typerec.text1.str();
    int last = 0;
    for (int i = 1; i <= 19; ++i)
        if (listposition(list_, i) > 0) last = i;
    caption = formatmask(unit_, "####  ") + std::string(trimright(typerec.caption.str())) + "  " + c.curcompound.name;

    for (int i = 2; i <= last; ++i) {
        const int n = listposition(list_, i);
        if (n <= 0 || !hasbox(i)) continue; // positions 17 and 18 have no box
        label1[static_cast<std::size_t>(i)] = trimright(session_.databases.params.record(n).caption.str());
        settext(i, numtext(static_cast<float>(element(i))));
    }
    text1[1] = p.units[u].name.trimmed();

    const unitrec& unit = p.units[u];
    const resultrec& r = c.unitresults[u];
    const double G = r.gmup * 0.0224 * (r.gastempin + 273) / 273;
    const double W = fromresults_ ? unit.wflow / 1000.0 : 0.0;
    // The temperature of the gas that reaches the unit, of the calculation
    // it has had (none: not shown).
    if (fromresults_) gastempin_ = r.gastempin;
    settext4(numtext(static_cast<float>(W)));
    const double C = W > 0 ? r.cin / W : 0;
    settext2(numtext(static_cast<float>(C)));
    settext(8, maskfigure(G, "###.#####"));
    settext3(numtext(static_cast<float>(static_cast<double>(r.yup) * 1000000)));
    if (W > 0 && G > 0) strippercalc();
    atload_ = text1;
}

void AirStripForm::settext(int i, std::string text) {
    follow();
    if (!hasbox(i)) return;
    const OwnList own(session_, ownlist_);
    std::string& b = text1[static_cast<std::size_t>(i)];
    if (b == text) return;
    b = std::move(text);
    change(i);
}

void AirStripForm::change(int i) {
    if (!hasbox(i) || i < 2) return;
    const OwnList own(session_, ownlist_);
    const std::optional<double> v = box(i);
    if (!v) return;
    element(i) = *v;
    // The biomass follows only from values the window would store.
    if (i != 6 || !refusal().empty()) return;
    // The active biomass of a film of the effective thickness on the packing.
    double d = element(3);
    if (!(d > 0)) {
        d = 1;
        element(3) = 1;
    }
    const double B = 1000 * (1 - element(5)) * 6 * (element(6) / 10) / d;
    settext(13, fmtnum(B));
    element(13) = B;
}

void AirStripForm::settext2(std::string text) {
    follow();
    if (text2 == text) return;
    const OwnList own(session_, ownlist_);
    text2 = std::move(text);
    strippercalc();
}

void AirStripForm::settext3(std::string text) {
    follow();
    if (text3 == text) return;
    const OwnList own(session_, ownlist_);
    text3 = std::move(text);
    strippercalc();
}

void AirStripForm::settext4(std::string text) {
    follow();
    if (text4 == text) return;
    const OwnList own(session_, ownlist_);
    text4 = std::move(text);
    strippercalc();
}

void AirStripForm::gotfocus(int i) {
    if (i < 2) return;
    const int n = listposition(list_, i);
    label9.clear();
    if (n > 0) {
        const paramrec r = session_.databases.params.record(n);
        label9 = r.text1.str() + "\n" + numtext(r.high) + ">" + numtext(r.defaultvalue) + ">" + numtext(r.low);
    }
    if (i == gasflowBox) label9 += (label9.empty() ? "" : "\n") + std::string(gasflowHelp);
}

void AirStripForm::labelclick(int i) {
    if (i <= 0 || !hasbox(i)) return;
    const OwnList own(session_, ownlist_);
    if (const std::optional<double> v = box(i)) element(i) = *v;
}

std::string AirStripForm::missinginput(double water) const {
    auto named = [this](int i) { return "\"" + label1[static_cast<std::size_t>(i)] + "\""; };
    auto parm = [this](int i) { return session_.calc.parmlist[static_cast<std::size_t>(i)]; };
    if (!(water > 0)) return "the inlet water flow (\"" + std::string(waterCaption) + "\") is 0";
    if (!(parm(8) > 0) && !(session_.calc.unitresults[static_cast<std::size_t>(unit_)].gmup > 0))
        return "no gas flows through the bed (" + named(8) + " is 0)";
    if (!(parm(14) > 0)) return "the bed has no diameter (" + named(14) + " is 0)";
    // A bed that holds no liquid, or has no depth, gives the water no time
    // in it: nothing is stripped or degraded there.
    if (!(parm(4) > 0)) return "the packing holds no liquid (" + named(4) + " is 0)";
    if (!(parm(7) > 0)) return "the bed has no depth (" + named(7) + " is 0)";
    return {};
}

void AirStripForm::noresults(const std::string& why) {
    label4.clear();
    label13.clear();
    label6.clear();
    label9 = "No results: " + why + ".";
}

void AirStripForm::strippercalc() {
    const OwnList own(session_, ownlist_);
    // The bed runs only on values the window would store: a box that holds
    // no number gives no results (nor results of the number it held before).
    if (const std::string refused = refusal(); !refused.empty()) return noresults(refused);
    const double C = *boxnumber(text2);
    const double y = *boxnumber(text3) / 1000000;
    const double W = *boxnumber(text4);
    const WindowRun run(session_);
    // The bed runs on what the boxes hold and on the results the window
    // shows: those of the last calculation while they are the project's,
    // none otherwise (not what an earlier calculation or window run left).
    startingresults(session_);
    Project& p = session_.project;
    p.units[static_cast<std::size_t>(unit_)].wflow = static_cast<float>(W * 1000);
    // The compound in the entering gas is the box's, 0 too.
    session_.calc.unitresults[static_cast<std::size_t>(unit_)].yup = static_cast<float>(y);
    // Inputs that cannot give a result show none, and the help line says
    // which one is missing; the bed is not run without water.
    if (const std::string missing = missinginput(W); !missing.empty()) return noresults(missing);
    std::vector<double>& list = session_.calc.resultlist;
    const auto slot = [&](int k) -> double& { return list[static_cast<std::size_t>(k)]; };
    // What the bed writes is marked unwritten first: a bed that stops early
    // leaves the results of whatever ran before, which are not this bed's.
    const std::array<double, 4> before{slot(178), slot(179), slot(180), slot(181)};
    for (int k = 178; k <= 181; ++k) slot(k) = std::nan("");
    Engine e = session_.engine();
    std::int16_t u = static_cast<std::int16_t>(unit_);
    procs_.packedbedmodel(e, u, W, C, y, element(8));
    if (std::isnan(slot(178)) || std::isnan(slot(179)) || std::isnan(slot(180)) || std::isnan(slot(181))) {
        for (int k = 178; k <= 181; ++k) slot(k) = before[static_cast<std::size_t>(k - 178)];
        return noresults("the bed gave none for these inputs");
    }
    const double M = session_.calc.curcompound.mw;
    const double x = slot(179);
    const double denominator = M * x + 18 * (1 - x);
    const double exitwater = denominator != 0 ? 1000000 * M * x / denominator : 0.0;
    auto fraction = [](double f) { return f >= 0 && f <= 1; };
    if (!std::isfinite(slot(178)) || !std::isfinite(exitwater)) return noresults("the bed gave none for these inputs");
    if (!fraction(slot(180)) || !fraction(slot(181)) || x < 0 || slot(178) < 0)
        return noresults("the bed's results for these inputs are out of range");
    // Air that brings none of the compound cannot leave the water richer
    // than it came: compared as mole fractions, as the bed takes the inlet
    // water in, so that a bed that changes nothing passes.
    const double xin = M > 0 ? C / M / yxPerHl : 0.0;
    if (y == 0 && C > 0 && x > xin * (1 + 1e-6))
        return noresults("the bed's exit water would hold more than the inlet water");
    label4 = maskfigure(exitwater, "#.### E+00 ppmw");
    label13 = maskfigure(slot(181), "#.#### ");
    label6 = maskfigure(1000000 * slot(178), "#.#### E+00 ppmv") + "\n" + maskfigure(slot(180), "#.####") + " fremoval";
    label9.clear();
}

void AirStripForm::summaryprint(double selector) {
    follow();
    const OwnList own(session_, ownlist_);
    // Nothing of a box that holds no number.
    if (!refusal().empty()) {
        label15.clear();
        return;
    }
    const double d = element(3) != 0 ? element(3) : 1;
    const double a = (1 - element(5)) * 600 / d;
    label15 = "area per volume (m2/m3)= " + fmtnum(a) + "\n";
    // Boxes that hold no number give no more.
    const std::optional<double> water = boxnumber(text4), gas = box(8), temperature = box(2);
    if (!water || !gas || !temperature) return;
    const double W = *water;
    const double Q = *gas;
    if (W != 0) label15 += "G/L (m3/m3)= " + fmtnum(Q / W) + "\n";
    if (W == 0) return;
    const double T = *temperature;

    const double rho = (273 / 0.0224) / (T + 273);
    double dl = 0, H = 0;
    procs_.compoundprops(session_, T, selector, dl, H);
    const double r = std::min(element(15), 0.99);
    const double e = element(5) != 0 ? element(5) : 0.5;
    const double h = element(4);
    const double A = 3.141592 * element(14) * element(14) / 4;
    if (!(A > 0)) return;
    const double Ng = rho * Q;
    const double L = W / (1 - r);
    const double Nl = 1000000 * L / 18;
    const double Fl = 18 * (Nl / A) / 10000;
    double Fg = (Ng / A) / 10000;
    if (Fg == 0) Fg = 0.00001 * Fl;
    double v = Fl, kl = 0, kg = 0;
    procs_.klpacking(d, v, dl, kl);
    procs_.kgpacking(d, e - h, Fg, kg);
    // A bed without holdup, a compound without volatility or a film that
    // passes nothing gives no estimate.
    if (!(h > 0) || !(H > 0) || !(kl > 0) || !(kg > 0)) return;
    const double K = 1 / (1 / kl + 1 / (40.9 * H * kg));
    const double s = 6 * (1 - e) / d;
    const double k = s * K / h;
    if (!std::isfinite(k)) return;
    label15 += "est. mass transfer (1/s)= " + maskfigure(k, "##.###");
    // A temperature of 0 reads "0", not the report's "0.". None of a
    // calculation the unit has not had.
    if (!gastempin_) return;
    const double exitT = *gastempin_;
    label10 = exitT == 0 ? std::string("0") : fmtnum(exitT);
}

bool AirStripForm::exit() {
    follow();
    if (!refusal().empty()) return false;
    const OwnList own(session_, ownlist_);
    storewindow(
        session_, unit_,
        [this](int k) {
            // The gas flow's box shows the air of the vent links: it is
            // stored only when typed into.
            const std::string& text = text1[static_cast<std::size_t>(k)];
            if (k == gasflowBox) return text != atload_[static_cast<std::size_t>(k)];
            return hasbox(k) && text != windowrecordtext(session_.project, unit_, k);
        },
        std::nullopt);
    return true;
}

} // namespace tarven::unitinput
