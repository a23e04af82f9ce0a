// Error-information objects and the per-thread slot that publishes them.
#include <atomic>
#include <new>
#include <string>

#include "lumbrix/automation.h"
#include "lumbrix/text_conversion.h"
#include "platform/reference_count.h"

namespace {

class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
  public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
        } else if (riid == IID_ICreateErrorInfo) {
            *object = static_cast<ICreateErrorInfo*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override { return lumbrix::DeleteWhenUnused(this, --count_); }

    HRESULT GetGUID(GUID* guid) override {
        if (guid == nullptr) return E_INVALIDARG;
        *guid = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* text) override { return Copy(source_, text); }
    HRESULT GetDescription(BSTR* text) override { return Copy(description_, text); }
    HRESULT GetHelpFile(BSTR* text) override { return Copy(helpFile_, text); }
    HRESULT GetHelpContext(DWORD* context) override {
        if (context == nullptr) return E_INVALIDARG;
        *context = helpContext_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override {
        guid_ = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR text) override { return Store(text, source_); }
    HRESULT SetDescription(LPOLESTR text) override { return Store(text, description_); }
    HRESULT SetHelpFile(LPOLESTR text) override { return Store(text, helpFile_); }
    HRESULT SetHelpContext(DWORD context) override {
        helpContext_ = context;
        return S_OK;
    }

  private:
    static HRESULT Copy(const std::u16string& from, BSTR* to) {
        if (to == nullptr) return E_INVALIDARG;
        *to = lumbrix::AllocBstr(from);
        return *to == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    static HRESULT Store(LPOLESTR from, std::u16string& to) {
        to = from == nullptr ? std::u16string() : std::u16string(from);
        return S_OK;
    }

    std::atomic<ULONG> count_{1};
    GUID guid_{};
    std::u16string source_;
    std::u16string description_;
    std::u16string helpFile_;
    DWORD helpContext_ = 0;
};

// The thread's published error information; released when the thread ends.
struct ErrorSlot {
    IErrorInfo* Info = nullptr;
    ~ErrorSlot() {
        if (Info != nullptr) Info->Release();
    }
};
thread_local ErrorSlot errorSlot;

}  // namespace

extern "C" {

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (info == nullptr) return E_INVALIDARG;
    auto* object = new (std::nothrow) ErrorInfo;
    *info = object;
    return object == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    if (info != nullptr) info->AddRef();
    IErrorInfo* old = errorSlot.Info;
    errorSlot.Info = info;
    if (old != nullptr) old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (info == nullptr) return E_INVALIDARG;
    *info = errorSlot.Info;  // the caller takes the slot's reference
    errorSlot.Info = nullptr;
    return *info == nullptr ? S_FALSE : S_OK;
}

}  // extern "C"
