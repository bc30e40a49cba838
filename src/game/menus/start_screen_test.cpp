#include "game/menus/start_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/menus/testing/screen_controller.h"
#include "game/testing/builtin_recorder.h"
#include "game_asset_indices.h"

namespace start_screen_test {

using game_testing::Clock;

constexpr double kCreatedAt = 1000;
const std::string kTitleRequested = "room_goto(225)";

// The controller at (512, 96) with the title picture as its own sprite, made at 1 second of the clock; the room
// changes and the sprites drawn are written down.
class StartScreen : public game_testing::ScreenControllerTest {
protected:
    void SetUp() override {
        ScreenControllerTest::SetUp();
        Global(var::Debug) = 0;
        controller = world.Create(objects::ObjRoomStart, 0, 512, 96);
        Set(controller, builtin_var::sprite_index, sprites::spr_289_start_picture);
        Clock = kCreatedAt;
        recorder.emplace(std::initializer_list<const char*>{"room_goto", "draw_sprite_ext", "window_set_colour",
                                                            "audio_group_load"});
        kzl_Object_ObjRoomStart_Create_0(controller, controller);
    }
    void TearDown() override {
        recorder.reset();
        ScreenControllerTest::TearDown();
    }

    // The step at the time since creation; answers whether it asked for the title room.
    bool StepAt(double elapsed) {
        Clock = kCreatedAt + elapsed;
        recorder->Take();
        kzl_Object_ObjRoomStart_Step_0(controller, controller);
        const std::vector<std::string> calls = recorder->Take();
        return std::find(calls.begin(), calls.end(), kTitleRequested) != calls.end();
    }
    double Alpha() { return Get(controller, var::_ImageAlpha); }

    CInstance* controller = nullptr;
    std::optional<game_testing::BuiltinRecorder> recorder;
};

TEST_F(StartScreen, CreateFinishesTheSetUpStartsTheTimerAndLoadsTheFirstAudioGroup) {
    EXPECT_EQ(recorder->Take(), (std::vector<std::string>{"window_set_colour(0)", "audio_group_load(1)"}));
    EXPECT_EQ(Get(Self(), var::CBT_Init), 0);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(Get(controller, var::_TimerStartTime), kCreatedAt);
    EXPECT_EQ(Get(controller, var::_TimerTimeout), 5000);
    EXPECT_EQ(Get(controller, var::_TimerEndTime), kCreatedAt + 5000);
}

// Up over the first half of the timer, down over the second, and 0 after it however late the step comes.
TEST_F(StartScreen, ThePicturesRiseAndFallOverFiveSecondsAndStayWithinZeroToOne) {
    const struct {
        double elapsed, alpha;
    } cases[] = {{0, 0}, {1250, 0.5}, {2500, 1}, {3750, 0.5}, {5000, 0}, {5100, 0}, {60000, 0}, {-500, 0}};
    for (const auto& c : cases) {
        StepAt(c.elapsed);
        EXPECT_NEAR(Alpha(), c.alpha, 1e-12) << c.elapsed;
    }
}

TEST_F(StartScreen, TheStartPictureIsCentredAt96AndDrawnAtHalfTheFade) {
    StepAt(2500);
    recorder->Take();
    kzl_Object_ObjRoomStart_Draw_0(controller, controller);
    EXPECT_EQ(recorder->Take(), (std::vector<std::string>{
                                    "draw_sprite_ext(291, 0, 312, 96, 1, 1, 0, 16777215, 0.5)",
                                    "draw_sprite_ext(289, 0, 512, 96, 1, 1, 0, 16777215, 1)",
                                }));
}

// The title waits for the end of the fade, then for the group or the grace time of 5 x room_speed milliseconds.
TEST_F(StartScreen, TheTitleIsRequestedOnceTheGroupIsLoadedOrTheGraceTimeHasPassed) {
    const struct {
        double progress;
        double elapsed;
        bool requested;
    } cases[] = {
        {100, 4999, false},      {100, 5000, true},       {99.999995, 5000, true}, {99.9999, 5000, false},
        {50, 5250, false},       {50, 5251, true},        {0, 9000, true},
    };
    for (const auto& c : cases) {
        GroupProgress() = c.progress;
        EXPECT_EQ(StepAt(c.elapsed), c.requested) << c.progress << " at " << c.elapsed;
    }
}

TEST_F(StartScreen, ADebuggingRunAsksForTheTitleInTheFirstStepWithoutFading) {
    Global(var::Debug) = 1;
    EXPECT_TRUE(StepAt(2500));
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(StartScreen, EveryBeginStepSetsTheViewTo1024By600) {
    for (var::Slot slot : {var::ViewLeft, var::ViewTop, var::ViewWidth, var::ViewHeight}) Global(slot) = 7;
    kzl_Object_ObjRoomStart_Step_1(controller, controller);
    EXPECT_EQ(Get(Self(), var::ViewLeft), 0);
    EXPECT_EQ(Get(Self(), var::ViewTop), 0);
    EXPECT_EQ(Get(Self(), var::ViewWidth), 1024);
    EXPECT_EQ(Get(Self(), var::ViewHeight), 600);
}

}  // namespace start_screen_test
