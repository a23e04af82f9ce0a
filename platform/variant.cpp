// VARIANT initialisation, clearing and the type coercions the dispatch layer needs.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "lumbrix/automation.h"
#include "lumbrix/text_conversion.h"

namespace {

constexpr char16_t kTrueText[] = u"True";
constexpr char16_t kFalseText[] = u"False";

// Reads a by-reference argument into a plain variant that borrows its string.
HRESULT Resolve(const VARIANTARG& source, VARIANTARG* plain) {
    if ((source.vt & VT_BYREF) == 0) {
        *plain = source;
        return S_OK;
    }
    if (source.byref == nullptr) return E_INVALIDARG;
    VariantInit(plain);
    plain->vt = static_cast<VARTYPE>(source.vt & ~VT_BYREF);
    switch (plain->vt) {
        case VT_I2:
            plain->iVal = *source.piVal;
            break;
        case VT_I4:
            plain->lVal = *source.plVal;
            break;
        case VT_UI1:
            plain->bVal = *source.pbVal;
            break;
        case VT_R8:
            plain->dblVal = *source.pdblVal;
            break;
        case VT_BOOL:
            plain->boolVal = *source.pboolVal;
            break;
        case VT_BSTR:
            plain->bstrVal = *source.pbstrVal;
            break;
        case VT_VARIANT:
            if ((source.pvarVal->vt & ~VT_BYREF) == VT_VARIANT) return DISP_E_BADVARTYPE;
            return Resolve(*source.pvarVal, plain);
        default:
            return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// The number a string stands for: optional blanks and sign, decimal digits, fraction and
// exponent. Anything else, and infinite or undefined values, are a type mismatch.
HRESULT ParseNumber(BSTR text, double* value) {
    std::string narrow = lumbrix::Utf16ToSystemCodePage(lumbrix::BstrView(text));
    const size_t first = narrow.find_first_not_of(" \t");
    const size_t last = narrow.find_last_not_of(" \t");
    if (first == std::string::npos) return DISP_E_TYPEMISMATCH;
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last + 1;
    const char* digits = begin;
    if (*begin == '+') {
        digits = ++begin;  // from_chars takes no plus sign
    } else if (*begin == '-') {
        digits = begin + 1;
    }
    if (digits == end || (*digits != '.' && (*digits < '0' || *digits > '9'))) {
        return DISP_E_TYPEMISMATCH;
    }
    const auto result = std::from_chars(begin, end, *value);
    if (result.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(*value)) {
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT ToDouble(const VARIANTARG& plain, double* value) {
    switch (plain.vt) {
        case VT_EMPTY:
            *value = 0;
            return S_OK;
        case VT_I2:
            *value = plain.iVal;
            return S_OK;
        case VT_I4:
            *value = plain.lVal;
            return S_OK;
        case VT_UI1:
            *value = plain.bVal;
            return S_OK;
        case VT_BOOL:
            *value = plain.boolVal != 0 ? -1 : 0;
            return S_OK;
        case VT_R8:
            *value = plain.dblVal;
            return S_OK;
        case VT_BSTR:
            return ParseNumber(plain.bstrVal, value);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Integers go through doubles exactly; fractions round half to even.
HRESULT ToInt32(const VARIANTARG& plain, int32_t* value) {
    double d;
    const HRESULT hr = ToDouble(plain, &d);
    if (FAILED(hr)) return hr;
    const double rounded = std::nearbyint(d);
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max())) {
        return DISP_E_OVERFLOW;
    }
    *value = static_cast<int32_t>(rounded);
    return S_OK;
}

BSTR FromNarrow(const char* text) {
    return lumbrix::AllocBstr(lumbrix::SystemCodePageToUtf16(text));
}

HRESULT ToBstr(const VARIANTARG& plain, BSTR* value) {
    char text[32];
    switch (plain.vt) {
        case VT_EMPTY:
            *value = SysAllocString(u"");
            break;
        case VT_BSTR:
            *value = SysAllocStringLen(plain.bstrVal, SysStringLen(plain.bstrVal));
            break;
        case VT_BOOL:
            *value = SysAllocString(plain.boolVal != 0 ? kTrueText : kFalseText);
            break;
        case VT_R8:
            std::snprintf(text, sizeof text, "%.15G", plain.dblVal);
            *value = FromNarrow(text);
            break;
        case VT_I2:
        case VT_I4:
        case VT_UI1: {
            double d;
            ToDouble(plain, &d);
            std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(d));
            *value = FromNarrow(text);
            break;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
    return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT Convert(const VARIANTARG& plain, VARTYPE type, VARIANTARG* result) {
    VariantInit(result);
    result->vt = type;
    switch (type) {
        case VT_I4:
            return ToInt32(plain, &result->lVal);
        case VT_R8:
            return ToDouble(plain, &result->dblVal);
        case VT_BSTR:
            return ToBstr(plain, &result->bstrVal);
        default:
            return DISP_E_BADVARTYPE;
    }
}

}  // namespace

extern "C" {

void VariantInit(VARIANTARG* value) {
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->record.pvRecord = nullptr;
    value->record.pRecInfo = nullptr;
}

HRESULT VariantClear(VARIANTARG* value) {
    if (value == nullptr) return E_INVALIDARG;
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
            case VT_EMPTY:
            case VT_NULL:
            case VT_I2:
            case VT_I4:
            case VT_R8:
            case VT_BOOL:
            case VT_UI1:
                break;
            case VT_BSTR:
                SysFreeString(value->bstrVal);
                break;
            case VT_UNKNOWN:
            case VT_DISPATCH:
                if (value->punkVal != nullptr) value->punkVal->Release();
                break;
            default:
                return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT, VARTYPE type) {
    if (dest == nullptr || source == nullptr) return E_INVALIDARG;
    VARIANTARG plain;
    HRESULT hr = Resolve(*source, &plain);
    if (FAILED(hr)) return hr;
    VARIANTARG result;
    hr = Convert(plain, type, &result);
    if (FAILED(hr)) return hr;
    VariantClear(dest);  // the result owns its own copy, so the source may be the destination
    *dest = result;
    return S_OK;
}

}  // extern "C"
