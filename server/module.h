// The server's module object: its locks, the object map with the cached class object, and
// the path of the library file.
#pragma once

#include <atomic>
#include <mutex>
#include <span>
#include <string>

#include "lumbrix/automation.h"

namespace lumbrix::server {

// One creatable class: its identifier, registration routine, instance creator and class
// object (none until the first request).
struct ObjectMapEntry {
    const CLSID* Clsid;
    HRESULT (*UpdateRegistry)(bool registering);
    HRESULT (*CreateInstance)(IUnknown* outer, REFIID riid, void** object);
    IClassFactory* ClassObject;
};

// Live objects and server locks are counted apart, so that a LockServer(FALSE) without a
// matching LockServer(TRUE) cannot hide a live object; both change atomically.
class TComModule {
  public:
    TComModule();
    ~TComModule();  // releases the cached class objects
    TComModule(const TComModule&) = delete;
    TComModule& operator=(const TComModule&) = delete;

    void LockObject() { ++objects_; }
    void UnlockObject() { --objects_; }
    void LockServer() { ++serverLocks_; }
    // Takes one server lock away; a call without a lock held is ignored.
    void UnlockServer();
    bool CanUnload() const { return objects_.load() == 0 && serverLocks_.load() == 0; }

    // The class object of the class, created on the first request and cached.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object);
    std::span<ObjectMapEntry> ObjectMap() { return objectMap_; }
    const std::string& Path() const { return path_; }

  private:
    std::atomic<int32_t> objects_{0};
    std::atomic<int32_t> serverLocks_{0};
    std::mutex objectMapMutex_;
    ObjectMapEntry objectMap_[1];
    std::string path_;  // of the library file, taken when the library is loaded
};

TComModule& Module();

// The full path of the library file: the canonical absolute path (no "." or "..", no
// symbolic links) of the file the loader opened, taken when the library was loaded. A short
// form does not exist on this platform, so white space stays as it is. Empty when unknown.
std::string ModulePath();

// Holds one object lock on the module for its lifetime.
class ModuleObjectLock {
  public:
    ModuleObjectLock() { Module().LockObject(); }
    ~ModuleObjectLock() { Module().UnlockObject(); }
    ModuleObjectLock(const ModuleObjectLock&) = delete;
    ModuleObjectLock& operator=(const ModuleObjectLock&) = delete;
};

}  // namespace lumbrix::server
