// The creation point of the server's automation object: the class object calls it for every
// new object (outer is null for a plain object; with an outer object riid is IUnknown).
#pragma once

#include "lumbrix/automation.h"

namespace lumbrix::server {

HRESULT CreateAutomationObject(IUnknown* outer, REFIID riid, void** object);

}  // namespace lumbrix::server
