// A scratch folder per test and small writers for the fixtures the cases need.
#pragma once

#include "core/fixedrec.h"
#include "core/paramdb.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarven::testing {

class Scratch {
public:
    Scratch() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarven-session-XXXXXX").string();
        if (char* p = ::mkdtemp(tmpl.data())) path_ = std::string(p) + "/";
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + std::string(name); }
    std::string folder(std::string_view name) const {
        std::filesystem::create_directories(file(name));
        return file(name) + "/";
    }
    void write(std::string_view name, std::string_view text) const {
        writeFileAtomically(file(name), std::span<const std::uint8_t>(
                                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    std::string path_;
};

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
