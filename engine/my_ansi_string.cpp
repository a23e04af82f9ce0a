// MyAnsiString: the library's own growable string of 8-bit characters on the C heap.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "lumbrix/ansi_string.h"

namespace lumbrix {

namespace {

// Longest text whose capacity still fits the 32-bit capacity field.
constexpr size_t kMaxLength = INT32_MAX - 32;

int32_t CheckedLength(size_t n) {
    if (n > kMaxLength) throw std::bad_alloc();
    return static_cast<int32_t>(n);
}

char* AllocateBuffer(int32_t capacity) {
    char* p = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

MyAnsiString::MyAnsiString(const char* s) {
    *this = s;
}

MyAnsiString::MyAnsiString(int32_t value) {
    SetNumber(value);
}

MyAnsiString::MyAnsiString(const MyAnsiString& other) {
    if (other.Length() != 0) Assign(other.data_, other.length_);
}

MyAnsiString::~MyAnsiString() {
    std::free(data_);
}

void MyAnsiString::Reallocate(int32_t capacity) {
    char* p = static_cast<char*>(std::realloc(data_, static_cast<size_t>(capacity)));
    if (p == nullptr) throw std::bad_alloc();
    data_ = p;
    capacity_ = capacity;
}

bool MyAnsiString::Holds(const char* p) const {
    const std::less<const char*> before;
    return data_ != nullptr && !before(p, data_) && before(p, data_ + capacity_);
}

void MyAnsiString::ClearText() {
    if (data_ != nullptr) data_[0] = '\0';
    length_ = 0;
}

MyAnsiString& MyAnsiString::operator=(const char* s) {
    if (s == nullptr || *s == '\0') {
        ClearText();  // the buffer keeps its capacity
        return *this;
    }
    const int32_t n = CheckedLength(std::strlen(s));
    if (Holds(s)) {
        // Text taken from this string's own buffer: it fits and must survive the copy.
        std::memmove(data_, s, static_cast<size_t>(n) + 1);
        length_ = n;
        return *this;
    }
    if (n + 1 >= capacity_) Reallocate(CapacityFor(n));  // the old bytes are not needed
    std::memcpy(data_, s, static_cast<size_t>(n) + 1);
    length_ = n;
    return *this;
}

MyAnsiString& MyAnsiString::operator=(MyAnsiString other) {
    const int32_t n = other.Length();
    if (n != 0 && n + 1 >= capacity_) {
        const int32_t capacity = CapacityFor(n);
        char* p = AllocateBuffer(capacity);
        std::free(data_);
        data_ = p;
        capacity_ = capacity;
    }
    ClearText();
    if (n == 0) return *this;
    std::memcpy(data_, other.c_str(), static_cast<size_t>(n) + 1);
    length_ = n;
    return *this;
}

MyAnsiString& MyAnsiString::operator+=(MyAnsiString other) {
    const int32_t n = other.Length();
    if (n == 0) return *this;
    if (data_ == nullptr) return *this = other;
    const int32_t old = length_;
    const int32_t total = CheckedLength(static_cast<size_t>(old) + static_cast<size_t>(n));
    if (total + 1 > capacity_) Reallocate(CapacityFor(total));
    std::memcpy(data_ + old, other.c_str(), static_cast<size_t>(n) + 1);
    length_ = total;
    return *this;
}

MyAnsiString MyAnsiString::operator+(MyAnsiString other) const {
    MyAnsiString result(*this);
    if (other.Length() != 0) result += other;
    return result;
}

void MyAnsiString::SetNumber(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%" PRId32, value);
    *this = text;
}

void MyAnsiString::Assign(const char* s, int32_t n) {
    // The new buffer is filled before the old one is released, so s may point into it.
    const int32_t capacity = CapacityFor(n);
    char* p = AllocateBuffer(capacity);
    if (n > 0) std::memcpy(p, s, static_cast<size_t>(n));
    p[n] = '\0';
    std::free(data_);
    data_ = p;
    capacity_ = capacity;
    length_ = n;
}

}  // namespace lumbrix
