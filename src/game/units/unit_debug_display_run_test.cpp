// The unit's debug overlay in a headless frame: a unit whose Draw shows its overlay writes its state 10 pixels above
// its sprite's top-left corner while the game is READY, and draws nothing while it is paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/board_object_game.h"
#include "game/testing/builtin_recorder.h"
#include "game/units/unit_debug_display.h"

namespace unit_debug_display_run_test {

constexpr int kObjDebugUnit = 5;

std::vector<std::string> Drawn;  // the overlay's drawing calls

void DebugUnitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "DebugUnitCreate");
    fn::event_inherited(s);
}

void DebugUnitDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "DebugUnitDraw");
    game_testing::BuiltinRecorder recorder({"draw_text", "draw_rectangle", "draw_line_color"});
    kzl::CallScript(s, kzl_Script_DisplayUnitDebugInfo);
    Drawn = recorder.Take();
}

std::vector<std::string> RunFrame(double gameState) {
    Drawn.clear();
    static double state;
    state = gameState;
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::Debug) = 1;
        s.Global(var::GState) = state;
        s.Global(var::DebugBlockedX) = 999999999;
        s.Global(var::DebugBlockedY) = 999999999;
    };
    datafile::RoomInstanceInfo unit;
    unit.x = 100;
    unit.y = 200;
    unit.object = kObjDebugUnit;
    unit.id = 100002;
    game_testing::RunBoardObjectGame(1, {},
                                     {{kObjDebugUnit,
                                       "ObjDebugUnit",
                                       48,
                                       0,
                                       {{EVENT_CREATE, 0, {"DebugUnitCreate", DebugUnitCreate, nullptr}},
                                        {EVENT_DRAW, 0, {"DebugUnitDraw", DebugUnitDraw, nullptr}}}}},
                                     {unit});
    return Drawn;
}

TEST(UnitDebugDisplayRun, TheStateShowsAboveTheSpriteWhileReadyAndNothingWhilePaused) {
    // The block sprite's origin is its top-left corner; a new unit rests, not yet snapped to a cell ("r:").
    const std::vector<std::string> ready = RunFrame(1);
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(ready[0].rfind("draw_text(100, 190, \"r:", 0), 0u) << ready[0];
    EXPECT_TRUE(RunFrame(2).empty());
}

}  // namespace unit_debug_display_run_test
