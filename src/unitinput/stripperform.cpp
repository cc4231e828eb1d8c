#include "unitinput/stripperform.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/unitparms.h"
#include "estimation/phadjust.h"
#include "estimation/unifacestimates.h"
#include "treatment/frame.h"
#include "treatment/stripper.h"
#include "unitinput/sheetstore.h"
#include "unitinput/windowstore.h"
#include "unitinput/windowrun.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarven::unitinput {

StripperProcedures StripperProcedures::standard() {
    StripperProcedures p;
    p.stripperconditions = [](Engine& e, std::int16_t& u) { tarven::stripperconditions(e, u); };
    p.steamstrippermodel = [](Engine& e, std::int16_t& u) { tarven::steamstrippermodel(e, u); };
    p.henryunifac = [](Engine& e, double T, double& K, std::string& lacking) {
        double hl = 0;
        K = std::nan("");
        EstimationContext ctx = modelestimation(e.calc, e.databases, e.report, e.platform.messages);
        const int compound = e.calc.curcompound.number;
        tarven::henryunifac(ctx, T, compound, K, hl);
        lacking = henryfromconstants(ctx) ? std::string() : henrypairnote(ctx, compound);
    };
    p.phadjust = [](Engine& e, double& K, double pH) { tarven::phadjust(e.calc.curcompound, e.platform.messages, K, pH); };
    return p;
}

Engine SteamStripperForm::engine() {
    Session& s = session_;
    const platform::Platform& p = s.platform;
    return Engine{s.project,
                  s.calc,
                  s.databases,
                  s.report,
                  platform::Platform{notes_, p.files, p.events, p.help, p.random, p.clock, p.clipboard},
                  *s.calcwindow,
                  s.road,
                  s.window.unittypes,
                  [this](const std::string& text) { notes_.texts.push_back(text); }};
}

void SteamStripperForm::noresults() {
    for (std::string* l : {&label35, &label21, &label13, &label10, &label4, &label23, &label22, &label11, &label20,
                           &label27, &label28, &label32, &label31, &label6})
        l->clear();
}

SteamStripperForm::SteamStripperForm(Session& session, int unit, StripperProcedures procedures)
    : session_(session), unit_(unit), procs_(std::move(procedures)), ownlist_(session.calc) {}

SteamStripperForm::~SteamStripperForm() {
    const StripperReadout*& shown = session_.compoundestimates.windows.stripper;
    if (shown == this) shown = nullptr;
}

std::optional<double> SteamStripperForm::box(int i) const { return boxnumber(text1[static_cast<std::size_t>(i)]); }

double SteamStripperForm::boxvalue(int i) { return box(i).value_or(element(i)); }

const char* SteamStripperForm::boxcaption(int i) {
    switch (i) {
    case 3: return "Feed  T (C)";
    case 4: return "Steam Rate (G/L)";
    case 5: return "oil/HAP";
    case 6: return " Stages";
    case 7: return "psig";
    case 8: return "Inlet T (C)";
    case 9: return " psia";
    case 10: return "m3/m3 noncond.";
    case 11: return "C";
    case 12: return "Feed ppmw";
    case 13: return "K  at column T";
    case 19: return "pH";
    default: return "";
    }
}

void SteamStripperForm::follow() {
    if (held_.follow(session_.project, caption, [](int n) { return numtext(n); })) unit_ = held_.number();
}

std::string SteamStripperForm::gone() const { return windowunitgone(session_, held_); }

std::string SteamStripperForm::refusal() const {
    if (std::string why = gone(); !why.empty()) return why;
    std::vector<NumberBox> shown;
    for (int i = 3; i < boxes; ++i) {
        // The K box shows the window's K: whatever is typed there is
        // replaced by it at once (columncalc), never kept or refused.
        if (!hasbox(i) || i == kBox) continue;
        const std::string& text = text1[static_cast<std::size_t>(i)];
        shown.push_back({boxcaption(i), text, windowboxrange(held_.type(), i),
                         !keptbox(i) && text == own_[static_cast<std::size_t>(i)]});
    }
    return refusedbox(shown);
}

void SteamStripperForm::show(int i, std::string text) {
    if (!hasbox(i)) return;
    own_[static_cast<std::size_t>(i)] = text;
    settext(i, std::move(text));
}

void SteamStripperForm::load() {
    const OwnList own(session_, ownlist_);
    Project& p = session_.project;
    Calc& c = session_.calc;
    const std::size_t u = static_cast<std::size_t>(unit_);
    held_ = HeldUnit(p, unit_);
    session_.compoundestimates.windows.stripper = this;
    // Its runs of the column stay in the window.
    const WindowRun run(session_);
    fromresults_ = startingresults(session_);
    loadunitparms(p, c, unit_);
    notes_.texts.clear();
    {
        Engine e = engine();
        std::int16_t k = static_cast<std::int16_t>(unit_);
        procs_.stripperconditions(e, k);
    }
    label16visible = false;
    label16.fill(std::string());
    caption = "Continuous Steam Stripper unit " + numtext(unit_);
    label14 = c.curcompound.name;
    text1[1] = p.units[u].name.trimmed();
    option1 = element(2) == 1;
    option2 = !option1;

    const resultrec& r = c.unitresults[u];
    if (r.uwflow > 0) {
        show(12, numtext(static_cast<float>(r.cin / r.uwflow * 1000)));
    } else {
        // No feed has reached the unit: its concentration is 0, whatever
        // the unit's record keeps in that element.
        show(12, std::string());
        element(12) = 0;
    }
    for (int i = 3; i <= 13; ++i) show(i, numtext(static_cast<float>(element(i))));
    // The stored pH shows with the others.
    show(19, numtext(static_cast<float>(element(19))));
    loaded_ = true;
    columncalc();
    option1atload_ = option1;
}

void SteamStripperForm::settext(int i, std::string text) {
    follow();
    if (!hasbox(i)) return;
    const OwnList own(session_, ownlist_);
    std::string& b = text1[static_cast<std::size_t>(i)];
    if (b == text) return;
    b = std::move(text);
    change(i);
}

void SteamStripperForm::change(int i) {
    if (!hasbox(i) || i == 1) return;
    const OwnList own(session_, ownlist_);
    // A text that is not a number changes no element, and the results it
    // would follow from go (columncalc shows none while a box holds one).
    const std::optional<double> v = box(i);
    if (v) element(i) = *v;
    if (v && i == 19 && element(19) > 0) {
        element(13) = boxvalue(13);
        Engine e = engine();
        procs_.phadjust(e, element(13), element(19));
        show(13, fmtnum(element(13)));
    }
    if (loaded_) columncalc();
}

void SteamStripperForm::option1click() {
    follow();
    const OwnList own(session_, ownlist_);
    option1 = true;
    option2 = false;
    element(2) = 1;
    columncalc();
}

void SteamStripperForm::option2click() {
    follow();
    const OwnList own(session_, ownlist_);
    option1 = false;
    option2 = true;
    element(2) = 0;
    columncalc();
}

void SteamStripperForm::columncalc() {
    const OwnList own(session_, ownlist_);
    Project& p = session_.project;
    Calc& c = session_.calc;
    // The window calculates only with values it would store: while a box
    // holds a text that is not a number, nothing it shows is of that text
    // (nor of the number a box held before it).
    if (const std::string refused = refusal(); !refused.empty()) {
        noresults();
        label15.clear();
        helpline = "No results: " + refused + ".";
        return;
    }
    element(13) = boxvalue(13);
    element(12) = boxvalue(12);
    const float Tc = steamsaturation(static_cast<float>(element(9)));

    loaded_ = false;
    double K = 0;
    std::string lacking;
    Engine e = engine();
    procs_.henryunifac(e, Tc, K, lacking);
    if (!std::isfinite(K)) K = 0;
    show(13, masknumber(K, "####.##"));
    element(13) = boxvalue(13);
    label15 = "temp " + masknumber(Tc, "###.## C");
    loaded_ = true;

    // A unit not calculated has received no feed: the column's figures are
    // those of a feed typed in box 12, a trial, and there are none while
    // none is typed (never what an earlier calculation left in its record).
    if (!fromresults_ && !(boxvalue(12) > 0)) {
        noresults();
        helpline = "No results: no feed has reached the unit. A feed typed in \"" + std::string(boxcaption(12)) +
                   "\" gives the column's figures for it, as a trial.";
        if (!lacking.empty()) helpline += "\nK  at column T: " + lacking;
        return;
    }

    const WindowRun run(session_);
    std::int16_t u = static_cast<std::int16_t>(unit_);
    procs_.steamstrippermodel(e, u);
    // (The calculation's current unit is back as it was when the event ends.)
    c.currentunit = static_cast<std::int16_t>(unit_);
    const unitrec& unit = p.units[static_cast<std::size_t>(unit_)];
    const resultrec& r = c.unitresults[static_cast<std::size_t>(unit_)];
    const auto slot = [&](int k) { return c.resultlist[static_cast<std::size_t>(k)]; };
    // What the model and the estimates said, each once, in the help line,
    // led by the pairs the K box's UNIFAC estimate lacks.
    std::vector<std::string> said;
    if (!lacking.empty()) said.push_back("K  at column T: " + lacking);
    for (const std::string& t : notes_.texts)
        if (std::find(said.begin(), said.end(), t) == said.end()) said.push_back(t);
    notes_.texts.clear();
    helpline.clear();
    for (const std::string& t : said) helpline += (helpline.empty() ? "" : "\n") + t;
    // The effective steam of this run: its Go/L (element 14) with the
    // steam rate and feed temperature of the boxes.
    const std::string effective =
        "Eff.Steam=" + masknumber(boxvalue(4) - (element(14) - boxvalue(3)) * 9 / 5 / 1000, "0.####");
    if (!(slot(196) > 0)) {
        // Without vapour nothing leaves the column overhead: no results.
        noresults();
        label6 = effective;
        helpline = "No results: the column has no vapour. The steam (\"Steam Rate (G/L)\") does not bring the feed "
                   "to its boiling point at the column.";
        for (const std::string& t : said)
            if (t.find("no vapour") == std::string::npos) helpline += "\n" + t;
        return;
    }

    label6 = effective;
    label21 = "theo. trays=" + masknumber(slot(173), "##0.##");
    label13 = masknumber(slot(181), "#.####");
    label10 = masknumber(element(17), "###.# C");
    label23 = "Lo/L= " + fmtnumber(unit.twastef);
    label22 = "Go/L= " + fmtnumber(slot(196));
    label20 = masknumber(slot(197), "#0.####");
    label31.clear();
    // A unit not calculated has received no inflow: no figure follows from
    // one but what the feed typed in box 12 gives, as a trial.
    const bool inflow = fromresults_;
    label35 = inflow ? fmtnumber(slot(176)) : std::string();
    label4 = fmtnumber(boxvalue(12) * (1 - slot(181)));
    label11 = fmtnumber(slot(196) > 0 ? slot(181) * element(12) / slot(196) : 0.0);
    const double W = unit.wflow / 1000.0;
    label27 = inflow ? "c g/s=" + fmtnumber(W * element(12) * slot(181)) : std::string();
    label28 = inflow ? "all m/s=" + fmtnumber(r.gmvent) : std::string();
    label32 = inflow ? "nc m/s=" + fmtnumber(element(10) * W / 0.0244) : std::string();
}

bool SteamStripperForm::exit() {
    follow();
    if (!refusal().empty()) return false;
    const OwnList own(session_, ownlist_);
    storewindow(
        session_, unit_,
        [this](int k) {
            if (k == 2) return option1 != option1atload_;
            return keptbox(k) && text1[static_cast<std::size_t>(k)] != windowrecordtext(session_.project, unit_, k);
        },
        text1[1]);
    return true;
}

} // namespace tarven::unitinput
