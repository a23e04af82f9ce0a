// Conversions between UTF-16 and the system code page, which is UTF-8 on this platform.
// Unpaired surrogates and malformed UTF-8 become U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "lumbrix/automation.h"

namespace lumbrix {

std::string Utf16ToSystemCodePage(std::u16string_view text);
std::u16string SystemCodePageToUtf16(std::string_view text);

// The text of a BSTR (a null BSTR is empty).
inline std::u16string_view BstrView(BSTR text) {
    return {text, SysStringLen(text)};
}
// A new BSTR with the text; the caller frees it.
inline BSTR AllocBstr(std::u16string_view text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace lumbrix
