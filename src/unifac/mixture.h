// UNIFAC mixtures and the activity-coefficient engines.
//
// A calculation owns one UnifacMixture. It holds the mixture tables (the
// component list, the group rows of the components, the distinct groups of the
// mixture, the mole fractions and the activity coefficients) and the working
// state of the engines, and reads the group data (UnifacTables) through a const
// reference, so that several mixtures can be evaluated on separate threads
// over one set of group data.
//
// Calling protocol: write component identifiers into mixcomponents from entry
// 1 up, ended by 0; call setmixture; write mixfractions; call unifacgamma with
// a temperature in degrees C and the component count; read mixgamma. A
// compound alone in water goes through unifacaqueous with its mole fraction.
// Every such calculation overwrites the mixture tables.
//
// An activity coefficient of 0 in mixgamma means "no result": every early
// return of an engine (too cold, a negative group, a component without groups,
// a mixture beyond the table limits, an undefined coefficient) leaves 0 in
// mixgamma 1 to 35.
#pragma once

#include "core/compoundrec.h"
#include "platform/platform.h"
#include "properties/compounddb.h"
#include "properties/groupcode.h"
#include "unifac/groupdata.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarven::unifac {

inline constexpr int kMaxComponents = 35;      // mixture components 1 to 35
inline constexpr int kComponentListSlots = 37; // mixcomponents 0 to 36
inline constexpr int kMaxMixGroups = 35;       // distinct groups the general engine takes
inline constexpr int kMaxAqueousGroups = 15;   // distinct groups the aqueous engine takes
inline constexpr int kComponentNameWidth = 40;

inline constexpr int kWaterGroup = 17;
inline constexpr int kAlcoholGroup = 15;
inline constexpr int kChainGroup = 2;       // CH2, counted by the chain-length correction
inline constexpr int kEsterGroup = 23;
inline constexpr int kAcidGroup = 43;
inline constexpr int kAliasedGroup = 98;    // taken as group 86 by the general engine
inline constexpr int kAliasTarget = 86;

// Component identifiers of the built-in reference solvents.
enum Solvent : int {
    kSolventWater = -1,
    kSolventOctanol = -2,
    kSolventWaterGlycol = -3,
    kSolventCellWall = -4,
    kSolventPeg400 = -5,
    kSolventOrganicCarbon = -6,
    kOilReference = -8,
};

// Whether the component identifier -record names compound database record
// `record`: not for records 1 to 6 and 8, whose identifiers are the built-in
// solvents and the oil reference, nor beyond what a 16-bit identifier holds.
constexpr bool namesDatabaseRecord(long record) {
    return record > -kSolventOrganicCarbon && record != -kOilReference && record <= 32768;
}

// One mixture component.
struct mixcomprec {
    std::string name = std::string(kComponentNameWidth, ' '); // 40 characters
    std::int16_t groupcount = 0; // number of groups of the component's code
    std::int16_t reserved = 0;   // set to 0 when the code is decoded; not read
    float mw = 0;                // molecular weight, g/mol
    float antoinea = 0;          // Antoine constants of the compound record;
    float antoineb = 0;          // 0 for the built-in solvents
    float antoinec = 0;
};

// A built-in reference solvent: identifier, name, molecular weight and the
// 13-character group code stored in the first group-code field.
struct BuiltinSolvent {
    int identifier;
    const char* name;
    float mw;
    const char* code;
};
// The six built-in solvents, identifiers -1 to -6 in order.
std::span<const BuiltinSolvent> builtinSolvents();

// 98 becomes 86 in the caller's variable; any other number stays.
void groupalias(int& group);

// The aqueous interaction parameter (kelvin) of group i with group j, both
// 0 to 115: for water with a group above 101 the group's aqwater; otherwise
// column j of group i's aqueous row when j is 101 or less, else the column of
// group j's main group. Group numbers outside 0 to 115 give 0.
float aqueousparam(const UnifacTables& tables, int i, int j);

// The text and box of the message shown for a component without groups.
platform::MessageRequest missingCodeMessage(const std::string& name);

class UnifacMixture {
public:
    explicit UnifacMixture(const UnifacTables& tables) : tables_(tables) {}
    // A copy works on the same tables; it is made only on purpose (a
    // calculation handed to another thread), never by passing one by value.
    explicit UnifacMixture(const UnifacMixture&) = default;
    UnifacMixture& operator=(const UnifacMixture&) = delete;

    const UnifacTables& tables() const { return tables_; }

    // --- mixture tables ---------------------------------------------------
    // Component identifiers from entry 1, ended by the first 0; entry 0
    // receives the component count. 0 or above: the current compound; -1 to
    // -6: the built-in solvents; -8: the oil reference (database record 763);
    // -7 and -9 or below: the compound database record of that number.
    std::array<std::int16_t, kComponentListSlots> mixcomponents{};
    std::int16_t mixcompcount = 0;
    // Group rows 0 to 35, slots 0 to 15 (see compcounts/compgroups). Row r
    // holds mixture component r; row 0 serves the single-compound estimates.
    std::array<GroupRow, kGroupRows> grouprows{};
    // Group numbers of the distinct groups of the mixture, entries 1 to
    // mixgroupcount (table 0 to 120).
    std::array<int, kGroupSlots> mixgroups{};
    std::int16_t mixgroupcount = 0;
    std::array<double, kMaxComponents + 1> mixfractions{}; // 1 to 35
    std::array<double, kMaxComponents + 1> mixgamma{};     // 1 to 35; 0 = no result
    // The group code in working form, as codefromrecord assembles it.
    std::string workcode;
    // The volume fraction of component 1 after an activity computation (the
    // program's work-list entry 56).
    double volumefraction1 = 0;
    // The project compound slot each mixture component stands for, entries 0
    // to 36; the estimates copy entry 1 to entry 2 when they enter the current
    // compound twice.
    std::array<std::int16_t, 37> mixcompoundindex{};

    // compcounts(s, r): how often the group of slot s occurs in row r.
    // compgroups(s, r): the group number of slot s, which setmixture replaces
    // by the group's position in mixgroups. Slots 0 to 15, rows 0 to 35.
    std::int16_t& compcounts(int slot, int row) { return grouprows.at(row).counts.at(slot); }
    std::int16_t& compgroups(int slot, int row) { return grouprows.at(row).groups.at(slot); }
    std::int16_t compcounts(int slot, int row) const { return grouprows.at(row).counts.at(slot); }
    std::int16_t compgroups(int slot, int row) const { return grouprows.at(row).groups.at(slot); }

    // --- building a mixture -----------------------------------------------
    // Builds the mixture of the component list: clears rows 1 to 35, counts
    // the components up to the first 0 of entries 1 to 36 (none: the count
    // stays as it was), loads each component into its row and record, and
    // numbers the distinct groups in order of first appearance. Components
    // beyond row 35 or beyond the end of `components` are not loaded (the
    // count still says how many were listed, and the engine refuses it).
    void setmixture(std::span<mixcomprec> components, const compoundrec& curcompound,
                    const CompoundDatabases& databases);

    // Numbers the distinct groups of rows 1 to `loaded` (as loaded by
    // addcomponent) in order of first appearance: fills mixgroups and
    // mixgroupcount and replaces each row's group numbers by their positions.
    // The last step of setmixture, for callers that load the rows themselves.
    void numbergroups(std::span<const mixcomprec> components, int loaded);

    // Loads one component into component record `row` and group row `row`.
    // The database is only read for identifiers -7, -8 and -9 or below; a
    // record that cannot be read is the blank record. Returns false, changing
    // nothing, when row lies outside 0 to 35 or outside `components`.
    bool addcomponent(int identifier, std::span<mixcomprec> components, int row, const compoundrec& curcompound,
                      const CompoundDatabases& databases);

    // --- engines ----------------------------------------------------------
    // The general engine. Clamps fractions 1 to 35 (above 1 becomes 1, below
    // 0 becomes 1e-25), rewrites group 98 of mixgroups as 86, and writes
    // mixgamma 1 to compcount and volumefraction1. Returns false with mixgamma
    // 1 to 35 set to 0 when T (C + 273.16) is below 200, a mixture group is
    // negative or beyond the fragment records, a component has no groups
    // (after the "UNIFAC code missing" box), compcount or groupcount lie
    // beyond 35 or beyond the tables passed, or a coefficient comes out
    // undefined (not a number, or 0).
    bool unifacgamma(double temperature, int groupcount, std::span<double> fractions, int compcount,
                     std::span<const mixcomprec> components, platform::MessageBoxes& messages);
    // The same with mixgroupcount and mixfractions.
    bool unifacgamma(double temperature, int compcount, std::span<const mixcomprec> components,
                     platform::MessageBoxes& messages) {
        return unifacgamma(temperature, mixgroupcount, mixfractions, compcount, components, messages);
    }

    // The aqueous engine: the current compound at mole fraction x in water.
    // Sets up the two-component mixture (water is component 1, the compound
    // component 2) and writes mixgamma 1 and 2 and volumefraction1. A compound
    // whose number is 0 gets 0 and nothing is computed; the other early
    // returns, and an undefined coefficient, are those of unifacgamma and
    // also leave 0.
    bool unifacaqueous(double temperature, const compoundrec& curcompound, double x,
                       platform::MessageBoxes& messages);
    // The component records of the aqueous engine's last mixture (slots 1, 2).
    const std::array<mixcomprec, 3>& aqueouscomponents() const { return aqueousComponents_; }

    // The interaction factor psi(i, j) of mixture groups i and j (1 to the
    // group count) of the last computation that got that far.
    double psi(int i, int j) const { return psi_.at(i).at(j); }

    // The pairs of the mixture's groups (mixgroups 1 to mixgroupcount) that
    // the engines pair without a real parameter (missingpairs; the aqueous
    // rows hold the main-group parameters, so the aqueous engine lacks the
    // same pairs).
    std::vector<MissingPair> missingpairs() const;
    // Those pairs as the reports say them, one text a pair ("no UNIFAC
    // parameters for CL-(C=C) with H2O"): what every estimate from this
    // mixture rests on without data.
    std::vector<std::string> missingpairnotes() const;
    // The same texts joined by "; " (empty when every pair has its data).
    std::string missingpairnote() const;

private:
    struct ExtraTerms;
    bool loadComponent(int identifier, std::span<mixcomprec> components, int row, const compoundrec& curcompound,
                       const CompoundDatabases* databases);
    void clearResults();
    bool solve(int groupcount, std::span<const double> x, int compcount,
               std::span<const mixcomprec> components, bool aqueous, const std::string* messageName,
               platform::MessageBoxes& messages, ExtraTerms* extra);

    const UnifacTables& tables_;
    std::array<mixcomprec, 3> aqueousComponents_{};

    // Working state of one computation (fixed arrays, no allocation).
    static constexpr int kWork = kMaxMixGroups + 1;
    static constexpr int kSlots = kCodeSlots + 1;
    std::array<std::array<double, kWork>, kWork> psi_{};
    std::array<double, kMaxMixGroups + 3> area_{};                   // accumulators 0 to 37
    std::array<double, kWork> theta_{};                              // area fraction of mixture group m
    std::array<double, kWork> groupSum_{};                           // S_k
    std::array<double, kWork> groupTerm_{};                          // G_i
    std::array<float, kMaxComponents + 1> r_{}, q_{}, l_{};
    std::array<std::array<double, kSlots>, kMaxComponents + 1> slotTheta_{};
    std::array<double, kMaxComponents + 1> lnGamma_{};
};

} // namespace tarven::unifac
