#pragma once
// Estimates that cannot be trusted, and why: a property that the estimation
// chain took from UNIFAC where the general engine pairs two of the mixture's
// main groups without a real parameter, or a boiling point whose group sum
// lacks a group's constants (left missing, or made without that group), and
// every estimate the chain derived from such a value. The chain keeps the
// number (callers rely on a value) and hands over these flags; the property
// report, the estimation report lines and the short remark show them.

#include "core/compoundrec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The record fields the chain fills and may flag.
enum class Estimate : int { bp, vp, antoine, hl, k100, logkow, k1, solubility };
inline constexpr int kEstimateKinds = 8;

// The name of the property in report lines ("Henry's law") and its short
// form in remarks ("HL").
std::string_view estimatename(Estimate e);
std::string_view estimateshort(Estimate e);

// The value of the field in a record (Antoine: its B).
float estimatevalue(const compoundrec& compound, Estimate e);

struct EstimateFlag {
    Estimate property = Estimate::bp;
    // What the record received: a value resting on the reason, or 0 when
    // the property was left missing because of it.
    float value = 0.0f;
    // A short text: "no UNIFAC parameters for CL-(C=C) with H2O", "group S
    // without Bp constants".
    std::string reason;

    bool operator==(const EstimateFlag&) const = default;
};

// The flags of one compound, with the properties the chain set out to
// estimate in the run that made them.
struct EstimateFlags {
    std::int16_t number = 0;
    std::string name;
    std::vector<EstimateFlag> flags;
    // The properties that were missing when their step came (estimated or
    // left missing): the flags of a later run replace an earlier run's
    // flags of these and keep the others.
    std::array<bool, kEstimateKinds> attempted{};

    bool any() const { return !flags.empty(); }
    bool flagged(Estimate e) const;
    // The number of flagged properties.
    int count() const;
    // The reasons of one property, in the order they were found.
    std::vector<std::string> reasons(Estimate e) const;
    // The remark of the short note: " UNRELIABLE HL,K100: no UNIFAC
    // parameters for CL-(C=C) with H2O." for each reason, the properties resting on
    // it joined by commas; empty without flags.
    std::string remark() const;
    // Report lines for one property: "      unreliable estimate: " + reason,
    // or for a property left missing "      not estimated: " + reason.
    std::vector<std::string> lines(Estimate e, std::string_view indent) const;
};

// The flags of every compound the chain has estimated since the program
// started (a session keeps one). Nothing of it is saved with a project.
class EstimateFlagBook {
public:
    // Takes a chain run's flags for the compound of their number and name:
    // they replace the recorded flags of the properties that run attempted.
    void record(const EstimateFlags& flags);
    // The recorded flags that still describe `compound`: same number and
    // name, and the flagged value still stored in the record.
    EstimateFlags current(const compoundrec& compound) const;
    void clear() { entries_.clear(); }

private:
    std::vector<EstimateFlags> entries_;
};

} // namespace tarven
