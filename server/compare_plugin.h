// The compare plug-in of one start: the library named by the host, loaded for the length
// of the start, and the two comparison functions looked up in it.
#pragma once

#include <string>
#include <string_view>

#include "lumbrix/module_loading.h"
#include "lumbrix/plugin.h"

namespace lumbrix::server {

inline constexpr char16_t kMissingCompareSheetsMessage[] = u"Cannot find CompareSheets function!";
inline constexpr char16_t kMissingCompareGlobalSolutionsMessage[] =
    u"Cannot find CompareGlobalSolutions function!";
// Followed directly by the path.
inline constexpr char16_t kMissingPluginFileMessage[] = u"Cannot find CompareFunctions dll: ";

class ComparePlugin {
  public:
    ComparePlugin() = default;
    ~ComparePlugin();  // unloads the library
    ComparePlugin(const ComparePlugin&) = delete;
    ComparePlugin& operator=(const ComparePlugin&) = delete;

    // Loads the library at path, a bare file name from the current directory (an empty
    // path loads nothing, and so does a path that names no loadable library). From a loaded library
    // it takes CompareSheets, or else _CompareSheets, and CompareGlobalSolutions, or else
    // _CompareGlobalSolutions, and shows a modal message for each that is missing.
    void Load(std::u16string_view path);

    TCompareSheetsFunc CompareSheets() const { return compareSheets_; }
    TCompareGlobalSolutionsFunc CompareGlobalSolutions() const { return compareGlobalSolutions_; }

  private:
    HMODULE module_ = nullptr;
    TCompareSheetsFunc compareSheets_ = nullptr;
    TCompareGlobalSolutionsFunc compareGlobalSolutions_ = nullptr;
};

}  // namespace lumbrix::server
