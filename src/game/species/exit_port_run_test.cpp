// The exit port in the game's own data file, run headless in the game room: its record and its biome's picture,
// the frame it shows after each end step as the exit opens and closes, and its one registration as the prey of
// the player's animal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/species/food_source_codes.h"
#include "game/testing/food_source_room.h"
#include "game/testing/game_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace exit_port_run_test {

using game_testing::FoodSourceRoomTest;

constexpr double kNoTint = 16777215;

class ExitPortRun : public FoodSourceRoomTest {
protected:
    CInstance* Port() { return Make(objects::ObjExitPort, unit::kAnyLook); }
    // A cat made the player's animal, with no score and no exit key yet.
    CInstance* Player() {
        CInstance* cat = Make(objects::ObjCat, unit::kAnyLook);
        if (cat != nullptr) game_testing::MakePlayersAnimal(cat);
        return cat;
    }
    static bool HasItem(const std::vector<double>& list, double item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

// Every port is the still "Exit" of family 1 with the exit's categories, whose predator is the player's animal,
// drawn on the units' layer; its picture, and the tint of the swamp's and the volcano's, come from the biome.
TEST_F(ExitPortRun, ItsBiomeGivesThePictureAndTint) {
    kzl::Scope s(controller, controller, "test");
    const struct {
        int biome;
        int sprite;
        double blend;
    } cases[] = {
        {level_biome::kSwamp, sprites::spr_281_exit_port_swamp, fn::make_colour_rgb(s, 230, 250, 230).Real()},
        {level_biome::kVolcano, sprites::spr_302_exit_port_volcano, fn::make_colour_rgb(s, 248, 200, 200).Real()},
        {level_biome::kFarm, sprites::spr_094_exit_port_farm, kNoTint},
        {level_biome::kArctic, sprites::spr_006_exit_port_arctic, kNoTint},
        {level_biome::kDesert, sprites::spr_068_exit_port_desert, kNoTint},
        {level_biome::kCave, sprites::spr_168_exit_port_green_forest_and_c, kNoTint},
        {1, sprites::spr_168_exit_port_green_forest_and_c, kNoTint},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome);
        CInstance* port = Port();
        ASSERT_NE(port, nullptr);
        const std::string where = "biome " + std::to_string(c.biome);
        EXPECT_EQ(BuiltinValue(port, builtin_var::sprite_index), c.sprite) << where;
        EXPECT_EQ(Real(port, var::_Spec), c.sprite) << where;
        EXPECT_EQ(ListNumbers(port, var::_SpecList), std::vector<double>{static_cast<double>(c.sprite)}) << where;
        EXPECT_EQ(Real(port, var::_ImageBlend), c.blend) << where;
        EXPECT_EQ(Text(port, var::_Tag), "Exit") << where;
        EXPECT_EQ(Real(port, var::_Fam), 1) << where;
        EXPECT_EQ(Real(port, var::_Cat), 0x4040) << where;
        EXPECT_EQ(Real(port, var::_ThePlayerIsMy), 4) << where;
        EXPECT_EQ(Real(port, var::_PostInit), 0) << where;
        EXPECT_EQ(Real(port, var::_LayerId), food_source::kUnitLayer) << where;
        EXPECT_EQ(Real(port, var::_Sense), 0) << where;
    }
}

// After each end step the port rests on frame 1 while the player's score and keys open the exit and on frame 0
// otherwise (also with no player's animal), shows the start of its range and is not mirrored.
TEST_F(ExitPortRun, EachEndStepShowsTheExitOpenOrClosedUnmirrored) {
    SetLevel(1);
    CInstance* port = Port();
    ASSERT_NE(port, nullptr);
    Perform_Event(port, port, EVENT_STEP, 2);
    EXPECT_EQ(Real(port, var::_ImageRestStart), 0);
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    SetGlobal(var::LevelExitScoreRequired, 100);
    SetGlobal(var::LevelExitKeysRequired, 2);
    const struct {
        double score, keys;
        double frame;
    } steps[] = {{0, 2, 0}, {100, 1, 0}, {100, 2, 1}, {250, 3, 1}, {99, 3, 0}};
    for (const auto& step : steps) {
        kzl::Slot(player, var::_PlayerScore) = step.score;
        SetGlobal(var::LevelExitKeysCount, step.keys);
        kzl::Slot(port, var::_ImageXFlip) = -1;
        Perform_Event(port, port, EVENT_STEP, 2);
        const std::string where = "score " + std::to_string(step.score) + ", keys " + std::to_string(step.keys);
        EXPECT_EQ(Real(port, var::_ImageRestStart), step.frame) << where;
        EXPECT_EQ(Real(port, var::_ImageRestEnd), step.frame) << where;
        EXPECT_EQ(BuiltinValue(port, builtin_var::image_index), Real(port, var::_ImageIndexStart)) << where;
        EXPECT_EQ(Real(port, var::_ImageXFlip), 1) << where;
    }
}

// The first begin step makes the port the prey of the player's animal and the player's kind its predator; a later
// one does not again, even when the player's animal has forgotten it.
TEST_F(ExitPortRun, ItBecomesThePlayersPreyAtItsFirstBeginStepOnly) {
    SetLevel(1);
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    CInstance* port = Port();
    ASSERT_NE(port, nullptr);
    Perform_Event(port, port, EVENT_STEP, 1);
    EXPECT_EQ(Real(port, var::_PostInit), 1);
    EXPECT_TRUE(HasItem(ListNumbers(player, var::_PreyList), objects::ObjExitPort));
    EXPECT_TRUE(HasItem(ListNumbers(port, var::_PredList), objects::ObjCat));
    kzl::Scope p(player, player, "test");
    fn::ds_list_clear(p, p.Self(var::_PreyList));
    Perform_Event(port, port, EVENT_STEP, 1);
    EXPECT_TRUE(ListNumbers(player, var::_PreyList).empty());
}

// A port whose first begin step finds no player's animal is never registered, not with one that comes later.
TEST_F(ExitPortRun, APlayerThatComesLaterIsNeverRegistered) {
    SetLevel(1);
    CInstance* port = Port();
    ASSERT_NE(port, nullptr);
    Perform_Event(port, port, EVENT_STEP, 1);
    EXPECT_EQ(Real(port, var::_PostInit), 1);
    CInstance* player = Player();
    ASSERT_NE(player, nullptr);
    Perform_Event(port, port, EVENT_STEP, 1);
    EXPECT_FALSE(HasItem(ListNumbers(player, var::_PreyList), objects::ObjExitPort));
    EXPECT_FALSE(HasItem(ListNumbers(port, var::_PredList), objects::ObjCat));
}

}  // namespace exit_port_run_test
