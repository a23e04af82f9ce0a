// Invoke and GetIDsOfNames over a member table.
#include "platform/dispatch_table.h"

#include <cstring>

#include "platform/ascii_case.h"

namespace lumbrix {
namespace {

constexpr WORD kPutFlags = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

bool SameName(std::u16string_view a, const char16_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return i == a.size() && b[i] == 0;
}

bool IsNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// A put call (by value or by reference) matches only a put member of its own form, other
// calls a method or a get as flagged.
const DispatchMember* FindMember(DispatchTable table, DISPID id, WORD flags) {
    const bool putCall = (flags & kPutFlags) != 0;
    for (const DispatchMember& m : table) {
        const bool putMember = (m.Kind & kPutFlags) != 0;
        if (m.Id == id && putCall == putMember && (flags & m.Kind) != 0) return &m;
    }
    return nullptr;
}

// Where each parameter's argument lies in rgvarg. A put takes its value only as the named
// argument DISPID_PROPERTYPUT; a method or a get takes its positional arguments first and
// every other parameter from the one named argument that carries its position.
HRESULT LocateArguments(const DispatchMember& m, int argumentCount, const DISPPARAMS& params,
                        UINT* sources, UINT* argError) {
    const UINT named = params.cNamedArgs;
    if (m.Kind == DISPATCH_PROPERTYPUT) {
        if (named != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_PARAMNOTFOUND;
        }
        if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
        sources[0] = 0;
        return S_OK;
    }
    if (params.cArgs != static_cast<UINT>(argumentCount)) return DISP_E_BADPARAMCOUNT;
    const UINT positional = params.cArgs - named;
    bool given[kMaxDispatchParams] = {};
    for (UINT i = 0; i < positional; ++i) {
        sources[i] = params.cArgs - 1 - i;
        given[i] = true;
    }
    for (UINT k = 0; k < named; ++k) {
        const DISPID position = params.rgdispidNamedArgs[k];
        if (position < 0 || position >= argumentCount || given[position]) {
            if (argError != nullptr) *argError = k;
            return DISP_E_PARAMNOTFOUND;
        }
        sources[position] = k;
        given[position] = true;
    }
    return S_OK;
}

// Storage of one output that does not go straight to the caller's variable.
union OutputStore {
    int32_t I4;
    double R8;
    BSTR Bstr;
};

// The arguments of one call: converted inputs and the outputs to hand back afterwards.
class CallFrame {
  public:
    CallFrame(const DispatchMember& member, const DISPPARAMS& params)
        : member_(member), params_(params) {
        for (int i = 0; i < kMaxDispatchParams; ++i) VariantInit(&converted_[i]);
    }
    ~CallFrame() {
        for (int i = 0; i < kMaxDispatchParams; ++i) VariantClear(&converted_[i]);
    }

    int ArgumentCount() const { return member_.ParamCount - (HasRetval() ? 1 : 0); }
    bool HasRetval() const { return member_.Kind == DISPATCH_PROPERTYGET; }

    // Converts the arguments, the one of parameter i from rgvarg[sources[i]]; on failure
    // *failedIndex is the argument's index in rgvarg.
    HRESULT Prepare(const UINT* sources, UINT* failedIndex) {
        const int count = ArgumentCount();
        for (int i = 0; i < count; ++i) {
            const UINT index = sources[i];
            const HRESULT hr = PrepareOne(i, params_.rgvarg[index]);
            if (FAILED(hr)) {
                *failedIndex = index;
                return hr;
            }
        }
        if (HasRetval()) {
            const int last = member_.ParamCount - 1;
            std::memset(&outputs_[last], 0, sizeof(OutputStore));
            slots_[last].Out = &outputs_[last];
        }
        return S_OK;
    }

    HRESULT Call(void* object) { return member_.Call(object, slots_); }

    // Hands outputs that went through variants back, and the return value to result, which
    // holds nothing yet.
    void Finish(HRESULT hr, VARIANT* result) {
        for (int i = 0; i < ArgumentCount(); ++i) {
            if (writeBack_[i] != nullptr) WriteBack(i, *writeBack_[i]);
        }
        if (!HasRetval()) return;
        const int last = member_.ParamCount - 1;
        const auto type = static_cast<VARTYPE>(member_.Params[last] & ~VT_BYREF);
        if (FAILED(hr) || result == nullptr) {
            if (type == VT_BSTR) SysFreeString(outputs_[last].Bstr);
            return;
        }
        Store(type, outputs_[last], result);
    }

  private:
    static void Store(VARTYPE type, const OutputStore& from, VARIANT* to) {
        to->vt = type;
        if (type == VT_I4) to->lVal = from.I4;
        if (type == VT_R8) to->dblVal = from.R8;
        if (type == VT_BSTR) to->bstrVal = from.Bstr;
    }

    HRESULT PrepareOne(int i, VARIANTARG& arg) {
        const VARTYPE type = member_.Params[i];
        if ((type & VT_BYREF) != 0) return PrepareOutput(i, arg, type);
        VARIANTARG* source = &arg;
        if (arg.vt != type) {
            const HRESULT hr = VariantChangeType(&converted_[i], &arg, 0, type);
            if (FAILED(hr)) return hr;
            source = &converted_[i];
        }
        if (type == VT_I4) slots_[i].I4 = source->lVal;
        if (type == VT_R8) slots_[i].R8 = source->dblVal;
        if (type == VT_BSTR) slots_[i].Bstr = source->bstrVal;
        return S_OK;
    }

    // An output takes the caller's reference of its own type directly; a reference to a
    // variant gets a temporary that starts from the variant's value (strings start empty).
    HRESULT PrepareOutput(int i, VARIANTARG& arg, VARTYPE type) {
        if (arg.vt == type && arg.byref != nullptr) {
            slots_[i].Out = arg.byref;
            return S_OK;
        }
        if (arg.vt != (VT_VARIANT | VT_BYREF) || arg.pvarVal == nullptr) {
            return DISP_E_TYPEMISMATCH;
        }
        const auto base = static_cast<VARTYPE>(type & ~VT_BYREF);
        std::memset(&outputs_[i], 0, sizeof(OutputStore));
        VARIANT start;
        VariantInit(&start);
        if (base != VT_BSTR && SUCCEEDED(VariantChangeType(&start, arg.pvarVal, 0, base))) {
            if (base == VT_I4) outputs_[i].I4 = start.lVal;
            if (base == VT_R8) outputs_[i].R8 = start.dblVal;
        }
        slots_[i].Out = &outputs_[i];
        writeBack_[i] = arg.pvarVal;
        return S_OK;
    }

    void WriteBack(int i, VARIANT& target) {
        const auto base = static_cast<VARTYPE>(member_.Params[i] & ~VT_BYREF);
        if (base == VT_BSTR && outputs_[i].Bstr == nullptr) return;
        VariantClear(&target);
        Store(base, outputs_[i], &target);
    }

    const DispatchMember& member_;
    const DISPPARAMS& params_;
    DispatchSlot slots_[kMaxDispatchParams] = {};
    VARIANT converted_[kMaxDispatchParams];
    OutputStore outputs_[kMaxDispatchParams] = {};
    VARIANT* writeBack_[kMaxDispatchParams] = {};
};

}  // namespace

std::u16string_view ParameterName(const DispatchMember& member, int position) {
    if (member.ParamNames == nullptr) return {};
    std::u16string_view rest(member.ParamNames);
    for (int i = 0; i < position; ++i) {
        const size_t comma = rest.find(u',');
        if (comma == std::u16string_view::npos) return {};
        rest.remove_prefix(comma + 1);
    }
    const std::u16string_view declaration = rest.substr(0, rest.find(u','));
    size_t end = declaration.size();
    while (end > 0 && !IsNameCharacter(declaration[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && IsNameCharacter(declaration[begin - 1])) --begin;
    return declaration.substr(begin, end - begin);
}

HRESULT GetIDsOfNamesFromTable(DispatchTable table, REFIID riid, LPOLESTR* names, UINT count,
                               DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const DispatchMember* member = nullptr;
    for (const DispatchMember& m : table) {
        if (names[0] != nullptr && SameName(m.Name, names[0])) {
            member = &m;
            break;
        }
    }
    if (member == nullptr) return DISP_E_UNKNOWNNAME;
    ids[0] = member->Id;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
        for (int p = 0; p < member->ParamCount && names[i] != nullptr; ++p) {
            const std::u16string_view name = ParameterName(*member, p);
            if (!name.empty() && SameName(name, names[i])) {
                ids[i] = p;
                break;
            }
        }
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT InvokeFromTable(DispatchTable table, void* object, DISPID id, REFIID riid, WORD flags,
                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // The result is an output: whatever the host left in it is not ours to free.
    if (result != nullptr) VariantInit(result);
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr || (params->cArgs > 0 && params->rgvarg == nullptr) ||
        params->cNamedArgs > params->cArgs ||
        (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr)) {
        return E_INVALIDARG;
    }
    const DispatchMember* member = FindMember(table, id, flags);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    CallFrame frame(*member, *params);
    UINT sources[kMaxDispatchParams] = {};
    HRESULT hr = LocateArguments(*member, frame.ArgumentCount(), *params, sources, argError);
    if (FAILED(hr)) return hr;
    UINT failedIndex = 0;
    hr = frame.Prepare(sources, &failedIndex);
    if (FAILED(hr)) {
        if (argError != nullptr) *argError = failedIndex;
        return hr;
    }
    SetErrorInfo(0, nullptr);  // what the member publishes belongs to this call only
    hr = frame.Call(object);
    frame.Finish(hr, result);
    if (SUCCEEDED(hr)) return hr;
    if (exception != nullptr) FillExceptionFromErrorInfo(exception, hr);
    return DISP_E_EXCEPTION;
}

void FillExceptionFromErrorInfo(EXCEPINFO* exception, HRESULT code) {
    std::memset(exception, 0, sizeof(EXCEPINFO));
    exception->scode = code;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK) return;
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
    info->Release();
}

}  // namespace lumbrix
