// The host's event sink and its connection to the automation object.
#include "tools/host/event_sink.h"

#include "lumbrix/velmora_ids.h"

namespace lumbrix::host {

// Receives events through Invoke, which picks a handler by the event's id and ignores the
// arguments, and ties the sink to a source. Connect asks the source for its connection point
// container, finds the point for kDiidVelmoraEvents and advises the sink there. The point and the
// cookie it keeps are what Disconnect needs to undo this, and a null point means not connected.
HRESULT EventSink::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kDiidVelmoraEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    const std::function<void()>* handler = nullptr;
    switch (id) {
        case kDispidOnFinish:
            handler = &OnFinish;
            break;
        case kDispidOnProgress:
            handler = &OnProgress;
            break;
        case kDispidOnAfterManualArrange:
            handler = &OnAfterManualArrange;
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    // An event whose handler was not set still counts as handled and answers S_OK.
    if (*handler) (*handler)();
    return S_OK;
}

HRESULT EventConnection::Connect(IUnknown* source, EventSink* sink) {
    // Ends an earlier connection first; otherwise its point and cookie would be overwritten and
    // could no longer be given back.
    Disconnect();
    IConnectionPointContainer* container = nullptr;
    HRESULT hr =
        source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    hr = container->FindConnectionPoint(kDiidVelmoraEvents, &point_);
    // The container serves only for the lookup; the point found holds a reference of its own.
    container->Release();
    if (FAILED(hr)) {
        point_ = nullptr;
        return hr;
    }
    hr = point_->Advise(sink, &cookie_);
    if (FAILED(hr)) {
        // Advise gave no connection, so there is nothing to unadvise: the point is only released
        // and the members return to the unconnected state.
        point_->Release();
        point_ = nullptr;
        cookie_ = 0;
    }
    return hr;
}

void EventConnection::Disconnect() {
    // Lets the destructor and Connect call this whether or not a connection exists.
    if (point_ == nullptr) return;
    point_->Unadvise(cookie_);
    point_->Release();
    point_ = nullptr;
    cookie_ = 0;
}

}  // namespace lumbrix::host
