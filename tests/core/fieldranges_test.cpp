#include "core/fieldranges.h"
#include "core/projectfiles.h"
#include "support/temperaturefields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tarven;

// The compound fields the models cannot take every number in: a molecular
// weight or a diffusivity of 0 or below (divided by, taken a root of), a
// negative biorate, a Henry's law constant beyond the largest the models take;
// nor one that single precision holds as 0.
TEST(CompoundFieldRanges, EachFieldRefusesWhatItsModelsCannotTake) {
    const struct {
        const char* field;
        double value;
        const char* why; // empty: taken
    } cases[] = {
        {"mw", 78.11, ""},       {"mw", 0, "is not above 0"},      {"mw", -78, "is not above 0"},
        {"dv", 1e-30, ""},       {"dv", 0, "is not above 0"},      {"dl", -1e-5, "is not above 0"},
        {"kmax", 0, ""},         {"kmax", -0.1, "is negative"},    {"k1", -1, "is negative"},
        // The biorates up to the largest the models take (1e9 per g of
        // biomass and hour); 5e30 mg/g-hr was taken and printed as "error".
        {"kmax", -0.0, ""},      {"kmax", 0.5, ""},                {"kmax", 1e9, ""},
        {"k1", 1e9, ""},         {"kmax", 1.5e9, "is above 1e+09, beyond any biorate the models take"},
        {"kmax", 5e30, "is above 1e+09, beyond any biorate the models take"},
        {"k1", 1e30, "is above 1e+09, beyond any biorate the models take"},
        {"kmax", 1e39, "is beyond single precision"},
        {"hl", 1000, ""},        {"hl", -5, "is negative"},        {"logkow", -3, ""},
        // A divisor single precision holds as 0 is 0; one it holds as a
        // denormal is still above 0.
        {"mw", 1e-50, "is too small for single precision, which holds it as 0"},
        {"dl", 1e-44, ""},
        // Amounts no compound has below 0, and the boiling point above
        // -273 C; the Antoine constants and log Kow take any number.
        {"vp25", -1, "is negative"},      {"vp25", 0, ""},                  {"vp25", 760, ""},
        {"density", -0.8, "is negative"}, {"solubility", -1, "is negative"}, {"hydroka", -1e-5, "is negative"},
        {"k100", -3, "is negative"},      {"bp", -300, "is not above -273 C, the coldest the models hold"},
        {"bp", -161.5, ""},               {"antoineb", -1500, ""},           {"antoinec", -273, ""},
        {"antoinea", -2, ""},             {"tempfactor", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        EXPECT_EQ(fieldvalueproblem(c.value, compoundfieldrange(c.field)), c.why);
    }
    EXPECT_NE(fieldvalueproblem(1001, compoundfieldrange("hl")).find("is above 1000 atm-m3/mol"), std::string::npos);
    const RangeBounds above = fieldrangebounds(FieldRange::Positive);
    EXPECT_EQ(above.low, 0);
    EXPECT_TRUE(above.lowopen);
    EXPECT_EQ(fieldrangetext(FieldRange::Positive), "above 0");
}

// The general settings a value may be written into from outside: the
// relative humidity lies within 0 to 100 %, the air temperature above -273 C
// (the models reckon kelvin as C + 273) up to the highest on record (56.7 C), the wind speed from 0 to
// the highest surface wind gust on record (113 m/s); the others take any
// number.
TEST(GeneralFieldRanges, EachSettingRefusesWhatNoAirCanHave) {
    const std::string hot = "is above 56.7 C, the highest air temperature on record";
    const std::string cold = "is not above -273 C, the coldest the models hold";
    const std::string gust = "is above 11300 cm/s (113 m/s), the highest surface wind gust on record";
    const struct {
        const char* field;
        double value;
        std::string why; // empty: taken
    } cases[] = {
        {"oil", 0, ""},
        {"oil", 100, ""},
        {"oil", 100.001, "is not a relative humidity from 0 to 100 %"},
        {"oil", -1, "is not a relative humidity from 0 to 100 %"},
        {"oil", -0.0, ""},
        // Absolute zero and just above it were taken, and gave the models a
        // temperature of 0 K or below.
        {"solids", -273.15, cold},
        {"solids", -273.1, cold},
        {"solids", -273, cold},
        {"solids", static_cast<float>(-272.99999), cold}, // a single holds it as -273
        {"solids", std::nextafter(-273.0f, 0.0f), ""},
        {"solids", -272.99, ""},
        {"solids", 0, ""},
        {"solids", -0.0, ""},
        {"solids", 56.7, ""},
        {"solids", static_cast<float>(56.7), ""}, // as the field holds it
        {"solids", 56.71, hot},
        {"solids", 60, hot},
        {"solids", 1e30, hot},
        {"solids", -273.2, cold},
        {"solids", -300, cold},
        {"solids", -1e30, cold},
        {"solids", std::numeric_limits<double>::quiet_NaN(), "is not a finite number"},
        {"dissol", 0, ""},
        {"dissol", -0.0, ""},
        {"dissol", 335.3, ""},
        {"dissol", 11300, ""},
        {"dissol", 11300.5, gust},
        {"dissol", 1e30, gust},
        {"dissol", 3e38, gust},
        {"dissol", -4, "is negative"},
        {"dissol", std::numeric_limits<double>::infinity(), "is not a finite number"},
        {"height", -300, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        EXPECT_EQ(fieldvalueproblem(c.value, generalfieldrange(c.field)), c.why);
    }
    EXPECT_EQ(fieldrangetext(FieldRange::AirTemperature), "an air temperature above -273 C, up to 56.7 C");
    EXPECT_EQ(fieldrangetext(FieldRange::GasTemperature), "a gas temperature above -273 C, up to 110 C");
    EXPECT_EQ(fieldrangetext(FieldRange::Temperature), "a temperature above -273 C, up to 1e+09 C");
    EXPECT_EQ(fieldrangetext(FieldRange::RelativeHumidity), "a relative humidity from 0 to 100 %");
    EXPECT_EQ(fieldrangetext(FieldRange::WindSpeed), "a wind speed from 0 to 11300 cm/s");
    EXPECT_EQ(fieldrangebounds(FieldRange::WindSpeed).high, 11300);
    EXPECT_EQ(fieldrangebounds(FieldRange::AirTemperature).high, 56.7);
    EXPECT_EQ(generalfieldcaption("dissol"), "wind speed");
    EXPECT_EQ(generalfieldcaption("solids"), "air temperature");
    EXPECT_EQ(generalfieldcaption("oil"), "relative humidity");
    EXPECT_EQ(generalfieldcaption("leng"), "length of a line");
    EXPECT_EQ(generalfieldcaption("vent"), "design ventilation of trenches");
    EXPECT_EQ(generalfieldrange("uvent"), unitfieldrange(5, "rsv4")) << "the design velocity it gives a manhole";
    EXPECT_EQ(generalfieldrange("vent"), unitfieldrange(2, "rsv4")) << "the design velocity it gives a trench";
    EXPECT_EQ(generalfieldcaption("rsv1"), "") << "a reserved setting has no range";
}

// The ranges of the units' parameters: a measure and a count from 0 to 1e9
// (the count whole), a percentage from 0 to 100, a pH from 0 to 14, a
// temperature above -273 C, a trench channel up to 1.22 m high (as a
// single holds it), a pipe or channel above 0 in size.
TEST(UnitFieldRanges, EachKindTakesItsMeaningAndNoMore) {
    const std::string above = "is above 1e+09, more than any unit holds";
    const std::string cold = "is not above -273 C, the coldest the models hold";
    const struct {
        FieldRange range;
        double value;
        std::string why; // empty: taken
    } cases[] = {
        {FieldRange::Measure, 0, ""},
        {FieldRange::Measure, -0.0, ""},
        {FieldRange::Measure, 1e9, ""},
        {FieldRange::Measure, 1.0000001e9, above},
        {FieldRange::Measure, 1e30, above},
        {FieldRange::Measure, -1, "is negative"},
        {FieldRange::Measure, 1.5, ""},
        {FieldRange::MeasureCount, 3, ""},
        {FieldRange::MeasureCount, 1.5, "is not a whole number"},
        {FieldRange::MeasureCount, 1e30, above},
        {FieldRange::MeasureCount, -1, "is negative"},
        {FieldRange::Percent, 100, ""},
        {FieldRange::Percent, 100.5, "is not a percentage from 0 to 100 %"},
        {FieldRange::Percent, -1, "is not a percentage from 0 to 100 %"},
        {FieldRange::PH, 14, ""},
        {FieldRange::PH, 0, ""},
        {FieldRange::PH, 14.1, "is not a pH from 0 to 14"},
        {FieldRange::PH, -1, "is not a pH from 0 to 14"},
        {FieldRange::Temperature, -272.99, ""},
        {FieldRange::Temperature, 150, ""},
        {FieldRange::Temperature, -273, cold},
        {FieldRange::Temperature, -273.15, cold},
        {FieldRange::Temperature, -274, cold},
        {FieldRange::Temperature, 1e30, "is above 1e+09 C, more than any unit holds"},
        {FieldRange::ChannelHeight, 1.22, ""},
        {FieldRange::ChannelHeight, static_cast<float>(1.22), ""}, // as the field holds it
        {FieldRange::ChannelHeight, 1.5, "is not a channel height from 0 to 1.22 m"},
        {FieldRange::ChannelHeight, -1, "is not a channel height from 0 to 1.22 m"},
        // A pipe radius or channel width: 0 and -0 are no pipe.
        {FieldRange::PipeSize, 0.0001, ""},
        {FieldRange::PipeSize, 1e9, ""},
        {FieldRange::PipeSize, 0, "is not above 0: a pipe or channel of no size carries no water"},
        {FieldRange::PipeSize, -0.0, "is not above 0: a pipe or channel of no size carries no water"},
        {FieldRange::PipeSize, -1, "is not above 0: a pipe or channel of no size carries no water"},
        {FieldRange::PipeSize, 1e30, above},
        // A model's code: whole, within what a stored code converts.
        {FieldRange::Code, -32768, ""},
        {FieldRange::Code, 32767, ""},
        {FieldRange::Code, 32768, "is not a whole-number code from -32768 to 32767"},
        {FieldRange::Code, 2.5, "is not a whole-number code from -32768 to 32767"},
        {FieldRange::CodeTo2, 2, ""},
        {FieldRange::CodeTo2, 3, "is not a whole number from 0 to 2"},
        {FieldRange::CodeTo2, 0.5, "is not a whole number from 0 to 2"},
        {FieldRange::CodeTo4, -1, "is not a whole number from 0 to 4"},
        {FieldRange::CodeTo15, 15, ""},
        {FieldRange::CodeTo15, 16, "is not a whole number from 0 to 15"},
        // A basin's cover: a control device's share below 0, sweep air above.
        {FieldRange::Cover, -1, ""},
        {FieldRange::Cover, -0.4, ""},
        {FieldRange::Cover, 0.002, ""},
        {FieldRange::Cover, -1.5, "is not a cover code from -1 to 1e+09"},
        {FieldRange::Cover, 1e30, "is not a cover code from -1 to 1e+09"},
        {FieldRange::GaugePressure, -14, ""},
        {FieldRange::GaugePressure, -14.7, "is not above -14.7 psig, a full vacuum"},
        // The open end as a single holds it (-14.6999998) is the end still.
        {FieldRange::GaugePressure, static_cast<float>(-14.7), "is not above -14.7 psig, a full vacuum"},
        {FieldRange::GaugePressure, 1e30, above},
        // A design ventilation velocity: either way, up to the measures' end.
        {FieldRange::SignedMeasure, -1e9, ""},
        {FieldRange::SignedMeasure, -0.0, ""},
        {FieldRange::SignedMeasure, 1e9, ""},
        {FieldRange::SignedMeasure, -1.5e9, "is below -1e+09, more than any unit holds"},
        {FieldRange::SignedMeasure, -1e30, "is below -1e+09, more than any unit holds"},
        {FieldRange::SignedMeasure, 1e30, above},
        {FieldRange::Measure, std::numeric_limits<double>::quiet_NaN(), "is not a finite number"},
        {FieldRange::Percent, 1e-50, "is too small for single precision, which holds it as 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldrangetext(c.range) + ": " + std::to_string(c.value));
        EXPECT_EQ(fieldvalueproblem(c.value, c.range), c.why);
    }
    EXPECT_EQ(fieldrangebounds(FieldRange::Measure).high, largestMeasure);
    EXPECT_EQ(fieldrangetext(FieldRange::Measure), "from 0 to 1e+09");
    EXPECT_EQ(fieldrangetext(FieldRange::MeasureCount), "a whole number from 0 to 1e+09");
}

namespace {

FieldRange rangeof(const tarven::testing::TemperatureField& f) {
    using tarven::testing::TemperatureOwner;
    switch (f.owner) {
    case TemperatureOwner::Unit: return unitfieldrange(f.type, f.field);
    case TemperatureOwner::Waste: return wastefieldrange(f.field);
    case TemperatureOwner::General: return generalfieldrange(f.field);
    case TemperatureOwner::Compound: return compoundfieldrange(f.field);
    }
    return FieldRange::Any;
}

} // namespace

// Every temperature field holds what its model holds, typed into a box as
// every box is read: the condenser's exit and cooling water are water
// (its water-vapour model takes 0 to 100 C; 1e8 C was taken), the gas it is
// brought lies from absolute zero to the hottest any unit sends (110 C), a
// steam stripper's feed, inlet water and kept temperature are water of its
// column (up to 593 C, where a feed flashes whole), the receptor's wind is
// outside air, a waste is water; each took up to 1e9 C before. Each with its
// neighbours: 0, -0 and an empty box (0), a fraction, the ends, just beyond
// them, huge, a text, a NUL, infinity and NaN.
TEST(UnitFieldRanges, EveryTemperatureFieldHoldsWhatItsModelHolds) {
    using tarven::testing::TemperatureText;
    for (const tarven::testing::TemperatureField& f : tarven::testing::temperatureFields) {
        const FieldRange range = rangeof(f);
        for (const TemperatureText& t : tarven::testing::temperaturetexts(f)) {
            SCOPED_TRACE(std::string(f.what) + " (" + f.field + ") typed \"" + t.text + "\"");
            const BoxNumber box = readbox(f.what, t.text, range);
            const std::string named = "\"" + std::string(f.what) + "\": ";
            switch (t.fate) {
            case TemperatureText::Taken:
                ASSERT_TRUE(box.value.has_value()) << box.refusal;
                EXPECT_EQ(*box.value, t.value);
                EXPECT_EQ(fieldvalueproblem(t.value, range), "");
                break;
            case TemperatureText::Below:
            case TemperatureText::Above: {
                const std::string why = t.fate == TemperatureText::Above ? f.above : f.below;
                EXPECT_FALSE(box.value.has_value());
                EXPECT_EQ(box.refusal, named + "value " + t.text + " " + why);
                EXPECT_EQ(fieldvalueproblem(t.value, range), why);
                break;
            }
            case TemperatureText::Other:
                EXPECT_FALSE(box.value.has_value());
                EXPECT_EQ(box.refusal.rfind(named, 0), 0u) << box.refusal;
                EXPECT_TRUE(box.refusal.ends_with(" " + t.why)) << box.refusal;
                break;
            }
        }
    }
}

// A range's ends as typed and as a single-precision field holds them are
// both taken (1e20 L/s is held as 1.00000002e20, 56.7 C as 56.7000008), and
// the next single beyond either is refused: in every range that has ends,
// so that no value typed or loaded at the end is refused only because its
// field rounds it past. An open end (the cold end of the air, gas and general
// temperatures, -273 C) is refused as typed and as held, and the next single
// inward is taken.
TEST(FieldRanges, AnEndIsTakenAsTypedAndAsTheFieldHoldsIt) {
    const FieldRange ranges[] = {
        FieldRange::NotNegative,    FieldRange::Fraction,  FieldRange::Count,           FieldRange::Ppm,
        FieldRange::WaterTemperature, FieldRange::Flow,    FieldRange::HenryConstant,   FieldRange::AirTemperature,
        FieldRange::RelativeHumidity, FieldRange::WindSpeed, FieldRange::Measure,        FieldRange::MeasureCount,
        FieldRange::Percent,        FieldRange::PH,        FieldRange::Temperature,     FieldRange::ChannelHeight,
        FieldRange::GasTemperature, FieldRange::ColumnTemperature,
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const FieldRange range : ranges) {
        SCOPED_TRACE(fieldrangetext(range));
        const RangeBounds b = fieldrangebounds(range);
        for (const auto& [end, outward] : {std::pair{b.low, -inf}, std::pair{b.high, inf}}) {
            if (!std::isfinite(end)) continue;
            const float held = static_cast<float>(end);
            if (b.lowopen && outward < 0) {
                // An open end is refused as typed and as held; the next
                // single inward is taken.
                EXPECT_NE(fieldvalueproblem(end, range), "") << end;
                EXPECT_NE(fieldvalueproblem(held, range), "") << held;
                EXPECT_EQ(fieldvalueproblem(std::nextafter(held, -outward), range), "") << held;
                continue;
            }
            EXPECT_EQ(fieldvalueproblem(end, range), "") << end;
            EXPECT_EQ(fieldvalueproblem(held, range), "") << held;
            // The next single outward lies beyond both the end and its single.
            const float beyond = std::nextafter(held, outward);
            if (range == FieldRange::Count || range == FieldRange::MeasureCount) {
                if (beyond != std::floor(beyond)) continue; // refused as not whole anyway
            }
            EXPECT_NE(fieldvalueproblem(beyond, range), "") << beyond;
            double stored = 0;
            EXPECT_EQ(singlefieldproblem(end, range, stored), "") << end;
        }
    }
    // The flow range's end, typed and as a waste record holds it.
    EXPECT_EQ(fieldvalueproblem(1e20, FieldRange::Flow), "");
    EXPECT_EQ(fieldvalueproblem(1e20f, FieldRange::Flow), "");
    EXPECT_EQ(fieldvalueproblem(1.0000001e20, FieldRange::Flow), "is above 1e+20 L/s");
}
