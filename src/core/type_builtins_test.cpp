/*
 * Calls the type built-ins by their script names and checks the kind of the result as well as its
 * value. Plain C++ literals serve as arguments where they can, and hand-built tagged values cover
 * kinds that literals don't reach, such as int32, int64 and undefined. The NaN and infinity probes
 * also depend on the runner's global error flags, so those are checked after the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"

namespace tv = test_values;

namespace type_builtins_test {

using namespace core_testing;

// Each kind test against a value of every kind: true for exactly its own kind, and always a real.
TEST(TypeBuiltins, KindTestsMatchTheWholeKindWord) {
    // Eleven tests run against twelve kinds. VALUE_NULL has no test of its own here, so every one
    // of them must answer 0.0 for it.
    const struct {
        const char* name;
        uint32_t kind;
    } tests[] = {
        {"is_real", VALUE_REAL},       {"is_string", VALUE_STRING}, {"is_array", VALUE_ARRAY},
        {"is_ptr", VALUE_PTR},         {"is_vec3", VALUE_VEC3},     {"is_undefined", VALUE_UNDEFINED},
        {"is_int32", VALUE_INT32},     {"is_vec4", VALUE_VEC4},     {"is_matrix", VALUE_VEC44},
        {"is_int64", VALUE_INT64},     {"is_bool", VALUE_BOOL},
    };
    for (const auto& test : tests) {
        for (uint32_t kind : {VALUE_REAL, VALUE_STRING, VALUE_ARRAY, VALUE_PTR, VALUE_VEC3, VALUE_UNDEFINED,
                              VALUE_INT32, VALUE_VEC4, VALUE_VEC44, VALUE_INT64, VALUE_NULL, VALUE_BOOL}) {
            TaggedValue v = tv::Kind(kind);  // null payloads: nothing to release
            Result r = CallValues(test.name, {&v});
            ASSERT_EQ(r.v.kind, VALUE_REAL) << test.name;
            EXPECT_EQ(r.v.real, kind == test.kind ? 1.0 : 0.0) << test.name << " of kind " << kind;
        }
    }
    // Flag bits above the kind's 24 bits make a different kind word.
    TaggedValue flagged = tv::Kind(VALUE_REAL | 0x1000000);
    // 0x1000000 is bit 24, the first above the low 24. A comparison that masked the kind would
    // answer 1.0 here.
    EXPECT_EQ(CallValues("is_real", {&flagged}).v.real, 0.0);
}

TEST(TypeBuiltins, NanAndInfinityProbesRaiseNothing) {
    RaisedErrors errors;
    EXPECT_EQ(Real("is_nan", {std::nan("")}), 1.0);
    EXPECT_EQ(Real("is_nan", {1.5}), 0.0);
    EXPECT_EQ(Real("is_infinity", {-INFINITY}), 1.0);
    // 1e308 is close to the largest double but still finite.
    EXPECT_EQ(Real("is_infinity", {1e308}), 0.0);

    // Starts from a known value, so the check at the end shows that the failed conversions left it
    // alone.
    runner::ErrorRaised = false;
    EXPECT_EQ(Real("is_nan", {"abc"}), 0.0);
    EXPECT_EQ(Real("is_infinity", {"abc"}), 0.0);
    TaggedValue undefined = tv::Undefined();
    // Undefined takes the same quiet path as the text "abc" and counts as 0.
    EXPECT_EQ(CallValues("is_nan", {&undefined}).v.real, 0.0);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_FALSE(runner::CatchingErrors);  // both flags as they were
    EXPECT_FALSE(runner::ErrorRaised);
}

TEST(TypeBuiltins, TypeofNamesTheKind) {
    EXPECT_EQ(Text("typeof", {2.0}), "number");
    EXPECT_EQ(Text("typeof", {"x"}), "string");
    TaggedValue i = tv::Int64(3);
    Result r = CallValues("typeof", {&i});
    EXPECT_STREQ(Value_GetStringText(&r.v), "int64");
}

TEST(TypeBuiltins, Conversions) {
    EXPECT_EQ(Real("real", {"12.5"}), 12.5);
    TaggedValue i32 = tv::Int32(-7);
    Result fromInt = CallValues("real", {&i32});
    EXPECT_EQ(fromInt.v.kind, VALUE_REAL);
    EXPECT_EQ(fromInt.v.real, -7.0);

    // 0.7 separates a real truth test from truncation to an integer, which would give false. A
    // bool keeps its value in the real field, hence 1.0 below.
    Result b = Call("bool", {0.7});
    EXPECT_EQ(b.v.kind, VALUE_BOOL);
    EXPECT_EQ(b.v.real, 1.0);
    Result i = Call("int64", {"42"});
    EXPECT_EQ(i.v.kind, VALUE_INT64);
    EXPECT_EQ(i.v.i64, 42);
    Result p = Call("ptr", {4096.0});
    EXPECT_EQ(p.v.kind, VALUE_PTR);
    EXPECT_EQ(reinterpret_cast<intptr_t>(p.v.ptr), 4096);

    // Whole reals print without decimals, others with two, so 2.5 becomes "2.50".
    EXPECT_EQ(Text("string", {3.0}), "3");
    EXPECT_EQ(Text("string", {2.5}), "2.50");
    EXPECT_EQ(Text("string", {"as is"}), "as is");
}

TEST(TypeBuiltins, RealOfATextThatIsNoNumberRaisesTheConversionError) {
    RaisedErrors errors;
    // The text that is_nan accepts quietly must raise an error here, because real converts without
    // setting CatchingErrors.
    Real("real", {"abc"});
    ASSERT_FALSE(errors.All().empty());
    EXPECT_NE(errors.Last().find("unable to convert string \"abc\""), std::string::npos) << errors.Last();
}

}  // namespace type_builtins_test
