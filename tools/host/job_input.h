// The job file as the host reads it. A regular file is read where it lies; any other input (a
// pipe, a process substitution, a terminal, a device) can be read only once, so it is copied
// once into a private file that the check and the load then both read. No input longer than
// kJobFileLimit is taken.
#pragma once

#include <cstdint>
#include <string>

#include "tools/host/private_file.h"

namespace lumbrix::host {

// The longest job file the host reads: 64 MiB, far more than the text of any job the
// optimisation can solve in a run (a million demand pieces take some 20 MiB).
inline constexpr int64_t kJobFileLimit = int64_t{64} << 20;
inline constexpr const char* kJobFileLimitText = "64 MiB";

class JobInput {
  public:
    // false with a message naming jobFile when it is too long or cannot be copied. A path
    // that does not exist or is a directory is left to the check, which names the fault.
    bool Open(const std::string& jobFile, std::string* error);

    // The path to read the job from.
    const std::string& ReadPath() const { return readPath_; }

  private:
    bool Copy(const std::string& jobFile, std::string* error);

    std::string readPath_;
    PrivateFile copy_;
};

// Whether the two paths name one existing file (the same device and inode), whatever their
// spelling.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace lumbrix::host
