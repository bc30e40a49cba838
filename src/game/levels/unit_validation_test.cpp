/*
 * Checks the unit count and replacement scripts through the game code fixture, calling them with
 * plain numbers and reading numbers back. The count tests compare results with rows worked by
 * hand, then with a simple one-unit-at-a-time model over a grid of small plans. The replacement
 * tests store a small catalogue in a global variable before each test and gather the distinct
 * answers of repeated calls, so a case names the whole set of species that may come back. Some
 * tests also require that the fixture recorded no errors.
 */
#include "game/levels/unit_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game_asset_indices.h"

namespace unit_validation_test {

using game_testing::Numbers;
using kzl::Value;

class UnitCounts : public game_testing::GameCodeTest {
protected:
    // The leading 3 and 1 fill the two arguments the script does not read. The result is ordered
    // prey, competitors, predators, although the lowering goes prey, predators, competitors.
    std::vector<double> Valid(double max, double prey, double competitors, double predators) {
        return Numbers(Run(kzl_Script_GetValidUnitArr, 3, 1, max, prey, competitors, predators));
    }
};

TEST_F(UnitCounts, CountsAreHeldToTheBudgetAndLoweredInTurn) {
    // In the row 10, -2, 3, 15 the counts are first held to 0, 3 and 10; predators, competitors
    // and predators again then lose one each, leaving 0, 2, 8. In the 1e15 row 666666666666666
    // whole turns go at once, leaving 333333333333334 each, and prey and predators give up the
    // last two.
    const struct {
        double max, prey, competitors, predators;
        std::vector<double> valid;
    } cases[] = {
        {9, 12, 1, 1, {8, 1, 0}},
        {5, 0, 5, 5, {0, 3, 2}},  // a count at 0 sits its turn out
        {10, 3, 2, 4, {3, 2, 4}},
        {10, 15, 0, 0, {10, 0, 0}},
        {10, -2, 3, 15, {0, 2, 8}},
        {4, 2, 2, 2, {1, 2, 1}},
        {0, 3, 3, 3, {0, 0, 0}},
        {-1, 2, 0, 1, {0, 0, 0}},  // no room at all
        {2, 1.5, 1.5, 0, {0.5, 1.5, 0}},
        // A large budget is lowered as a small one would be, without a step per unit.
        {1e15, 1e15, 1e15, 1e15, {333333333333333, 333333333333334, 333333333333333}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Valid(c.max, c.prey, c.competitors, c.predators), c.valid)
            << c.max << ": " << c.prey << ", " << c.competitors << ", " << c.predators;
    }
    EXPECT_TRUE(errors.All().empty());
}

// The turn taken one unit at a time: prey, predators, competitors, a count at 0 sitting its turn out.
std::vector<double> OneAtATime(double max, double prey, double competitors, double predators) {
    std::array<double*, 3> turn{&prey, &predators, &competitors};
    // std::clamp needs an upper bound no lower than its lower one, so a budget of -1 counts as 0
    // here.
    for (double* count : turn) *count = std::clamp(*count, 0.0, std::max(max, 0.0));
    auto total = [&] { return prey + competitors + predators; };
    // Without the second condition a budget of -1 would loop forever, since a total of 0 is still
    // above it.
    while (total() > max && total() > 0) {
        for (double* count : turn) {
            if (*count > 0) *count -= 1;
            // The turn may end partway: with a budget of 4 and counts of 2 each, prey and
            // predators go to 1 and the competitors keep their 2.
            if (total() <= max) break;
        }
    }
    return {prey, competitors, predators};
}

TEST_F(UnitCounts, EveryPlanWithinSmallBudgetsMatchesTheTurnOneUnitAtATime) {
    // 15 budgets times 729 plans, with totals from 0 to 24, cover plans that already fit, plans
    // that stop partway through a turn and budgets with no room.
    for (double max = -1; max <= 13; ++max) {
        for (double prey = 0; prey <= 8; ++prey) {
            for (double competitors = 0; competitors <= 8; ++competitors) {
                for (double predators = 0; predators <= 8; ++predators) {
                    const std::vector<double> valid = Valid(max, prey, competitors, predators);
                    ASSERT_EQ(valid, OneAtATime(max, prey, competitors, predators))
                        << max << ": " << prey << ", " << competitors << ", " << predators;
                    ASSERT_TRUE(std::all_of(valid.begin(), valid.end(), [](double n) { return n >= 0; }));
                }
            }
        }
    }
}

// A catalogue of map entries (key 0 the object, key 3 its family), as the unit catalogue builds it.
class ReplacementSpecies : public game_testing::GameCodeTest {
protected:
    static constexpr int kLoneKind = 60;  // the only kind of its family
    static constexpr int kGrazerA = 61;   // three kinds of one family
    static constexpr int kGrazerB = 62;
    static constexpr int kGrazerC = 63;
    static constexpr int kNoFamily = 64;  // catalogued with the family of no catalogue entry

    void SetUp() override {
        GameCodeTest::SetUp();
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, 118);
        // Rabbit, deer and large deer share family 1, so a family draw used in place of the
        // counterpart table could return the object itself and fail its case.
        const struct {
            int object, family;
        } entries[] = {
            {objects::ObjRabbit, 1}, {objects::ObjDeer, 1},     {objects::ObjLargedeer, 1}, {objects::ObjBirdFlying, 0},
            {objects::ObjPond, 8},   {objects::ObjWolf, 3},     {kLoneKind, 9},             {kGrazerA, 5},
            {kGrazerB, 5},           {kGrazerC, 5},             {kNoFamily, -4},
        };
        Value catalogue;
        int32_t n = 0;
        for (const auto& e : entries) {
            const Value map = fn::ds_map_create(s);
            fn::ds_map_add(s, map, 0, e.object);
            fn::ds_map_add(s, map, 3, e.family);
            kzl::SetElement(catalogue, n++, map);
        }
        Global(var::ObjUnitArr) = catalogue;
    }

    // Every answer of many asks for the object.
    std::set<double> Answers(double object) {
        std::set<double> seen;
        // With three equally likely kinds, 200 draws practically never miss one, so the set can be
        // compared for equality.
        for (int i = 0; i < 200; ++i) seen.insert(Run(kzl_Script_GetAlternativeUnit, object).Real());
        return seen;
    }
};

TEST_F(ReplacementSpecies, EachObjectGetsAKindOfALikeRole) {
    using namespace objects;
    const struct {
        double object;
        std::set<double> answers;
    } cases[] = {
        {ObjRabbit, {ObjDeer}},
        {ObjDeer, {ObjRabbit, ObjLargedeer}},
        {ObjLargedeer, {ObjRabbit, ObjDeer}},
        {ObjSnake, {ObjRaccoon}},
        {ObjRaccoon, {ObjSnake}},
        {ObjFox, {ObjBobcat}},
        {ObjBobcat, {ObjFox}},
        {ObjOwl, {ObjEagle}},
        {ObjEagle, {ObjOwl}},
        {ObjWolf, {ObjBear, ObjPuma}},
        {ObjPuma, {ObjWolf, ObjBear}},
        {ObjBear, {ObjWolf, ObjPuma}},
        {ObjDogWild, {ObjWolf}},
        {ObjBirdFlying, {ObjBirdFlying}},
        {ObjPond, {ObjPond}},
        {999, {999}},  // not in the catalogue
        {kNoFamily, {kNoFamily}},
        {kLoneKind, {kLoneKind}},
        {kGrazerB, {kGrazerA, kGrazerB, kGrazerC}},
    };
    for (const auto& c : cases) EXPECT_EQ(Answers(c.object), c.answers) << c.object;
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(ReplacementSpecies, TheDrawLeavesNoListBehind) {
    kzl::Scope s(Self(), Self(), "test");
    // List handles are reused once freed, so the number noted here should come up again at the end
    // if each draw destroyed its list.
    const Value before = fn::ds_list_create(s);
    fn::ds_list_destroy(s, before);
    // A grazer has no counterpart, so it reaches the family draw, which is where the list is made.
    for (int i = 0; i < 20; ++i) Run(kzl_Script_GetAlternativeUnit, kGrazerA);
    EXPECT_EQ(fn::ds_list_create(s).Real(), before.Real());
}

TEST_F(ReplacementSpecies, WithoutACatalogueAnObjectWithNoCounterpartComesBackUnchanged) {
    // A number is not an array, so there are no entries to draw from; the rabbit still gets its
    // deer because the counterpart table is searched first.
    Global(var::ObjUnitArr) = 0;
    EXPECT_EQ(Answers(kGrazerA), std::set<double>{kGrazerA});
    EXPECT_EQ(Answers(objects::ObjRabbit), std::set<double>{objects::ObjDeer});
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace unit_validation_test
