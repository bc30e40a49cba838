#include "game/widgets/popup.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/drawing_helpers.h"

using kzl::Value;

namespace {

constexpr int kPopupDepth = -200000;
constexpr int kPopupCurrentFont = -1;  // fontStart and fontEnd before a creator sets them
constexpr int kPopupFont = 2;
constexpr int kPopupEdgeGrey = 8421504;  // 0x808080

constexpr int kPopupAlignCentre = 1;
constexpr int kPopupAlignMiddle = 1;

}  // namespace

void kzl_Object_ObjPopup_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPopup_PreCreate_0");
    fn::event_inherited(s);
}

// fontEnd is kept for creators; nothing reads it.
void kzl_Object_ObjPopup_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPopup_Create_0");
    s.SetVar(builtin_var::depth, kPopupDepth);
    s.Self(var::text) = "";
    s.Self(var::time) = 0;
    s.Self(var::timeI) = 0;
    s.Self(var::fontStart) = kPopupCurrentFont;
    s.Self(var::fontEnd) = kPopupCurrentFont;
    s.Self(var::alpha) = 1;
    s.Self(var::popupX) = 0;
    s.Self(var::popupY) = 0;
    s.Self(var::c1) = kWhite;
    s.Self(var::c2) = kPopupEdgeGrey;
}

// The age is compared as it was before this step's count.
void kzl_Object_ObjPopup_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPopup_Step_0");
    const Value age = s.Self(var::timeI);
    s.Self(var::timeI) = age + 1;
    if (age > s.Self(var::time)) fn::instance_destroy(s);
}

// The box has no margin around the text; the text keeps whatever draw colour is set.
void kzl_Object_ObjPopup_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPopup_Draw_0");
    if (Value(s.Self(var::fontStart)) != kPopupCurrentFont) fn::draw_set_font(s, kPopupFont);
    fn::draw_set_halign(s, kPopupAlignCentre);
    fn::draw_set_valign(s, kPopupAlignMiddle);
    fn::draw_set_alpha(s, s.Self(var::alpha));
    const Value text = fn::string_hash_to_newline(s, s.Self(var::text));
    const Value w = fn::string_width(s, text);
    const Value h = fn::string_height(s, text);
    const Value x = s.Self(var::popupX);
    const Value y = s.Self(var::popupY);
    fn::draw_roundrect_colour(s, x - w / 2, y - h / 2, x + w / 2, y + h / 2, s.Self(var::c1), s.Self(var::c2), false);
    fn::draw_text(s, x, y, text);
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
}
