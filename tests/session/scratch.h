// Fixture writers for the parameter database cases.
#pragma once

#include "core/paramdb.h"
#include "support/tempdir.h"

#include <string>
#include <string_view>

namespace tarven::testing {

using Scratch = TempDir;

// A parameter record with a caption and a default.
inline paramrec param(std::string_view caption, float def) {
    paramrec r;
    r.caption = caption;
    r.defaultvalue = def;
    return r;
}

// A list record: a name and position numbers written as three-character fields.
inline paramrec list(std::string_view caption, std::initializer_list<int> positions) {
    paramrec r;
    r.caption = caption;
    std::string text;
    for (int p : positions) {
        std::string f = std::to_string(p);
        text += std::string(3 - f.size(), ' ') + f;
    }
    r.text1 = text;
    return r;
}

} // namespace tarven::testing
