// Publishing a member's failure as error information.
#include "platform/error_reporting.h"

#include <string>

namespace lumbrix {

HRESULT ReportError(REFIID iid, REFCLSID clsid, std::u16string_view description) {
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create))) return DISP_E_EXCEPTION;
    create->SetGUID(iid);
    LPOLESTR progId = nullptr;
    if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && progId != nullptr) {
        create->SetSource(progId);
        CoTaskMemFree(progId);
    }
    std::u16string text(description);
    create->SetDescription(text.data());
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
    return DISP_E_EXCEPTION;
}

}  // namespace lumbrix
