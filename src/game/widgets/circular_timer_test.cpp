// The circular timer's handlers run as the runner runs them, on timers made in a running room at speed 50.
#include "game/widgets/circular_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/testing/room_builtin_variables.h"
#include "game_asset_indices.h"

namespace circular_timer_test {

using kzl::Value;

class CircularTimer : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        for (int32_t i = 0; i <= objects::ObjCircularTimer; ++i) world.AddObject();
        Room().speed = 50;
        Global(var::PlayerInst) = -4;
    }

    CInstance* Make() {
        CInstance* timer = world.Create(objects::ObjCircularTimer, 0, 70, 80);
        kzl_Object_ObjCircularTimer_Create_0(timer, timer);
        return timer;
    }
    static Value Var(CInstance* timer, var::Slot slot) { return Value(kzl::Slot(timer, slot)); }
    // Runs the timer's begin steps and answers its fill after each.
    std::vector<double> BeginSteps(CInstance* timer, int steps) {
        std::vector<double> fills;
        for (int i = 0; i < steps; ++i) {
            kzl_Object_ObjCircularTimer_Step_1(timer, timer);
            fills.push_back(Var(timer, var::_Percent).Real());
        }
        return fills;
    }

    game_testing::RoomBuiltinVariables roomVariables;
};

// With no time set the step is infinite: the first begin step fills the ring and, no alarm running, ends the timer.
TEST_F(CircularTimer, ADefaultTimerEndsAtItsFirstBeginStep) {
    CInstance* timer = Make();
    const struct {
        var::Slot slot;
        double value;
    } cases[] = {{var::_Sprite, sprites::spr_224_circular_timer_ring_texture},
                 {var::_CenterX, 70},
                 {var::_CenterY, 80},
                 {var::_CircRadius, 50},
                 {var::_StartAngle, 0},
                 {var::_TimeSec, 0},
                 {var::_Percent, 0}};
    for (const auto& c : cases) EXPECT_EQ(Var(timer, c.slot).Real(), c.value) << c.slot;
    EXPECT_TRUE(std::isinf(Var(timer, var::_Step).Real()));
    EXPECT_EQ(BeginSteps(timer, 1), std::vector<double>{100});
    EXPECT_FALSE(Instance_IsActive(timer));
}

// A two-second timer at speed 50 fills in 100 steps; a running alarm keeps the full ring until it has fired.
TEST_F(CircularTimer, TheRingFillsOverItsTimeAndWaitsForARunningAlarm) {
    CInstance* timer = Make();
    kzl::Slot(timer, var::_Step) = 1;
    const std::vector<double> fills = BeginSteps(timer, 99);
    EXPECT_EQ(fills.front(), 1);
    EXPECT_EQ(fills.back(), 99);
    EXPECT_TRUE(Instance_IsActive(timer));
    timer->alarms[0] = 50;
    EXPECT_EQ(BeginSteps(timer, 2), (std::vector<double>{100, 100}));
    EXPECT_TRUE(Instance_IsActive(timer));
    timer->alarms[0] = 0;  // fired this step
    BeginSteps(timer, 1);
    EXPECT_TRUE(Instance_IsActive(timer));
    timer->alarms[0] = -1;
    BeginSteps(timer, 1);
    EXPECT_FALSE(Instance_IsActive(timer));
}

// The ring is drawn 32 pixels above the player's animal, and not at all without it.
TEST_F(CircularTimer, TheRingFollowsThePlayer) {
    CInstance* timer = Make();
    kzl::Slot(timer, var::_Percent) = 40;
    game_testing::BuiltinRecorder recorder(
        {"sprite_get_texture", "draw_primitive_begin_texture", "draw_vertex_texture", "draw_primitive_end"});
    kzl_Object_ObjCircularTimer_Draw_0(timer, timer);
    EXPECT_TRUE(recorder.Take().empty());
    const CInstance* animal = world.Create(0, 0, 300, 200);
    Global(var::PlayerInst) = animal->id;
    kzl_Object_ObjCircularTimer_Draw_0(timer, timer);
    const std::vector<std::string> ring = recorder.Take();
    ASSERT_GT(ring.size(), 2u);
    EXPECT_EQ(ring.front(), "sprite_get_texture(224, 0)");
    EXPECT_EQ(ring.back(), "draw_primitive_end()");
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(Var(timer, var::_CenterX).Real(), 300);
    EXPECT_EQ(Var(timer, var::_CenterY).Real(), 168);
}

}  // namespace circular_timer_test
