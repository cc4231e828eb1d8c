#pragma once
// The estimation chain that fills the missing properties of the current
// compound in one fixed order (each step using what the earlier ones gave),
// its twin that names its estimates in a short note, the compound property
// report that lists the compound's properties at one temperature, the look-up
// of one property by a column number, and the tray-efficiency factor of a
// steam stripper.
//
// A property stored as exactly 0 is missing (a K at 100 C of 25.0 as well);
// a stored value is never replaced, except K1 while the UNIFAC biorate
// correlation is switched on for a compound with a group code.

#include "core/compoundrec.h"
#include "core/project.h"
#include "estimation/estimation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarven {

// The main window's menu item "UNIFAC biorate correlation": while it carries
// its check mark, the chain takes K1 from the compound's UNIFAC groups.
class BiorateCorrelationItem {
public:
    virtual ~BiorateCorrelationItem() = default;
    virtual bool checked() const = 0;
};

// What the property look-up reads of the steam stripper window: whether its
// "efficiency" option is selected, and the caption of its tray V/L label
// (a number at its start).
class StripperReadout {
public:
    virtual ~StripperReadout() = default;
    virtual bool efficiencyselected() const = 0;
    virtual std::string trayratiocaption() const = 0;
};

// The windows above that the chain and the look-up read, each one while it
// is open. Without the main window the check mark is off; without the
// stripper window its option is not selected and its caption holds no number.
struct EstimationWindows {
    const BiorateCorrelationItem* biorate = nullptr;
    const StripperReadout* stripper = nullptr;
};

// The two tables that the property look-up reads by project-compound
// position: a collection fraction per position (0 to 401) and a record of
// seven fractions per position (0 to 300; value k at element k - 1, of
// which 1 "fe water", 2 "fb water", 4 "fe coll." and 5 "fe CWT" are read).
// No calculation fills them; an entry holds a number or is unset.
struct FractionTables {
    static constexpr int lastCollection = 401;
    static constexpr int lastFraction = 300;
    std::array<std::optional<float>, lastCollection + 1> collection{};
    std::array<std::array<std::optional<float>, 7>, lastFraction + 1> fractions{};
};

// The state of the compound windows that the chain and the report share: the
// estimation-report switch, the Henry's-law reference the compound editor
// shows, the windows to read and the look-up tables. A Session owns one.
struct CompoundEstimateState {
    // 1 while a compound report wants the chain's explanatory lines.
    std::int16_t estimatereport = 0;
    // The Henry's-law reference chosen in the compound editing window (0 to
    // 255); the property report sets it to the reference of its compound.
    std::int16_t refchoice = 0;
    EstimationWindows windows;
    FractionTables tables;
    // The flags of the unreliable estimates the chain made for each compound.
    EstimateFlagBook flagbook;
};

// 1 when the compound has a usable UNIFAC group code: the first character of
// code1 is a digit 1 to 9 and code1 without trailing blanks is longer than 4
// characters (a code of ten or more groups, ":" or ";", counts as none).
std::int16_t unifaccodeflag(const compoundrec& compound);

// Fills every missing property of ctx.curcompound: class defaults, the
// identities between vapour pressure, solubility and Henry's law, the UNIFAC
// group estimates, the boiling point, the Antoine constants and the
// diffusivity correlations. hascode receives the code flag. The class
// default record is record `compoundclass` of the class-defaults file.
// Explanatory lines go into ctx.report while ctx.estimatereport is 1 (with
// printdetails raised around the boiling-point and vapour-pressure
// derivations). Work-list entry 146 becomes 0; the boiling-point vapour
// pressure is evaluated at work-list entry 40. The completed record is
// copied into project.compounds[editslot] for an editslot of 1 to 200.
void autoprops(EstimationContext& ctx, Project& project, std::int16_t editslot, const EstimationWindows& windows,
               std::int16_t& hascode);

// The same chain with a few differences (the second boiling-point method,
// the group-constant vapour pressure, K1 from log Kow at most 6, no copy, no
// lines but the Kmax one) that returns in `note` (emptied first) the short
// texts of the estimates it made, in the order of the chain.
void autopropsnote(EstimationContext& ctx, const EstimationWindows& windows, std::int16_t& hascode,
                   std::string& note);

// Appends the property report of ctx.curcompound at T (C) to ctx.report and
// closes its page: the stored data, the properties at T, the UNIFAC activity
// coefficients and solubilities at 25 C and at T, and the estimated gas
// diffusivity and vapour pressure where they differ from those in use. With
// ctx.estimatereport 1 the chain runs first (mixture entry 1 := editslot).
// The line captions are records 175 to 185 of the parameter database, read
// at every call. refchoice receives the compound's Henry's-law reference.
void propreport(EstimationContext& ctx, Project& project, std::int16_t editslot, const EstimationWindows& windows,
                std::int16_t& refchoice, double T);

// One property of ctx.curcompound as a short text with its label, chosen by
// column 1 to 32 (30 writes nothing): label and value receive the texts; any
// other column leaves both as the caller had them. Columns 26 to 29 are
// evaluated at T (C); 15 and 20 to 23 read the tables at `index` (an unset
// entry or a position outside a table gives the empty value).
void propbycolumn(EstimationContext& ctx, const Project& project, const EstimationWindows& windows,
                  const FractionTables& tables, double T, int column, int index, std::string& value,
                  std::string& label);

// The tray efficiency of a stripper column, interpolated in a nine-point
// table at K100 / 0.25, K100 the compound's K at 100 C (y/x): 1 at 0, 0.3
// from 10 on.
float trayefficiency(float k100);

// result := trays x the tray efficiency at the compound record's K at 100 C.
// trays is not changed.
void tablefactor(const compoundrec& compound, float& result, const float& trays);

// The compound's K at 100 C (y/x) as the estimation chain completes a record
// that lacks one (the waste report and the compound reports complete their
// records so): the record's own where it holds one, else the chain's
// estimate, worked out on copies of the record and of the work list with a
// mixture of its own, without a report line or a message. 0 where the chain
// gives none.
float k100estimate(const compoundrec& compound, const Databases& databases, const PropWorkList& worklist);

// The fraction of the compound that the volatile-organics test method
// measures, from its molecular weight M alone, as text: "NO MWT" for M = 0,
// "0.999" below 100, falling linearly to 0.15 at 150 and to 0 at 450
// (written with the mask "#.####"), "0.000" from 450 on.
std::string CORR25D(const compoundrec& compound);

// The fraction test method 25D measures from the structure: R x F / 100,
// R the recovery (percent) of the purge and F the method's response factor
// (the carbon counted as methane, 16/12 of its mass, plus the chlorine).
// Above 1 the method reads more than the compound's mass, which is no
// fraction: nothing then.
std::optional<double> fm25dfraction(double percent, double factor);
// What a report writes in place of a fm25D above 1, and the footnote that
// says why.
inline constexpr std::string_view kFm25dOver = "n/a >1";
inline constexpr std::string_view kFm25dOverNote =
    "n/a >1 fm25D above 1, no fraction: Method 25D reads the carbon as methane (16/12 of its mass).";

} // namespace tarven
