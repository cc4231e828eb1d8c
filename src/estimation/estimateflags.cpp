/*
 * Keeps track of which estimated properties of a compound are unreliable and why, and words this
 * for reports. Each flag ties a property to a reason and to the value the property had.
 * EstimateFlagBook merges the flags of successive runs by compound number and name, and hands back
 * for a compound only the flags whose value it still holds, so a property changed since then loses
 * its flag.
 */
#include "estimation/estimateflags.h"

#include <algorithm>

namespace tarven {

namespace {

// Both tables are indexed by the numeric value of Estimate, so their order must follow the
// enumerators.
constexpr std::array<std::string_view, kEstimateKinds> kNames = {
    "boiling point", "vapor pressure", "Antoine coefficients", "Henry's law", "K at 100 C", "log Kow",
    "K1",            "solubility"};
constexpr std::array<std::string_view, kEstimateKinds> kShort = {"Bp", "vp",    "Antoine", "HL",
                                                                  "K100", "logKow", "k1",     "sol"};

std::size_t at(Estimate e) { return static_cast<std::size_t>(e); }

} // namespace

std::string_view estimatename(Estimate e) { return kNames[at(e)]; }
std::string_view estimateshort(Estimate e) { return kShort[at(e)]; }

float estimatevalue(const compoundrec& c, Estimate e) {
    switch (e) {
    case Estimate::bp: return c.bp;
    case Estimate::vp: return c.vp25;
    // The B coefficient alone stands for the Antoine set: a change to another coefficient does not
    // make a flag on the set lapse.
    case Estimate::antoine: return c.antoineb;
    case Estimate::hl: return c.hl;
    case Estimate::k100: return c.k100;
    case Estimate::logkow: return c.logkow;
    case Estimate::k1: return c.k1;
    case Estimate::solubility: return c.solubility;
    }
    return 0.0f;
}

bool EstimateFlags::flagged(Estimate e) const {
    return std::any_of(flags.begin(), flags.end(), [&](const EstimateFlag& f) { return f.property == e; });
}

// Counts properties, not flags: two reasons against the same property add one.
int EstimateFlags::count() const {
    int n = 0;
    for (int k = 0; k < kEstimateKinds; ++k)
        if (flagged(static_cast<Estimate>(k))) ++n;
    return n;
}

std::vector<std::string> EstimateFlags::reasons(Estimate e) const {
    std::vector<std::string> out;
    for (const EstimateFlag& f : flags)
        if (f.property == e && std::find(out.begin(), out.end(), f.reason) == out.end()) out.push_back(f.reason);
    return out;
}

// Groups by reason, in the order the reasons first occur, and lists the properties in table order.
// Flags on the boiling point and the vapor pressure that share the reason "no data" give "
// UNRELIABLE Bp,vp: no data."; the leading blank lets the pieces follow one another.
std::string EstimateFlags::remark() const {
    std::vector<std::string> seen;
    std::string out;
    for (const EstimateFlag& f : flags) {
        if (std::find(seen.begin(), seen.end(), f.reason) != seen.end()) continue;
        seen.push_back(f.reason);
        std::string props;
        for (int k = 0; k < kEstimateKinds; ++k) {
            const auto e = static_cast<Estimate>(k);
            const auto r = reasons(e);
            if (std::find(r.begin(), r.end(), f.reason) == r.end()) continue;
            if (!props.empty()) props += ",";
            props += estimateshort(e);
        }
        out += " UNRELIABLE " + props + ": " + f.reason + ".";
    }
    return out;
}

std::vector<std::string> EstimateFlags::lines(Estimate e, std::string_view indent) const {
    std::vector<std::string> out;
    for (const EstimateFlag& f : flags) {
        if (f.property != e) continue;
        // A flagged value of 0 means that no estimate was made. Duplicates are judged on the
        // finished line, so one reason can appear under both wordings.
        const std::string line =
            std::string(indent) + (f.value == 0.0f ? "not estimated: " : "unreliable estimate: ") + f.reason;
        if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
    }
    return out;
}

// A new run replaces the old flags only for the properties it attempted. If the entry has flags on
// vp and hl and the run attempted vp without a flag, the vp flag goes and the hl flag stays. A
// compound not yet in the book is entered only when the run has something to report.
void EstimateFlagBook::record(const EstimateFlags& run) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EstimateFlags& e) {
        return e.number == run.number && e.name == run.name;
    });
    if (it == entries_.end()) {
        if (!run.any()) return;
        entries_.push_back(run);
        return;
    }
    std::vector<EstimateFlag> kept;
    for (const EstimateFlag& f : it->flags)
        if (!run.attempted[at(f.property)]) kept.push_back(f);
    kept.insert(kept.end(), run.flags.begin(), run.flags.end());
    it->flags = std::move(kept);
    for (int k = 0; k < kEstimateKinds; ++k)
        it->attempted[static_cast<std::size_t>(k)] = it->attempted[static_cast<std::size_t>(k)] || run.attempted[static_cast<std::size_t>(k)];
}

// The name is trimmed before the comparison, so the names recorded in the book must be trimmed the
// same way to match.
EstimateFlags EstimateFlagBook::current(const compoundrec& compound) const {
    EstimateFlags out;
    out.number = compound.number;
    out.name = trimmedName(compound);
    for (const EstimateFlags& e : entries_) {
        if (e.number != out.number || e.name != out.name) continue;
        // Exact float equality is intended: a flag recorded at 350 no longer applies once the
        // compound holds 360.
        for (const EstimateFlag& f : e.flags)
            if (estimatevalue(compound, f.property) == f.value) out.flags.push_back(f);
        out.attempted = e.attempted;
    }
    return out;
}

} // namespace tarven
