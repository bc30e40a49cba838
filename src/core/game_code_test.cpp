// The language's whole division as compiled code writes it.
#include "core/game_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/testing/raised_errors.h"

namespace game_code_test {

using kzl::Value;

TEST(GameCodeDiv, TruncatesBothOperandsAndTheQuotientTowardZero) {
    constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
    const struct {
        Value a, b;
        int64_t quotient;
    } cases[] = {
        {7, 2, 3},     {-7, 2, -3},   {7.9, 2.9, 3},           {-0.5, 1, 0},
        {1024, 32, 32}, {-33, 32, -1}, {Value::Int64(kSmallest), -1, kSmallest},
    };
    RaisedErrors errors;
    for (const auto& c : cases) {
        const Value q = kzl::Div(c.a, c.b);
        EXPECT_EQ(q.Raw()->kind, VALUE_INT64);
        EXPECT_EQ(q.Int64(), c.quotient) << c.a.Real() << " div " << c.b.Real();
    }
    EXPECT_TRUE(errors.All().empty());
    // A divisor that truncates to 0 raises the error and gives 0.
    EXPECT_EQ(kzl::Div(5, 0.5).Int64(), 0);
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_EQ(errors.All().front(), "Divide by zero");
}

}  // namespace game_code_test
