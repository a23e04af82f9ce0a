// MyAnsiString: the library's own growable string of 8-bit characters. Result sheets carry
// their machine-control text in one, so its layout is fixed for compare plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace lumbrix {

// The buffer always holds the characters followed by a zero byte; a string that never held
// text has no buffer and reads as "". Capacities the string chooses are multiples of 16.
// The buffer lives on the C heap (malloc/realloc/free). A failed allocation throws
// std::bad_alloc and leaves the string as it was.
class MyAnsiString {
  public:
    MyAnsiString() = default;
    MyAnsiString(const char* s);  // NOLINT: converts implicitly like a C string
    explicit MyAnsiString(int32_t value);
    MyAnsiString(const MyAnsiString& other);
    ~MyAnsiString();

    MyAnsiString& operator=(const char* s);
    MyAnsiString& operator=(MyAnsiString other);
    MyAnsiString& operator+=(MyAnsiString other);
    MyAnsiString operator+(MyAnsiString other) const;

    // Replaces the text by its decimal form ("-5", "0", "250").
    void SetNumber(int32_t value);
    // Replaces the text by the n (>= 0) bytes at s; s need not be zero-terminated.
    void Assign(const char* s, int32_t n);

    const char* c_str() const { return data_ != nullptr ? data_ : ""; }
    int32_t Length() const { return data_ != nullptr ? length_ : 0; }
    int32_t Capacity() const { return capacity_; }

    // The buffer size chosen for n characters: the smallest multiple of 16 above n + 1.
    static int32_t CapacityFor(int32_t n) { return ((n + 1) / kCapacityStep + 1) * kCapacityStep; }

  private:
    friend struct MyAnsiStringLayout;
    static constexpr int32_t kCapacityStep = 16;

    void ClearText();
    // Resizes the buffer to capacity bytes, keeping its bytes.
    void Reallocate(int32_t capacity);
    // True when p points into this string's buffer.
    bool Holds(const char* p) const;

    char* data_ = nullptr;  // null for a string that never held text
    int32_t capacity_ = 0;  // size of the buffer in bytes
    int32_t length_ = 0;    // characters, not counting the terminating zero
};

// The layout that compare plug-ins see.
struct MyAnsiStringLayout {
    static_assert(std::is_standard_layout_v<MyAnsiString>);
    static_assert(offsetof(MyAnsiString, data_) == 0);
    static_assert(offsetof(MyAnsiString, capacity_) == 8);
    static_assert(offsetof(MyAnsiString, length_) == 12);
    static_assert(sizeof(MyAnsiString) == 16);
};

}  // namespace lumbrix
