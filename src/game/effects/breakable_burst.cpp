/*
 * Turns a sprite into flying fragments. The parent reads its sprite, tint and speed ranges in its
 * first Begin Step, so its creator has to set them between Create and that event; the parent then
 * copies them into the pieces it makes and destroys itself. From there a piece lives on its own
 * fields: Step moves it and raises its fade rate, and Draw lowers image_alpha by that rate, draws
 * the piece and ends it when it is faint.
 */
#include "game/effects/breakable_burst.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/player_settings.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr double kBurstMinXSpeed = -1.8;
constexpr double kBurstMaxXSpeed = 1.8;
// y grows downwards, so both limits point up, and the Max one is the faster launch, not the larger
// number.
constexpr double kBurstMinYSpeed = -1.5;
constexpr double kBurstMaxYSpeed = -3.5;
constexpr int kBurstCrowd = 50;  // more pieces than this about halve a new burst

constexpr int kPieceLayer = -64;
constexpr double kPieceSlowDown = 0.98;
// Added to the vertical speed in each step: a launch at -1.5 turns downwards after 25 steps, while
// one at -3.5 is still just rising when the piece ends.
constexpr double kPiecePull = 0.06;
// Step adds this to the rate before Draw subtracts it, so after n steps the alpha has lost 0.001 *
// n + 0.0002 * n * n. That takes 0.9 to about 0.193 at step 57, the first value below 0.2, and so
// sets the length of a piece's life.
constexpr double kPieceFadeAccel = 0.0004;
constexpr double kPieceFadeRate = 0.0008;
constexpr double kPieceAlpha = 0.9;
constexpr double kPieceTintLag = 0.35;  // the tinted pass is this much fainter than the white one
constexpr double kPieceLastAlpha = 0.2;
constexpr int kPieceStageMargin = 16;

// One pass of the piece's rectangle, all four corners in the colour.
void DrawPiecePass(kzl::Scope& s, const Value& colour, const Value& alpha) {
    fn::draw_sprite_general(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index),
                            Value(s.Self(var::_BreakLeft)), Value(s.Self(var::_BreakTop)),
                            Value(s.Self(var::_BreakWidth)), Value(s.Self(var::_BreakHeight)), s.Var(builtin_var::x),
                            s.Var(builtin_var::y), s.Var(builtin_var::image_xscale),
                            s.Var(builtin_var::image_yscale), s.Var(builtin_var::image_angle), colour, colour, colour,
                            colour, alpha);
}

}  // namespace

void kzl_Object_ObjBreakableParent_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableParent_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBreakableParent_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableParent_Create_0");
    s.Self(var::_BreakBlend) = kWhite;
    s.Self(var::_MinXspeed) = kBurstMinXSpeed;
    s.Self(var::_MaxXspeed) = kBurstMaxXSpeed;
    s.Self(var::_MinYSpeed) = kBurstMinYSpeed;
    s.Self(var::_MaxYSpeed) = kBurstMaxYSpeed;
}

// The random draws, per piece: the two candidate angles, the pick, the rectangle's left, top, width and height, and
// the two speeds; a seeded run bursts alike.
void kzl_Object_ObjBreakableParent_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableParent_Step_1");
    const Value width = s.Var(builtin_var::sprite_width);
    const Value height = s.Var(builtin_var::sprite_height);
    // A 32 x 32 sprite gives sqrt(1024) / 2 = 16 pieces at most and round(32 / 3) = 11 at least. A
    // sprite without size gives 0, and the loop below is skipped.
    Value most = fn::round(s, kzl::Div(fn::sqrt(s, width * height), 2));
    Value least = fn::round(s, kzl::Div(most * 2, 3));
    if (fn::instance_number(s, objects::ObjBreakableChunk) > kBurstCrowd) {
        most = kzl::Div(most, 2);
        least = kzl::Div(least, 2);
    }
    const int64_t pieces = fn::irandom_range(s, least, most).Int64();
    const Value xscale = s.Var(builtin_var::image_xscale);
    const Value yscale = s.Var(builtin_var::image_yscale);
    // At scale 1 the left edge and the width are each at most half the sprite, so a rectangle
    // cannot reach past the far side: for 32 pixels, 16 + 16.
    const Value halfWidth = fn::round(s, width * 0.5 * xscale);
    const Value halfHeight = fn::round(s, height * 0.5 * yscale);
    // Read here because the lambda below runs in the piece's scope, where Self would reach the
    // piece's own fields.
    const Value blend = s.Self(var::_BreakBlend);
    const Value sprite = s.Var(builtin_var::sprite_index);
    const Value minX = s.Self(var::_MinXspeed), maxX = s.Self(var::_MaxXspeed);
    const Value minY = s.Self(var::_MinYSpeed), maxY = s.Self(var::_MaxYSpeed);
    const Value centreX = s.Var(builtin_var::x) + kzl::Div(width, 2);
    const Value centreY = s.Var(builtin_var::y) + kzl::Div(height, 2);
    for (int64_t i = 0; i < pieces; ++i) {
        const Value piece =
            kzl::CallScript(s, kzl_Script_instance_create, centreX, centreY, objects::ObjBreakableChunk);
        WithEach(s, piece, "kzl_Object_ObjBreakableParent_Step_1", [&](kzl::Scope& p) {
            p.Self(var::_BreakBlendChunk) = blend;
            p.SetVar(builtin_var::sprite_index, sprite);
            // Stays on frame 0, as the piece's Create has set image_speed to 0.
            p.SetVar(builtin_var::image_index, 0);
            p.SetVar(builtin_var::image_xscale, xscale);
            p.SetVar(builtin_var::image_yscale, yscale);
            // Both angles are drawn even though one is dropped, and each into its own variable: as
            // arguments of choose their order would be up to the compiler, and a seeded run could
            // differ.
            const Value low = kzl::CallScript(p, kzl_Script_IR, 10, 80);
            const Value high = kzl::CallScript(p, kzl_Script_IR, 100, 170);
            p.SetVar(builtin_var::image_angle, fn::choose(p, low, high));
            p.Self(var::_BreakLeft) = kzl::CallScript(p, kzl_Script_IR, 0, halfWidth);
            p.Self(var::_BreakTop) = kzl::CallScript(p, kzl_Script_IR, 0, halfHeight);
            p.Self(var::_BreakWidth) = kzl::CallScript(p, kzl_Script_IR, 0, halfWidth);
            p.Self(var::_BreakHeight) = kzl::CallScript(p, kzl_Script_IR, 0, halfHeight);
            p.Self(var::_BreakXspeed) = fn::random_range(p, minX, maxX);
            p.Self(var::_BreakYspeed) = fn::random_range(p, minY, maxY);
        });
    }
    fn::instance_destroy(s);
}

// An empty Draw event takes the place of the default drawing, so the whole sprite does not show.
void kzl_Object_ObjBreakableParent_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableParent_Draw_0");
}

void kzl_Object_ObjBreakableChunk_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableChunk_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBreakableChunk_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableChunk_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kPieceLayer);
    s.Self(var::_BreakXAccel) = kPieceSlowDown;
    s.Self(var::_BreakYAccel) = kPiecePull;
    s.Self(var::_BreakFadeAccel) = kPieceFadeAccel;
    s.Self(var::_BreakFadeRate) = kPieceFadeRate;
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::image_alpha, kPieceAlpha);
}

void kzl_Object_ObjBreakableChunk_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableChunk_Step_0");
    // Moves before the speeds change, so the first step goes by the launch speeds unaltered.
    s.SetVar(builtin_var::x, s.Var(builtin_var::x) + Value(s.Self(var::_BreakXspeed)));
    s.SetVar(builtin_var::y, s.Var(builtin_var::y) + Value(s.Self(var::_BreakYspeed)));
    s.Self(var::_BreakXspeed) = Value(s.Self(var::_BreakXspeed)) * Value(s.Self(var::_BreakXAccel));
    s.Self(var::_BreakYspeed) = Value(s.Self(var::_BreakYspeed)) + Value(s.Self(var::_BreakYAccel));
    s.Self(var::_BreakFadeRate) = Value(s.Self(var::_BreakFadeRate)) + Value(s.Self(var::_BreakFadeAccel));
}

void kzl_Object_ObjBreakableChunk_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBreakableChunk_Draw_0");
    s.SetVar(builtin_var::image_alpha,
             fn::clamp(s, s.Var(builtin_var::image_alpha) - Value(s.Self(var::_BreakFadeRate)), 0, 1));
    // A piece out of these bounds is just not drawn; it has faded above all the same and still
    // ends below.
    if (s.Var(builtin_var::x) > 0 && s.Var(builtin_var::y) < Value(s.Global(var::StageBottom)) + kPieceStageMargin) {
        const Value alpha = s.Var(builtin_var::image_alpha);
        DrawPiecePass(s, kWhite, alpha);
        const Value tinted = fn::clamp(s, alpha - kPieceTintLag, 0, 1);
        if (tinted != 0) DrawPiecePass(s, s.Self(var::_BreakBlendChunk), tinted);
    }
    // Checked after drawing, so a piece within the bounds is shown once more below the limit, at
    // about 0.193.
    if (s.Var(builtin_var::image_alpha) < kPieceLastAlpha) fn::instance_destroy(s);
}
