/*
 * Builds the fixed-width columns of a report line, each helper returning a finished string.
 * Numbers pass through rightalign, which turns a value too wide for its column into asterisks,
 * while text is cut instead. Real numbers are rounded on their decimal digits, so the result
 * doesn't hang on how the C library rounds halves.
 */
#include "sewermodel/fields.h"

#include <cmath>
#include <cstdio>

namespace trnk {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w < 0 ? 0 : w), '*'); }

std::string rightalign(const std::string& text, int w) {
    if (static_cast<int>(text.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

} // namespace

std::string afield(std::string_view text, int w) {
    if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

std::string ifield(std::int64_t v, int w) { return rightalign(std::to_string(v), w); }

std::string ffield(double v, int w, int d) {
    if (!std::isfinite(v) || d < 0 || d > 60) return stars(w);
    // The exact decimal digits well past the last kept one: a half is then
    // seen as a 5 at the first dropped digit. At most 309 integer digits.
    const int extra = 40;
    char buffer[512];
    // The limit of 60 on d keeps this within the buffer: 309 integer digits, the point and 100
    // decimals.
    std::snprintf(buffer, sizeof buffer, "%.*f", d + extra, std::fabs(v));
    const std::string text(buffer);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(d));
    const bool roundup = text[point + 1 + static_cast<std::size_t>(d)] >= '5';
    if (roundup) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // The carry ran past the first digit: 99.5 with d = 0 goes from "99" to "100", hence
        // intdigits is taken afterwards.
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    const std::size_t intdigits = digits.size() - static_cast<std::size_t>(d);
    std::string intpart = digits.substr(0, intdigits);
    std::string fracpart = digits.substr(intdigits);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    const std::string sign = (v < 0 && !zero) ? "-" : "";
    std::string withzero = sign + intpart + "." + fracpart;
    // Only a lone zero may be dropped: 0.5 in F2.1 becomes ".5".
    if (static_cast<int>(withzero.size()) <= w || intpart != "0") return rightalign(withzero, w);
    return rightalign(sign + "." + fracpart, w);
}

} // namespace trnk
