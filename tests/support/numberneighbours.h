// The texts every reader of a number field is tried with besides its own
// cases: texts that hold no number as a whole (a word, a number followed by
// more, a bare exponent) and numbers too small for single precision, which
// holds them as 0 (below what a double holds, a denormal, and 1e-50), with
// the value a refusal names for each.
#pragma once

#include <string>
#include <vector>

namespace tarven::testing {

inline const std::vector<std::string> nonumbertexts{"abc", "12abc", "1e"};

struct TooSmallText {
    std::string text;
    std::string named; // the value as a refusal writes it
};
inline const std::vector<TooSmallText> toosmalltexts{
    {"1e-400", "4.94065646e-324"}, {"1e-320", "9.99988867e-321"}, {"1e-50", "1e-50"}};
inline const std::string toosmallwhy = "is too small for single precision, which holds it as 0";

} // namespace tarven::testing
