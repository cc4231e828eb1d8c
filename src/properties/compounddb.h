// The compound databases kept open for the whole run: master.ch7 (the
// compound properties) and masterLKS.ch7 (extended data of the same
// compounds), random-access files of 155-byte compound records in the data
// folder. Record n of either file belongs to the compound whose database
// number is n; there is no header and no stored count.
#pragma once

#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "platform/platform.h"

#include <span>
#include <string>
#include <vector>

namespace tarven {

// A list of compound names shown to the user: the database list of the
// compound selection window, or the project compound list of the main
// window. Windows implement it; HeadlessCompoundList serves tests and batch
// runs.
class CompoundListView {
public:
    virtual ~CompoundListView() = default;
    virtual void clear() = 0;
    virtual void append(const std::string& name) = 0;
    // Selects entry index (from 0); never called on an empty list.
    virtual void select(int index) = 0;
    // The caption of the list (the selection window's label above it).
    virtual void setCaption(const std::string& caption) = 0;
};

class HeadlessCompoundList : public CompoundListView {
public:
    std::vector<std::string> entries;
    std::string caption;
    int selected = -1;
    void clear() override {
        entries.clear();
        selected = -1;
    }
    void append(const std::string& name) override { entries.push_back(name); }
    void select(int index) override { selected = index; }
    void setCaption(const std::string& text) override { caption = text; }
};

// The record numbers other parts of the program read for a fixed role.
namespace masterrecord {
inline constexpr long blank = 8;            // "Clear all" of the compound editor
inline constexpr long defaultCompound = 95; // the compound taken when the project has none
inline constexpr long ammonia = 75;         // its Ka follows the temperature at unit conditions
inline constexpr long casTemplate = 466;    // compound of a .cas list not in the database
inline constexpr long hydrogenSulfide = 592;
inline constexpr long referenceOil = 763; // the reference oil (identifier -8 of the UNIFAC mixtures)
inline constexpr long evaporationCompound = 981;
} // namespace masterrecord

inline constexpr long kCopyMasterLimit = 2200; // copymaster reads records 1 to 2200

class CompoundDatabases {
public:
    static constexpr const char* kMasterName = "master.ch7";
    static constexpr const char* kExtendedName = "masterLKS.ch7";
    static constexpr const char* kErrorText = "ERROR IN UPDATING COMPOUND LIST";

    // Closes and reopens both files in dataFolder (a folder name ending in
    // "/"; the file names are appended to it), fills `list` with the master
    // names in record order (entry i - 1 is record i, names without trailing
    // blanks; exactly one entry per whole record) and sets its caption to
    // "Extended Data Base " + dataFolder + "master.ch7". curcompound serves as
    // the read buffer and holds the last record read (unchanged for an empty
    // file). Missing files are created empty. Any failure shows
    // "ERROR IN UPDATING COMPOUND LIST" followed by its reason and ends the
    // work there: a file that could not be opened stays closed and the list
    // keeps its entries. Returns false after a failure.
    bool opencompounddb(const std::string& dataFolder, CompoundListView& list, compoundrec& curcompound,
                        platform::MessageBoxes& messages);

    // Opens both files without touching any list (the reopening after the
    // sewer-model run). False with the reason in *error when one fails.
    bool openFiles(const std::string& dataFolder, std::string* error = nullptr);
    void close();
    bool isOpen() const { return master_.isOpen() && extended_.isOpen(); }
    const std::string& dataFolder() const { return folder_; }

    // Whole records in master.ch7 (N). A compound added after the last one
    // gets number N + 1.
    long recordCount() const { return master_.count(); }
    long extendedRecordCount() const { return extended_.count(); }

    // Record n into out; false, with out the blank record, when n is below 1
    // or past the end of the file (or the file is not open).
    bool readMaster(long n, compoundrec& out) const;
    bool readExtended(long n, compoundrec& out) const;
    compoundrec master(long n) const;
    compoundrec extended(long n) const;

    // Writes record n (1 to 32767); the file grows with blank records as
    // needed. False with the reason in writeError() on failure.
    bool writeMaster(long n, const compoundrec& rec);
    bool writeExtended(long n, const compoundrec& rec);
    const std::string& writeError() const { return writeError_; }

    // Copies master record n, whole, into compounds[slot] when 1 <= n <= 2200
    // (n is compared as passed, then taken to the nearest whole number, a
    // half to the even neighbour). The record passes through classdefaults;
    // curcompound is not touched. Any other n, or a slot outside compounds,
    // changes nothing. A number past the end of the file copies the blank
    // record.
    void copymaster(std::span<compoundrec> compounds, long slot, double n, compoundrec& classdefaults) const;

private:
    bool readFrom(const RecordFile& file, long n, compoundrec& out) const;
    bool writeTo(RecordFile& file, long n, const compoundrec& rec);

    RecordFile master_;
    RecordFile extended_;
    std::string folder_;
    std::string writeError_;
};

} // namespace tarven
