// LoadLibraryW, GetProcAddress and FreeLibrary over the dynamic loader.
#include "lumbrix/module_loading.h"

#include <dlfcn.h>

#include <string>

#include "lumbrix/text_conversion.h"

extern "C" {

HMODULE LoadLibraryW(LPCWSTR path) {
    // dlopen would answer a null or empty name with the main program.
    if (path == nullptr || path[0] == 0) return nullptr;
    const std::string narrow = lumbrix::Utf16ToSystemCodePage(path);
    return dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) return FALSE;
    return dlclose(module) == 0 ? TRUE : FALSE;
}

}  // extern "C"
