// How the members of the automation object answer when their body fails: a property
// member turns a class-library exception into error information and DISP_E_EXCEPTION;
// every member answers E_OUTOFMEMORY when an allocation fails, so that no exception leaves
// the interface.
#pragma once

#include <new>
#include <string_view>

#include "lumbrix/automation.h"
#include "lumbrix/velmora_ids.h"
#include "platform/error_reporting.h"

namespace lumbrix::server {

// Runs the body of a property member; S_OK when nothing escapes it. The error information
// names IVelmora and the class's program identifier as its source.
template <class Body>
HRESULT GuardedProperty(Body&& body) {
    try {
        return RunGuarded(kIidVelmora, kClsidVelmora, body);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Runs the body of a plain method, which answers its fixed code whatever happened.
template <class Body>
HRESULT PlainMethod(HRESULT fixedCode, Body&& body) {
    try {
        body();
        return fixedCode;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// A new BSTR with the text; an allocation failure throws std::bad_alloc.
BSTR NewBstr(std::u16string_view text);

}  // namespace lumbrix::server
