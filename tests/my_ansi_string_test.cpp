// MyAnsiString: capacity rule, assignment, appending and self-reference.
#include <gtest/gtest.h>

#include <string>

#include "lumbrix/ansi_string.h"

namespace lumbrix {
namespace {

// The letters cycle through the alphabet, so Text(14) is the start of Text(15) and a character
// copied to a neighbouring place shows up in a comparison.
std::string Text(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Building the std::string reads up to the first zero, so c_str() has to return terminated text
// even for a string that has no buffer. The length is compared separately, so a wrong count beside
// the right text also fails.
void ExpectText(const MyAnsiString& s, const std::string& expected) {
    EXPECT_EQ(std::string(s.c_str()), expected);
    EXPECT_EQ(s.Length(), static_cast<int32_t>(expected.size()));
}

TEST(MyAnsiStringTest, CapacityIsNextMultipleOfSixteenAboveLengthPlusOne) {
    struct Case {
        int length;
        int32_t capacity;
    };
    // The capacity is the first multiple of 16 strictly above length + 1: 14 gives 15 and so 16,
    // while 15 gives 16, already a multiple, and so 32.
    const Case cases[] = {{0, 16}, {14, 16}, {15, 32}, {31, 48}, {100, 112}};
    for (const Case& c : cases) {
        const std::string text = Text(c.length);
        EXPECT_EQ(MyAnsiString::CapacityFor(c.length), c.capacity) << c.length;

        MyAnsiString assigned;
        assigned.Assign(text.data(), c.length);
        EXPECT_EQ(assigned.Capacity(), c.capacity) << c.length;
        ExpectText(assigned, text);

        // Construction from empty text allocates nothing, although Assign with length 0 just above
        // takes the 16 of CapacityFor(0).
        const MyAnsiString fromText(text.c_str());
        EXPECT_EQ(fromText.Capacity(), c.length == 0 ? 0 : c.capacity) << c.length;
        ExpectText(fromText, text);
    }
}

TEST(MyAnsiStringTest, EmptyStringHasNoBuffer) {
    MyAnsiString s;
    ExpectText(s, "");
    s += MyAnsiString();
    s += MyAnsiString("");
    EXPECT_EQ(s.Capacity(), 0);
    const MyAnsiString copy(s);
    EXPECT_EQ(copy.Capacity(), 0);
    ExpectText(s + s, "");
    s = nullptr;
    ExpectText(s, "");
}

TEST(MyAnsiStringTest, AssigningEmptyTextKeepsTheBuffer) {
    MyAnsiString s("abc");
    // An empty literal, an empty string object and a null pointer are assigned in turn, with other
    // text put back in between so that each clearing is visible.
    s = "";
    ExpectText(s, "");
    EXPECT_EQ(s.Capacity(), 16);
    s = "xyz";
    s = MyAnsiString();
    ExpectText(s, "");
    EXPECT_EQ(s.Capacity(), 16);
    s = "pq";
    s = static_cast<const char*>(nullptr);
    ExpectText(s, "");
    EXPECT_EQ(s.Capacity(), 16);
}

// Assignment grows when the text and its zero would exactly fill the buffer.
TEST(MyAnsiStringTest, AssignmentGrowsWhenTextWouldFillTheBuffer) {
    for (bool fromString : {false, true}) {
        // Runs the same steps through assignment from a string object and from a character
        // pointer, which must follow one growth rule.
        auto assign = [fromString](MyAnsiString& target, const std::string& text) {
            if (fromString) {
                target = MyAnsiString(text.c_str());
            } else {
                target = text.c_str();
            }
        };
        MyAnsiString s("abc");  // capacity 16
        assign(s, Text(14));
        EXPECT_EQ(s.Capacity(), 16);
        ExpectText(s, Text(14));
        assign(s, Text(15));
        EXPECT_EQ(s.Capacity(), 32);
        ExpectText(s, Text(15));
        assign(s, "short");  // never shrinks
        EXPECT_EQ(s.Capacity(), 32);
        ExpectText(s, "short");
    }
}

// Appending grows only when the text and its zero would not fit.
TEST(MyAnsiStringTest, AppendGrowsOnlyWhenTextDoesNotFit) {
    MyAnsiString s(Text(14).c_str());
    ASSERT_EQ(s.Capacity(), 16);
    // 15 characters and the zero take exactly 16, which appending accepts; assigning the same text
    // would give 32. The next character makes 17 and forces the growth.
    s += "x";
    EXPECT_EQ(s.Capacity(), 16);
    ExpectText(s, Text(14) + "x");
    s += "y";
    EXPECT_EQ(s.Capacity(), 32);
    ExpectText(s, Text(14) + "xy");
    s += Text(20).c_str();  // 36 characters
    EXPECT_EQ(s.Capacity(), 48);
    ExpectText(s, Text(14) + "xy" + Text(20));
}

TEST(MyAnsiStringTest, AppendToEmptyCopiesTheOther) {
    MyAnsiString s;
    s += "L";
    ExpectText(s, "L");
    EXPECT_EQ(s.Capacity(), 16);
}

TEST(MyAnsiStringTest, NumbersAndTokens) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // INT32_MIN has no positive counterpart in int32_t, so its digits cannot come from simply
    // negating the value.
    const Case cases[] = {
        {-5, "-5"}, {0, "0"}, {250, "250"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    for (const Case& c : cases) {
        ExpectText(MyAnsiString(c.value), c.text);
        // The old text is longer than every number here, so leftover characters or a stale length
        // would show.
        MyAnsiString s("previous text");
        s.SetNumber(c.value);
        ExpectText(s, c.text);
    }
    const MyAnsiString text = MyAnsiString("L") + MyAnsiString(1) + "C" + MyAnsiString(250) + "N";
    ExpectText(text, "L1C250N");
}

TEST(MyAnsiStringTest, CopiesAreIndependent) {
    MyAnsiString a("abc");
    MyAnsiString b(a);
    MyAnsiString c;
    c = a;
    a += "def";
    ExpectText(a, "abcdef");
    ExpectText(b, "abc");
    ExpectText(c, "abc");
    const MyAnsiString sum = b + c;
    ExpectText(sum, "abcabc");
    ExpectText(b, "abc");
    // The texts are equal here, so only the addresses can tell that the two strings do not share a
    // buffer.
    EXPECT_NE(b.c_str(), c.c_str());
}

TEST(MyAnsiStringTest, AssignTakesUnterminatedBytes) {
    const char bytes[] = {'x', 'y', 'z', 'w'};
    MyAnsiString s("something longer than three");
    // The array has no zero, so the count alone ends the copy; reading on would bring in the 'w'.
    // Unlike the assignment operators, Assign also gives up a larger buffer: the 27 characters
    // before needed 32, and 16 remain.
    s.Assign(bytes, 3);
    ExpectText(s, "xyz");
    EXPECT_EQ(s.Capacity(), 16);
}

// A string used as its own source keeps its text whatever the buffer has to do.
TEST(MyAnsiStringTest, SelfAssignmentAndSelfAppend) {
    MyAnsiString s("abc");
    MyAnsiString& alias = s;
    s = alias;
    ExpectText(s, "abc");
    s += alias;
    ExpectText(s, "abcabc");
    s = s + s;
    ExpectText(s, "abcabcabcabc");
    s += s;  // 24 characters: the buffer has to grow while the source is this string
    ExpectText(s, "abcabcabcabcabcabcabcabc");
    EXPECT_EQ(s.Capacity(), 32);

    s = s.c_str();
    ExpectText(s, "abcabcabcabcabcabcabcabc");
    // The source lies inside the buffer being written: the last 4 of 24 characters move to its
    // front, so the old text must not be cleared or released before it is copied.
    s = s.c_str() + 20;
    ExpectText(s, "cabc");
    s.Assign(s.c_str() + 1, 2);
    ExpectText(s, "ab");
}

// The text and its zero fill the buffer exactly, which would make assignment grow it.
TEST(MyAnsiStringTest, SelfAssignmentOfAFullBuffer) {
    MyAnsiString s(Text(14).c_str());
    // Only appending reaches this state, since constructing from 15 characters would give a
    // capacity of 32.
    s += "x";
    ASSERT_EQ(s.Capacity(), 16);
    s = s.c_str();
    ExpectText(s, Text(14) + "x");
    EXPECT_EQ(s.Capacity(), 16);
}

}  // namespace
}  // namespace lumbrix
