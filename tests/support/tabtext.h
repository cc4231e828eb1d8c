// The lines and tab-separated fields of the text files the batch modes write.
#pragma once

#include <string>
#include <vector>

namespace tarven::testing {

// The lines of a text with CR LF line ends (false when one lacks its CR).
inline std::vector<std::string> crlflines(const std::string& text, bool* allcrlf = nullptr) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    bool ok = true;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        else ok = false;
        out.push_back(line);
        pos = nl + 1;
    }
    if (allcrlf) *allcrlf = ok;
    return out;
}

inline std::vector<std::string> tabfields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (std::size_t tab; (tab = line.find('\t', pos)) != std::string::npos; pos = tab + 1)
        out.push_back(line.substr(pos, tab - pos));
    out.push_back(line.substr(pos));
    return out;
}

// A line from its fields, separated by tabs.
inline std::string tabline(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
    return s;
}

} // namespace tarven::testing
