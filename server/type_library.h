// The server's type library, compiled in: the library's attributes and its three type
// descriptions (the dual interface, the event interface and the creatable class).
#pragma once

#include <span>
#include <string>

#include "lumbrix/automation.h"

namespace lumbrix::server {

enum class TypeKind { DualInterface, DispatchInterface, CoClass };

struct TypeDescription {
    TypeKind Kind;
    const GUID* Id;
    const char* Name;
    const char* Documentation;
};

struct TypeLibrary {
    const GUID* Id;
    const char* Name;
    const char* Documentation;
    WORD MajorVersion;
    WORD MinorVersion;
    LCID Locale;
    std::span<const TypeDescription> Types;
};

// "Loads" the library carried by the library file at the path: the compiled-in table, as
// long as that file exists; TYPE_E_CANTLOADLIBRARY otherwise.
HRESULT LoadTypeLibrary(const std::string& path, const TypeLibrary** library);

// The type description of the identifier, or TYPE_E_ELEMENTNOTFOUND.
HRESULT FindTypeDescription(const TypeLibrary& library, REFGUID id,
                            const TypeDescription** description);

}  // namespace lumbrix::server
