// The file-existence test and the replaceable message handler.
#include "lumbrix/class_library.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "lumbrix/text_conversion.h"

namespace lumbrix {
namespace {

// Tests whether a path names something other than a directory, and shows messages through a
// handler that can be swapped at run time, with standard error as the fallback when none is set.
std::mutex handlerMutex;
ModalMessageHandler messageHandler;

void WriteToStandardError(std::u16string_view text) {
    const std::string narrow = Utf16ToSystemCodePage(text);
    std::fprintf(stderr, "%s\n", narrow.c_str());
    std::fflush(stderr);
}

}  // namespace

bool FileExists(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat info;
    if (stat(Utf16ToSystemCodePage(path).c_str(), &info) != 0) return false;
    return !S_ISDIR(info.st_mode);
}

void ShowMessage(std::u16string_view text) {
    ModalMessageHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        // Copied so that the call happens outside the lock: a handler may itself call ShowMessage
        // or SetModalMessageHandler without deadlock.
        handler = messageHandler;
    }
    if (handler) {
        handler(text);
    } else {
        WriteToStandardError(text);
    }
}

ModalMessageHandler SetModalMessageHandler(ModalMessageHandler handler) {
    std::lock_guard lock(handlerMutex);
    ModalMessageHandler previous = std::move(messageHandler);
    messageHandler = std::move(handler);
    return previous;
}

}  // namespace lumbrix
