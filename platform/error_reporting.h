// How a server member reports a failure through error information.
#pragma once

#include <string_view>

#include "lumbrix/automation.h"
#include "lumbrix/class_library.h"

namespace lumbrix {

// Publishes error information for the calling thread: the interface identifier, the class's
// program identifier as source (left unset while the class is not registered) and the
// description. Answers DISP_E_EXCEPTION, also when no error object could be created.
HRESULT ReportError(REFIID iid, REFCLSID clsid, std::u16string_view description);

// Runs the body of a guarded member: S_OK when nothing escapes it; an escaping class-library
// Exception becomes error information with its message (ReportError) and DISP_E_EXCEPTION.
// Other exceptions pass through.
template <class Body>
HRESULT RunGuarded(REFIID iid, REFCLSID clsid, Body&& body) {
    try {
        body();
        return S_OK;
    } catch (const Exception& e) {
        return ReportError(iid, clsid, e.Message());
    }
}

}  // namespace lumbrix
