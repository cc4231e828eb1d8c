// Compound list files: a project's compound list saved to or loaded from a
// small text file. A .css file holds the database number of each compound,
// one per line; a .cas file one line per compound with the number, the CAS
// number and the name, separated and ended by tabs, so that a list can also
// be made by hand from CAS numbers. Lines end with CR LF.
#pragma once

#include "core/compoundrec.h"
#include "platform/platform.h"
#include "properties/compounddb.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The modes of compoundlist.
inline constexpr int kReadCssList = 1;
inline constexpr int kWriteCssList = 2;
inline constexpr int kWriteCasList = 5;
inline constexpr int kReadCasList = 6;

// The project state a list load or save works on.
struct CompoundListBinding {
    std::span<compoundrec> compounds;      // project compounds, slot k = compound k (slots 0 to 400)
    compoundrec& curcompound;              // read buffer of a .cas load; holds its last compound
    std::span<std::int16_t> listnumbers;   // slot i: database number of loaded compound i
    int& listcount;                        // entries to write; set by a load
    std::string& listfile;                 // file to write; after a load the file loaded
    std::string& listloadfile;             // file to read
    double& loadedcount;                   // the shared value that remembers the compounds loaded
    CompoundListView& projectList;         // the main window's project compound list
};

// Reads (modes 1 and 6) or writes (modes 2 and 5) a list file; any other
// mode does nothing. A load replaces compounds 1 to n, their names in
// projectList (first entry selected), listnumbers 1 to n, listcount,
// loadedcount and listfile; compounds above n stay as they were. A file that
// cannot be read or written changes nothing, shows a message and returns
// false. Entries that cannot be read (a non-numeric or out-of-range number in
// a .css file) are skipped, and entries beyond the last compound slot are
// not loaded; either is told in one message after the load, which still
// returns true.
bool compoundlist(int mode, CompoundListBinding& state, const CompoundDatabases& db,
                  platform::MessageBoxes& messages, platform::EventPump& events);

// The building blocks of compoundlist, for callers that read lists on their own.

// The text of a .css file for compounds[1..count].
std::string cssText(std::span<const compoundrec> entries);
// One .cas line (CR LF included). The CAS field is unpacked from the
// record's field, whose zero bytes read as blanks.
std::string casLine(const compoundrec& rec);

// An item of a list file, with the line (from 1) it stands on.
struct CssItem {
    long line = 0;
    std::string text;
};
struct CssNumbers {
    std::vector<long> numbers; // as read, taken to the nearest whole number
    std::vector<long> lines;   // the line of each number
    // The items that were not numbers or outside -32768..32767, as written.
    std::vector<CssItem> rejected;
    int skipped() const { return static_cast<int>(rejected.size()); }
};
// Items separated by line ends, commas, blanks or tabs.
CssNumbers parseCss(std::string_view text);

struct CasEntry {
    long number = 0;   // 0 for an empty or non-numeric field
    std::string cas;   // the field as written
    std::string name;  // the field as written
};
// The fields of one .cas line (without its line end): number, CAS, name;
// further fields ignored.
CasEntry parseCasLine(std::string_view line);

// The compound a .cas entry names: record n when 1 <= n <= the database's
// records and its CAS number equals the entry's (trailing blanks ignored on
// both sides); else the first record of 1 to 2999 with that CAS number; else
// (or for an empty CAS) template record 466 with number 0, the entry's CAS
// number packed and its name.
compoundrec resolveCasEntry(const CompoundDatabases& db, const CasEntry& entry);

inline constexpr long kCasSearchLimit = 3000; // records below it are searched by CAS number

} // namespace tarven
