// Registration of the class, its program identifier and the type library in the registry
// stand-in.
#pragma once

#include <string>

#include "server/type_library.h"

namespace lumbrix::server {

// Writes (registering) or removes (unregistering) the keys of the class and its program
// identifier, the class folder too when unregistering leaves it empty; registering also
// registers the type library without a help directory.
// Fails with the loader's code, changing nothing, when the type library cannot be loaded.
HRESULT UpdateVelmoraRegistry(bool registering);

// Records the type library with the path of its file and its help directory, and its dual
// and dispatch interfaces with their marshalers and the type library.
HRESULT RegisterTypeLibrary(const TypeLibrary& library, const std::string& path,
                            const std::string& helpDirectory);

}  // namespace lumbrix::server
