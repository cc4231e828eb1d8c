// The example's sheets with one field holding a text where a number belongs
// (the exchange fixtures' bad-sheets folder), and what reading each says.
#pragma once

#include <string_view>

namespace tarven::testing {

struct BadSheet {
    const char* fixture; // in bad-sheets/
    const char* ext;     // the process example's sheet it stands in for
    const char* said;    // the reading's message after the sheet's path
};

// Waste 1's solids "nan", unit 1's waste "abc" and unit 7's type "abc".
inline constexpr BadSheet badsheets[] = {
    {"process-waste1-solids-text.was", ".was", " line 2: waste 1: field solids (row 2) text \"nan\" is not a number"},
    {"process-hub-waste-text.unt", ".unt", " line 2: unit 1 (type 3): field 7 (waste) text \"abc\" is not a number"},
    {"process-separator-type-text.unt", ".unt",
     " line 8: unit 7 (type \"abc\"): field 2 (type) text \"abc\" is not a number"},
};

// The entry of `fixture`.
constexpr const BadSheet& badsheet(std::string_view fixture) {
    for (const BadSheet& b : badsheets)
        if (fixture == b.fixture) return b;
    throw "no such bad sheet";
}

} // namespace tarven::testing
