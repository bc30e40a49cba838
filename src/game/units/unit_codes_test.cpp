/*
 * Checks WholeDiv against a table of operand pairs, including the divisors 0 and -1 that a plain
 * 64-bit division cannot always take.
 */
#include "game/units/unit_codes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace unit_codes_test {

using kzl::Value;

TEST(UnitCodes, WholeDivDropsFractionsTowardZeroAndNeverTraps) {
    const struct {
        Value a, b;
        int64_t quotient;
    } cases[] = {
        {7, 2, 3},
        {-7, 2, -3},
        {7.9, 2.5, 3},  // each fraction goes first
        {9, -1, -9},
        {7, 0, 0},
        {7, 0.5, 0},  // a divisor that truncates to 0
        {Value::Int64(INT64_MIN), -1, INT64_MIN},
        {Value::Int64(INT64_MIN), 1, INT64_MIN},
        {Value::Int64(INT64_MAX), -1, -INT64_MAX},
    };
    // Truncating before dividing shows in 7 by 0.5: the divisor becomes 0 and the answer is 0, not
    // 14.
    for (const auto& c : cases) {
        EXPECT_EQ(unit::WholeDiv(c.a, c.b).Int64(), c.quotient) << c.a.Int64() << " div " << c.b.Int64();
    }
}

}  // namespace unit_codes_test
