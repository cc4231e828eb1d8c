// Reading numbers out of texts the way the compound files and boxes give
// them: the longest leading part that forms a number.
#pragma once

#include <optional>
#include <string_view>

namespace tarven::textnumbers {

// Blanks and tabs skipped, an optional sign, digits with "." as the decimal
// point and an optional exponent (E or D). A text that does not begin with a
// number reads as 0.
double leadingNumber(std::string_view text);

// The whole text (blanks around it allowed) as one number; nothing when any
// other character is present or the text is empty.
std::optional<double> wholeNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour.
double roundHalfEven(double v);

} // namespace tarven::textnumbers
