// The member table of the automation object and the answers of its member shapes, with
// the object linked into the test program.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "lumbrix/velmora.h"
#include "server/member_guard.h"
#include "server/velmora_impl.h"
#include "support/velmora_expected_members.h"

namespace lumbrix {
namespace {

// Compares the table from VelmoraMembers entry by entry with the expected list, then checks what
// the member guards answer when the code they wrap throws. KindOf and TypeOf turn the expected
// list's kinds and letters into the automation constants that the table stores, so both sides can
// be compared directly. The guard tests need no object: they pass small lambdas to the guards and
// look at the returned code and, for a class library exception, at the error information left
// behind.
WORD KindOf(testing::MemberKind kind) {
    switch (kind) {
        case testing::MemberKind::kGet:
            return DISPATCH_PROPERTYGET;
        case testing::MemberKind::kPut:
            return DISPATCH_PROPERTYPUT;
        default:
            return DISPATCH_METHOD;
    }
}

// Lower case stands for a value, upper case for the same type by reference: "lD" reads as VT_I4,
// then VT_R8 | VT_BYREF. A letter without a case of its own counts as a string by reference.
VARTYPE TypeOf(char letter) {
    switch (letter) {
        case 'l':
            return VT_I4;
        case 'd':
            return VT_R8;
        case 's':
            return VT_BSTR;
        case 'L':
            return VT_I4 | VT_BYREF;
        case 'D':
            return VT_R8 | VT_BYREF;
        default:
            return VT_BSTR | VT_BYREF;
    }
}

TEST(VelmoraMembersTest, TableHoldsEveryMemberInInterfaceOrder) {
    const DispatchTable table = server::VelmoraMembers();
    // Both sizes are asserted first because the loop uses one index for the two arrays.
    ASSERT_EQ(table.size(), 110u);
    ASSERT_EQ(std::size(testing::kExpectedVelmoraMembers), 110u);
    for (size_t i = 0; i < table.size(); ++i) {
        const testing::ExpectedMember& expected = testing::kExpectedVelmoraMembers[i];
        const DispatchMember& member = table[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(member.Id, expected.Id);
        EXPECT_EQ(std::u16string_view(member.Name), std::u16string_view(expected.Name));
        EXPECT_EQ(member.Kind, KindOf(expected.Kind));
        const size_t count = std::strlen(expected.Arguments);
        // An assertion, since the loop below reads Params up to this count; a mismatch ends the
        // whole test at this member.
        ASSERT_EQ(member.ParamCount, count);
        for (size_t p = 0; p < count; ++p) {
            EXPECT_EQ(member.Params[p], TypeOf(expected.Arguments[p])) << "parameter " << p;
        }
        std::string names;
        for (int p = 0; p < member.ParamCount; ++p) {
            const std::string name = Utf16ToSystemCodePage(ParameterName(member, p));
            // Unnamed parameters are skipped and the rest joined by single spaces, so a member
            // without any parameter names must have an empty expected string.
            if (!name.empty()) names += (names.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(names, expected.Parameters);
    }
}

TEST(VelmoraMembersTest, ClassLibraryExceptionBecomesErrorInformation) {
    // Clears what earlier calls may have left, so the error information read below can only come
    // from this exception.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(server::GuardedProperty([] { throw Exception(u"broken value"); }), DISP_E_EXCEPTION);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_EQ(BstrView(description), u"broken value");
    SysFreeString(description);
    GUID guid;
    info->GetGUID(&guid);
    EXPECT_EQ(guid, kIidVelmora);
    info->Release();

    // An exception without text still has to leave error information; only its description is
    // empty.
    EXPECT_EQ(server::GuardedProperty([] { throw Exception(u""); }), DISP_E_EXCEPTION);
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    info->GetDescription(&description);
    EXPECT_EQ(SysStringLen(description), 0u);
    SysFreeString(description);
    info->Release();
}

TEST(VelmoraMembersTest, AllocationFailureIsOutOfMemoryForEveryShape) {
    const auto fail = [] { throw std::bad_alloc(); };
    EXPECT_EQ(server::GuardedProperty(fail), E_OUTOFMEMORY);
    EXPECT_EQ(server::PlainMethod(S_FALSE, fail), E_OUTOFMEMORY);
    // When nothing is thrown, PlainMethod answers the code it was given, while GuardedProperty
    // answers S_OK.
    EXPECT_EQ(server::PlainMethod(S_FALSE, [] {}), S_FALSE);
    EXPECT_EQ(server::GuardedProperty([] {}), S_OK);
}

}  // namespace
}  // namespace lumbrix
