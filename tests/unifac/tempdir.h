// A scratch folder for one test, removed afterwards.
#pragma once

#include "core/fixedrec.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarven::testing {

// Makes a uniquely named folder under the system temporary path, joins file names to it for
// writing, and deletes the whole tree when the object goes out of scope.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarven-unifac-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in tmpl's own buffer; on failure path_ stays empty, which
        // tells the destructor there is nothing to remove.
        if (char* p = ::mkdtemp(tmpl.data())) path_ = std::string(p) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/".
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + std::string(name); }

    void write(std::string_view name, std::string_view text) const {
        writeFileAtomically(file(name), std::span<const std::uint8_t>(
                                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    void write(std::string_view name, const Bytes& bytes) const { writeFileAtomically(file(name), bytes); }

private:
    std::string path_;
};

} // namespace tarven::testing
