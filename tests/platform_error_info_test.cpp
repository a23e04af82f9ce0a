// Error-information objects, the per-thread slot and the failure report of server members.
#include <gtest/gtest.h>

#include <thread>

#include "lumbrix/platform.h"
#include "platform/error_reporting.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

constexpr GUID kIid = {0x12345678, 0x9ABC, 0xDEF0, {1, 1, 2, 2, 3, 3, 4, 4}};
constexpr CLSID kClsid = {0x12345678, 0x9ABC, 0xDEF0, {1, 1, 2, 2, 3, 3, 4, 5}};

struct Published {
    GUID Guid{};
    std::u16string Source, Description;
};

// Takes the thread's error information; false when there is none.
bool TakeErrorInfo(Published* out) {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK) return false;
    BSTR source = nullptr, description = nullptr;
    info->GetGUID(&out->Guid);
    info->GetSource(&source);
    info->GetDescription(&description);
    out->Source = BstrView(source);
    out->Description = BstrView(description);
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
    return true;
}

TEST(ErrorInfoTest, CreatedObjectAnswersBothInterfacesWithItsFields) {
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    OLECHAR source[] = u"src", text[] = u"went wrong", help[] = u"help.txt";
    create->SetGUID(kIid);
    create->SetSource(source);
    create->SetDescription(text);
    create->SetHelpFile(help);
    create->SetHelpContext(17);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    void* other = nullptr;
    EXPECT_EQ(create->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    ASSERT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();
    create->Release();  // the slot keeps the object alive

    IErrorInfo* taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    BSTR helpFile = nullptr;
    DWORD context = 0;
    taken->GetHelpFile(&helpFile);
    taken->GetHelpContext(&context);
    EXPECT_EQ(BstrView(helpFile), u"help.txt");
    EXPECT_EQ(context, 17u);
    SysFreeString(helpFile);
    taken->Release();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);  // taking it empties the slot
    EXPECT_EQ(taken, nullptr);
}

TEST(ErrorInfoTest, EachThreadHasItsOwnSlot) {
    ReportError(kIid, kClsid, u"main thread");
    bool otherSawSome = true;
    std::thread([&] {
        Published p;
        otherSawSome = TakeErrorInfo(&p);
        ReportError(kIid, kClsid, u"other thread");  // released when the thread ends
    }).join();
    EXPECT_FALSE(otherSawSome);
    Published p;
    ASSERT_TRUE(TakeErrorInfo(&p));
    EXPECT_EQ(p.Description, u"main thread");
}

TEST(ErrorInfoTest, SettingNullClearsTheSlot) {
    ReportError(kIid, kClsid, u"x");
    SetErrorInfo(0, nullptr);
    Published p;
    EXPECT_FALSE(TakeErrorInfo(&p));
}

TEST(ReportErrorTest, PublishesInterfaceDescriptionAndRegisteredProgramIdentifier) {
    testing::TempDirectory dir;
    registry::SetRegistryFile(dir.File("registry.txt"));
    EXPECT_EQ(ReportError(kIid, kClsid, u"before registration"), DISP_E_EXCEPTION);
    Published p;
    ASSERT_TRUE(TakeErrorInfo(&p));
    EXPECT_TRUE(IsEqualGUID(p.Guid, kIid));
    EXPECT_EQ(p.Source, u"");
    EXPECT_EQ(p.Description, u"before registration");

    registry::SetValue("CLSID\\" + GuidToString(kClsid) + "\\ProgID", "", "test.Reporter");
    EXPECT_EQ(ReportError(kIid, kClsid, u""), DISP_E_EXCEPTION);
    ASSERT_TRUE(TakeErrorInfo(&p));
    EXPECT_EQ(p.Source, u"test.Reporter");
    EXPECT_EQ(p.Description, u"");
    registry::SetRegistryFile("");
}

TEST(RunGuardedTest, EscapingClassLibraryExceptionBecomesErrorInformation) {
    int steps = 0;
    EXPECT_EQ(RunGuarded(kIid, kClsid, [&] { ++steps; }), S_OK);
    EXPECT_EQ(RunGuarded(kIid, kClsid,
                         [&] {
                             ++steps;
                             throw Exception(u"Value out of range");
                         }),
              DISP_E_EXCEPTION);
    EXPECT_EQ(steps, 2);
    Published p;
    ASSERT_TRUE(TakeErrorInfo(&p));
    EXPECT_EQ(p.Description, u"Value out of range");
    EXPECT_TRUE(IsEqualGUID(p.Guid, kIid));
    EXPECT_THROW(RunGuarded(kIid, kClsid, [] { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
}  // namespace lumbrix
