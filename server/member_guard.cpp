// Error information for the members of the automation object.
#include "server/member_guard.h"

#include "lumbrix/text_conversion.h"
#include "lumbrix/velmora_ids.h"
#include "platform/error_reporting.h"

namespace lumbrix::server {

HRESULT ReportVelmoraException(const Exception& exception) {
    try {
        return ReportError(kIidVelmora, kClsidVelmora, exception.Message());
    } catch (const std::bad_alloc&) {
        return DISP_E_EXCEPTION;  // the failure itself is still reported
    }
}

BSTR NewBstr(std::u16string_view text) {
    BSTR result = AllocBstr(text);
    if (result == nullptr) throw std::bad_alloc();
    return result;
}

}  // namespace lumbrix::server
