#include "game/effects/bonus_pop_ups.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/units/board_view.h"
#include "game/utility/drawing_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Paused (2), the level over (4) or not ready (6): the pop-up stands still and is not drawn.
constexpr int kStateHalted = 6;

constexpr int kBonusLayer = -10000;
constexpr int kLifeSeconds = 3;
constexpr double kStartAlpha = 0.9;
constexpr double kRiseSpeed = 1.0;
constexpr double kRiseFactor = 1.005;
constexpr double kSwayStep = 4;  // degrees per step: one sway in 90 steps
constexpr double kFadeStep = 0.005;
// The badges start this far from the creation point: hydration left, food right, health below, score above.
constexpr int kBadgeSpread = 16;
// Hydration rises this much faster than the others; the score badge drifts left this much per step.
constexpr double kHydrationLead = 0.1;
constexpr double kScoreDrift = 0.25;
// How far above the room's top a badge may rise.
constexpr int kAboveRoom = 32;
// Score changes of this size or more get a bigger badge, and gains of the second also a yellow one.
constexpr int kBigScore = 50;
constexpr int kHugeScore = 100;
constexpr double kBigScale = 1.25;
constexpr double kHugeScale = 1.5;
// With a bear on the board the pop-up's life runs out twice as fast, down to this many steps.
constexpr int kBearFloor = 4;
// The score text is drawn this much more opaque than the badges, in the bold monospaced font, centred.
constexpr double kTextAlphaLead = 0.5;
constexpr int kScoreFont = 3;
constexpr int kCentre = 1;

constexpr int kFoodBadge = sprites::spr_219_bonus_pop_up_badge_food;
constexpr int kHealthBadge = sprites::spr_220_bonus_pop_up_badge_health;
constexpr int kHydrationBadge = sprites::spr_221_bonus_pop_up_badge_hydration;
constexpr int kScoreBadge = sprites::spr_222_bonus_pop_up_badge_score;

bool Halted(kzl::Scope& s) { return (Value(s.Global(var::GState)).Int64() & kStateHalted) != 0; }

// Moves a badge by (dx, dy) and keeps it within the room, up to kAboveRoom above its top.
void MoveBadge(kzl::Scope& s, var::Slot x, var::Slot y, const Value& dx, const Value& dy) {
    s.Self(x) = fn::clamp(s, Value(s.Self(x)) + dx, 0, s.Var(builtin_var::room_width));
    s.Self(y) = fn::clamp(s, Value(s.Self(y)) + dy, -kAboveRoom, s.Var(builtin_var::room_height));
}

void DrawBadge(kzl::Scope& s, int sprite, var::Slot x, var::Slot y, const Value& colour) {
    const Value scale = s.Self(var::_BonusScale);
    fn::draw_sprite_ext(s, sprite, s.Self(var::_BonusImgIndex), fn::round(s, s.Self(x)), fn::round(s, s.Self(y)),
                        scale, scale, 0, colour, s.Var(builtin_var::image_alpha));
}

// The badges around the creation point, and the score's text, frame, colour and size.
void SetUp(kzl::Scope& s) {
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    s.Self(var::_YTarget) = 0;
    s.Self(var::_HydroX) = x - kBadgeSpread;
    s.Self(var::_HydroY) = y;
    s.Self(var::_FoodX) = x + kBadgeSpread;
    s.Self(var::_FoodY) = y;
    s.Self(var::_HealthX) = x;
    s.Self(var::_HealthY) = y + kBadgeSpread;
    s.Self(var::_ScoreX) = x;
    s.Self(var::_ScoreY) = y - kBadgeSpread;
    const Value score = s.Self(var::_ScoreChange);
    if (score != 0) {
        if (score > 0) {
            s.Self(var::_BonusImgIndex) = 0;
            s.Self(var::_BonusTextColor) = kBlack;
            s.Self(var::_BonusStr) = Value("+") + fn::string(s, fn::round(s, score));
        } else {
            s.Self(var::_BonusImgIndex) = 1;
            s.Self(var::_BonusTextColor) = kWhite;
            s.Self(var::_BonusStr) = fn::string(s, fn::round(s, score));
        }
        const Value size = fn::abs(s, score);
        s.Self(var::_BonusScale) = size < kBigScore ? Value(1.0) : size < kHugeScore ? Value(kBigScale) : kHugeScale;
    }
    s.Self(var::_BonusInit) = 1;
}

}  // namespace

void kzl_Object_ObjBonus_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBonus_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBonus_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBonus_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kBonusLayer);
    for (var::Slot change : {var::_HealthChange, var::_FoodChange, var::_HydrationChange, var::_ScoreChange}) {
        s.Self(change) = 0;
    }
    s.Self(var::_BonusDuration) = s.Var(builtin_var::room_speed) * kLifeSeconds;
    s.Self(var::_BonusInit) = 0;
    for (var::Slot place : {var::_HealthX, var::_HealthY, var::_FoodX, var::_FoodY, var::_HydroX, var::_HydroY,
                            var::_ScoreX, var::_ScoreY}) {
        s.Self(place) = 0;
    }
    s.Self(var::_YSpd) = kRiseSpeed;
    s.Self(var::_Accel) = kRiseFactor;
    s.Self(var::_WaveRotation) = 0;
    s.Self(var::_deltaRot) = kSwayStep;
    s.Self(var::_alpha_step) = kFadeStep;
    s.Self(var::_YTarget) = 0;
    s.Self(var::_BonusScale) = 1.0;
    s.Self(var::_BonusImgIndex) = 0;
    s.Self(var::_BonusTextColor) = kWhite;
    s.Self(var::_BonusStr) = "";
    s.SetVar(builtin_var::image_xscale, 1);
    s.SetVar(builtin_var::image_yscale, 1);
    s.SetVar(builtin_var::image_alpha, kStartAlpha);
    s.SetVar(builtin_var::alarm, s.Self(var::_BonusDuration), 0);
}

// The set-up waits for the player's animal; the badges move and the pop-up fades meanwhile all the same.
void kzl_Object_ObjBonus_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBonus_Step_0");
    if (Halted(s)) return;
    if (s.Self(var::_BonusInit) == 0 && fn::instance_exists(s, s.Global(var::PlayerInst))) SetUp(s);
    s.SetVar(builtin_var::speed, 0);
    s.Self(var::_YSpd) = Value(s.Self(var::_YSpd)) * s.Self(var::_Accel);
    s.Self(var::_WaveRotation) = Value(s.Self(var::_WaveRotation)) + s.Self(var::_deltaRot);
    s.Self(var::sinWave) = fn::dsin(s, s.Self(var::_WaveRotation));
    const Value rise = s.Self(var::_YSpd);
    const Value sway = s.Self(var::sinWave);
    if (s.Self(var::_HealthChange) > 0) MoveBadge(s, var::_HealthX, var::_HealthY, sway / 3, Value(0) - rise);
    if (s.Self(var::_FoodChange) > 0) MoveBadge(s, var::_FoodX, var::_FoodY, sway / 2, Value(0) - rise);
    if (s.Self(var::_HydrationChange) > 0) {
        MoveBadge(s, var::_HydroX, var::_HydroY, sway, Value(0) - (rise + kHydrationLead));
    }
    if (s.Self(var::_ScoreChange) != 0) MoveBadge(s, var::_ScoreX, var::_ScoreY, -kScoreDrift, Value(0) - rise / 2);
    if (fn::instance_exists(s, objects::ObjBear) && s.Var(builtin_var::alarm, 0) > kBearFloor) {
        s.SetVar(builtin_var::alarm, s.Var(builtin_var::alarm, 0) - 1, 0);
    }
    if (s.Var(builtin_var::alarm, 0) < fn::round(s, Value(s.Self(var::_BonusDuration)) / 2) ||
        s.Self(var::_YTarget) < s.Var(builtin_var::sprite_height)) {
        s.SetVar(builtin_var::image_alpha,
                 fn::clamp(s, s.Var(builtin_var::image_alpha) - s.Self(var::_alpha_step), 0, 1));
    }
    if (s.Var(builtin_var::image_alpha) <= 0) s.SetVar(builtin_var::alarm, 1, 0);
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
}

void kzl_Object_ObjBonus_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBonus_Alarm_0");
    fn::instance_destroy(s);
}

// Losses of health, food or hydration show no badge; a gain of score of kHugeScore or more shows a yellow one.
void kzl_Object_ObjBonus_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBonus_Draw_0");
    if (Halted(s)) return;
    if (s.Self(var::_HydrationChange) > 0) DrawBadge(s, kHydrationBadge, var::_HydroX, var::_HydroY, kWhite);
    if (s.Self(var::_FoodChange) > 0) DrawBadge(s, kFoodBadge, var::_FoodX, var::_FoodY, kWhite);
    if (s.Self(var::_HealthChange) > 0) DrawBadge(s, kHealthBadge, var::_HealthX, var::_HealthY, kWhite);
    const Value score = s.Self(var::_ScoreChange);
    if (score == 0) return;
    DrawBadge(s, kScoreBadge, var::_ScoreX, var::_ScoreY,
              score < kHugeScore ? Value(kWhite) : fn::make_colour_rgb(s, 240, 240, 0));
    fn::draw_set_font(s, kScoreFont);
    fn::draw_set_halign(s, kCentre);
    fn::draw_set_valign(s, kCentre);
    fn::draw_set_colour(s, s.Self(var::_BonusTextColor));
    fn::draw_set_alpha(s, fn::clamp(s, s.Var(builtin_var::image_alpha) + kTextAlphaLead, 0, 1));
    fn::draw_text(s, fn::round(s, s.Self(var::_ScoreX)), fn::round(s, s.Self(var::_ScoreY)),
                  fn::string_hash_to_newline(s, s.Self(var::_BonusStr)));
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}
