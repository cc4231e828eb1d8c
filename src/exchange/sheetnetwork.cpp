#include "exchange/sheetnetwork.h"

#include "core/textutil.h"
#include "engine/driver.h"

#include <cstddef>

namespace tarven::exchange {

std::vector<std::string> sheetnetworkfaults(const ImportResult& units, const Project& project) {
    std::vector<std::string> out;
    for (const NetworkFault& f : networkfaults(project)) {
        const std::string text(trimright(f.text));
        const auto at = static_cast<std::size_t>(f.unit);
        const int line = f.unit > 0 && at < units.unitlines.size() ? units.unitlines[at] : 0;
        if (line == 0 || f.field == NetworkFault::Field::None) {
            out.push_back(text);
            continue;
        }
        // The fields of a unit line: 3 the start unit, 4 the end unit.
        const bool end = f.field == NetworkFault::Field::End;
        out.push_back(units.path + " line " + std::to_string(line) + ": unit " + std::to_string(f.unit) + " (type " +
                      std::to_string(project.units[at].type) + "): field " + (end ? "4 (endunit)" : "3 (startunit)") +
                      " value " + std::to_string(f.value) + ": " + text);
    }
    return out;
}

} // namespace tarven::exchange
