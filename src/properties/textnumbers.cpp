/*
 * Finds the length of a number by its own scan and converts just that stretch, so both readers
 * accept the same spellings and differ in what may follow: "12 mg" is 12 to leadingNumber and
 * nothing to wholeNumber.
 */
#include "properties/textnumbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarven::textnumbers {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of s (after blanks), 0 when none.
std::size_t numberLength(std::string_view s, std::size_t i) {
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) ++j, ++expDigits;
        // An exponent letter without digits is not part of the number: "2E" has length 1, "2E3"
        // length 3.
        if (expDigits > 0) i = j;
    }
    return i - start;
}

double convert(std::string_view s) {
    std::string t(s);
    for (char& c : t)
        if (c == 'd' || c == 'D') c = 'e';
    double v = std::strtod(t.c_str(), nullptr);
    if (std::isnan(v)) return 0.0;
    // A number too large for a double becomes the largest finite one with its sign, so no infinity
    // reaches the caller.
    if (std::isinf(v)) return std::copysign(std::numeric_limits<double>::max(), v);
    return v;
}

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}
} // namespace

double leadingNumber(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    std::size_t n = numberLength(text, i);
    return n == 0 ? 0.0 : convert(text.substr(i, n));
}

std::optional<double> wholeNumber(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    std::size_t n = numberLength(text, i);
    if (n == 0 || skipBlanks(text, i + n) != text.size()) return std::nullopt;
    return convert(text.substr(i, n));
}

double roundHalfEven(double v) {
    double r = std::round(v);
    // std::round takes halves away from zero. Halving first leaves no tie: 2.5 gives 1.25, rounded
    // 1, doubled 2; 3.5 gives 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

} // namespace tarven::textnumbers
