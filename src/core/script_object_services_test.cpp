#include "core/script_object_services.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/builtin_group.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/tagged_value.h"
#include "core/testing/builtin_calls.h"

namespace script_object_services_test {

double ToNumber(const char* text) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_MakeString(&v, text);
    const TaggedValue n = JS_ToNumber(&v);
    Value_Release(&v);
    EXPECT_EQ(n.kind, VALUE_REAL) << text;
    return n.real;
}

TEST(JSToNumber, WholeDecimalOrHexadecimalTexts) {
    const struct {
        const char* text;
        double expected;
    } numbers[] = {
        {"12", 12},      {" 0x1F ", 31},  {"1e3", 1000},    {"-2.5", -2.5}, {"+7", 7},         {".5", 0.5},
        {"5.", 5},       {"\t3\n", 3},    {"-0X10", -16},   {"2E-2", 0.02}, {"00012", 12},     {"0xff", 255},
    };
    for (const auto& c : numbers) EXPECT_EQ(ToNumber(c.text), c.expected) << c.text;
}

// A literal past the largest double reads as an infinity of its sign, one below the smallest as 0.
TEST(JSToNumber, LiteralsBeyondADoubleReadAsInfinityOrZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double expected;
    } numbers[] = {
        {"1e999", inf},          {"-1e999", -inf},       {"0.0001e313", inf}, {"1e-999", 0},
        {"12345e-330", 0},       {"1000e306", inf},      {"0.00e999", 0},     {"1e99999999999999999999", inf},
        {"1e-99999999999999999999", 0},
    };
    for (const auto& c : numbers) EXPECT_EQ(ToNumber(c.text), c.expected) << c.text;
    std::string longDigits = "1" + std::string(400, '0');
    EXPECT_EQ(ToNumber(longDigits.c_str()), inf);
    EXPECT_EQ(ToNumber(("0." + std::string(400, '0') + "1").c_str()), 0);
    core_testing::Result r = core_testing::Call("abs", {"1e999"});
    EXPECT_EQ(r.v.real, inf) << "a text argument that starts with a digit";
}

TEST(JSToNumber, AnythingElseIsTheFailureNaN) {
    for (const char* text : {"12abc", "", "--1", "   ", "0x", "1e", "e3", ".", "1 2", "Infinity", "0b11", "+-3",
                             "0x1G", "-", "1e+", "١٢"}) {
        const double n = ToNumber(text);
        EXPECT_TRUE(std::isnan(n)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(n), kJSConversionNaNBits) << text;
    }
}

// A struct whose "toString" or "dispose" is a built-in bound as a method value: the call gives the built-in no
// arguments and the struct as self.
class BuiltinMethod {
public:
    explicit BuiltinMethod(const char* builtin) {
        int32_t index = -1;
        const char* name = nullptr;
        int32_t argumentCount = 0;
        Value_MakeMethod(&method);
        EXPECT_TRUE(Function_Find(builtin, index) &&
                    Function_Get(index, name, static_cast<CScriptRef*>(method.obj)->nativeRoutine, argumentCount))
            << builtin;
        Value_MakeObject(&object);
    }
    BuiltinMethod(const BuiltinMethod&) = delete;
    BuiltinMethod& operator=(const BuiltinMethod&) = delete;
    ~BuiltinMethod() {
        Value_Release(&object);
        Value_Release(&method);
    }

    TaggedValue method;
    TaggedValue object;
};

// Built-ins that read their arguments, or act on their caller as an instance: each runs with the arguments it
// declares (undefined) and a struct caller that is no instance, from string() and from a direct call alike.
TEST(JSCallIfFunction, ABuiltinBoundAsAMethodGetsTheArgumentsItDeclaresAndNoInstance) {
    const struct {
        const char* builtin;
        const char* text;  // what string() of the struct gives
    } cases[] = {
        {"typeof", "undefined"},  // argument 0
        {"string", "undefined"},  // argument 0
        {"place_snapped", ""},    // self as an instance, and two arguments
        {"distance_to_point", ""},
    };
    core_testing::RegisterOnce("typeof", Function_Math_Register);
    core_testing::RegisterOnce("place_snapped", Function_Game_Register);
    for (const auto& c : cases) {
        BuiltinMethod bound(c.builtin);
        ZARaziduRira_SetMemberValue(bound.object.obj, "toString", &bound.method, 0);
        const core_testing::Result text = core_testing::Call("string", {bound.object});
        ASSERT_EQ(text.v.kind, VALUE_STRING) << c.builtin;
        EXPECT_STREQ(Value_GetStringText(&text.v), c.text) << c.builtin;

        TaggedValue result;
        Value_InitUndefined(&result);
        JS_CallIfFunction(bound.object.obj, bound.object.obj, &result, &bound.method, 0, nullptr);
        Value_Release(&result);
    }
}

}  // namespace script_object_services_test
