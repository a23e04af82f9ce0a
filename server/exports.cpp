// The library's exports: the four server entry points and the four identifiers.
#include <filesystem>

#include "lumbrix/velmora_ids.h"
#include "server/module.h"
#include "server/registration.h"

#define LUMBRIX_EXPORT __attribute__((visibility("default")))

extern "C" {

const CLSID CLSID_Velmora = lumbrix::kClsidVelmora;
const IID IID_IVelmora = lumbrix::kIidVelmora;
const IID DIID_IVelmoraEvents = lumbrix::kDiidVelmoraEvents;
const GUID LIBID_lumbrix = lumbrix::kLibidLumbrix;

LUMBRIX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    return lumbrix::server::Module().GetClassObject(clsid, riid, object);
}

LUMBRIX_EXPORT HRESULT DllCanUnloadNow() {
    return lumbrix::server::Module().CanUnload() ? S_OK : S_FALSE;
}

// Registers every class, then the type library once more with the library's directory as
// its help directory.
LUMBRIX_EXPORT HRESULT DllRegisterServer() {
    using namespace lumbrix::server;
    for (const ObjectMapEntry& entry : Module().ObjectMap()) {
        const HRESULT hr = entry.UpdateRegistry(true);
        if (FAILED(hr)) return hr;
    }
    const std::string path = ModulePath();
    const TypeLibrary* library = nullptr;
    const HRESULT hr = LoadTypeLibrary(path, &library);
    if (FAILED(hr)) return hr;
    return RegisterTypeLibrary(*library, path, std::filesystem::path(path).parent_path().string());
}

// Removes the keys of every class; the type library stays registered.
LUMBRIX_EXPORT HRESULT DllUnregisterServer() {
    for (const lumbrix::server::ObjectMapEntry& entry : lumbrix::server::Module().ObjectMap()) {
        const HRESULT hr = entry.UpdateRegistry(false);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // extern "C"
