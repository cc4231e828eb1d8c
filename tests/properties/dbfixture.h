// Small compound databases written by the tests themselves.
#pragma once

#include "core/fixedrec.h"
#include "properties/compoundrec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tarven::testing {

// A fresh folder under the test temp folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("tarven_props_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The folder name ending in "/", as the data folder is given.
    std::string folder() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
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
