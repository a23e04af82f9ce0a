// Temporary files of the host and checked copies between files.
#include "tools/host/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace lumbrix::host {
namespace {

// 65536 bytes for each read.
constexpr size_t kCopyBlock = 1 << 16;

// Writes the whole buffer, also when the descriptor takes it in parts.
bool WriteAll(int to, const char* data, size_t size) {
    // If write takes 4 of 10 bytes, data moves on by 4 and the next round offers the remaining 6.
    while (size > 0) {
        const ssize_t written = write(to, data, size);
        // A signal came before any byte was written, so the same part is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, and callers report errno as the cause, so one
            // is supplied here.
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

std::string ErrorText(int errorNumber) {
    return std::strerror(errorNumber);
}

std::string TemporaryDirectory() {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : directory.string();
}

PrivateFile::~PrivateFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!path_.empty()) std::remove(path_.c_str());
}

bool PrivateFile::Create(const std::string& directory, const std::string& stem,
                         std::string* error) {
    // An empty directory, as parent_path() gives for a bare file name, must become "."; otherwise
    // the path would start at the root. mkstemp requires the six X at the end.
    std::string pattern =
        (directory.empty() ? std::string(".") : directory) + "/." + stem + ".XXXXXX";
    // mkstemp replaces the X in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkstemp(name.data());
    if (descriptor_ < 0) {
        *error = ErrorText(errno);
        return false;
    }
    path_ = name.data();
    return true;
}

bool PrivateFile::Close(std::string* error) {
    // The member is cleared before the close, so the destructor does not close the same number
    // again, even after a failure. Closing twice is therefore harmless and returns true.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (descriptor < 0 || close(descriptor) == 0) return true;
    *error = ErrorText(errno);
    return false;
}

CopyResult CopyAll(int from, int to, int64_t limit) {
    std::vector<char> block(kCopyBlock);
    int64_t total = 0;
    for (;;) {
        const ssize_t got = read(from, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {CopyOutcome::ReadFailed, errno};
        if (got == 0) return {};
        total += got;
        // Tested before the block is written: exactly limit bytes still pass, and the block that
        // crosses the limit is not written. Blocks copied earlier stay in the destination.
        if (total > limit) return {CopyOutcome::TooLong, 0};
        if (!WriteAll(to, block.data(), static_cast<size_t>(got))) {
            return {CopyOutcome::WriteFailed, errno};
        }
    }
}

}  // namespace lumbrix::host
