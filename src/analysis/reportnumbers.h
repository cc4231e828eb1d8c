// Numbers in the optimization window's reports.
#pragma once

#include <string>

namespace tarven::analysis {

// The report number text (fmtnum), except that a magnitude above 10,000 (up
// to 1e30) keeps as many digits as a column of `width` characters holds,
// one blank left to part it from the next column: the whole number with up
// to three decimals when it fits, else the exponent form with a longer
// mantissa.
std::string widenum(double x, int width);

} // namespace tarven::analysis
