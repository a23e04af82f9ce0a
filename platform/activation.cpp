// Program identifiers and in-process activation through the registry stand-in.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "lumbrix/automation.h"
#include "lumbrix/module_loading.h"
#include "lumbrix/registry.h"
#include "lumbrix/text_conversion.h"

namespace {

// Server libraries loaded for activation, by path; each holds one load of its library.
std::mutex serversMutex;
// The key is the path text exactly as the registry gives it, so two spellings of one file make two
// entries and two loads. Read and changed only under serversMutex.
std::map<std::string, HMODULE> loadedServers;

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + lumbrix::GuidToString(clsid);
}

// The caller owns the copy and frees it with CoTaskMemFree. A string_view carries no terminator,
// so one more OLECHAR is allocated for it: 5 characters take 6 units. Empty text still gives a
// block holding just the zero.
LPOLESTR TaskMemCopy(std::u16string_view text) {
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
    copy[text.size()] = 0;
    return copy;
}

// The lock is held across the load, so threads asking for the same path at once load it once. A
// failed load is not recorded and is tried again next time. The handle stays owned by the map;
// callers must not free it.
HRESULT LoadServer(const std::string& path, HMODULE* module) {
    std::lock_guard lock(serversMutex);
    auto it = loadedServers.find(path);
    if (it == loadedServers.end()) {
        HMODULE loaded = LoadLibraryW(lumbrix::SystemCodePageToUtf16(path).c_str());
        if (loaded == nullptr) return CO_E_DLLNOTFOUND;
        it = loadedServers.emplace(path, loaded).first;
    }
    *module = it->second;
    return S_OK;
}

}  // namespace

extern "C" {

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
    if (progId == nullptr) return E_INVALIDARG;
    *progId = nullptr;
    std::string text;
    if (FAILED(lumbrix::registry::GetValue(ClassKey(clsid) + "\\ProgID", "", &text))) {
        return REGDB_E_CLASSNOTREG;
    }
    *progId = TaskMemCopy(lumbrix::SystemCodePageToUtf16(text));
    // Null can only mean a failed allocation here, since empty text also yields a block.
    return *progId == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
    const std::string key = lumbrix::Utf16ToSystemCodePage(progId) + "\\CLSID";
    std::string text;
    // A missing key and text that does not parse as a GUID give the same error.
    if (FAILED(lumbrix::registry::GetValue(key, "", &text)) ||
        !lumbrix::GuidFromString(text, clsid)) {
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

// The context and the reserved pointer are ignored: only InprocServer32 is looked up.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    std::string path;
    if (FAILED(lumbrix::registry::GetValue(ClassKey(clsid) + "\\InprocServer32", "", &path))) {
        return REGDB_E_CLASSNOTREG;
    }
    HMODULE module = nullptr;
    HRESULT hr = LoadServer(path, &module);
    if (FAILED(hr)) return hr;
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(module, "DllGetClassObject"));
    if (getClassObject == nullptr) return CO_E_ERRORINDLL;
    // LoadServer has already given up serversMutex, so the server's code may activate further
    // classes from here without deadlock.
    return getClassObject(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, riid, object);
    // The factory served for this one call and is released whether or not the creation succeeded.
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries() {
    std::lock_guard lock(serversMutex);
    for (auto it = loadedServers.begin(); it != loadedServers.end();) {
        auto canUnload =
            reinterpret_cast<DllCanUnloadNowFunc>(GetProcAddress(it->second, "DllCanUnloadNow"));
        // Compared with S_OK because S_FALSE, the answer of a library still in use, also counts as
        // success. A library without the export stays loaded.
        if (canUnload != nullptr && canUnload() == S_OK) {
            FreeLibrary(it->second);
            it = loadedServers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // extern "C"
