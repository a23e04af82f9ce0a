// The automation object TVelmoraImpl: the dual interface IVelmora over one engine object,
// the connection point of its events and the start members with the compare plug-in.
#pragma once

#include <memory>
#include <string>

#include "engine/plyra_impl.h"
#include "lumbrix/velmora.h"
#include "platform/connection_point.h"
#include "platform/dispatch_table.h"
#include "server/com_object.h"
#include "server/member_guard.h"

namespace lumbrix::server {

inline constexpr size_t kVelmoraSinkSlots = 5;
inline constexpr size_t kVersionTextCapacity = 20;

class TVelmoraImpl : public ObjectBase<IVelmora, IConnectionPointContainer> {
  public:
    TVelmoraImpl();
    ~TVelmoraImpl();
    TVelmoraImpl(const TVelmoraImpl&) = delete;
    TVelmoraImpl& operator=(const TVelmoraImpl&) = delete;

    // IVelmora (and IDispatch through it) and IConnectionPointContainer; IUnknown is the
    // holder's.
    IUnknown* QueryOwnInterface(REFIID riid);

    // IDispatch, served from the member table (no type information).
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // IVelmora
#define LUMBRIX_OVERRIDE_GET(dispid, name, type) HRESULT get_##name(type* Value) override;
#define LUMBRIX_OVERRIDE_PUT(dispid, name, type) HRESULT set_##name(type Value) override;
#define LUMBRIX_OVERRIDE_METHOD(dispid, name, params) HRESULT name params override;
    LUMBRIX_VELMORA_MEMBERS(LUMBRIX_OVERRIDE_GET, LUMBRIX_OVERRIDE_PUT, LUMBRIX_OVERRIDE_METHOD)
#undef LUMBRIX_OVERRIDE_GET
#undef LUMBRIX_OVERRIDE_PUT
#undef LUMBRIX_OVERRIDE_METHOD

    // IConnectionPointContainer: the one connection point, for IVelmoraEvents.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  private:
    // An engine callback; the context is the object. Raises the event on every connected
    // sink.
    template <DISPID Event>
    static void EventHook(void* context);

    // Installs the three callbacks with this object as their context.
    void InstallCallbacks();
    // A start: plug-in, callbacks and the engine's run, with the object kept alive.
    HRESULT StartRun(void (TPlyraImpl::*start)());
    // An editing method: callbacks, then the body, with the object kept alive.
    template <class Body>
    HRESULT Edit(Body&& body);

    FixedConnectionPoint Events;
    std::u16string CompareDllPath;
    std::unique_ptr<TPlyraImpl> Engine;
    char16_t VersionText[kVersionTextCapacity] = {};
};

// Holds one reference on an object (through its controlling unknown) for its lifetime,
// so that a host releasing the object inside an event handler cannot free it under the
// member that raised the event.
class ObjectReference {
  public:
    explicit ObjectReference(IUnknown* object) : object_(object) { object_->AddRef(); }
    ~ObjectReference() { object_->Release(); }
    ObjectReference(const ObjectReference&) = delete;
    ObjectReference& operator=(const ObjectReference&) = delete;

  private:
    IUnknown* object_;
};

template <class Body>
HRESULT TVelmoraImpl::Edit(Body&& body) {
    ObjectReference keep(static_cast<IVelmora*>(this));
    return PlainMethod(S_OK, [&] {
        InstallCallbacks();
        body();
    });
}

// The members of IVelmora in interface order, as Invoke and GetIDsOfNames see them.
DispatchTable VelmoraMembers();

}  // namespace lumbrix::server
