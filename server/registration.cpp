// The keys written and removed by registration.
#include "server/registration.h"

#include <cstdio>
#include <initializer_list>
#include <span>
#include <vector>

#include "lumbrix/registry.h"
#include "lumbrix/velmora_ids.h"
#include "server/module.h"

namespace lumbrix::server {
namespace {

constexpr char kThreadingModel[] = "Apartment";
constexpr char kPlatformKey[] = "linux64";
constexpr char kClassFolder[] = "CLSID";
// The platform's marshalers by type information: for dual and automation interfaces, and for
// dispatch interfaces.
constexpr char kAutomationProxyStub[] = "{00020424-0000-0000-C000-000000000046}";
constexpr char kDispatchProxyStub[] = "{00020420-0000-0000-C000-000000000046}";

struct Entry {
    std::string Key;
    const char* Name;
    std::string Data;
};

// Writes the entries in order; the first failure ends the writing.
HRESULT WriteAll(std::span<const Entry> entries) {
    for (const Entry& e : entries) {
        const HRESULT hr = registry::SetValue(e.Key, e.Name, e.Data);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}
HRESULT WriteAll(std::initializer_list<Entry> entries) {
    return WriteAll(std::span<const Entry>(entries.begin(), entries.size()));
}

std::string VersionText(const TypeLibrary& library) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", library.MajorVersion, library.MinorVersion);
    return text;
}

std::string LocaleText(LCID locale) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", locale);
    return text;
}

// The interface key of a dual or dispatch interface of the library: its name, its
// marshaler and its type library; nothing for the other type descriptions.
void AddInterfaceEntries(const TypeLibrary& library, const TypeDescription& type,
                         std::vector<Entry>* entries) {
    if (type.Kind != TypeKind::DualInterface && type.Kind != TypeKind::DispatchInterface) return;
    const std::string key = "Interface\\" + GuidToString(*type.Id);
    const char* proxyStub =
        type.Kind == TypeKind::DualInterface ? kAutomationProxyStub : kDispatchProxyStub;
    entries->insert(entries->end(), {
                                        {key, "", type.Name},
                                        {key + "\\ProxyStubClsid", "", proxyStub},
                                        {key + "\\ProxyStubClsid32", "", proxyStub},
                                        {key + "\\TypeLib", "", GuidToString(*library.Id)},
                                        {key + "\\TypeLib", "Version", VersionText(library)},
                                    });
}

// Removes the class key and the program identifier, and the class folder when that is left
// empty: in a registry file without other classes, registration made it.
HRESULT Unregister(const std::string& classKey) {
    HRESULT hr = registry::DeleteTree(classKey);
    if (SUCCEEDED(hr)) hr = registry::DeleteKeyIfEmpty(kClassFolder);
    if (FAILED(hr)) return hr;
    return registry::DeleteTree(kVelmoraProgId);
}

}  // namespace

HRESULT UpdateVelmoraRegistry(bool registering) {
    const std::string path = ModulePath();
    const TypeLibrary* library = nullptr;
    HRESULT hr = LoadTypeLibrary(path, &library);
    if (FAILED(hr)) return hr;
    const TypeDescription* coclass = nullptr;
    hr = FindTypeDescription(*library, CLSID_Velmora, &coclass);
    if (FAILED(hr)) return hr;
    const std::string description = coclass->Documentation;
    const std::string clsid = GuidToString(CLSID_Velmora);
    const std::string classKey = std::string(kClassFolder) + "\\" + clsid;
    if (!registering) return Unregister(classKey);
    hr = WriteAll({
        {classKey, "", description},
        {classKey + "\\InprocServer32", "", path},
        {classKey + "\\InprocServer32", "ThreadingModel", kThreadingModel},
        {kVelmoraProgId, "", description},
        {std::string(kVelmoraProgId) + "\\CLSID", "", clsid},
        {classKey + "\\ProgID", "", kVelmoraProgId},
        {classKey + "\\Version", "", VersionText(*library)},
        {classKey + "\\Typelib", "", GuidToString(*library->Id)},
    });
    if (FAILED(hr)) return hr;
    return RegisterTypeLibrary(*library, path, "");
}

HRESULT RegisterTypeLibrary(const TypeLibrary& library, const std::string& path,
                            const std::string& helpDirectory) {
    const std::string versionKey =
        "TypeLib\\" + GuidToString(*library.Id) + "\\" + VersionText(library);
    std::vector<Entry> entries = {
        {versionKey, "", library.Documentation},
        {versionKey + "\\" + LocaleText(library.Locale) + "\\" + kPlatformKey, "", path},
        {versionKey + "\\FLAGS", "", "0"},
        {versionKey + "\\HELPDIR", "", helpDirectory},
    };
    for (const TypeDescription& type : library.Types) AddInterfaceEntries(library, type, &entries);
    return WriteAll(entries);
}

}  // namespace lumbrix::server
