// Loading of shared libraries under the platform's names: LoadLibraryW, GetProcAddress,
// FreeLibrary; and how a library file that a user names is handed to the loader.
#pragma once

#include <string>
#include <string_view>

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

namespace lumbrix {

// The path to hand LoadLibraryW for a library file that a user names: a bare file name is
// the file of that name in the current directory, so that the file loaded is the one the
// user means (and whose existence a caller may have tested), never one the loader would find
// on its search path. Other paths stay as they are.
std::u16string LocalLibraryPath(std::u16string_view path);

}  // namespace lumbrix
