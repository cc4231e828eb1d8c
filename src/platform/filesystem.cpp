/*
 * Wraps the POSIX file calls so that most operations return 0 or the errno value of the failure
 * instead of throwing. Alongside them, a folder lock keeps cooperating runs apart by holding an
 * flock on a file inside the folder. That lock file is removed on release, so acquiring has to
 * check that the file it locked is still the one under that name.
 */
#include "platform/filesystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarven::platform {

namespace {

// Writes all of `data` to fd, going on after short writes and interrupts.
int writeall(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

// O_EXCL makes this fail with EEXIST rather than touch an existing file. The data is synced before
// the close, the first error is the one reported, and a file that could not be completed is
// removed again.
int FileSystem::writenew(const std::string& path, std::span<const std::uint8_t> data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int err = writeall(fd, data);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlink(path.c_str());
    return err;
}

// An existing file at the target is replaced in one step.
int FileSystem::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Unlike a rename, this fails with EEXIST when the target name is taken.
int FileSystem::link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A file that is already gone counts as removed.
int FileSystem::remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    return errno;
}

// Syncing the folder makes new, renamed or removed entries in it durable, which syncing a file
// alone need not do. An empty name means the current folder.
int FileSystem::syncfolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; their entries are as safe as they get.
    if (err == EINVAL || err == EROFS) err = 0;
    ::close(fd);
    return err;
}

// After a read error, out still holds the bytes that came before it, so the return value must be
// checked.
int FileSystem::read(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::uint8_t chunk[65536];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return err;
}

// Names come without their folder, in the order the system delivers them and unsorted.
int FileSystem::list(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return errno;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return 0;
}

// lstat does not follow links, so a symbolic link whose target is missing still exists here.
bool FileSystem::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool FileSystem::writeprotected(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The mode counts even where this run could write all the same (the
    // system's administrator): the owner protected the file.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // Only a refusal of permission or a read-only file system counts as protection; other errors
    // do not.
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
}

FileSystem& systemfiles() {
    static FileSystem files;
    return files;
}

// The lock already held is given up first. Setting the source's descriptor to -1 leaves it nothing
// to release, so the lock has one owner.
FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        release();
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

const char* FolderLock::filename() { return ".tarven.lock"; }

// The folder must end with its separator, because the file name is appended directly. At least one
// attempt is made even with a wait of 0; after that a busy lock is retried every 10 ms until the
// time is up, and then EWOULDBLOCK is returned.
int FolderLock::acquire(const std::string& folder, std::chrono::milliseconds wait) {
    release();
    const std::string path = folder + filename();
    const auto until = std::chrono::steady_clock::now() + wait;
    constexpr auto pause = std::chrono::milliseconds(10);
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The lock counts only while the file is still the one of that
            // name: a run that released it removed it meanwhile.
            struct stat held {}, named {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                fd_ = fd;
                path_ = path;
                return 0;
            }
            ::close(fd);
            continue;
        }
        // Saved before the close, which may change errno.
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) return err;
        if (std::chrono::steady_clock::now() >= until) return EWOULDBLOCK;
        std::this_thread::sleep_for(pause);
    }
}

// The name is removed while the lock is still held. Closing first would let another run lock the
// file and then lose its name to this unlink. A run that had the old file open gets its lock after
// the close, finds that the name no longer matches and tries again.
void FolderLock::release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

} // namespace tarven::platform
