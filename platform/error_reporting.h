// How a server member reports a failure through error information.
#pragma once

#include <string_view>

#include "lumbrix/automation.h"

namespace lumbrix {

// Publishes error information for the calling thread: the interface identifier, the class's
// program identifier as source (left unset while the class is not registered) and the
// description. Answers DISP_E_EXCEPTION, also when no error object could be created.
HRESULT ReportError(REFIID iid, REFCLSID clsid, std::u16string_view description);

}  // namespace lumbrix
