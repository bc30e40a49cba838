#include "game/units/unit_draw.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/named_colours.h"
#include "game/hud/shape_drawing.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/units/health_displays.h"
#include "game/units/player_control.h"
#include "game/units/unit_animation.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_debug_display.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/sound_channels.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kReadyState = 1;
// No colour: no warning wash, no power-up in effect.
constexpr int kNoWash = -4;
constexpr int kNoPowerup = -4;

// The idle ring: radius, its centre's offset from the animal's position and its starting angle.
constexpr int kIdleRingRadius = 30;
constexpr int kIdleRingOffset = 16;
constexpr int kIdleRingStart = 270;

// The outline of a power-up: its width, and how far (in whole percent) its colour wanders each draw.
constexpr int kOutlineWidth = 2;
constexpr int kOutlineFlicker = 6;

// The warning wash: the vital level that calls for it, its colours (0xBBGGRR) and alphas.
constexpr int kLowVital = 20;
constexpr int kLowHealthColour = 255;
constexpr int kLowFoodColour = 32768;
constexpr int kLowHydrationColour = 16711680;
constexpr int kPoisonedColour = 16711935;
constexpr double kWashFaint = 0.1;
constexpr double kWashStrong = 0.45;
constexpr double kWashDoomed = 0.6;

// The dust cloud moves on by a quarter frame per draw.
constexpr double kDustStep = 0.25;
// White, which the level tint alone colours.
constexpr int kUntinted = 0xFFFFFF;

// The trail: entries 1 to 3 of the history, in grey.
constexpr int kTrailStart = 1;
constexpr int kTrailStep = 1;
constexpr int kTrailLength = 3;
constexpr int kTrailGrey = 112;

// The debug frame's colours: yellow round a decoration, magenta round anything else.
constexpr int kDecorationFrame = 65535;
constexpr int kBlockFrame = 16711935;

bool IsReady(kzl::Scope& s) { return Value(s.Global(var::GState)).Int64() == kReadyState; }
bool IsPlayersAnimal(kzl::Scope& s) { return Value(s.Self(var::_UnitType)).Int64() == unit::kPlayerKind; }

// The colour of the warning wash, or kNoWash for none. Immobile food sources never take one.
int WashColour(kzl::Scope& s) {
    if (unit::HasBit(s.Self(var::_Cat), unit::kImmobileFood)) return kNoWash;
    if (kzl::CallScript(s, kzl_Script_IsLowVitals, s.Var(builtin_var::id), kLowVital)) {
        if (s.Self(var::_VitalHealth) <= kLowVital) return kLowHealthColour;
        if (s.Self(var::_VitalFood) <= kLowVital) return kLowFoodColour;
        return kLowHydrationColour;
    }
    if (Value(s.Self(var::_Poisoned)) && s.Self(var::_SignalMotionSlowDown) > 0) return kPoisonedColour;
    return kNoWash;
}

// A steady wash over a doomed player's animal; else strong for most of every half second and faint for the rest.
double WashAlpha(kzl::Scope& s) {
    if (IsPlayersAnimal(s) && Value(s.Self(var::_PlayerIsDoomed))) return kWashDoomed;
    const Value speed = s.Var(builtin_var::room_speed);
    const Value phase = kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), unit::WholeDiv(speed, 2));
    return phase > unit::WholeDiv(speed, 6) ? kWashStrong : kWashFaint;
}

// The ring shows over the last 7.5 seconds of the idle countdown (alarm 1), from full down to empty.
void DrawIdleRing(kzl::Scope& s) {
    const Value steps = unit::WholeDiv(s.Var(builtin_var::room_speed) * 15, 2);
    const Value left = s.Var(builtin_var::alarm, unit::kIdleAlarm);
    if (Value(s.Global(var::CfgIdlePlay)) && left >= 0 && s.Global(var::IsGameTrainMode) == 0 && left < steps &&
        s.Self(var::_PlayerIsDoomed) == 0) {
        const Value x = s.Var(builtin_var::x);
        const Value y = s.Var(builtin_var::y);
        kzl::CallScript(s, kzl_Script_DrawHealthbarCircular, x + kIdleRingOffset, y + kIdleRingOffset,
                        kIdleRingRadius, kIdleRingStart, fn::round(s, unit::WholeDiv(left * 100, steps)),
                        unit_draw::kIdleRingSprite);
    }
}

}  // namespace

TaggedValue& kzl_Script_UnitDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitDraw");
    Return(result, 0);
    if (Value(s.Self(var::_SignalNPCAtNest))) return result;
    if (IsReady(s)) {
        s.SetVar(builtin_var::image_index,
                 kzl::CallScript(s, kzl_Script_GetValidImageIndex, s.Var(builtin_var::image_index)));
    }
    const Value blend = kzl::CallScript(s, kzl_Script_MainGetBlendedColor, Value(s.Self(var::_ImageBlend)));
    const Value alpha = s.Self(var::_ImageAlpha);
    const bool player = IsPlayersAnimal(s);
    if (player) {
        kzl::CallScript(s, kzl_Script_PLaySoundHeartBeat);
        DrawIdleRing(s);
    }
    // A mirrored sprite is moved right by its width (less twice its origin) so that it covers the same pixels.
    Value dx = fn::round(s, s.Var(builtin_var::x));
    const Value dy = fn::round(s, s.Var(builtin_var::y));
    const Value p = kzl::CallScript(s, kzl_Script_GetPerspective);
    const Value flip = s.Self(var::_ImageXFlip);
    if (flip < 0) dx = dx + s.Var(builtin_var::sprite_width) - s.Var(builtin_var::sprite_xoffset) * 2;
    const Value xs = fn::sign(s, flip) * s.Var(builtin_var::image_xscale) * p;
    const Value ys = s.Var(builtin_var::image_yscale) * p;
    if (player) kzl::CallScript(s, kzl_Script_DrawUnitGhost, dx, dy, xs, ys);

    const Value sprite = s.Var(builtin_var::sprite_index);
    const Value frame = s.Var(builtin_var::image_index);
    const Value angle = s.Var(builtin_var::image_angle);
    if (player && kzl::Member(s.Global(var::PlayerInst), var::_PlayerPowerupColor) != kNoPowerup &&
        !Value(s.Self(var::_PlayerIsDoomed))) {
        const Value outline =
            kzl::CallScript(s, kzl_Script_DrawSetColorExt,
                            kzl::Member(s.Global(var::PlayerInst), var::_PlayerPowerupColor),
                            kzl::CallScript(s, kzl_Script_IR, -kOutlineFlicker, kOutlineFlicker));
        kzl::CallScript(s, kzl_Script_DrawSpriteOutline, sprite, frame, dx, dy, xs, ys, angle, blend, alpha, outline,
                        kOutlineWidth);
    } else {
        fn::draw_sprite_ext(s, sprite, frame, dx, dy, xs, ys, angle, blend, alpha);
    }

    const int wash = WashColour(s);
    if (wash != kNoWash) fn::draw_sprite_ext(s, sprite, frame, dx, dy, xs, ys, angle, wash, WashAlpha(s));

    const Value last = fn::sprite_get_number(s, unit_draw::kDustSprite) - 1;
    const Value dust = s.Self(var::_ImageIndexDust);
    if (dust < last) {
        fn::draw_sprite_ext(s, unit_draw::kDustSprite, fn::round(s, dust), dx, dy, xs, ys, angle,
                            kzl::CallScript(s, kzl_Script_MainGetBlendedColor, kUntinted), 1);
        const Value next = dust + kDustStep;
        s.Self(var::_ImageIndexDust) = next >= last ? Value(unit::kNotSet) : next;
    }

    if (!IsReady(s)) return result;
    kzl::CallScript(s, kzl_Script_DisplayNPCHPs);
    if (!Value(s.Global(var::Debug))) return result;
    kzl::CallScript(s, kzl_Script_DisplayUnitDebugInfo);
    const Value grid = s.Self(var::_UnitDbgGrid);
    if (s.Var(builtin_var::object_index) == s.Global(var::DebugObj) && fn::ds_exists(s, grid, unit::kGridKind)) {
        // The grid's cell (0, 0) lies _Sense cells left of and above the cell of the point it was taken around.
        const Value reach = Value(s.Self(var::_Sense)) * unit::kCell;
        kzl::CallScript(s, kzl_Script_DisplayUnitGrid, grid,
                        kzl::CallScript(s, kzl_Script_SnapTile, Value(s.Self(var::_UnitDbgX))) - reach,
                        kzl::CallScript(s, kzl_Script_SnapTile, Value(s.Self(var::_UnitDbgY))) - reach);
    }
    return result;
}

// The history keeps positions only while the animal moves at the fast speed; at any other draw its x entries are
// emptied, so that no stale position is ever drawn.
TaggedValue& kzl_Script_DrawUnitGhost(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawUnitGhost");
    Return(result, 0);
    const Value n = fn::array_length_1d(s, Value(s.Self(var::_GhostX)));
    const int32_t count = static_cast<int32_t>(n.Int64());
    const Value fast = s.Global(var::SPEED_FAST);
    const bool running =
        Value(s.Self(var::_UState)).Int64() == unit::kMove &&
        (fn::abs(s, s.Var(builtin_var::hspeed)) == fast || fn::abs(s, s.Var(builtin_var::vspeed)) == fast);
    if (!running) {
        for (int32_t i = 0; i < count; ++i) s.Self(var::_GhostX).SetElement(i, unit::kNotSet);
        return result;
    }
    const Value limit = fn::clamp(s, kTrailStart + kTrailStep * kTrailLength, 0, n);
    const Value sprite = s.Var(builtin_var::sprite_index);
    const Value frame = s.Var(builtin_var::image_index);
    const Value angle = s.Var(builtin_var::image_angle);
    for (int32_t i = kTrailStart; Value(i) < limit; i += kTrailStep) {
        const Value gx = kzl::Element(Value(s.Self(var::_GhostX)), i);
        if (gx == unit::kNotSet) continue;
        fn::draw_sprite_ext(s, sprite, frame, gx, kzl::Element(Value(s.Self(var::_GhostY)), i),
                            kzl::Argument(argc, args, 2), kzl::Argument(argc, args, 3), angle,
                            fn::make_colour_rgb(s, kTrailGrey, kTrailGrey, kTrailGrey), Value(i + 1) / (n * 4));
    }
    // The newest position enters at the end; the oldest drops out at the start.
    for (int32_t i = 0; i < count; ++i) {
        const bool newest = i == count - 1;
        const Value gx = newest ? kzl::Argument(argc, args, 0) : kzl::Element(Value(s.Self(var::_GhostX)), i + 1);
        const Value gy = newest ? kzl::Argument(argc, args, 1) : kzl::Element(Value(s.Self(var::_GhostY)), i + 1);
        s.Self(var::_GhostX).SetElement(i, gx);
        s.Self(var::_GhostY).SetElement(i, gy);
    }
    return result;
}

// Blocks and decorations take no perspective and no mirroring, and take their frame in every game state. Both
// colours are worked out first, the tint even for a black blend, which stays black.
TaggedValue& kzl_Script_BlockDecoDraw(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_BlockDecoDraw");
    Return(result, 0);
    s.SetVar(builtin_var::image_index,
             kzl::CallScript(s, kzl_Script_GetValidImageIndex, s.Var(builtin_var::image_index)));
    const Value own = s.Self(var::_ImageBlend);
    const Value blend = kzl::CallScript(s, kzl_Script_Iff, own == 0, own,
                                        kzl::CallScript(s, kzl_Script_MainGetBlendedColor, own));
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index),
                        fn::round(s, s.Var(builtin_var::x)), fn::round(s, s.Var(builtin_var::y)),
                        s.Var(builtin_var::image_xscale), s.Var(builtin_var::image_yscale),
                        s.Var(builtin_var::image_angle), blend, Value(s.Self(var::_ImageAlpha)));
    if (!Value(s.Global(var::Debug))) return result;
    fn::draw_set_colour(s, kzl::CallScript(s, kzl_Script_Iff,
                                           Value(s.Self(var::_UnitType)).Int64() == unit::kDecorationKind,
                                           kDecorationFrame, kBlockFrame));
    for (int i = 0; i < 2; ++i) {
        fn::draw_rectangle(s, s.Var(builtin_var::bbox_left) + i, s.Var(builtin_var::bbox_top) + i,
                           s.Var(builtin_var::bbox_right) - i, s.Var(builtin_var::bbox_bottom) - i, true);
    }
    return result;
}
