/*
 * Gives four kinds of level scenery their behaviour, as events run on an instance. The create
 * events name the unit, set its layer and take its single look through shared helpers, and the
 * elevation mark needs no more than that. The moving kinds stop while the global game state halts
 * them, and pick a new course only on steps where a shared once-a-second flag is set. A course is
 * just a speed, which the runner applies between steps. The butterfly and the gnats are therefore
 * clamped to a box about their start point at the end of a step, while insects may drift out and
 * are destroyed.
 */
#include "game/effects/decoration_creatures.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/shell/player_settings.h"
#include "game/units/species_record.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/time_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The creatures hold still unless GState is free of the paused and done bits.
constexpr int64_t kDecorationHaltBits = 2 | 4;
constexpr int kButterflyLayer = -9968;
constexpr int kGnatsLayer = -32;
constexpr int kStillDecorationLayer = 1000000;
constexpr double kUpright = 90;
// The box sizes are distances from the creation point to each side, so the butterfly's whole box
// is 320 by 192.
constexpr double kButterflyBoxX = 160;
constexpr double kButterflyBoxY = 96;
constexpr double kButterflyFleeSpeed = 0.2;
constexpr double kButterflySensedWithin = 64;
constexpr int kButterflyFrameSteps = 4;
constexpr double kGnatsBox = 64;
constexpr double kInsectsSideBand = 32;
constexpr double kInsectsFade = 0.05;
constexpr int kInsectsDriftRight = 1;
constexpr int kInsectsDriftLeft = 2;
constexpr int kInsectsFastFrames = 3;

// Either bit is enough: a state of 3 halts because 3 & 6 is 2, while a state of 1 gives 0 and play
// goes on.
bool DecorationHalted(kzl::Scope& s) {
    return (Value(s.Global(var::GState)).Int64() & kDecorationHaltBits) != 0;
}

// The flag is only read here, not cleared, so several creatures can act on it in the same step.
bool DecorationOnceASecond(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::OneSecondTask3))); }

// The decoration's one look: listed, then taken as the standard spec. showsSpec shows what was taken; a look that
// was not taken is reported, and showsLookWhenTaken shows the look itself when it was.
void TakeDecorationLook(kzl::Scope& s, int look, bool showsSpec, bool showsLookWhenTaken) {
    // The list must already exist on the instance, and the look has to be in it before the
    // standard spec is asked for.
    fn::ds_list_add(s, s.Self(var::_SpecList), look);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    // This comes before the comparison, so with showsSpec a mismatch is still drawn as whatever
    // was taken. Without it a mismatch leaves the sprite unchanged.
    if (showsSpec) s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    if (Value(s.Self(var::_Spec)) != look) {
        kzl::CallScript(s, kzl_Script_LogSpecError);
    } else if (showsLookWhenTaken) {
        s.SetVar(builtin_var::sprite_index, look);
    }
}

void SetDecorationId(kzl::Scope& s, const char* tag, int look) {
    kzl::CallScript(s, kzl_Script_SetUnitId, tag, look, Value::Int64(0), Value::Int64(0));
    s.Self(var::_ShadowScale) = 0;
}

// irandom includes its upper bound, hence the minus 1: a sprite of 4 frames gives 0 to 3. The
// frame count belongs to the current sprite, so call this after the look is set.
Value DecorationRandomFrame(kzl::Scope& s) { return fn::irandom(s, s.Var(builtin_var::image_number) - 1); }

// Only the position is clamped, not the speed: a creature at an edge keeps pushing against it
// until its course changes. With xstart 640 and a half width of 160, an x of 1000 becomes 800.
// Between steps the runner can carry it past the edge by one step's movement.
void KeepDecorationInBox(kzl::Scope& s, double halfWidth, double halfHeight) {
    const Value xstart = s.Var(builtin_var::xstart);
    const Value ystart = s.Var(builtin_var::ystart);
    s.SetVar(builtin_var::x, fn::clamp(s, s.Var(builtin_var::x), xstart - halfWidth, xstart + halfWidth));
    s.SetVar(builtin_var::y, fn::clamp(s, s.Var(builtin_var::y), ystart - halfHeight, ystart + halfHeight));
}

// Zero is not among the picks, so a new drift always moves along its axis.
Value ButterflyDrift(kzl::Scope& s) { return fn::choose(s, -0.2, -0.1, -0.05, 0.05, 0.1, 0.2); }

// A rest now and then; a flight straight away from the player's animal within its reach; else sometimes a new
// drift across or up and down.
void ButterflyDecides(kzl::Scope& s) {
    if (Chance(s, 5)) {
        // Zero speed clears hspeed and vspeed together.
        s.SetVar(builtin_var::speed, 0);
        return;
    }
    const Value player = s.Global(var::PlayerInst);
    // The animal's position is read only after this test has passed.
    if (kzl::CallScript(s, kzl_Script_IsUnitCloseby, player, kButterflySensedWithin, kButterflySensedWithin)) {
        // Despite their names, these differences point towards the animal, and the negated flee
        // speed below turns them round. An animal 40 to the right gives a sign of 1 and an hspeed
        // of -0.2. On an axis where the two are level the sign is 0, so the butterfly stops along
        // it.
        const Value awayX = kzl::TargetVar(player, builtin_var::x) - s.Var(builtin_var::x);
        const Value awayY = kzl::TargetVar(player, builtin_var::y) - s.Var(builtin_var::y);
        s.SetVar(builtin_var::hspeed, Value(-kButterflyFleeSpeed) * fn::sign(s, awayX));
        s.SetVar(builtin_var::vspeed, Value(-kButterflyFleeSpeed) * fn::sign(s, awayY));
        return;
    }
    // One draw serves both axes, so at most one changes and the other keeps its speed; 21 to 100
    // leaves the course alone.
    const Value r = fn::irandom_range(s, 1, 100);
    if (r <= 10) {
        s.SetVar(builtin_var::hspeed, ButterflyDrift(s));
    } else if (r <= 20) {
        s.SetVar(builtin_var::vspeed, ButterflyDrift(s));
    }
}

// The next frame, round to the first; the picture points along the flight, and up at rest.
void ButterflyFlaps(kzl::Scope& s) {
    s.SetVar(builtin_var::image_index, s.Var(builtin_var::image_index) + 1);
    // The wrap tests for equality, so it needs whole frame numbers. They stay whole because
    // creation picks a whole frame and sets image_speed to 0. With 4 frames, 3 becomes 4 and then
    // 0.
    if (s.Var(builtin_var::image_index) == s.Var(builtin_var::image_number)) s.SetVar(builtin_var::image_index, 0);
    const bool flying = s.Var(builtin_var::speed) != 0;
    s.SetVar(builtin_var::image_angle, flying ? s.Var(builtin_var::direction) : Value(kUpright));
}

// A rest of 1 to 2 seconds, or a flight of 1 to 5 seconds sideways the level's way.
void InsectsDecide(kzl::Scope& s) {
    const Value roomSpeed = s.Var(builtin_var::room_speed);
    if (Chance(s, 10)) {
        // Alarms count steps, so the drawn number of seconds is multiplied by the steps in a
        // second.
        s.SetVar(builtin_var::alarm, kzl::CallScript(s, kzl_Script_IR, 1, 2) * roomSpeed, 0);
        s.SetVar(builtin_var::speed, 0);
        return;
    }
    s.SetVar(builtin_var::alarm, kzl::CallScript(s, kzl_Script_IR, 1, 5) * roomSpeed, 0);
    // Any value other than kInsectsDriftRight counts as left. The same sign drives both the speed
    // and the mirroring, so the picture faces the way it moves.
    const int way = Value(s.Self(var::_Direction)) == kInsectsDriftRight ? 1 : -1;
    s.SetVar(builtin_var::hspeed, Value(way) * fn::random_range(s, 0.05, 0.1));
    s.SetVar(builtin_var::image_xscale, way);
}

}  // namespace

void kzl_Object_ObjDecoButterfly_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoButterfly_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kButterflyLayer);
    SetDecorationId(s, "Butterfly", sprites::spr_130_butterfly);
    TakeDecorationLook(s, sprites::spr_130_butterfly, false, true);
    s.SetVar(builtin_var::hspeed, fn::choose(s, -0.05, 0, 0.05));
    s.SetVar(builtin_var::vspeed, fn::choose(s, -0.05, 0, 0.05));
    s.SetVar(builtin_var::image_index, DecorationRandomFrame(s));
    // The runner must not animate the sprite itself, as ButterflyFlaps alone advances the frame
    // after creation.
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::image_angle, kUpright);
    // Arms the one-time move in the begin step.
    s.Self(var::_BeginInit) = 0;
}

void kzl_Object_ObjDecoButterfly_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoButterfly_Step_1");
    fn::event_inherited(s);
    if (Value(s.Self(var::_BeginInit)) != 0) return;
    const Value a = kzl::CallScript(s, kzl_Script_IR, 1, 32);
    const Value b = kzl::CallScript(s, kzl_Script_IR, 1, 32);
    const Value x = s.Var(builtin_var::x);
    // A draw of 1 to 49 adds and 50 to 100 subtracts: from x 640 with a at 13, a 49 gives 653 and
    // a 50 gives 627. xstart and ystart are not touched, so the box stays centred on the creation
    // point.
    s.SetVar(builtin_var::x, fn::irandom_range(s, 1, 100) < 50 ? x + a : x - a);
    const Value y = s.Var(builtin_var::y);
    s.SetVar(builtin_var::y, fn::irandom_range(s, 1, 100) < 50 ? y + b : y - b);
    s.Self(var::_BeginInit) = 1;
}

void kzl_Object_ObjDecoButterfly_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoButterfly_Step_0");
    fn::event_inherited(s);
    if (DecorationHalted(s)) {
        // The old course is lost, not stored: after a halt the butterfly stays put until a
        // decision gives it a speed again.
        s.SetVar(builtin_var::speed, 0);
        return;
    }
    if (DecorationOnceASecond(s)) ButterflyDecides(s);
    // The angle is also set only on these steps, so a new course can show up to three steps late.
    if (kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), kButterflyFrameSteps) == 0) ButterflyFlaps(s);
    // Last, so that it also corrects the movement made since the previous step.
    KeepDecorationInBox(s, kButterflyBoxX, kButterflyBoxY);
}

void kzl_Object_ObjDecoButterfly_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoButterfly_Draw_0");
    // White means no tint. The instance's own alpha is passed on, which is what makes a swarm's
    // fade visible.
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index), s.Var(builtin_var::x),
                        s.Var(builtin_var::y), s.Var(builtin_var::image_xscale), s.Var(builtin_var::image_yscale),
                        s.Var(builtin_var::image_angle), 0xFFFFFF, s.Var(builtin_var::image_alpha));
}

void kzl_Object_ObjDecoElev_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoElev_Create_0");
    fn::event_inherited(s);
    SetDecorationId(s, "Elevation", sprites::spr_131_elevation);
    s.Self(var::_LayerId) = kStillDecorationLayer;
    TakeDecorationLook(s, sprites::spr_131_elevation, true, false);
}

void kzl_Object_ObjDecoGnats_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoGnats_Create_0");
    fn::event_inherited(s);
    SetDecorationId(s, "Gnats", sprites::spr_132_gnats_cloud);
    s.Self(var::_LayerId) = kGnatsLayer;
    TakeDecorationLook(s, sprites::spr_132_gnats_cloud, true, true);
    s.Self(var::_ImageAngle) = 0;
    s.SetVar(builtin_var::image_index, DecorationRandomFrame(s));
    s.SetVar(builtin_var::hspeed, 0);
    s.SetVar(builtin_var::vspeed, 0);
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::image_angle, 0);
}

// Now and then a rest or a slight drift; the cloud turns a little every step.
void kzl_Object_ObjDecoGnats_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoGnats_Step_0");
    fn::event_inherited(s);
    if (DecorationHalted(s)) {
        s.SetVar(builtin_var::speed, 0);
        return;
    }
    // The flag is tested first, so no random number is drawn on other steps. Read as percentages,
    // the nested chances give a rest in 28 of 100 decisions, a sideways drift in 4.2 and a
    // vertical one in 2.8.
    if (DecorationOnceASecond(s) && Chance(s, 35)) {
        if (Chance(s, 80)) {
            s.SetVar(builtin_var::speed, 0);
        } else if (Chance(s, 60)) {
            s.SetVar(builtin_var::hspeed, fn::random_range(s, -0.05, 0.06));
        } else {
            s.SetVar(builtin_var::vspeed, fn::random_range(s, -0.04, 0.05));
        }
    }
    // The exact angle is kept apart from the rounded one shown. Adding at most 0.3 to an already
    // rounded angle would round back to the same number each time, and the cloud would never turn.
    s.Self(var::_ImageAngle) = Value(s.Self(var::_ImageAngle)) + fn::random(s, 0.3);
    s.SetVar(builtin_var::image_angle, fn::round(s, s.Self(var::_ImageAngle)));
    KeepDecorationInBox(s, kGnatsBox, kGnatsBox);
}

// One still frame; the first three frames show the fast insects. All swarms of a level drift the same way.
void kzl_Object_ObjDecoInsects_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoInsects_Create_0");
    fn::event_inherited(s);
    SetDecorationId(s, "Insects", sprites::spr_133_insect_swarm);
    s.Self(var::_LayerId) = kStillDecorationLayer;
    TakeDecorationLook(s, sprites::spr_133_insect_swarm, true, false);
    s.SetVar(builtin_var::image_index, DecorationRandomFrame(s));
    const Value slow = fn::choose(s, 0.05, 0.075, 0.1);
    s.Self(var::_XSpeed) = s.Var(builtin_var::image_index) < kInsectsFastFrames ? Value(1) : slow;
    // The percent is global to the level, which is why its swarms agree: 38 sends them left, 37
    // right.
    if (kzl::CallScript(s, kzl_Script_IsEven, s.Global(var::LevelRandomPercent))) {
        s.Self(var::_Direction) = kInsectsDriftLeft;
        s.SetVar(builtin_var::image_xscale, Value(0) - s.Var(builtin_var::image_xscale));
    } else {
        s.Self(var::_Direction) = kInsectsDriftRight;
        s.SetVar(builtin_var::image_xscale, 1);
    }
    s.SetVar(builtin_var::vspeed, 0);
    // -1 means no timer is running, so the first once-a-second step can decide at once.
    s.SetVar(builtin_var::alarm, -1, 0);
}

void kzl_Object_ObjDecoInsects_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDecoInsects_Step_0");
    if (DecorationHalted(s)) {
        s.SetVar(builtin_var::speed, 0);
        return;
    }
    if (DecorationOnceASecond(s)) {
        // A running timer ends the step before the side checks.
        if (!kzl::CallScript(s, kzl_Script_AlarmExpired, 0)) return;
        InsectsDecide(s);
    }
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value roomLeft = s.Global(var::RoomLeft);
    const Value roomRight = s.Global(var::RoomRight);
    // With the room's right side at 2048 the fade starts past 2016. At 0.05 a step, full alpha is
    // gone in 20 steps, and the clamp holds it at 0 from then on.
    if (x < roomLeft + kInsectsSideBand || x > roomRight - kInsectsSideBand) {
        s.SetVar(builtin_var::image_alpha, fn::clamp(s, s.Var(builtin_var::image_alpha) - kInsectsFade, 0, 1));
    }
    // The limits are not symmetric: a swarm goes as soon as it passes the left side, but only 32
    // past the right one. At the bottom it goes 32 before the edge, so with StageBottom at 480 a y
    // of 448 stays and 449 leaves.
    if (x < roomLeft || x > roomRight + kInsectsSideBand || y < Value(s.Global(var::StageTop)) ||
        y > Value(s.Global(var::StageBottom)) - kInsectsSideBand) {
        fn::instance_destroy(s);
    }
}

void kzl_Object_ObjDecoInsects_Step_2(CInstance*, CInstance*) {}

// Step_0 checks the timer itself through AlarmExpired, so nothing has to happen when it runs out.
void kzl_Object_ObjDecoInsects_Alarm_0(CInstance*, CInstance*) {}
