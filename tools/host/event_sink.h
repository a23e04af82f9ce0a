// The host's sink for the automation object's events (IVelmoraEvents, a dispatch interface):
// each event calls the handler the host set for it. The sink lives as long as its owner;
// references handed out are counted but never delete it.
#pragma once

#include <functional>

#include "lumbrix/platform.h"

namespace lumbrix::host {

class EventSink : public IDispatch {
  public:
    std::function<void()> OnFinish;
    std::function<void()> OnProgress;
    std::function<void()> OnAfterManualArrange;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; }

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // References held by others (0 once every connection is gone).
    ULONG References() const { return references_; }

  private:
    ULONG references_ = 0;
};

// A sink connected to an object's event connection point for the life of this value.
class EventConnection {
  public:
    EventConnection() = default;
    ~EventConnection() { Disconnect(); }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;

    // Connects sink to source's connection point for IVelmoraEvents.
    HRESULT Connect(IUnknown* source, EventSink* sink);
    void Disconnect();

  private:
    IConnectionPoint* point_ = nullptr;
    DWORD cookie_ = 0;
};

}  // namespace lumbrix::host
