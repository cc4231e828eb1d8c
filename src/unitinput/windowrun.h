// What a unit window's own runs of a model leave: the unit windows compute
// with the unit's figures to show them, but the project's records and the
// calculation's unit results are the project's, not the window's. A run
// lives in a WindowRun; when it ends, the records and results are as they
// were before it, and so is what the results hold (KeptResults; the
// window's own boxes, the working list's elements, stay as the window keeps
// them).
//
// The figures a window opens with are those of the last calculation while
// they are the project's (resultsfresh) and of the current compound;
// otherwise the window starts from no results and says so (notcalculated).
#pragma once

#include "engine/driver.h"
#include "engine/keptresults.h"
#include "engine/system.h"
#include "session/session.h"
#include "unitinput/heldunit.h"

#include <string>
#include <utility>
#include <vector>

namespace tarven::unitinput {

class WindowRun {
public:
    explicit WindowRun(Session& s) : kept_(s.project, s.calc, *s.calcwindow) {}

private:
    KeptResults kept_;
};

// A unit window's own working list. The calculation works through one
// working list (Calc::parmlist), which it loads unit by unit, with the unit
// it works on in Calc::currentunit and its scratch record in
// Calc::workunit; a window open beside it (modeless: an Update, a report or
// another unit's window may run between its events) keeps a list of its
// own, loaded for its unit when it opens. While the window handles an
// event, an OwnList puts the window's list in the place of the shared one,
// so that everything the window and the procedures it calls read and write
// is its own; when the outermost OwnList of the event ends, the window's
// list goes back to the window, and the shared list, current unit and
// scratch record are as they were.
class WindowList {
public:
    explicit WindowList(const Calc& c) : list_(c.parmlist) {}
    // Element i of the window's list, between its events.
    double element(int i) const { return list_.at(static_cast<std::size_t>(i)); }

private:
    friend class OwnList;
    std::vector<double> list_;
    int depth_ = 0;
    // What the shared state held when the outermost OwnList began.
    std::int16_t currentunit_ = 0;
    std::int16_t worktype_ = 0;
    unitrec workunit_{};
};

class OwnList {
public:
    OwnList(Session& s, WindowList& own) : c_(s.calc), own_(own) {
        if (own_.depth_++ > 0) return;
        std::swap(c_.parmlist, own_.list_);
        own_.currentunit_ = c_.currentunit;
        own_.worktype_ = c_.worktype;
        own_.workunit_ = c_.workunit;
    }
    ~OwnList() {
        if (--own_.depth_ > 0) return;
        std::swap(c_.parmlist, own_.list_);
        c_.currentunit = own_.currentunit_;
        c_.worktype = own_.worktype_;
        c_.workunit = own_.workunit_;
    }
    OwnList(const OwnList&) = delete;
    OwnList& operator=(const OwnList&) = delete;

private:
    Calc& c_;
    WindowList& own_;
};

// Whether the unit results are the project's and of the current compound.
inline bool calculatedresults(const Session& s) {
    return resultsfresh(s.project, s.calc) && s.calc.resultsof(s.calc.curcompound);
}

// What a window says in place of figures of no calculation of its unit.
inline std::string notcalculated(int unit) {
    return "Unit " + std::to_string(unit) +
           " is not calculated for the project as it stands: the figures of its inflow are 0 until Update.";
}

// Inside a WindowRun: the results a window opens with are cleared when they
// are not the project's; whether they are.
inline bool startingresults(Session& s) {
    if (calculatedresults(s)) return true;
    clearhead(s.calc);
    return false;
}

// The line a window shows while its figures are of no calculation
// (`fromresults` false), naming the unit by the number it holds now (the
// unit is found by `held` wherever renumbering put it; `number` when it is
// not found); empty while they are the project's results.
inline std::string notcalculatedline(const Session& s, const HeldUnit& held, int number, bool fromresults) {
    if (fromresults) return {};
    const int now = held.find(s.project);
    return notcalculated(now != 0 ? now : number);
}

} // namespace tarven::unitinput
