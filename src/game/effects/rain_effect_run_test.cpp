// The weather of the game's own data file, run headless in the game room with a fixed seed: made as the board makes
// it (rain, two minutes), its drops fall across the view half a minute later, and they are gone with it.
#include "game/effects/rain_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_member.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"
#include "shell/frame_loop.h"

namespace rain_effect_run_test {

using game_testing::Arguments;
using kzl::Value;

constexpr double kRain = 3;
constexpr double kTwoMinutes = 120;
constexpr int kHalfAMinute = 30 * 50;  // frames at the room's speed

class RainEffectRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        frameLimitEnabled = false;
        GameRoomTest::SetUp();
    }
    void TearDown() override {
        GameRoomTest::TearDown();
        frameLimitEnabled = true;
    }
};

TEST_F(RainEffectRun, HalfAMinuteAfterItIsMadeTheRainFallsAcrossTheView) {
    kzl::Scope s(controller, controller, "test");
    fn::random_set_seed(s, 164);
    const Value weather = kzl::CallScript(s, kzl_Script_instance_create, -10003, -10003, objects::ObjFXRain);
    kzl::SetMember(weather, var::_WeatherType, kRain);
    kzl::SetMember(weather, var::_WaitForStartOfEvent, 999999999);
    kzl::SetMember(weather, var::_WaitForEndOfEvent, kTwoMinutes);
    harness->RunFrames(kHalfAMinute - 1);
    EXPECT_EQ(Value(s.Global(var::IsWetWeather)).Real(), 1);

    game_testing::BuiltinRecorder recorder({"draw_vertex_texture"});
    harness->RunFrames(1);
    const double left = kzl::CallScript(s, kzl_Script_VX, 0).Real();
    const double top = kzl::CallScript(s, kzl_Script_VY, 0).Real();
    const double right = left + Value(s.Global(var::ViewWidth)).Real();
    const double bottom = top + Value(s.Global(var::ViewHeight)).Real();
    int inView = 0;
    for (const std::string& call : recorder.Take()) {
        const std::vector<double> a = Arguments(call);
        if (a.at(0) >= left && a.at(0) < right && a.at(1) >= top && a.at(1) < bottom) ++inView;
    }
    EXPECT_GT(inView, 30);

    fn::instance_destroy(s, objects::ObjFXRain);
    EXPECT_EQ(Value(s.Global(var::IsWetWeather)).Real(), 0);
    harness->RunFrames(1);
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace rain_effect_run_test
