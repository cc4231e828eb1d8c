// The continuous steam stripper's parameter window (unit type 19) without
// its window: the unit's stripper parameters with fixed captions, the column
// temperature that follows from the column pressure, the compound's K there,
// and the results of the steam-stripper model, rerun after every change. The
// window (ui/frmstripper.h) shows this state and forwards typing and clicks.
//
// The form belongs to the unit it was opened for, and keeps its own working
// list (WindowList): an Update, a report or another unit's window between
// its events changes nothing it shows or stores. While it lives (from its
// Load on) the property look-up reads its efficiency option and its tray V/L
// through Session::compoundestimates.windows.stripper.
#pragma once

#include "estimation/estimationchain.h"
#include "session/session.h"
#include "unitinput/heldunit.h"
#include "unitinput/windowrun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarven::unitinput {

// The procedures the form calls; the real ones by default. Each gets the
// engine the form runs them on, whose messages go to the window's help line.
struct StripperProcedures {
    std::function<void(Engine&, std::int16_t& unit)> stripperconditions;
    std::function<void(Engine&, std::int16_t& unit)> steamstrippermodel;
    // K (y/x) of the current compound at T (C); NaN when none is at hand.
    // `lacking`: when K is a UNIFAC estimate, the main-group pairs its water
    // mixture lacks ("no UNIFAC parameters for CL-(C=C) with H2O"); else
    // empty.
    std::function<void(Engine&, double T, double& K, std::string& lacking)> henryunifac;
    std::function<void(Engine&, double& K, double pH)> phadjust;
    static StripperProcedures standard();
};

class SteamStripperForm : public StripperReadout {
public:
    static constexpr int boxes = 20; // Text1(1), Text1(3) to Text1(13), Text1(19)

    SteamStripperForm(Session& session, int unit, StripperProcedures procedures = StripperProcedures::standard());
    ~SteamStripperForm() override;
    SteamStripperForm(const SteamStripperForm&) = delete;
    SteamStripperForm& operator=(const SteamStripperForm&) = delete;

    void load();
    void settext(int i, std::string text);
    void change(int i);
    void option1click(); // "efficiency"
    void option2click(); // "no efficiency"
    void columncalc();
    // "&Exit": the parameters typed (storewindow; not the feed
    // concentration and K, nor what the window's runs of the column left)
    // and the name; nothing, and false, while refusal() refuses.
    bool exit();
    // Why Exit would store nothing: the unit deleted or given another type
    // since the window opened (gone()), or the first number box whose text
    // is not a number or whose number lies out of the range of its unit
    // field, named by its caption; empty when there is none. Such a box
    // changes nothing, and while one is refused no result shows.
    std::string refusal() const;
    // The unit deleted or given another type since the window opened;
    // empty while it stands.
    std::string gone() const;
    // Boxes 12 (the feed) and 13 (K) are the window's own and not kept.
    static bool keptbox(int i) { return hasbox(i) && i != 1 && i != 12 && i != 13; }

    int unit() const { return unit_; }
    // The form's own working list (its unit's parameters as it keeps them).
    const WindowList& worklist() const { return ownlist_; }
    static bool hasbox(int i) { return i == 1 || (i >= 3 && i <= 13) || i == 19; }
    // The box of K at the column temperature, which the window fills.
    static constexpr int kBox = 13;
    // The caption beside number box i (3 to 13 and 19); empty for others.
    static const char* boxcaption(int i);

    // StripperReadout
    bool efficiencyselected() const override { return option1; }
    std::string trayratiocaption() const override { return label20; }

    // What the note under the yellow boxes says.
    static constexpr const char* trialNote =
        "values in yellow are a trial in this window, not used by Update: it takes the feed from the units upstream";

    // What the window shows.
    std::string caption = "Continuous Steam Stripper";
    std::array<std::string, boxes> text1{};
    bool option1 = false, option2 = false, option3 = false;
    std::string label4, label6, label10, label11, label13, label14, label15, label20, label21, label22, label23,
        label27, label28, label31, label32, label35;
    std::array<std::string, 11> label16{};
    bool label16visible = true;
    // The window's help line: why no results show, and what the model and
    // the estimates had to say while the window ran them (never a message
    // box: the keys typed after it would be lost).
    std::string helpline;
    // Why the feed is 0: the unit was not calculated for the project as it
    // stood when the window opened (empty when it was), naming it by the
    // number it holds now. Then no figure that follows from an inflow is
    // shown (the unit has received none): the column's, treated and
    // condensate figures show only for a feed typed in box 12, a trial, and
    // the vent flows stay blank.
    std::string calculated() const { return notcalculatedline(session_, held_, unit_, fromresults_); }

    // The number follows the unit the window was opened on (and the caption
    // with it), wherever renumbering or closing the gaps put it.
    void follow();
private:
    // Keeps the messages of a run for the help line.
    struct Notes : platform::MessageBoxes {
        std::vector<std::string> texts;
        platform::Answer show(const platform::MessageRequest& r) override {
            texts.push_back(r.text);
            return platform::defaultAnswer(r);
        }
    };
    // The session's engine with its messages going to `notes_`.
    Engine engine();
    // Blank result labels.
    void noresults();
    // Element i of the form's own list (in the shared list's place while an
    // OwnList of the form lives: every caller holds one).
    double& element(int i) { return session_.calc.parmlist[static_cast<std::size_t>(i)]; }
    std::optional<double> box(int i) const;
    // Box i's number; the element's value while the box holds none.
    double boxvalue(int i);
    // Box i shows `text`, the window's own figure.
    void show(int i, std::string text);

    Session& session_;
    int unit_;
    StripperProcedures procs_;
    bool loaded_ = false; // the flag: box changes run the calculation
    WindowList ownlist_;
    Notes notes_;
    // The unit the window was opened on, followed to whatever number it
    // holds (unit_) at each of the window's events.
    HeldUnit held_;
    // The feed is the calculation's (startingresults).
    bool fromresults_ = true;
    std::array<std::string, boxes> own_{};    // the window's own last figure in each box
    bool option1atload_ = false;
};

} // namespace tarven::unitinput
