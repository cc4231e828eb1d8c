// The file operations that a whole-file save is built from, and an advisory
// lock that lets one run at a time write in a folder.
//
// FileSystem is the system's (POSIX) file layer. Every operation returns 0 or
// the system's error number. Tests derive from it and fail, or end the
// process, at a chosen operation; the savers take it by reference.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarven::platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates `path`, which must not exist yet, writes `data` into it and
    // syncs it to the disk. A file that could not be written whole is removed.
    virtual int writenew(const std::string& path, std::span<const std::uint8_t> data);
    // Replaces `to` by `from` in one step.
    virtual int rename(const std::string& from, const std::string& to);
    // A second name `to` for the file `from`.
    virtual int link(const std::string& from, const std::string& to);
    // Removes a file; a file that is not there is no error.
    virtual int remove(const std::string& path);
    // Syncs a folder's entries (created, renamed and removed names) to the disk.
    virtual int syncfolder(const std::string& folder);

    // The whole content of a file.
    virtual int read(const std::string& path, std::vector<std::uint8_t>& out);
    // The names in a folder (without "." and "..").
    virtual int list(const std::string& folder, std::vector<std::string>& names);
    // Whether something of that name exists.
    virtual bool exists(const std::string& path);
    // Whether `path` is a file that may not be written: its mode lets nobody
    // write it, or the system refuses this run to write it.
    virtual bool writeprotected(const std::string& path);
};

// The system's file layer.
FileSystem& systemfiles();

// An exclusive advisory lock on a folder, held while the object lives: a
// hidden lock file in the folder, locked with flock and removed on release.
// Other runs of the program that ask for the same folder wait.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) { o.fd_ = -1; }
    FolderLock& operator=(FolderLock&& o) noexcept;
    ~FolderLock() { release(); }

    // Locks `folder` (ending with "/", or empty for the current folder),
    // trying again until `wait` has passed. 0, EWOULDBLOCK when another run
    // still held it, or the error that stopped the lock file.
    int acquire(const std::string& folder, std::chrono::milliseconds wait);
    void release();
    bool held() const { return fd_ >= 0; }

    // The lock file's name in its folder.
    static const char* filename();

private:
    int fd_ = -1;
    std::string path_;
};

} // namespace tarven::platform
