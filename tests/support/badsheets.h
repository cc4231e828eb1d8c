// The example's sheets with one field or line that no sheet may hold (the
// exchange fixtures' bad-sheets folder), and what reading each says.
#pragma once

#include <string_view>

namespace tarven::testing {

struct BadSheet {
    const char* fixture; // in bad-sheets/
    const char* ext;     // the process example's sheet it stands in for
    const char* said;    // the reading's message after the sheet's path
    // The message of the File menu's import (which reads a sheet with its
    // heading lines) where it differs: a sheet of one line is its heading.
    const char* menusaid = nullptr;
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
    {"process-compound-dbnumber-12abc.cmp", ".cmp",
     " line 1: compound 1 (benzene): field 3 (database number) text \"12abc\" is not a number"},
    {"process-compound-dbnumber-2.cmp", ".cmp",
     " line 1: compound 1 (benzene): field 3 (database number) value 2 names a database record that holds no compound "
     "(\"new compound template\")"},
    {"process-compound-given-twice.cmp", ".cmp",
     " line 8: compound 1 (toluene again): field 1 (compound index) value 1 gives compound 1 a second time: line 1 "
     "gave it"},
    {"process-compound-blank-line.cmp", ".cmp",
     " line 1: field 1 (compound index) is empty or a heading on every line of the sheet: it holds no compound"},
    {"process-separator-type-21abc.unt", ".unt",
     " line 8: unit 7 (type \"21abc\"): field 2 (type) text \"21abc\" is not a number"},
    {"process-hub-radius-1e30.unt", ".unt",
     " line 2: unit 1 (type 3): field 20 \"pipe radius, cm\" value 1e+30 is above 1e+09, more than any unit holds"},
    {"process-wastes-short-line.was", ".was",
     " line 2: waste 1: field solids (row 2) is missing: the sheet ends after line 1, where a wastes sheet has rows 1 "
     "to 17 (the fields of a waste, then the concentration of each of the project's 7 compounds)",
     " line 2: waste 1: field name (row 1) is missing: the sheet ends after line 1, where a wastes sheet has rows 1 "
     "to 17 (the fields of a waste, then the concentration of each of the project's 7 compounds)"},
    {"process-wastes-nul.was", ".was", " line 1: field 1 text \"\\x00\" holds a control character"},
};

// The entry of `fixture`.
constexpr const BadSheet& badsheet(std::string_view fixture) {
    for (const BadSheet& b : badsheets)
        if (fixture == b.fixture) return b;
    throw "no such bad sheet";
}

} // namespace tarven::testing
