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
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_BYREF = 0x4000,
};

struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        int32_t lVal;
        int16_t iVal;
        uint8_t bVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        int32_t* plVal;
        int16_t* piVal;
        uint8_t* pbVal;
        double* pdblVal;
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
static_assert(sizeof(VARIANT) == 24);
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
// Converts between VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_BOOL, VT_UI1, VT_BSTR (and references to
// them) into VT_I4, VT_R8 or VT_BSTR; the flags are accepted and ignored.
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
