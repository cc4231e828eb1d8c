// Replacing the files of a project set as one: a kill, a failed write or a
// failed rename leaves either the whole old set or the whole new one.
//
// A save, holding the lock of the set's folder:
//   1. writes every new member under a temporary name unique to the run
//      (member + ".~" + token) and syncs it;
//   2. keeps every old member under a second name (member + ".~" + token +
//      ".old", a hard link, or a copy where links are not possible);
//   3. writes the journal (base + ".journal": the token and every member's
//      name, old and new size and checksum), syncs it and the folder: from
//      here on the new set counts;
//   4. renames the temporaries onto the members;
//   5. removes the journal, then the old copies.
// A failure before step 3 removes what the save wrote; a failed rename puts
// the old members back. A journal left by a run that ended during step 4 is
// finished when the set is next loaded or saved: rolled forward when every
// new member is at hand and whole, else rolled back when every old one is.
// Temporaries and old copies that no journal names are removed then too.
#pragma once

#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "platform/filesystem.h"

#include <optional>
#include <string>
#include <vector>

namespace tarven {

struct SetMember {
    std::string path;
    Bytes data;
};

// The journal of the set with base name `base`.
std::string setjournalpath(const std::string& base);

// Takes the lock of the set's folder, completes or rolls back a save of the
// set that was interrupted and removes stale temporaries of `members`.
// Faults: another run held the folder for longer than the access allows
// (70). For a save also a folder that cannot be written and a foreign file
// where the journal goes (a file that does not open as this program's
// journal, with its heading and token; the fault says to keep a copy and
// remove it). An interrupted save that cannot be finished, among them one
// whose journal is damaged (this program's heading and token, but a checksum
// that no longer matches), is dropped by a save: it replaces every member. A
// load refuses (57), naming the journal, whenever a file stands at the
// journal's name that is not a whole journal of this program (damaged, or of
// another kind: a damaged heading looks like any other file), and reports
// an interrupted save that cannot be finished. In a folder
// that takes no lock file (no write access) a load changes nothing: it reads
// the set as it stands, or, where a journal records an interrupted save,
// the set that finishing the journal would give (the new members when all
// are whole, else the old ones), and refuses, naming the journal, when
// neither set is whole or the journal is not whole. `readpaths`, when given, receives for each member
// (in order) the file to read it from.
enum class SetUse { Reading, Writing };
std::optional<FileFault> openset(platform::FolderLock& lock, const std::string& base,
                                 const std::vector<std::string>& members, const SetAccess& access, SetUse use,
                                 std::vector<std::string>* readpaths = nullptr);

// Replaces the members by their new contents (steps 1 to 5). The caller holds
// the folder's lock. The fault names the member that failed; the old set is
// then whole on disk (or, when even putting it back failed, the journal
// stays and the next load or save makes the set whole).
std::optional<FileFault> replaceset(const std::string& base, const std::vector<SetMember>& members,
                                    platform::FileSystem& fs);

} // namespace tarven
