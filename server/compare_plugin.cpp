// Loading the compare plug-in and finding its functions.
#include "server/compare_plugin.h"

#include "lumbrix/class_library.h"

namespace lumbrix::server {
namespace {

// The export of the first name, or else of the second.
FARPROC FindExport(HMODULE module, const char* name, const char* alternative) {
    FARPROC found = GetProcAddress(module, name);
    return found != nullptr ? found : GetProcAddress(module, alternative);
}

}  // namespace

ComparePlugin::~ComparePlugin() {
    if (module_ != nullptr) FreeLibrary(module_);
}

void ComparePlugin::Load(std::u16string_view path) {
    if (path.empty()) return;
    module_ = LoadLibraryW(LocalLibraryPath(path).c_str());
    if (module_ == nullptr) return;
    compareSheets_ = reinterpret_cast<TCompareSheetsFunc>(
        FindExport(module_, "CompareSheets", "_CompareSheets"));
    compareGlobalSolutions_ = reinterpret_cast<TCompareGlobalSolutionsFunc>(
        FindExport(module_, "CompareGlobalSolutions", "_CompareGlobalSolutions"));
    if (compareSheets_ == nullptr) ShowMessage(kMissingCompareSheetsMessage);
    if (compareGlobalSolutions_ == nullptr) ShowMessage(kMissingCompareGlobalSolutionsMessage);
}

}  // namespace lumbrix::server
