// Loading of shared libraries under the platform's names: LoadLibraryW, GetProcAddress,
// FreeLibrary.
#pragma once

#include "lumbrix/com_types.h"

extern "C" {

using HMODULE = void*;
using FARPROC = void (*)();

// Loads the library at the UTF-16 path with all its symbols resolved; null for a null or
// empty path and for a file that is no loadable library.
HMODULE LoadLibraryW(LPCWSTR path);
// The symbol that the library itself exports, or null; symbols of the libraries it depends
// on are not its exports.
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

}  // extern "C"
