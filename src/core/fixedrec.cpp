/*
 * Packs numbers and texts into byte buffers and back, keeps such buffers as numbered records in a
 * stdio file, and loads or replaces whole files. Field calls pass one bounds check before they
 * touch the buffer. RecordFile writes through the stream but reads from the descriptor, so reading
 * and counting flush pending writes first. Replacing a file clears abandoned temporaries, creates
 * and locks a new one, fills and syncs it, then renames it over the target. The lock tells a
 * cleaner in another run that the temporary is still in use.
 */
#include "fixedrec.h"
#include "staletemporaries.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tarven {

namespace {
[[noreturn, gnu::noinline, gnu::cold]] void outside(std::size_t size, std::size_t off, std::size_t width) {
    throw std::out_of_range("record field at offset " + std::to_string(off) + " width " + std::to_string(width) +
                            " outside a record of " + std::to_string(size) + " bytes");
}
// Every field of every record packed or read passes here: the message is
// built out of line, only for a field that falls outside.
inline void check(std::size_t size, std::size_t off, std::size_t width) {
    // The order matters: once off is known to be within size, size - off cannot wrap around. With
    // size 10, off 8 and width 4, 4 > 2 throws, while off 10 with width 0 passes.
    if (off > size || width > size - off) [[unlikely]]
        outside(size, off, width);
}
// Shifting the value, not copying its memory, gives the same bytes on any host: 0x1234 at offset 4
// stores 0x34 in byte 4 and 0x12 in byte 5.
template <typename U>
void putLE(std::span<std::uint8_t> buf, std::size_t off, U v) {
    check(buf.size(), off, sizeof(U));
    for (std::size_t i = 0; i < sizeof(U); ++i) buf[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
template <typename U>
U getLE(std::span<const std::uint8_t> buf, std::size_t off) {
    check(buf.size(), off, sizeof(U));
    U v = 0;
    // The byte is widened to U before the shift; left as an int, it could not be shifted by the 32
    // to 56 bits that a 64-bit field needs.
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(buf[off + i]) << (8 * i));
    return v;
}
// The byte offset of record n (1-based); false when it cannot be a file offset.
bool recordOffset(long n, std::size_t len, off_t& at) {
    if (n < 1) return false;
    return !__builtin_mul_overflow(static_cast<off_t>(n - 1), static_cast<off_t>(len), &at);
}
} // namespace

void putByte(std::span<std::uint8_t> buf, std::size_t off, std::uint8_t v) {
    check(buf.size(), off, 1);
    buf[off] = v;
}
// Going through the unsigned type keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE
// FF, and getInt16 turns it back.
void putInt16(std::span<std::uint8_t> buf, std::size_t off, std::int16_t v) {
    putLE<std::uint16_t>(buf, off, static_cast<std::uint16_t>(v));
}
void putInt32(std::span<std::uint8_t> buf, std::size_t off, std::int32_t v) {
    putLE<std::uint32_t>(buf, off, static_cast<std::uint32_t>(v));
}
// The bit pattern is stored, not a converted number: 1.0f is 0x3F800000 and lands as 00 00 80 3F,
// so getSingle restores exactly the same bits.
void putSingle(std::span<std::uint8_t> buf, std::size_t off, float v) {
    putLE<std::uint32_t>(buf, off, std::bit_cast<std::uint32_t>(v));
}
void putDouble(std::span<std::uint8_t> buf, std::size_t off, double v) {
    putLE<std::uint64_t>(buf, off, std::bit_cast<std::uint64_t>(v));
}
void putText(std::span<std::uint8_t> buf, std::size_t off, std::size_t width, std::string_view text) {
    // The whole width is checked up front, so a field that does not fit throws before any of its
    // bytes change.
    check(buf.size(), off, width);
    for (std::size_t i = 0; i < width; ++i)
        buf[off + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
}

std::uint8_t getByte(std::span<const std::uint8_t> buf, std::size_t off) {
    check(buf.size(), off, 1);
    return buf[off];
}
std::int16_t getInt16(std::span<const std::uint8_t> buf, std::size_t off) {
    return static_cast<std::int16_t>(getLE<std::uint16_t>(buf, off));
}
std::int32_t getInt32(std::span<const std::uint8_t> buf, std::size_t off) {
    return static_cast<std::int32_t>(getLE<std::uint32_t>(buf, off));
}
float getSingle(std::span<const std::uint8_t> buf, std::size_t off) {
    return std::bit_cast<float>(getLE<std::uint32_t>(buf, off));
}
double getDouble(std::span<const std::uint8_t> buf, std::size_t off) {
    return std::bit_cast<double>(getLE<std::uint64_t>(buf, off));
}
std::string getText(std::span<const std::uint8_t> buf, std::size_t off, std::size_t width) {
    check(buf.size(), off, width);
    return std::string(reinterpret_cast<const char*>(buf.data() + off), width);
}

std::string fixedText(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    // Only a short text still grows here: "AB" at width 4 becomes "AB" and two blanks.
    s.resize(width, ' ');
    return s;
}

std::int16_t roundToInt16(double v) {
    // NaN would fail both range comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v); // default rounding mode: half to even
    // The limits are tested while the value is still a double, since casting an out-of-range
    // double is undefined. 40000 gives 32767, and the infinities are clamped too; 2.5 gives 2 and
    // 3.5 gives 4.
    if (r > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (r < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(r);
}

RecordFile::RecordFile(RecordFile&& o) noexcept
    : f_(o.f_), len_(o.len_), path_(std::move(o.path_)), err_(std::move(o.err_)) {
    // The stream has one owner; without this both destructors would close it.
    o.f_ = nullptr;
}
RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
    if (this != &o) {
        // The stream held so far is closed before its pointer is overwritten, or it would leak.
        // The self-assignment test keeps this from closing the very stream being moved.
        close();
        f_ = o.f_;
        len_ = o.len_;
        path_ = std::move(o.path_);
        err_ = std::move(o.err_);
        o.f_ = nullptr;
    }
    return *this;
}
RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::string& path, std::size_t recordLength) {
    close();
    path_ = path;
    len_ = recordLength;
    f_ = std::fopen(path.c_str(), "r+b");
    // "w+b" empties an existing file, so it is tried only when the first open reports that there
    // is none. Any other failure, such as denied permission, must not lead here.
    if (!f_ && errno == ENOENT) f_ = std::fopen(path.c_str(), "w+b");
    if (!f_) {
        err_ = std::strerror(errno);
        return false;
    }
    err_.clear();
    return true;
}

bool RecordFile::openReadOnly(const std::string& path, std::size_t recordLength) {
    close();
    path_ = path;
    len_ = recordLength;
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) {
        err_ = std::strerror(errno);
        return false;
    }
    err_.clear();
    return true;
}

// Harmless on a closed file, so open, assignment and the destructor call it freely. The result of
// fclose is not passed on: a caller that must know its writes arrived calls flush() first.
void RecordFile::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
}

long RecordFile::count() const {
    if (!f_ || len_ == 0) return 0;
    struct stat st {};
    // fstat sees only what has reached the file, so buffered writes go out first. A file of 1000
    // bytes with records of 300 then counts 3; the partial tail is left out.
    std::fflush(f_);
    if (fstat(fileno(f_), &st) != 0) return 0;
    return static_cast<long>(static_cast<std::size_t>(st.st_size) / len_);
}

bool RecordFile::read(long n, std::span<std::uint8_t> buf) const {
    if (buf.size() < len_) throw std::out_of_range("record buffer shorter than the record");
    // Zeroed before the first return, so a closed file or an invalid n also yields a blank record.
    // A short buffer throws even when the file is closed.
    std::memset(buf.data(), 0, len_);
    off_t at = 0;
    if (!f_ || !recordOffset(n, len_, at)) return false;
    // What the writes left in the stream's buffer reaches the file first
    // (nothing to do, and no system call, when none is pending); the record
    // is then read at its offset in one call, which neither moves the
    // stream nor fills its buffer with the block around the record (a
    // calculation reads the parameter records by the hundred, one at a
    // time).
    if (std::fflush(f_) != 0) {
        std::clearerr(f_);
        return false;
    }
    std::size_t got = 0;
    // pread may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from `got`. A result of 0 is the end of the file.
    while (got < len_) {
        const ssize_t k = ::pread(fileno(f_), buf.data() + got, len_ - got, at + static_cast<off_t>(got));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += static_cast<std::size_t>(k);
    }
    if (got != len_) {
        // A record cut off by the end of the file must not leave its first bytes in the buffer.
        std::memset(buf.data(), 0, len_);
        return false;
    }
    return true;
}

// The status is dropped: a missing record and one stored as zeros look the same here. Callers that
// need the difference use the other overload.
Bytes RecordFile::read(long n) const {
    Bytes b(len_);
    read(n, b);
    return b;
}

// True means the stream took the record; bytes still buffered can fail later, in flush(). Bytes of
// buf beyond the record length are ignored. A closed file, n below 1 or a short buffer returns
// false without changing error().
bool RecordFile::write(long n, std::span<const std::uint8_t> buf) {
    off_t at = 0;
    if (!f_ || n < 1 || buf.size() < len_) return false;
    if (!recordOffset(n, len_, at)) {
        err_ = "record " + std::to_string(n) + " lies beyond any file offset";
        return false;
    }
    if (fseeko(f_, at, SEEK_SET) != 0) {
        err_ = std::strerror(errno);
        return false;
    }
    if (std::fwrite(buf.data(), 1, len_, f_) != len_) {
        err_ = std::strerror(errno);
        std::clearerr(f_);
        return false;
    }
    return true;
}

bool RecordFile::flush() {
    if (!f_) return false;
    if (std::fflush(f_) == 0) return true;
    err_ = std::strerror(errno);
    // The error mark would otherwise stay on the stream after it has been reported.
    std::clearerr(f_);
    return false;
}

std::string uniquefiletoken() {
    static std::random_device device;
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t v = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    v ^= static_cast<std::uint64_t>(::getpid()) << 40;
    v ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The multiplier is odd, so different counts give different 64-bit products.
    v += ++counter * 0x9E3779B97F4A7C15ull;
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, four bits to a digit, so 64 bits take exactly 16 digits and leading
    // zeros are kept.
    for (std::size_t i = out.size(); i-- > 0; v >>= 4) out[i] = digits[v & 15];
    return out;
}

namespace {

// Must equal the length of uniquefiletoken()'s result, or istemporaryof() would no longer
// recognise the temporaries made here.
constexpr std::size_t tokenLength = 16;

bool ishexdigits(std::string_view s) {
    return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Whether the open file fd is still the file named `path`.
bool stillnamed(int fd, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A new temporary for `path`, created and held (locked) by this run; -1
// when none could be made. A cleaner that took the temporary between its
// creation and the lock removed it: another name is made then.
int newtemporary(const std::string& path, std::string& tmp) {
    for (int tries = 0; tries < 8; ++tries) {
        tmp = path + ".~" + uniquefiletoken();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // A file system that takes no locks: the temporary is written
        // unheld, and no cleaner there can take it either.
        if (locked != 0 || stillnamed(fd, tmp)) return fd;
        ::close(fd);
    }
    // Close may have changed errno, and the caller builds its message from it.
    errno = EEXIST;
    return -1;
}

// The slash is kept so that folder and entry join directly: "a/b.dat" gives "a/", and "b.dat"
// gives an empty text.
std::string folderpart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// For the name "a.dat" the stem is 7 characters, so an entry must have 23. The length is compared
// first, which keeps the substr positions within the entry.
bool istemporaryof(std::string_view entry, std::string_view name) {
    const std::size_t stem = name.size() + 2;
    return entry.size() == stem + tokenLength && entry.substr(0, name.size()) == name &&
           entry.substr(name.size(), 2) == ".~" && ishexdigits(entry.substr(stem));
}

void removestaletemporaries(const std::string& folder, const std::function<bool(std::string_view name)>& owns) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    // Names are gathered first and removed after the folder is closed, so the listing is not
    // changed while it is being read.
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry.size() <= 2 + tokenLength) continue;
        const std::string_view name = entry.substr(0, entry.size() - 2 - tokenLength);
        if (!name.empty() && istemporaryof(entry, name) && owns(name)) found.emplace_back(entry);
    }
    ::closedir(d);
    for (const std::string& entry : found) {
        // A live run holds its temporary locked until it has renamed it.
        const std::string path = folder + entry;
        // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps a pipe of that name from
        // stalling the open.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        // The lock is tried without waiting, and failure means another run holds the file. The
        // name is checked after locking because the owner may have renamed its temporary since the
        // open.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillnamed(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string* error) {
    // What runs of this file that were killed left goes first.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    removestaletemporaries(folderpart(path), [&](std::string_view n) { return n == name; });

    // A name no other run uses: created here, never opened over another's,
    // and held until it is renamed (the lock stays with `held` when the
    // file is closed after writing).
    std::string tmp;
    const int held = newtemporary(path, tmp);
    if (held < 0) {
        if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    // The duplicate shares the open file description that carries the lock, so fclose on the
    // stream does not release it.
    const int fd = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !f) ::close(fd);
    auto fail = [&](const char* what) {
        // The message is built first, because the cleanup calls below may change errno.
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        if (f) std::fclose(f);
        std::remove(tmp.c_str());
        ::close(held);
        return false;
    };
    if (!f) return fail("cannot write");
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size()) return fail("cannot write");
    // The content is forced to disk before the rename, so the target's name does not come to stand
    // for data not yet written.
    if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) return fail("cannot write");
    if (std::fclose(f) != 0) {
        // fclose ends the stream even when it fails, so fail() must not close it again.
        f = nullptr;
        return fail("cannot close");
    }
    f = nullptr;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    ::close(held);
    return true;
}

bool readWholeFile(const std::string& path, Bytes& out, std::string* error) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error; only ferror separates them. After an error
    // `out` keeps the bytes read so far.
    bool ok = !std::ferror(f);
    if (!ok && error) *error = path + ": read error";
    std::fclose(f);
    return ok;
}

} // namespace tarven
