#include "core/setjournal.h"

#include "core/staletemporaries.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace tarven {

namespace {

constexpr std::string_view journalHeading = "TARVEN project set journal 1";
constexpr std::size_t tokenLength = 16;

// FNV-1a, 64 bits: enough to tell a whole member from a torn or foreign one.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t v, std::size_t width = 16) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(width, '0');
    for (std::size_t i = width; i-- > 0; v >>= 4) out[i] = digits[v & 15];
    return out;
}

bool ishex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string folderof(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameof(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name unique to this run and this save.
std::string newtoken() { return uniquefiletoken(); }

std::string temporaryof(const std::string& path, const std::string& token) { return path + ".~" + token; }
std::string oldcopyof(const std::string& path, const std::string& token) { return temporaryof(path, token) + ".old"; }

// Names in the journal: bytes that could break its lines or fields as %XX.
std::string escape(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c <= ' ' || c == '%' || c == 0x7f)
            out += '%' + hex(c, 2);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::optional<std::string> unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !ishex(text.substr(i + 1, 2))) return std::nullopt;
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

struct Entry {
    std::string name; // the member's file name in the set's folder
    bool existed = false;
    std::uint64_t oldsize = 0, oldsum = 0;
    std::uint64_t newsize = 0, newsum = 0;
};

struct Journal {
    std::string token;
    bool back = false; // the save failed and is being undone
    std::vector<Entry> entries;
};

std::string journaltext(const Journal& j) {
    std::string t = std::string(journalHeading) + "\n";
    t += "token " + j.token + "\n";
    t += std::string("state ") + (j.back ? "back" : "forward") + "\n";
    for (const Entry& e : j.entries)
        t += "member " + std::string(e.existed ? "1" : "0") + " " + std::to_string(e.oldsize) + " " + hex(e.oldsum) +
             " " + std::to_string(e.newsize) + " " + hex(e.newsum) + " " + escape(e.name) + "\n";
    const std::uint64_t sum = checksum(std::span(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()));
    return t + "end " + hex(sum) + "\n";
}

// Whether `text` opens as a journal of this program does: its heading, then
// the line of a token.
bool ownjournal(const std::string& text) {
    const std::string opening = std::string(journalHeading) + "\ntoken ";
    if (text.compare(0, opening.size(), opening) != 0) return false;
    const std::size_t at = opening.size();
    return text.size() > at + tokenLength && text[at + tokenLength] == '\n' &&
           ishex(std::string_view(text).substr(at, tokenLength));
}

// A journal as this program writes it, whole; nothing for any other file.
// `damaged` is set for a file that opens as this program's journal (its
// heading and token) but is not whole: its checksum no longer matches or a
// line of it cannot be read.
std::optional<Journal> parsejournal(const Bytes& bytes, bool& damaged) {
    const std::string text(bytes.begin(), bytes.end());
    damaged = ownjournal(text);
    const std::size_t end = text.rfind("end ");
    if (end == std::string::npos || text.size() != end + 4 + 16 + 1 || text.back() != '\n') return std::nullopt;
    const std::uint64_t sum = checksum(std::span(bytes.data(), end));
    if (text.substr(end + 4, 16) != hex(sum)) return std::nullopt;

    std::istringstream in(text.substr(0, end));
    std::string line;
    if (!std::getline(in, line) || line != journalHeading) return std::nullopt;
    Journal j;
    std::string word;
    if (!std::getline(in, line)) return std::nullopt;
    std::istringstream tok(line);
    if (!(tok >> word >> j.token) || word != "token" || j.token.size() != tokenLength || !ishex(j.token))
        return std::nullopt;
    if (!std::getline(in, line) || (line != "state forward" && line != "state back")) return std::nullopt;
    j.back = line == "state back";
    while (std::getline(in, line)) {
        std::istringstream m(line);
        Entry e;
        int existed = 0;
        std::string oldsum, newsum, name;
        if (!(m >> word >> existed >> e.oldsize >> oldsum >> e.newsize >> newsum >> name) || word != "member")
            return std::nullopt;
        if (oldsum.size() != 16 || newsum.size() != 16 || !ishex(oldsum) || !ishex(newsum)) return std::nullopt;
        const auto unescaped = unescape(name);
        if (!unescaped || unescaped->empty() || unescaped->find('/') != std::string::npos) return std::nullopt;
        e.existed = existed == 1;
        e.oldsum = std::stoull(oldsum, nullptr, 16);
        e.newsum = std::stoull(newsum, nullptr, 16);
        e.name = *unescaped;
        j.entries.push_back(std::move(e));
    }
    if (j.entries.empty()) return std::nullopt;
    damaged = false;
    return j;
}

FileFault fault(int number, std::string reason, std::string file) {
    FileFault f;
    f.number = number;
    f.reason = std::move(reason);
    f.file = std::move(file);
    return f;
}

// A file whose content has the given size and checksum.
bool holds(platform::FileSystem& fs, const std::string& path, std::uint64_t size, std::uint64_t sum) {
    if (!fs.exists(path)) return false;
    Bytes b;
    return fs.read(path, b) == 0 && b.size() == size && checksum(b) == sum;
}

// Whether `entry` is a temporary or an old copy that a save of `name` left.
bool isleftover(const std::string& entry, const std::string& name) {
    if (entry == name + ".new") return true; // the temporaries of earlier versions
    if (istemporaryof(entry, name)) return true;
    constexpr std::string_view old = ".old";
    return entry.size() > old.size() && entry.compare(entry.size() - old.size(), old.size(), old) == 0 &&
           istemporaryof(std::string_view(entry).substr(0, entry.size() - old.size()), name);
}

// Removes the temporaries and old copies of `names` (and of the journal)
// that no run is working on: the caller holds the folder's lock.
void removeleftovers(platform::FileSystem& fs, const std::string& folder, std::vector<std::string> names) {
    std::vector<std::string> entries;
    if (fs.list(folder, entries) != 0) return;
    for (const std::string& e : entries)
        for (const std::string& n : names)
            if (isleftover(e, n)) {
                fs.remove(folder + e);
                break;
            }
}

// Which way the save that journal `j` records can be finished: forward when
// every new member is at hand and whole (and the save was not being undone),
// else back when every old one is; a fault naming a member of which neither
// is whole.
std::optional<FileFault> journalway(platform::FileSystem& fs, const std::string& folder, const Journal& j,
                                    bool& forward) {
    forward = !j.back;
    bool back = true;
    std::string missing;
    for (const Entry& e : j.entries) {
        const std::string member = folder + e.name;
        const bool hasnew = holds(fs, temporaryof(member, j.token), e.newsize, e.newsum) ||
                            holds(fs, member, e.newsize, e.newsum);
        const bool hasold = !e.existed || holds(fs, oldcopyof(member, j.token), e.oldsize, e.oldsum) ||
                            holds(fs, member, e.oldsize, e.oldsum);
        if (!hasnew) forward = false;
        if (!hasold) back = false;
        if (!hasnew && !hasold && missing.empty()) missing = member;
    }
    if (!forward && !back)
        return fault(57, "a save of the project was interrupted and neither the new nor the old file is whole", missing);
    return std::nullopt;
}

// The journal at `journal`: nothing when there is none. A fault when it
// cannot be read, or when the file there is not a whole journal of this
// program: a journal that a damaged disk changed (one flipped bit in its
// heading makes it look like any other file), or a file of another kind at
// the journal's name. The save it may record cannot be finished then, and
// the members may hold some of the old set and some of the new. `foreign` is
// set when the file does not even open as this program's journal (its
// heading and token), so that a save does not take it for its own.
std::optional<FileFault> readjournal(platform::FileSystem& fs, const std::string& journal,
                                     std::optional<Journal>& j, bool& foreign) {
    j.reset();
    foreign = false;
    if (!fs.exists(journal)) return std::nullopt;
    Bytes bytes;
    if (const int err = fs.read(journal, bytes)) return filefault(err, journal);
    bool damaged = false;
    j = parsejournal(bytes, damaged);
    if (j) return std::nullopt;
    foreign = !damaged;
    return fault(57,
                 "the journal of an interrupted save of the project is damaged or is not a journal of this program "
                 "(its checksum or its heading does not match), so the save it records cannot be finished and the "
                 "files of the set may be part old, part new; keep a copy of the journal and of the set's files, then "
                 "remove the journal to read the set as it stands",
                 journal);
}

// The files a load reads in a folder it cannot write, where a journal stands
// that no run can finish: for each of `members` (in order) the file that
// holds its content as the journal would be finished, the new content when
// the save can go forward, else the old. A member the finished set would not
// hold is read from a name that does not exist. A fault when neither set is
// whole; nothing is changed either way.
std::optional<FileFault> unfinishedsetpaths(platform::FileSystem& fs, const std::string& base,
                                            const std::vector<std::string>& members,
                                            std::vector<std::string>& paths) {
    paths = members;
    const std::string journal = setjournalpath(base);
    std::optional<Journal> j;
    bool foreign = false;
    if (auto f = readjournal(fs, journal, j, foreign)) return f;
    if (!j) return std::nullopt; // no journal: the set as it stands
    const std::string folder = folderof(base);
    bool forward = false;
    if (auto f = journalway(fs, folder, *j, forward)) {
        f->reason += "; the folder cannot be written, so the save cannot be finished (its journal is " + journal + ")";
        return f;
    }
    for (const Entry& e : j->entries) {
        const std::string member = folder + e.name;
        std::string from;
        if (forward)
            from = holds(fs, member, e.newsize, e.newsum) ? member : temporaryof(member, j->token);
        else if (e.existed)
            from = holds(fs, member, e.oldsize, e.oldsum) ? member : oldcopyof(member, j->token);
        else
            from = oldcopyof(member, j->token); // the member was new: not there before the save
        for (std::size_t k = 0; k < members.size(); ++k)
            if (members[k] == member || nameof(members[k]) == e.name) paths[k] = from;
    }
    return std::nullopt;
}

enum class Leftover { None, Finished, Foreign };

// Finishes the save that the journal of `base` records. With the fault of a
// journal that is not whole, Foreign tells that the file does not open as
// this program's journal at all.
std::optional<FileFault> finishjournal(platform::FileSystem& fs, const std::string& base, Leftover& what) {
    what = Leftover::None;
    const std::string journal = setjournalpath(base);
    std::optional<Journal> j;
    bool foreign = false;
    if (auto f = readjournal(fs, journal, j, foreign)) {
        if (foreign) what = Leftover::Foreign;
        return f;
    }
    if (!j) return std::nullopt;
    const std::string folder = folderof(base);
    bool forward = false;
    if (auto f = journalway(fs, folder, *j, forward)) return f;

    for (const Entry& e : j->entries) {
        const std::string member = folder + e.name;
        const std::string temp = temporaryof(member, j->token);
        const std::string old = oldcopyof(member, j->token);
        int err = 0;
        if (forward) {
            if (holds(fs, temp, e.newsize, e.newsum)) err = fs.rename(temp, member);
        } else if (e.existed) {
            if (holds(fs, old, e.oldsize, e.oldsum)) err = fs.rename(old, member);
        } else {
            err = fs.remove(member);
        }
        if (err) return filefault(err, member);
    }
    if (const int err = fs.syncfolder(folder)) return filefault(err, folder);
    if (const int err = fs.remove(journal)) return filefault(err, journal);
    fs.syncfolder(folder);
    what = Leftover::Finished;
    std::vector<std::string> names{nameof(journal)};
    for (const Entry& e : j->entries) names.push_back(e.name);
    removeleftovers(fs, folder, names);
    return std::nullopt;
}

std::vector<std::string> namesof(const std::string& base, const std::vector<std::string>& members) {
    std::vector<std::string> names{nameof(setjournalpath(base))};
    for (const std::string& m : members) names.push_back(nameof(m));
    return names;
}

std::optional<FileFault> lockfault(int err, const std::string& folder) {
    if (err == EWOULDBLOCK)
        return fault(70, "another run of the program is saving a project in this folder; try again when it has finished",
                     folder.empty() ? std::string(".") : folder);
    return std::nullopt;
}

} // namespace

std::string setjournalpath(const std::string& base) { return base + ".journal"; }

std::optional<FileFault> openset(platform::FolderLock& lock, const std::string& base,
                                 const std::vector<std::string>& members, const SetAccess& access, SetUse use,
                                 std::vector<std::string>* readpaths) {
    platform::FileSystem& fs = access.fs();
    const std::string folder = folderof(base);
    const bool writing = use == SetUse::Writing;
    if (readpaths) *readpaths = members;
    if (const int err = lock.acquire(folder, access.lockwait)) {
        if (auto f = lockfault(err, folder)) return f;
        // No lock file here (a folder without write access, or none at all):
        // a save cannot write; a load reads the set as it stands, or, where
        // a save was interrupted, as that save would be finished: never a
        // mix of old and new members.
        if (!writing) {
            std::vector<std::string> paths;
            if (auto f = unfinishedsetpaths(fs, base, members, paths)) return f;
            if (readpaths) *readpaths = std::move(paths);
            return std::nullopt;
        }
        FileFault f = filefault(err, members.empty() ? base : members.front());
        if (err == ENOENT || err == ENOTDIR) f.number = 76; // the folder to write into is missing
        return f;
    }
    Leftover what = Leftover::None;
    if (auto f = finishjournal(fs, base, what)) {
        if (!writing) return f;
        // A file that is not this program's journal is never removed: the
        // user decides what it is.
        if (what == Leftover::Foreign)
            return fault(75,
                         "a file that is not a journal of this program stands where the save keeps its journal; keep "
                         "a copy of it elsewhere if it may be needed, remove it and save again",
                         setjournalpath(base));
        // The interrupted save cannot be finished; this save replaces every
        // member anyway, so its pieces go.
        fs.remove(setjournalpath(base));
    }
    removeleftovers(fs, folder, namesof(base, members));
    return std::nullopt;
}

std::optional<FileFault> replaceset(const std::string& base, const std::vector<SetMember>& members,
                                    platform::FileSystem& fs) {
    const std::string folder = folderof(base);
    const std::string journal = setjournalpath(base);

    // A protected member stops the save before anything is written.
    for (const SetMember& m : members)
        if (fs.writeprotected(m.path))
            return fault(75, "the file is write-protected and was not replaced", m.path);

    Journal j;
    j.token = newtoken();
    std::vector<std::string> made; // every temporary and old copy written so far
    auto discard = [&] {
        for (const std::string& f : made) fs.remove(f);
        fs.syncfolder(folder);
    };
    auto failed = [&](int err, const std::string& file) {
        discard();
        FileFault f = filefault(err, file);
        if (err == ENOENT) f.number = 76; // the folder went away
        return std::optional<FileFault>(f);
    };

    // Every new member under its temporary name ...
    for (const SetMember& m : members) {
        Entry e;
        e.name = nameof(m.path);
        e.newsize = m.data.size();
        e.newsum = checksum(m.data);
        const std::string temp = temporaryof(m.path, j.token);
        if (const int err = fs.writenew(temp, m.data)) return failed(err, m.path);
        made.push_back(temp);
        j.entries.push_back(std::move(e));
    }
    // ... and every old one under a second name, to be put back should a
    // rename fail.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& path = members[i].path;
        if (!fs.exists(path)) continue;
        Bytes old;
        if (const int err = fs.read(path, old)) return failed(err, path);
        Entry& e = j.entries[i];
        e.existed = true;
        e.oldsize = old.size();
        e.oldsum = checksum(old);
        const std::string copy = oldcopyof(path, j.token);
        int err = fs.link(path, copy);
        if (err == EPERM || err == EXDEV || err == EMLINK || err == ENOTSUP || err == ENOSYS) err = fs.writenew(copy, old);
        if (err) return failed(err, path);
        made.push_back(copy);
    }
    if (const int err = fs.syncfolder(folder)) return failed(err, folder);

    // The commit: once the journal stands, the new set counts.
    const std::string journaltemp = temporaryof(journal, j.token);
    const std::string text = journaltext(j);
    if (const int err = fs.writenew(journaltemp, Bytes(text.begin(), text.end()))) return failed(err, journal);
    made.push_back(journaltemp);
    if (const int err = fs.rename(journaltemp, journal)) return failed(err, journal);
    made.back() = journal;
    if (const int err = fs.syncfolder(folder)) return failed(err, folder);

    for (std::size_t i = 0; i < members.size(); ++i) {
        if (const int err = fs.rename(temporaryof(members[i].path, j.token), members[i].path)) {
            // Undo: the members renamed so far get their old files back.
            FileFault f = filefault(err, members[i].path);
            Journal undo = j;
            undo.back = true;
            const std::string undotext = journaltext(undo);
            const std::string undotemp = temporaryof(journal, newtoken());
            if (fs.writenew(undotemp, Bytes(undotext.begin(), undotext.end())) == 0 && fs.rename(undotemp, journal) != 0)
                fs.remove(undotemp);
            bool whole = true;
            for (std::size_t k = 0; k < i; ++k) {
                const Entry& e = j.entries[k];
                const int back = e.existed ? fs.rename(oldcopyof(members[k].path, j.token), members[k].path)
                                           : fs.remove(members[k].path);
                whole = whole && back == 0;
            }
            whole = whole && fs.syncfolder(folder) == 0 && fs.remove(journal) == 0;
            if (whole) {
                for (const std::string& m : made)
                    if (m != journal) fs.remove(m);
                fs.syncfolder(folder);
            } else {
                f.reason += "; the files could not all be put back, and the set is made whole when it is next "
                            "loaded or saved";
            }
            return f;
        }
    }
    // The set is in place; what remains is tidying up, which a later load or
    // save repeats if it fails here.
    fs.syncfolder(folder);
    if (fs.remove(journal) == 0) {
        fs.syncfolder(folder);
        for (const std::string& m : made)
            if (m != journal) fs.remove(m);
    }
    return std::nullopt;
}

} // namespace tarven
