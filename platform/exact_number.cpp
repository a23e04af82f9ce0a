// Exact decimal numbers: construction, the reading of number texts and the conversions.
#include "platform/exact_number.h"

#include <charconv>
#include <limits>

#include "platform/ascii_case.h"

namespace lumbrix {
namespace {

// Beyond this an exponent's digits no longer change whether a number overflows.
constexpr int32_t kExponentLimit = 100000000;
// Decimal digits of the largest 32-bit magnitude.
constexpr int kInt32Digits = 10;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The digit's value in the base, or -1.
int DigitValue(char16_t c, int base) {
    const char16_t folded = AsciiLower(c);
    int value = -1;
    if (IsDecimalDigit(folded)) value = folded - u'0';
    if (folded >= u'a' && folded <= u'f') value = folded - u'a' + 10;
    return value < base ? value : -1;
}

// Removes leading and trailing zeros, the trailing ones into the exponent.
void Normalize(ExactNumber* number) {
    std::string& digits = number->Digits;
    digits.erase(0, digits.find_first_not_of('0'));
    const size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos) {
        *number = ExactNumber();
        return;
    }
    number->Exponent += static_cast<int32_t>(digits.size() - 1 - last);
    digits.erase(last + 1);
}

// "&H..." or "&O..." without the blanks around it.
HRESULT ParseBitPattern(std::u16string_view text, ExactNumber* number) {
    if (text.size() < 3) return DISP_E_TYPEMISMATCH;
    const char16_t kind = AsciiLower(text[1]);
    const int base = kind == u'h' ? 16 : kind == u'o' ? 8 : 0;
    if (base == 0) return DISP_E_TYPEMISMATCH;
    uint64_t value = 0;
    bool overflow = false;
    for (char16_t c : text.substr(2)) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return DISP_E_TYPEMISMATCH;
        overflow = overflow || value > (std::numeric_limits<uint64_t>::max() - digit) / base;
        value = value * base + digit;
    }
    if (overflow) return DISP_E_OVERFLOW;
    *number = ExactFromScaled(false, value, 0);
    return S_OK;
}

// Decimal digits from text[i] on, appended to digits; commas may follow the first digit when
// grouping is allowed. Returns the count of digits read.
size_t ReadDigits(std::u16string_view text, size_t& i, bool grouping, std::string* digits) {
    size_t count = 0;
    for (; i < text.size(); ++i) {
        if (IsDecimalDigit(text[i])) {
            *digits += static_cast<char>(text[i]);
            ++count;
        } else if (!(grouping && text[i] == u',' && count > 0)) {
            break;
        }
    }
    return count;
}

// An exponent "e", "E", optional sign and digits at text[i], or nothing.
bool ReadExponent(std::u16string_view text, size_t& i, int32_t* exponent) {
    *exponent = 0;
    if (i >= text.size() || AsciiLower(text[i]) != u'e') return true;
    ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const size_t first = i;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
        if (*exponent < kExponentLimit) *exponent = *exponent * 10 + (text[i] - u'0');
    }
    if (negative) *exponent = -*exponent;
    return i > first;
}

// Sign, digits, fraction and exponent, without the blanks around them.
HRESULT ParseDecimal(std::u16string_view text, ExactNumber* number) {
    ExactNumber result;
    size_t i = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        result.Negative = text[0] == u'-';
        ++i;
    }
    size_t count = ReadDigits(text, i, true, &result.Digits);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        const size_t fraction = ReadDigits(text, i, false, &result.Digits);
        result.Exponent = -static_cast<int32_t>(fraction);
        count += fraction;
    }
    int32_t exponent = 0;
    if (count == 0 || !ReadExponent(text, i, &exponent) || i != text.size()) {
        return DISP_E_TYPEMISMATCH;
    }
    result.Exponent += exponent;
    Normalize(&result);
    *number = std::move(result);
    return S_OK;
}

}  // namespace

ExactNumber ExactFromScaled(bool negative, unsigned __int128 magnitude, int scale) {
    ExactNumber number;
    for (; magnitude != 0; magnitude /= 10) {
        number.Digits.insert(number.Digits.begin(), static_cast<char>('0' + magnitude % 10));
    }
    number.Negative = negative;
    number.Exponent = -scale;
    Normalize(&number);
    return number;
}

ExactNumber ExactFromInteger(int64_t value) {
    const auto magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    return ExactFromScaled(value < 0, magnitude, 0);
}

HRESULT ParseNumberText(std::u16string_view text, ExactNumber* number, bool* bitPattern) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return DISP_E_TYPEMISMATCH;
    *bitPattern = text[0] == u'&';
    return *bitPattern ? ParseBitPattern(text, number) : ParseDecimal(text, number);
}

HRESULT ExactToInt32(const ExactNumber& number, int32_t* value) {
    const int64_t size = static_cast<int64_t>(number.Digits.size());
    const int64_t whole = size + number.Exponent;  // digits before the point
    if (whole > kInt32Digits) return DISP_E_OVERFLOW;
    int64_t magnitude = 0;
    for (int64_t k = 0; k < whole; ++k)
        magnitude = magnitude * 10 + (k < size ? number.Digits[k] - '0' : 0);
    // The first dropped digit and whether any non-zero digit follows it decide the rounding.
    if (whole >= 0 && whole < size) {
        const char first = number.Digits[whole];
        const bool more = whole + 1 < size;
        if (first > '5' || (first == '5' && (more || magnitude % 2 != 0))) ++magnitude;
    }
    const int64_t signedValue = number.Negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int32_t>::min() ||
        signedValue > std::numeric_limits<int32_t>::max()) {
        return DISP_E_OVERFLOW;
    }
    *value = static_cast<int32_t>(signedValue);
    return S_OK;
}

HRESULT ExactToDouble(const ExactNumber& number, double* value) {
    if (number.Digits.empty()) {
        *value = 0;
        return S_OK;
    }
    const std::string text = number.Digits + "e" + std::to_string(number.Exponent);
    double magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        const bool large = static_cast<int64_t>(number.Digits.size()) + number.Exponent > 0;
        if (large) return DISP_E_OVERFLOW;
        magnitude = 0;
    } else if (result.ec != std::errc()) {
        return DISP_E_TYPEMISMATCH;
    }
    *value = number.Negative ? -magnitude : magnitude;
    return S_OK;
}

std::string ExactToText(const ExactNumber& number) {
    if (number.Digits.empty()) return "0";
    std::string text = number.Negative ? "-" : "";
    const int64_t size = static_cast<int64_t>(number.Digits.size());
    const int64_t whole = size + number.Exponent;
    if (number.Exponent >= 0) return text + number.Digits + std::string(number.Exponent, '0');
    if (whole <= 0) return text + "0." + std::string(-whole, '0') + number.Digits;
    return text + number.Digits.substr(0, whole) + "." + number.Digits.substr(whole);
}

}  // namespace lumbrix
