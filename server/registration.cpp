// The keys written and removed by registration.
#include "server/registration.h"

#include <cstdio>
#include <initializer_list>

#include "lumbrix/registry.h"
#include "lumbrix/velmora_ids.h"
#include "server/module.h"

namespace lumbrix::server {
namespace {

constexpr char kThreadingModel[] = "Apartment";
constexpr char kPlatformKey[] = "linux64";

struct Entry {
    std::string Key;
    const char* Name;
    std::string Data;
};

// Writes the entries in order; the first failure ends the writing.
HRESULT WriteAll(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        const HRESULT hr = registry::SetValue(e.Key, e.Name, e.Data);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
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

HRESULT Unregister(const std::string& classKey) {
    const HRESULT hr = registry::DeleteTree(classKey);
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
    const std::string classKey = "CLSID\\" + clsid;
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
    return WriteAll({
        {versionKey, "", library.Documentation},
        {versionKey + "\\" + LocaleText(library.Locale) + "\\" + kPlatformKey, "", path},
        {versionKey + "\\FLAGS", "", "0"},
        {versionKey + "\\HELPDIR", "", helpDirectory},
    });
}

}  // namespace lumbrix::server
