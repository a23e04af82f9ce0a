// Temporary directories for tests and reading files back.
#include "support/temp_directory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumbrix::testing {

// Makes a uniquely named directory by letting mkdtemp overwrite the six X characters in place,
// deletes its whole tree on destruction, and reads files back in binary, so line endings stay as
// stored.
TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumbrix-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // With an error code, a failed removal is reported here instead of thrown, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace lumbrix::testing
