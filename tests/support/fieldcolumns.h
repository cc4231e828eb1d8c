// Fixed-column listings checked line by line: each field found by the column
// of its heading, and no two fields touching.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tarven::testing {

// The texts of a heading line with the columns (from 1) they start at; texts
// stand apart by two blanks or more (a single blank belongs to a text).
struct HeadingText {
    long column;
    std::string text;
};
inline std::vector<HeadingText> headingtexts(const std::string& heading) {
    std::vector<HeadingText> out;
    std::size_t i = 0;
    while (i < heading.size()) {
        while (i < heading.size() && heading[i] == ' ') ++i;
        if (i >= heading.size()) break;
        const std::size_t start = i;
        while (i < heading.size() && !(heading[i] == ' ' && (i + 1 >= heading.size() || heading[i + 1] == ' '))) ++i;
        out.push_back({static_cast<long>(start + 1), heading.substr(start, i - start)});
    }
    return out;
}

// A listing's columns: where each field is written, and the heading text
// over it (empty for a field without one, such as a marker).
struct ListingColumn {
    long column;
    std::string heading;
};

// What is wrong with a listing, one text per fault (none when it is right):
// a heading text that does not stand whole over its column (starting within
// three columns of it, a blank or the line's start before it and a blank or
// the line's end after it), and in every line a field that touches the one
// before it: the column before the field's own holds a character while the
// field's first column does.
inline std::vector<std::string> listingfaults(const std::string& heading, const std::vector<ListingColumn>& columns,
                                              const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const ListingColumn& c : columns) {
        if (c.heading.empty()) continue;
        bool over = false;
        for (long p = std::max(1L, c.column - 3); p <= c.column + 3 && !over; ++p) {
            const std::size_t i = static_cast<std::size_t>(p - 1);
            const std::size_t end = i + c.heading.size();
            over = i < heading.size() && heading.compare(i, c.heading.size(), c.heading) == 0 &&
                   (i == 0 || heading[i - 1] == ' ') &&
                   (end >= heading.size() || heading[end] == ' ');
        }
        if (!over)
            out.push_back("heading \"" + c.heading + "\" not over column " + std::to_string(c.column) + ": \"" +
                          heading + "\"");
    }
    auto at = [](const std::string& line, long column) {
        return column >= 1 && static_cast<std::size_t>(column) <= line.size() ? line[static_cast<std::size_t>(column - 1)]
                                                                             : ' ';
    };
    for (const std::string& line : lines)
        for (std::size_t k = 1; k < columns.size(); ++k) {
            const long c = columns[k].column;
            if (at(line, c) != ' ' && at(line, c) != '\t' && at(line, c - 1) != ' ' && at(line, c - 1) != '\t')
                out.push_back("column " + std::to_string(c) + " touches: \"" + line + "\"");
        }
    return out;
}

// The significant digits of a number text ("19.68531822791": 13; "1.5E-05":
// 2); 0 for a text that is no number.
inline int significantdigits(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    if (text[i] == '-' || text[i] == '+') ++i;
    std::string digits;
    bool any = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E' && text[i] != ' '; ++i) {
        if (text[i] == '.') continue;
        if (text[i] < '0' || text[i] > '9') return 0;
        any = true;
        if (!digits.empty() || text[i] != '0') digits += text[i];
    }
    if (!any) return 0;
    // Zeros that end a whole number may be places, not digits.
    if (text.find('.') == std::string::npos)
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return static_cast<int>(digits.size());
}

// Figures of a listing finer than its table resolves: in every line, a
// field (the text from its column up to the next column's) that is a number
// of more than `digits` significant digits.
inline std::vector<std::string> resolutionfaults(const std::vector<ListingColumn>& columns,
                                                 const std::vector<std::string>& lines, int digits) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::size_t from = static_cast<std::size_t>(columns[k].column - 1);
            if (from >= line.size()) continue;
            const std::size_t to = k + 1 < columns.size()
                                       ? std::min(line.size(), static_cast<std::size_t>(columns[k + 1].column - 1))
                                       : line.size();
            const std::string field = line.substr(from, to - from);
            if (significantdigits(field) > digits)
                out.push_back("column " + std::to_string(columns[k].column) + " finer than " + std::to_string(digits) +
                              " digits: \"" + line + "\"");
        }
    return out;
}

} // namespace tarven::testing
