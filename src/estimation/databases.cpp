#include "estimation/databases.h"

namespace tarven {

// RecordFile::read refuses a closed file and a record number below 1 or past
// the end alike.
compoundrec Databases::classdefault(long n) const {
    std::uint8_t buf[kCompoundRecLength];
    if (!classdefaults.read(n, buf)) return compoundrec{};
    return unpackCompound(buf);
}

std::string Databases::henryref(long n) const {
    std::uint8_t buf[hlrefRecordLength];
    if (!henryrefs.read(n, buf)) return std::string(hlrefRecordLength, ' ');
    return getText(buf, 0, hlrefRecordLength);
}

} // namespace tarven
