// Report lines laid out by columns: a line starts as a run of blanks and each
// text is written over it from its column, as the tables of several reports
// are built.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarven {

// Writes text over line from column (counted from 1) on, replacing the
// characters there. The line never grows: the part of the text that would
// pass its last column is cut, and a column below 1 or past the line's end
// writes nothing.
void writecolumn(std::string& line, long column, std::string_view text);

// As writecolumn, the text cut so that a blank stands between it and the
// field of column `next`: it ends at column next - 2 at the latest.
void writebefore(std::string& line, long column, std::string_view text, long next);

// A line of `width` blanks with each text written at its column, in order.
struct ColumnText {
    long column;
    std::string_view text;
};
std::string columnline(std::size_t width, std::initializer_list<ColumnText> texts);

} // namespace tarven
