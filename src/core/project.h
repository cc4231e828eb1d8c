// The open project: its units, unit templates, system description, wastes,
// compounds, unit comments and state flags. The project file set saves and
// loads exactly these records; every other subsystem reads and changes them in
// place through the Project it is handed.
#pragma once

#include "core/compoundrec.h"
#include "core/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarven {

// Numbering of the project arrays.
inline constexpr int maxUnits = 400;         // unit numbers 1..400
inline constexpr int optimizeElement = 401;  // units element that holds the optimization record
inline constexpr int lastTemplate = 50;      // unittemplates 0..50
inline constexpr int generalSettingsTemplate = 50;
inline constexpr int displaySettingsTemplate1 = 20;
inline constexpr int displaySettingsTemplate2 = 21;
inline constexpr int sheetCount = 7;         // sheets 1..7 keep their map settings in templates 1..7
inline constexpr int lastWaste = 100;        // wastes 0..100
inline constexpr int lastCommentSlot = 40;   // unitcomments / commentowners 0..40
inline constexpr int lastCompound = 400;     // compounds 0..400

// The unit types a unit record may carry: the types of the program (1 to 62),
// the fence (63), the treatment tank (171) that imported records carry, and
// 0, a free record.
constexpr bool isunittype(int t) { return (t >= 0 && t <= 63) || t == 171; }

// The map settings of one drawing sheet, held in the placement fields of unit
// template s (s = 1 to 7). Whole numbers; R is unitrec or const unitrec.
template <class R>
class SheetMapSettings {
public:
    explicit SheetMapSettings(R& r) : r_(r) {}
    // x of the sheet's top-left corner on the map: degrees, minutes, seconds.
    auto& xDegrees() const { return r_.xstart; }
    auto& xMinutes() const { return r_.xend; }
    auto& xSeconds() const { return r_.sheet; }
    // y of the top-left corner: degrees, minutes, seconds.
    auto& yDegrees() const { return r_.ystart; }
    auto& yMinutes() const { return r_.yend; }
    auto& ySeconds() const { return r_.endunit; }
    // Width and height of the sheet's initial screen, metres.
    auto& screenWidth() const { return r_.split1; }
    auto& screenHeight() const { return r_.split2; }
    // 1: "use exact distances on sheet for conduits."; 0: "do not rescale specified distances".
    auto& exactDistances() const { return r_.startunit; }
    R& record() const { return r_; }

private:
    R& r_;
};

// The project's general settings, held in unit template 50. Each accessor names
// the unitrec field that holds the setting. R is unitrec or const unitrec.
template <class R>
class GeneralSettings {
public:
    explicit GeneralSettings(R& r) : r_(r) {}
    auto& airflowNetworkValue() const { return r_.temp; }      // read by the collection air-flow network
    auto& modelOption() const { return r_.xstart; }            // 1 = on: aerated basin, impoundment, discharge pipe, livestock impoundment
    auto& routingPasses() const { return r_.ystart; }          // passes of the flow steps
    auto& aeratedBasinOption() const { return r_.yend; }       // aerated basin model, optimization window
    auto& unitInletOption() const { return r_.split1; }        // unit-inlet step, optimization window
    auto& agitatedSurfaceOption() const { return r_.split2; }  // agitated-surface correlation, aerator report (1 or 2)
    auto& systemPasses() const { return r_.waste; }            // passes of the per-compound system calculation
    auto& venttargetmode() const { return r_.waste2; }         // vent design mode of the air-flow network (1 or 2; other: 0); 0 in a new project
    auto& convergenceIterations() const { return r_.waste3; }  // iterations per call of the air-flow convergence
    auto& convergenceCalls() const { return r_.divert; }       // maximum calls of the air-flow convergence
    auto& relativeHumidity() const { return r_.oil; }          // %
    auto& airTemperature() const { return r_.solids; }         // degrees C
    auto& oilWaterPartitionMethod() const { return r_.openo; }
    auto& defaultSlope() const { return r_.slope; }            // partly full pipes
    auto& biomassValue() const { return r_.wflow; }            // biomass growth rate, optimization window
    auto& convergenceTolerance() const { return r_.csecth; }   // air-flow convergence
    auto& roughness() const { return r_.rsv3; }
    auto& wasteDropWindFraction() const { return r_.rsv4; }    // 0 means 0.5
    auto& windSpeed() const { return r_.dissol; }              // cm/s
    auto& stored() const { return r_.stat1; }                  // 1: stored; the defaults loader leaves them alone
    auto& sweepCode6() const { return r_.height; }             // general code 6 of the parameter sweep
    auto& convergenceInitialStep() const { return r_.pH; }     // air-flow convergence: first pressure step factor
    auto& convergenceIncrement() const { return r_.sludge; }   // air-flow convergence: pressure increment, g/cm2
    auto& ventFrictionFactor() const { return r_.fra; }        // friction factor f of vents and headspaces (air-flow network)
    R& record() const { return r_; }

private:
    R& r_;
};

struct Project {
    // units: element 0 is the blank unit copied over an element to clear it;
    // 1..unitcount are the units by number; element 401 is the optimization
    // record (present only while its trimmed name is "optimize").
    std::array<unitrec, optimizeElement + 1> units{};
    std::int16_t unitcount = 0; // highest unit number in use, 0..400

    // unittemplates: element 0 blank; t = 1..49 the default record of unit type
    // t; 1..7 also the sheets' map settings, 20 and 21 the display settings,
    // 50 the general settings.
    std::array<unitrec, lastTemplate + 1> unittemplates{};

    systemrec sysdesc{};

    // wastes: element 0 is the blank waste that clears the others (saved and
    // loaded with the rest); 1..100 are the columns of the waste grid.
    std::array<wasterec, lastWaste + 1> wastes{};
    std::int16_t wastecount = 0;

    // Comment slots 1..40: the comment text and the owning unit number (0: free).
    std::array<std::string, lastCommentSlot + 1> unitcomments{};
    std::array<std::int16_t, lastCommentSlot + 1> commentowners{};

    // The project compound list: element 0 is the blank compound copied over
    // an element to clear it; 1..n are the project compounds in list order.
    std::array<compoundrec, lastCompound + 1> compounds{};

    // State flags and names of the open project.
    std::uint8_t projectopen = 0;    // 1 once "New project" or a confirmed load ran
    std::string projectfile;         // file last chosen in the load or save dialog
    std::string projectname;         // loaded project's path without extension
    std::int16_t compoundchanged = 0; // 1 when the current compound or the data under it changed
    std::int16_t sumsvalid = 0;       // 2 while the per-compound system sums are current
    // What those sums were computed from: the records (projectimage) as the
    // calculations left them, and the compound list positions summed.
    std::vector<std::uint8_t> sumsimage;
    int sumscount = -1;
    std::int16_t needupdate = 0;      // 1: inputs changed since the last calculation
    std::string loadname;             // the file the next load takes without a dialog ...
    std::uint8_t loadbyname = 0;      // ... while this is 1 (the load sets it back to 0)
    // What projectimage gave when the project was last saved, loaded or
    // cleared; empty before any of them (the blank records of the start).
    std::vector<std::uint8_t> savedimage;
    int savedunits = 0; // the unit records savedimage holds (projectimageunits)
    // A record the calculation filled in where the user left it blank: what
    // it held before the first fill and what the last fill made of it. While
    // the record holds what was filled, the user's entry is what it held
    // before (projectimage, ImageOf::Entries).
    struct FilledRecord {
        bool filled = false;
        unitrec before, after;
    };
    std::array<FilledRecord, maxUnits + 1> filledunits{};
    std::array<FilledRecord, lastTemplate + 1> filledtemplates{};

    // True for a unit number 1..400 whose record has type 0, whatever its
    // other fields hold. Numbers outside 1..400 are never free.
    bool isFreeUnitNumber(int n) const;
    // True for a unit 1..400 in use (type not 0) whose end unit is its own number.
    bool isExit(int n) const;
    // True while element 401's name, without trailing blanks, is "optimize".
    bool hasOptimizeRecord() const;
    unitrec& optimizerec() { return units[optimizeElement]; }
    const unitrec& optimizerec() const { return units[optimizeElement]; }

    // Clear an element by copying the blank element 0 over it. Indexes out of
    // range (including 0 itself) throw std::out_of_range.
    void clearUnit(int n);      // 1..401
    // The calculation fills in unit n (1..400) or template t (1..50) with
    // `filled`: the defaults of a record whose parameters nobody stored.
    // What it fills is the calculation's, no entry of the user.
    void fillunit(int n, const unitrec& filled);
    void filltemplate(int t, const unitrec& filled);
    void clearTemplate(int t);  // 1..50
    void clearWaste(int n);     // 1..100
    // "unit 8 (industrial lateral)" in messages and notes; "unit 8" for a
    // unit without a name or a number outside the records.
    std::string unitcalled(int n) const;

    GeneralSettings<unitrec> generalSettings() { return GeneralSettings<unitrec>(unittemplates[generalSettingsTemplate]); }
    GeneralSettings<const unitrec> generalSettings() const {
        return GeneralSettings<const unitrec>(unittemplates[generalSettingsTemplate]);
    }
    // Sheet s = 1..7; other numbers throw std::out_of_range.
    SheetMapSettings<unitrec> sheetMap(int s);
    SheetMapSettings<const unitrec> sheetMap(int s) const;
    unitrec& displaySettings1() { return unittemplates[displaySettingsTemplate1]; }
    unitrec& displaySettings2() { return unittemplates[displaySettingsTemplate2]; }
    const unitrec& displaySettings1() const { return unittemplates[displaySettingsTemplate1]; }
    const unitrec& displaySettings2() const { return unittemplates[displaySettingsTemplate2]; }
};

} // namespace tarven
