// The compiled-in type library.
#include "server/type_library.h"

#include "lumbrix/class_library.h"
#include "lumbrix/text_conversion.h"
#include "lumbrix/velmora_ids.h"

namespace lumbrix::server {
namespace {

// LocaleText in registration.cpp prints this as "409", which becomes one level of the type
// library's registry key.
constexpr LCID kEnglishUnitedStates = 0x409;

// Kind decides what registration writes: the two interfaces get Interface keys, the class entry
// gets none. The class entry's documentation text becomes the description of the class key and of
// the program identifier.
const TypeDescription kTypes[] = {
    {TypeKind::DualInterface, &IID_IVelmora, "IVelmora", "Dispatch interface for Velmora Object"},
    {TypeKind::DispatchInterface, &DIID_IVelmoraEvents, "IVelmoraEvents",
     "Events interface for Velmora Object"},
    {TypeKind::CoClass, &CLSID_Velmora, "Velmora", "Velmora Object"},
};

const TypeLibrary kLibrary = {
    &LIBID_lumbrix, "lumbrix", "lumbrix Library", 1, 0, kEnglishUnitedStates, kTypes,
};

}  // namespace

// The result points at static data, so the caller must not free it. On failure it is null.
HRESULT LoadTypeLibrary(const std::string& path, const TypeLibrary** library) {
    *library = nullptr;
    if (!FileExists(SystemCodePageToUtf16(path))) return TYPE_E_CANTLOADLIBRARY;
    *library = &kLibrary;
    return S_OK;
}

HRESULT FindTypeDescription(const TypeLibrary& library, REFGUID id,
                            const TypeDescription** description) {
    for (const TypeDescription& type : library.Types) {
        if (*type.Id == id) {
            *description = &type;
            return S_OK;
        }
    }
    *description = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace lumbrix::server
