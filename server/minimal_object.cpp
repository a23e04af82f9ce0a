// A minimal automation object, standing in until the full one exists: it answers IDispatch
// with the version text and is the container of the event connection point.
#include "lumbrix/text_conversion.h"
#include "lumbrix/velmora_ids.h"
#include "platform/connection_point.h"
#include "platform/dispatch_table.h"
#include "server/automation_object.h"
#include "server/com_object.h"

namespace lumbrix::server {
namespace {

constexpr char16_t kVersionText[] = u"3.7.9.0";
constexpr size_t kEventSinkSlots = 5;
constexpr DISPID kDispidVersion = 20;

// Name lookup and calls both run off kMembers below, and the connection point members off the
// one-element array around events_. Type information is reported as absent, so a host has to bind
// late, through GetIDsOfNames and Invoke.
class MinimalVelmora : public ObjectBase<IDispatch, IConnectionPointContainer> {
  public:
    IUnknown* QueryOwnInterface(REFIID riid) {
        // The casts matter because the class has two interface bases, each with its own subobject.
        // A void pointer taken from the wrong one would reach the wrong method table. No reference
        // is added here.
        if (riid == IID_IDispatch) return static_cast<IDispatch*>(this);
        if (riid == IID_IConnectionPointContainer) {
            return static_cast<IConnectionPointContainer*>(this);
        }
        return nullptr;
    }

    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info == nullptr) return E_POINTER;
        *info = nullptr;
        // Agrees with the zero from GetTypeInfoCount: with no type information, every index is out
        // of range.
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        IConnectionPoint* const all[] = {&events_};
        return EnumConnectionPointsOf(all, points);
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        IConnectionPoint* const all[] = {&events_};
        return FindConnectionPointIn(all, riid, point);
    }

    // The caller owns the returned string and releases it with SysFreeString.
    HRESULT get_Version(BSTR* value) {
        *value = SysAllocString(kVersionText);
        return S_OK;
    }

  private:
    FixedConnectionPoint events_{this, DIID_IVelmoraEvents, kEventSinkSlots};
};

// One table serves GetIDsOfNames and Invoke, so a name cannot resolve to an id that Invoke does
// not know. A new member needs just one more entry here.
const DispatchMember kMembers[] = {
    DispatchEntry<&MinimalVelmora::get_Version>(kDispidVersion, u"Version", DISPATCH_PROPERTYGET),
};

HRESULT MinimalVelmora::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return GetIDsOfNamesFromTable(kMembers, riid, names, count, ids);
}

HRESULT MinimalVelmora::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    return InvokeFromTable(kMembers, this, id, riid, flags, params, result, exception, argError);
}

}  // namespace

// velmora_impl.cpp defines a function of the same name and signature, so one program can link only
// one of the two files.
HRESULT CreateAutomationObject(IUnknown* outer, REFIID riid, void** object) {
    return CreateComObject<MinimalVelmora>(outer, riid, object);
}

}  // namespace lumbrix::server
