// A file opened for one read or one read-modify-write and locked against other processes
// for as long as it is open: shared for a read, exclusive for a change. A change rewrites the
// file in place, so the lock holds from the read to the end of the write, a symbolic link
// leads to the file it names and stays a link, and the file keeps its mode.
#pragma once

#include <string>

namespace lumbrix {

class LockedFile {
  public:
    LockedFile() = default;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    // Opens and takes the shared lock. False when the file exists but cannot be read; a
    // missing file opens as absent.
    bool OpenForReading(const std::string& path);

    // Opens and takes the exclusive lock when the file may be written, and the shared lock
    // otherwise, so that a change that turns out to change nothing can still be decided. A
    // file without any write permission bit may not be written, also by the superuser. A
    // missing file is created (mode 0666 narrowed by the process's mask) when create is set
    // and opens as absent otherwise. False when the file can be opened in neither way.
    bool OpenForChange(const std::string& path, bool create);

    bool Absent() const { return fd_ < 0; }
    // The whole text; empty for an absent file.
    bool Read(std::string* text) const;

    // Replaces the text of a file opened for change, makes it durable and closes the file;
    // false when the file may not be written or any step fails. The room for a longer text is
    // taken first, so that a full disk leaves the old text whole.
    bool Rewrite(const std::string& text);

  private:
    int fd_ = -1;
    bool writable_ = false;
};

}  // namespace lumbrix
