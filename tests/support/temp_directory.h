// Files of tests: a fresh directory under the system's temporary directory, removed with
// everything in it, and the whole text of a file read back.
#pragma once

#include <filesystem>
#include <string>

namespace lumbrix::testing {

class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The whole text of the file, empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace lumbrix::testing
