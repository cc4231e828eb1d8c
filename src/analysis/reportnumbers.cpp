/*
 * Turns a number into text for a report column, choosing plain, fixed or exponent form by its size
 * and the column's width.
 */
#include "analysis/reportnumbers.h"

#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace tarven::analysis {

std::string widenum(double x, int width) {
    const double a = std::fabs(x);
    // The negated tests also send NaN to fmtnum.
    if (!(a > 10000.0) || !(a < 1e30)) return fmtnum(x);
    const int sign = x < 0 ? 1 : 0;
    const int room = std::max(width - 1, 6) - sign;
    const int digits = static_cast<int>(std::floor(std::log10(a))) + 1;
    // With width 12, 123456.789 has 6 digits for a room of 11, so three decimals fit.
    if (digits <= room) {
        const int decimals = std::min(3, room - digits - 1);
        std::string t = formatmask(x, decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '#') : "0");
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    }
    const int mantissa = std::max(3, room - 6);
    return formatmask(x, "0." + std::string(static_cast<std::size_t>(mantissa), '#') + "e+00");
}

} // namespace tarven::analysis
