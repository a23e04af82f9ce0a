// The standard interfaces of the component-object layer, in their standard member order.
// Every method is a pure virtual function, so the vtable layout is the one the platform
// defines for this machine's calling convention.
#pragma once

#include "lumbrix/com_types.h"

// Declares the abstract interfaces, all rooted in IUnknown: a derived interface's vtable starts
// with the three IUnknown slots and its own methods follow in declaration order. Callers reach
// objects through these slots, so inserting, removing or reordering a method breaks binaries built
// against the earlier order. None declares a virtual destructor, which would add slots; lifetime
// runs through AddRef and Release instead. Event wiring goes from IConnectionPointContainer to an
// IConnectionPoint, whose Advise takes the sink.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    // A non-null outer asks for aggregation; COM then requires riid to be IID_IUnknown, and a
    // class without support answers CLASS_E_NOAGGREGATION.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

struct ITypeInfo;  // not provided: no object here hands out type information
struct tagVARIANT;
struct tagDISPPARAMS;
struct tagEXCEPINFO;

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    // By the COM convention params holds the arguments last first, and argError is an index into
    // that reversed array.
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, tagDISPPARAMS* params,
                           tagVARIANT* result, tagEXCEPINFO* exception, UINT* argError) = 0;
};

using BSTR = OLECHAR*;

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

// Declared ahead because the enumerator and the connection point name these types before their
// definitions.
struct IConnectionPoint;
struct IConnectionPointContainer;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
    // With count 10 and 3 items left, COM has this store 3 and answer S_FALSE; the caller releases
    // each pUnk received.
    virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;
};

struct IEnumConnectionPoints : IUnknown {
    virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;
};

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // The cookie is the only handle to this connection, so the caller keeps it for Unadvise.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;
};
