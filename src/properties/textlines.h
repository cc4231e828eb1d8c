// The lines of a small text file held in memory.
#pragma once

#include <string_view>
#include <vector>

namespace tarven {

// Lines ended by CR LF or a bare LF, without their line ends; a last line
// without an end counts, and a text ending in a line end has no empty line
// after it. The views point into `text`.
inline std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace tarven
