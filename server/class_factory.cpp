// The class object.
#include "server/class_factory.h"

namespace lumbrix::server {

// Answers for IUnknown and IClassFactory, hands object creation to its object-map entry, and turns
// LockServer calls into locks on the module.
HRESULT ClassFactory::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The outer object needs the new object's own IUnknown, because the other interfaces delegate
    // back to the outer one.
    if (outer != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return entry_.CreateInstance(outer, riid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    if (lock) {
        Module().LockServer();
    } else {
        Module().UnlockServer();
    }
    return S_OK;
}

}  // namespace lumbrix::server
