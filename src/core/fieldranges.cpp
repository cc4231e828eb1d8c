#include "core/fieldranges.h"

#include <cstdio>
#include <limits>

namespace tarven {

namespace {
// Absolute zero, C.
constexpr double absoluteZero = -273.15;
} // namespace

RangeBounds fieldrangebounds(FieldRange range) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    switch (range) {
    case FieldRange::Any: return {-inf, inf};
    case FieldRange::NotNegative:
    case FieldRange::Count: return {0, inf};
    case FieldRange::Fraction: return {0, 1};
    case FieldRange::Ppm: return {0, 1e6};
    case FieldRange::WaterTemperature: return {0, 100};
    case FieldRange::Flow: return {0, largestFlow};
    case FieldRange::HenryConstant: return {0, largestHenryConstant};
    case FieldRange::Positive: return {0, inf, true};
    case FieldRange::AirTemperature: return {absoluteZero, inf};
    case FieldRange::RelativeHumidity: return {0, 100};
    case FieldRange::Flag: return {0, 1};
    }
    return {-inf, inf};
}

std::string fieldrangetext(FieldRange range) {
    switch (range) {
    case FieldRange::Any: return "any number";
    case FieldRange::NotNegative: return "not negative";
    case FieldRange::Count: return "a whole number, not negative";
    case FieldRange::Fraction: return "a fraction from 0 to 1";
    case FieldRange::Ppm: return "from 0 to 1000000 ppm";
    case FieldRange::WaterTemperature: return "a water temperature from 0 to 100 C";
    case FieldRange::Flow: return "from 0 to 1e+20 L/s";
    case FieldRange::HenryConstant: return "from 0 to 1000 atm-m3/mol";
    case FieldRange::Positive: return "above 0";
    case FieldRange::AirTemperature: return "an air temperature not below -273.15 C";
    case FieldRange::RelativeHumidity: return "a relative humidity from 0 to 100 %";
    case FieldRange::Flag: return "0 or 1";
    }
    return "any number";
}

FieldRange compoundfieldrange(std::string_view field) {
    if (field == "mw" || field == "dv" || field == "dl") return FieldRange::Positive;
    if (field == "kmax" || field == "k1") return FieldRange::NotNegative;
    if (field == "hl") return FieldRange::HenryConstant;
    return FieldRange::Any;
}

FieldRange generalfieldrange(std::string_view field) {
    if (field == "oil") return FieldRange::RelativeHumidity;
    if (field == "solids") return FieldRange::AirTemperature;
    if (field == "dissol") return FieldRange::NotNegative;
    return FieldRange::Any;
}

std::string singlefieldproblem(double v, FieldRange range, double& held) {
    held = v;
    if (std::string why = fieldvalueproblem(v, range); !why.empty()) return why;
    // Within the range as read: the value as stored may still lie beyond it.
    const double stored = static_cast<float>(v);
    std::string why = fieldvalueproblem(stored, range);
    if (!why.empty()) held = stored;
    return why;
}

std::string refusednumber(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

} // namespace tarven
