// Report lines laid out by columns: a line starts as a run of blanks and each
// text is written over it from its column, as the tables of several reports
// are built.
#pragma once

#include "core/numtext.h"

#include <concepts>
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

// As writecolumn, a figure fitted (fittedfigure) into the room before the
// field of column `next`, a blank kept before it.
void writefigure(std::string& line, long column, std::string_view text, long next);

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

// A figure as a report prints it by `mask` (the rules of NumberMask), whole
// in the slot the mask gives it: the mask's text, except that a zero is the
// digit 0 (never a bare point), a value that is not 0 but lies below the
// mask's last place (0.00003 by "#.####", which prints it "." or "0.0000")
// is written in exponent form ("3E-05"), and a minus sign stands next to the
// digits. The figure never takes more characters than the mask has: where
// it would, it takes the blanks the mask has before its digits (one of them
// stays), then gives up digits of its mantissa, never of its exponent (a
// figure without an exponent goes over to one: 1e9 by "####.##" is
// "1E+09"). Only where not even one digit of the mantissa fits (a mask of
// fewer than five characters) the shortest whole form ("4E-06") stands,
// wider than the mask. The mask's other text (blanks, a unit, brackets)
// stands where the mask has it. The named format "scientific" is "0.00E+00".
// Every figure the program prints through a mask on its own is printed so,
// in a report, a listing, a pop-up line or a window alike.
std::string maskfigure(double v, std::string_view mask);
std::string maskfigure(float v, std::string_view mask);

// As maskfigure, written as a number is (NumberMask::number), for the result
// figures of the unit windows: a 0 before a point that no integer digit
// precedes (".####" gives 0.1534 as "0.1534"), no point that no fraction
// digit follows ("#.#####" gives 1 as "1", 0 as "0"). Its slot has room for
// that 0: a character more than the mask where the mask has no "0" before
// its point.
std::string masknumber(double v, std::string_view mask);
std::string masknumber(float v, std::string_view mask);

// The same printer with its mask parsed once, for a table's column.
class FigureMask {
public:
    // How the figure is written: as a report prints it (maskfigure) or as a
    // number (masknumber).
    enum class Written : unsigned char { Figure, Number };
    explicit FigureMask(std::string_view mask, Written written = Written::Figure);
    std::string apply(double v) const { return print(v, false); }
    std::string apply(float v) const { return print(static_cast<double>(v), true); }
    template <std::integral I>
    std::string apply(I v) const { return print(static_cast<double>(v), false); }
    // The characters of its slot (the mask's; one more for a number whose
    // mask has no "0" before its point): no figure it prints is wider, but
    // for the shortest whole form where not one digit of the mantissa fits.
    std::size_t width() const { return slot_; }

private:
    std::string print(double v, bool single) const;
    std::string text(const NumberMask& mask, double v, bool single) const;
    NumberMask mask_;
    bool number_ = false;            // written as a number
    std::size_t slot_ = 0;           // the characters a figure may take
    std::string head_, body_, tail_; // the mask's text before, of and after its figure
    std::size_t width_ = 0;          // the characters of the mask
    bool fitting_ = false;           // the mask has a figure that can be fitted
    bool exponent_ = false;          // its figure has an exponent
    char letter_ = 'E';              // the exponent's letter
    int places_ = 0;                 // the places after its point
    double least_ = 0;               // its last place; 0 for an exponent mask
    bool percent_ = false;           // it writes a hundred times the value
};
template <std::integral I>
std::string maskfigure(I v, std::string_view mask) { return FigureMask(mask).apply(v); }

// A line of `width` blanks with each text written at its column, in order.
struct ColumnText {
    long column;
    std::string_view text;
};
std::string columnline(std::size_t width, std::initializer_list<ColumnText> texts);

} // namespace tarven
