/*
 * Runs the random scripts from known seeds and checks what they return and how many generator
 * outputs they consume. Exact results are expected only where chance has no say; elsewhere a loop
 * over seeds checks ranges, sums or membership. The tests share process-wide state: the generator,
 * which a test seeds before a run whose draws matter, the comparison tolerance Value_Epsilon and
 * the ArrayIndexError flag. A change in the number of draws would shift later results in a seeded
 * run, so the counts are tested as strictly as the values.
 */
#include "game/utility/random_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/random.h"
#include "core/random_builtins.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace random_helpers_test {

using game_testing::Array;
using game_testing::List;
using game_testing::Numbers;
using kzl::Value;

class RandomHelpers : public game_testing::GameCodeTest {
protected:
    void TearDown() override {
        // One test raises this global tolerance to 1. Putting it back here, even after a failed
        // expectation, keeps later tests from comparing numbers with that tolerance.
        Value_Epsilon = 0.00001;
        GameCodeTest::TearDown();
    }

    // How many generator outputs run takes from the seeded generator: the output that follows it is found in
    // the raw sequence from the same seed.
    static int Draws(int32_t seed, const std::function<void()>& run) {
        // The output after the run marks where the run stopped. If run took two outputs, next is
        // the third of the sequence, and the recount from the same seed meets it at n = 2, after
        // two others.
        Random_SetSeed(seed);
        run();
        const uint32_t next = Random_Next();
        Random_SetSeed(seed);
        for (int n = 0; n < 10000; ++n) {
            if (Random_Next() == next) return n;
        }
        // No match within 10000 outputs gives -1, which no expected count equals, so a runaway
        // script fails the test instead of hanging it.
        return -1;
    }
};

// The counts are generator outputs, not calls of a random function: IR takes two for one number.
// Empty input and a zero share must take none, while shuffling a single element still takes four
// although its order cannot change.
TEST_F(RandomHelpers, EachScriptTakesItsFixedNumberOfDraws) {
    const Value list = List({1, 2, 3});
    const Value empty = List({});
    const struct {
        const char* call;
        std::function<void()> run;
        int draws;
    } cases[] = {
        {"IR", [&] { Run(kzl_Script_IR, 0, 10); }, 2},
        {"IRDEV", [&] { Run(kzl_Script_IRDEV, 100, 10); }, 2},
        {"IRSKW", [&] { Run(kzl_Script_IRSKW, 10, 20, 50); }, 1},
        {"Chance", [&] { Run(kzl_Script_Chance, 50); }, 1},
        {"ArrayShuffle of one", [&] { Run(kzl_Script_ArrayShuffle, Array({7})); }, 4},
        {"ArrayShuffle of none", [&] { Run(kzl_Script_ArrayShuffle, 0); }, 0},
        {"GetDistributedArr(1, 50, 65, 10)", [&] { Run(kzl_Script_GetDistributedArr, 1, 50, 65, 10); }, 20},
        {"GetDistributedArr(4, 0, 65, 10)", [&] { Run(kzl_Script_GetDistributedArr, 4, 0, 65, 10); }, 0},
        {"GetRandomListItem", [&] { Run(kzl_Script_GetRandomListItem, list); }, 2},
        {"GetRandomListItem of an empty list", [&] { Run(kzl_Script_GetRandomListItem, empty); }, 0},
        {"GetSemiRandomListItem by seed", [&] { Run(kzl_Script_GetSemiRandomListItem, list, 7); }, 0},
        {"GetSemiRandomNumber", [&] { Run(kzl_Script_GetSemiRandomNumber, 10); }, 0},
    };
    // The lambdas capture the two lists by reference, so they must run while this test's locals
    // live. The call text names the failing case.
    for (const auto& c : cases) EXPECT_EQ(Draws(1234, c.run), c.draws) << c.call;
}

TEST_F(RandomHelpers, ResultsStayInTheirRanges) {
    for (int32_t seed = 0; seed < 50; ++seed) {
        Random_SetSeed(seed);
        EXPECT_EQ(Run(kzl_Script_IR, 3, 3).Real(), 3);
        // Reversed bounds are not swapped: IR(10, 5) spreads the distance of 5 upwards from the
        // first bound and gives 10 to 15, not 5 to 10.
        const double reversed = Run(kzl_Script_IR, 10, 5).Real();
        EXPECT_TRUE(reversed >= 10 && reversed <= 15 && reversed == std::floor(reversed)) << reversed;
        // The offset is whole but the low bound keeps its fraction: from 0.5 to 3 there is room
        // for offsets 0, 1 and 2, hence 0.5, 1.5 and 2.5.
        const double fraction = Run(kzl_Script_IR, 0.5, 3).Real();
        EXPECT_TRUE(fraction == 0.5 || fraction == 1.5 || fraction == 2.5) << fraction;
        const double deviated = Run(kzl_Script_IRDEV, 100, 10).Real();
        EXPECT_TRUE(deviated >= 90 && deviated <= 110 && deviated == std::floor(deviated)) << deviated;
        // A deviation of 250 percent acts like one of 100: the result stays between 0 and twice
        // the value.
        const double wide = Run(kzl_Script_IRDEV, 100, 250).Real();
        EXPECT_TRUE(wide >= 0 && wide <= 200) << wide;
        // The expected ranges fit a skew that narrows the range towards one end. At 25 the width
        // is 25/50 of 10, giving 10 to 15; at 75 it is (75 - 50)/50 of 10 below the top, giving 15
        // to 20.
        const double lower = Run(kzl_Script_IRSKW, 10, 20, 25).Real();
        EXPECT_TRUE(lower >= 10 && lower < 15) << lower;
        const double upper = Run(kzl_Script_IRSKW, 10, 20, 75).Real();
        EXPECT_TRUE(upper >= 15 && upper < 20) << upper;
        // Just past the middle the range jumps to the top end: (51 - 50)/50 of 10 leaves 0.2, so
        // 19.8 to 20. The 1e-9 absorbs rounding in 19.8.
        const double top = Run(kzl_Script_IRSKW, 10, 20, 51).Real();
        EXPECT_TRUE(top >= 19.8 - 1e-9 && top < 20) << top;
        EXPECT_EQ(Run(kzl_Script_Chance, 100).Real(), 1);
        EXPECT_EQ(Run(kzl_Script_Chance, 150).Real(), 1);
    }
    EXPECT_EQ(Run(kzl_Script_IRDEV, 100, 0).Real(), 100);
    // These are the limits of IRDEV: a negative value ends at 0, and one of 3000000000 is cut to
    // 2147000000, which still fits a signed 32-bit integer.
    EXPECT_EQ(Run(kzl_Script_IRDEV, -5, 50).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_IRDEV, 3000000000.0, 0).Real(), 2147000000);
    EXPECT_EQ(Run(kzl_Script_IRSKW, 10, 20, 0).Real(), 10);
    EXPECT_EQ(Run(kzl_Script_IRSKW, 10, 5, 50).Real(), 10);
}

TEST_F(RandomHelpers, ChanceOfZeroIsTheDrawWithinTwiceTheEpsilon) {
    Value_Epsilon = 1;
    int hits = 0;
    for (int32_t seed = 0; seed < 400; ++seed) {
        Random_SetSeed(seed);
        const double draw = Math_Random(100);
        // Seeding again gives Chance the very draw just read, so the outcome can be predicted for
        // each seed.
        Random_SetSeed(seed);
        const double chance = Run(kzl_Script_Chance, 0).Real();
        EXPECT_EQ(chance, draw <= 2 ? 1 : 0) << draw;
        hits += chance == 1 ? 1 : 0;
    }
    // Both outcomes have to occur, or the comparison in the loop would have tested one side alone.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 400);
}

TEST_F(RandomHelpers, ArrayShuffleKeepsTheElementsAndLeavesTheCallersArray) {
    const Value original = Array({1, 2, 3, 4, 5, 6});
    Random_SetSeed(99);
    std::vector<double> shuffled = Numbers(Run(kzl_Script_ArrayShuffle, original));
    // Checked before sorting: the shuffle must work on a copy. The new order itself is not tested,
    // only that no element is lost or doubled.
    EXPECT_EQ(Numbers(original), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // A value that is not an array comes back unchanged.
    EXPECT_EQ(Run(kzl_Script_ArrayShuffle, "text").Text(), std::string("text"));
}

TEST_F(RandomHelpers, GetDistributedArrSharesTheAmountOverTheSlots) {
    Random_SetSeed(5);
    // The share is a percentage of the slot maximum: 50 percent of 10 is 5. A single slot has
    // nobody to trade with, so the result is exact for any seed.
    EXPECT_EQ(Numbers(Run(kzl_Script_GetDistributedArr, 1, 50, 65, 10)), (std::vector<double>{5}));
    EXPECT_EQ(Numbers(Run(kzl_Script_GetDistributedArr, 4, 0, 65, 10)), (std::vector<double>{0, 0, 0, 0}));
    // With a third argument of 0 the slots do not vary: each gets 33 percent of 100.
    EXPECT_EQ(Numbers(Run(kzl_Script_GetDistributedArr, 3, 33, 0, 100)), (std::vector<double>{33, 33, 33}));
    // No slot to share over: an empty array, with no element written before the first.
    for (const double slots : {0.0, -3.0}) {
        // The flag is global and would otherwise carry a failure over from the previous slot
        // count.
        ArrayIndexError.failed = false;
        const Value none = Run(kzl_Script_GetDistributedArr, slots, 50, 65, 10);
        EXPECT_EQ(none.Raw()->kind, VALUE_ARRAY) << slots;
        EXPECT_TRUE(Numbers(none).empty()) << slots;
        EXPECT_FALSE(ArrayIndexError.failed) << slots;
    }
    for (int32_t seed = 0; seed < 20; ++seed) {
        Random_SetSeed(seed);
        const std::vector<double> counts = Numbers(Run(kzl_Script_GetDistributedArr, 16, 70, 65, 100));
        ASSERT_EQ(counts.size(), 16u);
        double sum = 0;
        for (double count : counts) {
            EXPECT_TRUE(count >= 0 && count <= 100) << count;
            sum += count;
        }
        // Single slots may vary from 0 to 100, but the total must stay near 16 * 70 = 1120; the
        // allowance of 16 is one unit per slot.
        EXPECT_NEAR(sum, 16 * 70, 16) << seed;
    }
}

TEST_F(RandomHelpers, GetDistributedArrClampsAShareAbove100) {
    for (int32_t seed = 0; seed < 5; ++seed) {
        std::vector<double> clamped, full;
        const int clampedDraws =
            Draws(seed, [&] { clamped = Numbers(Run(kzl_Script_GetDistributedArr, 3, 150, 65, 10)); });
        const int fullDraws = Draws(seed, [&] { full = Numbers(Run(kzl_Script_GetDistributedArr, 3, 100, 65, 10)); });
        // A share of 150 must behave as 100 in its draws as well as its result, so that a seeded
        // run goes on identically after either call.
        EXPECT_EQ(clamped, full);
        EXPECT_EQ(clamped, (std::vector<double>{10, 10, 10}));
        EXPECT_EQ(clampedDraws, fullDraws);
    }
}

TEST_F(RandomHelpers, ListItems) {
    const Value five = List({10, 11, 12, 13, 14});
    const Value empty = List({});
    // An empty list answers -4 instead of an element, and the seeded choice does so too rather
    // than dividing by a size of 0.
    EXPECT_EQ(Run(kzl_Script_GetRandomListItem, empty).Real(), -4);
    EXPECT_EQ(Run(kzl_Script_GetSemiRandomListItem, empty, 7).Real(), -4);
    // A seed not below the size picks by remainder: 7 modulo 5 is 2, the element 12.
    EXPECT_EQ(Run(kzl_Script_GetSemiRandomListItem, five, 7).Real(), 12);
    // The seed 3 is below the size 5, so HeartBeat takes its place: 12 modulo 5 is 2, again the
    // element 12.
    Global(var::HeartBeat) = 12;
    EXPECT_EQ(Run(kzl_Script_GetSemiRandomListItem, five, 3).Real(), 12);
    // With both the seed and HeartBeat below the size, the generator chooses (one irandom).
    Global(var::HeartBeat) = 4;
    for (int32_t seed = 0; seed < 20; ++seed) {
        Value item;
        // One irandom takes two generator outputs, hence the 2.
        EXPECT_EQ(Draws(seed, [&] { item = Run(kzl_Script_GetSemiRandomListItem, five, 3); }), 2);
        EXPECT_TRUE(item.Real() >= 10 && item.Real() <= 14);
    }
    Global(var::HeartBeat) = 12345;
    // 12345 modulo 1000 is 345.
    EXPECT_EQ(Run(kzl_Script_GetSemiRandomNumber, 1000).Real(), 345);
}

}  // namespace random_helpers_test
