// The file-existence test, the modal message and module loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lumbrix/platform.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

// Runs the platform functions on real files in a temporary directory and on the C library itself.
// Failures are expected as plain return values: false for a missing file or a directory, a null
// module for something that is no library, FALSE for freeing null. The message handler is
// process-wide state, so the test that installs one also removes it.
TEST(FileExistsTest, TrueOnlyForAnExistingFile) {
    testing::TempDirectory dir;
    const std::string file = dir.File("pl\u00fcgin.so");
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(SystemCodePageToUtf16(file)));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_FALSE(FileExists(SystemCodePageToUtf16(dir.Path().string())));
    EXPECT_FALSE(FileExists(SystemCodePageToUtf16(dir.File("missing.so"))));
}

TEST(ModalMessageTest, DefaultWritesTheTextToStandardErrorAndReturns) {
    ::testing::internal::CaptureStderr();
    // The accented letter must leave as the two UTF-8 bytes C3 A9, and one line break is added
    // after the text.
    ShowMessage(u"Cannot find CompareSheets function! \u00e9");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Cannot find CompareSheets function! \xC3\xA9\n");
}

TEST(ModalMessageTest, HostHandlerReplacesTheDefaultUntilRemoved) {
    std::vector<std::u16string> shown;
    ModalMessageHandler previous =
        SetModalMessageHandler([&](std::u16string_view text) { shown.emplace_back(text); });
    // An empty previous handler means that the default output was in force.
    EXPECT_FALSE(previous);
    ::testing::internal::CaptureStderr();
    ShowMessage(u"first");
    ShowMessage(u"second");
    // The handler captures shown by reference, so it has to be removed before that vector goes out
    // of scope.
    ModalMessageHandler mine = SetModalMessageHandler(nullptr);
    EXPECT_TRUE(mine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"first", u"second"}));
}

TEST(ModuleLoadingTest, EmptyPathsAndNonLibrariesLoadNothing) {
    testing::TempDirectory dir;
    const std::string file = dir.File("not-a-library.so");
    std::ofstream(file) << "plain text";
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryW(u""), nullptr);  // not the main program
    EXPECT_EQ(LoadLibraryW(SystemCodePageToUtf16(file).c_str()), nullptr);
    EXPECT_EQ(LoadLibraryW(SystemCodePageToUtf16(dir.File("missing.so")).c_str()), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

TEST(ModuleLoadingTest, LoadedLibraryGivesItsExports) {
    // The C library is always present and exports strlen.
    HMODULE module = LoadLibraryW(u"libc.so.6");
    // Fatal, since the lookups below need a loaded module.
    ASSERT_NE(module, nullptr);
    auto length = reinterpret_cast<size_t (*)(const char*)>(GetProcAddress(module, "strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(GetProcAddress(module, "NoSuchFunctionAnywhere"), nullptr);
    // Unloading comes last because length points into the module.
    EXPECT_EQ(FreeLibrary(module), TRUE);
}

}  // namespace
}  // namespace lumbrix
