/*
 * Checks the conversions, comparisons, text forms and truncation helpers, mostly through tables
 * whose rows are run in one loop. Rows hold functions that build a value rather than the value
 * itself, so each run starts from fresh storage, and the row's description is printed when a check
 * fails. RaisedErrors collects the errors raised during its lifetime, so its scope decides which
 * calls a check covers.
 */
#include "core/value_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"

namespace value_conversion_test {

using namespace test_values;

struct ConversionCase {
    const char* what;
    std::function<TaggedValue()> value;
    double real;
    int32_t int32;
    int64_t int64;
    bool boolean;
    const char* error;  // raised by every conversion but the one that has none for this kind
};

TEST(ValueConversion, ByKind) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows pin how overflow differs by kind: the real 1e20 gives the indefinite value, an
    // int64 keeps its low 32 bits, and text clamps to INT32_MAX.
    const ConversionCase cases[] = {
        {"real truncates toward zero", [] { return Real(3.9); }, 3.9, 3, 3, true, ""},
        {"negative real", [] { return Real(-3.9); }, -3.9, -3, -3, false, ""},
        {"real above 0.5 is true", [] { return Real(0.6); }, 0.6, 0, 0, true, ""},
        {"real out of range is indefinite", [] { return Real(1e20); }, 1e20, INT32_MIN, INT64_MIN, true, ""},
        {"infinity", [inf] { return Real(inf); }, inf, INT32_MIN, INT64_MIN, true, ""},
        {"bool", [] { return Bool(true); }, 1.0, 1, 1, true, ""},
        {"int32", [] { return Int32(-7); }, -7.0, -7, -7, false, ""},
        {"int64 keeps its low bits as int32", [] { return Int64((int64_t{1} << 32) + 5); }, 4294967301.0, 5,
         (int64_t{1} << 32) + 5, true, ""},
        {"numeric prefix", [] { return String("12abc"); }, 12.0, 12, 12, true, ""},
        {"leading white space", [] { return String("  -4"); }, -4.0, -4, -4, false, ""},
        {"int32 text saturates", [] { return String("99999999999"); }, 99999999999.0, INT32_MAX, 99999999999, true,
         ""},
        {"null text fails quietly", [] { return Kind(VALUE_STRING); }, 0.0, 0, 0, false, ""},
    };
    for (const ConversionCase& c : cases) {
        // A new collector for each row, so that an error is reported against the row that raised
        // it. The rows here must all convert without one.
        RaisedErrors errors;
        Held v(c.value());
        EXPECT_EQ(Value_GetReal(&v.v), c.real) << c.what;
        EXPECT_EQ(Value_GetInt32(&v.v), c.int32) << c.what;
        EXPECT_EQ(Value_GetInt64(&v.v), c.int64) << c.what;
        EXPECT_EQ(Value_GetBool(&v.v), c.boolean) << c.what;
        EXPECT_TRUE(errors.All().empty()) << c.what << ": " << errors.Last();
    }
}

TEST(ValueConversion, ErrorTexts) {
    struct Case {
        const char* what;
        std::function<TaggedValue()> value;
        const char* real;
        const char* int32;
        const char* int64;
        const char* boolean;
        const char* pointer;
    };
    // An empty string means that the conversion raises nothing. The numbers 6 and 12 are the kind
    // words as printed, so renumbering the kinds changes these texts.
    const Case cases[] = {
        {"text", [] { return String("abc"); }, "unable to convert string \"abc\" to number",
         "unable to convert string \"abc\" to integer", "unable to convert string \"abc\" to int64",
         "unable to convert string \"abc\" to bool", ""},
        {"array", [] { return Row({1}); }, "REAL argument is array", "I32 argument is array", "INT64 argument is array",
         "bool argument is array", "PTR argument is array"},
        {"undefined", [] { return Undefined(); }, "REAL argument is undefined", "I32 argument is undefined",
         "I64 argument is undefined", "", "PTR argument is undefined"},
        {"unset", [] { return Kind(VALUE_UNSET); }, "REAL argument is unset", "I32 argument is unset",
         "I64 argument is unset", "bool argument is unset", "PTR argument is unset"},
        {"object", [] { return Kind(VALUE_OBJECT); }, "REAL argument incorrect type 6",
         "I32 argument incorrect type 6", "I64 argument incorrect type 6", "bool argument incorrect type 6", ""},
        {"ptr", [] { return Ptr(nullptr); }, "", "", "", "bool argument is ptr", ""},
        {"null", [] { return Kind(VALUE_NULL); }, "REAL argument incorrect type 12", "I32 argument incorrect type 12",
         "I64 argument incorrect type 12", "bool argument incorrect type 12", "PTR argument incorrect type 12"},
    };
    for (const Case& c : cases) {
        Held v(c.value());
        // Takes any of the five getters. The collector lives for one call only, so an error from
        // an earlier getter cannot pass for the result of the next.
        auto raised = [&](auto convert) {
            RaisedErrors errors;
            convert(&v.v);
            return errors.Last();
        };
        EXPECT_EQ(raised(Value_GetReal), c.real) << c.what;
        EXPECT_EQ(raised(Value_GetInt32), c.int32) << c.what;
        EXPECT_EQ(raised(Value_GetInt64), c.int64) << c.what;
        EXPECT_EQ(raised(Value_GetBool), c.boolean) << c.what;
        // Text and object expect no error here: "abc" is valid hexadecimal, and an object gives
        // its address.
        EXPECT_EQ(raised(Value_GetPointer), c.pointer) << c.what;
    }
}

TEST(ValueConversion, WhileCatchingOnlyTheFlagIsSet) {
    Held text(String("abc"));
    // Set by hand, without RaisedErrors, because the flag itself is under test. Both flags are put
    // back at the end, or later tests would run with errors being caught.
    runner::CatchingErrors = true;
    runner::ErrorRaised = false;
    // The getter still returns its fallback of 0 after the error.
    EXPECT_EQ(Value_GetReal(&text.v), 0.0);
    EXPECT_TRUE(runner::ErrorRaised);
    runner::CatchingErrors = false;
    runner::ErrorRaised = false;
}

TEST(ValueConversion, TextsToBool) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // 0.5 is false because the test is strictly above one half, and "true!" fails because words
    // must match in full while numbers need only a prefix.
    const Case cases[] = {{"TRUE", true, true},  {"false", true, false}, {"0.7", true, true},
                          {"0.5", true, false},  {"yes", false, false},  {"true!", false, false}};
    for (const Case& c : cases) {
        bool value = false;
        EXPECT_EQ(String_ToBool(c.text, &value), c.ok) << c.text;
        // On failure String_ToBool does not write the value, so there is nothing to compare.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    RaisedErrors errors;
    Held yes(String("yes"));
    // The same text through the value getter: it falls back to false and, unlike the bare parser,
    // raises an error.
    EXPECT_FALSE(Value_GetBool(&yes.v));
    EXPECT_EQ(errors.Last(), "unable to convert string \"yes\" to bool");
}

TEST(ValueConversion, PointerFromText) {
    // Text is read in base 16 without needing 0x, so "1f" is 31, while the real below is
    // truncated, 12.9 to 12.
    Held text(String("1f"));
    EXPECT_EQ(Value_GetPointer(&text.v), 0x1f);
    Held real(Real(12.9));
    EXPECT_EQ(Value_GetPointer(&real.v), 12);
}

TEST(ValueConversion, LongTextsInErrorsAreCut) {
    RaisedErrors errors;
    std::string longText(5000, 'x');
    Held v(String(longText.c_str()));
    Value_GetReal(&v.v);
    // The message would exceed 5000 characters, but only 1023 are kept.
    EXPECT_EQ(errors.Last().size(), 1023u);
    // rfind from position 0 can match only at the start, so this checks that the cut takes the end
    // of the message and keeps its beginning.
    EXPECT_EQ(errors.Last().rfind("unable to convert string \"xxx", 0), 0u);
}

// The sides are built separately for each comparison, so two rows of equal arrays are two records
// and compare as unequal.
struct CompareCase {
    const char* what;
    std::function<TaggedValue()> left;
    std::function<TaggedValue()> right;
    int32_t result;
};

int32_t Compare(const CompareCase& c, double epsilon, bool report) {
    Held l(c.left());
    Held r(c.right());
    // Goes through the public inline function, so a pair of reals is settled by Real_Compare and
    // other pairs by value_detail::Compare. A row therefore tests whichever path real callers
    // take.
    return Value_Compare(&l.v, &r.v, epsilon, report);
}

TEST(ValueCompare, ByKindPair) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int a = 0, b = 0;
    // The placement of two locals is not fixed, so they are sorted by address first; the reversed
    // ptr order could not be tested reliably otherwise.
    void* low = &a < &b ? static_cast<void*>(&a) : static_cast<void*>(&b);
    void* high = &a < &b ? static_cast<void*>(&b) : static_cast<void*>(&a);
    // These helpers wrap a plain argument in a function that builds the value later, which keeps
    // the table rows short.
    auto R = [](double x) { return [x] { return Real(x); }; };
    auto I = [](int32_t n) { return [n] { return Int32(n); }; };
    auto L = [](int64_t n) { return [n] { return Int64(n); }; };
    auto B = [](bool x) { return [x] { return Bool(x); }; };
    auto S = [](const char* t) { return [t] { return String(t); }; };
    auto P = [](void* p) { return [p] { return Ptr(p); }; };
    // Some rows depend on exact sizes: 1.0 and 1.000001 differ by 1e-6, inside the epsilon of
    // 1e-5, and 16777217 is 2^24 + 1, the first whole number a float cannot hold. A result of 1
    // may mean unequal rather than above, as for NaN, objects and nulls.
    const CompareCase cases[] = {
        {"0.1 + 0.2 equals 0.3", R(0.1 + 0.2), R(0.3), 0},
        {"within epsilon", R(1.0), R(1.000001), 0},
        {"below", R(1.0), R(2.0), -1},
        {"above", R(2.0), R(1.0), 1},
        {"NaN is unequal", R(nan), R(1.0), 1},
        {"equal infinities", R(inf), R(inf), 0},
        {"opposite infinities", R(-inf), R(inf), -1},
        {"bool and real", B(true), R(1.0), 0},
        {"int32 pair", I(1), I(2), -1},
        {"int32 and int64", I(-1), L(1), -1},
        {"int64 and int32", L(int64_t{1} << 40), I(1), 1},
        {"int32 and real in float", I(16777217), R(16777216.0), 0},
        {"real and int64 truncates", R(5.9), L(5), 0},
        {"bool and int32", B(true), I(1), 0},
        {"string pair", S("abc"), S("abd"), -1},
        {"strings compare as unsigned bytes", S("\xC3\xA9"), S("z"), 1},
        {"equal strings", S("same"), S("same"), 0},
        {"null text and empty", [] { return Kind(VALUE_STRING); }, S(""), 0},
        {"null text and text", [] { return Kind(VALUE_STRING); }, S("a"), 1},
        {"real and string, exact", R(9.999999), S("10"), -1},
        {"string and real, exact", S("10"), R(9.999999), 1},
        {"string and real, equal", S("2.5"), R(2.5), 0},
        {"int32 and string", I(12), S("12"), 0},
        {"string and int64", S("7"), L(8), -1},
        {"bool and string", B(true), S("true"), 0},
        {"same array", [] { return Row({1}); }, [] { return Row({1}); }, 1},
        {"ptr order is reversed", P(low), P(high), 1},
        {"equal ptr", P(low), P(low), 0},
        {"undefined pair", [] { return Undefined(); }, [] { return Undefined(); }, 0},
        {"real and undefined", R(0), [] { return Undefined(); }, -1},
        {"undefined and real", [] { return Undefined(); }, R(0), 1},
        {"objects never equal", [] { return Kind(VALUE_OBJECT); }, [] { return Kind(VALUE_OBJECT); }, 1},
        {"nulls never equal", [] { return Kind(VALUE_NULL); }, [] { return Kind(VALUE_NULL); }, 1},
    };
    for (const CompareCase& c : cases) {
        RaisedErrors errors;
        // The epsilon is written out instead of read from Value_Epsilon, so the rows do not depend
        // on that changeable global.
        EXPECT_EQ(Compare(c, 0.00001, true), c.result) << c.what;
        // Reporting is on, so this also shows that pairs without a comparison rule, such as two
        // objects, stay quiet.
        EXPECT_TRUE(errors.All().empty()) << c.what;
    }
}

TEST(ValueCompare, EpsilonComesFromTheCaller) {
    const CompareCase close{"", [] { return Real(1.0); }, [] { return Real(1.000001); }, 0};
    const CompareCase sum{"", [] { return Real(0.1 + 0.2); }, [] { return Real(0.3); }, 0};
    // The gap of 1e-6 is far above 1e-11, so the pair that was equal at the default epsilon is now
    // ordered.
    EXPECT_EQ(Compare(close, 1e-11, false), -1);
    // 0.1 + 0.2 misses 0.3 by about 6e-17, which is still inside the much smaller epsilon.
    EXPECT_EQ(Compare(sum, 1e-11, false), 0);
}

TEST(ValueCompare, SameArrayRecordIsEqual) {
    Held a(Row({1}));
    TaggedValue b;
    // The copy has to share the array record, since arrays compare by record and not by contents.
    Value_Copy(&b, &a.v);
    Held held(b);
    EXPECT_EQ(Value_Compare(&a.v, &b, Value_Epsilon, false), 0);
}

TEST(ValueCompare, UnparsableTextRaisesOnlyWhenReporting) {
    const CompareCase c{"", [] { return String("abc"); }, [] { return Real(1); }, 1};
    {
        // The inner block ends this collector before the reporting call, so the quiet and the
        // reporting comparison are judged apart. The result is 1 in both.
        RaisedErrors errors;
        EXPECT_EQ(Compare(c, Value_Epsilon, false), 1);
        EXPECT_TRUE(errors.All().empty());
    }
    RaisedErrors errors;
    EXPECT_EQ(Compare(c, Value_Epsilon, true), 1);
    // The wording is "to float", from String_ToReal; Value_GetReal on the same text says "to
    // number".
    EXPECT_EQ(errors.Last(), "unable to convert string \"abc\" to float");
}

TEST(ValueText, ByKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<TaggedValue()> value;
        const char* text;
    };
    // Whole reals print without decimals and others with two, but 1e20 is beyond 64 bits and gets
    // decimals although it is whole. In arrays a comma follows each row, the last one included,
    // which explains the two spaces before the closing brace.
    const Case cases[] = {
        {"whole real", [] { return Real(5); }, "5"},
        {"two decimals", [] { return Real(2.5); }, "2.50"},
        {"negative zero", [] { return Real(-0.0); }, "0"},
        {"beyond 64 bits", [] { return Real(1e20); }, "100000000000000000000.00"},
        {"NaN", [nan] { return Real(nan); }, "NaN"},
        {"int32", [] { return Int32(-3); }, "-3"},
        {"int64", [] { return Int64(int64_t{1} << 40); }, "1099511627776"},
        {"bool", [] { return Bool(true); }, "1"},
        {"string", [] { return String("txt"); }, "txt"},
        {"null text", [] { return Kind(VALUE_STRING); }, ""},
        {"undefined", [] { return Undefined(); }, "undefined"},
        {"null object", [] { return Kind(VALUE_OBJECT); }, "null"},
        {"array row", [] { return Row({1, 2, 3}); }, "{ { 1,2,3 },  }"},
        {"array without record", [] { return Kind(VALUE_ARRAY); }, "{ undefined }"},
        {"vec3 appends nothing", [] { return Kind(VALUE_VEC3); }, ""},
    };
    for (const Case& c : cases) {
        Held v(c.value());
        EXPECT_EQ(Text(&v.v), c.text) << c.what;
    }
}

TEST(ValueText, NestedAndRepeatedArrays) {
    Held outer(Undefined());
    Held inner(Row({1, 2}));
    Variable_WriteElement(&outer.v, &inner.v, 0);
    // The index packs row and column, so ARRAY_INDEX_STRIDE is row 1, column 0, and the inner
    // array now sits in both rows.
    Variable_WriteElement(&outer.v, &inner.v, ARRAY_INDEX_STRIDE);
    // The same inner array twice: expanded once, then "undefined".
    EXPECT_EQ(Text(&outer.v), "{ { { { 1,2 },  } }, { { undefined } },  }");
    // A later conversion expands it again.
    EXPECT_EQ(Text(&inner.v), "{ { 1,2 },  }");
}

TEST(ValueText, ArrayContainingItself) {
    Held a(Row({1}));
    // Cell 1 now refers to the array that holds it. Without a guard against arrays already being
    // printed, the conversion would never end.
    Variable_WriteElement(&a.v, &a.v, 1);
    EXPECT_EQ(Text(&a.v), "{ { 1,{ undefined } },  }");
    // Break the cycle so the array is freed.
    Value_InitReal(Array_ElementForWrite(&a.v, 1), 0);
}

TEST(ValueText, UnsetRaises) {
    RaisedErrors errors;
    TaggedValue unset;
    Value_InitUnset(&unset);
    // Undefined prints as a word, but unset appends nothing and raises an error.
    EXPECT_EQ(Text(&unset), "");
    EXPECT_EQ(errors.Last(), "STRING argument is unset");
}

TEST(TextBuffer, AreasStayValidUntilTheReset) {
    char* first = TextBuffer_Reserve(6);
    // Six bytes: the five letters and the NUL that the string check below relies on.
    std::memcpy(first, "first", 6);
    // Asks for 50000 bytes in all, so that if the buffer has to grow, the growth must neither move
    // nor overwrite the first area.
    for (int n = 0; n < 50; ++n) TextBuffer_Reserve(1000);
    EXPECT_STREQ(first, "first");
    TextBuffer_Reset();
    // After the reset the first area may be reused, so it is not read again. One large request
    // must succeed too, and the fill writes to its full length.
    char* again = TextBuffer_Reserve(100000);
    ASSERT_NE(again, nullptr);
    std::memset(again, 'x', 100000);
    TextBuffer_Reset();
}

TEST(RealHelpers, SortOrderAndClasses) {
    // Only the sign of the difference counts here, with no epsilon, unlike Value_Compare.
    EXPECT_EQ(Real_CompareForSort(1, 2), -1);
    EXPECT_EQ(Real_CompareForSort(2, 2), 0);
    EXPECT_EQ(Real_CompareForSort(3, 2), 1);
    EXPECT_TRUE(Real_IsNaN(std::nan("")));
    EXPECT_TRUE(Real_IsInfinite(-std::numeric_limits<double>::infinity()));
    // 1e308 is close to the largest double but still finite.
    EXPECT_FALSE(Real_IsInfinite(1e308));
}

TEST(RealHelpers, TruncationGivesTheIndefiniteValueOutsideTheRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int32_t to32;
        int64_t to64;
    };
    // The rows sit on both sides of the limits. 2147483647.9 still fits because the fraction is
    // dropped first, while 2147483648.0 does not. Near 2^63 neighbouring doubles are 1024 apart
    // below and 2048 above, hence 9223372036854774784 as the last value that fits. INT32_MIN and
    // INT64_MIN are also valid results, as for -2147483648.9, so a caller cannot tell them from
    // the indefinite value.
    const Case cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {3.99, 3, 3},
        {-3.99, -3, -3},
        {2147483647.9, INT32_MAX, 2147483647},
        {2147483648.0, INT32_MIN, 2147483648},
        {-2147483648.9, INT32_MIN, -2147483648},
        {-2147483649.0, INT32_MIN, -2147483649},
        {9223372036854774784.0, INT32_MIN, 9223372036854774784},
        {9223372036854775808.0, INT32_MIN, INT64_MIN},
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},
        {-9223372036854777856.0, INT32_MIN, INT64_MIN},
        {1e300, INT32_MIN, INT64_MIN},
        {kInf, INT32_MIN, INT64_MIN},
        {-kInf, INT32_MIN, INT64_MIN},
        {std::nan(""), INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        // Read through a volatile so the conversion runs as the program runs it, not folded by the compiler.
        volatile double x = c.x;
        // On x86-64 this runs the conversion instruction and elsewhere the range test, and both
        // must give the same table.
        EXPECT_EQ(Real_TruncateInt32(x), c.to32) << c.x;
        EXPECT_EQ(Real_TruncateInt64(x), c.to64) << c.x;
    }
}

}  // namespace value_conversion_test
