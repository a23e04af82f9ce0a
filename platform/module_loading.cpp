// LoadLibraryW, GetProcAddress and FreeLibrary over the dynamic loader.
#include "lumbrix/module_loading.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

#include "lumbrix/text_conversion.h"

extern "C" {

HMODULE LoadLibraryW(LPCWSTR path) {
    // dlopen would answer a null or empty name with the main program.
    if (path == nullptr || path[0] == 0) return nullptr;
    const std::string narrow = lumbrix::Utf16ToSystemCodePage(path);
    return dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The loader's lookup through a handle also searches the libraries the module depends on;
// a symbol counts only when the object that defines it is the module itself.
FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    void* symbol = dlsym(module, name);
    if (symbol == nullptr) return nullptr;
    link_map* own = nullptr;
    link_map* definer = nullptr;
    Dl_info info;
    if (dlinfo(module, RTLD_DI_LINKMAP, &own) != 0 ||
        dladdr1(symbol, &info, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) == 0 ||
        definer != own) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) return FALSE;
    return dlclose(module) == 0 ? TRUE : FALSE;
}

}  // extern "C"

namespace lumbrix {

std::u16string LocalLibraryPath(std::u16string_view path) {
    if (path.empty() || path.find(u'/') != std::u16string_view::npos) {
        return std::u16string(path);
    }
    return u"./" + std::u16string(path);
}

}  // namespace lumbrix
