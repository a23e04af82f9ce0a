// A host's view of the server library for tests: the library loaded by its path with its
// four entry points, and a helper to read a property through IDispatch. Header-only, so
// that only the tests that link the platform library depend on it.
#pragma once

#include <string>

#include "lumbrix/platform.h"

namespace lumbrix::testing {

class ServerLibrary {
  public:
    explicit ServerLibrary(const std::string& path)
        : module_(LoadLibraryW(SystemCodePageToUtf16(path).c_str())) {
        if (module_ == nullptr) return;
        GetClassObject = Find<DllGetClassObjectFunc>("DllGetClassObject");
        CanUnloadNow = Find<DllCanUnloadNowFunc>("DllCanUnloadNow");
        RegisterServer = Find<DllRegisterServerFunc>("DllRegisterServer");
        UnregisterServer = Find<DllUnregisterServerFunc>("DllUnregisterServer");
    }
    ~ServerLibrary() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }

    DllGetClassObjectFunc GetClassObject = nullptr;
    DllCanUnloadNowFunc CanUnloadNow = nullptr;
    DllRegisterServerFunc RegisterServer = nullptr;
    DllUnregisterServerFunc UnregisterServer = nullptr;

  private:
    template <class F>
    F Find(const char* name) {
        return reinterpret_cast<F>(GetProcAddress(module_, name));
    }

    HMODULE module_ = nullptr;
};

// Invokes a property get without arguments; the caller clears the result.
inline HRESULT GetProperty(IDispatch* object, DISPID id, VARIANT* result) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(result);
    return object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, result,
                          nullptr, nullptr);
}

}  // namespace lumbrix::testing
