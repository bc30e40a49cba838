/*
 * Draws what lies on the ground beneath the board's objects: a nest marker, a round shadow, a
 * mirrored shadow or an aura, at most one per object and frame. The Draw event settles the shadow
 * colour once, then visits the instances of ObjGrandParent. The nest marker is tried first;
 * failing that, the sign of _ShadowScale picks the round or the mirrored path, and the mirrored
 * path alone can turn into an aura. The helpers run in the scope of the object being drawn, not
 * the controller's. They store nothing between frames, since pulse and animation are worked out
 * from the global HeartBeat.
 */
#include "game/effects/shadow_controller.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/player_settings.h"
#include "game/units/player_control.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Div;
using kzl::Value;

namespace {

constexpr const char* kShadowDraw = "kzl_Object_ObjShadowController_Draw_0";
constexpr int kShadowLayer = 999000;

constexpr int kNestMarkerSprite = sprites::spr_053_nest_marker_under_the_player;
constexpr int kRoundShadowSprite = sprites::spr_060_round_shadow;
constexpr int kPowerupAuraSprite = sprites::spr_040_aura_under_power_ups_and_the;  // also under the open exit
// Each aura's small sprite; the large one follows it.
constexpr int kPlayerAuraSprite = sprites::spr_054_player_aura_small;
constexpr int kEnemyAuraSprite = sprites::spr_051_competitor_aura_small;
constexpr int kPreyAuraSprite = sprites::spr_058_prey_aura_small;
constexpr int kDangerAuraSprite = sprites::spr_056_danger;
// Sprite numbers start at 0, so -1 cannot be mistaken for an aura.
constexpr int kNoAura = -1;
constexpr int kSmallAuraMost = 32;  // pixels
constexpr double kAuraAlpha = 0.8;
constexpr double kLowVitalsAuraAlpha = 0.3;
constexpr int kLowVitalsLevel = 12;

constexpr int64_t kNestBit = 0x8000;
// _ThePlayerIsMy: what the player is to the unit, and the board objects that are no units.
constexpr int64_t kShadowPlayerIsPrey = 2;
// Set when the player hunts this unit, which is why it earns the prey aura; the bit for prey earns
// the danger aura.
constexpr int64_t kShadowPlayerIsPredator = 4;
constexpr int64_t kShadowPlayerIsEnemy = 8;
constexpr int64_t kShadowNoUnit = unit::kDecorationKind | unit::kBlockKind;

// DrawNestMarker's two ramps are written with 50, half of this period, so the numbers have to
// change together.
constexpr int kNestPulseSteps = 100;
constexpr int kAuraFrameSteps = 10;
constexpr int kSleepingFlyerLift = -16;  // a flyer's aura stays under it while it rests on the ground
constexpr int kFlyingLift = 16;
constexpr int kInactiveOnGround = 1;

// Shadows are drawn from a little above the stage to a little below it.
constexpr int kShadowCullAbove = 16;
constexpr int kAuraCullAbove = 32;
constexpr int kCullBelow = 64;

// True as soon as one bit of the mask is set, so a mask of two kinds such as kShadowNoUnit matches
// either of them.
bool HasFlag(const Value& bits, int64_t flag) { return (bits.Int64() & flag) != 0; }

// Tests the height only, both ends included; y grows downwards. With the stage from 100 to 480 and
// above = 16, rows 84 to 544 pass.
bool WithinStage(kzl::Scope& s, const Value& y, int above) {
    return y >= Value(s.Global(var::StageTop)) - above && y <= Value(s.Global(var::StageBottom)) + kCullBelow;
}

// Positions are rounded to whole pixels here, so callers can pass the halves their centring
// produces.
void DrawAt(kzl::Scope& i, const Value& sprite, const Value& frame, const Value& x, const Value& y, const Value& xscale,
            const Value& yscale, const Value& colour, const Value& alpha) {
    fn::draw_sprite_ext(i, sprite, frame, fn::round(i, x), fn::round(i, y), xscale, yscale, 0, colour, alpha);
}

// The marker of the player's nest, pulsing while an animal waits at it. Without a player's animal there is no
// nest of the player's.
bool DrawNestMarker(kzl::Scope& i) {
    // Each false hands the object back to the Draw event, so a nest that is not the player's still
    // gets its ordinary shadow.
    if (!HasFlag(i.Self(var::_Cat), kNestBit)) return false;
    const Value player = i.Global(var::PlayerInst);
    if (!fn::instance_exists(i, player)) return false;
    if (kzl::Member(player, var::_NestObjectType) != i.Var(builtin_var::object_index)) return false;
    Value alpha = 1;
    if (kzl::Member(player, var::_SignalNPCAtNest)) {
        const Value t = kzl::CallScript(i, kzl_Script_GetMod, i.Global(var::HeartBeat), kNestPulseSteps);
        // A triangle wave: t = 25 gives 0.5, t = 50 gives 1, t = 75 gives 0.5 again.
        alpha = t < 50 ? t / 50 : Value(1) - (t - 50) / 50;
        alpha = fn::clamp(i, alpha, 0, 1);
    }
    DrawAt(i, kNestMarkerSprite, 0, i.Var(builtin_var::x), i.Var(builtin_var::y), 1, 1, kWhite, alpha);
    return true;
}

void DrawRoundShadow(kzl::Scope& i, const Value& scale, const Value& xo, const Value& yo, const Value& colour) {
    // Centres the scaled shadow under the frame. With x = 100, xo = 16, a frame 32 wide and a
    // shadow 64 wide at scale 0.5, sx is 100 - 16 + 16 - 16 = 84.
    const Value sx = i.Var(builtin_var::x) - xo + Div(i.Var(builtin_var::sprite_width), 2) -
                     Div(scale * fn::sprite_get_width(i, kRoundShadowSprite), 2);
    // Puts the shadow's middle 4 pixels above the frame's lower edge, then shifts it by the
    // object's own _ShadowOffset.
    const Value sy = i.Var(builtin_var::y) - yo + i.Var(builtin_var::sprite_height) -
                     (Div(scale * fn::sprite_get_height(i, kRoundShadowSprite), 2) + 4) + i.Self(var::_ShadowOffset);
    if (!WithinStage(i, sy, kShadowCullAbove)) return;
    DrawAt(i, kRoundShadowSprite, 0, sx, sy, scale, scale, colour, i.Global(var::LevelShadowAlpha));
}

// Small when either side is at most 32 pixels.
int SizedAura(kzl::Scope& i, int smallSprite) {
    // The size is that of the sprite itself, so stretching the instance does not change its aura.
    const Value sprite = i.Var(builtin_var::sprite_index);
    const bool small =
        fn::sprite_get_height(i, sprite) <= kSmallAuraMost || fn::sprite_get_width(i, sprite) <= kSmallAuraMost;
    return small ? smallSprite : smallSprite + 1;
}

// The first rule that matches decides; the alpha is only lowered for the player's animal.
int ChooseAura(kzl::Scope& i, double& alpha) {
    alpha = kAuraAlpha;
    const Value object = i.Var(builtin_var::object_index);
    const Value playerIsMy = i.Self(var::_ThePlayerIsMy);
    if (Value(i.Self(var::_UnitType)) == unit::kPlayerKind) {
        if (kzl::CallScript(i, kzl_Script_IsLowVitals, i.Var(builtin_var::id), kLowVitalsLevel)) {
            alpha = kLowVitalsAuraAlpha;
        }
        // Height alone counts here, unlike in SizedAura: a player's sprite 32 wide and 48 high
        // gets the large aura.
        const bool small = fn::sprite_get_height(i, i.Var(builtin_var::sprite_index)) <= kSmallAuraMost;
        return small ? kPlayerAuraSprite : kPlayerAuraSprite + 1;
    }
    if (HasFlag(playerIsMy, kShadowNoUnit)) return kNoAura;
    // Stands before the option test, so power-ups and the open exit keep their aura when
    // CfgAuraOption is off.
    if (object == objects::ObjPowerup ||
        (object == objects::ObjExitPort && kzl::CallScript(i, kzl_Script_IsPortalOpen))) {
        return kPowerupAuraSprite;
    }
    if (!Value(i.Global(var::CfgAuraOption))) return kNoAura;
    if (HasFlag(i.Self(var::_Cat), unit::kImmobileFood) && Value(i.Self(var::_UState)) == unit::kSleep) return kNoAura;
    // With several relation bits set, enemy wins over predator and predator over prey: 2 + 8 = 10
    // gives the enemy aura.
    if (HasFlag(playerIsMy, kShadowPlayerIsEnemy)) return SizedAura(i, kEnemyAuraSprite);
    if (HasFlag(playerIsMy, kShadowPlayerIsPredator)) return SizedAura(i, kPreyAuraSprite);
    if (HasFlag(playerIsMy, kShadowPlayerIsPrey)) return SizedAura(i, kDangerAuraSprite);
    return kNoAura;
}

// The aura's frames advance every 10 steps over all but the last frame.
void DrawAura(kzl::Scope& i, int aura, double alpha, const Value& xo, const Value& yo) {
    const Value n = fn::sprite_get_number(i, aura) - 1;
    Value frame = 0;
    // A sprite of one frame makes n = 0; the guard keeps it at frame 0 and never divides by zero.
    if (n > 0) frame = kzl::CallScript(i, kzl_Script_GetMod, Div(i.Global(var::HeartBeat), kAuraFrameSteps), n);
    int lift = 0;
    if (HasFlag(i.Self(var::_Cat), unit::kFlyer)) {
        const Value state = i.Self(var::_UState);
        const bool grounded = state == unit::kSleep ||
                              (state == unit::kInactive && Value(i.Self(var::_InactiveType)) == kInactiveOnGround);
        // Positive is downwards: the aura drops 16 pixels below a flyer in the air and rises 16
        // for one at rest.
        lift = grounded ? kSleepingFlyerLift : kFlyingLift;
    }
    const Value ax = i.Var(builtin_var::x) - xo + Div(i.Var(builtin_var::sprite_width), 2) -
                     Div(fn::sprite_get_width(i, aura), 2);
    const Value ay = i.Var(builtin_var::y) - yo + i.Var(builtin_var::sprite_height) + lift -
                     Div(fn::sprite_get_height(i, aura), 2) - 2;
    if (!WithinStage(i, ay, kAuraCullAbove)) return;
    DrawAt(i, aura, frame, ax, ay, 1, 1, kWhite, alpha);
}

// An upside-down copy of the object's frame hanging from its feet, squashed by its shadow scale, unless an aura
// takes its place.
void DrawMirroredShadow(kzl::Scope& i, const Value& xo, const Value& yo, const Value& colour) {
    const Value scale = i.Self(var::_ShadowScale);
    const Value p = kzl::CallScript(i, kzl_Script_GetPerspective);
    const Value x = i.Var(builtin_var::x);
    const Value xscale = i.Var(builtin_var::image_xscale);
    // The copy is drawn upwards from sy by the negative y scale, so sy lies a whole shadow's
    // height below the feet. With p = 1, scale 0.5, height 32 and no y offset or _ShadowOffset, sy
    // is y + 44; the copy's feet land at y + 28, 4 pixels above the object's.
    const Value sy = i.Var(builtin_var::y) +
                     p * (Value(1) + scale) * (i.Var(builtin_var::sprite_height) - i.Var(builtin_var::sprite_yoffset)) -
                     4 + i.Self(var::_ShadowOffset);
    // The origin reflected about the frame's middle, so a copy with negated x scale covers the
    // same columns: x = 100, width 32 and offset 0 give 132, drawn back to 100.
    const Value turned = x + i.Var(builtin_var::sprite_width) - Value(2) * i.Var(builtin_var::sprite_xoffset);
    Value sx = turned;
    Value sxscale = Value(0) - xscale * p;
    if (Value(i.Self(var::_ImageXFlip)) > 0) {
        sx = x;
        sxscale = xscale * p;
    }
    // A block turned round by its scale casts its copy turned as it stands.
    if (xscale == -1 && fn::object_get_parent(i, i.Var(builtin_var::object_index)) == objects::ObjParentBlock) {
        sx = turned;
        sxscale = Value(0) - xscale * p;
    }
    double alpha = kAuraAlpha;
    // Asked before the shadow's own stage test, as the aura has a different position and limit. An
    // aura culled in DrawAura leaves the object with no shadow either.
    const int aura = ChooseAura(i, alpha);
    if (aura != kNoAura) {
        DrawAura(i, aura, alpha, xo, yo);
        return;
    }
    if (!WithinStage(i, sy, kShadowCullAbove)) return;
    // The frame is passed as a whole number, and the opacity is the level's; the local alpha
    // serves the aura only.
    DrawAt(i, i.Var(builtin_var::sprite_index), Value::Int64(i.Var(builtin_var::image_index).Int64()), sx, sy, sxscale,
           Value(0) - scale, colour, i.Global(var::LevelShadowAlpha));
}

}  // namespace

void kzl_Object_ObjShadowController_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjShadowController_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjShadowController_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjShadowController_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kShadowLayer);
}

void kzl_Object_ObjShadowController_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, kShadowDraw);
    Value colour = s.Global(var::LevelShadowBlend);
    // Blending needs both a reflecting level and a blend colour that is set; otherwise the plain
    // shadow colour stands.
    if (Value(s.Global(var::LevelShadowReflecting)) && Value(s.Global(var::LevelBlend)) != kNoone) {
        colour = kzl::CallScript(s, kzl_Script_MainGetBlendedColor, s.Global(var::LevelShadowBlend));
    }
    WithEach(s, objects::ObjGrandParent, kShadowDraw, [&](kzl::Scope& i) {
        // A return in this body ends the turn of one object, not the loop.
        if (DrawNestMarker(i)) return;
        const Value scale = i.Self(var::_ShadowScale);
        // Zero means no shadow and no aura, though a nest marker has already had its chance.
        if (scale == 0) return;
        const Value sprite = i.Var(builtin_var::sprite_index);
        const Value xo = fn::sprite_get_xoffset(i, sprite);
        const Value yo = fn::sprite_get_yoffset(i, sprite);
        // The sign selects the kind and the magnitude the size: -0.5 is a round shadow at half
        // size, 0.5 a mirrored copy at half height.
        if (scale < 0) {
            DrawRoundShadow(i, fn::abs(i, scale), xo, yo, colour);
        } else {
            DrawMirroredShadow(i, xo, yo, colour);
        }
    });
}
