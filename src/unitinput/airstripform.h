// The packed air system's parameter window (unit types 17 and 37) without
// its window: the unit's parameters with captions from the parameter
// database, its inlet water and gas, the packed-bed model rerun whenever an
// inlet value changes, the exit concentrations and the fractions removed; a
// short estimate of the bed's mass transfer on " update". The window
// (ui/frmairstrip.h) shows this state and forwards typing and presses.
//
// The form belongs to the unit it was opened for. It keeps a working list of
// its own (WindowList, in the place of Calc::parmlist while it handles an
// event), the unit's parameters as its boxes hold them: an Update, a report
// or another unit's window between its events changes nothing it shows or
// stores.
#pragma once

#include "session/session.h"
#include "unitinput/heldunit.h"
#include "unitinput/windowrun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarven::unitinput {

// The procedures the form calls; the real ones by default.
struct AirStripProcedures {
    std::function<void(Engine&, std::int16_t& unit, double water, double conc, double gasfraction, double& gasflow)>
        packedbedmodel;
    // Liquid diffusivity (cm2/s) and Henry's law constant (atm-m3/mol) of the
    // current compound at T (C) with the pH selector.
    std::function<void(Session&, double T, double selector, double& dl, double& hl)> compoundprops;
    std::function<void(double d, double& v, double& dl, double& kl)> klpacking;
    std::function<void(double d, double e, double g, double& kg)> kgpacking;
    static AirStripProcedures standard();
};

class AirStripForm {
public:
    static constexpr int boxes = 20; // Text1(1) to Text1(19); 0 unused

    AirStripForm(Session& session, int unit, AirStripProcedures procedures = AirStripProcedures::standard());

    void load();
    // Box i of Text1 (1 to 19; 17 and 18 have none); the change runs when the text changes.
    void settext(int i, std::string text);
    void change(int i);
    // The inlet boxes: Text2 the water's ppmw, Text3 the gas's ppmv, Text4 the water in m3/s.
    void settext2(std::string text);
    void settext3(std::string text);
    void settext4(std::string text);
    // A box gets the focus: the help line.
    void gotfocus(int i);
    // A click on label i: element i from its box.
    void labelclick(int i);
    void strippercalc();
    void summaryprint(double selector);
    // " update".
    void update() {
        strippercalc();
        summaryprint(0);
    }
    // "Save and &Exit": the parameters typed into the unit (storewindow;
    // the name is not stored: nothing else, the gas flow the window shows
    // from the vent links not either); nothing, and false, while refusal()
    // refuses.
    bool exit();
    // Why Exit would store nothing: the unit deleted or given another type
    // since the window opened (gone()), or the first number box whose text
    // is not a number or whose number lies out of its range (that of its
    // unit field; an inlet's concentrations from 0 to 1000000 ppm, its
    // water not negative), named by its caption; empty when there is none.
    // Such a box changes nothing, and while one is refused no result shows.
    std::string refusal() const;
    // The unit deleted or given another type since the window opened;
    // empty while it stands.
    std::string gone() const;

    int unit() const { return unit_; }
    // The form's own working list (its unit's parameters as it keeps them).
    const WindowList& worklist() const { return ownlist_; }
    static bool hasbox(int i) { return (i >= 1 && i <= 16) || i == 19; }

    // The gas flow's box (m3/s) and what its help line adds: the calculation
    // of the project runs the bed on the air of the unit's vent links, never
    // on this box, whatever it stores.
    static constexpr int gasflowBox = 8;
    static constexpr const char* gasflowHelp =
        "0: the air of the vent links, as the last Update found it. A flow typed here is a trial in this window "
        "only: Update uses the air of the vent links.";
    // The captions of the inlet boxes Text4, Text2 and Text3.
    static constexpr const char* waterCaption = "Inlet water m3/s";
    static constexpr const char* concCaption = "inlet water ppmw";
    static constexpr const char* gasCaption = "inlet ppmv";
    // What the note under the yellow boxes says.
    static constexpr const char* trialNote =
        "values in yellow are a trial in this window, not used by Update: it takes the water from the units "
        "upstream and the air from the vent links";

    // What the window shows.
    std::string caption = "Air Stripper";
    std::array<std::string, boxes> text1{};
    std::array<std::string, boxes> label1{};
    std::string text2 = "100";
    std::string text3;
    std::string text4;
    std::string label4, label6, label10, label13, label15 = "calculations";
    std::string label9; // the help line; also why no results are shown
    // Why the inlet figures are 0: the unit was not calculated for the
    // project as it stood when the window opened (empty when it was),
    // naming it by the number it holds now.
    std::string calculated() const { return notcalculatedline(session_, held_, unit_, fromresults_); }

    // The number follows the unit the window was opened on (and the caption
    // with it), wherever renumbering or closing the gaps put it.
    void follow();
private:
    // What keeps the bed from a result with `water` m3/s: the water, the gas
    // or the bed's diameter; empty when nothing does.
    std::string missinginput(double water) const;
    // Blank results, and the reason in the help line.
    void noresults(const std::string& why);
    // Element i of the form's own list (in the shared list's place while an
    // OwnList of the form lives: every caller holds one).
    double& element(int i) { return session_.calc.parmlist[static_cast<std::size_t>(i)]; }
    std::optional<double> box(int i) const;
    // The refused inlet box, as refusal() names it; empty when none is.
    std::string inletrefusal() const;

    Session& session_;
    int unit_;
    AirStripProcedures procs_;
    std::string list_;
    WindowList ownlist_;
    // The temperature of the gas reaching the unit in the calculation it
    // had when the window opened; none when it had none.
    std::optional<double> gastempin_;
    // The unit the window was opened on, followed to whatever number it
    // holds (unit_) at each of the window's events.
    HeldUnit held_;
    // The inlet figures are the calculation's (startingresults).
    bool fromresults_ = true;
    std::array<std::string, boxes> atload_{}; // the boxes as Load left them
};

} // namespace tarven::unitinput
