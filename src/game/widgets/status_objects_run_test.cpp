// The game's own data file run headless with the game's code, which starts paused in its first room: the custom
// cursor, the status display and the circular timer live and end there as the runner steps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/testing/room_instances.h"
#include "game/testing/started_game.h"
#include "game/utility/instance_helpers.h"
#include "game_asset_indices.h"

namespace status_objects_run_test {

using game_testing::InstancesOf;
using kzl::Value;

class StatusObjectsRun : public game_testing::StartedGameTest {
protected:
    void SetUp() override { Start(); }

    // Runs the script as the main controller.
    template <typename... A>
    Value Run(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }
    static double GState() { return Value(kzl::Slot(GlobalObject, var::GState)).Real(); }
};

// Made while the game is paused, a display of 100 steps ends at the alarm stage of the next step.
TEST_F(StatusObjectsRun, APausedGameEndsAStatusDisplayAtTheNextStep) {
    ASSERT_EQ(GState(), 2);
    Run(kzl_Script_DisplayStatus, "Saved", 0x202020, 0xFFFFFF, 100, 1, 0.6, 0.05, 0);
    const std::vector<CInstance*> displays = InstancesOf(objects::ObjDisplayStatus);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_FLOAT_EQ(displays[0]->imageAlpha, 0.5f);
    EXPECT_NEAR(Value(kzl::Slot(displays[0], var::_alpha1)).Real(), 0.59, 1e-9);
    harness->RunFrames(1);
    EXPECT_EQ(InstancesOf(objects::ObjDisplayStatus).size(), 1u);
    harness->RunFrames(1);
    EXPECT_TRUE(InstancesOf(objects::ObjDisplayStatus).empty());
    // An empty text makes none.
    Run(kzl_Script_DisplayStatus, "", 0, 0, 100, 1, 1, 0, 0);
    EXPECT_TRUE(InstancesOf(objects::ObjDisplayStatus).empty());
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
}

// Made with its defaults the timer fills at once and is gone after one step.
TEST_F(StatusObjectsRun, ADefaultCircularTimerIsGoneAfterOneStep) {
    Run(kzl_Script_instance_create, 0, 0, objects::ObjCircularTimer);
    ASSERT_EQ(InstancesOf(objects::ObjCircularTimer).size(), 1u);
    harness->RunFrames(1);
    EXPECT_TRUE(InstancesOf(objects::ObjCircularTimer).empty());
}

// Switched on twice, one cursor draws the pointer frame after frame.
TEST_F(StatusObjectsRun, TheCustomCursorIsOneInstanceThatDrawsEachFrame) {
    Run(kzl_Script_MainCreateCustomCursor, 1);
    Run(kzl_Script_MainCreateCustomCursor, 1);
    harness->RunFrames(3);
    const std::vector<CInstance*> cursors = InstancesOf(objects::ObjCursorGui);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0]->depth, -100000000);
    EXPECT_EQ(Value(kzl::Slot(cursors[0], var::_SprIx)).Real(), sprites::spr_033_custom_pointer_menus);
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
    Run(kzl_Script_MainCreateCustomCursor, 0);
    harness->RunFrames(1);
    EXPECT_TRUE(InstancesOf(objects::ObjCursorGui).empty());
}

}  // namespace status_objects_run_test
