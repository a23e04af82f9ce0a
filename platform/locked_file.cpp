// Opening, locking, reading and rewriting a file in place with POSIX calls.
#include "platform/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumbrix {
namespace {

// The open descriptor holds both the file and its flock lock, so closing it, in the destructor or
// at the end of Rewrite, also gives up the lock. One of the two open calls comes first and sets
// fd_; the one for a change also settles writable_, which Rewrite checks. Reads and writes use
// absolute offsets, so a Rewrite after a Read starts at the first byte.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's mask

int OpenFile(const std::string& path, int flags) {
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool LockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool ReadWhole(int fd, std::string* text) {
    char buffer[8192];
    for (;;) {
        // The length read so far is the offset, so the text must come in empty, as Read sees to.
        // An interrupted call matches none of the three tests and is tried again.
        const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(text->size()));
        if (n == 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) text->append(buffer, static_cast<size_t>(n));
    }
}

bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LockedFile::~LockedFile() {
    if (fd_ >= 0) close(fd_);
}

bool LockedFile::OpenForReading(const std::string& path) {
    fd_ = OpenFile(path, O_RDONLY);
    if (fd_ < 0) return errno == ENOENT;
    return LockFile(fd_, LOCK_SH);
}

bool LockedFile::OpenForChange(const std::string& path, bool create) {
    fd_ = OpenFile(path, O_RDWR | (create ? O_CREAT : 0));
    writable_ = fd_ >= 0;
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd_ = OpenFile(path, O_RDONLY);
    }
    if (fd_ < 0) return errno == ENOENT && !create;
    if (!LockFile(fd_, writable_ ? LOCK_EX : LOCK_SH)) return false;
    struct stat info {};
    if (fstat(fd_, &info) != 0) return false;
    if ((info.st_mode & kAnyWrite) == 0) writable_ = false;
    return true;
}

bool LockedFile::Read(std::string* text) const {
    text->clear();
    return Absent() || ReadWhole(fd_, text);
}

bool LockedFile::Rewrite(const std::string& text) {
    if (!writable_) return false;
    struct stat info {};
    if (fstat(fd_, &info) != 0) return false;
    const auto size = static_cast<off_t>(text.size());
    // Growing from 100 to 150 bytes reserves 50 bytes at offset 100 and leaves the old ones alone.
    if (size > info.st_size && posix_fallocate(fd_, info.st_size, size - info.st_size) != 0) {
        return false;
    }
    // Truncation follows the write and cuts off the old tail when the new text is shorter.
    if (!WriteWhole(fd_, text) || ftruncate(fd_, size) != 0 || fsync(fd_) != 0) return false;
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not close the same number again.
    fd_ = -1;
    return close(fd) == 0;
}

}  // namespace lumbrix
