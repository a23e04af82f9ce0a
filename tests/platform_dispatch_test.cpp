// Variant coercion and the table-driven Invoke: argument order and conversion, outputs,
// return values, and the errors for wrong counts, types, kinds and named arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "lumbrix/platform.h"
#include "platform/dispatch_table.h"
#include "platform/error_reporting.h"

namespace lumbrix {
namespace {

// Tests how variants are converted and how a call by identifier reaches a C++ member through a
// table of entries. Conversion rows pair a source with a target type and the expected code and
// value. The Invoke tests fill DISPPARAMS, whose argument array runs backwards, and let
// InvokeFromTable convert the arguments, call Tester and pass results back. Tester records what it
// saw, so order and conversion can be checked apart from the outputs. Most of the care goes into
// ownership: who frees argument strings, results and exception texts.
constexpr GUID kTesterIid = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 7}};
constexpr GUID kTesterClsid = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 8}};

// Builds a variant from a type tag and a pointer to the union member that belongs to it. The
// compiler matches the value to the member, but not the tag to the member, so the helpers below
// each fix one such pairing.
template <class T>
VARIANT Make(VARTYPE type, T tagVARIANT::*field, T value) {
    VARIANT x;
    VariantInit(&x);
    x.vt = type;
    x.*field = value;
    return x;
}
VARIANT I4(int32_t v) {
    return Make(VT_I4, &tagVARIANT::lVal, v);
}
VARIANT R8(double v) {
    return Make(VT_R8, &tagVARIANT::dblVal, v);
}
VARIANT I2(int16_t v) {
    return Make(VT_I2, &tagVARIANT::iVal, v);
}
VARIANT Bool(bool v) {
    // VARIANT_TRUE is -1, which is why a true value converts to -1 and not to 1.
    return Make(VT_BOOL, &tagVARIANT::boolVal, v ? VARIANT_TRUE : VARIANT_FALSE);
}
// Owns its string: the caller clears it.
VARIANT Str(std::u16string_view v) {
    return Make(VT_BSTR, &tagVARIANT::bstrVal, AllocBstr(v));
}
// The variant only borrows the target, which must live as long as the variant is read or written
// through.
VARIANT Ref(VARTYPE type, void* target) {
    return Make(static_cast<VARTYPE>(type | VT_BYREF), &tagVARIANT::byref, target);
}
VARIANT I1(int8_t v) {
    return Make(VT_I1, &tagVARIANT::cVal, v);
}
VARIANT UI1(uint8_t v) {
    return Make(VT_UI1, &tagVARIANT::bVal, v);
}
VARIANT UI2(uint16_t v) {
    return Make(VT_UI2, &tagVARIANT::uiVal, v);
}
VARIANT UI4(uint32_t v) {
    return Make(VT_UI4, &tagVARIANT::ulVal, v);
}
VARIANT Int(int32_t v) {
    return Make(VT_INT, &tagVARIANT::intVal, v);
}
VARIANT Uint(uint32_t v) {
    return Make(VT_UINT, &tagVARIANT::uintVal, v);
}
VARIANT I8(int64_t v) {
    return Make(VT_I8, &tagVARIANT::llVal, v);
}
VARIANT UI8(uint64_t v) {
    return Make(VT_UI8, &tagVARIANT::ullVal, v);
}
VARIANT R4(float v) {
    return Make(VT_R4, &tagVARIANT::fltVal, v);
}
// A currency of ten-thousandths.
VARIANT Cy(int64_t v) {
    return Make(VT_CY, &tagVARIANT::cyVal, CY{v});
}
VARIANT Date(double v) {
    return Make(VT_DATE, &tagVARIANT::date, v);
}
// The 96-bit magnitude hi:lo divided by 10 to the power scale.
VARIANT Dec(uint8_t sign, uint32_t hi, uint64_t lo, uint8_t scale) {
    VARIANT x;
    VariantInit(&x);
    // The whole decimal goes in before the tag. Its leading reserved field shares storage with vt,
    // so writing it second would reset the type to 0.
    x.decVal = DECIMAL{0, scale, sign, hi, lo};
    x.vt = VT_DECIMAL;  // lies over the record's first field
    return x;
}

// One conversion: the source, the target type and the expected answer.
struct Conversion {
    // May own a string; ExpectConversions clears it after use, so a row can be run once.
    VARIANT source;
    VARTYPE target;
    HRESULT hr;
    // A double holds each 32-bit integer exactly, so one field serves both numeric targets. Rows
    // that expect an error or a text put 0 here.
    double number;        // expected I4 or R8 value
    std::u16string text;  // expected BSTR value
    // Last and defaulted, so only rows that need a flag mention it.
    USHORT flags = 0;
};

// Converts every source and clears it.
void ExpectConversions(std::span<Conversion> cases) {
    // Taken by reference, so that clearing the source acts on the row itself and not on a copy
    // sharing the same string.
    for (Conversion& c : cases) {
        VARIANT result;
        // Starting as VT_EMPTY lets the failure branch see whether the conversion touched its
        // target.
        VariantInit(&result);
        const HRESULT hr = VariantChangeType(&result, &c.source, c.flags, c.target);
        EXPECT_EQ(hr, c.hr) << "source type " << c.source.vt << " number " << c.number << " text "
                            << Utf16ToSystemCodePage(c.text);
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(result.vt, c.target);
            if (c.target == VT_I4) {
                EXPECT_EQ(result.lVal, c.number) << "source type " << c.source.vt;
            } else if (c.target == VT_R8) {
                EXPECT_EQ(result.dblVal, c.number) << "source type " << c.source.vt;
            } else if (result.vt == VT_BSTR) {
                EXPECT_EQ(BstrView(result.bstrVal), c.text) << "source type " << c.source.vt;
            }
        } else {
            EXPECT_EQ(result.vt, VT_EMPTY);  // a failed conversion leaves the target alone
        }
        // Frees a converted string before the next row.
        VariantClear(&result);
        VariantClear(&c.source);
    }
}

// An object with a member of every shape the table supports.
class Tester {
  public:
    HRESULT get_Level(int32_t* value) {
        *value = level;
        return S_OK;
    }
    HRESULT put_Level(int32_t value) {
        // Returns before the assignment, so a refused value leaves level as it was. The reported
        // text is what the caller later finds in the exception record.
        if (value < 0) return ReportError(kTesterIid, kTesterClsid, u"Level must not be negative");
        level = value;
        return S_OK;
    }
    HRESULT get_Name(BSTR* value) {
        *value = AllocBstr(name);
        return S_OK;
    }
    HRESULT put_Name(BSTR value) {
        // Copies the characters, so the argument string can be freed as soon as the call returns.
        name = BstrView(value);
        return S_OK;
    }
    HRESULT get_Ratio(double* value) {
        *value = 0.25;
        return S_OK;
    }
    HRESULT Scale(int32_t index, double factor, BSTR label, int32_t* count, double* area,
                  BSTR* text) {
        // Inputs are kept and outputs derived from them, so a swapped argument shows up on both
        // sides. Index 21 and factor 1.5 give count 42 and area 15.
        seenIndex = index;
        seenFactor = factor;
        seenLabel = BstrView(label);
        *count = index * 2;
        *area = factor * 10;
        *text = AllocBstr(u"scaled " + seenLabel);
        // A success code other than S_OK, to show that the member's own code gets through.
        return S_FALSE;
    }
    // Fails without reporting any error information.
    HRESULT Fail() { return E_OUTOFMEMORY; }

    int32_t level = 3;
    std::u16string name = u"first";
    int32_t seenIndex = 0;
    double seenFactor = 0;
    std::u16string seenLabel;
};

enum TesterDispid : DISPID { kLevel = 1, kName = 2, kScale = 3, kRatio = 4, kFail = 5 };

// Level and Name have two entries under one identifier, told apart by the kind of access. The
// optional last text supplies parameter names for the name lookup, and entries without it have
// none to offer. Order matters to the tests: Scale is read by its index 4, and a name shared by
// two entries is answered by the first.
const DispatchMember kTesterMembers[] = {
    DispatchEntry<&Tester::get_Level>(kLevel, u"Level", DISPATCH_PROPERTYGET, u"value"),
    DispatchEntry<&Tester::put_Level>(kLevel, u"Level", DISPATCH_PROPERTYPUT),
    DispatchEntry<&Tester::get_Name>(kName, u"Name", DISPATCH_PROPERTYGET),
    DispatchEntry<&Tester::put_Name>(kName, u"Name", DISPATCH_PROPERTYPUT),
    DispatchEntry<&Tester::Scale>(kScale, u"Scale", DISPATCH_METHOD,
                                  u"(int32_t index, double factor, BSTR label, int32_t * count, "
                                  u"double* area, BSTR *text)"),
    DispatchEntry<&Tester::get_Ratio>(kRatio, u"Ratio", DISPATCH_PROPERTYGET),
    DispatchEntry<&Tester::Fail>(kFail, u"Fail", DISPATCH_METHOD, u"()"),
};

TEST(DispatchEntryTest, ParameterTypesFollowTheMemberFunction) {
    const DispatchMember& scale = kTesterMembers[4];
    // Checked fatally before the loop reads six entries.
    ASSERT_EQ(scale.ParamCount, 6);
    const VARTYPE expected[] = {
        VT_I4, VT_R8, VT_BSTR, VT_I4 | VT_BYREF, VT_R8 | VT_BYREF, VT_BSTR | VT_BYREF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scale.Params[i], expected[i]) << i;
}

TEST(VariantChangeTypeTest, ConvertsTheInterfaceTypes) {
    // Blanks around a number text are dropped, but trailing letters, a double sign, an empty text
    // and "inf" are type mismatches. A well-formed number too large for a double, such as 1e400,
    // is an overflow instead.
    Conversion cases[] = {
        {I2(-7), VT_I4, S_OK, -7, u""},
        {R8(2.5), VT_I4, S_OK, 2, u""},  // halves round to even
        {R8(3.5), VT_I4, S_OK, 4, u""},
        {R8(-2.6), VT_I4, S_OK, -3, u""},
        {R8(3e9), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {R8(NAN), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Bool(true), VT_I4, S_OK, -1, u""},
        {Str(u" 42 "), VT_I4, S_OK, 42, u""},
        {Str(u"+1.5e1"), VT_R8, S_OK, 15, u""},
        {Str(u"-0.125"), VT_R8, S_OK, -0.125, u""},
        {Str(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"+-5"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"0x10"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"1e400"), VT_R8, DISP_E_OVERFLOW, 0, u""},
        {Str(u""), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"inf"), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {I4(-12), VT_BSTR, S_OK, 0, u"-12"},
        {R8(0.5), VT_BSTR, S_OK, 0, u"0.5"},
        {Bool(false), VT_BSTR, S_OK, 0, u"0"},
        {Str(u"x\u00e9"), VT_BSTR, S_OK, 0, u"x\u00e9"},
    };
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, WholeNumbersOfEveryWidthKeepTheirValuesWithinRange) {
    // The rows sit on the borders of a 32-bit long: 2147483647 passes and 2147483648 overflows,
    // -2147483648 passes and -2147483649 overflows. As a double the largest 64-bit value becomes
    // 18446744073709551616, the nearest one representable, while the text keeps all digits
    // exactly.
    Conversion cases[] = {
        {I1(-128), VT_I4, S_OK, -128, u""},
        {I1(-1), VT_BSTR, S_OK, 0, u"-1"},
        {UI1(255), VT_I4, S_OK, 255, u""},
        {UI2(65535), VT_I4, S_OK, 65535, u""},
        {UI2(65535), VT_BSTR, S_OK, 0, u"65535"},
        {UI4(2147483647), VT_I4, S_OK, 2147483647, u""},
        {UI4(2147483648u), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {UI4(4294967295u), VT_R8, S_OK, 4294967295.0, u""},
        {Int(-5), VT_I4, S_OK, -5, u""},
        {Int(-5), VT_BSTR, S_OK, 0, u"-5"},
        {Uint(4294967295u), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Uint(7), VT_R8, S_OK, 7, u""},
        {I8(-2147483648LL), VT_I4, S_OK, -2147483648.0, u""},
        {I8(-2147483649LL), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {I8(1LL << 40), VT_R8, S_OK, 1099511627776.0, u""},
        {I8(INT64_MIN), VT_BSTR, S_OK, 0, u"-9223372036854775808"},
        {UI8(2147483648u), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {UI8(UINT64_MAX), VT_R8, S_OK, 18446744073709551616.0, u""},
        {UI8(UINT64_MAX), VT_BSTR, S_OK, 0, u"18446744073709551615"},
    };
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, FractionsRoundHalfToEvenIntoWholeNumbers) {
    // The range is judged after rounding. 2147483647.5 lies halfway and goes to the even
    // 2147483648, which overflows, whereas -2147483648.5 goes to the even -2147483648 and fits.
    // Currency follows suit: 21474836474999 ten-thousandths are 2147483647.4999 and round down,
    // one more is exactly a half and overflows.
    Conversion cases[] = {
        {R4(2.5f), VT_I4, S_OK, 2, u""},
        {R4(-3.5f), VT_I4, S_OK, -4, u""},
        {R4(3e9f), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {R8(0.5), VT_I4, S_OK, 0, u""},
        {R8(-0.5), VT_I4, S_OK, 0, u""},
        {R8(1.5), VT_I4, S_OK, 2, u""},
        {R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {R8(-2147483648.5), VT_I4, S_OK, -2147483648.0, u""},
        {Cy(25000), VT_I4, S_OK, 2, u""},  // 2.5
        {Cy(35000), VT_I4, S_OK, 4, u""},
        {Cy(-25001), VT_I4, S_OK, -3, u""},
        {Cy(4999), VT_I4, S_OK, 0, u""},
        {Cy(21474836474999), VT_I4, S_OK, 2147483647, u""},
        {Cy(21474836475000), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Date(2.5), VT_I4, S_OK, 2, u""},
        {Date(3.5), VT_I4, S_OK, 4, u""},
        {Date(3e9), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Dec(0, 0, 25, 1), VT_I4, S_OK, 2, u""},
        {Dec(0, 0, 35, 1), VT_I4, S_OK, 4, u""},
        {Dec(DECIMAL_NEG, 0, 250001, 5), VT_I4, S_OK, -3, u""},
        {Dec(0, 0, 5, 28), VT_I4, S_OK, 0, u""},
        {Dec(0, 1, 0, 0), VT_I4, DISP_E_OVERFLOW, 0, u""},  // 2 to the 64
        {Str(u"2.5"), VT_I4, S_OK, 2, u""},
        {Str(u"3.5"), VT_I4, S_OK, 4, u""},
        {Str(u"-0.5"), VT_I4, S_OK, 0, u""},
        {Str(u"2.500000000000000000001"), VT_I4, S_OK, 3, u""},  // not rounded twice
        {Str(u"25e-1"), VT_I4, S_OK, 2, u""},
        {Str(u"0.0000001"), VT_I4, S_OK, 0, u""},
        {Str(u"2147483647.5"), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Str(u"-2147483648.5"), VT_I4, S_OK, -2147483648.0, u""},
        {Str(u"1e10"), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Str(u"1e999999999999"), VT_I4, DISP_E_OVERFLOW, 0, u""},
    };
    // The text 2.500000000000000000001 must give 3. Read into a double first it would become 2.5
    // and then round to 2, so the decimal digits have to decide the rounding.
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, CurrencyDecimalAndDateBecomeDoublesAndTexts) {
    // A date counts days from 30 December 1899, so day 0 prints only a time and a whole day only a
    // date; 0.75 is 18:00. For -1.25 the day is -1 and the 0.25 is added forward, giving 06:00 on
    // the 29th. 60.9999995 is about 0.04 seconds short of day 61, and rounding to seconds carries
    // it over into 1 March 1900.
    Conversion cases[] = {
        {Cy(15000), VT_R8, S_OK, 1.5, u""},
        {Cy(15000), VT_BSTR, S_OK, 0, u"1.5"},
        {Cy(-1), VT_R8, S_OK, -0.0001, u""},
        {Cy(-1), VT_BSTR, S_OK, 0, u"-0.0001"},
        {Cy(0), VT_BSTR, S_OK, 0, u"0"},
        {Cy(INT64_MAX), VT_BSTR, S_OK, 0, u"922337203685477.5807"},
        {Dec(0, 0, 12345, 2), VT_R8, S_OK, 123.45, u""},
        {Dec(0, 0, 12345, 2), VT_BSTR, S_OK, 0, u"123.45"},
        {Dec(DECIMAL_NEG, 0, 1500, 3), VT_BSTR, S_OK, 0, u"-1.5"},
        {Dec(0, 0xFFFFFFFF, UINT64_MAX, 0), VT_BSTR, S_OK, 0, u"79228162514264337593543950335"},
        {Dec(0, 0xFFFFFFFF, UINT64_MAX, 0), VT_R8, S_OK, 79228162514264337593543950335.0, u""},
        {Dec(0, 0, 1, 28), VT_BSTR, S_OK, 0, u"0.0000000000000000000000000001"},
        {Dec(0, 0, 1, 28), VT_R8, S_OK, 1e-28, u""},
        {Dec(0, 0, 1, 29), VT_R8, E_INVALIDARG, 0, u""},
        {Dec(1, 0, 1, 0), VT_I4, E_INVALIDARG, 0, u""},
        {Date(36526.5), VT_R8, S_OK, 36526.5, u""},
        {Date(0), VT_BSTR, S_OK, 0, u"00:00:00"},
        {Date(0.75), VT_BSTR, S_OK, 0, u"18:00:00"},
        {Date(1), VT_BSTR, S_OK, 0, u"12/31/1899"},
        {Date(36526.5), VT_BSTR, S_OK, 0, u"01/01/2000 12:00:00"},
        {Date(-1.25), VT_BSTR, S_OK, 0, u"12/29/1899 06:00:00"},  // the time counts forward
        {Date(60.9999995), VT_BSTR, S_OK, 0, u"03/01/1900"},      // 23:59:59.96 is the next day
        {Date(-657434), VT_BSTR, S_OK, 0, u"01/01/0100"},
        {Date(2958465), VT_BSTR, S_OK, 0, u"12/31/9999"},
        {Date(-657435), VT_BSTR, E_INVALIDARG, 0, u""},
        {Date(2958466), VT_BSTR, E_INVALIDARG, 0, u""},
        {R4(0.1f), VT_BSTR, S_OK, 0, u"0.1"},
        {R4(0.1f), VT_R8, S_OK, static_cast<double>(0.1f), u""},
    };
    // A decimal allows a scale of up to 28 and a sign byte of 0 or DECIMAL_NEG, so a scale of 29
    // and a sign of 1 are invalid arguments and not overflows. Dates outside the years 100 to 9999
    // are refused the same way.
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, NumberTextsAreReadLocaleNeutral) {
    // A hexadecimal text is a bit pattern for a long but a plain magnitude for a double:
    // &HFFFFFFFF is -1 as one and 4294967295 as the other. Nine digits no longer fit the long, and
    // seventeen no longer fit the 64 bits allowed for a double. Signs and fractions are refused
    // with such a prefix.
    Conversion cases[] = {
        {Str(u"&H10"), VT_I4, S_OK, 16, u""},
        {Str(u" &h1f\t"), VT_I4, S_OK, 31, u""},
        {Str(u"&HFFFFFFFF"), VT_I4, S_OK, -1, u""},  // a bit pattern fills the 32 bits
        {Str(u"&HFFFFFFFF"), VT_R8, S_OK, 4294967295.0, u""},
        {Str(u"&H80000000"), VT_I4, S_OK, -2147483648.0, u""},
        {Str(u"&H100000000"), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Str(u"&H100000000"), VT_R8, S_OK, 4294967296.0, u""},
        {Str(u"&HFFFFFFFFFFFFFFFF"), VT_R8, S_OK, 18446744073709551616.0, u""},
        {Str(u"&H10000000000000000"), VT_R8, DISP_E_OVERFLOW, 0, u""},
        {Str(u"&O17"), VT_I4, S_OK, 15, u""},
        {Str(u"&o777"), VT_I4, S_OK, 511, u""},
        {Str(u"&O8"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"&H"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"&HG"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"&X10"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"-&H10"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"&H1.5"), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"1,000"), VT_I4, S_OK, 1000, u""},
        {Str(u"-1,000"), VT_I4, S_OK, -1000, u""},
        {Str(u"1,234,567.5"), VT_R8, S_OK, 1234567.5, u""},
        {Str(u"1,000e3"), VT_R8, S_OK, 1000000, u""},
        {Str(u",100"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"1.000,5"), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u".5"), VT_R8, S_OK, 0.5, u""},
        {Str(u"5."), VT_I4, S_OK, 5, u""},
        {Str(u"1E+3"), VT_I4, S_OK, 1000, u""},
        {Str(u"0.1"), VT_R8, S_OK, 0.1, u""},
        {Str(u"1e-400"), VT_R8, S_OK, 0, u""},
        {Str(u"1e"), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"e5"), VT_R8, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"- 5"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
        {Str(u"True"), VT_I4, DISP_E_TYPEMISMATCH, 0, u""},
    };
    // Commas may group digits after a leading digit, but not start the number or follow the
    // decimal point. Too small a number, such as 1e-400, becomes 0 without an error, unlike one
    // that is too large.
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, BooleansBecomeNumberTextsUnlessAlphabetic) {
    // Without the flag a boolean is written as the number it is stored as. VARIANT_ALPHABOOL
    // selects the words, and the last row shows that a long of -1 is unaffected.
    Conversion cases[] = {
        {Bool(true), VT_BSTR, S_OK, 0, u"-1"},
        {Bool(false), VT_BSTR, S_OK, 0, u"0"},
        {Bool(true), VT_BSTR, S_OK, 0, u"True", VARIANT_ALPHABOOL},
        {Bool(false), VT_BSTR, S_OK, 0, u"False", VARIANT_ALPHABOOL},
        {Bool(true), VT_R8, S_OK, -1, u""},
        {I4(-1), VT_BSTR, S_OK, 0, u"-1", VARIANT_ALPHABOOL},  // only booleans change
    };
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, ReadsReferencesOfEveryNumericType) {
    // The rows below point at these locals, so the locals have to outlive the conversions.
    int8_t i1 = -8;
    uint16_t ui2 = 60000;
    uint32_t ui4 = 4000000000u;
    int64_t i8 = -5;
    uint64_t ui8 = 6;
    float r4 = 2.5f;
    CY cy{-15000};
    DATE date = 3.5;
    // Scale 1 and low part 95 make 9.5, which becomes 10 as a long because 10 is the even
    // neighbour.
    DECIMAL dec{0, 1, 0, 0, 95};
    Conversion cases[] = {
        {Ref(VT_I1, &i1), VT_I4, S_OK, -8, u""},
        {Ref(VT_UI2, &ui2), VT_I4, S_OK, 60000, u""},
        {Ref(VT_UI4, &ui4), VT_R8, S_OK, 4000000000.0, u""},
        {Ref(VT_UINT, &ui4), VT_I4, DISP_E_OVERFLOW, 0, u""},
        {Ref(VT_I8, &i8), VT_I4, S_OK, -5, u""},
        {Ref(VT_UI8, &ui8), VT_BSTR, S_OK, 0, u"6"},
        {Ref(VT_R4, &r4), VT_I4, S_OK, 2, u""},
        {Ref(VT_CY, &cy), VT_R8, S_OK, -1.5, u""},
        {Ref(VT_DATE, &date), VT_I4, S_OK, 4, u""},
        {Ref(VT_DECIMAL, &dec), VT_BSTR, S_OK, 0, u"9.5"},
        {Ref(VT_DECIMAL, &dec), VT_I4, S_OK, 10, u""},
    };
    ExpectConversions(cases);
}

TEST(VariantChangeTypeTest, ReadsThroughReferencesAndConvertsInPlace) {
    int32_t target = 9;
    VARIANT byRef = Ref(VT_I4, &target);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(VariantChangeType(&result, &byRef, 0, VT_R8), S_OK);
    EXPECT_EQ(result.dblVal, 9.0);
    VARIANT inner = R8(1.75);
    // A reference to a whole variant is followed to the value inside, and the inner type decides
    // the conversion.
    VARIANT variantRef = Ref(VT_VARIANT, &inner);
    ASSERT_EQ(VariantChangeType(&result, &variantRef, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(result.bstrVal), u"1.75");
    // Source and target are the same variant, so the text must be read before its string is
    // released.
    ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_R8), S_OK);  // frees the old string
    EXPECT_EQ(result.dblVal, 1.75);
    // An object type is no supported target, which has its own error apart from a type mismatch.
    EXPECT_EQ(VariantChangeType(&result, &inner, 0, VT_DISPATCH), DISP_E_BADVARTYPE);
}

class InvokeTest : public ::testing::Test {
  protected:
    // Error information outlives a single call, so it is emptied here lest one test's message
    // reach the next.
    void SetUp() override { SetErrorInfo(0, nullptr); }

    // Takes ownership of the arguments.
    HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> reversedArgs,
                 VARIANT* result = nullptr, bool propertyPut = false) {
        // The arguments of the previous call stay in the fixture until now, so their strings
        // remain valid until the next call or the end of the test.
        for (VARIANT& v : args) VariantClear(&v);
        args = std::move(reversedArgs);
        // A property put marks its value as a named argument with this identifier. The local only
        // has to last until InvokeFromTable returns.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {args.data(), propertyPut ? &named : nullptr,
                             static_cast<UINT>(args.size()), propertyPut ? 1u : 0u};
        // The record is reused between calls, so the strings of the last failure are freed before
        // it can be overwritten.
        FreeException();
        // The 99 is beyond any index used here, so a changed value means that an argument was
        // blamed.
        argError = 99;
        return InvokeFromTable(kTesterMembers, &tester, id, IID_NULL, flags, &params, result,
                               &exception, &argError);
    }
    void TearDown() override {
        // By-reference arguments may still point at locals of the finished test body, so clearing
        // has to leave their targets alone.
        for (VARIANT& v : args) VariantClear(&v);
        FreeException();
    }
    // What Scale saw and returned for index 21, factor 1.5 and the label; frees the text.
    void ExpectScaled(std::u16string_view label, int32_t count, double area, BSTR text) {
        EXPECT_EQ(tester.seenIndex, 21);
        EXPECT_EQ(tester.seenFactor, 1.5);
        EXPECT_EQ(tester.seenLabel, label);
        EXPECT_EQ(count, 42);
        EXPECT_EQ(area, 15.0);
        EXPECT_EQ(BstrView(text), u"scaled " + std::u16string(label));
        SysFreeString(text);
    }
    void FreeException() {
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // Null pointers after freeing make a second call harmless, since SysFreeString accepts
        // null. Call and TearDown both come through here.
        std::memset(&exception, 0, sizeof exception);
    }

    Tester tester;
    std::vector<VARIANT> args;
    EXCEPINFO exception{};
    UINT argError = 0;
};

TEST_F(InvokeTest, MethodReceivesArgumentsInDeclarationOrderAndFillsOutputs) {
    // Start values that Scale cannot produce from these inputs, so a skipped output is noticed.
    int32_t count = -1;
    double area = -1;
    BSTR text = nullptr;
    // rgvarg holds the last argument first.
    const HRESULT hr = Call(kScale, DISPATCH_METHOD,
                            {Ref(VT_BSTR, &text), Ref(VT_R8, &area), Ref(VT_I4, &count),
                             Str(u"w\u00fcrfel"), R8(1.5), I4(21)});
    EXPECT_EQ(hr, S_FALSE);  // the member's own success code comes back
    ExpectScaled(u"w\u00fcrfel", count, area, text);
}

TEST_F(InvokeTest, InputsAreConvertedAndVariantReferencesReceiveOutputs) {
    VARIANT count, area, text;
    VariantInit(&count);
    VariantInit(&area);
    VariantInit(&text);
    // Each input needs a different step: the long is read through a reference, the text 0.5
    // becomes a double and the long 77 becomes a text.
    int32_t byRefIndex = 5;
    const HRESULT hr =
        Call(kScale, DISPATCH_METHOD,
             {Ref(VT_VARIANT, &text), Ref(VT_VARIANT, &area), Ref(VT_VARIANT, &count), I4(77),
              Str(u"0.5"), Ref(VT_I4, &byRefIndex)});
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(tester.seenIndex, 5);
    EXPECT_EQ(tester.seenFactor, 0.5);
    EXPECT_EQ(tester.seenLabel, u"77");
    // The referenced variants were empty and take on the type of each output. Index 5 gives count
    // 10, and factor 0.5 gives area 5.
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 10);
    EXPECT_EQ(area.vt, VT_R8);
    EXPECT_EQ(area.dblVal, 5.0);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(BstrView(text.bstrVal), u"scaled 77");
    // Only the text variant owns memory; the other two hold plain numbers.
    VariantClear(&text);
}

TEST_F(InvokeTest, ArgumentErrorsNameTheFailingArgument) {
    int32_t count;
    double area;
    BSTR text = nullptr;
    // Index 5 in rgvarg is the first argument, index 0 the last.
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_R8, &area), Ref(VT_I4, &count), Str(u"x"), R8(1),
                    Str(u"seven")}),
              DISP_E_TYPEMISMATCH);
    // With six arguments in reverse order, the first parameter sits at index 5.
    EXPECT_EQ(argError, 5u);
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_R8, &area), Ref(VT_I4, &count), Str(u"x"), R8(1),
                    R8(1e12)}),
              DISP_E_OVERFLOW);
    // The number is readable but exceeds a 32-bit long, so the code differs while the index stays
    // the same.
    EXPECT_EQ(argError, 5u);
    // An output given by value, or as a reference of another type, cannot take its result.
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_R8, &area), I4(0), Str(u"x"), R8(1), I4(1)}),
              DISP_E_TYPEMISMATCH);
    // Position 3 of the parameters is index 5 - 3 = 2. A long given by value offers no place to
    // store the count.
    EXPECT_EQ(argError, 2u);
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_I4, &count), Ref(VT_I4, &count), Str(u"x"), R8(1),
                    I4(1)}),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 1u);
    EXPECT_EQ(tester.seenIndex, 0);  // the member was never called
    // The text reference was valid in these calls, yet still holds null: all arguments are
    // examined before the member runs.
    EXPECT_EQ(text, nullptr);
}

TEST_F(InvokeTest, WrongCountsKindsAndIdentifiersAreRefused) {
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD, {I4(1), I4(2)}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(kFail, DISPATCH_METHOD, {I4(1)}), DISP_E_BADPARAMCOUNT);
    VARIANT result;
    VariantInit(&result);
    // The only parameter of the getter is its output, which goes to the result, so a caller may
    // pass no argument.
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {I4(1)}, &result), DISP_E_BADPARAMCOUNT);
    // Ratio exists but has no entry for a put, and Scale has none for a get. Both answer like an
    // unknown identifier.
    EXPECT_EQ(Call(kRatio, DISPATCH_PROPERTYPUT, {R8(1)}, nullptr, true), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(kScale, DISPATCH_PROPERTYGET, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(99, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // The interface argument must be IID_NULL, even though Fail itself would take these empty
    // parameters.
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kFail, kTesterIid, DISPATCH_METHOD, &none,
                              nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(InvokeTest, PropertyPutNeedsTheOneNamedPutArgument) {
    // The value is there but not named as a put, so level stays at 3.
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT, {I4(8)}), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(tester.level, 3);
    // One named argument is not enough; its identifier has to be DISPID_PROPERTYPUT, and 0 is not.
    DISPID wrongName = 0;
    VARIANT value = I4(8);
    DISPPARAMS params = {&value, &wrongName, 1, 1};
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kLevel, IID_NULL, DISPATCH_PROPERTYPUT,
                              &params, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kFail, IID_NULL, DISPATCH_METHOD, &params,
                              nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);  // a named argument is an argument of its own
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT, {Str(u"8")}, nullptr, true), S_OK);
    EXPECT_EQ(tester.level, 8);
    EXPECT_EQ(Call(kName, DISPATCH_PROPERTYPUT, {Str(u"\u6728")}, nullptr, true), S_OK);
    EXPECT_EQ(tester.name, u"\u6728");
}

// Scale's arguments by parameter position; any other position gets a long.
VARIANT ScaleArgument(DISPID position, int32_t* count, double* area, BSTR* text) {
    // A returned text is owned by the argument list it goes into. The default branch serves
    // positions that Scale does not have, such as 6 or the put identifier.
    switch (position) {
        case 0:
            return I4(21);
        case 1:
            return R8(1.5);
        case 2:
            return Str(u"w");
        case 3:
            return Ref(VT_I4, count);
        case 4:
            return Ref(VT_R8, area);
        case 5:
            return Ref(VT_BSTR, text);
        default:
            return I4(0);
    }
}

TEST_F(InvokeTest, NamedArgumentsComeFirstInAnyOrderAndFillTheirPositions) {
    constexpr UINT kUnset = 99;
    struct NamedCall {
        const char* what;
        // Named arguments occupy the front of rgvarg, in the same order as their identifiers.
        std::vector<DISPID> named;  // the positions of rgvarg[0], rgvarg[1], ...
        UINT positional;            // then the first parameters, the last of them first
        HRESULT hr;
        // An index into rgvarg, or kUnset when no single argument is to blame, as with a wrong
        // count.
        UINT argError;
        DISPID unconvertible = -1;  // the position given a text that is no number
    };
    // Six arguments are needed in total. With {0, 3, 4, 5} and two positional ones, the latter
    // fill parameters 0 and 1, so the name 0 at index 0 collides. In {5, 4, 4, 3} it is the second
    // 4, at index 2, that is refused. In the last row position 0 stands at index 1, which is where
    // the unreadable text is reported.
    const NamedCall calls[] = {
        {"all named, the last first", {5, 4, 3, 2, 1, 0}, 0, S_FALSE, kUnset},
        {"all named, shuffled", {2, 0, 5, 1, 4, 3}, 0, S_FALSE, kUnset},
        {"two positional, the rest named", {4, 2, 5, 3}, 2, S_FALSE, kUnset},
        {"all positional but the last", {5}, 5, S_FALSE, kUnset},
        {"a named position already given by position", {0, 3, 4, 5}, 2, DISP_E_PARAMNOTFOUND, 0},
        {"a position named twice", {5, 4, 4, 3}, 2, DISP_E_PARAMNOTFOUND, 2},
        {"a position after the last parameter", {5, 6, 3, 2}, 2, DISP_E_PARAMNOTFOUND, 1},
        {"the put identifier on a method",
         {5, 4, 3, DISPID_PROPERTYPUT},
         2,
         DISP_E_PARAMNOTFOUND,
         3},
        {"one argument too many", {5, 4, 3, 2, 1}, 2, DISP_E_BADPARAMCOUNT, kUnset},
        {"one argument too few", {5, 4, 3}, 2, DISP_E_BADPARAMCOUNT, kUnset},
        {"a named argument that cannot be converted",
         {2, 0, 5, 1, 4, 3},
         0,
         DISP_E_TYPEMISMATCH,
         1,
         0},
    };
    for (const NamedCall& c : calls) {
        SCOPED_TRACE(c.what);
        // A fresh object per row, since a failed row is recognised by seenIndex still being 0.
        tester = Tester();
        int32_t count = -1;
        double area = -1;
        BSTR text = nullptr;
        std::vector<DISPID> positions = c.named;
        // Adds the positional part backwards: {4, 2, 5, 3} with two positional ones becomes {4, 2,
        // 5, 3, 1, 0}.
        for (UINT i = c.positional; i > 0; --i) positions.push_back(static_cast<DISPID>(i - 1));
        // Frees the label text of the previous row before the list is refilled.
        for (VARIANT& v : args) VariantClear(&v);
        args.clear();
        for (DISPID position : positions) {
            // The test for position >= 0 keeps the default of -1 from matching a negative
            // identifier.
            args.push_back(position == c.unconvertible && position >= 0
                               ? Str(u"seven")
                               : ScaleArgument(position, &count, &area, &text));
        }
        // A writable copy, because DISPPARAMS takes a non-const pointer and the rows are const.
        std::vector<DISPID> named = c.named;
        DISPPARAMS params = {args.data(), named.data(), static_cast<UINT>(args.size()),
                             static_cast<UINT>(named.size())};
        argError = kUnset;
        const HRESULT hr =
            InvokeFromTable(kTesterMembers, &tester, kScale, IID_NULL, DISPATCH_METHOD, &params,
                            nullptr, &exception, &argError);
        EXPECT_EQ(hr, c.hr);
        EXPECT_EQ(argError, c.argError);
        if (hr != S_FALSE) {
            EXPECT_EQ(tester.seenIndex, 0) << "the member was called";
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ExpectScaled(u"w", count, area, text);
    }
    // Two names for one argument contradict each other, so the record itself is invalid and the
    // count is not even compared with Scale's six.
    DISPID named[] = {0, 1};
    VARIANT one = I4(1);
    DISPPARAMS moreNamedThanArguments = {&one, named, 1, 2};
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kScale, IID_NULL, DISPATCH_METHOD,
                              &moreNamedThanArguments, nullptr, nullptr, nullptr),
              E_INVALIDARG);
}

TEST_F(InvokeTest, PutByReferenceFindsNoMember) {
    // A put by reference does not fall back to the put by value, although the value would be
    // acceptable and correctly named.
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUTREF, {I4(8)}, nullptr, true), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(kName, DISPATCH_PROPERTYPUTREF, {Str(u"other")}, nullptr, true),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(tester.level, 3);
    EXPECT_EQ(tester.name, u"first");
    // A call that allows either form takes the put by value.
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF, {I4(8)}, nullptr, true),
              S_OK);
    EXPECT_EQ(tester.level, 8);
}

TEST_F(InvokeTest, PropertyGetReturnsThroughTheResult) {
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 3);
    // Callers that cannot tell a property from a method without arguments send both flags; the
    // getter answers.
    ASSERT_EQ(Call(kName, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(BstrView(result.bstrVal), u"first");
    // The next call overwrites the result without freeing it, so the string has to be cleared
    // here.
    VariantClear(&result);
    ASSERT_EQ(Call(kRatio, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 0.25);
    // Without a result variant nobody receives the string, so the call must free it.
    EXPECT_EQ(Call(kName, DISPATCH_PROPERTYGET, {}, nullptr), S_OK);  // string freed inside
}

// An interface pointer that a host left in a variant after giving up its reference: any
// Release through it is a fault.
class ReleaseCounter final : public IUnknown {
  public:
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    // The comma expression counts the call and still answers 1, so the object never appears to be
    // gone.
    ULONG Release() override { return ++releases, 1; }
    int releases = 0;
};

// The result is an output: what the variant held before belongs to the host, or to nobody,
// so every call leaves the return value or an empty variant there and frees nothing.
TEST_F(InvokeTest, ResultIsWrittenWithoutFreeingWhatItHeld) {
    using Arguments = std::vector<VARIANT> (*)();
    const Arguments none = [] { return std::vector<VARIANT>{}; };
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        // A function and not a list, because Call takes ownership of its arguments and each row is
        // called twice.
        Arguments args;
        bool put;
        HRESULT hr;
        VARTYPE vt;
    };
    const Case cases[] = {
        {"get long", kLevel, DISPATCH_PROPERTYGET, none, false, S_OK, VT_I4},
        {"get string", kName, DISPATCH_PROPERTYGET | DISPATCH_METHOD, none, false, S_OK, VT_BSTR},
        {"get double", kRatio, DISPATCH_PROPERTYGET, none, false, S_OK, VT_R8},
        {"put", kLevel, DISPATCH_PROPERTYPUT, [] { return std::vector{I4(4)}; }, true, S_OK,
         VT_EMPTY},
        {"failing put", kLevel, DISPATCH_PROPERTYPUT, [] { return std::vector{I4(-1)}; }, true,
         DISP_E_EXCEPTION, VT_EMPTY},
        {"failing method", kFail, DISPATCH_METHOD, none, false, DISP_E_EXCEPTION, VT_EMPTY},
        {"argument of no type", kLevel, DISPATCH_PROPERTYPUT, [] { return std::vector{Str(u"x")}; },
         true, DISP_E_TYPEMISMATCH, VT_EMPTY},
        {"argument count", kLevel, DISPATCH_PROPERTYGET, [] { return std::vector{I4(1)}; }, false,
         DISP_E_BADPARAMCOUNT, VT_EMPTY},
        {"no such member", 99, DISPATCH_METHOD, none, false, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An interface pointer whose reference the host gave up, among garbage bytes.
        ReleaseCounter released;
        VARIANT result;
        // Garbage in the unused bytes makes sure that nothing but the type and the pointer can
        // influence the outcome.
        std::memset(&result, 0xA5, sizeof result);
        result.vt = VT_UNKNOWN;
        result.punkVal = &released;
        EXPECT_EQ(Call(c.id, c.flags, c.args(), &result, c.put), c.hr);
        // A plain VariantClear on the result would have released the pointer and raised this
        // count.
        EXPECT_EQ(released.releases, 0);
        EXPECT_EQ(result.vt, c.vt);
        VariantClear(&result);

        // A string the host took out of the variant and still uses.
        BSTR kept = AllocBstr(u"the host's");
        result.vt = VT_BSTR;
        result.bstrVal = kept;
        EXPECT_EQ(Call(c.id, c.flags, c.args(), &result, c.put), c.hr);
        // Reads the string after the call, which is only possible if the call did not free it.
        EXPECT_EQ(BstrView(kept), u"the host's");
        EXPECT_EQ(result.vt, c.vt);
        // If the call left the old string in place, clearing the variant and the SysFreeString
        // below would free it twice, so the variant is made to forget it first.
        if (result.vt == VT_BSTR && result.bstrVal == kept) result.vt = VT_EMPTY;
        VariantClear(&result);
        SysFreeString(kept);
    }
}

TEST_F(InvokeTest, FailingMemberReportsItsErrorInformation) {
    // The code that comes back only points to the record; the text given to ReportError travels in
    // the description.
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT, {I4(-1)}, nullptr, true), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, DISP_E_EXCEPTION);
    EXPECT_EQ(BstrView(exception.bstrDescription), u"Level must not be negative");
    EXPECT_EQ(BstrView(exception.bstrSource), u"");  // the class is not registered
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);  // taken into the record
}

TEST_F(InvokeTest, EarlierErrorInformationIsNotReportedForALaterFailure) {
    // Leaves error information behind from before the call. Fail reports none of its own, so the
    // null description shows that the old text was dropped.
    ReportError(kTesterIid, kTesterClsid, u"stale");
    EXPECT_EQ(Call(kFail, DISPATCH_METHOD, {}), DISP_E_EXCEPTION);
    // The member's own failure code is kept in the record, while the call itself answers
    // DISP_E_EXCEPTION.
    EXPECT_EQ(exception.scode, E_OUTOFMEMORY);
    EXPECT_EQ(exception.bstrDescription, nullptr);
}

TEST(GetIDsOfNamesTest, NamesCompareWithoutCaseAndUnknownNamesAreMarked) {
    // Writable arrays, because LPOLESTR is not a pointer to const.
    OLECHAR scale[] = u"sCALE";
    OLECHAR level[] = u"Level";
    OLECHAR missing[] = u"Nothing";
    LPOLESTR names[] = {scale, missing};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 1, ids), S_OK);
    EXPECT_EQ(ids[0], kScale);
    names[0] = level;
    // The second name is looked up as a parameter of the first. It fails on its own, and the
    // identifier of Level is still delivered.
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 2, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kLevel);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    names[0] = missing;
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 1, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    // As with Invoke, any interface identifier but IID_NULL is refused.
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, kTesterIid, names, 1, ids),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(GetIDsOfNamesTest, ParameterNamesAnswerTheirPositions) {
    struct Case {
        std::vector<std::u16string> names;
        HRESULT hr;
        std::vector<DISPID> ids;
    };
    // The first name selects the member and the others its parameters, in any order and without
    // regard to case: TEXT is the sixth parameter and answers 5. An unknown name does not stop the
    // ones after it. Words from the type part of a declaration are not names.
    const Case cases[] = {
        {{u"Scale", u"index", u"TEXT", u"Factor"}, S_OK, {kScale, 0, 5, 1}},
        {{u"scale", u"count", u"nothing", u"area", u"label"},
         DISP_E_UNKNOWNNAME,
         {kScale, 3, DISPID_UNKNOWN, 4, 2}},
        {{u"Scale", u"int32_t", u"double"}, DISP_E_UNKNOWNNAME, {kScale, -1, -1}},  // types
        {{u"Level", u"Value"}, S_OK, {kLevel, 0}},  // the get's entry comes first
        {{u"Name", u"value"}, DISP_E_UNKNOWNNAME, {kName, DISPID_UNKNOWN}},
        {{u"Fail", u"index"}, DISP_E_UNKNOWNNAME, {kFail, DISPID_UNKNOWN}},
        {{u"Nothing", u"index"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToSystemCodePage(c.names[0] + u" " + c.names[1]));
        // Gives the lookup writable text, since the rows are const.
        std::vector<std::u16string> storage = c.names;
        std::vector<LPOLESTR> names;
        // Bound by reference, so that each pointer leads into storage and not into a loop copy
        // that is gone after the step.
        for (std::u16string& n : storage) names.push_back(n.data());
        // The filler is no expected identifier, so an entry the lookup skipped fails the
        // comparison.
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names.data(),
                                         static_cast<UINT>(names.size()), ids.data()),
                  c.hr);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace lumbrix
