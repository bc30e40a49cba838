/*
 * Checks the layout against worked numbers for three view sizes, and the minimap's colours against
 * packed values. The fixture replaces the two sprite-size built-ins so that the backdrop's size is
 * fixed, and creates one instance to act as the board. LayOut stores the view size in globals and
 * runs the layout on that instance, then Get reads the slots it left.
 */
#include "game/hud/board_hud_layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"

namespace board_hud_layout_test {

using kzl::Value;

// The minimap's backdrop, sprite 241, as the board reads its size: 100 x 40.
void BackdropWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 100); }
void BackdropHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 40); }

class BoardHudLayout : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        board = world.Create(world.AddObject());
        // Both replacements must be in place before LayOut runs, since the map scale and the map's
        // y depend on their answers.
        sprites.Replace("sprite_get_width", BackdropWidth);
        sprites.Replace("sprite_get_height", BackdropHeight);
    }
    // Can run repeatedly in one test, because each call overwrites every slot the layout sets.
    void LayOut(double viewWidth, double viewHeight) {
        Global(var::ViewWidth) = viewWidth;
        Global(var::ViewHeight) = viewHeight;
        kzl::Scope s(board, board, "test");
        hud::SetBoardHudLayout(s);
    }
    double Get(var::Slot slot) { return Value(kzl::Slot(board, slot)).Real(); }

    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins sprites;
    CInstance* board = nullptr;
};

TEST_F(BoardHudLayout, TheVitalsRowStaysPutWhileTheScoreAndMinimapFollowTheView) {
    // With the 100 x 40 backdrop, 1280 x 720 gives 1280 - 150 - 10 = 1120, 12 + 1 = 13 and 720 -
    // 40 - 4 = 676. The view 99 wide covers a quotient of 0 and a score bar with a negative x.
    const struct {
        double viewWidth, viewHeight;
        double scoreX, mapScale, mapY;
    } cases[] = {{1024, 600, 864, 11, 556}, {1280, 720, 1120, 13, 676}, {99, 600, -61, 1, 556}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewWidth << " x " << c.viewHeight);
        LayOut(c.viewWidth, c.viewHeight);
        // Holds all twenty slots the layout writes, so a fixed value that starts to follow the
        // view width fails in the second or third case.
        const std::vector<std::pair<var::Slot, double>> expected = {
            {var::_HPBarWidth, 110},       {var::_HPBarHeight, 10},       {var::_HPTextOffset, 45},
            {var::_StaminaBarXLoc, 50},    {var::_StaminaBarYLoc, 12},    {var::_HydrationBarXLoc, 234},
            {var::_HydrationBarYLoc, 12},  {var::_FoodBarXLoc, 418},      {var::_FoodBarYLoc, 12},
            {var::_HealthBarXLoc, 602},    {var::_HealthBarYLoc, 12},     {var::_ScoreBarWidth, 150},
            {var::_ScoreBarHeight, 10},    {var::_ScoreXLoc, c.scoreX},   {var::_ScoreYLoc, 12},
            {var::_TotalScoreXLoc, 760},   {var::_TotalScoreYLoc, 536},   {var::_MapScale, c.mapScale},
            {var::_MapXLoc, 618},          {var::_MapYLoc, c.mapY},
        };
        for (const auto& [slot, value] : expected) EXPECT_EQ(Get(slot), value) << "slot " << slot;
    }
}

TEST_F(BoardHudLayout, TheMinimapColoursAreGlobals) {
    kzl::Scope s(Self(), Self(), "test");
    hud::SetMinimapColours(s);
    // Packs the colour without the built-in, in floating point: 255, 64, 64 gives 255 + 16384 +
    // 4194304 = 4210943.
    const auto rgb = [](int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; };
    const std::pair<var::Slot, double> expected[] = {
        {var::MMplayerColor1, rgb(255, 255, 128)}, {var::MMplayerColor2, rgb(200, 200, 64)},
        {var::MMpreyColor1, rgb(32, 128, 32)},     {var::MMpreyColor2, rgb(64, 255, 64)},
        {var::MMpredColor1, rgb(128, 32, 32)},     {var::MMpredColor2, rgb(255, 64, 64)},
        {var::MMenemyColor1, rgb(32, 32, 128)},    {var::MMenemyColor2, rgb(64, 64, 255)},
        {var::MMpreyColorHydro, rgb(0, 255, 255)}, {var::MMportalColor, 0},
    };
    for (const auto& [slot, value] : expected) EXPECT_EQ(Value(Global(slot)).Real(), value) << "slot " << slot;
}

}  // namespace board_hud_layout_test
