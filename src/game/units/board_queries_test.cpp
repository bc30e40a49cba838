/*
 * Calls the board queries directly on hand-made instances instead of running a room. The fixture
 * supplies a small sprite table and a world with one object, and starts each test with no player's
 * animal. A test then writes the globals or unit slots its query reads, calls it through Run, or
 * through RunAs where a particular unit has to be the caller, and checks the answer. The state
 * must be written before the call, since little of it is passed as arguments.
 */
#include "game/units/board_queries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/viewer_game.h"
#include "game/utility/grid_geometry.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace board_queries_test {

using game_testing::Numbers;
using kzl::Value;

// Expected in both coordinates when none of the four neighbours is free.
constexpr double kNotSet = 999999999;

// Sprites 3, 44 and 45 exist; the rest are holes.
std::vector<std::optional<datafile::SpriteInfo>> Sprites() {
    // 46 entries make 45 the last valid index; an entry left unfilled stays an empty optional.
    std::vector<std::optional<datafile::SpriteInfo>> sprites(46);
    for (int i : {3, 44, 45}) {
        datafile::SpriteInfo sprite;
        sprite.name = "spr_powerup" + std::to_string(i);
        sprite.width = sprite.height = 2;
        sprite.frames.push_back(WrittenSprites::Frame(0));
        sprites[static_cast<size_t>(i)] = sprite;
    }
    return sprites;
}

class BoardQueries : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // This becomes object 0, the one the tests create their units from.
        world.AddObject();
        Global(var::PlayerInst) = -4;
        Global(var::Diagn) = 0;
    }

    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)}, Sprites()};
    InstanceWorld world{var::kSlotCount};
};

// The edge cases rest on the left-out last cells. From (9, 5) the right neighbour is column 10, so
// with down and up blocked the answer is (8, 5). From (5, 9) the cell below is row 10, so the
// answer is (5, 8) with nothing blocked. A fractional column is looked up as its whole cell but
// returned as given: 5.7 is stopped by the block at (5, 6) and yields (5.7, 4).
TEST_F(BoardQueries, AFreeCellIsSoughtDownUpRightLeftWithinTheStage) {
    // Stage cells 0 to 10 both ways; the last column and row are left out.
    Global(var::StageLeft) = Global(var::StageTop) = 0;
    Global(var::StageRight) = Global(var::StageBottom) = 320;
    kzl::Scope s(Self(), Self(), "test");
    const struct {
        double cx, cy;
        std::vector<std::pair<int, int>> blocked;
        std::vector<double> cell;
    } cases[] = {
        {5, 5, {{5, 4}, {6, 5}, {4, 5}}, {5, 6}},
        {5, 5, {{5, 6}}, {5, 4}},
        {5, 5, {{5, 6}, {5, 4}}, {6, 5}},
        {5, 5, {{5, 6}, {5, 4}, {6, 5}}, {4, 5}},
        {5, 5, {{5, 6}, {5, 4}, {6, 5}, {4, 5}}, {kNotSet, kNotSet}},
        {0, 5, {{0, 6}, {0, 4}, {1, 5}}, {kNotSet, kNotSet}},
        {9, 5, {{9, 6}, {9, 4}}, {8, 5}},
        {5, 9, {}, {5, 8}},
        {5.7, 5, {{5, 6}}, {5.7, 4}},
    };
    for (const auto& c : cases) {
        // A new grid for each case keeps the previous case's blocked cells out of this one.
        const Value grid = fn::ds_grid_create(s, 12, 12);
        Global(var::BlockGrid) = grid;
        for (const auto& [x, y] : c.blocked) fn::ds_grid_set(s, grid, x, y, 1);
        EXPECT_EQ(Numbers(Run(kzl_Script_GetFreeGridCelXY, c.cx, c.cy)), c.cell) << c.cx << " " << c.cy;
    }
}

TEST_F(BoardQueries, AUnitOnACellTakesItAsItsShortTarget) {
    CInstance* unit = world.Create(0, 0, 64, 96);
    // The preset -1 is no valid outcome here, so a changed value shows that the query wrote the
    // target, and an unchanged one that it did not.
    kzl::Slot(unit, var::_STargetX) = -1;
    EXPECT_EQ(RunAs(unit, kzl_Script_GetUnitSnapped).Real(), 1);
    EXPECT_EQ(Value(kzl::Slot(unit, var::_STargetX)).Real(), 64);
    EXPECT_EQ(Value(kzl::Slot(unit, var::_STargetY)).Real(), 96);
    // Half a pixel off the cell corner is enough to count as not snapped, and the short target
    // must then stay untouched.
    CInstance* off = world.Create(0, 0, 64.5, 96);
    kzl::Slot(off, var::_STargetX) = -1;
    EXPECT_EQ(RunAs(off, kzl_Script_GetUnitSnapped).Real(), 0);
    EXPECT_EQ(Value(kzl::Slot(off, var::_STargetX)).Real(), -1);
}

// Zero or negative diversity gives exactly 1. At 0.25 the answer is fixed at 0.75, while at 1 it
// may be 0, 1 or 2. The calls are repeated because the answer may differ from one call to the
// next.
TEST_F(BoardQueries, TheDiversityRatioVariesOnlyByWholeSteps) {
    for (double none : {0.0, -0.5}) {
        Global(var::AIDiversity) = none;
        EXPECT_EQ(Run(kzl_Script_GetAIDiversityRatio).Real(), 1) << none;
    }
    Global(var::AIDiversity) = 0.25;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Run(kzl_Script_GetAIDiversityRatio).Real(), 0.75);
    Global(var::AIDiversity) = 1;
    for (int i = 0; i < 20; ++i) {
        const double r = Run(kzl_Script_GetAIDiversityRatio).Real();
        EXPECT_TRUE(r == 0 || r == 1 || r == 2) << r;
    }
}

// Sprite 44 is kept only when the player's category has bit 0x10000: 0x40 gives 45, 0x10040 gives
// 44. Other indices come back unchanged, even one without a sprite.
TEST_F(BoardQueries, TheCarnivoresPowerupLooksOrdinaryForAnyOtherPlayer) {
    EXPECT_EQ(Run(kzl_Script_GetPowerupSprite, 44).Real(), 45);  // no player's animal any more
    CInstance* player = world.Create(0);
    Global(var::PlayerInst) = player->id;
    kzl::Slot(player, var::_Cat) = 0x40;
    EXPECT_EQ(Run(kzl_Script_GetPowerupSprite, 44).Real(), 45);
    kzl::Slot(player, var::_Cat) = 0x10040;
    EXPECT_EQ(Run(kzl_Script_GetPowerupSprite, 44).Real(), 44);
    EXPECT_EQ(Run(kzl_Script_GetPowerupSprite, 3).Real(), 3);
    EXPECT_EQ(Run(kzl_Script_GetPowerupSprite, 10).Real(), 10);  // no such sprite
}

TEST_F(BoardQueries, OnlyTheBearAndThePumaHavePortraits) {
    const std::string bear = game_testing::Text(Run(kzl_Script_GetUnitPortrait, 1));
    EXPECT_EQ(bear.substr(0, 46), "Bear \r\nIt is a large heavyset mammal with thic");
    // The start, length and end together pin the long text without repeating it here.
    EXPECT_EQ(bear.size(), 441u);
    EXPECT_EQ(bear.substr(bear.size() - 12), " every year.");
    const std::string puma = game_testing::Text(Run(kzl_Script_GetUnitPortrait, 25));
    EXPECT_EQ(puma.substr(0, 16), "Puma or Cougar o");
    EXPECT_NE(puma.find("head.\r\nIts color"), std::string::npos);
    EXPECT_EQ(puma.size(), 393u);
    EXPECT_EQ(puma.substr(puma.size() - 8), " swamps.");
    EXPECT_TRUE(Lines().empty());
    const Value none = Run(kzl_Script_GetUnitPortrait, 2);
    // The kind is checked apart from the text, so an unknown species must still answer a real
    // string.
    EXPECT_EQ(none.Raw()->kind, VALUE_STRING);
    EXPECT_EQ(game_testing::Text(none), "");
    // An assertion, because the next line indexes the first entry.
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find("[@GetUnitPortrait() Unit Object Id not found: ] [2]"), std::string::npos);
}

TEST_F(BoardQueries, OnlyModesTwoAndFourSearch) {
    CInstance* me = world.Create(0);
    // Mode 3 lies between the two searching modes and must answer -4, no instance.
    EXPECT_EQ(RunAs(me, kzl_Script_GetNearestUnitInstance, 0, 3, -4, 1000).Real(), -4);
}

}  // namespace board_queries_test
