// The municipal works' units sheet with copies of its junction box (unit 19,
// a covered sump with an open vent) in series below its drop structure, and
// a vent link drawing air from a manhole above them into the aeration basin.
#pragma once

#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {

namespace sumpsheets {

constexpr int kJunctionBox = 19, kDrop = 14, kMH4 = 21, kMH3 = 24, kMH1 = 17, kBasin = 2, kLink = 3;
constexpr int kUnits = 26; // the works' own units

inline std::string works() { return readFile(std::string(TARVEN_FACILITY_FIXTURES) + "municipal-odour/plant.unt"); }

} // namespace sumpsheets

enum class SumpLayout { Sumps, DropsBetween, Cooling };

// The works with `sumps` sumps in series below the drop structure, the last
// ending at MH-4 (with a copy of the drop structure after every sump but the
// last for DropsBetween; with the sumps' water cooling from 15 C to 5 C
// along the line for Cooling; at 15 C otherwise), and a vent link of `flow`
// cm3/s from unit `from` to the aeration basin when `flow` is not 0.
inline std::string worksunits(int sumps, SumpLayout layout, int from, int flow) {
    using namespace sumpsheets;
    const std::vector<std::string> lines = crlflines(works());
    std::vector<std::string> box, drop, link;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = tabfields(lines[k]);
        if (f.empty()) continue;
        if (f[0] == std::to_string(kJunctionBox)) box = f;
        if (f[0] == std::to_string(kDrop)) drop = f;
        if (f[0] == std::to_string(kLink)) link = f;
    }
    // The units in the order the water meets them. Fields (from 0): 0 the
    // number, 3 the end unit, 10 the name, 11 the water temperature.
    std::vector<std::vector<std::string>> added;
    for (int k = 1; k <= sumps; ++k) {
        std::vector<std::string> s = box;
        s[10] = "sump " + std::to_string(k);
        const double t = layout == SumpLayout::Cooling ? 15 - 10.0 * (k - 1) / std::max(1, sumps - 1) : 15;
        s[11] = std::to_string(static_cast<int>(std::lround(t)));
        added.push_back(s);
        if (layout == SumpLayout::DropsBetween && k < sumps) {
            std::vector<std::string> d = drop;
            d[10] = "drop " + std::to_string(k);
            added.push_back(d);
        }
    }
    const int first = kUnits + 1;
    for (std::size_t k = 0; k < added.size(); ++k) {
        added[k][0] = std::to_string(first + static_cast<int>(k));
        added[k][3] = std::to_string(k + 1 < added.size() ? first + static_cast<int>(k) + 1 : kMH4);
    }
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string> f = tabfields(lines[k]);
        if (k > 0 && !f.empty() && f[0] == std::to_string(kDrop)) {
            f[3] = std::to_string(first);
            out += tabline(f) + "\r\n";
        } else if (!lines[k].empty()) {
            out += lines[k] + "\r\n";
        }
    }
    for (const auto& f : added) out += tabline(f) + "\r\n";
    if (flow != 0) {
        std::vector<std::string> l = link;
        l[0] = std::to_string(first + static_cast<int>(added.size()));
        l[2] = std::to_string(from);
        l[3] = std::to_string(kBasin);
        l[10] = "draw";
        l[13] = std::to_string(flow);
        out += tabline(l) + "\r\n";
    }
    return out;
}

// The works' compounds and wastes sheets in `folder` (with a slash at its
// end) beside the units sheet `unt`, all named plant.
inline void worksheetsin(const std::string& folder, const std::string& unt) {
    for (const char* ext : {".cmp", ".was"})
        std::filesystem::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "municipal-odour/plant" + ext,
                                   folder + "plant" + ext, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder + "plant.unt", std::ios::binary) << unt;
}

} // namespace tarven::testing
