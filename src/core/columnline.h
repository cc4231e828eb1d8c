// Report lines laid out by columns: a line starts as a run of blanks and each
// text is written over it from its column, as the tables of several reports
// are built.
#pragma once

#include <string>
#include <string_view>

namespace tarven {

// Writes text over line from column (counted from 1) on, replacing the
// characters there. The line never grows: the part of the text that would
// pass its last column is cut, and a column below 1 or past the line's end
// writes nothing.
void writecolumn(std::string& line, long column, std::string_view text);

} // namespace tarven
