#include "core/columnline.h"

#include <algorithm>

namespace tarven {

void writecolumn(std::string& line, long column, std::string_view text) {
    if (column < 1 || static_cast<std::size_t>(column) > line.size()) return;
    const auto from = static_cast<std::size_t>(column - 1);
    const std::size_t n = std::min(text.size(), line.size() - from);
    line.replace(from, n, text.substr(0, n));
}

} // namespace tarven
