// Every temperature field the models take, with the ends its model holds and
// what a value beyond each end is refused as, for the tests of each path a
// temperature enters by (a box, a sheet row, a sheet import, a load, the
// optimizer, the waste grid), and the neighbours each path is tried with.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tarven::testing {

// Whose field it is: a unit's of `type`, a waste's, the general settings'
// or a compound's.
enum class TemperatureOwner { Unit, Waste, General, Compound };

struct TemperatureField {
    TemperatureOwner owner;
    int type; // the unit's type; 0 for the others
    const char* field;
    const char* what;
    double low, high;
    const char* below; // why a value below `low` is refused
    const char* above; // why a value above `high` is refused
    bool lowopen = false; // `low` itself lies beyond (is refused as `below`)
};

inline constexpr const char* waterWhy = "is not a water temperature from 0 to 100 C";
inline constexpr const char* columnWhy = "is not a stripper water temperature from 0 to 593 C";
// The models reckon kelvin as C + 273: -273 C and below are no temperature
// they hold.
inline constexpr const char* coldWhy = "is not above -273 C, the coldest the models hold";
inline constexpr const char* airWhy = "is above 56.7 C, the highest air temperature on record";
inline constexpr const char* gasWhy = "is above 110 C, hotter than any gas the vent links bring";

inline const std::vector<TemperatureField> temperatureFields{
    // The water of a collection unit and of a treatment unit's row 2.
    {TemperatureOwner::Unit, 5, "temp", "a manhole's water", 0, 100, waterWhy, waterWhy},
    {TemperatureOwner::Unit, 28, "leng", "an aerated basin's water", 0, 100, waterWhy, waterWhy},
    // The condenser: its exit and cooling water over the water-vapour
    // pressure of liquid water; the gas the vent links bring.
    {TemperatureOwner::Unit, 18, "rad", "the condenser's exit", 0, 100, waterWhy, waterWhy},
    {TemperatureOwner::Unit, 18, "dp", "the condenser's cooling water", 0, 100, waterWhy, waterWhy},
    {TemperatureOwner::Unit, 18, "cmr", "the condenser's entering gas", -273, 110, coldWhy, gasWhy, true},
    // The steam stripper: its feed and water, up to the hottest feed that
    // leaves water in its column (593.4 C where its steam balance's latent
    // heat of 1068.18 Btu/lb at 0 psia is used up: 100 + (1068.18 - 180.07)
    // / 1.8).
    {TemperatureOwner::Unit, 19, "rad", "the stripper's feed", 0, 593, columnWhy, columnWhy},
    {TemperatureOwner::Unit, 19, "uvent", "the stripper's inlet water", 0, 593, columnWhy, columnWhy},
    {TemperatureOwner::Unit, 19, "depth", "the stripper's kept temperature", 0, 593, columnWhy, columnWhy},
    // Outside air: the cooling tower's and the receptor's wind.
    {TemperatureOwner::Unit, 31, "csecth", "the cooling tower's air", -273, 56.7, coldWhy, airWhy, true},
    {TemperatureOwner::Unit, 57, "rad", "the receptor's wind", -273, 56.7, coldWhy, airWhy, true},
    {TemperatureOwner::Waste, 0, "temp", "a waste's water", 0, 100, waterWhy, waterWhy},
    {TemperatureOwner::General, 0, "temp", "the general water temperature", 0, 100, waterWhy, waterWhy},
    {TemperatureOwner::General, 0, "solids", "the general air temperature", -273, 56.7, coldWhy, airWhy, true},
    {TemperatureOwner::Compound, 0, "bp", "a compound's boiling point", -273, 1e9, coldWhy,
     "is above 1e+09 C, more than any unit holds", true},
};

// The neighbours a typed temperature is tried with: the text, the value it
// is read as where it is one, and whether it is taken; `why` is the reason
// of a refusal that is not the field's range (empty: the field's own, by
// `above` for a value above its range, else `below`).
struct TemperatureText {
    std::string text;
    double value;
    enum { Taken, Below, Above, Other } fate;
    std::string why;
};
inline std::vector<TemperatureText> temperaturetexts(const TemperatureField& f) {
    auto number = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return std::string(buf);
    };
    // Just beyond an end by a step that single precision shows at 1e9.
    const double step = f.high > 1000 ? 1000 : 0.01;
    std::vector<TemperatureText> out{
        {"", 0, TemperatureText::Taken, ""},
        {"-0", -0.0, TemperatureText::Taken, ""},
        {"0", 0, TemperatureText::Taken, ""},
        {"0.5", 0.5, TemperatureText::Taken, ""},
        {number(f.low), f.low, f.lowopen ? TemperatureText::Below : TemperatureText::Taken, ""},
        {number(f.low + 0.01), std::stod(number(f.low + 0.01)), TemperatureText::Taken, ""},
        {number(f.high), f.high, TemperatureText::Taken, ""},
        {number(f.low - 0.01), f.low - 0.01, TemperatureText::Below, ""},
        {number(f.high + step), f.high + step, TemperatureText::Above, ""},
        {"1e8", 1e8, f.high >= 1e8 ? TemperatureText::Taken : TemperatureText::Above, ""},
        {"-1e30", -1e30, TemperatureText::Below, ""},
        {"1e30", 1e30, TemperatureText::Above, ""},
        {"abc", 0, TemperatureText::Other, "is not a number"},
        {std::string("2\0", 2), 0, TemperatureText::Other, "is not a number"},
        {"1e999", 0, TemperatureText::Other, "is not a finite number"},
        {"nan", 0, TemperatureText::Other, "is not a number"},
    };
    // Absolute zero and just above it, below the coldest the models hold.
    if (f.low < 0)
        for (const char* text : {"-273.15", "-273.1"}) out.push_back({text, std::stod(text), TemperatureText::Below, ""});
    return out;
}

} // namespace tarven::testing
