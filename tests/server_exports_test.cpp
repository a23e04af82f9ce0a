// The server library's exports as a host sees them: the class object and its return codes,
// plain and aggregated creation, unloading with live objects and server locks, and the
// exported symbol list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "lumbrix/platform.h"
#include "lumbrix/velmora_ids.h"
#include "support/server_host.h"

namespace lumbrix {
namespace {

// Drives the loaded server library through the calls a COM host makes, and checks the return codes
// together with what the library still counts as alive. The fixture's tests share one library
// handle, while SetUp fetches a class object pointer anew for every test. The library's counts
// outlive a test, so a test must release its objects and undo its locks, or the next SetUp stops
// at CanUnloadNow. The two symbol tests need no fixture: one lists the dynamic symbols with nm,
// the other reads the exported GUIDs from memory.
constexpr DISPID kDispidVersion = 20;
constexpr CLSID kForeignClsid = {0x0BADF00D, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

class ServerExportsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = new testing::ServerLibrary(LUMBRIX_SERVER_LIBRARY); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override {
        ASSERT_TRUE(server->Loaded());
        ASSERT_EQ(server->GetClassObject(kClsidVelmora, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)),
                  S_OK);
        // The factory is already held here, so S_OK also shows that a reference to the class
        // object does not by itself keep the library loaded.
        ASSERT_EQ(server->CanUnloadNow(), S_OK) << "an earlier test left something alive";
    }
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so factory may still be null.
    void TearDown() override {
        if (factory != nullptr) factory->Release();
    }

    // The caller owns the one reference returned. The check is an EXPECT because ASSERT macros can
    // only be used in functions returning void; after a failed creation the test therefore goes
    // on.
    IDispatch* NewObject() {
        IDispatch* object = nullptr;
        EXPECT_EQ(
            factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object)),
            S_OK);
        return object;
    }

    static testing::ServerLibrary* server;
    IClassFactory* factory = nullptr;
};
testing::ServerLibrary* ServerExportsTest::server = nullptr;

TEST_F(ServerExportsTest, ClassObjectRequestsAnswerAsTheProtocolSays) {
    EXPECT_EQ(server->GetClassObject(kClsidVelmora, IID_IClassFactory, nullptr), E_POINTER);
    // The out pointer starts as a non-null dummy, so the null check below passes only if the call
    // itself clears it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server->GetClassObject(kForeignClsid, IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server->GetClassObject(kClsidVelmora, IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    IUnknown* again = nullptr;
    ASSERT_EQ(server->GetClassObject(kClsidVelmora, IID_IUnknown, reinterpret_cast<void**>(&again)),
              S_OK);
    EXPECT_EQ(again, static_cast<IUnknown*>(factory));  // one cached class object
    again->Release();
}

TEST_F(ServerExportsTest, CreateInstanceChecksItsArgumentsAndLeavesNothingOnFailure) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, nullptr), E_POINTER);
    IDispatch* outer = NewObject();  // any object serves as an outer object here
    void* object = reinterpret_cast<void*>(1);
    // Under aggregation an object may be asked only for IID_IUnknown at creation, since the outer
    // object needs the inner one's own IUnknown. Other interfaces are refused, even ones a plain
    // object offers.
    for (const IID* iid : {&IID_IDispatch, &kIidVelmora, &IID_IConnectionPointContainer}) {
        EXPECT_EQ(factory->CreateInstance(outer, *iid, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(object, nullptr);
    }
    // The outer object is a live server object too, so it must go before the final CanUnloadNow.
    outer->Release();
    for (const IID* iid : {&IID_IClassFactory, &IID_ISupportErrorInfo, &IID_IProvideClassInfo}) {
        object = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->CreateInstance(nullptr, *iid, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(server->CanUnloadNow(), S_OK);  // the refused objects were destroyed
}

TEST_F(ServerExportsTest, UnloadingWaitsForObjectsAndServerLocks) {
    IDispatch* object = NewObject();
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    object->Release();
    EXPECT_EQ(server->CanUnloadNow(), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    // Locks nest: the count runs 1, 2, 1, 0, and the library may unload only at 0.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(server->CanUnloadNow(), S_OK);
}

// Unlocks without a lock return S_OK but must not push the lock count below zero. A count let down
// to -2 here could offset live objects, and would stand at -1 after the single lock taken later.
TEST_F(ServerExportsTest, UnmatchedServerUnlockCannotHideALiveObject) {
    IDispatch* object = NewObject();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    object->Release();
    EXPECT_EQ(server->CanUnloadNow(), S_OK);
    // The ignored unlocks left no debt: one lock is enough to keep the library.
    factory->LockServer(TRUE);
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(server->CanUnloadNow(), S_OK);
}

TEST_F(ServerExportsTest, PlainObjectHasOneIdentityAndDispatchesItsVersion) {
    IDispatch* object = NewObject();
    IUnknown* identity = nullptr;
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    ASSERT_EQ(
        object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
        S_OK);
    IUnknown* fromContainer = nullptr;
    container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromContainer));
    // COM identity: asking for IUnknown through any interface of an object must give the same
    // pointer.
    EXPECT_EQ(fromContainer, identity);
    fromContainer->Release();
    IConnectionPoint* point = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(kDiidVelmoraEvents, &point), S_OK);
    point->Release();
    EXPECT_EQ(container->FindConnectionPoint(kIidVelmora, &point), CONNECT_E_NOCONNECTION);
    container->Release();
    identity->Release();

    // Starts at 7 so that the expected 0, meaning no type information is offered, must have been
    // written by the call.
    UINT count = 7;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    OLECHAR name[] = u"version";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, kDispidVersion);
    VARIANT first, second;
    ASSERT_EQ(testing::GetProperty(object, id, &first), S_OK);
    ASSERT_EQ(testing::GetProperty(object, id, &second), S_OK);
    ASSERT_EQ(first.vt, VT_BSTR);
    EXPECT_EQ(BstrView(first.bstrVal), u"3.7.9.0");
    EXPECT_NE(first.bstrVal, second.bstrVal);  // every call hands out a new copy
    VariantClear(&first);
    VariantClear(&second);
    VARIANT value;
    VariantInit(&value);
    // A property put passes its value as an argument named DISPID_PROPERTYPUT. With that in place
    // the call is well formed, and the refusal is due to the version having no put.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &putId, 1, 1};
    EXPECT_EQ(
        object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    object->Release();
}

// An outer object that aggregates the server's object and hands out its IDispatch.
class Outer final : public IUnknown {
  public:
    // Answers IUnknown itself and passes other requests to the inner object's own IUnknown.
    // Interfaces obtained that way count on this object, so count rises without a call to AddRef
    // here. Needs inner to be set.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return ++count; }
    // Never deletes: the object lives on the test's stack, and count is there to be inspected.
    ULONG Release() override { return --count; }

    ULONG count = 1;
    IUnknown* inner = nullptr;
};

TEST_F(ServerExportsTest, AggregatedObjectDelegatesToItsOuterObject) {
    Outer outer;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    EXPECT_EQ(server->CanUnloadNow(), S_FALSE);
    // The inner object holds no counted reference to its outer object; one would form a cycle that
    // keeps both alive.
    EXPECT_EQ(outer.count, 1u);
    IUnknown* self = nullptr;
    outer.inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
    EXPECT_EQ(self, outer.inner);  // the inner object's own IUnknown
    self->Release();
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    EXPECT_EQ(outer.count, 2u);  // the inner interface counts on the outer object
    IUnknown* identity = nullptr;
    // A query through the inner IDispatch goes to the outer object, so count runs 2, 3 with
    // identity, 2 after its release, and 1 once dispatch is released.
    dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    VARIANT version;
    EXPECT_EQ(testing::GetProperty(dispatch, kDispidVersion, &version), S_OK);
    VariantClear(&version);
    dispatch->Release();
    EXPECT_EQ(outer.count, 1u);
    // This is the inner object's own count, separate from outer.count; dropping it destroys the
    // object and lets the library unload.
    outer.inner->Release();
    EXPECT_EQ(server->CanUnloadNow(), S_OK);
}

TEST(ServerSymbolsTest, LibraryExportsExactlyTheEntryPointsAndIdentifiers) {
    const std::string command =
        std::string("nm -D --defined-only '") + LUMBRIX_SERVER_LIBRARY + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // nm prints address, kind and name; a line with fewer than three fields is skipped.
        if (fields >> address >> kind >> name) symbols.push_back(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
    std::sort(symbols.begin(), symbols.end());
    // Must stay in byte order to match the sorted list: capitals come before small letters, so
    // DIID_ precedes Dll.
    const std::vector<std::string> expected = {
        "CLSID_Velmora",     "DIID_IVelmoraEvents", "DllCanUnloadNow", "DllGetClassObject",
        "DllRegisterServer", "DllUnregisterServer", "IID_IVelmora",    "LIBID_lumbrix"};
    EXPECT_EQ(symbols, expected);
}

TEST(ServerSymbolsTest, ExportedIdentifiersHoldThePublishedValues) {
    HMODULE module = LoadLibraryW(SystemCodePageToUtf16(LUMBRIX_SERVER_LIBRARY).c_str());
    ASSERT_NE(module, nullptr);
    const struct {
        const char* name;
        const GUID& value;
    } ids[] = {{"CLSID_Velmora", kClsidVelmora},
               {"IID_IVelmora", kIidVelmora},
               {"DIID_IVelmoraEvents", kDiidVelmoraEvents},
               {"LIBID_lumbrix", kLibidLumbrix}};
    for (const auto& id : ids) {
        // For a data symbol GetProcAddress gives the address of the data, so the result points at
        // the GUID itself.
        const auto* exported = reinterpret_cast<const GUID*>(GetProcAddress(module, id.name));
        ASSERT_NE(exported, nullptr) << id.name;
        EXPECT_TRUE(IsEqualGUID(*exported, id.value)) << id.name;
    }
    FreeLibrary(module);
}

}  // namespace
}  // namespace lumbrix
