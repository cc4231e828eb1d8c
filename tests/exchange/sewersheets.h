// Units sheets of whole plants as the sewer-model exchange's cases change
// them, and the figures of TRNK's report.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing::sewersheets {

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
}

// A sheet line of a units sheet: the units below it lie on sheet `sheet`.
inline std::string sheetline(int sheet) { return std::to_string(sheet) + "\t1\t-999\t30\t0\t0\t90\t0\t0\t1000\t600"; }
inline bool issheetline(const std::vector<std::string>& f) { return f.size() > 2 && f[2] == "-999"; }

// The units sheet with the units `onsewer` picks (by their type) laid on
// sheet 2 and all others on sheet 1.
inline std::string regroup(const std::string& text, const std::function<bool(int type)>& onsewer) {
    std::string sewer = sheetline(2) + "\n", rest = sheetline(1) + "\n";
    for (const std::string& l : lines(text)) {
        const auto f = fields(l);
        if (f.size() < 2 || issheetline(f)) continue;
        (onsewer(std::atoi(f[1].c_str())) ? sewer : rest) += l + "\n";
    }
    return sewer + rest;
}

// Field `field` (0-based) of unit `unit`'s line set to `value`.
inline std::string withfield(const std::string& text, const std::string& unit, std::size_t field, const std::string& value) {
    std::string out;
    for (const std::string& l : lines(text)) {
        auto f = fields(l);
        if (!f.empty() && !issheetline(f) && f[0] == unit && f.size() > field) {
            f[field] = value;
            std::string joined;
            for (std::size_t k = 0; k < f.size(); ++k) joined += (k ? "\t" : "") + f[k];
            out += joined + "\n";
        } else {
            out += l + "\n";
        }
    }
    return out;
}

inline bool collectionline(int type) { return type >= 1 && type <= 15; }

// "Qbr(  5) =  12.346": branch number and value of each such line.
inline std::map<int, double> reported(const std::string& out, const char* label) {
    std::map<int, double> values;
    const std::regex line(std::string(label) + R"(\(\s*(\d+)\)\s*=\s*(-?[\d.]+))");
    for (const std::string& l : lines(out)) {
        std::smatch m;
        if (std::regex_search(l, m, line)) values[std::stoi(m[1])] = std::stod(m[2]);
    }
    return values;
}

} // namespace tarven::testing::sewersheets
