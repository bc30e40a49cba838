#include "game/effects/target_markers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"

using kzl::Value;

namespace {

constexpr int kStateReady = 1;

// The track marker lies on the ground, on the board's own layer; the unit marker is drawn over everything.
constexpr int kTrackLayer = 0;
constexpr int kUnitLayer = -10000;

// The track marker's fade from full alpha, spread over its life; before it is armed it would fade by kTrackFade.
constexpr double kTrackFade = 0.1;
constexpr double kTrackFadeOverLife = 0.7;
constexpr double kTrackImageSpeed = 0.12;

// The unit marker's pulse, flight and circle.
constexpr double kUnitAlpha = 0.5;
constexpr double kUnitAlphaMin = 0.3;
constexpr double kUnitAlphaMax = 0.7;
constexpr double kUnitAlphaStep = 0.01;
constexpr int kChaseSeconds = 35;
constexpr double kStartSpeed = 2;
constexpr double kSpeedFactor = 1.06;
constexpr double kCircleRadius = 20.8;
constexpr double kCircleStep = 0.05;
constexpr double kUnitImageSpeed = 0.05;
// Within this distance of its unit the marker stops flying and starts circling; moving more than this on an axis in
// one step leaves a dimmer copy behind.
constexpr int kNear = 8;
constexpr double kGhostDimming = 0.1;
// The circle's centre: this much right of and below the unit's position, less the unit's box size.
constexpr int kCircleOffset = 16;
// The player's animal this close on both axes hides the marker.
constexpr int kHiddenNear = 64;

// The family of ponds, which are never chased.
constexpr int kPondFamily = 8;

// The board cell of a coordinate, its fraction dropped.
Value Cell(const Value& coordinate) { return kzl::Div(coordinate, unit::kCell); }

void DrawFrame(kzl::Scope& s, const Value& x, const Value& y, const Value& alpha) {
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index), x, y, 1, 1, 0, kWhite,
                        alpha);
}

// A unit the player's animal cannot chase: gone, a pond, or an awake flyer while the animal cannot fly.
bool LostTarget(kzl::Scope& s, const Value& target, const Value& player) {
    if (!fn::instance_exists(s, target)) return true;
    if (kzl::Member(target, var::_Fam) == kPondFamily) return true;
    return unit::HasBit(kzl::Member(target, var::_Cat), unit::kFlyer) &&
           kzl::Member(target, var::_UState) != unit::kSleep &&
           !unit::HasBit(kzl::Member(player, var::_Cat), unit::kFlyer);
}

// Faster while farther from the unit than half the animal's distance to it, then slower, until it is near.
void FlyTowards(kzl::Scope& s, const Value& target, const Value& player) {
    s.SetVar(builtin_var::visible, 1);
    const Value tx = kzl::TargetVar(target, builtin_var::x);
    const Value ty = kzl::TargetVar(target, builtin_var::y);
    const Value d = fn::point_distance(s, s.Var(builtin_var::x), s.Var(builtin_var::y), tx, ty);
    const Value h = kzl::Div(fn::point_distance(s, kzl::TargetVar(player, builtin_var::x),
                                                kzl::TargetVar(player, builtin_var::y), tx, ty),
                             2);
    if (d > h) {
        s.Self(var::_Speed) = Value(s.Self(var::_Speed)) * s.Self(var::_Accel);
    } else if (d > kNear) {
        s.Self(var::_Speed) = Value(s.Self(var::_Speed)) / s.Self(var::_Accel);
    } else {
        s.Self(var::_Speed) = 1;
        s.Self(var::_Phase) = 1;
    }
    fn::move_towards_point(s, tx, ty, s.Self(var::_Speed));
}

void CircleAround(kzl::Scope& s, const Value& target) {
    const Value tx = kzl::TargetVar(target, builtin_var::x);
    const Value ty = kzl::TargetVar(target, builtin_var::y);
    const Value left = kzl::TargetVar(target, builtin_var::bbox_left);
    const Value top = kzl::TargetVar(target, builtin_var::bbox_top);
    const Value width = kzl::TargetVar(target, builtin_var::bbox_right) - left;
    const Value height = kzl::TargetVar(target, builtin_var::bbox_bottom) - top;
    const Value radius = s.Self(var::_RadiusRot);
    const Value angle = s.Self(var::_AngleRot);
    s.SetVar(builtin_var::x, tx - width + kCircleOffset + radius * fn::cos(s, angle));
    s.SetVar(builtin_var::y, ty - height + kCircleOffset + radius * fn::sin(s, angle));
    s.Self(var::_AngleRot) = angle + kCircleStep;
}

}  // namespace

void kzl_Object_ObjAnimatedTrackTarget_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedTrackTarget_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjAnimatedTrackTarget_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedTrackTarget_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kTrackLayer);
    s.Self(var::_ParentX) = 0;
    s.Self(var::_ParentY) = 0;
    s.Self(var::_Alpha) = 1;
    s.Self(var::_AlphaStep) = kTrackFade;
    s.SetVar(builtin_var::visible, 0);
    s.SetVar(builtin_var::image_speed, kTrackImageSpeed);
}

// Runs while the marker is unarmed. A point in the animal's own cell keeps it hidden and unarmed: neither position
// changes, so it stays so until the next marker replaces it.
void kzl_Object_ObjAnimatedTrackTarget_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedTrackTarget_Step_0");
    if (s.Var(builtin_var::alarm, 0) != -1) return;
    const bool otherCell = Cell(s.Var(builtin_var::x)) != Cell(s.Self(var::_ParentX)) ||
                           Cell(s.Var(builtin_var::y)) != Cell(s.Self(var::_ParentY));
    if (!otherCell) {
        s.SetVar(builtin_var::visible, 0);
        return;
    }
    s.SetVar(builtin_var::visible, 1);
    const Value distance = fn::point_distance(s, s.Self(var::_ParentX), s.Self(var::_ParentY),
                                              s.Var(builtin_var::xstart), s.Var(builtin_var::ystart));
    s.SetVar(builtin_var::alarm, distance / s.Global(var::SPEED_RUN) + 1, 0);
    const Value life = s.Var(builtin_var::alarm, 0);
    if (life != 0) s.Self(var::_AlphaStep) = Value(kTrackFadeOverLife) / life;
}

void kzl_Object_ObjAnimatedTrackTarget_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedTrackTarget_Alarm_0");
    fn::instance_destroy(s);
}

void kzl_Object_ObjAnimatedTrackTarget_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedTrackTarget_Draw_0");
    if (s.Global(var::GState) != kStateReady) return;
    s.Self(var::_Alpha) = fn::clamp(s, Value(s.Self(var::_Alpha)) - s.Self(var::_AlphaStep), 0, 1);
    fn::draw_set_alpha(s, s.Self(var::_Alpha));
    DrawFrame(s, s.Var(builtin_var::x), s.Var(builtin_var::y), s.Self(var::_Alpha));
    fn::draw_set_alpha(s, 1);
}

void kzl_Object_ObjAnimatedUnitTarget_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjAnimatedUnitTarget_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kUnitLayer);
    s.Self(var::_EyesFollowInst) = kNoone;
    s.Self(var::_Alpha) = kUnitAlpha;
    s.Self(var::_AlphaMin) = kUnitAlphaMin;
    s.Self(var::_AlphaMax) = kUnitAlphaMax;
    s.Self(var::_AlphaStep) = kUnitAlphaStep;
    s.Self(var::_ChaseTimeout) = s.Var(builtin_var::room_speed) * kChaseSeconds;
    s.Self(var::_Phase) = 0;
    s.Self(var::_Speed) = kStartSpeed;
    s.Self(var::_Accel) = kSpeedFactor;
    s.Self(var::_AngleRot) = 0;
    s.Self(var::_RadiusRot) = kCircleRadius;
    s.SetVar(builtin_var::image_speed, kUnitImageSpeed);
    s.SetVar(builtin_var::alarm, s.Self(var::_ChaseTimeout), 0);
}

// Without the player's animal (it may die while the marker circles) there is no chase left to show.
void kzl_Object_ObjAnimatedUnitTarget_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_Step_0");
    const Value player = s.Global(var::PlayerInst);
    const Value target = s.Self(var::_EyesFollowInst);
    if (!fn::instance_exists(s, player) || LostTarget(s, target, player)) {
        fn::instance_destroy(s);
        return;
    }
    if (Value(s.Self(var::_Phase)) == 0) {
        FlyTowards(s, target, player);
    } else {
        CircleAround(s, target);
    }
}

void kzl_Object_ObjAnimatedUnitTarget_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_Alarm_0");
    fn::instance_destroy(s);
}

void kzl_Object_ObjAnimatedUnitTarget_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_Destroy_0");
    const Value player = s.Global(var::PlayerInst);
    if (fn::instance_exists(s, player)) kzl::SetMember(player, var::_TargInst, kNoone);
}

// The marker pulses and trails a dimmer copy while it flies fast; the player's animal close by hides it, not its
// pulse.
void kzl_Object_ObjAnimatedUnitTarget_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjAnimatedUnitTarget_Draw_0");
    const Value player = s.Global(var::PlayerInst);
    if (s.Global(var::GState) != kStateReady || !fn::instance_exists(s, player) ||
        kzl::CallScript(s, kzl_Script_IsAutoPlayer)) {
        return;
    }
    s.Self(var::_Alpha) = Value(s.Self(var::_Alpha)) + s.Self(var::_AlphaStep);
    if (Value(s.Self(var::_Alpha)) >= s.Self(var::_AlphaMax) || Value(s.Self(var::_Alpha)) <= s.Self(var::_AlphaMin)) {
        s.Self(var::_AlphaStep) = Value(0) - s.Self(var::_AlphaStep);
    }
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    const Value xprevious = s.Var(builtin_var::xprevious);
    const Value yprevious = s.Var(builtin_var::yprevious);
    if (Value(s.Self(var::_Phase)) == 0 &&
        (fn::abs(s, x - xprevious) > kNear || fn::abs(s, y - yprevious) > kNear)) {
        DrawFrame(s, xprevious, yprevious, fn::clamp(s, Value(s.Self(var::_Alpha)) - kGhostDimming, 0, 1));
    }
    if (kzl::CallScript(s, kzl_Script_IsUnitCloseby, player, kHiddenNear, kHiddenNear)) return;
    DrawFrame(s, fn::round(s, x), fn::round(s, y), s.Self(var::_Alpha));
}
