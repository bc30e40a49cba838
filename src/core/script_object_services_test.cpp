#include "core/script_object_services.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/tagged_value.h"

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

TEST(JSToNumber, AnythingElseIsTheFailureNaN) {
    for (const char* text : {"12abc", "", "--1", "   ", "0x", "1e", "e3", ".", "1 2", "Infinity", "0b11", "+-3",
                             "0x1G", "-", "1e+", "١٢"}) {
        const double n = ToNumber(text);
        EXPECT_TRUE(std::isnan(n)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(n), kJSConversionNaNBits) << text;
    }
}

}  // namespace script_object_services_test
