// Exact decimal numbers for the variant coercions: the value of every whole number, currency,
// decimal and number text a variant holds, kept without rounding until it is converted to
// its target, and the locale-neutral reading of number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lumbrix/automation.h"

namespace lumbrix {

// Digits x 10 to the power Exponent, negative when Negative. Digits has neither leading nor
// trailing zeros; zero has no digits and is not negative.
struct ExactNumber {
    bool Negative = false;
    std::string Digits;
    int32_t Exponent = 0;
};

// magnitude / 10 to the power scale.
ExactNumber ExactFromScaled(bool negative, unsigned __int128 magnitude, int scale);
ExactNumber ExactFromInteger(int64_t value);

// Reads a number text: blanks and tabs around it, an optional sign, decimal digits with
// commas between those before the point, an optional fraction and exponent; or "&H" and
// hexadecimal digits, "&O" and octal digits (either letter in either case), a bit pattern
// of at most 64 bits, which *bitPattern then tells. DISP_E_OVERFLOW for a longer pattern,
// DISP_E_TYPEMISMATCH for any other text.
HRESULT ParseNumberText(std::u16string_view text, ExactNumber* number, bool* bitPattern);

// The whole number, fractions rounded half to even; DISP_E_OVERFLOW out of range.
HRESULT ExactToInt32(const ExactNumber& number, int32_t* value);
// The nearest double; DISP_E_OVERFLOW beyond its range, 0 below it.
HRESULT ExactToDouble(const ExactNumber& number, double* value);
// The number written out with a point and without exponent or trailing zeros ("-12.5").
std::string ExactToText(const ExactNumber& number);

}  // namespace lumbrix
