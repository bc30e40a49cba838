#include "game/menus/title_screen.h"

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

namespace title_screen_test {

using game_testing::Clock;

constexpr int kTitleMusic = 20;
const std::string kMenuRequested = "room_goto(221)";

// What one step did.
struct Stepped {
    double state;  // _RoomState as the Step event found it
    double alpha;  // image_alpha after it
    double waited;  // milliseconds of the clock it took
    std::vector<std::string> calls;
    bool Requested() const { return std::find(calls.begin(), calls.end(), kMenuRequested) != calls.end(); }
    long Count(const std::string& start) const {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(start); });
    }
};

// The controller in a room of speed 50 with music on; every read of the clock advances it by 1 ms, so the leave
// step's wait ends. Room changes and sound calls are written down (no sound plays).
class TitleScreen : public game_testing::ScreenControllerTest {
protected:
    void SetUp() override {
        ScreenControllerTest::SetUp();
        game_testing::ClockStep = 1;
        for (var::Slot zero : {var::Debug, var::HeartBeat, var::UnivAnyInputEvent}) Global(zero) = 0;
        Global(var::MusPlayTitle) = kTitleMusic;
        Global(var::CfgMusic) = 1;
        Global(var::CfgMusicGain) = 1;
        Global(var::LastMusicInst) = -1;
        controller = world.Create(objects::ObjRoomTitle);
        Set(controller, builtin_var::sprite_index, sprites::spr_292_title_picture);
        kzl_Object_ObjRoomTitle_Create_0(controller, controller);
        recorder.emplace(std::initializer_list<const char*>{"room_goto", "audio_stop_all", "audio_play_sound",
                                                            "audio_sound_gain", "audio_is_playing"});
        for (const char* name : {"draw_set_font", "draw_set_halign", "draw_set_valign", "draw_set_alpha"}) {
            drawState.Replace(name, [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
                Value_InitUndefined(&result);
            });
        }
    }
    void TearDown() override {
        recorder.reset();
        ScreenControllerTest::TearDown();
    }

    // One frame as the runner takes it: alarm 0 counts down and runs its event at 0, then the Step event.
    Stepped Step(bool input = false) {
        if (controller->alarms[0] > 0 && --controller->alarms[0] == 0) {
            controller->alarms[0] = -1;
            kzl_Object_ObjRoomTitle_Alarm_0(controller, controller);
        }
        Global(var::UnivAnyInputEvent) = input ? 1 : 0;
        Stepped stepped{Get(controller, var::_RoomState), 0, 0, {}};
        const double before = Clock;
        kzl_Object_ObjRoomTitle_Step_0(controller, controller);
        stepped.waited = Clock - before;
        stepped.alpha = Get(controller, builtin_var::image_alpha);
        stepped.calls = recorder->Take();
        return stepped;
    }
    // Steps until the main menu is asked for (at most the count); answers every step.
    std::vector<Stepped> StepToMenu(int most = 2000) {
        std::vector<Stepped> steps;
        while (static_cast<int>(steps.size()) < most && (steps.empty() || !steps.back().Requested())) {
            steps.push_back(Step());
        }
        return steps;
    }
    static long InState(const std::vector<Stepped>& steps, double state) {
        return std::count_if(steps.begin(), steps.end(), [&](const Stepped& s) { return s.state == state; });
    }

    CInstance* controller = nullptr;
    std::optional<game_testing::BuiltinRecorder> recorder;
    // The leave step's alignment reset, kept off the font and texture tables this fixture does not build.
    game_testing::ReplacedBuiltins drawState;
};

TEST_F(TitleScreen, CreateStartsInvisibleBehindEverythingWithTheHoldAlarm) {
    EXPECT_EQ(Get(controller, builtin_var::depth), 1000000);
    EXPECT_EQ(Get(controller, var::_LayerId), 1000000);
    EXPECT_EQ(Get(controller, builtin_var::image_alpha), 0);
    EXPECT_DOUBLE_EQ(Get(controller, var::_AlphaStep), 0.007);
    EXPECT_EQ(Get(controller, var::_RoomState), 0);
    EXPECT_EQ(Get(controller, var::_AudioGroupLoaded), 0);
    EXPECT_EQ(controller->alarms[0], 1000);
}

// Without input: the hold alarm at 20 x room_speed, one step arming the fade-out, 143 steps of fading and the
// leave step, which stops all sound and waits 300 ms before the menu is asked for.
TEST_F(TitleScreen, WithoutInputTheScreenHoldsFadesOutAndLeavesForTheMainMenu) {
    std::vector<Stepped> steps = StepToMenu();
    ASSERT_EQ(steps.size(), 1144u);
    EXPECT_EQ(InState(steps, 0), 999);
    EXPECT_EQ(steps[999].state, 1);
    EXPECT_EQ(InState(steps, 1), 1);
    EXPECT_EQ(InState(steps, 2), 143);
    EXPECT_EQ(InState(steps, 3), 1);
    EXPECT_LT(steps[141].alpha, 1);
    EXPECT_EQ(steps[142].alpha, 1.0);
    EXPECT_EQ(steps[999].alpha, 1.0);
    EXPECT_GT(steps[1141].alpha, 0);
    EXPECT_EQ(steps[1142].alpha, 0.0);
    for (const Stepped& step : steps) {
        EXPECT_TRUE(step.alpha >= 0 && step.alpha <= 1);
    }
    EXPECT_EQ(steps.back().calls, (std::vector<std::string>{"audio_stop_all()", kMenuRequested}));
    EXPECT_GE(steps.back().waited, 300);
    EXPECT_LT(steps[1142].waited, 300);
}

TEST_F(TitleScreen, AnInputDuringTheFadeInShowsTheTitleAtOnceAndTheFadeOutFollowsTwoStepsLater) {
    for (int i = 0; i < 10; ++i) Step();
    const Stepped pressed = Step(true);
    EXPECT_EQ(pressed.alpha, 1.0);
    EXPECT_EQ(controller->alarms[0], -1);
    const Stepped arming = Step();
    EXPECT_EQ(arming.state, 1);
    EXPECT_EQ(arming.alpha, 1.0);
    EXPECT_EQ(controller->alarms[0], 200);
    EXPECT_FLOAT_EQ(Step().alpha, 0.993f);
    const std::vector<Stepped> rest = StepToMenu();
    EXPECT_EQ(rest.size(), 143u);
}

TEST_F(TitleScreen, AnInputDuringTheFadeOutLeavesInTheNextStep) {
    Step(true);
    Step();
    Step();
    EXPECT_EQ(Step(true).state, 2);
    const Stepped leaving = Step();
    EXPECT_EQ(leaving.state, 3);
    EXPECT_TRUE(leaving.Requested());
}

// The music starts in the first step in which its group is loaded, in whatever state, and only once.
TEST_F(TitleScreen, TheTitleMusicStartsOnceWhenTheFirstGroupIsLoaded) {
    const struct {
        int loadedAtStep;  // -1: never
        long plays;
    } cases[] = {{0, 1}, {500, 1}, {1050, 1}, {-1, 0}};
    for (const auto& c : cases) {
        kzl_Object_ObjRoomTitle_Create_0(controller, controller);
        GroupProgress() = 0;
        long plays = 0, stops = 0;
        for (int step = 0; step < 1144; ++step) {
            if (step == c.loadedAtStep) GroupProgress() = 100;
            const Stepped stepped = Step();
            plays += stepped.Count("audio_play_sound(20, ");
            stops += stepped.Count("audio_stop_all()");
            if (step == c.loadedAtStep) {
                ASSERT_EQ(stepped.Count("audio_stop_all()"), 1) << c.loadedAtStep;
                ASSERT_EQ(stepped.Count("audio_play_sound(20, "), 1) << c.loadedAtStep;
                // All sound stops first, and the music loops.
                EXPECT_EQ(stepped.calls[0], "audio_stop_all()") << c.loadedAtStep;
                const auto play = std::find_if(stepped.calls.begin(), stepped.calls.end(), [](const std::string& call) {
                    return call.starts_with("audio_play_sound(20, ");
                });
                EXPECT_TRUE(play->ends_with(", 1)")) << *play;
            }
        }
        EXPECT_EQ(plays, c.plays) << c.loadedAtStep;
        EXPECT_EQ(stops, c.plays + 1) << c.loadedAtStep;
        EXPECT_EQ(Get(controller, var::_AudioGroupLoaded), c.plays) << c.loadedAtStep;
    }
}

TEST_F(TitleScreen, TheOperatingSystemIsLoggedOnlyInTheGamesFirstBeat) {
    for (double beat : {0, 1, 2, 1}) {
        Global(var::HeartBeat) = beat;
        Lines().clear();
        Step();
        const std::vector<std::string> logged = Logged();
        const long lines = std::count_if(logged.begin(), logged.end(), [](const std::string& m) {
            return m.find(" Operating System: ") != std::string::npos;
        });
        EXPECT_EQ(lines, beat == 1 ? 1 : 0) << beat;
    }
}

TEST_F(TitleScreen, ADebuggingRunAsksForTheMenuInTheFirstStepAndStillFadesAndStartsTheMusic) {
    Global(var::Debug) = 1;
    GroupProgress() = 100;
    const Stepped first = Step();
    EXPECT_TRUE(first.Requested());
    EXPECT_EQ(first.Count("audio_play_sound(20, "), 1);
    EXPECT_FLOAT_EQ(first.alpha, 0.007f);
}

// The pictures follow the fade; the author and copyright lines are drawn over them at the draw alpha.
TEST_F(TitleScreen, ThePicturesFadeAndTheAuthorAndCopyrightLinesStandBelowThem) {
    Global(var::TextAuthor) = "By#someone";
    Global(var::TextCopyright) = "(c) us";
    Set(controller, builtin_var::image_alpha, 0.5);
    game_testing::BuiltinRecorder drawn(
        {"draw_sprite_ext", "draw_set_font", "draw_set_halign", "draw_set_valign", "draw_set_colour", "draw_text"});
    kzl_Object_ObjRoomTitle_Draw_0(controller, controller);
    EXPECT_EQ(drawn.Take(), (std::vector<std::string>{
                                "draw_sprite_ext(292, 0, 0, 0, 1, 1, 0, 16777215, 0.5)",
                                "draw_sprite_ext(293, 0, 12, 436, 1, 1, 0, 16777215, 0.5)",
                                "draw_set_font(1)",
                                "draw_set_halign(0)",
                                "draw_set_valign(0)",
                                "draw_set_colour(15790320)",
                                "draw_text(20, 530, \"By\r\nsomeone\")",
                                "draw_set_colour(16711935)",
                                "draw_text(20, 560, \"(c) us\")",
                            }));
}

}  // namespace title_screen_test
