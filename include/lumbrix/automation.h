// Automation types and calls: BSTR strings, VARIANT and DISPPARAMS, exception records,
// error-information objects, task memory, identifier strings and in-process activation.
#pragma once

#include <cstddef>

#include "lumbrix/com_interfaces.h"

extern "C" {

// Variant types that the dispatch layer understands.
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_BYREF = 0x4000,
};

// Currency: a whole number of ten-thousandths.
struct CY {
    int64_t int64;
};
// A point in time: days since 30 December 1899, midnight; the fraction is the time of day,
// counted forward also for the days before that date.
using DATE = double;
// A decimal number: the 96-bit whole number Hi32:Lo64 divided by 10 to the power scale
// (0 to 28), negative when sign is DECIMAL_NEG. In a variant it takes the place of the
// whole record, its first field lying over vt.
struct DECIMAL {
    USHORT wReserved;
    uint8_t scale;
    uint8_t sign;
    ULONG Hi32;
    uint64_t Lo64;
};
constexpr uint8_t DECIMAL_NEG = 0x80;

struct tagVARIANT {
    union {
        struct {
            VARTYPE vt;
            WORD wReserved1;
            WORD wReserved2;
            WORD wReserved3;
            union {
                int64_t llVal;
                uint64_t ullVal;
                int32_t lVal;
                uint32_t ulVal;
                int32_t intVal;
                uint32_t uintVal;
                int16_t iVal;
                uint16_t uiVal;
                int8_t cVal;
                uint8_t bVal;
                float fltVal;
                double dblVal;
                CY cyVal;
                DATE date;
                VARIANT_BOOL boolVal;
                BSTR bstrVal;
                IUnknown* punkVal;
                IDispatch* pdispVal;
                int64_t* pllVal;
                uint64_t* pullVal;
                int32_t* plVal;
                uint32_t* pulVal;
                int32_t* pintVal;
                uint32_t* puintVal;
                int16_t* piVal;
                uint16_t* puiVal;
                int8_t* pcVal;
                uint8_t* pbVal;
                float* pfltVal;
                double* pdblVal;
                CY* pcyVal;
                DATE* pdate;
                DECIMAL* pdecVal;
                VARIANT_BOOL* pboolVal;
                BSTR* pbstrVal;
                tagVARIANT* pvarVal;
                void* byref;
                struct {
                    void* pvRecord;
                    void* pRecInfo;
                } record;
            };
        };
        DECIMAL decVal;
    };
};
using VARIANT = tagVARIANT;
using VARIANTARG = tagVARIANT;

struct tagDISPPARAMS {
    VARIANTARG* rgvarg;  // arguments in reverse order: the last argument first
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};
using DISPPARAMS = tagDISPPARAMS;

struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(tagEXCEPINFO*);
    SCODE scode;
};
using EXCEPINFO = tagEXCEPINFO;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;

// The platform's 64-bit layouts.
static_assert(sizeof(DECIMAL) == 16);
static_assert(sizeof(VARIANT) == 24);
static_assert(offsetof(VARIANT, decVal) == 0 && offsetof(VARIANT, llVal) == 8);
static_assert(sizeof(DISPPARAMS) == 24);
static_assert(sizeof(EXCEPINFO) == 64);
static_assert(sizeof(CONNECTDATA) == 16);

// BSTR: UTF-16 text after a 32-bit byte-length prefix, followed by a zero character.
// A null BSTR is the empty string.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BOOL SysReAllocString(BSTR* target, const OLECHAR* text);
BOOL SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

void VariantInit(VARIANTARG* value);
HRESULT VariantClear(VARIANTARG* value);

// The one flag of VariantChangeType that changes a result here: a VT_BOOL becomes "True" or
// "False" instead of "-1" or "0".
constexpr USHORT VARIANT_ALPHABOOL = 0x2;

// Converts VT_EMPTY, the numbers (VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT,
// VT_UINT, VT_I8, VT_UI8, VT_R4, VT_R8, VT_CY, VT_DATE, VT_DECIMAL), VT_BOOL and VT_BSTR, or a
// reference to one of them, into VT_I4, VT_R8 or VT_BSTR, locale-neutral:
//   - into a whole number, fractions round half to even; out of range is DISP_E_OVERFLOW;
//   - a number text has optional blanks and tabs around it, an optional sign, decimal
//     digits with commas among those before the point, an optional fraction and exponent;
//     or it is "&H" with hexadecimal or "&O" with octal digits, a bit pattern that fills
//     VT_I4 up to 32 bits ("&HFFFFFFFF" is -1 as VT_I4, 4294967295 as VT_R8); any other
//     text is DISP_E_TYPEMISMATCH;
//   - a number becomes a text with a point as decimal separator: VT_R4 with 7 and VT_R8
//     with 15 significant digits ("%.7G", "%.15G"), the others exactly, without trailing
//     zeros; a VT_BOOL "-1" or "0"; a VT_DATE "MM/DD/YYYY HH:MM:SS" to the second, without
//     the date on 30 December 1899 and without the time at midnight of another day.
// An invalid VT_DECIMAL (scale above 28, a sign other than 0 and DECIMAL_NEG) or a VT_DATE
// outside the years 100 to 9999 as a text gives E_INVALIDARG; other source types give
// DISP_E_TYPEMISMATCH, other target types DISP_E_BADVARTYPE. On failure dest is unchanged.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type);

// Error information: one slot per thread.
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* block);

// Identifier strings in the braced form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);

// Program identifiers and activation through the registry stand-in: the class key's
// InprocServer32 value names the server library, which is loaded and asked for its class
// object. Loaded servers stay loaded until CoFreeUnusedLibraries finds them unused.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid,
                         void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);
void CoFreeUnusedLibraries();

// Signatures of the four entry points of an in-process server library.
typedef HRESULT (*DllGetClassObjectFunc)(REFCLSID clsid, REFIID riid, void** object);
typedef HRESULT (*DllCanUnloadNowFunc)();
typedef HRESULT (*DllRegisterServerFunc)();
typedef HRESULT (*DllUnregisterServerFunc)();

}  // extern "C"

#include <string>
#include <string_view>

namespace lumbrix {

// The braced upper-case string form of an identifier, as narrow text.
std::string GuidToString(REFGUID guid);
// Parses the braced form (either case); false when the text is not one.
bool GuidFromString(std::string_view text, GUID* guid);

}  // namespace lumbrix
