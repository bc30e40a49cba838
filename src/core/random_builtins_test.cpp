/*
 * Calls the random built-ins by name and compares them with the directly callable computations.
 * All tests advance the same generator, so a test that compares sequences seeds it again right
 * before each run. The number of draws is measured indirectly, by checking which word the
 * generator yields next. Ranges are sampled by repetition, with the outcomes gathered in sets.
 */
#include "core/random_builtins.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/random.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/test_values.h"

namespace tv = test_values;

namespace random_builtins_test {

using namespace core_testing;

// The generator's next word after seeding and skipping n draws.
uint32_t WordAfter(int32_t seed, int n) {
    // Changes the shared generator, so the caller has to seed again before the call it wants to
    // measure.
    Random_SetSeed(seed);
    for (int k = 0; k < n; ++k) Random_Next();
    return Random_Next();
}

// Each built-in consumes a fixed number of draws, whatever its arguments.
TEST(RandomBuiltins, DrawsConsumed) {
    const struct {
        const char* name;
        std::vector<Arg> args;
        int draws;
    } cases[] = {
        {"random", {0.0}, 1},          {"random", {10.0}, 1},          {"random_range", {2.0, 2.0}, 1},
        {"random_range", {5.0, 1.0}, 1}, {"irandom", {0.0}, 2},         {"irandom", {-3.0}, 2},
        {"irandom_range", {5.0, 2.0}, 2}, {"choose", {"a", "b", 3.0}, 1}, {"choose", {}, 0},
        {"random_get_seed", {}, 0},
    };
    for (const auto& c : cases) {
        const uint32_t expected = WordAfter(99, c.draws);
        Random_SetSeed(99);
        std::vector<TaggedValue*> pointers;
        // The pointers lead into the case table, which outlives the call; the cast is needed
        // because the call takes non-const values.
        for (const Arg& arg : c.args) pointers.push_back(const_cast<TaggedValue*>(&arg.v));
        CallValues(c.name, pointers);
        // With one draw expected, the next word has to be the second of seed 99; a draw too many
        // or too few would yield another word.
        EXPECT_EQ(Random_Next(), expected) << c.name << " with " << c.args.size() << " arguments";
    }
}

TEST(RandomBuiltins, Ranges) {
    Random_SetSeed(7);
    // Ranges of zero width have one possible result, whatever word is drawn.
    EXPECT_EQ(Real("random", {0.0}), 0.0);
    EXPECT_EQ(Real("random_range", {3.5, 3.5}), 3.5);
    EXPECT_EQ(Real("irandom", {0.0}), 0.0);
    std::set<double> negative, span;
    // Enough rounds for each of the four whole numbers to turn up, and the seed above makes the
    // outcome repeatable.
    for (int k = 0; k < 400; ++k) {
        const double r = Real("random", {-5.0});
        EXPECT_TRUE(r > -5.0 && r <= 0.0) << r;
        const double between = Real("random_range", {4.0, 2.0});
        EXPECT_TRUE(between >= 2.0 && between < 4.0) << between;
        negative.insert(Real("irandom", {-3.0}));
        span.insert(Real("irandom_range", {5.0, 2.0}));
    }
    // Both ends have to appear, since the whole-number ranges are inclusive.
    EXPECT_EQ(negative, (std::set<double>{-3, -2, -1, 0}));
    EXPECT_EQ(span, (std::set<double>{2, 3, 4, 5}));
    // Reals are truncated to whole numbers.
    for (int k = 0; k < 50; ++k) {
        // 1.9 counts as 1, so 2 must not come up.
        const double r = Real("irandom", {1.9});
        EXPECT_TRUE(r == 0.0 || r == 1.0) << r;
    }
    // The widest spans do not overflow.
    const double huge = Real("irandom_range", {-9.2e18, 9.2e18});
    // The bounds lie 1.84e19 apart, about twice what int64_t can hold.
    EXPECT_TRUE(huge >= -9.2e18 && huge <= 9.2e18);
    // The bound rounds to 2^63 as a double, and that modulus leaves a 63-bit draw unchanged and
    // not negative.
    EXPECT_GE(Math_IRandomInt64(INT64_MAX), 0.0);
}

TEST(RandomBuiltins, ChooseReturnsACopyOfAnArgument) {
    EXPECT_EQ(Real("choose", {}), 0.0);
    Result one = Call("choose", {"only"});
    // The temporary argument is gone by now, so the result must keep the text alive by itself.
    EXPECT_STREQ(Value_GetStringText(&one.v), "only");
    std::set<std::string> seen;
    for (int k = 0; k < 100; ++k) {
        Result r = Call("choose", {"a", "b", "c"});
        seen.insert(Value_GetStringText(&r.v));
    }
    // With three equally likely values, missing one in 100 rounds has a chance below one in 10^16.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(RandomBuiltins, SeedsReplayTheSameSequence) {
    // Mixes built-ins and direct calls on purpose: they share one generator, so an extra draw in
    // one would shift the values after it.
    const auto run = [] {
        std::vector<double> out;
        Call("random_set_seed", {1234.0});
        out.push_back(Real("random", {100.0}));
        out.push_back(Real("irandom", {50.0}));
        out.push_back(Real("random_range", {-1.0, 1.0}));
        out.push_back(Real("irandom_range", {10.0, 20.0}));
        out.push_back(Real("choose", {1.0, 2.0, 3.0, 4.0}));
        out.push_back(Math_Random(1.0));
        out.push_back(Math_IRandomInt64(9));
        out.push_back(Math_Int64Span(-4, 4));
        out.push_back(Math_RandomRange(0, 1));
        return out;
    };
    EXPECT_EQ(run(), run());
    // Drawing does not alter the stored seed.
    EXPECT_EQ(Real("random_get_seed"), 1234.0);
    Call("random_set_seed", {4294967295.0});
    EXPECT_EQ(Real("random_get_seed"), 4294967295.0);
}

TEST(RandomBuiltins, FastPathsDrawLikeTheBuiltins) {
    Random_SetSeed(5);
    const double builtin = Real("irandom", {1000.0});
    Random_SetSeed(5);
    EXPECT_EQ(Math_IRandomInt64(1000), builtin);

    Random_SetSeed(5);
    const double ranged = Real("irandom_range", {-10.0, 10.0});
    Random_SetSeed(5);
    // The bounds are swapped against the built-in's call, so this also checks that their order
    // does not matter.
    EXPECT_EQ(Math_Int64Span(10, -10), ranged);

    Random_SetSeed(5);
    Result chosen = Call("choose", {"x", "y", "z"});
    TaggedValue values[] = {tv::String("x"), tv::String("y"), tv::String("z")};
    // Math_Choose releases its result first, so it needs an initialised value to start from.
    TaggedValue fast = tv::Undefined();
    Random_SetSeed(5);
    Math_Choose(&fast, 3, values);
    EXPECT_STREQ(Value_GetStringText(&fast), Value_GetStringText(&chosen.v));
    // The chosen copy is released separately from the three source values.
    Value_Release(&fast);
    for (TaggedValue& v : values) Value_Release(&v);

    for (int k = 0; k < 100; ++k) {
        const int64_t r = Random_Int64Below(-7);
        // -7 itself is excluded, unlike in irandom.
        EXPECT_TRUE(r > -7 && r <= 0) << r;
    }
}

TEST(RandomBuiltins, RandomizeSeedsFromTheClock) {
    const double seed = Real("randomize");
    // The seed is reported as unsigned, so it cannot be negative.
    EXPECT_GE(seed, 0.0);
    EXPECT_EQ(Real("random_get_seed"), seed);
    const double again = Real("randomise");
    EXPECT_EQ(Real("random_get_seed"), again);
}

}  // namespace random_builtins_test
