// Files of the host's own: a temporary file that only this process uses and that is removed
// again unless kept, and copying between open files with every read and write checked.
#pragma once

#include <cstdint>
#include <string>

namespace lumbrix::host {

// The text of an errno value, e.g. "File too large".
std::string ErrorText(int errorNumber);

// The directory for temporary files: $TMPDIR, else /tmp.
std::string TemporaryDirectory();

class PrivateFile {
  public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // Creates an empty file named after stem in directory, readable and writable by its owner
    // only; false with the cause in *error.
    bool Create(const std::string& directory, const std::string& stem, std::string* error);

    const std::string& Path() const { return path_; }
    int Descriptor() const { return descriptor_; }

    // Closes the descriptor; false with the cause when the close fails.
    bool Close(std::string* error);

    // The file now stands under another name (renamed): it is no longer removed.
    void Keep() { path_.clear(); }

  private:
    std::string path_;
    int descriptor_ = -1;
};

enum class CopyOutcome { Copied, TooLong, ReadFailed, WriteFailed };

struct CopyResult {
    CopyOutcome Outcome = CopyOutcome::Copied;
    int ErrorNumber = 0;  // the cause of a failed read or write
};

// Copies from the descriptor from, from its current place to its end, to the descriptor to;
// stops with TooLong as soon as more than limit bytes have been read.
CopyResult CopyAll(int from, int to, int64_t limit);

}  // namespace lumbrix::host
