// Finding and loading the server library, and creating automation objects from it.
#include "tools/host/server_library.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "lumbrix/velmora_ids.h"

namespace lumbrix::host {
namespace {

constexpr char kLibraryFile[] = "liblumbrix_server.so";
constexpr char kJobFileLibraryFile[] = "liblumbrix_jobfile.so";
constexpr char kLibraryEnvironment[] = "LUMBRIX_SERVER";

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::string HresultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

std::string FindServerLibrary(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* named = std::getenv(kLibraryEnvironment); named != nullptr && *named != 0) {
        return named;
    }
    const std::filesystem::path directory = ProgramDirectory();
    const std::filesystem::path beside = directory / kLibraryFile;
    std::error_code error;
    if (std::filesystem::exists(beside, error)) return beside.string();
    return (directory.parent_path() / "server" / kLibraryFile).string();
}

ServerLibrary::~ServerLibrary() {
    factory_.Reset();
    if (jobFileModule_ != nullptr) FreeLibrary(jobFileModule_);
    // A library with objects still alive stays loaded until the process ends.
    if (module_ != nullptr && (canUnloadNow_ == nullptr || canUnloadNow_() == S_OK)) {
        FreeLibrary(module_);
    }
}

bool ServerLibrary::Open(const std::string& path, std::string* error) {
    module_ = LoadLibraryW(SystemCodePageToUtf16(path).c_str());
    if (module_ == nullptr) {
        *error = "cannot load the server library " + path + " (see --help)";
        return false;
    }
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(module_, "DllGetClassObject"));
    canUnloadNow_ =
        reinterpret_cast<DllCanUnloadNowFunc>(GetProcAddress(module_, "DllCanUnloadNow"));
    if (getClassObject == nullptr) {
        *error = path + " is no server library: it exports no DllGetClassObject";
        return false;
    }
    const HRESULT hr = getClassObject(kClsidVelmora, IID_IClassFactory, factory_.OutPointer());
    if (FAILED(hr)) {
        *error = path + " gives no class object for " + kVelmoraProgId + ": " + HresultText(hr);
        return false;
    }
    const std::filesystem::path jobFileLibrary =
        std::filesystem::path(path).parent_path() / kJobFileLibraryFile;
    jobFileModule_ = LoadLibraryW(SystemCodePageToUtf16(jobFileLibrary.string()).c_str());
    if (jobFileModule_ != nullptr) {
        readJobFileReport_ = reinterpret_cast<LumbrixReadJobFileReportFunc>(
            GetProcAddress(jobFileModule_, kLumbrixReadJobFileReportName));
    }
    return true;
}

HRESULT ServerLibrary::CreateObject(REFIID riid, void** object) {
    if (!factory_) return E_UNEXPECTED;
    return factory_->CreateInstance(nullptr, riid, object);
}

}  // namespace lumbrix::host
