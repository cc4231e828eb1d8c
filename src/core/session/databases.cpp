/*
 * Reads single records by number, from 1 up; a closed file, a lower number or a failed read gives
 * a placeholder value, not an error.
 */
#include "core/session/databases.h"

namespace tarven {

compoundrec Databases::classdefault(long n) const {
    if (!classdefaults.isOpen() || n < 1) return compoundrec{};
    std::uint8_t buf[kCompoundRecLength];
    if (!classdefaults.read(n, buf)) return compoundrec{};
    return unpackCompound(buf);
}

std::string Databases::henryref(long n) const {
    // The placeholder is a full record of spaces, so an empty() test does not detect a failed
    // read.
    if (!henryrefs.isOpen() || n < 1) return std::string(hlrefRecordLength, ' ');
    std::uint8_t buf[hlrefRecordLength];
    if (!henryrefs.read(n, buf)) return std::string(hlrefRecordLength, ' ');
    return getText(buf, 0, hlrefRecordLength);
}

} // namespace tarven
