#include "game/effects/rain_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game_asset_indices.h"
#include "particles/particle_system.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace rain_effect_test {

using game_testing::Arguments;
using kzl::Value;

constexpr double kNotSet = 999999999;
constexpr double kRoomSpeed = 50;
constexpr double kStageBottom = 480;
constexpr double kReady = 1;
constexpr double kPaused = 2;

std::vector<std::optional<datafile::SpriteInfo>> DropSprites() {
    std::vector<std::optional<datafile::SpriteInfo>> drops(233);
    for (int sprite = 229; sprite <= 232; ++sprite) drops[sprite] = WrittenSprites::Sheet("spr_drop", 1);
    return drops;
}

// A world with the weather object in a 1024 x 600 room at speed 50; the game ready, a view 640 wide, the stage's
// last row at 480, sound switched off, no second's tick. The audio built-ins the effect calls only write down.
class RainEffect : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        while (world.AddObject() < objects::ObjFXRain) {
        }
        world.Room().speed = kRoomSpeed;
        world.Room().width = 1024;
        world.Room().height = 600;
        const std::pair<var::Slot, double> globals[] = {
            {var::GState, kReady}, {var::ViewWidth, 640},   {var::StageBottom, kStageBottom},
            {var::CfgSound, 0},    {var::OneSecondTask1, 0}, {var::RoomHeartBeat, 1},
            {var::IsWetWeather, 0},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        audio.emplace(std::initializer_list<const char*>{"audio_is_paused", "audio_pause_sound", "audio_resume_sound",
                                                         "audio_is_playing", "audio_stop_sound"});
    }
    void TearDown() override {
        audio.reset();
        GameCodeTest::TearDown();
    }

    // The effect as the board makes it: created off the room, then given the kind, no start of its own and the
    // duration.
    CInstance* Weather(double kind, double duration) {
        CInstance* weather = world.Create(objects::ObjFXRain, 0, -10003, -10003);
        kzl_Object_ObjFXRain_Create_0(weather, weather);
        Var(weather, var::_WeatherType) = kind;
        Var(weather, var::_WaitForStartOfEvent) = kNotSet;
        Var(weather, var::_WaitForEndOfEvent) = duration;
        return weather;
    }
    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    static double Get(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    static double Alarm(CInstance* instance, int alarm) {
        return kzl::Scope(instance, instance, "test").Var(builtin_var::alarm, alarm).Real();
    }
    static void SetAlarm(CInstance* instance, int alarm, double steps) {
        kzl::Scope(instance, instance, "test").SetVar(builtin_var::alarm, steps, alarm);
    }
    // Its Destroy event, then the instance taken away (this world's objects run no events of their own).
    static void Destroy(CInstance* instance) {
        kzl_Object_ObjFXRain_Destroy_0(instance, instance);
        kzl::Scope s(instance, instance, "test");
        fn::instance_destroy(s);
    }
    // The effect's drops started, n of them, all at (x, y) and falling straight down at 10 pixels a frame.
    static void Falling(CInstance* weather, int n, double x, double y, double splashPercent) {
        Var(weather, var::_FXStarted) = 1;
        Var(weather, var::_FXDirection) = 270;
        Var(weather, var::_FXSpeed) = 10;
        Var(weather, var::_LifeChancePerc) = splashPercent;
        Var(weather, var::_FXDrops) = n;
        for (int k = 0; k < n; ++k) {
            Var(weather, var::_FXArr).SetElement(2 * k, x);
            Var(weather, var::_FXArr).SetElement(2 * k + 1, y);
        }
    }
    Value SetDropCount(double count) {
        kzl::Scope s(Self(), Self(), "test");
        return kzl::CallScript(s, kzl_Script_rain_set_drop_count, count);
    }
    static size_t CountOf(const std::vector<std::string>& calls, const std::string& name) {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(name + "(", 0) == 0;
        }));
    }

    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu}}, DropSprites()};
    InstanceWorld world{var::kSlotCount};
    std::optional<game_testing::BuiltinRecorder> audio;
};

// Each kind's look, sound and wetness from the first running step; kinds outside 4 to 7 are rain. The wet state
// goes with the effect.
TEST_F(RainEffect, TheSetUpGivesEachKindItsLookSoundAndWetness) {
    const struct {
        double kind;
        int sprite;
        bool hsv;
        double c1, c2, c3, splash, fewest, most, speed, size, length, gravity;
        bool wet;
        double sound;
    } cases[] = {
        {3, 231, true, 130, 90, 160, 4, 100, 120, 0.2, 2, 3, 0.2, true, 35},
        {2, 231, true, 130, 90, 160, 4, 100, 120, 0.2, 2, 3, 0.2, true, 35},
        {8, 231, true, 130, 90, 160, 4, 100, 120, 0.2, 2, 3, 0.2, true, 35},
        {4, 231, true, 130, 90, 160, 8, 90, 110, 0.4, 3, 2, 0.2, true, 35},
        {5, 232, false, 224, 255, 255, 0.1, 150, 160, 0.01, 1, 1, 0.1, true, 37},
        {6, 229, false, 135, 206, 250, 2, 5, 10, 0.05, 1, 1, 0.175, false, 34},
        {7, 230, false, 240, 240, 0, 0.05, 30, 50, 0.0125, 1, 1, 0.1, false, 34},
    };
    for (const auto& c : cases) {
        CInstance* weather = Weather(c.kind, 120);
        kzl_Object_ObjFXRain_Step_0(weather, weather);
        kzl::Scope s(weather, weather, "test");
        const Value colour =
            c.hsv ? fn::make_colour_hsv(s, c.c1, c.c2, c.c3) : fn::make_colour_rgb(s, c.c1, c.c2, c.c3);
        EXPECT_EQ(Get(weather, var::_FXTexture), fn::sprite_get_texture(s, c.sprite, 0).Real()) << c.kind;
        EXPECT_EQ(Get(weather, var::_FXWaterColor), colour.Real()) << c.kind;
        EXPECT_EQ(Get(weather, var::_LifeChancePerc), c.splash) << c.kind;
        EXPECT_GE(Get(weather, var::_FXDrops), c.fewest) << c.kind;
        EXPECT_LE(Get(weather, var::_FXDrops), c.most) << c.kind;
        EXPECT_DOUBLE_EQ(Get(weather, var::_FXSpeed), kRoomSpeed * c.speed) << c.kind;
        EXPECT_EQ(Get(weather, var::_FXSize), c.size) << c.kind;
        EXPECT_EQ(Get(weather, var::_FXLength), c.length) << c.kind;
        EXPECT_DOUBLE_EQ(Get(weather, var::_FXGravity), c.gravity) << c.kind;
        EXPECT_EQ(Get(weather, var::_SndFXObj), c.sound) << c.kind;
        EXPECT_EQ(Value(s.Global(var::IsWetWeather)).Real(), c.wet ? 1 : 0) << c.kind;
        EXPECT_EQ(Get(weather, var::_FXRainRange), 640 - 32) << c.kind;
        EXPECT_EQ(Get(weather, var::_FXStarted), 0) << c.kind;
        Destroy(weather);
        EXPECT_EQ(Value(s.Global(var::IsWetWeather)).Real(), 0) << c.kind;
    }
}

// The three times count from the set-up in seconds; a paused step holds the end (alarm 2 only) and pauses the loop.
TEST_F(RainEffect, TheAlarmsCountFromTheSetUpAndAPauseHoldsOnlyTheEnd) {
    CInstance* weather = Weather(3, 120);
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    const double start = Get(weather, var::_WaitForStartOfEvent), firstRain = Get(weather, var::_WaitForFirstRain);
    EXPECT_GE(start, 5);
    EXPECT_LE(start, 15);
    EXPECT_GE(firstRain - start, 3);
    EXPECT_LE(firstRain - start, 6);
    EXPECT_EQ(Alarm(weather, 0), start * kRoomSpeed);
    EXPECT_EQ(Alarm(weather, 1), firstRain * kRoomSpeed);
    EXPECT_EQ(Alarm(weather, 2), 120 * kRoomSpeed);
    audio->Take();
    Global(var::GState) = kPaused;
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    EXPECT_EQ(Alarm(weather, 0), start * kRoomSpeed);
    EXPECT_EQ(Alarm(weather, 2), 120 * kRoomSpeed + 1);
    EXPECT_EQ(audio->Take(), (std::vector<std::string>{"audio_is_paused(35)", "audio_pause_sound(35)"}));
    // A duration shorter than the first rain: the end comes first.
    CInstance* brief = Weather(3, 1);
    Global(var::GState) = kReady;
    kzl_Object_ObjFXRain_Step_0(brief, brief);
    EXPECT_LT(Alarm(brief, 2), Alarm(brief, 1));
}

// Mended: paused before its first step, the effect has no loop to pause yet and raises no error.
TEST_F(RainEffect, PausedBeforeItsFirstStepTheEffectTouchesNoSound) {
    CInstance* weather = Weather(4, 120);
    Global(var::GState) = kPaused;
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    EXPECT_TRUE(audio->Take().empty());
    Destroy(weather);
    EXPECT_TRUE(audio->Take().empty());
    EXPECT_TRUE(errors.All().empty());
}

// Over the last ten seconds, once a second, the drops become nine tenths of the count, rounded.
TEST_F(RainEffect, TheDropsThinOutOnceASecondOverTheLastTenSeconds) {
    CInstance* weather = Weather(3, 120);
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    SetDropCount(110);
    Var(weather, var::_FXStarted) = 1;
    SetAlarm(weather, 2, 9 * kRoomSpeed);
    std::vector<double> counts;
    for (int second = 1; second <= 5; ++second) {
        Global(var::RoomHeartBeat) = second * kRoomSpeed + 1;  // not on a second: no change
        kzl_Object_ObjFXRain_Step_0(weather, weather);
        Global(var::RoomHeartBeat) = second * kRoomSpeed;
        kzl_Object_ObjFXRain_Step_0(weather, weather);
        counts.push_back(Get(weather, var::_FXDrops));
    }
    EXPECT_EQ(counts, (std::vector<double>{99, 89, 80, 72, 65}));
}

TEST_F(RainEffect, TheDropCountIsClampedAndNewDropsAppearAboveTheEffect) {
    CInstance* weather = Weather(3, 120);
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    const struct {
        double asked, set;
    } cases[] = {{5000, 1000}, {-3, 0}, {20, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetDropCount(c.asked).Raw()->kind, VALUE_UNDEFINED);
        EXPECT_EQ(Get(weather, var::_FXDrops), c.set) << c.asked;
        kzl::Scope s(weather, weather, "test");
        EXPECT_GE(fn::array_length_1d(s, Value(Var(weather, var::_FXArr))).Real(), 2 * c.set + 1) << c.asked;
    }
    // The 20 drops added last lie within the band and up to 64 above the effect.
    kzl::Scope s(weather, weather, "test");
    const double x = s.Var(builtin_var::x).Real(), y = s.Var(builtin_var::y).Real(), range = 640 - 32;
    for (int k = 0; k < 20; ++k) {
        const double dx = kzl::Element(Value(Var(weather, var::_FXArr)), 2 * k).Real() - x;
        const double dy = y - kzl::Element(Value(Var(weather, var::_FXArr)), 2 * k + 1).Real();
        EXPECT_LE(std::abs(dx), range) << k;
        EXPECT_GE(dy, 0) << k;
        EXPECT_LE(dy, 64) << k;
    }
}

// A drop that falls past the stage's bottom comes back without a splash, whatever the chance; with a certain
// splash every other drop splashes where it was. 700 drops are drawn as three triangle lists of at most 999 vertices.
TEST_F(RainEffect, DropsSplashOrRespawnAndAreDrawnInListsOf333) {
    CInstance* weather = Weather(3, 120);
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    Falling(weather, 700, 300, 200, 100);
    Var(weather, var::_FXArr).SetElement(2 * 5 + 1, kStageBottom - 5);
    game_testing::BuiltinRecorder draws({"part_particles_create", "draw_primitive_begin_texture", "draw_vertex_texture",
                                         "draw_primitive_end", "draw_set_colour"});
    kzl_Object_ObjFXRain_Draw_0(weather, weather);
    const std::vector<std::string> calls = draws.Take();
    EXPECT_EQ(CountOf(calls, "part_particles_create"), 699u);
    EXPECT_EQ(CountOf(calls, "draw_primitive_begin_texture"), 3u);
    EXPECT_EQ(CountOf(calls, "draw_primitive_end"), 3u);
    EXPECT_EQ(CountOf(calls, "draw_vertex_texture"), 2100u);
    // The first list ends after its 999th vertex.
    const auto begin = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("draw_primitive_begin_texture", 0) == 0;
    });
    ASSERT_LT(begin + 1 + 999, calls.end());
    EXPECT_EQ(begin[1 + 999].rfind("draw_primitive_end", 0), 0u);
    EXPECT_EQ(begin[1 + 999 + 1].rfind("draw_primitive_begin_texture", 0), 0u);
    // The splash lies where the drop was before the move: 200, not 210.
    EXPECT_EQ(Arguments(calls.at(0)).at(2), 200);
}

// Gone: dry again, the loop stopped and the splashes' particle system released.
TEST_F(RainEffect, DestroyDriesTheBoardStopsTheLoopAndReleasesTheSplashes) {
    CInstance* weather = Weather(4, 120);
    kzl_Object_ObjFXRain_Step_0(weather, weather);
    const Value system = Var(weather, var::system);
    EXPECT_TRUE(ParticleSystem_Exists(static_cast<int32_t>(system.Real())));
    audio->Take();
    Destroy(weather);
    kzl::Scope s(Self(), Self(), "test");
    EXPECT_EQ(Value(s.Global(var::IsWetWeather)).Real(), 0);
    EXPECT_EQ(audio->Take(), (std::vector<std::string>{"audio_is_playing(35)"}));
    ASSERT_TRUE(system.Raw()->kind == VALUE_REAL);
    EXPECT_FALSE(ParticleSystem_Exists(static_cast<int32_t>(system.Real())));
}

}  // namespace rain_effect_test
