// The property dialog's converter: seventeen conversions of a typed number
// into the units the sheets expect, in the order of the dialog's list.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarven::unitinput {

inline constexpr int conversionCount = 17;

// The list entries, entry 1 first.
const std::array<std::string_view, conversionCount>& conversionnames();

struct ConversionResult {
    // The result label's new caption; nothing when the caption stays as it
    // was (entry 17 with an input of 0).
    bool changes = true;
    std::string caption;
    // Entries 9 to 11 refuse a negative number: the input box then reads
    // "no neg." and the result is that of 0.
    bool refusedNegative = false;
};

// The result caption of an input that holds anything but one number
// ("12abc", "1e", "abc", "1e-400"): no conversion is made of it, and
// copying it copies nothing.
inline constexpr std::string_view conversionnonumber = "not a number";

// The result of entry 1 to 17 (anything else: the number itself) for the
// input text, read whole (an empty input is 0), `wflow` being the water flow (L/s) of the selected unit that
// entry 17 divides by the input.
ConversionResult convert(int entry, std::string_view input, double wflow);

// The text a row takes when the result is copied into it: the number text of
// the caption's numeric value ("error" copies as 0).
std::string copiedresult(std::string_view caption);

} // namespace tarven::unitinput
