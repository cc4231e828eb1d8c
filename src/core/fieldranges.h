// The ranges of the number fields in words and bounds, for the checks that
// refuse a value (fieldvalueproblem) and for what the windows tell the user
// about a field.
#pragma once

#include "core/numtext.h"

#include <string>

namespace tarven {

// The bounds a range accepts, inclusive: infinite where it sets none (Any has
// neither; of the not-negative ranges only Ppm and Flow have a high bound).
struct RangeBounds {
    double low;
    double high;
};
RangeBounds fieldrangebounds(FieldRange range);
// The range in words, for the user: "any number", "not negative", "a
// fraction from 0 to 1", "a whole number, not negative", "from 0 to 1000000
// ppm", "a water temperature from 0 to 100 C", "from 0 to 1e+20 L/s".
std::string fieldrangetext(FieldRange range);
// A refused value as the messages write it (nine significant digits).
std::string refusednumber(double v);

} // namespace tarven
