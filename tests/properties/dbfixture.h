// Small compound databases written by the tests themselves.
#pragma once

#include "core/fixedrec.h"
#include "core/compoundrec.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tarven::testing {

// A fresh folder of its own, removed at the end; folder() names it as a data
// folder is given, ending in "/".
class TempFolder : public TempDir {
public:
    using TempDir::folder;
    std::string folder() const { return path(); }
};

inline compoundrec namedCompound(int number, const std::string& name, const std::string& cas = "") {
    compoundrec r;
    r.number = static_cast<std::int16_t>(number);
    r.name = fixedText(name, compoundfield::nameWidth);
    r.cas = fixedText(cas, compoundfield::casWidth);
    r.mw = static_cast<float>(number) + 0.5f;
    return r;
}

// Writes a database file of `count` records: record n is "compound n"
// unless `special` gives it.
inline void writeDatabase(const std::string& path, int count, const std::map<int, compoundrec>& special = {}) {
    Bytes all;
    all.reserve(static_cast<std::size_t>(count) * kCompoundRecLength);
    for (int n = 1; n <= count; ++n) {
        auto it = special.find(n);
        compoundrec r = it != special.end() ? it->second : namedCompound(n, "compound " + std::to_string(n));
        Bytes b = packCompound(r);
        all.insert(all.end(), b.begin(), b.end());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
}

inline void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace tarven::testing
