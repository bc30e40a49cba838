/*
 * Runs the button that dismisses speech bubbles. Create sets its depth, picture and alpha bounds,
 * Step turns a press over the button into a short alarm on the bubbles, and Draw paints the icon
 * and the tooltip. The hover flag is read only after the inherited Step has run, so that call has
 * to stay first.
 */
#include "game/tutorial/bubble_close_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/shell/player_settings.h"
#include "game/units/board_view.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// With any other GState, Draw returns at once: no icon, no tooltip and no change of alpha.
constexpr int kCloseStateReady = 1;
// In front of every bubble, then sorted by the button's foot.
constexpr int kCloseLayer = -10100000;
// The icon sheet's close picture, drawn steady (the pulse bounds are equal) and a little dimmed.
constexpr int kCloseFrame = 31;
constexpr double kCloseAlpha = 1;
constexpr double kCloseAlphaStep = 0.005;
constexpr int kCloseBlend = 0xC0C0C0;

}  // namespace

void kzl_Object_ObjBubbleClose_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleClose_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBubbleClose_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleClose_Create_0");
    fn::event_inherited(s);
    // The depth comes out as the layer minus the button's bottom edge: a bottom of 166 gives
    // -10100166, and lower depths are drawn in front.
    kzl::CallScript(s, kzl_Script_SetLayerId, kCloseLayer);
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
    s.Self(var::_alphaMin) = kCloseAlpha;
    s.Self(var::_alphaMax) = kCloseAlpha;
    s.Self(var::_alphaStep) = kCloseAlphaStep;
    s.Self(var::_tooltipText) = "";
    s.SetVar(builtin_var::image_index, kCloseFrame);
    // Speed 0 holds the picture at the close frame; otherwise the animation would run on through
    // the sheet.
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::image_alpha, s.Self(var::_alphaMin));
    s.SetVar(builtin_var::visible, 1);
}

// The base's Step has just decided whether the pointer is over the button.
void kzl_Object_ObjBubbleClose_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleClose_Step_0");
    fn::event_inherited(s);
    if (Value(s.Self(var::_hover)) && Value(s.Global(var::UnivPressed))) {
        // Alarm 0 is also the bubble's life timer, so setting it to 1 cuts the remaining life to
        // one step and the bubble closes through its own alarm event.
        WithEach(s, objects::ObjBubbleFrame, "kzl_Object_ObjBubbleClose_Step_0",
                 [](kzl::Scope& b) { b.SetVar(builtin_var::alarm, 1, 0); });
    }
}

void kzl_Object_ObjBubbleClose_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleClose_Draw_0");
    if (s.Global(var::GState) != kCloseStateReady) return;
    const Value alphaMin = s.Self(var::_alphaMin);
    const Value alphaMax = s.Self(var::_alphaMax);
    if (alphaMax != alphaMin) {
        // The clamp makes alpha land exactly on a bound, which the equality tests below rely on to
        // turn the pulse round. With bounds 0.5 and 1, an alpha of 0.998 plus 0.005 is clamped to
        // 1, the step becomes -0.005 and the next draw uses 0.995.
        const Value alpha = fn::clamp(s, s.Var(builtin_var::image_alpha) + s.Self(var::_alphaStep), alphaMin, alphaMax);
        s.SetVar(builtin_var::image_alpha, alpha);
        if (alpha == alphaMax) {
            s.Self(var::_alphaStep) = Value(0) - fn::abs(s, s.Self(var::_alphaStep));
        } else if (alpha == alphaMin) {
            s.Self(var::_alphaStep) = fn::abs(s, s.Self(var::_alphaStep));
        }
    }
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), s.Var(builtin_var::image_index), s.Var(builtin_var::x),
                        s.Var(builtin_var::y), 1, 1, 0, kCloseBlend, s.Var(builtin_var::image_alpha));
    if (Value(s.Self(var::_tooltipShow))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, s.Global(var::UnivX), s.Global(var::UnivY),
                        s.Self(var::_tooltipText));
    }
}
