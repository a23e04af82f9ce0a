// lumbrix-regsvr: registers or unregisters a server library in a registry file, for hosts
// that activate the server by its program identifier.
//   lumbrix-regsvr [-u] REGISTRY_FILE SERVER_LIBRARY
// A SERVER_LIBRARY without a slash is the file of that name in the current directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "lumbrix/platform.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "usage: lumbrix-regsvr [-u] REGISTRY_FILE SERVER_LIBRARY\n"
    "       lumbrix-regsvr --help\n"
    "\n"
    "Writes the keys of the server library SERVER_LIBRARY into the registry file\n"
    "REGISTRY_FILE (created when missing), or with -u removes them again. A host that\n"
    "activates the server by its program identifier reads that file. A SERVER_LIBRARY\n"
    "without a slash is the file of that name in the current directory.\n"
    "\n"
    "Exit status: 0 when done, 1 when the library cannot be loaded or registered, 2 for a\n"
    "command line that is not understood.\n";

// What the codes that loading and registration give mean.
struct CodeText {
    HRESULT Code;
    const char* Text;
};

constexpr CodeText kCodeTexts[] = {
    {CO_E_DLLNOTFOUND, "the library is not found or cannot be loaded"},
    {CO_E_ERRORINDLL, "the library exports no such entry point: not a server library"},
    {REGDB_E_WRITEREGDB, "the registry file cannot be written or is not a registry file"},
    {REGDB_E_READREGDB, "the registry file cannot be read"},
    {TYPE_E_CANTLOADLIBRARY, "the library's type library cannot be loaded"},
    {TYPE_E_ELEMENTNOTFOUND, "the type library does not describe the class"},
    {E_OUTOFMEMORY, "out of memory"},
    {E_INVALIDARG, "an invalid registry key or value"},
};

const char* CodeMeaning(HRESULT hr) {
    for (const CodeText& entry : kCodeTexts) {
        if (entry.Code == hr) return entry.Text;
    }
    return "an error of the library";
}

int Usage(std::FILE* stream, int status) {
    std::fputs(kUsage, stream);
    return status;
}

int Fail(const char* what, const std::string& library, HRESULT hr) {
    std::fprintf(stderr, "lumbrix-regsvr: %s %s failed: 0x%08X (%s)\n", what, library.c_str(),
                 static_cast<uint32_t>(hr), CodeMeaning(hr));
    return kFailed;
}

bool IsHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (IsHelp(argv[i])) return Usage(stdout, kDone);
    }
    const bool unregister = argc > 1 && std::strcmp(argv[1], "-u") == 0;
    const int first = unregister ? 2 : 1;
    if (argc - first != 2) return Usage(stderr, kUsageError);
    const std::string registryFile = argv[first];
    const std::string library = argv[first + 1];

    lumbrix::registry::SetRegistryFile(registryFile);
    HMODULE module =
        LoadLibraryW(lumbrix::LocalLibraryPath(lumbrix::SystemCodePageToUtf16(library)).c_str());
    if (module == nullptr) return Fail("loading", library, CO_E_DLLNOTFOUND);
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<DllRegisterServerFunc>(GetProcAddress(module, entry));
    if (function == nullptr) {
        FreeLibrary(module);
        return Fail(entry, library, CO_E_ERRORINDLL);
    }
    const HRESULT hr = function();
    FreeLibrary(module);
    if (FAILED(hr)) return Fail(entry, library, hr);
    return kDone;
}
