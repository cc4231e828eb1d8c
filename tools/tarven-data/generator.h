// What every data-file generator of tarven-data gets and may throw.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarven::datagen {

// A problem in the sources that stops the build. The message names the file
// (and the line, where there is one): "data/src/x.tsv:12: what is wrong".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The four folders of one run. Each ends with "/" and is absolute.
struct Context {
    std::string sourceDir;  // data/src
    std::string dataDir;    // where the data files go
    std::string programDir; // where the program is built (gets DIRTVRN)
    std::string workDir;    // the program's work folder

    std::string source(std::string_view name) const { return sourceDir + std::string(name); }
    // Writes a file of the data folder (atomically); throws DataError on failure.
    void writeData(std::string_view name, std::span<const std::uint8_t> bytes) const;
    void writeData(std::string_view name, std::string_view text) const;
};

// Writes a file (atomically); throws DataError on failure.
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);
void writeFile(const std::string& path, std::string_view text);

// A generator reads its sources from ctx.sourceDir and writes its files.
using Generator = void (*)(const Context& ctx);

} // namespace tarven::datagen
