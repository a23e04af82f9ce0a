// Table-driven IDispatch: a server describes each member of a dual interface by its dispatch
// identifier, name, kind, parameter names and the member function that implements it; Invoke
// converts the DISPPARAMS to the function's arguments, calls it and reports its failure
// through EXCEPINFO. Parameter types are int32_t, double and BSTR for inputs and pointers to
// them for outputs; the last pointer of a property get is its return value. A parameter's
// dispatch identifier is its position among the member function's parameters, from 0.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "lumbrix/automation.h"

namespace lumbrix {

constexpr int kMaxDispatchParams = 16;

// One argument as the member function receives it: the value of an input, the address that
// receives an output.
union DispatchSlot {
    int32_t I4;
    double R8;
    BSTR Bstr;
    void* Out;
};

struct DispatchMember {
    DISPID Id;
    const char16_t* Name;
    WORD Kind;           // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    uint8_t ParamCount;  // parameters of the member function, a get's return value included
    VARTYPE Params[kMaxDispatchParams];  // VT_I4, VT_R8 or VT_BSTR, with VT_BYREF for outputs
    HRESULT (*Call)(void* object, DispatchSlot* args);
    // The parameters as the member function declares them, e.g. u"(LONG Index, LONG* Count)":
    // the last word of each comma-separated declaration is that parameter's name. Null when
    // the parameters have no names.
    const char16_t* ParamNames;
};

// The name of the parameter at the position, empty when it has none.
std::u16string_view ParameterName(const DispatchMember& member, int position);

namespace dispatch_detail {

template <class T>
struct Param;
template <>
struct Param<int32_t> {
    static constexpr VARTYPE Type = VT_I4;
    static int32_t Get(DispatchSlot& s) { return s.I4; }
};
template <>
struct Param<double> {
    static constexpr VARTYPE Type = VT_R8;
    static double Get(DispatchSlot& s) { return s.R8; }
};
template <>
struct Param<BSTR> {
    static constexpr VARTYPE Type = VT_BSTR;
    static BSTR Get(DispatchSlot& s) { return s.Bstr; }
};
template <class T>
struct Param<T*> {
    static constexpr VARTYPE Type = Param<T>::Type | VT_BYREF;
    static T* Get(DispatchSlot& s) { return static_cast<T*>(s.Out); }
};

template <auto Method, class M = decltype(Method)>
struct Binder;

template <auto Method, class C, class... A>
struct Binder<Method, HRESULT (C::*)(A...)> {
    static_assert(sizeof...(A) <= kMaxDispatchParams);

    template <size_t... I>
    static HRESULT Apply(C* object, DispatchSlot* args, std::index_sequence<I...>) {
        return (object->*Method)(Param<A>::Get(args[I])...);
    }
    static HRESULT Call(void* object, DispatchSlot* args) {
        return Apply(static_cast<C*>(object), args, std::index_sequence_for<A...>{});
    }
    static constexpr DispatchMember Make(DISPID id, const char16_t* name, WORD kind,
                                         const char16_t* paramNames) {
        return DispatchMember{id, name, kind, sizeof...(A), {Param<A>::Type...}, &Call, paramNames};
    }
};

}  // namespace dispatch_detail

// The table entry of a member function of interface C; Invoke is then given a C* as object.
template <auto Method>
constexpr DispatchMember DispatchEntry(DISPID id, const char16_t* name, WORD kind,
                                       const char16_t* paramNames = nullptr) {
    return dispatch_detail::Binder<Method>::Make(id, name, kind, paramNames);
}

using DispatchTable = std::span<const DispatchMember>;

// IDispatch::GetIDsOfNames over the table: the first name is a member's, the others are names
// of that member's parameters (of the first table entry with the member's name), all compared
// without regard to ASCII case. A parameter's identifier is its position. An unknown name
// gets DISPID_UNKNOWN and makes the answer DISP_E_UNKNOWNNAME; the other names are still
// resolved, unless the member's name is the unknown one.
HRESULT GetIDsOfNamesFromTable(DispatchTable table, REFIID riid, LPOLESTR* names, UINT count,
                               DISPID* ids);

// IDispatch::Invoke over the table. rgvarg holds the named arguments first (rgvarg[k] for
// rgdispidNamedArgs[k], in any order), then the positional ones, the last first; a put
// passes its value as the one named argument DISPID_PROPERTYPUT. Errors: E_INVALIDARG (more
// named arguments than arguments, or missing arrays), DISP_E_UNKNOWNINTERFACE (riid not
// IID_NULL), DISP_E_MEMBERNOTFOUND (no member of that identifier and kind; no member has a
// put-by-reference form), DISP_E_PARAMNOTFOUND (a put without its named argument; a named
// argument that is no parameter's position, repeats a position given before it, or names a
// positional argument's position), DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW for an argument that cannot be converted. With DISP_E_PARAMNOTFOUND for a
// named argument and with the conversion errors, argError is the argument's index in rgvarg.
// A member that fails makes Invoke answer DISP_E_EXCEPTION with the exception record filled
// from the error information. The result is an output: Invoke empties it first without
// freeing what it held, and then stores a get's return value in it.
HRESULT InvokeFromTable(DispatchTable table, void* object, DISPID id, REFIID riid, WORD flags,
                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);

// Fills an exception record with the failure code and the calling thread's error information
// (source, description, help file and context), which it takes out of the thread's slot.
void FillExceptionFromErrorInfo(EXCEPINFO* exception, HRESULT code);

}  // namespace lumbrix
