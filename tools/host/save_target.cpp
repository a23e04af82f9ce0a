// Writing the save through a private file: prepared before the run, checked and put in place
// after it.
#include "tools/host/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumbrix::host {
namespace {

// Every save file ends with the closing of its result comment and of the example's body.
constexpr std::string_view kSaveFileEnd = "*/\n}";
constexpr mode_t kNewFileMode = 0666;

// The mode a file created by an open for writing gets: 0666 without the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

// Whether the target can be written, found before the run so that no run is wasted. A file
// created by this check is removed again; a device or a pipe is not opened, since opening a
// pipe already ends its reader's wait.
bool CanWrite(const std::string& path, const struct stat* existing) {
    if (existing != nullptr && !S_ISREG(existing->st_mode)) return access(path.c_str(), W_OK) == 0;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    std::fclose(file);
    if (existing == nullptr) std::remove(path.c_str());
    return true;
}

bool EndsWith(int descriptor, off_t size, std::string_view end) {
    if (size < static_cast<off_t>(end.size())) return false;
    std::string tail(end.size(), '\0');
    const off_t from = size - static_cast<off_t>(end.size());
    return pread(descriptor, tail.data(), tail.size(), from) == static_cast<ssize_t>(tail.size()) &&
           tail == end;
}

// Why a save stopped early: ": " and the error that a further write to the file meets now, e.g.
// "File too large" under a file size limit or "No space left on device"; empty when such a
// write succeeds.
std::string WhyCutShort(const std::string& path) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0) return ": " + ErrorText(errno);
    const bool written = write(descriptor, "\n", 1) == 1;
    const int cause = errno;
    close(descriptor);
    return written ? std::string() : ": " + ErrorText(cause);
}

}  // namespace

bool SaveTarget::Prepare(const std::string& saveFile, std::string* error) {
    saveFile_ = saveFile;
    target_ = saveFile;
    struct stat status {};
    const bool existed = stat(saveFile.c_str(), &status) == 0;
    if (!CanWrite(saveFile, existed ? &status : nullptr)) {
        *error = saveFile + ": cannot be written";
        return false;
    }
    std::filesystem::path directory = std::filesystem::path(saveFile).parent_path();
    mode_t mode = NewFileMode();
    if (existed) {
        std::error_code ignored;
        const std::filesystem::path resolved = std::filesystem::canonical(saveFile, ignored);
        if (!resolved.empty()) target_ = resolved.string();
        directory = std::filesystem::path(target_).parent_path();
        mode = status.st_mode & 07777;
        replace_ = S_ISREG(status.st_mode);
    }
    std::string cause;
    const std::string stem = std::filesystem::path(target_).filename().string();
    if (!written_.Create(replace_ ? directory.string() : TemporaryDirectory(), stem, &cause)) {
        *error = saveFile + ": no file can be written beside it: " + cause;
        return false;
    }
    // A save that replaces the target keeps the target's permissions.
    if (replace_ && fchmod(written_.Descriptor(), mode) != 0) cause = ErrorText(errno);
    if (!cause.empty() || !written_.Close(&cause)) {
        *error = saveFile + ": " + written_.Path() + " cannot be prepared: " + cause;
        return false;
    }
    return true;
}

bool SaveTarget::CheckWhole(std::string* error) {
    const int descriptor = open(written_.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = saveFile_ + ": the save file was not written: " + ErrorText(errno);
        return false;
    }
    struct stat status {};
    const bool empty = fstat(descriptor, &status) != 0 || status.st_size == 0;
    const bool whole = !empty && EndsWith(descriptor, status.st_size, kSaveFileEnd);
    const bool synced = whole && fsync(descriptor) == 0;
    const int cause = errno;
    close(descriptor);
    if (empty) {
        *error = saveFile_ + ": the save file was not written" + WhyCutShort(written_.Path());
    } else if (!whole) {
        *error =
            saveFile_ + ": the save file cannot be written whole" + WhyCutShort(written_.Path());
    } else if (!synced) {
        *error = saveFile_ + ": the save file cannot be written: " + ErrorText(cause);
    }
    return synced;
}

// A device or a pipe at the save path is written into, as an open for writing would.
bool SaveTarget::CopyToTarget(std::string* error) {
    const int from = open(written_.Path().c_str(), O_RDONLY | O_CLOEXEC);
    const int to = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    CopyResult copied{CopyOutcome::ReadFailed, errno};
    if (from >= 0 && to >= 0) copied = CopyAll(from, to, INT64_MAX);
    if (from >= 0) close(from);
    if (to >= 0 && close(to) != 0 && copied.Outcome == CopyOutcome::Copied) {
        copied = {CopyOutcome::WriteFailed, errno};
    }
    if (copied.Outcome == CopyOutcome::Copied) return true;
    *error = saveFile_ + ": the save file cannot be written: " + ErrorText(copied.ErrorNumber);
    return false;
}

bool SaveTarget::Commit(std::string* error) {
    if (!CheckWhole(error)) return false;
    if (!replace_) return CopyToTarget(error);
    if (std::rename(written_.Path().c_str(), target_.c_str()) != 0) {
        *error = saveFile_ + ": the save file cannot take its place: " + ErrorText(errno);
        return false;
    }
    written_.Keep();
    return true;
}

}  // namespace lumbrix::host
