// Reading the job once: regular files in place, every other input copied into a private file.
#include "tools/host/job_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumbrix::host {
namespace {

// Settles which path the job is read from. Open starts with the given path and keeps it for a
// regular file; for other existing inputs except directories it calls Copy, which drains the input
// into copy_. ReadPath moves to the copy only after the copy has been written and closed without
// error. A failure returns false with a message that starts with the job file's name.
constexpr char kCopyStem[] = "lumbrix-job";

std::string TooLong(const std::string& jobFile) {
    return jobFile + ": longer than " + kJobFileLimitText +
           ", more than any job file holds (the most the host reads)";
}

}  // namespace

bool JobInput::Open(const std::string& jobFile, std::string* error) {
    readPath_ = jobFile;
    struct stat status {};
    if (stat(jobFile.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return true;
    if (!S_ISREG(status.st_mode)) return Copy(jobFile, error);
    // A file of exactly 64 MiB, 67108864 bytes, is still taken; one byte more is refused.
    if (status.st_size > kJobFileLimit) {
        *error = TooLong(jobFile);
        return false;
    }
    return true;
}

bool JobInput::Copy(const std::string& jobFile, std::string* error) {
    const int input = open(jobFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        *error = jobFile + ": cannot be opened: " + ErrorText(errno);
        return false;
    }
    std::string cause;
    if (!copy_.Create(TemporaryDirectory(), kCopyStem, &cause)) {
        close(input);
        *error =
            jobFile + ": no private copy can be made in " + TemporaryDirectory() + ": " + cause;
        return false;
    }
    const CopyResult copied = CopyAll(input, copy_.Descriptor(), kJobFileLimit);
    // Closed before the outcome is looked at, so that every return below leaves the input closed.
    // The error number travels in the result and does not depend on errno after this call.
    close(input);
    switch (copied.Outcome) {
        case CopyOutcome::Copied:
            break;
        case CopyOutcome::TooLong:
            *error = TooLong(jobFile);
            return false;
        case CopyOutcome::ReadFailed:
            *error = jobFile + ": cannot be read: " + ErrorText(copied.ErrorNumber);
            return false;
        case CopyOutcome::WriteFailed:
            *error = jobFile + ": its private copy " + copy_.Path() +
                     " cannot be written: " + ErrorText(copied.ErrorNumber);
            return false;
    }
    // Closing can still report a failed write, so the copy counts as complete only after this
    // succeeds.
    if (!copy_.Close(&cause)) {
        *error = jobFile + ": its private copy " + copy_.Path() + " cannot be written: " + cause;
        return false;
    }
    readPath_ = copy_.Path();
    return true;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // stat follows symbolic links, so a link and its target count as the same file. If either path
    // cannot be examined the answer is false, even when both spellings are equal.
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace lumbrix::host
