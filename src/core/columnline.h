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

// A column's text fitted into `room` characters: a text that fits, or
// that does not end in a figure (a name), is returned as it stands (its
// trailing blanks removed); a text that ends in a figure too wide for the
// room writes that figure whole with fewer digits of its mantissa, never of
// its exponent, in its own form (" 1.147e-12" in 9 characters is
// " 1.15e-12", "(-1234.567)" in 10 is "(-1234.57)"); a figure without an
// exponent whose decimals are all gone is written in exponent form
// ("123456789." in 6 is "1E+08"). Where even one digit does not fit, the
// text is returned as it stands. What comes before the figure, and the
// closing marks after it (")", "]", "%"), stay.
std::string fittedfigure(std::string_view text, std::size_t room);

// A line of `width` blanks with each text written at its column, in order.
struct ColumnText {
    long column;
    std::string_view text;
};
std::string columnline(std::size_t width, std::initializer_list<ColumnText> texts);

} // namespace tarven
