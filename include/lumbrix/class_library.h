// What the server takes from the application class library: the file-existence test, the
// modal message and the exception class whose message becomes error information.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumbrix {

// True when the path names an existing file; false for an empty path and for a directory.
bool FileExists(std::u16string_view path);

// Shows a message to the user; the server shows its compare plug-in messages this way.
// The handler is the host's to replace, and being kept in the platform library it is the
// one for the host and every server library it loads; by default the text goes to
// standard error followed by a line break and the call returns at once.
using ModalMessageHandler = std::function<void(std::u16string_view text)>;
void ShowMessage(std::u16string_view text);
// Installs a handler (an empty one restores the default) and returns the previous one.
ModalMessageHandler SetModalMessageHandler(ModalMessageHandler handler);

// The class library's exception: a message text.
class Exception {
  public:
    explicit Exception(std::u16string message) : message_(std::move(message)) {}
    const std::u16string& Message() const { return message_; }

  private:
    std::u16string message_;
};

}  // namespace lumbrix
