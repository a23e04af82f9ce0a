// Strings handed out by the members of the automation object.
#include "server/member_guard.h"

#include "lumbrix/text_conversion.h"

namespace lumbrix::server {

BSTR NewBstr(std::u16string_view text) {
    BSTR result = AllocBstr(text);
    if (result == nullptr) throw std::bad_alloc();
    return result;
}

}  // namespace lumbrix::server
