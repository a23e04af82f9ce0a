// The module object of the server library.
#include "server/module.h"

#include <dlfcn.h>

#include <filesystem>

#include "lumbrix/velmora_ids.h"
#include "server/automation_object.h"
#include "server/class_factory.h"
#include "server/registration.h"

namespace lumbrix::server {
namespace {

// The canonical path of the file that holds this code, as the loader opened it; empty when
// unknown. Taken while the library is loaded, before the host can change its current
// directory, against which the loader's record of a relative name would later be read.
std::string LoadedFilePath() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&LoadedFilePath), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : path.string();
}

TComModule module;

}  // namespace

TComModule::TComModule()
    : objectMap_{{&CLSID_Velmora, &UpdateVelmoraRegistry, &CreateAutomationObject, nullptr}},
      path_(LoadedFilePath()) {}

TComModule::~TComModule() {
    for (ObjectMapEntry& entry : objectMap_) {
        delete static_cast<ClassFactory*>(entry.ClassObject);
        entry.ClassObject = nullptr;
    }
}

void TComModule::UnlockServer() {
    int32_t held = serverLocks_.load();
    while (held > 0 && !serverLocks_.compare_exchange_weak(held, held - 1)) {
    }
}

HRESULT TComModule::GetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    for (ObjectMapEntry& entry : objectMap_) {
        if (*entry.Clsid != clsid) continue;
        {
            std::lock_guard lock(objectMapMutex_);
            if (entry.ClassObject == nullptr) entry.ClassObject = new ClassFactory(entry);
        }
        return entry.ClassObject->QueryInterface(riid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

TComModule& Module() {
    return module;
}

std::string ModulePath() {
    return module.Path();
}

}  // namespace lumbrix::server
