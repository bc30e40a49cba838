// A wounded unit in headless frames: the real Draw event of the units' parent washes its body in red, strongly
// for most of every half second of steps and faintly for the rest, as the step counter runs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/board_object_game.h"
#include "game/testing/builtin_recorder.h"

namespace unit_draw_run_test {

using kzl::Value;

constexpr int kObjWoundedUnit = 5;
constexpr int kObjHeartBeat = 6;
constexpr double kFirstHeartBeat = 8;

std::map<double, std::vector<std::string>> Washes;  // the red draws of each frame, by its step counter

void WoundedUnitCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "WoundedUnitCreate");
    fn::event_inherited(s);
    s.Self(var::_VitalHealth) = 15;
    s.Self(var::_ImageXFlip) = 1;
}

// The parent's Draw event, its sprite draws recorded.
void WoundedUnitDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "WoundedUnitDraw");
    game_testing::BuiltinRecorder recorder({"draw_sprite_ext"});
    fn::event_inherited(s);
    std::vector<std::string>& washes = Washes[Value(s.Global(var::HeartBeat)).Real()];
    for (const std::string& call : recorder.Calls()) {
        if (call.find(", 255, ") != std::string::npos) washes.push_back(call);
    }
}

// The main controller's count of steps, raised at every begin step.
void HeartBeatStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "HeartBeatStep");
    s.Global(var::HeartBeat) = Value(s.Global(var::HeartBeat)) + 1;
}

TEST(UnitDrawRun, AWoundedUnitsRedWashPulsesWithTheStepCounter) {
    Washes.clear();
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.SetVar(builtin_var::room_speed, 50);
        s.Global(var::GState) = 1;
        s.Global(var::HeartBeat) = kFirstHeartBeat;
        s.Global(var::Debug) = 0;
        s.Global(var::CfgIdlePlay) = 0;
        s.Global(var::IsGameTrainMode) = 0;
        s.Global(var::SPEED_FAST) = 4;
        s.Global(var::HealthColor) = 255;
        s.Global(var::FoodColor) = 32768;
        s.Global(var::HydrationColor) = 16711680;
    };
    datafile::RoomInstanceInfo unit;
    unit.x = 100;
    unit.y = 200;
    unit.object = kObjWoundedUnit;
    unit.id = 100002;
    datafile::RoomInstanceInfo beat;
    beat.object = kObjHeartBeat;
    beat.id = 100003;
    game_testing::RunBoardObjectGame(
        25, {},
        {{kObjWoundedUnit,
          "ObjWoundedUnit",
          48,
          0,
          {{EVENT_CREATE, 0, {"WoundedUnitCreate", WoundedUnitCreate, nullptr}},
           {EVENT_DRAW, 0, {"WoundedUnitDraw", WoundedUnitDraw, nullptr}}}},
         {kObjHeartBeat, "ObjHeartBeat", -1, -1, {{EVENT_STEP, 1, {"HeartBeatStep", HeartBeatStep, nullptr}}}}},
        {unit, beat});
    ASSERT_EQ(Washes.size(), 25u);
    // The first frame's counter is 9 (9 mod 25 above 8), the last one's 33 (8 mod 25).
    EXPECT_EQ(Washes[9], (std::vector<std::string>{"draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 255, 0.45)"}));
    EXPECT_EQ(Washes[33], (std::vector<std::string>{"draw_sprite_ext(0, 0, 100, 200, 1, 1, 0, 255, 0.1)"}));
    int strong = 0;
    for (const auto& [heartBeat, washes] : Washes) {
        ASSERT_EQ(washes.size(), 1u) << heartBeat;
        strong += washes[0].ends_with(", 0.45)") ? 1 : 0;
    }
    EXPECT_EQ(strong, 16);
}

}  // namespace unit_draw_run_test
