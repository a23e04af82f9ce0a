// The file-backed registry stand-in and the identifier look-ups that read it.
#include <gtest/gtest.h>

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

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { registry::SetRegistryFile(file); }
    void TearDown() override { registry::SetRegistryFile(""); }

    std::string Read(std::string_view key, std::string_view name = "") {
        std::string data = "<missing>";
        GetValue(key, name, &data);
        return data;
    }
    testing::TempDirectory dir;
    std::string file = dir.File("registry.txt");
};

TEST_F(RegistryTest, ValuesAreStoredInTheFileAndReadBack) {
    ASSERT_EQ(SetValue("A\\B", "", "default"), S_OK);
    ASSERT_EQ(SetValue("A\\B", "Named", "with \"quotes\", \\ and\nline"), S_OK);
    ASSERT_EQ(SetValue("A\\B", "Named2", ""), S_OK);
    EXPECT_EQ(Read("A\\B"), "default");
    EXPECT_EQ(Read("A\\B", "Named"), "with \"quotes\", \\ and\nline");
    EXPECT_EQ(Read("A\\B", "Named2"), "");
    EXPECT_TRUE(KeyExists("A"));  // parents are created
    const std::string text = testing::ReadFile(file);
    EXPECT_NE(text.find("[A\\B]\n@=\"default\"\n"), std::string::npos) << text;
    // Nothing of the atomic writes is left beside the file.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) files += !!entry.exists();
    EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCaseAndValuesCanBeReplaced) {
    ASSERT_EQ(SetValue("Root\\Key", "Value", "one"), S_OK);
    ASSERT_EQ(SetValue("ROOT\\key", "VALUE", "two"), S_OK);
    EXPECT_EQ(Read("root\\KEY", "value"), "two");
    EXPECT_EQ(Read("Root\\Key", "Other"), "<missing>");
    std::string data;
    EXPECT_EQ(GetValue("Root\\Missing", "", &data), REGDB_E_KEYMISSING);
    EXPECT_EQ(GetValue("Root\\Key", "", &data), REGDB_E_KEYMISSING);  // no default set
}

TEST_F(RegistryTest, DeleteTreeRemovesTheKeyAndItsSubkeysOnly) {
    SetValue("CLSID\\{X}", "", "x");
    SetValue("CLSID\\{X}\\Sub\\Deeper", "", "d");
    SetValue("CLSID\\{X}Sibling", "", "s");
    SetValue("CLSID\\{Y}", "", "y");
    ASSERT_EQ(DeleteTree("clsid\\{x}"), S_OK);
    EXPECT_FALSE(KeyExists("CLSID\\{X}"));
    EXPECT_FALSE(KeyExists("CLSID\\{X}\\Sub\\Deeper"));
    EXPECT_TRUE(KeyExists("CLSID\\{X}Sibling"));
    EXPECT_TRUE(KeyExists("CLSID\\{Y}"));
    EXPECT_TRUE(KeyExists("CLSID"));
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
    EXPECT_EQ(SetValue("Key", "", "x"), REGDB_E_WRITEREGDB);
    std::ofstream(file) << "value outside a key\n";
    registry::SetRegistryFile(file);
    EXPECT_EQ(GetValue("Key", "", &data), REGDB_E_READREGDB);
    EXPECT_EQ(SetValue("Key", "", "x"), REGDB_E_WRITEREGDB);
    EXPECT_EQ(SetValue("", "", "x"), E_INVALIDARG);
    EXPECT_EQ(SetValue("Bad\\", "", "x"), E_INVALIDARG);
}

TEST_F(RegistryTest, ProgramIdentifiersAreLookedUpBothWays) {
    const CLSID id = {0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    LPOLESTR progId = reinterpret_cast<LPOLESTR>(1);
    CLSID found{};
    EXPECT_EQ(ProgIDFromCLSID(id, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
    EXPECT_EQ(CLSIDFromProgID(u"test.Thing", &found), CO_E_CLASSSTRING);

    SetValue("CLSID\\{A1B2C3D4-1111-2222-0102-030405060708}\\ProgID", "", "test.Thing");
    SetValue("test.Thing\\CLSID", "", "{A1B2C3D4-1111-2222-0102-030405060708}");
    ASSERT_EQ(ProgIDFromCLSID(id, &progId), S_OK);
    EXPECT_EQ(std::u16string_view(progId), u"test.Thing");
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
    SetValue("CLSID\\" + GuidToString(id) + "\\InprocServer32", "", dir.File("none.so"));
    EXPECT_EQ(CoGetClassObject(id, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);
}

}  // namespace
}  // namespace lumbrix
