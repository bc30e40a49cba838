#include "game/utility/drawing_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_gpu_sound.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDefaultFont = 1;  // the second font resource of the game data
constexpr int kAlignLeft = 0;
constexpr int kAlignTop = 0;
constexpr int kBlendNormal = 0;
constexpr int kBlendAdd = 1;

}  // namespace

// An alpha already at 1 is not written again.
TaggedValue& kzl_Script_SetDefaultAlignment(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetDefaultAlignment");
    Return(result, 0);
    fn::draw_set_font(s, kDefaultFont);
    fn::draw_set_halign(s, kAlignLeft);
    fn::draw_set_valign(s, kAlignTop);
    if (fn::draw_get_alpha(s) != 1) fn::draw_set_alpha(s, 1);
    return result;
}

// The sprite again one pixel right, up, left and down, each at a quarter of the instance's alpha, added onto what
// is drawn. The caller's c counts the directions and is left at 360.
TaggedValue& kzl_Script_ShowGlow(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ShowGlow");
    Return(result, 0);
    kzl::CallScript(s, kzl_Script_draw_set_blend_mode, kBlendAdd);
    for (s.Self(var::c) = 0; Value(s.Self(var::c)) < 360; s.Self(var::c) = Value(s.Self(var::c)) + 90) {
        const Value direction = s.Self(var::c);
        fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index),
                            s.Var(builtin_var::x) + fn::lengthdir_x(s, 1, direction),
                            s.Var(builtin_var::y) + fn::lengthdir_y(s, 1, direction), s.Var(builtin_var::image_xscale),
                            s.Var(builtin_var::image_yscale), s.Var(builtin_var::image_angle),
                            s.Var(builtin_var::image_blend), s.Var(builtin_var::image_alpha) * 0.25);
    }
    kzl::CallScript(s, kzl_Script_draw_set_blend_mode, kBlendNormal);
    return result;
}
