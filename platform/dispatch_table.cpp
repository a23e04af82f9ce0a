// Invoke and GetIDsOfNames over a member table.
#include "platform/dispatch_table.h"

#include <cstring>

namespace lumbrix {
namespace {

constexpr WORD kPutFlags = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

bool SameName(const char16_t* a, const char16_t* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (Fold(*a) != Fold(*b)) return false;
    }
    return *a == *b;
}

// A put call matches only a put member; other calls match a method or a get as flagged.
const DispatchMember* FindMember(DispatchTable table, DISPID id, WORD flags) {
    for (const DispatchMember& m : table) {
        if (m.Id != id) continue;
        const bool matches = (flags & kPutFlags) != 0
                                 ? m.Kind == DISPATCH_PROPERTYPUT
                                 : m.Kind != DISPATCH_PROPERTYPUT && (flags & m.Kind) != 0;
        if (matches) return &m;
    }
    return nullptr;
}

HRESULT CheckNamedArguments(const DispatchMember& m, const DISPPARAMS& params) {
    if (m.Kind == DISPATCH_PROPERTYPUT) {
        const bool named = params.cNamedArgs == 1 && params.rgdispidNamedArgs != nullptr &&
                           params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        return named ? S_OK : DISP_E_PARAMNOTFOUND;
    }
    return params.cNamedArgs == 0 ? S_OK : DISP_E_NONAMEDARGS;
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

    // Converts the arguments; on failure *failedIndex is the argument's index in rgvarg.
    HRESULT Prepare(UINT* failedIndex) {
        const int count = ArgumentCount();
        for (int i = 0; i < count; ++i) {
            const UINT index = params_.cArgs - 1 - static_cast<UINT>(i);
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

    // Hands outputs that went through variants back, and the return value to result.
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
        VariantClear(result);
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

HRESULT GetIDsOfNamesFromTable(DispatchTable table, REFIID riid, LPOLESTR* names, UINT count,
                               DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (names[0] == nullptr) return DISP_E_UNKNOWNNAME;
    for (const DispatchMember& m : table) {
        if (SameName(m.Name, names[0])) {
            ids[0] = m.Id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT InvokeFromTable(DispatchTable table, void* object, DISPID id, REFIID riid, WORD flags,
                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr || (params->cArgs > 0 && params->rgvarg == nullptr)) {
        return E_INVALIDARG;
    }
    const DispatchMember* member = FindMember(table, id, flags);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    HRESULT hr = CheckNamedArguments(*member, *params);
    if (FAILED(hr)) return hr;
    CallFrame frame(*member, *params);
    if (params->cArgs != static_cast<UINT>(frame.ArgumentCount())) return DISP_E_BADPARAMCOUNT;
    UINT failedIndex = 0;
    hr = frame.Prepare(&failedIndex);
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
