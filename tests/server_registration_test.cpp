// Registration of the server library in the registry stand-in: the keys written and
// removed, activation by program identifier, the registration command, and the library's
// path as it is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lumbrix/platform.h"
#include "lumbrix/velmora_ids.h"
#include "support/server_host.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

// Registers and unregisters the server library, in process and through the registration command,
// and compares the keys left behind with the expected ones. The tests keep their registry files in
// a temporary directory of their own. SetRegistryFile chooses the file for the test process, which
// the in-process server and Read then use, while the command gets its file as an argument.
// Activation follows the written keys back to the library and yields an object that must be
// released before the library may unload. Later tests copy the library to other places to check
// which path is written.
constexpr DISPID kDispidVersion = 20;
const std::string kClassKey = "CLSID\\{C4F0B08D-6F58-40C7-8B3F-9927F049C2FC}";
const std::string kTypeLibKey = "TypeLib\\{34C99633-6610-45D0-9DBE-0CA26E49F659}\\1.0";
const std::string kLibraryPath = LUMBRIX_SERVER_LIBRARY;

std::string Read(const std::string& key, const std::string& name = "") {
    // Unless GetValue writes something, the caller sees this text, so a missing value cannot be
    // mistaken for an empty one.
    std::string data = "<missing>";
    registry::GetValue(key, name, &data);
    return data;
}

class ServerRegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry::SetRegistryFile(registryFile);
        ASSERT_TRUE(server.Loaded());
    }
    void TearDown() override {
        // Activation loads the server on COM's own account; this lets go of such libraries once
        // their objects are gone, before the next test starts.
        CoFreeUnusedLibraries();
        registry::SetRegistryFile("");
    }

    // Must come before registryFile, whose initialiser calls dir.File, as members are built in the
    // order of declaration. They are destroyed in reverse, so the server is let go before its
    // directory.
    testing::TempDirectory dir;
    std::string registryFile = dir.File("registry.txt");
    testing::ServerLibrary server{kLibraryPath};
};

TEST_F(ServerRegistrationTest, RegistrationWritesTheClassProgramIdentifierAndTypeLibraryKeys) {
    ASSERT_EQ(server.RegisterServer(), S_OK);
    EXPECT_EQ(Read(kClassKey), "Velmora Object");
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), kLibraryPath);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(Read(kClassKey + "\\ProgID"), "lumbrix.Velmora");
    EXPECT_EQ(Read(kClassKey + "\\Version"), "1.0");
    EXPECT_EQ(Read(kClassKey + "\\Typelib"), "{34C99633-6610-45D0-9DBE-0CA26E49F659}");
    EXPECT_EQ(Read("lumbrix.Velmora"), "Velmora Object");
    EXPECT_EQ(Read("lumbrix.Velmora\\CLSID"), "{C4F0B08D-6F58-40C7-8B3F-9927F049C2FC}");
    EXPECT_EQ(Read(kTypeLibKey), "lumbrix Library");
    EXPECT_EQ(Read(kTypeLibKey + "\\409\\linux64"), kLibraryPath);
    EXPECT_EQ(Read(kTypeLibKey + "\\HELPDIR"),
              std::filesystem::path(kLibraryPath).parent_path().string());
    ASSERT_EQ(server.RegisterServer(), S_OK);  // registering again changes nothing
    EXPECT_EQ(Read(kClassKey + "\\ProgID"), "lumbrix.Velmora");
}

// The type library's registration also describes its two interfaces, with the proxy-stub
// class of a dual interface and of a dispatch interface.
TEST_F(ServerRegistrationTest, TypeLibraryRegistrationWritesTheInterfaceKeys) {
    ASSERT_EQ(server.RegisterServer(), S_OK);
    const std::string dual = "Interface\\{50441E5C-AD77-462E-9D55-7FDF1B5AB1DB}";
    const std::string events = "Interface\\{CC5A4A46-B3AA-45F7-AFB9-463B64327962}";
    const std::string automationMarshaler = "{00020424-0000-0000-C000-000000000046}";
    const std::string dispatchMarshaler = "{00020420-0000-0000-C000-000000000046}";
    const std::string libid = "{34C99633-6610-45D0-9DBE-0CA26E49F659}";
    struct Value {
        std::string key;
        const char* name;
        std::string data;
    };
    // The same table is checked twice, after registration and again after unregistration.
    const Value values[] = {
        {dual, "", "IVelmora"},
        {dual + "\\ProxyStubClsid", "", automationMarshaler},
        {dual + "\\ProxyStubClsid32", "", automationMarshaler},
        {dual + "\\TypeLib", "", libid},
        {dual + "\\TypeLib", "Version", "1.0"},
        {events, "", "IVelmoraEvents"},
        {events + "\\ProxyStubClsid", "", dispatchMarshaler},
        {events + "\\ProxyStubClsid32", "", dispatchMarshaler},
        {events + "\\TypeLib", "", libid},
        {events + "\\TypeLib", "Version", "1.0"},
    };
    for (const Value& v : values) EXPECT_EQ(Read(v.key, v.name), v.data) << v.key << " " << v.name;
    // This is the identifier of the class, which the type library also describes; only its
    // interfaces may get keys here.
    EXPECT_FALSE(registry::KeyExists("Interface\\{C4F0B08D-6F58-40C7-8B3F-9927F049C2FC}"))
        << "the class is no interface";
    // They belong to the type library, which unregistration leaves registered.
    ASSERT_EQ(server.UnregisterServer(), S_OK);
    for (const Value& v : values) EXPECT_EQ(Read(v.key, v.name), v.data) << v.key << " " << v.name;
}

// Unregistration removes the class folder when it leaves it empty, as registration made it
// in an empty file, but not when it holds anything else.
TEST_F(ServerRegistrationTest, UnregistrationRemovesTheClassFolderItLeavesEmpty) {
    struct Case {
        const char* key;  // written before registration, with a value
        bool folderStays;
    };
    // Another class below CLSID and a value on CLSID itself are the two things that must keep the
    // folder. With neither, the folder exists only through registration and goes with it.
    const Case cases[] = {
        {nullptr, false},
        {"CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32", true},
        {"CLSID", true},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key != nullptr ? c.key : "an empty file");
        // A new file for each case, registry1.txt to registry3.txt, so that no key from one case
        // can keep the folder alive in the next.
        registry::SetRegistryFile(dir.File("registry" + std::to_string(++file) + ".txt"));
        if (c.key != nullptr) {
            ASSERT_EQ(registry::SetValue(c.key, "", "kept"), S_OK);
        }
        ASSERT_EQ(server.RegisterServer(), S_OK);
        ASSERT_EQ(server.UnregisterServer(), S_OK);
        EXPECT_EQ(registry::KeyExists("CLSID"), c.folderStays);
        if (c.key != nullptr) {
            EXPECT_EQ(Read(c.key), "kept");
        }
    }
}

TEST_F(ServerRegistrationTest, UnregistrationRemovesClassAndProgramIdentifierOnly) {
    registry::SetValue("Unrelated\\Key", "", "kept");
    ASSERT_EQ(server.RegisterServer(), S_OK);
    ASSERT_EQ(server.UnregisterServer(), S_OK);
    // Parent and subkeys are checked apart, to catch a removal that stops at the top key.
    EXPECT_FALSE(registry::KeyExists(kClassKey));
    EXPECT_FALSE(registry::KeyExists(kClassKey + "\\InprocServer32"));
    EXPECT_FALSE(registry::KeyExists("lumbrix.Velmora"));
    EXPECT_FALSE(registry::KeyExists("lumbrix.Velmora\\CLSID"));
    EXPECT_EQ(Read(kTypeLibKey), "lumbrix Library");
    EXPECT_EQ(Read("Unrelated\\Key"), "kept");
    EXPECT_EQ(server.UnregisterServer(), S_OK);  // nothing left to remove
}

TEST_F(ServerRegistrationTest, ActivationByProgramIdentifierWorksOnlyAfterRegistration) {
    CLSID clsid{};
    IDispatch* object = nullptr;
    // The fixture has already loaded the library, so these failures show that activation goes by
    // the registry and not by what is in memory.
    EXPECT_EQ(CLSIDFromProgID(kVelmoraProgIdW, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CoCreateInstance(kClsidVelmora, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);

    ASSERT_EQ(server.RegisterServer(), S_OK);
    ASSERT_EQ(CLSIDFromProgID(kVelmoraProgIdW, &clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, kClsidVelmora));
    // The registered path names the file the fixture has open. The loader shares one copy of it,
    // which is why server's CanUnloadNow sees the object created here.
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_EQ(std::u16string_view(progId), kVelmoraProgIdW);
    // ProgIDFromCLSID allocates the string and the caller frees it.
    CoTaskMemFree(progId);
    VARIANT version;
    ASSERT_EQ(testing::GetProperty(object, kDispidVersion, &version), S_OK);
    EXPECT_EQ(BstrView(version.bstrVal), u"3.7.9.0");
    VariantClear(&version);
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE);  // the activated object lives in this library
    object->Release();
    EXPECT_EQ(server.CanUnloadNow(), S_OK);

    ASSERT_EQ(server.UnregisterServer(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(kVelmoraProgIdW, &clsid), CO_E_CLASSSTRING);
}

TEST_F(ServerRegistrationTest, CommandRegistersAndUnregistersInTheGivenFile) {
    const std::string file = dir.File("by command.txt");
    // Kept apart from the arguments so that -u can go between them. The quotes hold the blank in
    // the file name together.
    const std::string command = std::string("'") + LUMBRIX_REGSVR + "' ";
    const std::string arguments = "'" + file + "' '" + kLibraryPath + "'";
    ASSERT_EQ(std::system((command + arguments).c_str()), 0);
    // The command ran as a process of its own; this process must be pointed at the same file
    // before it can read the result.
    registry::SetRegistryFile(file);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), kLibraryPath);
    ASSERT_EQ(std::system((command + "-u " + arguments).c_str()), 0);
    EXPECT_FALSE(registry::KeyExists(kClassKey));
    EXPECT_TRUE(registry::KeyExists(kTypeLibKey));
    // A library that does not exist and a missing argument must both show in the exit status,
    // which is all a calling script sees.
    EXPECT_NE(
        std::system((command + "'" + file + "' '" + dir.File("none.so") + "' 2>/dev/null").c_str()),
        0);
    EXPECT_NE(std::system((command + "only-one-argument 2>/dev/null").c_str()), 0);
}

// The command registers while another program writes the same registry file: what either
// of them wrote is there afterwards.
TEST_F(ServerRegistrationTest, CommandKeepsWhatAnotherProgramWritesMeanwhile) {
    constexpr int kKeys = 300;
    // The child inherits the registry file chosen in SetUp, so it and the command write to the
    // same one.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int failures = 0;
        for (int k = 0; k < kKeys; ++k) {
            // A failed GoogleTest check in the child would not reach the parent, so failures are
            // counted and passed on through the exit status.
            failures += registry::SetValue("Other\\K" + std::to_string(k), "", "v") == S_OK ? 0 : 1;
        }
        // Ends the child without returning into the test framework, and without running exit
        // handlers or flushing output buffers copied from the parent.
        _exit(failures > 0 ? 1 : 0);
    }
    const std::string command =
        std::string("'") + LUMBRIX_REGSVR + "' '" + registryFile + "' '" + kLibraryPath + "'";
    int status = -1;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the command is repeated for
    // as long as the writer is busy and runs at least once. The call that ends the loop also fills
    // in status.
    do {
        EXPECT_EQ(std::system(command.c_str()), 0);
    } while (waitpid(writer, &status, WNOHANG) == 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int missing = 0;
    // If either side wrote back a stale copy of the file, some of the 300 keys would be lost.
    for (int k = 0; k < kKeys; ++k) missing += Read("Other\\K" + std::to_string(k)) == "v" ? 0 : 1;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), kLibraryPath);
    EXPECT_EQ(Read("lumbrix.Velmora\\CLSID"), "{C4F0B08D-6F58-40C7-8B3F-9927F049C2FC}");
}

// A copy of the library under a directory whose name holds a blank.
class CopiedServerTest : public ServerRegistrationTest {
  protected:
    void SetUp() override {
        ServerRegistrationTest::SetUp();
        // copyPath was only a string until now; its directory has to exist before the library can
        // be copied there.
        std::filesystem::create_directory(dir.Path() / "with blank");
        std::filesystem::copy_file(kLibraryPath, copyPath);
    }

    std::string copyPath = dir.File("with blank/liblumbrix_server.so");
};

TEST_F(CopiedServerTest, PathWithBlankIsWrittenUnchanged) {
    testing::ServerLibrary copy(copyPath);
    ASSERT_TRUE(copy.Loaded());
    ASSERT_EQ(copy.RegisterServer(), S_OK);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), copyPath);
    EXPECT_EQ(Read(kTypeLibKey + "\\HELPDIR"), dir.File("with blank"));
}

TEST_F(CopiedServerTest, MissingLibraryFileFailsRegistrationWithoutChangingKeys) {
    testing::ServerLibrary copy(copyPath);
    ASSERT_TRUE(copy.Loaded());
    ASSERT_EQ(copy.RegisterServer(), S_OK);
    // On Linux a loaded library stays mapped after its file is removed, so its functions can still
    // be called while reading the file again fails.
    std::filesystem::remove(copyPath);  // the type library cannot be loaded any more
    EXPECT_EQ(copy.UnregisterServer(), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), copyPath);
    registry::SetRegistryFile(dir.File("fresh.txt"));
    EXPECT_EQ(copy.RegisterServer(), TYPE_E_CANTLOADLIBRARY);
    // A registration that fails must not even create the registry file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.txt")));
}

// The path registered is the library file's own, whatever name it was opened by and
// wherever the host goes before it registers.
TEST_F(ServerRegistrationTest, RegisteredPathIsTheCanonicalPathOfTheLoadedFile) {
    struct Case {
        const char* copy;        // where the library lies, under the test directory
        const char* openedAs;    // the name it is opened by, from the test directory
        const char* hostFolder;  // where the host then goes, under the test directory
        bool decoy;              // another copy lies under hostFolder by the same name
    };
    // In the first case the relative name leads nowhere once the host has moved to elsewhere. In
    // the second it would lead to the decoy, other/b/liblumbrix_server.so. The third and fourth
    // open the file by names with dot segments, which must not appear in the registered path.
    const Case cases[] = {
        {"a/liblumbrix_server.so", "a/liblumbrix_server.so", "elsewhere", false},
        {"b/liblumbrix_server.so", "b/liblumbrix_server.so", "other", true},
        {"c/liblumbrix_server.so", "./x/../c/liblumbrix_server.so", ".", false},
        {"d/liblumbrix_server.so", "./d/./liblumbrix_server.so", "d", false},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openedAs);
        const std::filesystem::path root = dir.Path();
        // The folder x must exist, since the system walks through it to resolve ./x/../c.
        for (const char* folder : {"x", c.hostFolder})
            std::filesystem::create_directories(root / folder);
        std::filesystem::create_directories((root / c.copy).parent_path());
        std::filesystem::copy_file(kLibraryPath, root / c.copy);
        if (c.decoy) {
            std::filesystem::create_directories((root / c.hostFolder / c.openedAs).parent_path());
            std::filesystem::copy_file(kLibraryPath, root / c.hostFolder / c.openedAs);
        }
        std::filesystem::current_path(root);
        testing::ServerLibrary copy(c.openedAs);
        std::filesystem::current_path(root / c.hostFolder);
        // The result is kept and checked later, so that the working directory, which belongs to
        // the whole process, is restored first.
        const HRESULT hr = copy.Loaded() ? copy.RegisterServer() : E_FAIL;
        std::filesystem::current_path(previous);
        EXPECT_EQ(hr, S_OK);
        // The canonical form also resolves symbolic links, which the path of the temporary
        // directory may contain.
        const std::string expected = std::filesystem::canonical(root / c.copy).string();
        EXPECT_EQ(Read(kClassKey + "\\InprocServer32"), expected);
        EXPECT_EQ(Read(kTypeLibKey + "\\409\\linux64"), expected);
        EXPECT_EQ(Read(kTypeLibKey + "\\HELPDIR"),
                  std::filesystem::path(expected).parent_path().string());
    }
}

// The command takes a bare file name for the file in the current directory, as the plug-in
// loading does; it never looks the name up on the loader's search path.
TEST_F(ServerRegistrationTest, CommandTakesABareFileNameFromTheCurrentDirectory) {
    const std::filesystem::path folder = dir.Path() / "server";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(kLibraryPath, folder / "liblumbrix_server.so");
    // The cd happens in the shell that runs the command, so the test's own working directory stays
    // as it is.
    const std::string command =
        "cd '" + folder.string() + "' && '" + LUMBRIX_REGSVR + "' '" + registryFile + "' ";
    ASSERT_EQ(std::system((command + "liblumbrix_server.so").c_str()), 0);
    EXPECT_EQ(Read(kClassKey + "\\InprocServer32"),
              std::filesystem::canonical(folder / "liblumbrix_server.so").string());
    // The loader would find libc.so.6 on its search path, but the folder holds no such file, so
    // the command must fail.
    EXPECT_NE(std::system((command + "libc.so.6 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace lumbrix
