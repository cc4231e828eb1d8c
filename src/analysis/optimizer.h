// The optimization window's logic: eighteen variables (the current
// compound's Henry's law constant and biorates, settings of the biological
// units, of the general settings and of waste 1) fitted by a random-step
// search to measured exit concentrations at up to twelve units, the
// settings record kept as unit element 401 and the edit-set files (.mes).
//
// The window's boxes and labels live in OptimizeForm as texts; the window
// shows them and hands back what the user types. Everything here works on
// the shared project records directly; the network calculation is reached
// through a function so that the search can run on a stub.
#pragma once

#include "core/numtext.h"
#include "core/project.h"
#include "engine/calc.h"
#include "platform/platform.h"
#include "unifac/groupdata.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven::analysis {

inline constexpr int optimizeVariableCount = 18; // Text1(0) to Text1(17)
inline constexpr int searchedVariables = 15;     // the search varies 0 to 14
inline constexpr int targetRowCount = 12;        // Text3(0) to Text3(11)
inline constexpr double henryFactor = henryRatioPerAtm; // atm-m3/mol to y/x

// The captions of the variables' labels: Label2, Label3, Label4, Label6 and
// Label8(0) to Label8(13).
extern const std::array<const char*, optimizeVariableCount> variableCaptions;

inline constexpr double absoluteZeroC = 273.16;  // the models' absolute temperature is C + this
inline constexpr double largestSetValue = 1e30;  // an edit-set value a box can show (fmtnum writes "error" beyond)

// Why `v` cannot be variable k (0 to 17) of the window, typed or restored
// from the settings record: empty when it may be applied and stored. Every
// variable goes into a single-precision field, so it is a finite number
// within single precision; the compound's Henry's law constant, Kmax and K1
// (0 to 2), the area of agitators (3) and the half-saturation concentration
// (13) are not negative, the Henry's law constant (0, y/x) divided by
// henryFactor lies within the range of a Henry's law constant
// (FieldRange::HenryConstant), the fraction agitated (8) lies within 0 to 1 (a
// typed value above 1 is taken as 1 when applied), the temperature (10) lies
// above absolute zero, and the dissolved solids of waste 1 (14) are a
// concentration as wastetargetproblem takes. The values the unit variables
// give each target unit are further checked against the unit's own ranges
// (unitfieldrange).
std::string variableproblem(int k, double v);
// The most passes a search runs: far more than a fit needs (the step is
// halved for the last time at pass 60), and few enough that a run ends
// (every pass calculates the network up to 165 times).
inline constexpr double largestPassCount = 10000;
// Why `v` cannot be the number of passes of a search: empty when it may:
// a whole number from 1 to largestPassCount.
std::string passesproblem(double v);

// Why `v` cannot be the dissolved solids (ppm) that a "W" row of the
// dissolved-organics mode or variable 14 writes into a waste: empty when it
// may: the range of a waste's dissolved solids (wastefieldrange), as a load
// checks it.
std::string wastetargetproblem(double v);

// The unit a row's unit text names, read whole as a count: 1 to maxUnits;
// 0 for a blank row, 0, a number outside the unit array, a waste row ("W"
// first) or a text that is no whole number, which the window refuses by
// the row's caption (Optimizer::boxproblems) before anything is applied,
// run or stored.
int rowtextunit(std::string_view text);

// How a target row is refreshed.
enum class RowMode { None, Concentration, DissolvedOrganics };

// The window's texts and ticks.
struct OptimizeForm {
    std::string label1 = "Compound name";
    std::array<std::string, optimizeVariableCount> text1; // variables
    std::array<bool, optimizeVariableCount> check1{};      // "use in the optimization"
    std::array<std::string, targetRowCount> text3;         // unit number (or "W" and a waste)
    std::array<std::string, targetRowCount> text2;         // measured exit concentration, ppmw
    std::array<std::string, targetRowCount> text5;         // recycle factor
    std::array<std::string, targetRowCount> label5;        // unit name and prediction
    std::array<std::string, targetRowCount> label9;        // removal and biomass figures
    std::string text4 = ".04";  // step fraction
    std::string text6 = "100";  // passes
    bool ratio = true;          // objective form: "ratio" (else "difference")
    RowMode mode = RowMode::Concentration;
    std::string label7;         // results line
    std::string label10 = "Label10";
    // The variable the search is trying (shown light green); -1 none.
    int trying = -1;

    // The text a target box shows until a target is typed (it reads as 0).
    static constexpr const char* targetCaption = "Text2";
    // The text a recycle box shows until a factor is typed (it reads as 0).
    static constexpr const char* recycleCaption = "Text5";

    // The window's default texts.
    static OptimizeForm defaults();
};

// The fields of the settings record (unit element 401) by what they hold;
// R is unitrec or const unitrec.
template <class R>
class OptimizeSettings {
public:
    explicit OptimizeSettings(R& r) : r_(r) {}
    auto& name() const { return r_.name; }
    auto& type() const { return r_.type; }
    auto& rowUnit(int row) const { return r_.*rowUnitFields[static_cast<std::size_t>(row)]; }
    auto& rowTarget(int row) const { return r_.*rowTargetFields[static_cast<std::size_t>(row)]; }
    auto& compoundIndex() const { return r_.startunit; }
    auto& henry() const { return r_.csecth; } // atm-m3/mol
    auto& kmax() const { return r_.csectl; }
    auto& k1() const { return r_.depth; }
    // Variables 3 to 8.
    auto& variable(int k) const { return r_.*variableFields[static_cast<std::size_t>(k - 3)]; }
    // Recycle slots 0 to 2: the factor and the row (1 to 12, 0 = none).
    auto& recycleFactor(int slot) const { return r_.*recycleFactorFields[static_cast<std::size_t>(slot)]; }
    auto& recycleRow(int slot) const { return r_.*recycleRowFields[static_cast<std::size_t>(slot)]; }

    static constexpr std::array<std::int16_t unitrec::*, targetRowCount> rowUnitFields = {
        &unitrec::xstart, &unitrec::xend,  &unitrec::yend,   &unitrec::ystart, &unitrec::sheet, &unitrec::split1,
        &unitrec::split2, &unitrec::endunit, &unitrec::divert, &unitrec::waste, &unitrec::waste2, &unitrec::waste3};
    static constexpr std::array<float unitrec::*, targetRowCount> rowTargetFields = {
        &unitrec::slope, &unitrec::solids, &unitrec::leng, &unitrec::rsv6, &unitrec::dp,   &unitrec::dissol,
        &unitrec::oil,   &unitrec::rsv1,   &unitrec::rsv2, &unitrec::rsv3, &unitrec::rsv4, &unitrec::rsv5};
    static constexpr std::array<float unitrec::*, 6> variableFields = {
        &unitrec::cmarea, &unitrec::cmdrop, &unitrec::rad, &unitrec::vent, &unitrec::sludge, &unitrec::pH};
    static constexpr std::array<float unitrec::*, 3> recycleFactorFields = {&unitrec::uvent, &unitrec::twastef,
                                                                           &unitrec::fra};
    static constexpr std::array<std::int16_t unitrec::*, 3> recycleRowFields = {&unitrec::height, &unitrec::openo,
                                                                              &unitrec::open};

private:
    R& r_;
};

// One record of an edit set: 11 bytes, little-endian, packed.
struct mesrec {
    static constexpr std::size_t recordLength = 11;
    static constexpr int count = 30;
    std::int16_t unit = 0;
    float value = 0;
    float second = 0;
    std::uint8_t tick = 0;
    bool operator==(const mesrec&) const = default;
};
using EditSet = std::array<mesrec, mesrec::count>; // records 1 to 30 in elements 0 to 29

Bytes packeditset(const EditSet& set);
// Records beyond the end of a short file read as zeros.
EditSet unpackeditset(std::span<const std::uint8_t> bytes);
// Why `v` cannot be a value of an edit set (a row's target or recycle
// factor, or, with `variable`, a variable's value), as "Load set" reads it
// and "Save set" writes it: empty when it may be: a finite number single
// precision holds, within 1e30 either way as single precision holds that
// end (1e30 itself is held as 1.00000002e30, and is taken); a variable's,
// which its box shows through fmtnum, above -1e30 (fmtnum writes "error"
// there).
std::string setvalueproblem(double v, bool variable);
// The records of a set that no box can take, one line each naming the
// record (1 to 30) and its field ("record 4, target of row 3: value nan is
// not a finite number"): a unit number below 0, a value setvalueproblem
// refuses, a tick that is neither 0 nor 1, an objective form that is not
// finite. Empty for a sound set.
std::vector<std::string> editsetproblems(const EditSet& set);

// The number of project compounds: slots 1, 2, ... up to the first blank one.
int projectcompoundcount(const Project& project);

// What the optimizer works on.
struct OptimizeContext {
    Project& project;
    Calc& calc;
    const unifac::UnifacTables& tables;
    platform::Platform platform;
    // The whole network calculation for the selected compound.
    std::function<void()> calculate;
    // The folder the edit-set dialogs open in.
    std::string workfolder;
    // Called when texts of the form changed during long work (before each
    // turn the interface gets), so that the window shows them.
    std::function<void()> changed;
    // Called after the restore chose another compound for evaluation.
    std::function<void()> compoundchosen;
    // Called after the dissolved solids of waste n were written (a "W" row
    // or variable 14), so that the waste grid, the editing copy of the
    // wastes, shows the value and its read-back keeps it.
    std::function<void(int n)> wastewritten = nullptr;
};

class Optimizer {
public:
    explicit Optimizer(OptimizeContext context) : c_(std::move(context)) {}

    OptimizeForm form = OptimizeForm::defaults();

    // The unit a row names: 1 to 400, or 0 (no unit, a number outside the
    // unit array, or a waste row).
    int rowunit(int row) const;
    // The waste a "W" row names (the text after the first character), or
    // -1 for a row without a capital W.
    int rowwaste(int row) const;

    // The first flow diversion (type 47) that starts at `unit`: its number
    // in recycleunit (0 when none) and its split fraction in fraction
    // (unchanged when none).
    void findrecycle(int unit, int& recycleunit, float& fraction) const;

    // Which variables an operation may write.
    using VariableMask = std::array<bool, optimizeVariableCount>;
    // The ticked variables whose box is not empty.
    VariableMask tickedmask() const;
    // Every variable whose box is not empty (a click on a label).
    VariableMask filledmask() const;

    // Applies variable k (3 to 15) to every qualifying target row. A value
    // that variableproblem refuses, or an area or recycle value it would
    // give a unit that its field cannot hold, is not applied; the next
    // tellrefused names it.
    void setglobal(int k, const VariableMask& mask);
    // Applies variable k: 0 to 2 into the current and the selected project
    // compound, others through setglobal.
    void updated(int k, const VariableMask& mask);
    // The label clicks: 0 to 2 into the current compound only; 3 to 15
    // through setglobal.
    void labelclick(int k);
    // "Apply set": the ticked variables 0 to 14.
    void applyset();

    // The row refresh by the selected mode. `complete` is false while the
    // user is still typing the row's unit text: a waste row is applied only
    // once its text is complete.
    void refreshrow(int row, bool complete = true);
    // A change of a row's target (dissolved-organics mode only). `complete`
    // is false while the user is still typing it: a waste row's target is
    // written only once its text is complete, so that no part of a number
    // typed ("-" of "-5", "1e3" of "1e39") reaches the waste.
    void targetchange(int row, bool complete = true);

    double findobjective1() const;
    void showconcs(double objective);

    // "Evaluate", "Optimize" and "stop". A run ignores a second start.
    // Optimize first applies the ticked values the boxes show, as Evaluate
    // does, and does not start when one of them is refused; a try that a
    // target unit's range refuses is not taken. So the best objective it
    // reports is that of the values it leaves in the boxes and the project.
    void evaluate();
    void optimize();
    void stop();
    bool running() const { return running_; }
    // Another project took the place of the one the window works on: a run
    // stops at its next test, and from now on nothing of the window reaches
    // the project (no value applied or stored, no row or waste written, no
    // calculation run). The window closes.
    void projectreplaced();
    bool replaced() const { return replaced_; }

    // The settings record: "Update compound", "Update units", "erase" and
    // the restore when the window loads. "Update units" stores nothing
    // when a row box holds no one number (boxproblems) or variableproblem
    // refuses a variable: the record keeps what it held. The restore puts
    // no value variableproblem refuses into the boxes: the box keeps its
    // text.
    void updatecompound();
    void updateunits();
    void erase();
    void restore();

    // Shows, in one message, the values refused since the last call
    // (applying, storing or restoring them); nothing when there were none.
    void tellrefused();
    // True when the network cannot be calculated: the calculation has given
    // its message (as Update does) and label7 says what was not done.
    bool networkrefused(const char* what);

    // What the row boxes (unit, target, recycle factor) and, when `step`,
    // the step fraction hold that is no one number a single-precision field
    // holds: one refusal per box, naming its caption ("\"target of row 2\":
    // text \"12abc\" is not a number"); empty when every box is read whole.
    // A target or recycle box that still shows its caption reads as 0.
    // The target of a "W" row in the dissolved-organics mode, which
    // writewastetarget judges as the row writes it, only when `wastetargets`.
    std::vector<std::string> boxproblems(bool step = false, bool wastetargets = false) const;
    // Whether every row box is read whole; else the refusals are told,
    // with `what` ("nothing is printed").
    bool rowsread(const char* what);

    // The edit set of the boxes and back.
    EditSet editset() const;
    // Loads a set into the boxes; a set that editsetproblems finds damaged
    // is refused whole (every record it names in one message) and no box
    // changes.
    void loadeditset(const EditSet& set);
    // "Save set" and "Load set" with their dialogs and confirmations. The
    // save writes nothing while a box holds no number or one that
    // setvalueproblem refuses (each named, with what it holds), so that
    // every set saved loads again.
    void saveset();
    void loadset();

    // The window variables.
    std::array<double, targetRowCount + 1> predictedconc{};
    double biomassgenerated = 0;
    double sumbiodegraded = 0;

private:
    // The number of a box the entry points have read whole (boxproblems);
    // 0 for a blank box, one that shows its caption, or one holding no number.
    static double value(const std::string& text);
    // Refuses, for tellrefused, what boxproblems finds, with `what` ("it is
    // not evaluated"); true when every box is read whole.
    bool boxesread(const char* what, bool step = false, bool wastetargets = false);
    void evaluationstep();
    void applyrecycle(int row, int unit, const VariableMask& mask);
    void concentrationrow(int row);
    void organicsrow(int row, bool complete);
    // Writes the target of "W" row `row` into the dissolved solids of waste
    // n when wastetargetproblem takes it; else keeps the refusal. Returns
    // whether it was written; `said` receives what the row shows of it: the
    // value written and where, or the refusal and what the waste keeps.
    bool writewastetarget(int row, int n, std::string& said);
    void dissolvedwritten(int n);
    std::optional<EditSet> readset(const std::string& path);
    // Whether variableproblem takes `v` for variable k; else the refusal
    // ("... ; it is not " + `use`) is kept for tellrefused.
    bool accepted(int k, double v, const char* use = "applied");
    // Whether `v` fits the field `field` of unit u; else the refusal is kept.
    // The unit's own range for the field (unitfieldrange, the table of
    // every entry of a unit's values) decides; an agitated area is not
    // negative in any unit.
    bool fits(int u, const char* field, double v, int k);
    // The number in the box of variable k; none when the box holds anything
    // else ("nan", "inf", "abc"): the refusal is kept for tellrefused.
    std::optional<double> boxnumber(int k, const char* use = "applied");
    // The number of passes in its box; none when passesproblem refuses it
    // or the box holds no number: the refusal is kept for tellrefused.
    std::optional<int> passcount();
    void refuse(const std::string& text);

    OptimizeContext c_;
    std::vector<std::string> refused_;
    // The refused target text of each row, once told (until the row's target
    // is taken or an Evaluate ends).
    std::array<std::string, targetRowCount> refusedtargets_{};
    bool running_ = false;
    bool replaced_ = false;
};

} // namespace tarven::analysis
