// Module loading under the platform's names: GetProcAddress answers only for symbols that the
// library itself defines, never for those of the libraries it depends on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "lumbrix/platform.h"

namespace lumbrix {
namespace {

class Library {
  public:
    explicit Library(const std::string& path)
        : module_(LoadLibraryW(SystemCodePageToUtf16(path).c_str())) {}
    ~Library() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE Module() const { return module_; }

  private:
    HMODULE module_;
};

TEST(GetProcAddressTest, FindsOnlyTheLibrarysOwnSymbols) {
    const Library plugin(LUMBRIX_DEPENDENT_PLUGIN);
    const Library dependency(LUMBRIX_SOLUTIONS_LIBRARY);
    ASSERT_NE(plugin.Module(), nullptr);
    ASSERT_NE(dependency.Module(), nullptr);
    // The loader's own lookup through the plug-in reaches into the library it links.
    ASSERT_NE(dlsym(plugin.Module(), "CompareGlobalSolutions"), nullptr);

    struct Case {
        const Library& library;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {plugin, "CompareSheets", true},
        {plugin, "CompareGlobalSolutions", false},  // defined by the linked library only
        {plugin, "SolutionsLibraryNoteSheetCall", false},
        {plugin, "malloc", false},  // the C library's, reachable through every library
        {plugin, "NoSuchFunction", false},
        {dependency, "CompareGlobalSolutions", true},
        {dependency, "SolutionsLibraryNoteSheetCall", true},
        {dependency, "CompareSheets", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FARPROC found = GetProcAddress(c.library.Module(), c.name);
        EXPECT_EQ(found != nullptr, c.found);
        if (found != nullptr) {
            EXPECT_EQ(reinterpret_cast<void*>(found), dlsym(c.library.Module(), c.name));
        }
    }
    EXPECT_EQ(GetProcAddress(plugin.Module(), nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "CompareSheets"), nullptr);
}

}  // namespace
}  // namespace lumbrix
