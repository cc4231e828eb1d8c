#include "core/columnline.h"

#include <algorithm>

namespace tarven {

void writecolumn(std::string& line, long column, std::string_view text) {
    if (column < 1 || static_cast<std::size_t>(column) > line.size()) return;
    const auto from = static_cast<std::size_t>(column - 1);
    const std::size_t n = std::min(text.size(), line.size() - from);
    line.replace(from, n, text.substr(0, n));
}

void writebefore(std::string& line, long column, std::string_view text, long next) {
    const long room = std::max(0L, next - 1 - column);
    writecolumn(line, column, text.substr(0, std::min(text.size(), static_cast<std::size_t>(room))));
}

std::string columnline(std::size_t width, std::initializer_list<ColumnText> texts) {
    std::string line(width, ' ');
    for (const ColumnText& t : texts) writecolumn(line, t.column, t.text);
    return line;
}

} // namespace tarven
