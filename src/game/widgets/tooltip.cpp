#include "game/widgets/tooltip.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Value;

namespace {

constexpr int kTipFont = 1;
constexpr int kTipSilver = 12632256;  // 0xC0C0C0
constexpr double kTipAlpha = 0.8;
constexpr int kTipDepth = -10000000;  // below every widget that asks for the tooltip

constexpr int kTipAlignLeft = 0;
constexpr int kTipAlignBottom = 2;

// The box is this much wider than the text and its bottom edge stands this far above the anchor; its top edge
// stands the text's height and this much more above it; the text's bottom line this far.
constexpr int kTipMargin = 5;
constexpr int kTipBoxTop = 10;
constexpr int kTipTextLift = 12;
// A box that would cross view 0's left edge starts this far into the view; the anchor is never taken above this
// room row.
constexpr int kTipLeftInset = 16;
constexpr int kTipTopRow = 10;

}  // namespace

void kzl_Object_ObjToolTip_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjToolTip_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjToolTip_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjToolTip_Create_0");
    s.Self(var::_ShowTip) = 0;
    s.Self(var::_XLoc) = 0;
    s.Self(var::_YLoc) = 0;
    s.Self(var::_Text) = "";
    s.Self(var::_Font) = kTipFont;
    s.Self(var::_TextColor) = kBlack;
    s.Self(var::_TooltipBg) = fn::make_colour_rgb(s, 240, 240, 0);
    s.Self(var::_TooltipOutline) = kTipSilver;
    s.Self(var::_TooltipAlpha) = kTipAlpha;
    s.SetVar(builtin_var::depth, kTipDepth);
}

void kzl_Object_ObjToolTip_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjToolTip_Step_1");
    s.Self(var::_ShowTip) = 0;
}

// The left clamp tests against the box's width but moves the box to a fixed inset; the top clamp is in room
// coordinates, not the view's. The adjusted anchor is kept.
void kzl_Object_ObjToolTip_Draw_73(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjToolTip_Draw_73");
    if (Value(s.Self(var::_ShowTip)) == 0) return;
    fn::draw_set_alpha(s, s.Self(var::_TooltipAlpha));
    fn::draw_set_font(s, s.Self(var::_Font));
    fn::draw_set_valign(s, kTipAlignBottom);
    fn::draw_set_halign(s, kTipAlignLeft);
    const Value text = fn::string_hash_to_newline(s, s.Self(var::_Text));
    const Value w = fn::string_width(s, text) + kTipMargin;
    const Value h = fn::string_height(s, text) + kTipMargin;
    s.Self(var::_XLoc) = Value(s.Self(var::_XLoc)) + 2;
    if (Value(s.Self(var::_XLoc)) < kzl::CallScript(s, kzl_Script_VX, w)) {
        s.Self(var::_XLoc) = kzl::CallScript(s, kzl_Script_VX, kTipLeftInset);
    } else if (Value(s.Self(var::_XLoc)) > kzl::CallScript(s, kzl_Script_VXW, Value(0) - w)) {
        s.Self(var::_XLoc) = kzl::CallScript(s, kzl_Script_VXW, Value(0) - w);
    }
    if (Value(s.Self(var::_YLoc)) < kTipTopRow) s.Self(var::_YLoc) = kTipTopRow;
    const Value x = s.Self(var::_XLoc);
    const Value y = s.Self(var::_YLoc);
    for (int p = 0; p <= 1; ++p) {
        fn::draw_roundrect_colour(s, x - p, y - kTipBoxTop - h - p, x + w + p, y - kTipMargin + p, s.Self(var::_TooltipBg),
                                  s.Self(var::_TooltipOutline), p != 0);
    }
    fn::draw_set_colour(s, s.Self(var::_TextColor));
    fn::draw_text(s, x, y - kTipTextLift, text);
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}
