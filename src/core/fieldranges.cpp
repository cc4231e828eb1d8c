#include "core/fieldranges.h"

#include "core/textutil.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tarven {

namespace {
// The coldest temperature the models hold, C, an open end: they reckon a
// temperature in kelvin as T + 273 (a gas's molar density 273 / (T + 273), a
// radiating wall's (T + 273)^4), some as T + 273.15 or T + 273.16, and a
// temperature at -273 C or below leaves the first no kelvin above 0: a
// division by 0 or a negative density (a cooling tower's air at -273.1 C
// gave its outlet air no number). Above it every one of them has a
// temperature above 0 K.
constexpr double coldestTemperature = -273;
// The extremes of the weather on record, from the World Meteorological
// Organization's archive of weather and climate extremes (World Weather and
// Climate Extremes Archive): the highest surface wind gust, 113 m/s, and the
// highest air temperature, 56.7 C. No site's wind or air goes beyond them,
// and values beyond them (a wind of 1e30 cm/s) only break the calculation.
constexpr double highestWindGust = 11300; // cm/s (113 m/s)
constexpr double highestAirTemperature = 56.7; // C
// The deepest trench channel made, 4 ft (1.22 m): the high end of the
// channel height the parameter database gives, from its source (trench drain
// channels "range from 1 in (2.5 cm) to 2 ft (61 cm) in width, with depths
// that can reach 4 ft (120 cm)", Wikipedia, Trench drain). A taller channel
// is no trench the channel models know.
constexpr double deepestChannel = 1.22; // m
// The pH scale of water, as the parameter database bounds the pH.
constexpr double highestPH = 14;
// The hottest water a steam stripper is fed, C. The steam balance heats the
// feed to the column's saturation temperature T_s with q_h = 1.8 (T_s - T_f)
// / lam per unit of feed, lam = (100 - T_s) 1.8 + (h_g - 180.07) Btu/lb and
// h_g the saturated vapour's enthalpy at the column pressure; a hotter feed
// flashes, and at 1 + q_h = 0, T_f = 100 + (h_g - 180.07) / 1.8 whatever
// T_s, all of it: no water leaves the column, and the model's
// liquid-to-vapour ratio turns negative. Its table gives h_g at least
// 1068.18 Btu/lb (1076 at 0.088 psia, extrapolated along the first interval
// to 0 psia), so every feed below 593.4 C leaves water at every column
// pressure; the bound is the whole degree below. (The feed may be hotter than
// the column boils at, at most 110 C: a feed under pressure flashes in part;
// the chem plant's is 117.3 C.) The water before the feed heater and the
// temperature the unit keeps are the column's water too, from 0 C, the
// table's first saturation temperature.
constexpr double hottestStripperWater = 593;
// The hottest gas the vent links bring to a unit, C: what they carry comes
// from the units' headspaces and vents at their water temperatures (at most
// 100 C), outside air (at most highestAirTemperature), gas-stream wastes at
// their waste's temperature (a water temperature) and the steam stripper's
// column, at its saturation temperature, which the model's steam table gives
// up to 110 C (20.8 psia and above); a mix of them is never hotter than the
// hottest. The condenser's entering gas temperature is filled from it; a
// typed one is held to what a run could fill.
constexpr double hottestVentGas = 110;
// The gauge pressure of a full vacuum, psig: the atmosphere's 14.7 psi the
// condenser model works with, below which no pressure lies.
constexpr double fullVacuum = 14.7;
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
    case FieldRange::AirTemperature: return {coldestTemperature, highestAirTemperature, true};
    case FieldRange::RelativeHumidity: return {0, 100};
    case FieldRange::WindSpeed: return {0, highestWindGust};
    case FieldRange::Flag: return {0, 1};
    case FieldRange::Measure:
    case FieldRange::MeasureCount: return {0, largestMeasure};
    case FieldRange::Percent: return {0, 100};
    case FieldRange::PH: return {0, highestPH};
    case FieldRange::Temperature: return {coldestTemperature, largestMeasure, true};
    case FieldRange::ChannelHeight: return {0, deepestChannel};
    case FieldRange::PipeSize: return {0, largestMeasure, true};
    case FieldRange::Code: return {-32768, 32767};
    case FieldRange::CodeTo2: return {0, 2};
    case FieldRange::CodeTo4: return {0, 4};
    case FieldRange::CodeTo15: return {0, 15};
    case FieldRange::Cover: return {-1, largestMeasure};
    case FieldRange::GaugePressure: return {-fullVacuum, largestMeasure, true};
    case FieldRange::SignedMeasure: return {-largestMeasure, largestMeasure};
    case FieldRange::Biorate: return {0, largestBiorate};
    case FieldRange::GasTemperature: return {coldestTemperature, hottestVentGas, true};
    case FieldRange::ColumnTemperature: return {0, hottestStripperWater};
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
    case FieldRange::AirTemperature: return "an air temperature above -273 C, up to 56.7 C";
    case FieldRange::RelativeHumidity: return "a relative humidity from 0 to 100 %";
    case FieldRange::WindSpeed: return "a wind speed from 0 to 11300 cm/s";
    case FieldRange::Flag: return "0 or 1";
    case FieldRange::Measure: return "from 0 to 1e+09";
    case FieldRange::MeasureCount: return "a whole number from 0 to 1e+09";
    case FieldRange::Percent: return "a percentage from 0 to 100 %";
    case FieldRange::PH: return "a pH from 0 to 14";
    case FieldRange::Temperature: return "a temperature above -273 C, up to 1e+09 C";
    case FieldRange::ChannelHeight: return "a channel height from 0 to 1.22 m";
    case FieldRange::PipeSize: return "a pipe radius or channel width above 0, up to 1e+09";
    case FieldRange::Code: return "a whole-number code from -32768 to 32767";
    case FieldRange::CodeTo2: return "a whole number from 0 to 2";
    case FieldRange::CodeTo4: return "a whole number from 0 to 4";
    case FieldRange::CodeTo15: return "a whole number from 0 to 15";
    case FieldRange::Cover: return "a cover code from -1 to 1e+09";
    case FieldRange::GaugePressure: return "a gauge pressure above -14.7 psig (a full vacuum), up to 1e+09 psig";
    case FieldRange::SignedMeasure: return "from -1e+09 to 1e+09";
    case FieldRange::Biorate: return "a biorate from 0 to 1e+09";
    case FieldRange::GasTemperature: return "a gas temperature above -273 C, up to 110 C";
    case FieldRange::ColumnTemperature: return "a stripper water temperature from 0 to 593 C";
    }
    return "any number";
}

FieldRange compoundfieldrange(std::string_view field) {
    if (field == "mw" || field == "dv" || field == "dl") return FieldRange::Positive;
    // Amounts no compound has below 0: its density, vapour pressure at
    // 25 C, solubility, Ka or hydrolysis rate and K at 100 C.
    if (field == "density" || field == "vp25" || field == "solubility" || field == "hydroka" || field == "k100")
        return FieldRange::NotNegative;
    // The biorates: not negative, and no larger than the models can take
    // (largestBiorate).
    if (field == "kmax" || field == "k1") return FieldRange::Biorate;
    if (field == "hl") return FieldRange::HenryConstant;
    // The boiling point: only the estimates read it, and the boiling-point
    // method gives no constants for one where its equation turns (it says
    // so); at or below -273 C it is no temperature the models hold, and the
    // high end is the program's bound of a measure.
    if (field == "bp") return FieldRange::Temperature;
    // The Antoine constants and log Kow may be negative; the models take
    // the biorate temperature factor only from 0.99 to 1.1 and the default
    // for any other.
    return FieldRange::Any;
}

namespace {

// The general settings set 1 by field: what each holds, in the words the
// messages name it by, and its range. The weather; then the values the
// collection units take from it (their defaults come from these settings),
// each in the range of the unit field it fills: a waste flow, the opening
// area, vent radius and height, line length, slope, pipe radius and water
// temperature; and the settings the models read as they stand: the
// roughness and the vents' friction factor, the J trap's oscillation period
// and the share of the wind on a falling waste; the design ventilation of
// trenches and of manholes, which new units take as their design velocity,
// in the signed range of that field (below 0 the air goes out at the
// opening, above 0 it is drawn in). The reserved settings hold what they
// hold.
struct GeneralField {
    std::string_view field;
    std::string_view caption;
    FieldRange range;
};
constexpr GeneralField generalFields[] = {
    {"oil", "relative humidity", FieldRange::RelativeHumidity},
    {"solids", "air temperature", FieldRange::AirTemperature},
    {"dissol", "wind speed", FieldRange::WindSpeed},
    {"twastef", "total waste flow", FieldRange::Flow},
    {"cmarea", "opening area", FieldRange::Measure},
    {"cmr", "vent radius", FieldRange::Measure},
    {"cmdrop", "vent height", FieldRange::Measure},
    {"leng", "length of a line", FieldRange::Measure},
    {"slope", "slope", FieldRange::Measure},
    {"rsv3", "roughness", FieldRange::Measure},
    {"rad", "pipe radius", FieldRange::PipeSize},
    {"temp", "water temperature", FieldRange::WaterTemperature},
    {"dp", "J trap oscillation period", FieldRange::Measure},
    {"fra", "friction factor of vents and headspaces", FieldRange::Measure},
    {"rsv4", "share of the wind on a falling waste", FieldRange::Fraction},
    {"vent", "design ventilation of trenches", FieldRange::SignedMeasure},
    {"uvent", "design ventilation of manholes", FieldRange::SignedMeasure},
};

const GeneralField* generalfield(std::string_view field) {
    for (const GeneralField& f : generalFields)
        if (f.field == field) return &f;
    return nullptr;
}

} // namespace

FieldRange generalfieldrange(std::string_view field) {
    const GeneralField* f = generalfield(field);
    return f ? f->range : FieldRange::Any;
}

std::string generalfieldcaption(std::string_view field) {
    const GeneralField* f = generalfield(field);
    return f ? std::string(f->caption) : std::string();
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

std::string numbertextproblem(std::string_view text) {
    if (trimends(text, " \t").empty()) return {};
    // Every box stores its number in a single-precision field.
    if (const std::optional<double> v = wholenumber(text)) return fieldvalueproblem(*v);
    if (hasleadingnumber(text) && !std::isfinite(leadingnumber(text))) return "is not a finite number";
    return "is not a number";
}

BoxNumber readbox(std::string_view caption, std::string_view text, FieldRange range) {
    const std::string named = "\"" + std::string(trimends(caption)) + "\": ";
    if (std::string why = numbertextproblem(text); !why.empty())
        return {std::nullopt, named + "text \"" + std::string(trimends(text)) + "\" " + why};
    const double v = numberfield(text).value_or(0);
    double held = v;
    // An empty box is 0, refused where 0 lies out of the range.
    const bool empty = trimends(text, " \t").empty();
    if (std::string why = singlefieldproblem(v, range, held); !why.empty())
        return {std::nullopt, named + "value " + typednumber(text) + (empty ? " (the box is empty) " : " ") + why};
    return {v, {}};
}

} // namespace tarven
