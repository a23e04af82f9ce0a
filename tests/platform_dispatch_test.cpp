// Variant coercion and the table-driven Invoke: argument order and conversion, outputs,
// return values, and the errors for wrong counts, types, kinds and named arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lumbrix/platform.h"
#include "platform/dispatch_table.h"
#include "platform/error_reporting.h"

namespace lumbrix {
namespace {

constexpr GUID kTesterIid = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 7}};
constexpr GUID kTesterClsid = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 8}};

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
    return Make(VT_BOOL, &tagVARIANT::boolVal, v ? VARIANT_TRUE : VARIANT_FALSE);
}
// Owns its string: the caller clears it.
VARIANT Str(std::u16string_view v) {
    return Make(VT_BSTR, &tagVARIANT::bstrVal, AllocBstr(v));
}
VARIANT Ref(VARTYPE type, void* target) {
    return Make(static_cast<VARTYPE>(type | VT_BYREF), &tagVARIANT::byref, target);
}

// An object with a member of every shape the table supports.
class Tester {
  public:
    HRESULT get_Level(int32_t* value) {
        *value = level;
        return S_OK;
    }
    HRESULT put_Level(int32_t value) {
        if (value < 0) return ReportError(kTesterIid, kTesterClsid, u"Level must not be negative");
        level = value;
        return S_OK;
    }
    HRESULT get_Name(BSTR* value) {
        *value = AllocBstr(name);
        return S_OK;
    }
    HRESULT put_Name(BSTR value) {
        name = BstrView(value);
        return S_OK;
    }
    HRESULT get_Ratio(double* value) {
        *value = 0.25;
        return S_OK;
    }
    HRESULT Scale(int32_t index, double factor, BSTR label, int32_t* count, double* area,
                  BSTR* text) {
        seenIndex = index;
        seenFactor = factor;
        seenLabel = BstrView(label);
        *count = index * 2;
        *area = factor * 10;
        *text = AllocBstr(u"scaled " + seenLabel);
        return S_FALSE;
    }
    HRESULT Fail() { return E_OUTOFMEMORY; }

    int32_t level = 3;
    std::u16string name = u"first";
    int32_t seenIndex = 0;
    double seenFactor = 0;
    std::u16string seenLabel;
};

enum TesterDispid : DISPID { kLevel = 1, kName = 2, kScale = 3, kRatio = 4, kFail = 5 };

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
    ASSERT_EQ(scale.ParamCount, 6);
    const VARTYPE expected[] = {
        VT_I4, VT_R8, VT_BSTR, VT_I4 | VT_BYREF, VT_R8 | VT_BYREF, VT_BSTR | VT_BYREF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scale.Params[i], expected[i]) << i;
}

TEST(VariantChangeTypeTest, ConvertsTheInterfaceTypes) {
    struct Case {
        VARIANT source;
        VARTYPE target;
        HRESULT hr;
        double number;        // expected I4 or R8 value
        std::u16string text;  // expected BSTR value
    };
    Case cases[] = {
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
        {Bool(false), VT_BSTR, S_OK, 0, u"False"},
        {Str(u"x\u00e9"), VT_BSTR, S_OK, 0, u"x\u00e9"},
    };
    for (Case& c : cases) {
        VARIANT result;
        VariantInit(&result);
        const HRESULT hr = VariantChangeType(&result, &c.source, 0, c.target);
        EXPECT_EQ(hr, c.hr) << "source type " << c.source.vt << " number " << c.number;
        if (SUCCEEDED(hr)) {
            ASSERT_EQ(result.vt, c.target);
            if (c.target == VT_I4) {
                EXPECT_EQ(result.lVal, c.number);
            } else if (c.target == VT_R8) {
                EXPECT_EQ(result.dblVal, c.number);
            } else {
                EXPECT_EQ(BstrView(result.bstrVal), c.text);
            }
        } else {
            EXPECT_EQ(result.vt, VT_EMPTY);  // a failed conversion leaves the target alone
        }
        VariantClear(&result);
        VariantClear(&c.source);
    }
}

TEST(VariantChangeTypeTest, ReadsThroughReferencesAndConvertsInPlace) {
    int32_t target = 9;
    VARIANT byRef = Ref(VT_I4, &target);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(VariantChangeType(&result, &byRef, 0, VT_R8), S_OK);
    EXPECT_EQ(result.dblVal, 9.0);
    VARIANT inner = R8(1.75);
    VARIANT variantRef = Ref(VT_VARIANT, &inner);
    ASSERT_EQ(VariantChangeType(&result, &variantRef, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(result.bstrVal), u"1.75");
    ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_R8), S_OK);  // frees the old string
    EXPECT_EQ(result.dblVal, 1.75);
    EXPECT_EQ(VariantChangeType(&result, &inner, 0, VT_DISPATCH), DISP_E_BADVARTYPE);
}

class InvokeTest : public ::testing::Test {
  protected:
    void SetUp() override { SetErrorInfo(0, nullptr); }

    HRESULT Call(DISPID id, WORD flags, std::initializer_list<VARIANT> reversedArgs,
                 VARIANT* result = nullptr, bool propertyPut = false) {
        for (VARIANT& v : args) VariantClear(&v);
        args.assign(reversedArgs.begin(), reversedArgs.end());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {args.data(), propertyPut ? &named : nullptr,
                             static_cast<UINT>(args.size()), propertyPut ? 1u : 0u};
        FreeException();
        argError = 99;
        return InvokeFromTable(kTesterMembers, &tester, id, IID_NULL, flags, &params, result,
                               &exception, &argError);
    }
    void TearDown() override {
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
        std::memset(&exception, 0, sizeof exception);
    }

    Tester tester;
    std::vector<VARIANT> args;
    EXCEPINFO exception{};
    UINT argError = 0;
};

TEST_F(InvokeTest, MethodReceivesArgumentsInDeclarationOrderAndFillsOutputs) {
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
    int32_t byRefIndex = 5;
    const HRESULT hr =
        Call(kScale, DISPATCH_METHOD,
             {Ref(VT_VARIANT, &text), Ref(VT_VARIANT, &area), Ref(VT_VARIANT, &count), I4(77),
              Str(u"0.5"), Ref(VT_I4, &byRefIndex)});
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(tester.seenIndex, 5);
    EXPECT_EQ(tester.seenFactor, 0.5);
    EXPECT_EQ(tester.seenLabel, u"77");
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 10);
    EXPECT_EQ(area.vt, VT_R8);
    EXPECT_EQ(area.dblVal, 5.0);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(BstrView(text.bstrVal), u"scaled 77");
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
    EXPECT_EQ(argError, 5u);
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_R8, &area), Ref(VT_I4, &count), Str(u"x"), R8(1),
                    R8(1e12)}),
              DISP_E_OVERFLOW);
    EXPECT_EQ(argError, 5u);
    // An output given by value, or as a reference of another type, cannot take its result.
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_R8, &area), I4(0), Str(u"x"), R8(1), I4(1)}),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 2u);
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD,
                   {Ref(VT_BSTR, &text), Ref(VT_I4, &count), Ref(VT_I4, &count), Str(u"x"), R8(1),
                    I4(1)}),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 1u);
    EXPECT_EQ(tester.seenIndex, 0);  // the member was never called
    EXPECT_EQ(text, nullptr);
}

TEST_F(InvokeTest, WrongCountsKindsAndIdentifiersAreRefused) {
    EXPECT_EQ(Call(kScale, DISPATCH_METHOD, {I4(1), I4(2)}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(kFail, DISPATCH_METHOD, {I4(1)}), DISP_E_BADPARAMCOUNT);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {I4(1)}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(kRatio, DISPATCH_PROPERTYPUT, {R8(1)}, nullptr, true), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(kScale, DISPATCH_PROPERTYGET, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(99, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kFail, kTesterIid, DISPATCH_METHOD, &none,
                              nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(InvokeTest, PropertyPutNeedsTheOneNamedPutArgument) {
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT, {I4(8)}), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(tester.level, 3);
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
        std::vector<DISPID> named;  // the positions of rgvarg[0], rgvarg[1], ...
        UINT positional;            // then the first parameters, the last of them first
        HRESULT hr;
        UINT argError;
        DISPID unconvertible = -1;  // the position given a text that is no number
    };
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
        tester = Tester();
        int32_t count = -1;
        double area = -1;
        BSTR text = nullptr;
        std::vector<DISPID> positions = c.named;
        for (UINT i = c.positional; i > 0; --i) positions.push_back(static_cast<DISPID>(i - 1));
        for (VARIANT& v : args) VariantClear(&v);
        args.clear();
        for (DISPID position : positions) {
            args.push_back(position == c.unconvertible && position >= 0
                               ? Str(u"seven")
                               : ScaleArgument(position, &count, &area, &text));
        }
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
    DISPID named[] = {0, 1};
    VARIANT one = I4(1);
    DISPPARAMS moreNamedThanArguments = {&one, named, 1, 2};
    EXPECT_EQ(InvokeFromTable(kTesterMembers, &tester, kScale, IID_NULL, DISPATCH_METHOD,
                              &moreNamedThanArguments, nullptr, nullptr, nullptr),
              E_INVALIDARG);
}

TEST_F(InvokeTest, PutByReferenceFindsNoMember) {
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
    VARIANT result = Str(u"replaced");  // an old result is cleared, not leaked
    ASSERT_EQ(Call(kLevel, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 3);
    ASSERT_EQ(Call(kName, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(BstrView(result.bstrVal), u"first");
    VariantClear(&result);
    ASSERT_EQ(Call(kRatio, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 0.25);
    EXPECT_EQ(Call(kName, DISPATCH_PROPERTYGET, {}, nullptr), S_OK);  // string freed inside
}

TEST_F(InvokeTest, FailingMemberReportsItsErrorInformation) {
    EXPECT_EQ(Call(kLevel, DISPATCH_PROPERTYPUT, {I4(-1)}, nullptr, true), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, DISP_E_EXCEPTION);
    EXPECT_EQ(BstrView(exception.bstrDescription), u"Level must not be negative");
    EXPECT_EQ(BstrView(exception.bstrSource), u"");  // the class is not registered
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);  // taken into the record
}

TEST_F(InvokeTest, EarlierErrorInformationIsNotReportedForALaterFailure) {
    ReportError(kTesterIid, kTesterClsid, u"stale");
    EXPECT_EQ(Call(kFail, DISPATCH_METHOD, {}), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_OUTOFMEMORY);
    EXPECT_EQ(exception.bstrDescription, nullptr);
}

TEST(GetIDsOfNamesTest, NamesCompareWithoutCaseAndUnknownNamesAreMarked) {
    OLECHAR scale[] = u"sCALE";
    OLECHAR level[] = u"Level";
    OLECHAR missing[] = u"Nothing";
    LPOLESTR names[] = {scale, missing};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 1, ids), S_OK);
    EXPECT_EQ(ids[0], kScale);
    names[0] = level;
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 2, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kLevel);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    names[0] = missing;
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names, 1, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, kTesterIid, names, 1, ids),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(GetIDsOfNamesTest, ParameterNamesAnswerTheirPositions) {
    struct Case {
        std::vector<std::u16string> names;
        HRESULT hr;
        std::vector<DISPID> ids;
    };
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
        std::vector<std::u16string> storage = c.names;
        std::vector<LPOLESTR> names;
        for (std::u16string& n : storage) names.push_back(n.data());
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(GetIDsOfNamesFromTable(kTesterMembers, IID_NULL, names.data(),
                                         static_cast<UINT>(names.size()), ids.data()),
                  c.hr);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace lumbrix
