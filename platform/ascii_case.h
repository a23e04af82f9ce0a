// Case folding of ASCII letters, for the names and number texts that the platform compares
// without regard to case; other characters stay as they are.
#pragma once

namespace lumbrix {

template <class Char>
constexpr Char AsciiLower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

}  // namespace lumbrix
