// BSTR allocation and task memory. A BSTR block is a 32-bit byte length, the UTF-16
// characters and a zero character; the BSTR points at the first character.
#include <cstdlib>
#include <cstring>

#include "lumbrix/automation.h"

namespace {

constexpr size_t kPrefixBytes = sizeof(uint32_t);
// The byte length must fit the 32-bit prefix.
constexpr UINT kMaxLength = (UINT32_MAX - 8) / sizeof(OLECHAR);

uint32_t* BlockOf(BSTR text) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - kPrefixBytes);
}

size_t TextLength(const OLECHAR* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// A new block of the length; the text is copied when given, zeros otherwise.
BSTR AllocateBlock(const OLECHAR* text, UINT length) {
    if (length > kMaxLength) return nullptr;
    const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    auto* block = static_cast<uint32_t*>(std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    *block = static_cast<uint32_t>(bytes);
    BSTR chars = reinterpret_cast<BSTR>(reinterpret_cast<char*>(block) + kPrefixBytes);
    if (text != nullptr) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = 0;
    return chars;
}

}  // namespace

extern "C" {

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    const size_t length = TextLength(text);
    if (length > kMaxLength) return nullptr;
    return AllocateBlock(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    return AllocateBlock(text, length);
}

BOOL SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
    if (target == nullptr) return FALSE;
    BSTR copy = AllocateBlock(text, length);  // the source may lie inside the old string
    if (copy == nullptr) return FALSE;
    SysFreeString(*target);
    *target = copy;
    return TRUE;
}

BOOL SysReAllocString(BSTR* target, const OLECHAR* text) {
    if (target == nullptr) return FALSE;
    if (text == nullptr) {
        SysFreeString(*target);
        *target = nullptr;
        return TRUE;
    }
    const size_t length = TextLength(text);
    if (length > kMaxLength) return FALSE;
    return SysReAllocStringLen(target, text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text) {
    return text == nullptr ? 0 : *BlockOf(text);
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

void* CoTaskMemAlloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) {
    std::free(block);
}

}  // extern "C"
