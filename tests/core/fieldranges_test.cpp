#include "core/fieldranges.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarven;

// The compound fields the models cannot take every number in: a molecular
// weight or a diffusivity of 0 or below (divided by, taken a root of), a
// negative biorate, a Henry's law constant beyond the largest the models take.
TEST(CompoundFieldRanges, EachFieldRefusesWhatItsModelsCannotTake) {
    const struct {
        const char* field;
        double value;
        const char* why; // empty: taken
    } cases[] = {
        {"mw", 78.11, ""},       {"mw", 0, "is not above 0"},      {"mw", -78, "is not above 0"},
        {"dv", 1e-30, ""},       {"dv", 0, "is not above 0"},      {"dl", -1e-5, "is not above 0"},
        {"kmax", 0, ""},         {"kmax", -0.1, "is negative"},    {"k1", -1, "is negative"},
        {"hl", 1000, ""},        {"hl", -5, "is negative"},        {"logkow", -3, ""},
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
// relative humidity lies within 0 to 100 %, the air temperature not below
// absolute zero, the wind speed not below 0; the others take any number.
TEST(GeneralFieldRanges, EachSettingRefusesWhatNoAirCanHave) {
    const struct {
        const char* field;
        double value;
        const char* why; // empty: taken
    } cases[] = {
        {"oil", 0, ""},
        {"oil", 100, ""},
        {"oil", 100.001, "is not a relative humidity from 0 to 100 %"},
        {"oil", -1, "is not a relative humidity from 0 to 100 %"},
        {"solids", -273.15, ""},
        {"solids", 60, ""},
        {"solids", -273.2, "is below absolute zero (-273.15 C)"},
        {"solids", -300, "is below absolute zero (-273.15 C)"},
        {"dissol", 0, ""},
        {"dissol", -4, "is negative"},
        {"height", -300, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        EXPECT_EQ(fieldvalueproblem(c.value, generalfieldrange(c.field)), c.why);
    }
    EXPECT_EQ(fieldrangetext(FieldRange::AirTemperature), "an air temperature not below -273.15 C");
    EXPECT_EQ(fieldrangetext(FieldRange::RelativeHumidity), "a relative humidity from 0 to 100 %");
}
