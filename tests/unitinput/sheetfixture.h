// Sheet lines as the unit-sheet openers write them, for the sheet and dialog cases.
#pragma once

#include "unitinput/sheetbuilder.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tarven::testing {

// Line i of a unit sheet: entry i on screen row i + 1, the name row's box at
// column 32 and 18 wide, the others at column 42 and 8 wide, labels at
// column 2, binding i, then the caption and "; " (default one blank).
inline std::string unitLine(int i, const std::string& caption, const std::string& def = " ") {
    using unitinput::padfield;
    return padfield(i, 3) + padfield(1, 3) + padfield(i + 1, 3) + (i == 1 ? " 32 18  2" : " 42  8  2") +
           padfield(i, 4) + " " + caption + ";" + def;
}

// Lines 1..n from element 1 onwards (element 0 is not read).
inline std::vector<std::string> sheetLines(std::initializer_list<std::string> lines) {
    std::vector<std::string> v{""};
    v.insert(v.end(), lines);
    return v;
}

// A unit sheet of n rows: the name, then "parameter 2" to "parameter n".
inline std::vector<std::string> unitSheet(int n) {
    std::vector<std::string> v{""};
    for (int i = 1; i <= n; ++i) v.push_back(unitLine(i, i == 1 ? "name" : "parameter " + std::to_string(i)));
    return v;
}

} // namespace tarven::testing
