// A scratch folder for one test, removed afterwards, with writers for the
// small fixture files the cases need.
#pragma once

#include "core/fixedrec.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarven::testing {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarven-test-XXXXXX").string();
        if (char* p = ::mkdtemp(tmpl.data())) path_ = std::string(p) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/".
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + std::string(name); }
    // A subfolder, created; its name ends with "/".
    std::string folder(std::string_view name) const {
        std::filesystem::create_directories(file(name));
        return file(name) + "/";
    }

    void write(std::string_view name, std::string_view text) const {
        writeFileAtomically(file(name), std::span<const std::uint8_t>(
                                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    void write(std::string_view name, const Bytes& bytes) const { writeFileAtomically(file(name), bytes); }

private:
    std::string path_;
};

// The whole content of a file, empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    Bytes b;
    readWholeFile(p.string(), b);
    return std::string(b.begin(), b.end());
}

} // namespace tarven::testing
