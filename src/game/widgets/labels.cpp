/*
 * Create fills a widget's variables with defaults, Step has the positioning script turn them into
 * button_x and button_y, and Draw measures the text and draws it from that place. Both widgets
 * share one set of defaults and one drawing routine, and differ in the edge passed to it and in
 * what Create adds. Draw stores the measured size in _w and _h, which the next Step reads, so a
 * centred label settles one frame after its text changes.
 */
#include "game/widgets/labels.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/widgets/widget_tree.h"

using kzl::Value;

namespace {

constexpr int kTextLabelLayer = -100000;
constexpr int kTextLabelFont = 1;

enum class TextLabelEdge { kLeft, kRight };

void TextLabelDefaults(kzl::Scope& s) {
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = 0;
    s.Self(var::_h) = 0;
    s.Self(var::_t) = "";
    s.Self(var::_parent) = kNoone;
    s.Self(var::_color) = fn::make_colour_rgb(s, 255, 255, 255);
    s.Self(var::_font) = kTextLabelFont;
}

bool TextLabelUnplaced(const Value& place) {
    const uint32_t kind = place.Raw()->kind & VALUE_KIND_MASK;
    return kind == VALUE_UNSET || kind == VALUE_UNDEFINED;
}

// The text is measured in the label's font and drawn with whatever alignment is current: the right edge comes from
// the measured width, not from the alignment setting. A right-aligned label made after this frame's step has no
// place yet: it is measured now and drawn from the next frame on.
void DrawTextLabel(kzl::Scope& s, TextLabelEdge edge) {
    // The font comes first because string_width and string_height measure in the current font.
    fn::draw_set_font(s, Value(s.Self(var::_font)));
    const Value text = fn::string_hash_to_newline(s, fn::string(s, Value(s.Self(var::_t))));
    s.Self(var::_w) = fn::string_width(s, text);
    s.Self(var::_h) = fn::string_height(s, text);
    // The size is stored before this return, so the first Step can already use it; colour and
    // alpha stay untouched.
    if (TextLabelUnplaced(s.Self(var::button_x)) || TextLabelUnplaced(s.Self(var::button_y))) return;
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, Value(s.Self(var::_color)));
    Value x = s.Self(var::button_x);
    // With a place of 130 and a text 50 wide, drawing starts at 80.
    if (edge == TextLabelEdge::kRight) x -= Value(s.Self(var::_w));
    fn::draw_text(s, x, Value(s.Self(var::button_y)), text);
}

}  // namespace

void kzl_Object_obj_lightui_label_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kTextLabelLayer);
    s.Self(var::_id) = "";
    TextLabelDefaults(s);
    // With a place from the start, a Draw before the first Step draws at (0, 0) instead of
    // returning early.
    s.Self(var::button_x) = 0;
    s.Self(var::button_y) = 0;
}

void kzl_Object_obj_lightui_label_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_Step_0");
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
}

void kzl_Object_obj_lightui_label_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_Draw_0");
    DrawTextLabel(s, TextLabelEdge::kLeft);
}

void kzl_Object_obj_lightui_label_right_align_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_right_align_Create_0");
    TextLabelDefaults(s);
}

void kzl_Object_obj_lightui_label_right_align_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_right_align_Step_0");
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
}

void kzl_Object_obj_lightui_label_right_align_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_label_right_align_Draw_0");
    DrawTextLabel(s, TextLabelEdge::kRight);
}
