// VARIANT initialisation, clearing and the type coercions the dispatch layer needs: every
// number, text and flag a host may pass into the whole numbers, doubles and texts that
// members take.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "lumbrix/automation.h"
#include "lumbrix/text_conversion.h"
#include "platform/exact_number.h"

namespace lumbrix {
namespace {

// VariantChangeType works in two stages: Resolve strips references from the source, then Convert
// builds a fresh variant of the wanted type, which is a 32-bit whole number, a double or a string.
// Numeric conversions meet in NumberOf, which keeps integers, currencies, decimals and number
// texts exact and only floats and dates binary, so exact values are not rounded through a double
// on their way to an integer or a text. The destination is cleared only after both stages succeed,
// so a failed conversion leaves it as it was.
constexpr char16_t kTrueText[] = u"True";
constexpr char16_t kFalseText[] = u"False";
constexpr int kCurrencyScale = 4;  // a currency counts ten-thousandths
constexpr uint8_t kMaxDecimalScale = 28;
// The dates a text can show: 1 January 100 to 31 December 9999.
constexpr int64_t kFirstTextDay = -657434;
constexpr int64_t kLastTextDay = 2958465;
constexpr int64_t kSecondsPerDay = 86400;
// Day 0 of a DATE is 30 December 1899; this moves a day count to one from 1 January 1970.
constexpr int64_t kDaysFrom1899To1970 = 25569;

// Bytes of the value a reference of the type points to; 0 for types it cannot hold.
size_t ReferencedSize(VARTYPE type) {
    // Resolve handles variants and decimals before it asks for a size. Null values and object
    // pointers behind a reference get 0 and are refused as a type mismatch.
    switch (type) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
            return 8;
        default:
            return 0;
    }
}

// Reads a by-reference argument into a plain variant that borrows its string.
HRESULT Resolve(const VARIANTARG& source, VARIANTARG* plain) {
    if ((source.vt & VT_BYREF) == 0) {
        *plain = source;
        return S_OK;
    }
    if (source.byref == nullptr) return E_INVALIDARG;
    const auto type = static_cast<VARTYPE>(source.vt & ~VT_BYREF);
    VariantInit(plain);
    if (type == VT_VARIANT) {
        // The inner variant may itself be a reference to a value but not to another variant, so
        // the recursion goes one level deep at most.
        if ((source.pvarVal->vt & ~VT_BYREF) == VT_VARIANT) return DISP_E_BADVARTYPE;
        return Resolve(*source.pvarVal, plain);
    }
    if (type == VT_DECIMAL) {
        plain->decVal = *source.pdecVal;  // lies over vt, which is set after it
    } else {
        const size_t size = ReferencedSize(type);
        if (size == 0) return DISP_E_TYPEMISMATCH;
        // For a string this copies the pointer and not the characters, so the plain variant must
        // not be cleared: the string still belongs to the source.
        std::memcpy(&plain->llVal, source.byref, size);
    }
    plain->vt = type;
    return S_OK;
}

// A number as a source holds it: a binary floating-point value, or an exact one.
struct SourceNumber {
    bool Binary = false;
    double Value = 0;
    ExactNumber Exact;
    bool BitPattern = false;  // a hexadecimal or octal text
};

HRESULT DecimalNumber(const DECIMAL& value, ExactNumber* number) {
    if (value.scale > kMaxDecimalScale || (value.sign != 0 && value.sign != DECIMAL_NEG)) {
        return E_INVALIDARG;
    }
    // The magnitude has 96 bits, with Hi32 on top. The value -1.25 is held as magnitude 125, scale
    // 2 and the negative sign.
    const auto magnitude = (static_cast<unsigned __int128>(value.Hi32) << 64) | value.Lo64;
    *number = ExactFromScaled(value.sign == DECIMAL_NEG, magnitude, value.scale);
    return S_OK;
}

// Null values and objects are no numbers and end in a type mismatch, while an empty variant counts
// as 0.
HRESULT NumberOf(const VARIANTARG& plain, SourceNumber* number) {
    const auto exact = [&](int64_t value) {
        number->Exact = ExactFromInteger(value);
        return S_OK;
    };
    const auto binary = [&](double value) {
        number->Binary = true;
        number->Value = value;
        return S_OK;
    };
    switch (plain.vt) {
        case VT_EMPTY:
            return exact(0);
        case VT_I1:
            return exact(plain.cVal);
        case VT_UI1:
            return exact(plain.bVal);
        case VT_I2:
            return exact(plain.iVal);
        case VT_UI2:
            return exact(plain.uiVal);
        case VT_I4:
        case VT_INT:
            return exact(plain.lVal);
        case VT_UI4:
        case VT_UINT:
            return exact(plain.ulVal);
        case VT_I8:
            return exact(plain.llVal);
        case VT_UI8:
            // The upper half of the unsigned range does not fit the int64_t that the lambda takes.
            number->Exact = ExactFromScaled(false, plain.ullVal, 0);
            return S_OK;
        case VT_BOOL:
            // Any nonzero flag counts as true and becomes -1, whatever its stored bits.
            return exact(plain.boolVal != 0 ? -1 : 0);
        case VT_CY:
            number->Exact = ExactFromInteger(plain.cyVal.int64);
            // A stored 12500 has its exponent lowered by 4 and so reads as 1.25. A number without
            // digits keeps its exponent.
            number->Exact.Exponent -= number->Exact.Digits.empty() ? 0 : kCurrencyScale;
            return S_OK;
        case VT_DECIMAL:
            return DecimalNumber(plain.decVal, &number->Exact);
        case VT_R4:
            return binary(plain.fltVal);
        case VT_R8:
            return binary(plain.dblVal);
        case VT_DATE:
            return binary(plain.date);
        case VT_BSTR:
            return ParseNumberText(BstrView(plain.bstrVal), &number->Exact, &number->BitPattern);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// A bit pattern of up to 32 bits as the 32-bit whole number it fills.
bool FillsInt32(const ExactNumber& pattern, int32_t* value) {
    double whole = 0;  // exact: a larger pattern lies above 32 bits in any case
    if (FAILED(ExactToDouble(pattern, &whole)) || whole > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(whole));
    return true;
}

// Other values than bit patterns round half to even.
HRESULT ToInt32(const VARIANTARG& plain, int32_t* value) {
    SourceNumber number;
    const HRESULT hr = NumberOf(plain, &number);
    if (FAILED(hr)) return hr;
    if (number.BitPattern && FillsInt32(number.Exact, value)) return S_OK;
    if (!number.Binary) return ExactToInt32(number.Exact, value);
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the
    // range check, so 2147483647.4 still fits and 2147483647.5 overflows.
    const double rounded = std::nearbyint(number.Value);
    // The condition is written as a negated range because comparisons with NaN are false: a NaN
    // lands in the overflow branch and never reaches the cast.
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max())) {
        return DISP_E_OVERFLOW;
    }
    *value = static_cast<int32_t>(rounded);
    return S_OK;
}

HRESULT ToDouble(const VARIANTARG& plain, double* value) {
    SourceNumber number;
    const HRESULT hr = NumberOf(plain, &number);
    if (FAILED(hr)) return hr;
    if (!number.Binary) return ExactToDouble(number.Exact, value);
    *value = number.Value;
    return S_OK;
}

BSTR FromNarrow(const std::string& text) {
    return AllocBstr(SystemCodePageToUtf16(text));
}

std::string Formatted(const char* format, double value) {
    // The longest texts of the formats used here fit: -1.23456789012345E-308 has 22 characters.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The day's date as "MM/DD/YYYY", the day counted from 30 December 1899.
std::string DateOfDay(int64_t day) {
    // Days to a civil date in the proleptic Gregorian calendar, by 400-year eras from
    // 1 March of the year 0.
    const int64_t z = day - kDaysFrom1899To1970 + 719468;
    // An era is 400 years or 146097 days. The adjustment makes the division round down for
    // negative z; the earliest day DateText lets through still gives 36465.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counted from March, the month lengths repeat every five months, or 153 days, and a leap day
    // falls at the very end of the year.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int64_t dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", static_cast<int>(month),
                  static_cast<int>(dayOfMonth), static_cast<int>(year));
    return text;
}

// "MM/DD/YYYY HH:MM:SS" to the nearest second; the date is left out on day 0, the time at
// midnight of another day. The whole days count towards 0, the time of day forward.
HRESULT DateText(DATE value, std::string* text) {
    // Infinities and NaN have no day, and the range check on the days must likewise come before
    // the cast to an integer.
    if (!std::isfinite(value)) return E_INVALIDARG;
    const double days = std::trunc(value);
    // The fraction's sign is dropped: -1.25 is day -1 plus a quarter of a day forward, which reads
    // 12/29/1899 06:00:00.
    int64_t seconds = std::llround(std::fabs(value - days) * kSecondsPerDay);
    if (days < kFirstTextDay || days > kLastTextDay) return E_INVALIDARG;
    int64_t day = static_cast<int64_t>(days);
    // Rounding can fill the day: 1.999999 gives 86400 seconds and becomes midnight of day 2. The
    // last day is checked again because this step can pass it.
    if (seconds == kSecondsPerDay) {
        seconds = 0;
        ++day;
        if (day > kLastTextDay) return E_INVALIDARG;
    }
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    // Day 0 shows its time even at midnight, as 00:00:00, so the text is never empty.
    if (day == 0) {
        *text = time;
    } else {
        *text = DateOfDay(day) + (seconds != 0 ? std::string(" ") + time : std::string());
    }
    return S_OK;
}

HRESULT ToText(const VARIANTARG& plain, USHORT flags, std::string* text) {
    switch (plain.vt) {
        case VT_EMPTY:
            text->clear();
            return S_OK;
        case VT_BOOL:
            if ((flags & VARIANT_ALPHABOOL) != 0) {
                *text = Utf16ToSystemCodePage(plain.boolVal != 0 ? kTrueText : kFalseText);
            } else {
                *text = plain.boolVal != 0 ? "-1" : "0";
            }
            return S_OK;
        case VT_R4:
            *text = Formatted("%.7G", plain.fltVal);
            return S_OK;
        case VT_R8:
            *text = Formatted("%.15G", plain.dblVal);
            return S_OK;
        case VT_DATE:
            return DateText(plain.date, text);
        default: {
            // Whole numbers, currencies and decimals arrive here and are written from their exact
            // digits. Floats and dates have their own cases above, so the binary value is never
            // needed.
            SourceNumber number;
            const HRESULT hr = NumberOf(plain, &number);
            if (SUCCEEDED(hr)) *text = ExactToText(number.Exact);
            return hr;
        }
    }
}

HRESULT ToBstr(const VARIANTARG& plain, USHORT flags, BSTR* value) {
    // A string is copied by its length without a detour through UTF-8, so malformed surrogates and
    // embedded nulls stay as they are.
    if (plain.vt == VT_BSTR) {
        *value = SysAllocStringLen(plain.bstrVal, SysStringLen(plain.bstrVal));
    } else {
        std::string text;
        const HRESULT hr = ToText(plain, flags, &text);
        if (FAILED(hr)) return hr;
        *value = FromNarrow(text);
    }
    return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT Convert(const VARIANTARG& plain, USHORT flags, VARTYPE type, VARIANTARG* result) {
    VariantInit(result);
    // The type is set before the value exists, so after a failure the result is not usable;
    // VariantChangeType drops it without clearing.
    result->vt = type;
    switch (type) {
        case VT_I4:
            return ToInt32(plain, &result->lVal);
        case VT_R8:
            return ToDouble(plain, &result->dblVal);
        case VT_BSTR:
            return ToBstr(plain, flags, &result->bstrVal);
        default:
            return DISP_E_BADVARTYPE;
    }
}

}  // namespace
}  // namespace lumbrix

extern "C" {

void VariantInit(VARIANTARG* value) {
    // Nothing is released here, so a variant that owns a string or an object has to go through
    // VariantClear instead.
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->record.pvRecord = nullptr;
    value->record.pRecInfo = nullptr;
}

HRESULT VariantClear(VARIANTARG* value) {
    if (value == nullptr) return E_INVALIDARG;
    // A reference does not own what it points to, so only the variant itself is reset.
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
            case VT_EMPTY:
            case VT_NULL:
            case VT_I1:
            case VT_UI1:
            case VT_I2:
            case VT_UI2:
            case VT_I4:
            case VT_UI4:
            case VT_INT:
            case VT_UINT:
            case VT_I8:
            case VT_UI8:
            case VT_R4:
            case VT_R8:
            case VT_CY:
            case VT_DATE:
            case VT_DECIMAL:
            case VT_BOOL:
                break;
            case VT_BSTR:
                SysFreeString(value->bstrVal);
                break;
            case VT_UNKNOWN:
            case VT_DISPATCH:
                if (value->punkVal != nullptr) value->punkVal->Release();
                break;
            default:
                // An unknown type is left untouched, as this returns before the reset below.
                return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type) {
    if (dest == nullptr || source == nullptr) return E_INVALIDARG;
    // Filled by Resolve and never cleared, because it may share its string or object with the
    // source.
    VARIANTARG plain;
    HRESULT hr = lumbrix::Resolve(*source, &plain);
    if (FAILED(hr)) return hr;
    VARIANTARG result;
    hr = lumbrix::Convert(plain, flags, type, &result);
    if (FAILED(hr)) return hr;
    VariantClear(dest);  // the result owns its own copy, so the source may be the destination
    *dest = result;
    return S_OK;
}

}  // extern "C"
