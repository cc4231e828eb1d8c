#include "generator.h"

#include "core/fixedrec.h"

namespace tarven::datagen {

void Context::writeData(std::string_view name, std::span<const std::uint8_t> bytes) const {
    const std::string path = dataDir + std::string(name);
    std::string why;
    if (!writeFileAtomically(path, bytes, &why)) throw DataError(path + ": cannot be written (" + why + ")");
}

void Context::writeData(std::string_view name, std::string_view text) const {
    writeData(name, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace tarven::datagen
