// A host's tools for tests of the automation object: an event sink that records the events
// it receives and runs a handler for each, and helpers for the connection point and for
// Invoke by dispatch identifier. Header-only, so that only the tests that link the platform
// library depend on it.
#pragma once

#include <functional>
#include <vector>

#include "lumbrix/velmora.h"

namespace lumbrix::testing {

// An IVelmoraEvents sink on the heap. It starts with one reference, its creator's, and
// deletes itself when the last one goes.
class EventSink final : public IDispatch {
  public:
    // A sink that does not answer for the events interface can be refused by Advise.
    explicit EventSink(bool answersEvents = true) : answersEvents_(answersEvents) {}

    // Runs inside every event call, after the call has been recorded.
    std::function<void(DISPID)> OnEvent;
    // Set to true when the sink is destroyed while one of its calls is still running, and
    // when it is destroyed at all.
    bool* DestroyedInCall = nullptr;
    bool* Destroyed = nullptr;

    const std::vector<DISPID>& Events() const { return events_; }
    int Count(DISPID id) const {
        int n = 0;
        for (DISPID e : events_) n += e == id ? 1 : 0;
        return n;
    }
    ULONG References() const { return count_; }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        const bool events = answersEvents_ && riid == kDiidVelmoraEvents;
        if (riid != IID_IUnknown && riid != IID_IDispatch && !events) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        ++inCall_;
        events_.push_back(id);
        if (OnEvent) OnEvent(id);
        --inCall_;  // touches the sink after the handler: it must still be alive
        return S_OK;
    }

  private:
    ~EventSink() {
        if (inCall_ > 0 && DestroyedInCall != nullptr) *DestroyedInCall = true;
        if (Destroyed != nullptr) *Destroyed = true;
    }

    bool answersEvents_;
    ULONG count_ = 1;
    int inCall_ = 0;
    std::vector<DISPID> events_;
};

// The object's connection point for IVelmoraEvents (a new reference), or null.
inline IConnectionPoint* EventsPoint(IUnknown* object) {
    IConnectionPointContainer* container = nullptr;
    if (FAILED(object->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&container)))) {
        return nullptr;
    }
    IConnectionPoint* point = nullptr;
    container->FindConnectionPoint(kDiidVelmoraEvents, &point);
    container->Release();
    return point;
}

// Advises the sink on the object's events; the cookie, or 0 when refused.
inline DWORD Connect(IUnknown* object, IUnknown* sink, HRESULT* result = nullptr) {
    IConnectionPoint* point = EventsPoint(object);
    DWORD cookie = 0;
    const HRESULT hr = point != nullptr ? point->Advise(sink, &cookie) : E_FAIL;
    if (point != nullptr) point->Release();
    if (result != nullptr) *result = hr;
    return cookie;
}

inline HRESULT Disconnect(IUnknown* object, DWORD cookie) {
    IConnectionPoint* point = EventsPoint(object);
    const HRESULT hr = point != nullptr ? point->Unadvise(cookie) : E_FAIL;
    if (point != nullptr) point->Release();
    return hr;
}

// Arguments of one Invoke call, given in their natural order (the first argument first).
class InvokeArguments {
  public:
    InvokeArguments& Long(int32_t value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        args_.push_back(v);
        return *this;
    }
    InvokeArguments& String(BSTR value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = value;  // the caller keeps ownership
        args_.push_back(v);
        return *this;
    }
    InvokeArguments& LongOut(int32_t* target) { return Ref(VT_I4, target); }
    InvokeArguments& DoubleOut(double* target) { return Ref(VT_R8, target); }
    InvokeArguments& StringOut(BSTR* target) { return Ref(VT_BSTR, target); }

    // Invokes member id of the given kind; a put (by value or by reference) passes its value
    // as the named argument.
    HRESULT Call(IDispatch* object, DISPID id, WORD kind, VARIANT* result = nullptr) {
        std::vector<VARIANT> reversed(args_.rbegin(), args_.rend());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        if ((kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        EXCEPINFO exception = {};
        UINT argError = 0;
        const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, kind, &params,
                                          result, &exception, &argError);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        return hr;
    }

  private:
    InvokeArguments& Ref(VARTYPE type, void* target) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type | VT_BYREF;
        v.byref = target;
        args_.push_back(v);
        return *this;
    }

    std::vector<VARIANT> args_;
};

}  // namespace lumbrix::testing
