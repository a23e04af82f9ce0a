// The file-backed registry stand-in and the identifier look-ups that read it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lumbrix/platform.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

using registry::DeleteTree;
using registry::GetValue;
using registry::KeyExists;
using registry::SetValue;

// Points the process-wide registry setting at a file in a fresh temporary directory for each test,
// so keys written by one test cannot be seen by the next. Tests that switch to another file need
// no clean-up of their own, because TearDown resets the setting in any case.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { registry::SetRegistryFile(file); }
    void TearDown() override { registry::SetRegistryFile(""); }

    // Returns the value's text, or "<missing>" when GetValue fails. The result code is dropped:
    // the helper relies on a failing GetValue leaving its output untouched, so the marker
    // survives. That lets a test tell an absent value from one stored as an empty string.
    std::string Read(std::string_view key, std::string_view name = "") {
        std::string data = "<missing>";
        GetValue(key, name, &data);
        return data;
    }
    // Must stay declared before `file`, whose initializer calls dir.File(); members are
    // initialized in declaration order.
    testing::TempDirectory dir;
    std::string file = dir.File("registry.txt");
};

TEST_F(RegistryTest, ValuesAreStoredInTheFileAndReadBack) {
    ASSERT_EQ(SetValue("A\\B", "", "default"), S_OK);
    // The text contains a quote, a backslash and a line break, the characters that would break a
    // quoted, line-based format unless they are escaped on writing and unescaped on reading.
    ASSERT_EQ(SetValue("A\\B", "Named", "with \"quotes\", \\ and\nline"), S_OK);
    ASSERT_EQ(SetValue("A\\B", "Named2", ""), S_OK);
    EXPECT_EQ(Read("A\\B"), "default");
    EXPECT_EQ(Read("A\\B", "Named"), "with \"quotes\", \\ and\nline");
    EXPECT_EQ(Read("A\\B", "Named2"), "");
    EXPECT_TRUE(KeyExists("A"));  // parents are created
    const std::string text = testing::ReadFile(file);
    // Pins the file format: the key path stands in brackets with its single backslash unescaped,
    // and the default value follows directly under the name @.
    EXPECT_NE(text.find("[A\\B]\n@=\"default\"\n"), std::string::npos) << text;
    // Nothing is left beside the file.
    int files = 0;
    // Counts directory entries; a temporary or lock file left behind by a write would raise the
    // count to 2.
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) files += !!entry.exists();
    EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCaseAndValuesCanBeReplaced) {
    ASSERT_EQ(SetValue("Root\\Key", "Value", "one"), S_OK);
    // Differs from the first write only in case, so it has to replace "one" instead of adding a
    // second key or value.
    ASSERT_EQ(SetValue("ROOT\\key", "VALUE", "two"), S_OK);
    EXPECT_EQ(Read("root\\KEY", "value"), "two");
    EXPECT_EQ(Read("Root\\Key", "Other"), "<missing>");
    std::string data;
    EXPECT_EQ(GetValue("Root\\Missing", "", &data), REGDB_E_KEYMISSING);
    // The key exists here, but a missing value gives the same code as a missing key. Callers that
    // need the difference must ask KeyExists.
    EXPECT_EQ(GetValue("Root\\Key", "", &data), REGDB_E_KEYMISSING);  // no default set
}

TEST_F(RegistryTest, DeleteTreeRemovesTheKeyAndItsSubkeysOnly) {
    SetValue("CLSID\\{X}", "", "x");
    SetValue("CLSID\\{X}\\Sub\\Deeper", "", "d");
    // Starts with the same characters as the deleted key but is not below it. Matching by plain
    // text prefix would delete it too; a subkey needs a backslash after the parent's name.
    SetValue("CLSID\\{X}Sibling", "", "s");
    SetValue("CLSID\\{Y}", "", "y");
    ASSERT_EQ(DeleteTree("clsid\\{x}"), S_OK);
    EXPECT_FALSE(KeyExists("CLSID\\{X}"));
    EXPECT_FALSE(KeyExists("CLSID\\{X}\\Sub\\Deeper"));
    EXPECT_TRUE(KeyExists("CLSID\\{X}Sibling"));
    EXPECT_TRUE(KeyExists("CLSID\\{Y}"));
    EXPECT_TRUE(KeyExists("CLSID"));
    // Deleting is idempotent: an absent tree counts as success, so clean-up code can run twice.
    EXPECT_EQ(DeleteTree("CLSID\\{X}"), S_OK);  // already gone
}

TEST_F(RegistryTest, DeleteKeyIfEmptyRemovesOnlyAKeyWithoutValuesAndSubkeys) {
    SetValue("Full", "", "value");
    SetValue("Parent\\Child", "Named", "value");
    SetValue("Left\\Gone", "", "x");
    DeleteTree("Left\\Gone");  // leaves Left empty
    struct Case {
        const char* key;
        bool stays;
    };
    // Parent has no value of its own and stays only because of its child. The lower-case "left"
    // must find "Left", and a key that does not exist is reported as success.
    const Case cases[] = {
        {"Full", true},  {"Parent", true},   {"Parent\\Child", true},
        {"left", false}, {"Missing", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry::DeleteKeyIfEmpty(c.key), S_OK) << c.key;
        EXPECT_EQ(KeyExists(c.key), c.stays) << c.key;
    }
    EXPECT_EQ(Read("Parent\\Child", "Named"), "value");
}

TEST_F(RegistryTest, AnotherFileIsAnotherRegistry) {
    SetValue("Key", "", "first");
    // Switching files has to drop whatever was known of the first one. Neither may "Key" be
    // visible here, nor may "second" show up after switching back.
    registry::SetRegistryFile(dir.File("other.txt"));
    EXPECT_FALSE(KeyExists("Key"));
    SetValue("Key", "", "second");
    registry::SetRegistryFile(file);
    EXPECT_EQ(Read("Key"), "first");
}

TEST_F(RegistryTest, UnavailableOrBrokenRegistryFailsWithRegistryCodes) {
    std::string data;
    registry::SetRegistryFile("");
    EXPECT_EQ(SetValue("Key", "", "x"), REGDB_E_WRITEREGDB);
    EXPECT_EQ(GetValue("Key", "", &data), REGDB_E_READREGDB);
    registry::SetRegistryFile(dir.File("missing-dir/registry.txt"));
    // The parent directory is not created on demand, so the write fails.
    EXPECT_EQ(SetValue("Key", "", "x"), REGDB_E_WRITEREGDB);
    // A value line before any bracketed key header belongs to no key. The whole file then counts
    // as unreadable, and a write is refused as well, since it would have to build on the existing
    // content.
    std::ofstream(file) << "value outside a key\n";
    registry::SetRegistryFile(file);
    EXPECT_EQ(GetValue("Key", "", &data), REGDB_E_READREGDB);
    EXPECT_EQ(SetValue("Key", "", "x"), REGDB_E_WRITEREGDB);
    // The registry file is still the broken one, so these results also show that the key name is
    // checked before the file is read. A trailing backslash would name a subkey without a name.
    EXPECT_EQ(SetValue("", "", "x"), E_INVALIDARG);
    EXPECT_EQ(SetValue("Bad\\", "", "x"), E_INVALIDARG);
}

// Masking with 07777 keeps the permission, set-id and sticky bits and drops the file type. stat
// follows symbolic links, and a failure gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// An unchanged inode number shows that the file was rewritten in place; writing a new file and
// renaming it over the old one would change the number.
ino_t FileNumberOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every kind of change is made in the file the host named, which stays the same file and
// keeps its mode.
TEST_F(RegistryTest, ChangesKeepTheFilesMode) {
    // Modes with group or other write access expose a file that was recreated: under a mask of
    // 022, for instance, 0664 would come back as 0644.
    const mode_t modes[] = {0600, 0640, 0664, 0606};
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(file);
        std::ofstream(file) << "[Old]\n@=\"kept\"\n[Old\\Empty]\n";
        // Set explicitly, because the mode a new stream file gets depends on the process's mask.
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        const ino_t number = FileNumberOf(file);
        ASSERT_EQ(SetValue("New\\Key", "", "value"), S_OK);
        EXPECT_EQ(ModeOf(file), mode);
        ASSERT_EQ(DeleteTree("New"), S_OK);
        EXPECT_EQ(ModeOf(file), mode);
        ASSERT_EQ(registry::DeleteKeyIfEmpty("Old\\Empty"), S_OK);
        EXPECT_EQ(ModeOf(file), mode);
        // The starting text had no comment line, so its presence shows that the whole file was
        // written anew. Deleting "New" also took "New\Key" with it, and only the old key with its
        // value remains.
        EXPECT_EQ(testing::ReadFile(file), "; lumbrix registry\n[Old]\n@=\"kept\"\n");
        EXPECT_EQ(FileNumberOf(file), number);
    }
}

// A missing file is created with the mode the process's mask allows.
TEST_F(RegistryTest, MissingFileIsCreatedUnderTheMask) {
    const mode_t masks[] = {022, 077, 002};
    for (mode_t mask : masks) {
        SCOPED_TRACE(mask);
        std::filesystem::remove(file);
        const mode_t previous = umask(mask);
        const HRESULT hr = SetValue("Key", "", "value");
        // The mask belongs to the whole process, so it is restored before the first assertion can
        // leave the test.
        umask(previous);
        ASSERT_EQ(hr, S_OK);
        // For example, mask 022 gives 0644, 077 gives 0600 and 002 gives 0664.
        EXPECT_EQ(ModeOf(file), 0666 & ~mask);
        EXPECT_EQ(Read("Key"), "value");
    }
}

// A registry file that is a symbolic link stays one; its target is read and written.
TEST_F(RegistryTest, SymbolicLinkIsFollowedToItsTarget) {
    struct Case {
        const char* what;
        bool targetExists;
    };
    const Case cases[] = {{"existing target", true}, {"missing target", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path target = dir.Path() / "real" / "registry.txt";
        const std::string link = dir.File("link.txt");
        std::filesystem::remove_all(dir.Path() / "real");
        // Removes the link itself, not the file it points to.
        std::filesystem::remove(link);
        std::filesystem::create_directory(dir.Path() / "real");
        if (c.targetExists) std::ofstream(target) << "[Before]\n@=\"b\"\n";
        // The relative target is resolved from the link's own directory, not from the working
        // directory. Code that reads the link and opens the result as it stands would miss the
        // file.
        std::filesystem::create_symlink("real/registry.txt", link);
        registry::SetRegistryFile(link);
        ASSERT_EQ(SetValue("A\\B", "", "through the link"), S_OK);
        ASSERT_EQ(SetValue("Gone", "", "x"), S_OK);
        ASSERT_EQ(DeleteTree("Gone"), S_OK);
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), "real/registry.txt");
        // Reading through the real path bypasses the link and proves that the changes arrived in
        // the target.
        registry::SetRegistryFile(target.string());
        EXPECT_EQ(Read("A\\B"), "through the link");
        EXPECT_EQ(Read("Before"), c.targetExists ? "b" : "<missing>");
        EXPECT_FALSE(KeyExists("Gone"));
    }
}

// A file without any write permission is read-only for every user, the superuser too: a
// change is refused and leaves the file as it was, while reads and changes that change
// nothing still succeed.
TEST_F(RegistryTest, ReadOnlyFileIsNotChanged) {
    // Has no leading comment line, so even a rewrite that kept all keys would alter the text and
    // be noticed.
    const std::string text = "[Key]\n@=\"value\"\n[Key\\Empty]\n";
    struct Case {
        const char* what;
        HRESULT (*change)();
        HRESULT hr;
    };
    // The last two cases find nothing to remove, the one because the key is absent, the other
    // because it holds a value. They succeed because nothing has to be written.
    const Case cases[] = {
        {"set", [] { return SetValue("Key", "", "other"); }, REGDB_E_WRITEREGDB},
        {"set new", [] { return SetValue("New", "", "x"); }, REGDB_E_WRITEREGDB},
        {"delete tree", [] { return DeleteTree("Key"); }, REGDB_E_WRITEREGDB},
        {"delete empty key", [] { return registry::DeleteKeyIfEmpty("Key\\Empty"); },
         REGDB_E_WRITEREGDB},
        {"delete missing tree", [] { return DeleteTree("Missing"); }, S_OK},
        {"delete full key", [] { return registry::DeleteKeyIfEmpty("Key"); }, S_OK},
    };
    const mode_t modes[] = {0444, 0400, 0555};
    for (mode_t mode : modes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " mode " + std::to_string(mode));
            // Removing needs write access to the directory, not to the file. Without it, an
            // ordinary user could not reopen the read-only file of the previous round for writing.
            std::filesystem::remove(file);
            std::ofstream(file) << text;
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
            EXPECT_EQ(c.change(), c.hr);
            EXPECT_EQ(testing::ReadFile(file), text);
            EXPECT_EQ(ModeOf(file), mode);
            EXPECT_EQ(Read("Key"), "value");
        }
    }
}

// Two processes that write at the same time keep every key either of them wrote.
TEST_F(RegistryTest, WritersInTwoProcessesKeepEveryKey) {
    constexpr int kWriters = 2;
    constexpr int kKeysEach = 300;
    // The pipe is a starting gate: both children block in read until the parent closes its write
    // end, so their writes overlap as much as possible.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t writers[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] != 0) continue;
        // A child must close its own copy of the write end, or its read would never see the end of
        // the pipe.
        close(start[1]);
        char go;
        const bool started = read(start[0], &go, 1) == 0;  // the parent closed its end
        int failures = started ? 0 : 1;
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string key = "W" + std::to_string(w) + "\\K" + std::to_string(k);
            failures += SetValue(key, "", std::to_string(k)) == S_OK ? 0 : 1;
        }
        // _exit skips destructors and exit handlers inherited from the parent, so the child does
        // not tear down the shared fixture. The count is reduced to 0 or 1 because an exit status
        // keeps only eight bits: 256 failures would read as 0.
        _exit(failures > 0 ? 1 : 0);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t writer : writers) {
        int status = -1;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // A write that read the file before the other process changed it, and stored its result
    // afterwards, would drop the other's key. All 600 keys survive only if reading, changing and
    // storing form one step across processes.
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string key = "W" + std::to_string(w) + "\\K" + std::to_string(k);
            missing += Read(key) == std::to_string(k) ? 0 : 1;
        }
    }
    EXPECT_EQ(missing, 0);
}

TEST_F(RegistryTest, ProgramIdentifiersAreLookedUpBothWays) {
    const CLSID id = {0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Starts as a non-null dummy so that the check below proves the output is cleared on failure.
    LPOLESTR progId = reinterpret_cast<LPOLESTR>(1);
    CLSID found{};
    EXPECT_EQ(ProgIDFromCLSID(id, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
    EXPECT_EQ(CLSIDFromProgID(u"test.Thing", &found), CO_E_CLASSSTRING);

    // The two directions use separate entries: identifier to name reads the ProgID subkey, name to
    // identifier reads the CLSID subkey. Registering only one would leave the other look-up
    // failing.
    SetValue("CLSID\\{A1B2C3D4-1111-2222-0102-030405060708}\\ProgID", "", "test.Thing");
    SetValue("test.Thing\\CLSID", "", "{A1B2C3D4-1111-2222-0102-030405060708}");
    ASSERT_EQ(ProgIDFromCLSID(id, &progId), S_OK);
    EXPECT_EQ(std::u16string_view(progId), u"test.Thing");
    // The caller owns the returned string and releases it with the COM task allocator.
    CoTaskMemFree(progId);
    ASSERT_EQ(CLSIDFromProgID(u"TEST.thing", &found), S_OK);
    EXPECT_TRUE(IsEqualGUID(found, id));
    EXPECT_EQ(CLSIDFromProgID(u"", &found), CO_E_CLASSSTRING);
}

TEST_F(RegistryTest, ActivationOfAnUnregisteredClassFails) {
    const CLSID id = {0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 9}};
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // The class is now registered, but its library does not exist, so activation gets past the
    // look-up and fails on loading instead.
    SetValue("CLSID\\" + GuidToString(id) + "\\InprocServer32", "", dir.File("none.so"));
    EXPECT_EQ(CoGetClassObject(id, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object),
              CO_E_DLLNOTFOUND);
    // A null output pointer is reported before the missing library, which would otherwise give
    // CO_E_DLLNOTFOUND.
    EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);
}

}  // namespace
}  // namespace lumbrix
