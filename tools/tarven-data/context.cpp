/*
 * Sends text and byte writes, with or without the data folder in front, through one atomic writer
 * whose failure becomes a DataError naming the path and the reason.
 */
#include "generator.h"

#include "core/fixedrec.h"

namespace tarven::datagen {

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string why;
    if (!writeFileAtomically(path, bytes, &why)) throw DataError(path + ": cannot be written (" + why + ")");
}

void writeFile(const std::string& path, std::string_view text) {
    writeFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Context::writeData(std::string_view name, std::span<const std::uint8_t> bytes) const {
    // dataDir ends with "/", so the name is appended without a separator.
    writeFile(dataDir + std::string(name), bytes);
}

void Context::writeData(std::string_view name, std::string_view text) const {
    writeFile(dataDir + std::string(name), text);
}

} // namespace tarven::datagen
