// The food-web menu in a headless frame: a point of the outer disc off every web line shows dark gold at 0.7 over
// the black room while the game is paused, and only the room while it runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/hud/food_web_menu.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace food_web_menu_run_test {

double gGameState = 2;

// The instance stands for the player's animal: its 16 x 16 sprite is smaller than 32 x 32.
void MenuCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    s.Global(var::GState) = gGameState;
    s.Global(var::PlayerInst) = s.Var(builtin_var::id);
    s.Self(var::_PlayerIsDoomed) = 0;
    s.Self(var::_Tag) = "Fox";
}

void MenuDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    kzl::CallScript(s, kzl_Script_DisplayFoodWebMenu);
}

constexpr CompiledFunction kMenuFunctions[] = {{"kzl_Object_ObjTest_Create_0", MenuCreate, nullptr},
                                               {"kzl_Object_ObjTest_Draw_0", MenuDraw, nullptr}};

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

TEST(FoodWebMenuRun, TheOuterDiscShowsDarkGoldOnlyWhilePaused) {
    const struct {
        double state;
        int red, green, blue;
    } cases[] = {{2, 70, 66, 6}, {1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        gGameState = c.state;
        game_testing::RunFunctions = kMenuFunctions;
        datafile::ObjectDefinition object = game_testing::TestObject(0);
        object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_DRAW, 0, 1}};
        game_testing::ColouredGameSpace space;
        space.width = 640;
        space.height = 400;
        RunnerHarness harness(game_testing::ColouredSpriteGame({{0xFF00FF00u, 0xFF00FF00u}}, object, 0, 0, space),
                              game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(2);
        if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
        const uint32_t pixel = game_testing::PixelAt(530, 288);
        EXPECT_LE(std::abs(Channel(pixel, 0) - c.red), 1) << std::hex << pixel;
        EXPECT_LE(std::abs(Channel(pixel, 8) - c.green), 1) << std::hex << pixel;
        EXPECT_LE(std::abs(Channel(pixel, 16) - c.blue), 1) << std::hex << pixel;
        harness.End();
    }
}

}  // namespace food_web_menu_run_test
