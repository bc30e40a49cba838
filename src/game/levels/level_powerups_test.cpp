/*
 * Checks the drawing of a level's power-up maxima in a small instance world. A case makes the
 * player's animal with Player, sets mode and level with Level and calls Draw, which seeds the
 * random generator, resets, assigns and reads the eight globals back. Some cases leave the draws
 * random and look at the totals over many seeds; others replace the choose builtin with
 * ChooseByPlace, steered through the ChosenPlaces queue, so that a draw can be fixed by hand.
 */
#include "game/levels/level_powerups.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "core/instance_id_map.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace level_powerups_test {

using kzl::Value;

// Draw returns its values in this order; the expected lists and the indices below rely on it.
constexpr var::Slot kMaxima[] = {
    var::LevelPowerupMaxHealth, var::LevelPowerupMaxFood,    var::LevelPowerupMaxHydration,
    var::LevelPowerupMaxAttack, var::LevelPowerupMaxDefense, var::LevelPowerupMaxSpeed,
    var::LevelPowerupMaxVenom,  var::LevelPowerupMaxSupreme,
};
constexpr int kHealth = 0, kFood = 1, kSpeed = 5, kVenom = 6;

// The places choose answers from, one per call, oldest first; the first argument once they run out.
std::deque<int>& ChosenPlaces() {
    // Static, because the replacement for choose is a plain function and can take its answers only
    // from shared state. SetUp and TearDown both empty it, so that no case inherits places.
    static std::deque<int> places;
    return places;
}
void ChooseByPlace(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    int place = 0;
    if (!ChosenPlaces().empty()) {
        place = ChosenPlaces().front();
        ChosenPlaces().pop_front();
    }
    // A place past the arguments falls back to the first: place 3 picks the fourth of four
    // arguments but the first of two.
    Value_Copy(&result, &args[place < argc ? place : 0]);
}

// Objects up to the snake in a running room; the player's animal is made by each case.
class LevelPowerups : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        while (world.AddObject() < objects::ObjSnake) {
        }
        ChosenPlaces().clear();
        // -4 is GameMaker's noone: a case starts without a player's animal.
        Global(var::PlayerInst) = -4;
    }
    void TearDown() override {
        ChosenPlaces().clear();
        GameCodeTest::TearDown();
    }

    // Replaces the player's animal. The old one is destroyed while its pointer still holds, since
    // cases call this in a loop. The new one is looked up by the id its creation returns, and
    // PlayerInst gets that id, not the pointer.
    void Player(int object, double family, bool carnivore) {
        kzl::Scope s(Self(), Self(), "test");
        if (player != nullptr) fn::instance_destroy(s, player->id);
        player = Instance_FindById(Value_GetInt32(fn::instance_create_depth(s, 0, 0, 0, object).Raw()));
        kzl::Slot(player, var::_Fam) = family;
        kzl::Slot(player, var::_Cat) = carnivore ? static_cast<double>(unit::kCarnivore) : 0.0;
        Global(var::PlayerInst) = player->id;
    }
    void Level(double mode, double level) {
        Global(var::CfgMode) = mode;
        Global(var::CfgLevel) = level;
    }
    // The eight maxima drawn after a reset, from the seed.
    std::vector<double> Draw(double seed) {
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, seed);
        // Without the reset, a maximum that the animal does not draw would carry over from the
        // draw before.
        Run(kzl_Script_ResetLevelPowerups);
        Run(kzl_Script_AssignLevelPowerups);
        std::vector<double> maxima;
        for (var::Slot maximum : kMaxima) maxima.push_back(Value(Global(maximum)).Real());
        return maxima;
    }
    static double Sum(const std::vector<double>& maxima) {
        double sum = 0;
        for (double m : maxima) sum += m;
        return sum;
    }

    game_testing::RoomBuiltinVariables roomVariables;  // with the instance variables: object_index
    InstanceWorld world{var::kSlotCount};
    // Null until Player is called. A case that destroys the animal itself has to clear it, as
    // Player reads the old animal's id.
    CInstance* player = nullptr;
};

// The sets are compared whole, so over the 200 seeds a total that fails to turn up is as wrong as
// an unexpected one. The first two rows differ only in carnivore and expect the same totals.
TEST_F(LevelPowerups, TheMaximaAddUpToATotalDrawnByModeLevelAndFamily) {
    const struct {
        double mode, level, family;
        bool carnivore;
        std::set<double> totals;
    } cases[] = {
        {0, 10, 22, true, {5, 6}},      {0, 10, 22, false, {5, 6}},  {2, 47, 14, false, {4, 5, 6}},
        {1, 0, 15, false, {5, 6, 7}},   {1, 49, 16, true, {4, 5, 6}}, {2, 46, 22, true, {3, 4, 5}},
        {7, 3, 0, false, {5, 6}},
    };
    for (const auto& c : cases) {
        Player(objects::ObjCat, c.family, c.carnivore);
        Level(c.mode, c.level);
        std::set<double> totals;
        for (int seed = 1; seed <= 200; ++seed) {
            const std::vector<double> maxima = Draw(seed);
            totals.insert(Sum(maxima));
            // The sum alone would hide a negative maximum balanced by a larger one.
            for (double m : maxima) EXPECT_GE(m, 0) << "mode " << c.mode << " seed " << seed;
        }
        EXPECT_EQ(totals, c.totals) << "mode " << c.mode << " level " << c.level << " family " << c.family;
    }
}

// Drawn high, the maxima are cut back to the total from hydration, food, attack, defense, speed, venom and supreme.
TEST_F(LevelPowerups, AnOverDrawIsCutInTheOrderOfTheKinds) {
    // In the last row health 2, food 1, hydration 1 and supreme 1 are drawn, 5 against a total of
    // 4. Hydration is first in the order of cutting, so it alone goes to 0.
    const struct {
        bool carnivore;
        std::vector<int> places;  // total, then health, food, hydration, attack ... supreme
        std::vector<double> maxima;
    } cases[] = {
        {true, {3, 1, 2, 3, 1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0, 1, 1}},  // total 5 - 1: 11 drawn
        {true, {3, 1, 0, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 0, 1, 0, 1, 0}},  // 6 drawn
        {false, {0, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0, 0, 0}}, // total 3 - 1: 9 drawn
        {false, {3, 1, 1, 1, 0, 0, 0, 0, 1}, {2, 1, 0, 0, 0, 0, 0, 1}}, // 5 drawn, 4 kept
    };
    game_testing::ReplacedBuiltins replaced;
    replaced.Replace("choose", ChooseByPlace);
    Level(2, 47);
    for (const auto& c : cases) {
        Player(objects::ObjCat, 22, c.carnivore);
        ChosenPlaces().assign(c.places.begin(), c.places.end());
        EXPECT_EQ(Draw(1), c.maxima);
        // Nine places serve nine choices, so an empty queue shows that the draw made them all. A
        // tenth call would take its first argument and go unnoticed here.
        EXPECT_TRUE(ChosenPlaces().empty());
    }
}

// Drawn low (health 1, nothing else, against a total of 5), the four missing go to health or food.
TEST_F(LevelPowerups, AShortfallIsFilledWithHealthSevenTimesInTen) {
    // The queue stays empty, so choose answers its first argument and only the filling varies with
    // the seed.
    game_testing::ReplacedBuiltins replaced;
    replaced.Replace("choose", ChooseByPlace);
    Player(objects::ObjCat, 22, false);
    Level(0, 10);
    double health = 0, food = 0;
    for (int seed = 1; seed <= 500; ++seed) {
        const std::vector<double> maxima = Draw(seed);
        ASSERT_EQ(Sum(maxima), 5) << seed;
        // The drawn health of 1 is taken off to leave what the filling added: health 4 and food 1
        // count as 3 and 1.
        health += maxima[kHealth] - 1;
        food += maxima[kFood];
    }
    // 500 draws with four missing each make 2000 fills. At a chance of 0.7 the share's standard
    // deviation is about 0.01, so the tolerance is roughly three of them.
    EXPECT_EQ(health + food, 2000);
    EXPECT_NEAR(health / 2000, 0.7, 0.03);
}

// The eagle's speed and the snake's venom maximum are never drawn and stay as the reset leaves them.
TEST_F(LevelPowerups, TheEagleGetsNoSpeedAndTheSnakeNoVenom) {
    const struct {
        int object;
        int zero;
    } cases[] = {{objects::ObjEagle, kSpeed}, {objects::ObjSnake, kVenom}};
    for (const auto& c : cases) {
        Player(c.object, 22, true);
        Level(1, 20);
        for (int seed = 1; seed <= 100; ++seed) {
            const std::vector<double> maxima = Draw(seed);
            EXPECT_EQ(maxima[c.zero], 0) << c.object << " seed " << seed;
            // Leaving a kind out does not lower the total; the other kinds make it up.
            EXPECT_GE(Sum(maxima), 4);
            EXPECT_LE(Sum(maxima), 6);
        }
    }
}

TEST_F(LevelPowerups, TheResetZeroesAllEightAndWithoutAPlayerTheyStayZero) {
    // Starting from 9 shows that the zeros come from the reset and not from fresh globals.
    for (var::Slot maximum : kMaxima) Global(maximum) = 9;
    Run(kzl_Script_ResetLevelPowerups);
    for (var::Slot maximum : kMaxima) EXPECT_EQ(Value(Global(maximum)).Real(), 0);
    Level(0, 10);
    EXPECT_EQ(Draw(5), std::vector<double>(8, 0));
    Player(objects::ObjCat, 22, true);
    // Read before the destruction, after which the pointer no longer holds.
    const double gone = player->id;
    {
        kzl::Scope s(Self(), Self(), "test");
        fn::instance_destroy(s, gone);
    }
    player = nullptr;
    // PlayerInst still holds the destroyed animal's id, so the next draw meets a stale id where
    // the first one met noone.
    EXPECT_EQ(Value(Global(var::PlayerInst)).Real(), gone);
    EXPECT_EQ(Draw(5), std::vector<double>(8, 0));
}

}  // namespace level_powerups_test
