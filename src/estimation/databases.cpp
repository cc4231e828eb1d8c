/*
 * Looks up single records with a blank value as fallback, and duplicates an open set of databases
 * so that the duplicate reads through its own file handles. The duplication copies the in-memory
 * tables first, then reopens each file that is open in the source, at the place the source
 * reports, and stops at the first failure.
 */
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

// Files closed in `from` are skipped without an error. The SMILES data set, smilespath and
// databaselist are not carried over. After a failure `to` keeps what was copied and opened before
// it, so a caller must go by the result.
bool opencopy(const Databases& from, Databases& to, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    to.appfolder = from.appfolder;
    to.datafolder = from.datafolder;
    to.workfolder = from.workfolder;
    to.unifac = from.unifac;
    to.smilesfrags = from.smilesfrags;
    to.classcodes = from.classcodes;
    to.dispersion = from.dispersion;
    std::string why;
    if (from.compounds.isOpen() && !to.compounds.openFiles(from.compounds.dataFolder(), &why)) return fail(why);
    if (from.params.isOpen()) {
        // ParamDatabase::open takes a folder, while path() gives the whole file name, so the name
        // is cut off the end: "data/" followed by kFileName becomes "data/".
        const std::string& path = from.params.path();
        const std::string name = ParamDatabase::kFileName;
        if (!path.ends_with(name)) return fail(path + " is not a parameter database");
        if (!to.params.open(path.substr(0, path.size() - name.size()), &why)) return fail(why);
    }
    if (from.classdefaults.isOpen() &&
        !to.classdefaults.openReadOnly(from.classdefaults.path(), from.classdefaults.recordLength()))
        return fail(to.classdefaults.error());
    if (from.henryrefs.isOpen() && !to.henryrefs.openReadOnly(from.henryrefs.path(), from.henryrefs.recordLength()))
        return fail(to.henryrefs.error());
    return true;
}

} // namespace tarven
