/*
 * Runs a one-stage condenser model on one unit's parameters and formats its results for two
 * labels. Loading fills a private working list from the unit record and the gas its vents bring,
 * then writes the boxes from that list. Later edits go the other way: a box's text becomes an
 * element, dependent elements are derived from it, and the model runs again. The refusal check
 * stands before both the model and storing, so neither uses a sheet with a refused box. Loading
 * has to come first, because it binds the form to its unit and allows the reruns.
 */
#include "unitinput/condenserform.h"

#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "engine/dispatch.h"
#include "engine/unitparms.h"
#include "estimation/watervapor.h"
#include "treatment/condenser.h"
#include "unitinput/sheetstore.h"
#include "unitinput/windowstore.h"
#include "unitinput/windowrun.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarven::unitinput {

namespace {

// The captions the labels carry until the parameter database names theirs.
constexpr std::array<const char*, CondenserForm::boxes> kDesignCaptions = {
    "", "", "Label4", "Exit T (C)", "vent inlet  T (C)", "percent realtive humidity", "direct water flow rate (l/s)",
    "Label4", "Label4", "fraction noncondens ", "Gas flow gmol/s", "Compound ppmv", "cooling water T (C)",
    "Compound ppmv"};

} // namespace

// A replacement set may leave calcunit empty, which load tests for; ventinflow and condensermodel
// are called without a test and must be supplied.
CondenserProcedures CondenserProcedures::standard() {
    return CondenserProcedures{[](Engine& e, std::int16_t& u) { tarven::condensermodel(e, u); },
                               [](Engine& e, std::int16_t u) { tarven::ventinflow(e, u); },
                               [](Engine& e, std::int16_t& u) { tarven::calcunit(e, u); }};
}

CondenserForm::CondenserForm(Session& session, int unit, CondenserProcedures procedures)
    : session_(session), unit_(unit), procs_(std::move(procedures)), ownlist_(session.calc) {
    for (int i = 0; i < boxes; ++i) label1[static_cast<std::size_t>(i)] = kDesignCaptions[static_cast<std::size_t>(i)];
}

// Water fraction of saturated gas at the inlet temperature in element 4. The caller must already
// hold the OwnList, as none is taken here.
double CondenserForm::saturation() {
    double factor = 1, x = 0, unused = 0;
    watervapor(element(4), factor, x, unused);
    // Just below the boil the closed form passes 1: the gas cannot hold
    // more water than all of it.
    return std::min(x, 1.0);
}

// The steps depend on their order: the record's fields are written over what loadunitparms left,
// and the gas figures are read after ventinflow has run for the unit.
void CondenserForm::load() {
    const OwnList own(session_, ownlist_);
    Project& p = session_.project;
    Calc& c = session_.calc;
    const std::size_t u = static_cast<std::size_t>(unit_);
    held_ = HeldUnit(p, unit_);
    caption = "Condenser, one stage equilibrium  unit " + numtext(unit_);
    label14 = c.curcompound.name;
    // The unit's own results of the current compound, on the gas the last
    // calculation brought through its vent links.
    const WindowRun run(session_);
    fromresults_ = startingresults(session_);
    if (procs_.calcunit) {
        Engine e = session_.engine();
        // The procedure takes its unit by reference, so it gets a copy and cannot change unit_.
        std::int16_t k = static_cast<std::int16_t>(unit_);
        procs_.calcunit(e, k);
    }

    loadunitparms(p, c, unit_);
    const std::string list = session_.databases.params.record(listRecord).text1.str();
    const unitrec& unit = p.units[u];
    element(2) = unit.leng;
    element(3) = unit.rad;
    element(6) = unit.cmarea;
    element(12) = unit.dp;
    element(13) = unit.rsv5;

    Engine e = session_.engine();
    procs_.ventinflow(e, static_cast<std::int16_t>(unit_));
    const resultrec& r = c.unitresults[u];
    element(4) = r.gastempin;
    const double xs = saturation();
    // With no gas flow the water fraction falls back to saturation, which shows as 100 percent
    // humidity. With 10 gmol/s of gas, 0.2 of it water, xw is 0.02; against a saturation of 0.04
    // that is 50 percent.
    const double xw = r.gmup > 0 ? r.gmwaterin / r.gmup : xs;
    element(23) = xw;
    element(5) = std::max(100 * xw / xs, 0.0);
    if (r.gmup > 0) element(9) = r.gmdryin / r.gmup;
    element(8) = unit.uvent;
    element(10) = r.gmup;
    element(11) = static_cast<double>(r.yup) * 1000000;

    // Each show passes through change, which reads the text back into its element, so the list
    // ends up with the numbers as displayed. The caption is set first because a refusal names the
    // box by it.
    for (int i = 2; i <= 13; ++i) {
        const int n = listposition(list, i);
        if (n > 0) label1[static_cast<std::size_t>(i)] = trimright(session_.databases.params.record(n).caption.str());
        show(i, numtext(static_cast<float>(element(i))));
    }
    text1[1] = p.units[u].name.trimmed();
    show(9, fmtnum(element(9)));
    // The fills above ran no model while loaded_ was false, so the first results are made here.
    condensercalc();
    loaded_ = true;
}

// own_ is recorded before settext because the change it triggers calls refusal, which compares the
// box with own_ to tell the form's text from typed text.
void CondenserForm::show(int i, std::string text) {
    if (i < 1 || i >= boxes) return;
    own_[static_cast<std::size_t>(i)] = text;
    settext(i, std::move(text));
}

void CondenserForm::settext(int i, std::string text) {
    follow();
    if (i < 1 || i >= boxes) return;
    const OwnList own(session_, ownlist_);
    std::string& box = text1[static_cast<std::size_t>(i)];
    // Unchanged text stops here, so rewriting a box with the same value causes no rerun.
    if (box == text) return;
    box = std::move(text);
    change(i);
}

void CondenserForm::change(int i) {
    if (i < 1 || i >= boxes) return;
    const OwnList own(session_, ownlist_);
    if (i > 1) {
        // A text that is not a number changes no element, and no figure
        // shows while a box holds one (nor one of the number it held before).
        const std::optional<double> v = boxnumber(text1[static_cast<std::size_t>(i)]);
        if (!v) return noresults();
        element(i) = *v;
    }
    // The number is already in its element at this point, even if out of range; a refusal holds
    // back the derived values and the model.
    if (!refusal().empty()) return noresults();
    // A bare caption means noresults blanked the figure, so the next accepted box restores it. At
    // 22.4 L per gmol at 0 C, 10 gmol/s at 25 C gives 10 * 22.4 * 298 / 273, about 244.5 L/s.
    if (i == 10 || label4 == kGasCaption) {
        // The entering gas at its own temperature.
        label4 = "Gas (L/s) =" + fmtnumber(element(10) * 22.4 * (element(4) + 273) / 273);
    }
    // Humidity sets the noncondensing fraction: 50 percent at a saturation of 0.03 gives 0.015
    // water and 0.985 in box 9. Showing box 9 runs change again for that box.
    if (i == 5) {
        const double xw = element(5) * saturation() / 100;
        element(9) = 1 - xw;
        show(9, fmtnum(element(9)));
        element(23) = xw;
    }
    // Element 9 decides the water fraction for every box, so after a humidity edit it agrees with
    // box 9 as displayed.
    element(23) = 1 - element(9);
    if (loaded_) {
        condensercalc();
        condensercalc();
    }
}

// The gas flow line is blanked only on a refusal; a unit that merely lacks gas keeps it.
void CondenserForm::noresults() {
    label2gas = kGasResultCaption;
    label2condensate = kCondensateResultCaption;
    if (!refusal().empty()) label4 = kGasCaption;
}

void CondenserForm::condensercalc() {
    const OwnList own(session_, ownlist_);
    // Only values the window would store go into the model; and a unit not
    // calculated has received no gas: its figures are those of a gas flow
    // typed in box 10, a trial, and there are none while none is typed.
    if (!refusal().empty() || (!fromresults_ && !(element(10) > 0))) return noresults();
    // Elements 22 and 5 are changed just for the model call: 5 carries the water fraction instead
    // of the percentage, for example 0.015 in place of 50. Both are put back afterwards, since box
    // 5 and the next humidity edit work in percent.
    element(22) = 1;
    const double humidity = element(5);
    element(5) = element(23);
    {
        const WindowRun run(session_);
        Engine e = session_.engine();
        std::int16_t u = static_cast<std::int16_t>(unit_);
        procs_.condensermodel(e, u);
    }
    element(5) = humidity;
    element(22) = 0;
    const auto slot = [&](int k) { return session_.calc.resultlist[static_cast<std::size_t>(k)]; };
    label2gas = "y = " + masknumber(slot(172), ".####") + "\n" + "gas flow = " + fmtnumber(slot(178)) + " l/s\n" +
                "comp. fract. remain = " + fmtnumber(1 - slot(180)) + "\n";
    label2condensate = "water x = " + masknumber(slot(173), "0.00E+00") + "\n" + "fract gas condensed = " +
                       masknumber(slot(180), "#.#####") + "\n" + "fract comp. cond. = " +
                       masknumber(slot(174), "#.#######") + "\n" + "fr in oil = " + fmtnumber(slot(176)) + " l/s\n" +
                       "cond. flow = " + fmtnumber(slot(177)) + " l/s";
}

// unit_ is renewed only when held_ reports a change, so later indexing by unit_ relies on this
// having run first.
void CondenserForm::follow() {
    if (held_.follow(session_.project, caption, [](int n) { return numtext(n); })) unit_ = held_.number();
}

std::string CondenserForm::gone() const { return windowunitgone(session_, held_); }

std::string CondenserForm::refusal() const {
    if (std::string why = gone(); !why.empty()) return why;
    std::vector<NumberBox> shown;
    for (int i = 2; i < boxes; ++i) {
        if (i == hiddenBox) continue;
        const std::string& text = text1[static_cast<std::size_t>(i)];
        // The last value marks a box that exit does not store and that still holds the form's own
        // text, as opposed to one typed over.
        shown.push_back({label1[static_cast<std::size_t>(i)], text, windowboxrange(held_.type(), i),
                         !keptbox(i) && text == own_[static_cast<std::size_t>(i)]});
    }
    return refusedbox(shown);
}

// The number is followed before anything is stored, so the values go to the unit the window was
// opened on. Only kept boxes whose text differs from the record's are selected, so an untouched
// field is not replaced by its rounded display.
bool CondenserForm::exit() {
    follow();
    if (!refusal().empty()) return false;
    const OwnList own(session_, ownlist_);
    storewindow(
        session_, unit_,
        [this](int k) { return keptbox(k) && text1[static_cast<std::size_t>(k)] != windowrecordtext(session_.project, unit_, k); },
        text1[1]);
    return true;
}

} // namespace tarven::unitinput
