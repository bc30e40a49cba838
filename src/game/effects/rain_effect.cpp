/*
 * Runs one spell of weather as a single object, from a silent wait to its own removal. Create
 * leaves the waits unset, and the first running step picks the kind's values, places the drops and
 * sets three alarms: the start cue, the first drops with their loop, and the end. From then on
 * Step keeps the object centred in the view and handles thunder and fading, while Draw both moves
 * and paints the drops. They share _FXArr, which holds x and y in turn for each drop, and
 * _FXDrops, which says how many of those pairs are in use.
 */
#include "game/effects/rain_effect.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_member.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kRainLayer = -10000;
// Marks a wait nobody has chosen. The set-up draws only waits still equal to it, so a value given
// between Create and the first running step is kept.
constexpr double kRainNotSet = 999999999;
constexpr int kRainNoSound = -4;  // until the set-up chooses the ambient loop
constexpr int kRainMostDrops = 1000;
// A mask over the bits of GState: a state of 4 gives 4 & 6 = 4 and halts the weather, a state of 1
// gives 0 and lets it run.
constexpr int64_t kRainHaltedStates = 2 | 4;  // paused, done
constexpr int kPlainRainKind = 3;
constexpr int kStormKind = 4;
constexpr int kSnowKind = 5;
constexpr int kDripKind = 6;
constexpr int kAshKind = 7;
constexpr int kRainThunderChance = 10;     // percent, once a second
constexpr int kRainThunderSpacing = 1000;  // milliseconds
constexpr int kRainFadeSeconds = 10;
// Applied about once a second and rounded: 100 drops become 90, 81, 73, 66, and after ten rounds
// 35.
constexpr double kRainFadeFactor = 0.9;
constexpr int kRainTriangleListKind = 4;      // pr_trianglelist
constexpr int kRainSplashShape = 1;           // pt_shape_disk
// Three corners a drop, so a list always ends on a whole triangle. At the cap of 1000 drops the
// drawing takes four lists, the last holding one drop.
constexpr int kRainDropsPerPrimitive = 333;   // 999 vertices
constexpr int kRainViewTop = 64;

// A kind's look and sound. Kinds outside 4 to 7 fall like kind 3.
struct WeatherKind {
    int sprite;
    bool hsv;  // the colour is hue, saturation and value, else red, green and blue
    int colour[3];
    // Percent for each drop at each draw, so it scales with the drop count: 100 drops at 4 percent
    // give about four splashes a frame.
    double splashPercent;
    int fewestDrops, mostDrops;
    // Multiplied by the room speed to give pixels per draw: 0.2 at a room speed of 60 is 12
    // pixels.
    double speedPerRoomSpeed;
    double size, length, gravity;
    bool wet;
    int sound;
};

constexpr WeatherKind kRainKind = {sprites::spr_231_rain_drop_kinds_3_and_4, true, {130, 90, 160}, 4, 100, 120, 0.2,
                                   2, 3, 0.2, true, sounds::snd_35_rain_ambient_loop_kinds};
// Shares the sprite, colour and loop of kind 3, but falls and splashes at twice its rate with
// slightly fewer drops.
constexpr WeatherKind kStorm = {sprites::spr_231_rain_drop_kinds_3_and_4, true, {130, 90, 160}, 8, 90, 110, 0.4,
                                3, 2, 0.2, true, sounds::snd_35_rain_ambient_loop_kinds};
constexpr WeatherKind kSnow = {sprites::spr_232_snow_flake_kind_5, false, {224, 255, 255}, 0.1, 150, 160, 0.01,
                               1, 1, 0.1, true, sounds::snd_37_snow_ambient_loop_kind_5};
constexpr WeatherKind kDrips = {sprites::spr_229_weather_drop_kind_6, false, {135, 206, 250}, 2, 5, 10, 0.05,
                                1, 1, 0.175, false, sounds::snd_34_weather_ambient_loop_kin};
constexpr WeatherKind kAsh = {sprites::spr_230_weather_drop_kind_7, false, {240, 240, 0}, 0.05, 30, 50, 0.0125,
                              1, 1, 0.1, false, sounds::snd_34_weather_ambient_loop_kin};

const WeatherKind& KindOf(const Value& kind) {
    if (kind == kStormKind) return kStorm;
    if (kind == kSnowKind) return kSnow;
    if (kind == kDripKind) return kDrips;
    if (kind == kAshKind) return kAsh;
    return kRainKind;
}

// The direction of fall: slanting either way for rain and storm, to the right for snow and ash, nearly straight
// for drips.
Value FallDirection(kzl::Scope& s, const Value& kind) {
    // Directions are in degrees, with 270 straight down and larger angles leaning right. An offset
    // of 30 gives 300, and at speed 12 that moves a drop 6 right and about 10.4 down.
    if (kind == kSnowKind) return Value(270) + kzl::CallScript(s, kzl_Script_IR, 25, 45);
    if (kind == kDripKind) return Value(270) + fn::choose(s, -2, -1, 0, 1, 2);
    if (kind == kAshKind) return Value(270) + kzl::CallScript(s, kzl_Script_IR, 60, 75);
    // Both slants are drawn into locals before the choice, which fixes the order of the random
    // draws; as arguments of one call their order would be unspecified.
    const Value right = kzl::CallScript(s, kzl_Script_IR, 10, 40);
    const Value left = Value(0) - kzl::CallScript(s, kzl_Script_IR, 10, 40);
    return Value(270) + fn::choose(s, right, left);
}

// Tests the kind's number, not the row KindOf returns, so an unknown kind looks like kind 3 but
// never thunders.
bool Thunders(kzl::Scope& s) {
    const Value kind = s.Self(var::_WeatherType);
    return kind == kPlainRainKind || kind == kStormKind;
}

bool RainHalted(kzl::Scope& s) { return (Value(s.Global(var::GState)).Int64() & kRainHaltedStates) != 0; }

// Also tells whether the set-up has run, since that is what replaces the initial value; Destroy
// relies on this.
bool HasSound(kzl::Scope& s) { return Value(s.Self(var::_SndFXObj)) != kRainNoSound; }

Value RainRoomSpeed(kzl::Scope& s) { return s.Var(builtin_var::room_speed); }

// A drop's place in the band above the object: across the band's width, up to `above` pixels above the object.
void PlaceDrop(kzl::Scope& s, int32_t k, const Value& above) {
    const Value x = s.Var(builtin_var::x);
    const Value range = s.Self(var::_FXRainRange);
    // Drop k owns elements 2k and 2k + 1, so drop 3 sits at 6 and 7.
    s.Self(var::_FXArr).SetElement(2 * k, fn::random_range(s, x - range, x + range));
    s.Self(var::_FXArr).SetElement(2 * k + 1, s.Var(builtin_var::y) - above);
}

// Reads the colour and gravity from the instance, so both must be stored before this is called.
void SetUpSplashes(kzl::Scope& s) {
    s.Self(var::system) = fn::part_system_create(s);
    s.Self(var::p1) = fn::part_type_create(s);
    const Value p = s.Self(var::p1);
    fn::part_type_speed(s, p, 4, 12, 0, 0);
    // Splashes start in an upward fan between 20 and 160 degrees, and the gravity towards 270
    // pulls them back down.
    fn::part_type_direction(s, p, 20, 160, 0, 0);
    fn::part_type_shape(s, p, kRainSplashShape);
    fn::part_type_size(s, p, 0.02, 0.06, 0, 0);
    fn::part_type_alpha2(s, p, 1, 0);
    fn::part_type_colour2(s, p, s.Self(var::_FXWaterColor), kWhite);
    fn::part_type_life(s, p, 2, 6);
    fn::part_type_gravity(s, p, s.Self(var::_FXGravity), 270);
}

// The first running step: the kind's values, the drops around the object where it stands now, and the three times,
// each counted from now.
void SetUpWeather(kzl::Scope& s) {
    const Value kind = s.Self(var::_WeatherType);
    const WeatherKind& look = KindOf(kind);
    s.Self(var::_SndFXObj) = look.sound;
    s.Self(var::_FXTexture) = fn::sprite_get_texture(s, look.sprite, 0);
    s.Self(var::_FXWaterColor) = look.hsv ? fn::make_colour_hsv(s, look.colour[0], look.colour[1], look.colour[2])
                                          : fn::make_colour_rgb(s, look.colour[0], look.colour[1], look.colour[2]);
    s.Self(var::_LifeChancePerc) = look.splashPercent;
    s.Self(var::_FXDrops) = kzl::CallScript(s, kzl_Script_IR, look.fewestDrops, look.mostDrops);
    s.Self(var::_FXDirection) = FallDirection(s, kind);
    s.Self(var::_FXSpeed) = RainRoomSpeed(s) * look.speedPerRoomSpeed;
    s.Self(var::_FXSize) = look.size;
    s.Self(var::_FXLength) = look.length;
    s.Self(var::_FXGravity) = look.gravity;
    if (look.wet) s.Global(var::IsWetWeather) = 1;
    kzl::CallScript(s, kzl_Script_StopSound, s.Self(var::_SndFXObj));
    // Used as a distance to either side of the centre, so the band is nearly two views wide and
    // slanting drops can enter from beyond the edges. A width of 1000 gives 968 each way.
    s.Self(var::_FXRainRange) = Value(s.Global(var::ViewWidth)) - 32;
    SetUpSplashes(s);
    const int32_t drops = Value_GetInt32(Value(s.Self(var::_FXDrops)).Raw());
    // Writing past the last pair first sizes the array at once: 100 drops use elements 0 to 199,
    // and this sets 200.
    s.Self(var::_FXArr).SetElement(2 * drops, 0);
    for (int32_t k = 0; k < drops; ++k) PlaceDrop(s, k, fn::random(s, 10));
    // The order of these three matters, as each drawn wait builds on the one before: a start at 10
    // seconds, drops 4 later at 14, the end 60 later at 74.
    if (Value(s.Self(var::_WaitForStartOfEvent)) == kRainNotSet) {
        s.Self(var::_WaitForStartOfEvent) = kzl::CallScript(s, kzl_Script_IR, 5, 15);
    }
    if (Value(s.Self(var::_WaitForFirstRain)) == kRainNotSet) {
        s.Self(var::_WaitForFirstRain) =
            Value(s.Self(var::_WaitForStartOfEvent)) + kzl::CallScript(s, kzl_Script_IR, 3, 6);
    }
    if (Value(s.Self(var::_WaitForEndOfEvent)) == kRainNotSet) {
        s.Self(var::_WaitForEndOfEvent) =
            Value(s.Self(var::_WaitForFirstRain)) + kzl::CallScript(s, kzl_Script_IR, 40, 80);
    }
    // Alarms count steps, so the seconds are multiplied by the room speed: 10 seconds at 60 is 600
    // steps.
    s.SetVar(builtin_var::alarm, RainRoomSpeed(s) * s.Self(var::_WaitForStartOfEvent), 0);
    s.SetVar(builtin_var::alarm, RainRoomSpeed(s) * s.Self(var::_WaitForFirstRain), 1);
    s.SetVar(builtin_var::alarm, RainRoomSpeed(s) * s.Self(var::_WaitForEndOfEvent), 2);
    s.Self(var::_FXInit) = 1;
}

// Once a second: the paused loop resumes; over the last ten seconds the drops thin out, before that a storm may
// thunder.
void RunningWeather(kzl::Scope& s) {
    const bool secondTick = static_cast<bool>(Value(s.Global(var::OneSecondTask1)));
    if (secondTick && HasSound(s) && fn::audio_is_paused(s, s.Self(var::_SndFXObj))) {
        fn::audio_resume_sound(s, s.Self(var::_SndFXObj));
    }
    // Alarm 2 holds the steps left, which makes it the clock for the fade as well as the end.
    if (s.Var(builtin_var::alarm, 2) < RainRoomSpeed(s) * kRainFadeSeconds) {
        if (kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::RoomHeartBeat), RainRoomSpeed(s)) == 0) {
            const Value drops = kzl::Member(objects::ObjFXRain, var::_FXDrops);
            kzl::CallScript(s, kzl_Script_rain_set_drop_count, fn::round(s, drops * kRainFadeFactor));
        }
    } else if (secondTick && kzl::CallScript(s, kzl_Script_Chance, kRainThunderChance) && Thunders(s)) {
        // A 10 percent chance each second means one thunder in about ten seconds. The chance is
        // drawn before the kind is checked, so silent kinds use up a random draw too.
        kzl::CallScript(s, kzl_Script_PlaySoundHi, sounds::snd_36_thunder, kRainThunderSpacing, 1);
    }
}

// Each drop moves along the fall; past the stage's bottom it comes back at the top, otherwise it may splash where it
// was and come back.
void MoveDrops(kzl::Scope& s, int32_t drops, const Value& dx, const Value& dy) {
    const Value bottom = s.Global(var::StageBottom);
    for (int32_t k = 0; k < drops; ++k) {
        const Value xk = kzl::Element(s.Self(var::_FXArr), 2 * k) + dx;
        const Value yk = kzl::Element(s.Self(var::_FXArr), 2 * k + 1) + dy;
        s.Self(var::_FXArr).SetElement(2 * k, xk);
        s.Self(var::_FXArr).SetElement(2 * k + 1, yk);
        if (yk > bottom) {
            // The random height keeps drops that land together from returning as one straight row.
            PlaceDrop(s, k, kzl::CallScript(s, kzl_Script_IR, 0, 32));
        } else if (kzl::CallScript(s, kzl_Script_Chance, s.Self(var::_LifeChancePerc))) {
            // Takes the new x but the y from before this move, and throws one to three particles.
            fn::part_particles_create(s, s.Self(var::system), xk, yk - dy, s.Self(var::p1),
                                      kzl::CallScript(s, kzl_Script_IR, 1, 3));
            PlaceDrop(s, k, kzl::CallScript(s, kzl_Script_IR, 0, 32));
        }
    }
}

// One triangle a drop, its tip trailing behind along the motion; the list is ended and begun again every 333 drops.
void DrawDrops(kzl::Scope& s, int32_t drops, const Value& dx, const Value& dy) {
    fn::draw_set_colour(s, s.Self(var::_FXWaterColor));
    const Value texture = s.Self(var::_FXTexture);
    fn::draw_primitive_begin_texture(s, kRainTriangleListKind, texture);
    const Value size = s.Self(var::_FXSize);
    // The tail's length in frames of motion: length 3 and size 2 put the tip six moves behind the
    // drop.
    const Value trail = Value(s.Self(var::_FXLength)) * size;
    const bool jitters = Value(s.Self(var::_WeatherType)) == kAshKind;
    for (int32_t k = 0; k < drops; ++k) {
        // Drop 0 is excluded because its list has only just been opened.
        if (k > 0 && k % kRainDropsPerPrimitive == 0) {
            fn::draw_primitive_end(s);
            fn::draw_primitive_begin_texture(s, kRainTriangleListKind, texture);
        }
        // Ash shifts a pixel sideways in two of five draws. All three corners share the shift, so
        // the triangle keeps its shape.
        const Value w = jitters ? fn::choose(s, 0, 0, 0, -1, 1) : Value(0);
        const Value xk = kzl::Element(s.Self(var::_FXArr), 2 * k);
        const Value yk = kzl::Element(s.Self(var::_FXArr), 2 * k + 1);
        // With size 2, trail 6 and a move of (6, 10), a drop at (500, 300) has its base at (498,
        // 310) and (502, 310) and its tip at (464, 240).
        fn::draw_vertex_texture(s, xk - size + w, yk + Value(5) * size, 0, 1);
        fn::draw_vertex_texture(s, xk + size + w, yk + Value(5) * size, 1, 1);
        fn::draw_vertex_texture(s, xk - dx * trail + w, yk - dy * trail, 0.5, 0);
    }
    fn::draw_primitive_end(s);
}

}  // namespace

void kzl_Object_ObjFXRain_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_PreCreate_0");
    fn::event_inherited(s);
}

// No ambient loop until the set-up chooses one: a pause before the first step has nothing to pause.
void kzl_Object_ObjFXRain_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kRainLayer);
    // Only a default: the kind is read at set-up, so a creator can still change it after Create.
    s.Self(var::_WeatherType) = kPlainRainKind;
    s.Self(var::_FXInit) = 0;
    s.Self(var::_WaitForStartOfEvent) = kRainNotSet;
    s.Self(var::_WaitForFirstRain) = kRainNotSet;
    s.Self(var::_WaitForEndOfEvent) = kRainNotSet;
    s.Self(var::_FXStarted) = 0;
    s.Self(var::_SndFXObj) = kRainNoSound;
}

// While paused the end waits and the loop is paused; the start cue and the first drops keep counting.
void kzl_Object_ObjFXRain_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Step_0");
    if (RainHalted(s)) {
        // The added step cancels the runner's own countdown, holding the end in place. The test
        // for a positive value keeps an alarm that was never set from being started.
        if (s.Var(builtin_var::alarm, 2) > 0) s.SetVar(builtin_var::alarm, s.Var(builtin_var::alarm, 2) + 1, 2);
        if (HasSound(s) && !fn::audio_is_paused(s, s.Self(var::_SndFXObj))) {
            fn::audio_pause_sound(s, s.Self(var::_SndFXObj));
        }
        return;
    }
    // Comes before the object is moved into the view, so the first drops are placed around where
    // it was created.
    if (Value(s.Self(var::_FXInit)) == 0) SetUpWeather(s);
    if (Value(s.Self(var::_FXStarted)) == 1) RunningWeather(s);
    // New and returning drops are placed relative to this position, so the band follows the view.
    s.SetVar(builtin_var::x, kzl::CallScript(s, kzl_Script_VX, kzl::Div(s.Global(var::ViewWidth), 2)));
    s.SetVar(builtin_var::y, kzl::CallScript(s, kzl_Script_VY, kRainViewTop));
}

void kzl_Object_ObjFXRain_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Alarm_0");
    if (Thunders(s)) kzl::CallScript(s, kzl_Script_PlaySoundHi, sounds::snd_36_thunder, 0, 1);
    kzl::CallScript(s, kzl_Script_TLog, "Starting Element FX...");
}

// Opens the gate for both drawing and RunningWeather. If the game is halted at this moment, the
// next halted step pauses the loop started here.
void kzl_Object_ObjFXRain_Alarm_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Alarm_1");
    s.Self(var::_FXStarted) = 1;
    kzl::CallScript(s, kzl_Script_PlaySoundAmbient, s.Self(var::_SndFXObj), 1);
}

void kzl_Object_ObjFXRain_Alarm_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Alarm_2");
    kzl::CallScript(s, kzl_Script_StopSound, s.Self(var::_SndFXObj));
    // Leads to the Destroy event, which does the rest of the clean-up.
    fn::instance_destroy(s);
}

void kzl_Object_ObjFXRain_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Draw_0");
    // Leaving here also skips the motion, so halted drops disappear and later go on from where
    // they were.
    if (RainHalted(s) || Value(s.Self(var::_FXStarted)) == 0) return;
    const Value dx = fn::lengthdir_x(s, s.Self(var::_FXSpeed), s.Self(var::_FXDirection));
    const Value dy = fn::lengthdir_y(s, s.Self(var::_FXSpeed), s.Self(var::_FXDirection));
    const int32_t drops = Value_GetInt32(Value(s.Self(var::_FXDrops)).Raw());
    MoveDrops(s, drops, dx, dy);
    DrawDrops(s, drops, dx, dy);
}

// The splashes' system and type go with the effect, or the runner would keep updating them for the rest of the game.
void kzl_Object_ObjFXRain_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjFXRain_Destroy_0");
    s.Global(var::IsWetWeather) = 0;
    // Without a set-up no particle system or type was created, so there is nothing more to
    // release.
    if (!HasSound(s)) return;
    kzl::CallScript(s, kzl_Script_StopSound, s.Self(var::_SndFXObj));
    fn::part_type_destroy(s, s.Self(var::p1));
    fn::part_system_destroy(s, s.Self(var::system));
}

// Sets the drop count of every live weather effect, held between 0 and 1000, and returns an empty
// value. Drops already falling keep their places; only added ones are placed.
TaggedValue& kzl_Script_rain_set_drop_count(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_rain_set_drop_count");
    const Value n = fn::clamp(s, Argument(argc, args, 0), 0, kRainMostDrops);
    WithEach(s, objects::ObjFXRain, "kzl_Script_rain_set_drop_count", [&](kzl::Scope& r) {
        // Must be taken before the count is overwritten, since it finds the first new drop: going
        // from 90 to 95 gives 5, and the loop fills 90 to 94. A lower count adds none and leaves
        // the surplus pairs unused.
        const Value added = n - r.Self(var::_FXDrops);
        r.Self(var::_FXDrops) = n;
        const int32_t count = Value_GetInt32(n.Raw());
        r.Self(var::_FXArr).SetElement(2 * count, 0);
        for (int32_t k = count - Value_GetInt32(added.Raw()); added > 0 && k < count; ++k) {
            PlaceDrop(r, k, fn::random(r, 64));
        }
    });
    return Return(result, Value());
}
