// lumbrix-regsvr: registers or unregisters a server library in a registry file, for hosts
// that activate the server by its program identifier.
//   lumbrix-regsvr [-u] REGISTRY_FILE SERVER_LIBRARY
// A SERVER_LIBRARY without a slash is the file of that name in the current directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "lumbrix/platform.h"

namespace {

constexpr int kUsageError = 2;

int Usage() {
    std::fprintf(stderr, "usage: lumbrix-regsvr [-u] REGISTRY_FILE SERVER_LIBRARY\n");
    return kUsageError;
}

int Fail(const char* what, const std::string& library, HRESULT hr) {
    std::fprintf(stderr, "lumbrix-regsvr: %s %s failed: 0x%08X\n", what, library.c_str(),
                 static_cast<uint32_t>(hr));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool unregister = argc > 1 && std::strcmp(argv[1], "-u") == 0;
    const int first = unregister ? 2 : 1;
    if (argc - first != 2) return Usage();
    const std::string registryFile = argv[first];
    const std::string library = argv[first + 1];

    lumbrix::registry::SetRegistryFile(registryFile);
    HMODULE module =
        LoadLibraryW(lumbrix::LocalLibraryPath(lumbrix::SystemCodePageToUtf16(library)).c_str());
    if (module == nullptr) return Fail("loading", library, CO_E_DLLNOTFOUND);
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<DllRegisterServerFunc>(GetProcAddress(module, entry));
    if (function == nullptr) {
        FreeLibrary(module);
        return Fail(entry, library, CO_E_ERRORINDLL);
    }
    const HRESULT hr = function();
    FreeLibrary(module);
    if (FAILED(hr)) return Fail(entry, library, hr);
    return 0;
}
