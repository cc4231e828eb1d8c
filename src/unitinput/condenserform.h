// The condenser's parameter window without its window: the unit's stored
// condenser parameters beside the vent gas that reaches it through its vent
// links, the condenser model rerun on every change, and its results in two
// labels. The window (ui/frmcondenser.h) shows this state and forwards typing
// and presses.
//
// Its model runs change neither the project's records nor the unit results
// (WindowRun): the next calculation does not start from them.
//
// The form belongs to the unit it was opened for: its runs, its store and
// its name go to that unit whatever unit is selected meanwhile. It works on
// a working list of its own (WindowList, in the place of Calc::parmlist
// while it handles an event), elements 2 to 13 as its boxes, 22 while the
// model runs and 23 the water-vapour fraction of the gas: an Update, a
// report or another unit's window between its events changes nothing it
// shows or stores.
#pragma once

#include "session/session.h"
#include "unitinput/heldunit.h"
#include "unitinput/windowrun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarven::unitinput {

// The procedures the form calls; the real ones by default.
struct CondenserProcedures {
    std::function<void(Engine&, std::int16_t& unit)> condensermodel;
    std::function<void(Engine&, std::int16_t unit)> ventinflow;
    // The unit calculated with the current compound before Load reads its
    // results (none: Load reads them as they stand).
    std::function<void(Engine&, std::int16_t& unit)> calcunit;
    static CondenserProcedures standard();
};

class CondenserForm {
public:
    static constexpr int boxes = 14; // Text1(1) to Text1(13); 0 unused
    static constexpr int listRecord = 418;
    static constexpr int hiddenBox = 7; // Text1(7) is not shown

    CondenserForm(Session& session, int unit, CondenserProcedures procedures = CondenserProcedures::standard());

    // Caption, labels and boxes from the unit, its vent gas and the
    // parameter database, then the first model run.
    void load();
    // Box i's text becomes `text`; when that changes it, the box's change runs.
    void settext(int i, std::string text);
    void change(int i);
    // The model for the unit, and the two result labels.
    void condensercalc();
    // "&Exit": the parameters typed (storewindow) and the name into the
    // unit; nothing, and false, while refusal() refuses.
    bool exit();
    // Why Exit would store nothing: the unit deleted or given another type
    // since the window opened (gone()), or the first shown number box whose
    // text is not a number or whose number lies out of the range of its
    // unit field, named by its caption; empty when there is none. While it
    // refuses, no figure shows.
    std::string refusal() const;
    // The unit deleted or given another type since the window opened;
    // empty while it stands.
    std::string gone() const;
    // Boxes 4, 5, 9, 10 and 11 show the gas that reaches the unit and are
    // not kept.
    static bool keptbox(int i) { return i == 2 || i == 3 || i == 6 || i == 8 || i == 12 || i == 13; }

    int unit() const { return unit_; }
    // The form's own working list (its unit's parameters as it keeps them).
    const WindowList& worklist() const { return ownlist_; }
    bool loaded() const { return loaded_; }

    // What the window shows.
    std::string caption;
    std::array<std::string, boxes> text1{};
    std::array<std::string, boxes> label1{};
    // The captions the result labels carry while they show no figures.
    static constexpr const char* kGasResultCaption = "humidity (g/m3)";
    static constexpr const char* kCondensateResultCaption = "Fraction removed";
    static constexpr const char* kGasCaption = "gas L/s";
    std::string label2gas = kGasResultCaption;               // Label2(0), beside the vent exit
    std::string label2condensate = kCondensateResultCaption; // Label2(1), beside the condensate
    std::string label4 = kGasCaption;
    std::string label14; // the compound's name
    // Why the figures of the gas arriving are 0: the unit was not calculated
    // for the project as it stood when the window opened (empty when it
    // was), naming it by the number it holds now. Then the model's figures
    // show only for a gas flow typed in box 10, a trial.
    std::string calculated() const { return notcalculatedline(session_, held_, unit_, fromresults_); }

    // The number follows the unit the window was opened on (and the caption
    // with it), wherever renumbering or closing the gaps put it.
    void follow();
private:
    // Element i of the form's own list (in the shared list's place while an
    // OwnList of the form lives: every caller holds one).
    double& element(int i) { return session_.calc.parmlist[static_cast<std::size_t>(i)]; }
    double saturation(); // x_s at element 4's temperature, at most 1
    // Box i shows `text`, the window's own figure.
    void show(int i, std::string text);
    // The result labels without figures (and the gas label too while a box
    // is refused).
    void noresults();

    Session& session_;
    int unit_;
    CondenserProcedures procs_;
    bool loaded_ = false;
    WindowList ownlist_;
    // The unit the window was opened on, followed to whatever number it
    // holds (unit_) at each of the window's events.
    HeldUnit held_;
    // The figures of the gas arriving are the calculation's (startingresults).
    bool fromresults_ = true;
    std::array<std::string, boxes> own_{};    // the window's own last figure in each box
};

} // namespace tarven::unitinput
