// The sentence under a unit's result lines that says where all that enters
// it goes, read back from a report as a reader adds it: the unit's parts of
// "Detailed unit calculations" and of its own report, the sentence's shares
// and loads, and the checks that they add up.
#pragma once

#include "support/reportlines.h"

#include "core/numtext.h"
#include "core/textutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing::sharenotes {

// A share as the reports print it (fmtnum: five significant digits, four
// in exponent form) is within this of its value.
constexpr double shareprint = 5e-6;
// A load (four significant digits) within this share of its value.
constexpr double loadprint = 5e-4;

// One unit's part of a report: its result lines and the note under them.
struct UnitPart {
    int unit = 0;
    std::vector<std::string> lines;
    std::string note; // the note's wrapped lines joined
};

inline bool startswith(const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; }

// The value of the result line `caption` (its caption from column 4, its
// value from column 45); NaN when the part has none.
inline double resultline(const UnitPart& p, const std::string& caption) {
    for (const std::string& l : p.lines)
        if (l.size() > 44 && std::string(trimends(l.substr(0, 44))) == caption) return leadingnumber(l.substr(44));
    return std::nan("");
}
// The number after `prefix` at the start of a line; NaN when none.
inline double linevalue(const UnitPart& p, const std::string& prefix) {
    for (const std::string& l : p.lines)
        if (startswith(l, prefix)) return leadingnumber(l.substr(prefix.size()));
    return std::nan("");
}

// The note of a part: the line that opens it and the indented lines it
// wraps onto.
inline std::string noteof(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startswith(lines[i], "The fractions above") && !startswith(lines[i], "All the compound")) continue;
        std::string text = lines[i];
        for (++i; i < lines.size() && startswith(lines[i], "  ") && !startswith(lines[i], "   "); ++i)
            text += " " + std::string(trimends(lines[i]));
        return text;
    }
    return {};
}

// The units' parts of "Detailed unit calculations", each from its heading.
inline std::vector<UnitPart> detailparts(const std::vector<std::string>& lines) {
    std::vector<UnitPart> parts;
    for (const std::string& l : lines) {
        if (startswith(l, "DETAILED CALCULATIONS at Unit")) {
            parts.push_back({static_cast<int>(leadingnumber(l.substr(29))), {}, {}});
            continue;
        }
        if (!parts.empty()) parts.back().lines.push_back(l);
    }
    for (UnitPart& p : parts) p.note = noteof(p.lines);
    return parts;
}

inline const std::string number = R"(([-0-9.]+(?:e[-+][0-9]+)?))";

// The sentence of all that enters, read back: what enters (in the water,
// in the gas and formed in the unit) and each share with its load.
struct Whole {
    bool found = false;
    double enters = 0, water = 0, gas = 0, formed = 0;
    std::vector<double> shares, loads;
    std::vector<std::string> what; // the words after each share
};
inline Whole wholeof(const std::string& note) {
    Whole w;
    static const std::regex head("All the compound that enters the unit, " + number + " g/s \\(" + number +
                                 " g/s in its water(?:, " + number +
                                 " g/s in the gas that (?:[^(),]|\\([^()]*\\)|, (?=[0-9]+ \\())*)?(?:, " + number +
                                 " g/s formed in it)?\\), goes: (.*): the shares add up to 1\\.$");
    std::smatch m;
    if (!std::regex_search(note, m, head)) return w;
    w.found = true;
    w.enters = std::stod(m[1]);
    w.water = std::stod(m[2]);
    w.gas = m[3].matched ? std::stod(m[3]) : 0.0;
    w.formed = m[4].matched ? std::stod(m[4]) : 0.0;
    // A share, its load and its words, up to the next share.
    static const std::regex part(number + " \\(" + number + " g/s\\)(.*?)(?=(?:,| and) " + number + " \\(|$)");
    const std::string rest = m[5];
    for (std::sregex_iterator i(rest.begin(), rest.end(), part), end; i != end; ++i) {
        w.shares.push_back(std::stod((*i)[1]));
        w.loads.push_back(std::stod((*i)[2]));
        w.what.push_back((*i)[3]);
    }
    return w;
}

// The note of a part adds up, as a reader adds it from the report's own
// lines.
inline void expectnoteaddsup(const UnitPart& p) {
    SCOPED_TRACE("unit " + std::to_string(p.unit) + ": " + p.note);
    const Whole w = wholeof(p.note);
    ASSERT_TRUE(w.found);
    ASSERT_GE(w.shares.size(), 2u);
    // What enters is its water, its gas and what forms in it.
    // Each printed load is off by at most loadprint of itself.
    EXPECT_NEAR(w.water + w.gas + w.formed, w.enters, loadprint * (w.water + w.gas + w.formed + w.enters));
    double shares = 0, loads = 0;
    for (std::size_t k = 0; k < w.shares.size(); ++k) {
        shares += w.shares[k];
        loads += w.loads[k];
        // Each share is its load over what enters.
        EXPECT_NEAR(w.shares[k], w.loads[k] / w.enters, shareprint + 2 * loadprint * w.shares[k]) << w.what[k];
    }
    EXPECT_NEAR(shares, 1.0, shareprint * static_cast<double>(w.shares.size()));
    EXPECT_NEAR(loads, w.enters, loadprint * (loads + w.enters));
    // The first share is what is emitted at the unit: the emission line.
    ASSERT_NE(w.what[0].find("to the air at the unit"), std::string::npos);
    const double emission = resultline(p, "emission, g/s");
    if (!std::isnan(emission)) {
        EXPECT_NEAR(w.loads[0], emission, loadprint * emission + 1e-12);
    }

    // A treatment unit's share given off to its gas is the figure of its
    // line of that name, of the load the note names, which is what the
    // inlet data give as entering in the water (with the gas of its vent
    // links where its model takes that in).
    static const std::regex given("shares of the " + number + " g/s.*? Of them " + number + " \\(" + number +
                                  " g/s\\) is the fraction given off to the unit's gas");
    std::smatch m;
    if (!std::regex_search(p.note, m, given)) return;
    const double base = std::stod(m[1]), share = std::stod(m[2]), load = std::stod(m[3]);
    EXPECT_EQ(share, resultline(p, "fraction given off to the unit's gas"));
    // (Both the share and the load it is of are rounded.)
    EXPECT_NEAR(load, share * base, 2 * loadprint * load + 1e-12);
    // (The unit's own report gives it in its inlet data.)
    const double water = linevalue(p, "compound rate into the unit ");
    const bool takesgas = p.note.find("that its model works on") != std::string::npos;
    if (!std::isnan(water)) {
        EXPECT_NEAR(base, takesgas ? water + w.gas : water, loadprint * base);
    }
}

// Every note of the parts adds up; how many notes there were.
inline int expectnotesaddup(const std::vector<UnitPart>& parts) {
    int notes = 0;
    for (const UnitPart& p : parts) {
        if (p.note.empty()) continue;
        ++notes;
        expectnoteaddsup(p);
    }
    return notes;
}

} // namespace tarven::testing::sharenotes
