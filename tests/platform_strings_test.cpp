// BSTR allocation and lengths, UTF-16/UTF-8 conversion and identifier strings.
#include <gtest/gtest.h>

#include <cstring>

#include "lumbrix/platform.h"

namespace lumbrix {
namespace {

TEST(BstrTest, LengthPrefixCountsBytesAndTextIsZeroTerminated) {
    BSTR text = SysAllocString(u"Ab\u00e9");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 6u);
    uint32_t prefix;
    // A BSTR points at its first character, and the four bytes before it hold the length in bytes
    // without the terminator: three UTF-16 units make 6.
    std::memcpy(&prefix, reinterpret_cast<char*>(text) - 4, sizeof prefix);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(text[3], u'\0');
    SysFreeString(text);
}

TEST(BstrTest, NullStringsAreEmptyAndFreeingThemIsHarmless) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(BstrView(nullptr), u"");
}

TEST(BstrTest, ExplicitLengthKeepsEmbeddedZerosAndZeroFillsWithoutSource) {
    // The explicit length carries the text past the zero; SysAllocString would stop there and give
    // length 1.
    BSTR withZero = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(withZero), 3u);
    EXPECT_EQ(BstrView(withZero), std::u16string_view(u"a\0b", 3));
    BSTR blank = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 4u);
    // Runs to index 4 inclusive to cover the terminator behind the four blank characters.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(blank[i], u'\0');
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);  // an empty string is a real allocation, unlike null
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(withZero);
    SysFreeString(blank);
    SysFreeString(empty);
}

TEST(BstrTest, ReallocationReplacesTextAlsoFromInsideTheOldString) {
    BSTR text = SysAllocString(u"hello world");
    // The source lies inside the string being replaced: offset 6 skips "hello ". The new copy must
    // be made before the old block is released, or it would read freed memory.
    ASSERT_EQ(SysReAllocString(&text, text + 6), TRUE);
    EXPECT_EQ(BstrView(text), u"world");
    ASSERT_EQ(SysReAllocStringLen(&text, u"abc", 2), TRUE);
    EXPECT_EQ(BstrView(text), u"ab");
    // A null source is a success that releases the old string and leaves null. Only a null address
    // of the variable, as below, gives FALSE.
    ASSERT_EQ(SysReAllocString(&text, nullptr), TRUE);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
}

TEST(BstrTest, ImpossibleLengthFailsInsteadOfOverflowing) {
    // 0xFFFFFFFF characters need 0x1FFFFFFFE bytes, more than the 32-bit prefix can hold.
    // Truncated arithmetic would allocate too small a block.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(TextConversionTest, RoundTripsIncludingNonAscii) {
    const std::u16string texts[] = {
        u"",
        u"plain ascii",
        u"Gr\u00fc\u00dfe, \u0160ibenik",  // two-byte sequences
        u"\u20ac 12 \u6728\u6750",         // three-byte sequences
        u"\U0001F600 and \U00010348",      // surrogate pairs, four-byte sequences
        std::u16string(u"a\0b", 3),        // embedded zero
    };
    for (const std::u16string& text : texts) {
        EXPECT_EQ(SystemCodePageToUtf16(Utf16ToSystemCodePage(text)), text);
    }
}

// Fixed bytes are needed besides the round trip, which two conversions sharing the same mistake
// would also pass.
TEST(TextConversionTest, EncodesUtf8BytesAsStandardised) {
    EXPECT_EQ(Utf16ToSystemCodePage(u"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(Utf16ToSystemCodePage(u"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf16ToSystemCodePage(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(SystemCodePageToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(TextConversionTest, MalformedInputBecomesReplacementCharacters) {
    // A high surrogate followed by an ordinary letter, and a low surrogate at the end. Each
    // becomes one U+FFFD (EF BF BD), and the "b" after the first must not be swallowed.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(Utf16ToSystemCodePage(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(SystemCodePageToUtf16("x\xFFy"), u"x\uFFFDy");
    EXPECT_EQ(SystemCodePageToUtf16("\xC3"), u"\uFFFD");                      // cut short
    // C0 can never begin a valid sequence, so it and the stray continuation byte AF are replaced
    // separately.
    EXPECT_EQ(SystemCodePageToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
    // After ED only 80 to 9F may follow, so A0 already ends the sequence, and each of the three
    // bytes gets its own replacement.
    EXPECT_EQ(SystemCodePageToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // surrogate
}

TEST(GuidStringTest, BracedUpperCaseFormRoundTrips) {
    const GUID id = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_EQ(GuidToString(id), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    // The form has 32 hex digits, 4 hyphens and 2 braces, 38 characters, plus the terminator. The
    // returned count includes the terminator, and a buffer one short yields 0.
    OLECHAR buffer[39];
    ASSERT_EQ(StringFromGUID2(id, buffer, 39), 39);
    EXPECT_EQ(std::u16string_view(buffer), u"{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    EXPECT_EQ(StringFromGUID2(id, buffer, 38), 0);
    CLSID parsed{};
    ASSERT_EQ(CLSIDFromString(u"{0123abcd-4567-89ef-0123-456789abcdef}", &parsed), S_OK);
    EXPECT_TRUE(IsEqualGUID(parsed, id));
    EXPECT_EQ(GuidToString(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
}

TEST(GuidStringTest, MalformedTextIsRefused) {
    CLSID parsed{};
    // In turn: empty text, no braces, a non-hex digit, a wrong separator and an extra character
    // after the closing brace.
    for (const char16_t* text :
         {u"", u"0123ABCD-4567-89EF-0123-456789ABCDEF", u"{0123ABCD-4567-89EF-0123-456789ABCDEG}",
          u"{0123ABCD-4567-89EF+0123-456789ABCDEF}", u"{0123ABCD-4567-89EF-0123-456789ABCDEF}x"}) {
        EXPECT_EQ(CLSIDFromString(text, &parsed), CO_E_CLASSSTRING);
    }
    // Null is an invalid argument, not malformed text, and has its own code.
    EXPECT_EQ(CLSIDFromString(nullptr, &parsed), E_INVALIDARG);
}

}  // namespace
}  // namespace lumbrix
