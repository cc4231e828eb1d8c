/*
 * Keeps two record files open and gives checked access to them by record number, counted from 1.
 * The calls for the master and the extended file share one readFrom and one writeTo, so both
 * follow the same bounds and failure rules. A failed read yields a blank record; a failed write
 * leaves its reason in writeError_. opencompounddb builds the name list on top of openFiles and
 * readMaster.
 */
#include "properties/compounddb.h"

#include "core/numtext.h"

#include <cerrno>
#include <limits>

namespace tarven {

namespace {
constexpr long kMaxRecordNumber = std::numeric_limits<std::int16_t>::max();

// Opens a database file for reading and writing, created when missing; a
// file that may only be read (an installed, write-protected data folder) is
// still opened for reading, so that the compounds can be listed and used.
bool openDatabaseFile(RecordFile& file, const std::string& path, std::string& error) {
    if (file.open(path, kCompoundRecLength)) return true;
    // The reason is kept even when the read-only attempt then succeeds, so callers may use error
    // only after a false return.
    error = file.error() + " (" + path + ")";
    if (errno == EACCES || errno == EROFS || errno == EPERM) {
        if (file.openReadOnly(path, kCompoundRecLength)) return true;
    }
    return false;
}
} // namespace

bool CompoundDatabases::openFiles(const std::string& dataFolder, std::string* error) {
    close();
    folder_ = dataFolder;
    std::string why;
    const std::string masterPath = dataFolder + kMasterName;
    const std::string extendedPath = dataFolder + kExtendedName;
    if (!openDatabaseFile(master_, masterPath, why)) {
        if (error) *error = why;
        return false;
    }
    // A failure here leaves the master file open; isOpen() is still false, since it asks for both.
    if (!openDatabaseFile(extended_, extendedPath, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

void CompoundDatabases::close() {
    master_.close();
    extended_.close();
}

bool CompoundDatabases::opencompounddb(const std::string& dataFolder, CompoundListView& list,
                                       compoundrec& curcompound, platform::MessageBoxes& messages) {
    std::string why;
    if (!openFiles(dataFolder, &why)) {
        messages.show({std::string(kErrorText) + why, "TARVEN", platform::Buttons::Ok, platform::Answer::Ok,
                       platform::Icon::None});
        return false;
    }
    list.clear();
    list.setCaption("Extended Data Base " + dataFolder + kMasterName);
    const long n = recordCount();
    for (long i = 1; i <= n; ++i) {
        if (!readMaster(i, curcompound)) {
            messages.show({std::string(kErrorText) + "cannot read record " + std::to_string(i) + " of " +
                               dataFolder + kMasterName,
                           "TARVEN", platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
            return false;
        }
        list.append(trimmedName(curcompound));
    }
    return true;
}

bool CompoundDatabases::readFrom(const RecordFile& file, long n, compoundrec& out) const {
    // Blanked before the checks, so that a failed read cannot leave an earlier record in out.
    // master(), extended() and copymaster ignore the result and rely on this.
    out = compoundrec{};
    if (!file.isOpen() || n < 1 || n > file.count()) return false;
    Bytes b(kCompoundRecLength);
    if (!file.read(n, b)) return false;
    out = unpackCompound(b);
    return true;
}

bool CompoundDatabases::readMaster(long n, compoundrec& out) const { return readFrom(master_, n, out); }
bool CompoundDatabases::readExtended(long n, compoundrec& out) const { return readFrom(extended_, n, out); }

compoundrec CompoundDatabases::master(long n) const {
    compoundrec r;
    readMaster(n, r);
    return r;
}

compoundrec CompoundDatabases::extended(long n) const {
    compoundrec r;
    readExtended(n, r);
    return r;
}

bool CompoundDatabases::writeTo(RecordFile& file, long n, const compoundrec& rec) {
    writeError_.clear();
    if (!file.isOpen()) {
        writeError_ = "the compound database is not open";
        return false;
    }
    if (n < 1 || n > kMaxRecordNumber) {
        writeError_ = "record number " + std::to_string(n) + " is outside 1 to " + std::to_string(kMaxRecordNumber);
        return false;
    }
    // Records between the end of the file and n are written blank, not left
    // as zero bytes.
    const Bytes blank = packCompound(compoundrec{});
    // With 10 records in the file and n = 13, blanks go in as 11 and 12 before 13 is written. For
    // n up to count() + 1 the loop does nothing. A failure part way leaves the blanks already
    // added.
    for (long i = file.count() + 1; i < n; ++i) {
        if (!file.write(i, blank)) {
            writeError_ = file.error();
            return false;
        }
    }
    // The flush belongs to the write: true is returned only once it has succeeded too.
    if (!file.write(n, packCompound(rec)) || !file.flush()) {
        writeError_ = file.error().empty() ? "cannot write " + file.path() : file.error();
        return false;
    }
    return true;
}

bool CompoundDatabases::writeMaster(long n, const compoundrec& rec) { return writeTo(master_, n, rec); }
bool CompoundDatabases::writeExtended(long n, const compoundrec& rec) { return writeTo(extended_, n, rec); }

void CompoundDatabases::copymaster(std::span<compoundrec> compounds, long slot, double n,
                                   compoundrec& classdefaults) const {
    // Written as a negated range so that a NaN, which fails every comparison, is turned away
    // before the conversion to long.
    if (!(n >= 1 && n <= kCopyMasterLimit)) return;
    if (slot < 0 || static_cast<std::size_t>(slot) >= compounds.size()) return;
    // 2.5 reads record 2 and 3.5 reads record 4. The slot is checked first, so a bad one leaves
    // classdefaults untouched as well.
    readMaster(static_cast<long>(roundhalfeven(n)), classdefaults);
    compounds[static_cast<std::size_t>(slot)] = classdefaults;
}

} // namespace tarven
