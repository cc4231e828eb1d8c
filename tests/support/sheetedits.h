// A fixture plant's sheets for the "auto[" name "]" mode with some of their
// fields changed, copied into a scratch folder.
#pragma once

#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {

// Field `field` (from 1) of line `line` (from 1) of a sheet set to `value`.
struct SheetEdit {
    int line, field;
    std::string value;
};

inline std::string editstext(const std::vector<SheetEdit>& edits) {
    std::string t;
    for (const SheetEdit& e : edits) t += " line " + std::to_string(e.line) + " field " + std::to_string(e.field) + " = " + e.value;
    return t;
}

// The text of a sheet with `edits` made; each line keeps its line end. An
// edit of a field the line does not have is a failure of the test.
inline std::string editedsheet(const std::string& text, const std::vector<SheetEdit>& edits) {
    std::istringstream in(text);
    std::string out, line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string end;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            end = "\r";
        }
        std::vector<std::string> f = tabfields(line);
        for (const SheetEdit& e : edits) {
            if (e.line != n) continue;
            if (f.size() < static_cast<std::size_t>(e.field)) {
                ADD_FAILURE() << "line " << n << " has no field " << e.field;
                continue;
            }
            f[static_cast<std::size_t>(e.field - 1)] = e.value;
        }
        out += tabline(f) + end + "\n";
    }
    return out;
}

// A vent link's line of a units sheet: the fields `f` (a copy of another
// link's line, or none: then 0 up to the design flow) with the link's number,
// type, start and end unit, name (by default "link S to E") and design flow
// (field 14, cm3/s) set.
inline std::string ventlinkline(std::vector<std::string> f, int number, int start, int end, const std::string& flow,
                                const std::string& name = {}) {
    if (f.size() < 14) f.resize(14, "0");
    f[0] = std::to_string(number);
    f[1] = "16";
    f[2] = std::to_string(start);
    f[3] = std::to_string(end);
    f[10] = name.empty() ? "link " + std::to_string(start) + " to " + std::to_string(end) : name;
    f[13] = flow;
    return tabline(f);
}

// The sheets `name`.unt, .cmp and .was of fixture plant `plant` (a folder of
// TARVEN_FACILITY_FIXTURES) in `folder`, the units sheet with `unitedits`
// and the wastes sheet with `wasteedits` made.
inline void sheetswith(const std::string& plant, const std::string& name, const std::string& folder,
                       const std::vector<SheetEdit>& unitedits, const std::vector<SheetEdit>& wasteedits = {}) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + plant + "/" + name;
    std::ofstream(folder + name + ".unt", std::ios::binary) << editedsheet(readFile(from + ".unt"), unitedits);
    std::ofstream(folder + name + ".cmp", std::ios::binary) << readFile(from + ".cmp");
    std::ofstream(folder + name + ".was", std::ios::binary) << editedsheet(readFile(from + ".was"), wasteedits);
}

} // namespace tarven::testing
