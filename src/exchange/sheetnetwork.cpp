#include "exchange/sheetnetwork.h"

#include "core/textutil.h"
#include "engine/driver.h"

#include <cstddef>

namespace tarven::exchange {

namespace {

// The line of the units sheet that gave unit `u`, 0 for none.
int sheetline(const ImportResult& units, int u) {
    const auto at = static_cast<std::size_t>(u);
    return u > 0 && at < units.unitlines.size() ? units.unitlines[at] : 0;
}

// "unit 12 (type 16): field 4 (endunit) value 0": a unit's start or end
// unit field as a line of the sheet gives it.
std::string unitfield(const Project& project, int u, bool end, int value) {
    return "unit " + std::to_string(u) + " (type " + std::to_string(project.units[static_cast<std::size_t>(u)].type) +
           "): field " + (end ? "4 (endunit)" : "3 (startunit)") + " value " + std::to_string(value);
}

// A loop of end units, named by the end unit field of each of its units
// that the sheet gave, on its line ("<path> line 2: unit 1 (type 3): field 4
// (endunit) value 3; line 4: ..."), then the units it did not give by their
// end units ("; and, not on the sheet, unit 5 (end unit 6), ..."). Empty
// when the sheet gave none of them: the loop is not the sheet's.
std::string loopfields(const ImportResult& units, const Project& project, const std::vector<int>& loop) {
    std::string given, others;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const int u = loop[k];
        const int next = loop[(k + 1) % loop.size()];
        if (const int line = sheetline(units, u); line > 0)
            given += (given.empty() ? "line " : "; line ") + std::to_string(line) + ": " +
                     unitfield(project, u, true, next);
        else
            others += (others.empty() ? "" : ", ") + std::string("unit ") + std::to_string(u) + " (end unit " +
                      std::to_string(next) + ")";
    }
    if (given.empty()) return {};
    return units.path + " " + given + (others.empty() ? "" : "; and, not on the sheet, " + others);
}

} // namespace

std::vector<std::string> sheetnetworkfaults(const ImportResult& units, const Project& project) {
    std::vector<std::string> out;
    for (const NetworkFault& f : networkfaults(project)) {
        const std::string text(trimright(f.text));
        if (!f.loop.empty()) {
            const std::string fields = loopfields(units, project, f.loop);
            out.push_back(fields.empty() ? text : fields + ": " + text);
            continue;
        }
        const int line = sheetline(units, f.unit);
        if (line == 0 || f.field == NetworkFault::Field::None) {
            out.push_back(text);
            continue;
        }
        out.push_back(units.path + " line " + std::to_string(line) + ": " +
                      unitfield(project, f.unit, f.field == NetworkFault::Field::End, f.value) + ": " + text);
    }
    return out;
}

} // namespace tarven::exchange
