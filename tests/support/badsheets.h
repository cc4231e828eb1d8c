// The example's sheets with one field or line that no sheet may hold (the
// exchange fixtures' bad-sheets folder), and what reading each says.
#pragma once

#include <string_view>

namespace tarven::testing {

struct BadSheet {
    const char* fixture; // in bad-sheets/
    const char* ext;     // the process example's sheet it stands in for
    const char* said;    // the reading's message after the sheet's path
};

// Waste 1's solids "nan", unit 1's waste "abc" and unit 7's type "abc";
// numbers no unit, waste or type can have (unit 1's waste 1.5, which read
// as waste 2, and 32767, taken as no waste; unit 7's type 255, a unit that
// did nothing; a second line numbered 6, which replaced the lift station);
// the general settings' wind speed -5 cm/s; sheets that hold nothing (a
// wastes sheet of one empty line, which blanked every waste; benzene as a
// compound of its own, database number 0, without one property, which made
// a compound of every property 0).
inline constexpr BadSheet badsheets[] = {
    {"process-waste1-solids-text.was", ".was", " line 2: waste 1: field solids (row 2) text \"nan\" is not a number"},
    {"process-hub-waste-text.unt", ".unt", " line 2: unit 1 (type 3): field 7 (waste) text \"abc\" is not a number"},
    {"process-separator-type-text.unt", ".unt",
     " line 8: unit 7 (type \"abc\"): field 2 (type) text \"abc\" is not a number"},
    {"process-hub-waste-1.5.unt", ".unt", " line 2: unit 1 (type 3): field 7 (waste) value 1.5 is not a whole number"},
    {"process-hub-waste-32767.unt", ".unt",
     " line 2: unit 1 (type 3): field 7 (waste) value 32767 is not a waste 0 to 100"},
    {"process-separator-type-255.unt", ".unt", " line 8: unit 7 (type 255): field 2 (type) value 255 is not a unit type"},
    {"process-separator-numbered-6.unt", ".unt",
     " line 8: unit 6 (type 21): field 1 (unit number) value 6 gives unit 6 a second time: line 7 gave it"},
    {"process-general-wind-negative.unt", ".unt",
     " line 2: general settings: field 20 \"wind speed, cm/s\" value -5 is negative"},
    {"process-blank-line.was", ".was",
     " line 1: waste 1: field name (row 1) is empty, as is every field of the sheet: it holds no waste"},
    {"process-compound-number-0.cmp", ".cmp",
     " line 1: compound 1 (benzene): field 3 (database number) value 0, which names no database compound, and "
     "fields 5 to 18 give none of the properties of a compound of its own"},
};

// The entry of `fixture`.
constexpr const BadSheet& badsheet(std::string_view fixture) {
    for (const BadSheet& b : badsheets)
        if (fixture == b.fixture) return b;
    throw "no such bad sheet";
}

} // namespace tarven::testing
