#include "game/widgets/scroll_box.h"

#include <cstdint>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_member.h"
#include "game/widgets/panel_drawing.h"
#include "game_asset_indices.h"

using kzl::Member;
using kzl::Value;

namespace {

constexpr int kScrollBoxLayer = -100000;
constexpr int kScrollBoxFirstStep = 100;
constexpr int kScrollTrackInset = 5;  // the track stands this far right of the box, the handle at its edge
constexpr int kScrollTrackCap = 20;
constexpr int kScrollPositionCeiling = 2147000000;
constexpr int kWrapperNoTop = 2147000000;  // lower than any widget's top, so the first one held sets it

// How many widgets (or wrappers) `_children` lists: none when it holds no array.
int32_t ScrollBoxHeldCount(kzl::Scope& s, const Value& children) {
    return fn::is_array(s, children) ? static_cast<int32_t>(fn::array_length_1d(s, children).Int64()) : 0;
}

// The pointer over the band from left to the bar's right edge, within the box's height, all edges included.
bool PointerOverScrollBox(kzl::Scope& s, const Value& left) {
    const Value x = s.Global(var::UnivX);
    const Value y = s.Global(var::UnivY);
    const Value top = s.Self(var::_y);
    const Value barRight = Value(s.Self(var::_x)) + Value(s.Self(var::_w)) +
                           fn::sprite_get_width(s, sprites::spr_261_scroll_box_handle);
    return x >= left && x <= barRight && y >= top && y <= top + Value(s.Self(var::_h));
}

// A wheel turn over the box or its bar puts the handle at slider; the next step derives the position from it.
void ScrollBoxTurn(kzl::Scope& s, const Value& slider) {
    if (!static_cast<bool>(s.Var(builtin_var::visible)) || !PointerOverScrollBox(s, s.Self(var::_x))) return;
    s.Self(var::slider_y) = slider;
    s.Self(var::_scrolled) = 1;
}

}  // namespace

void kzl_Object_obj_lightui_scroll_box_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kScrollBoxLayer);
    constexpr std::pair<var::Slot, int> kScrollBoxDefaults[] = {
        {var::_x_offset, 0},
        {var::_y_offset, 0},
        {var::_x, 0},
        {var::_y, 0},
        {var::_w, 0},
        {var::_h, 0},
        {var::_scroll_step, kScrollBoxFirstStep},
        {var::_scroll_step_current, 0},
        {var::_child_height, 0},
        {var::_scroll_sections, 0},
        {var::_scroll_sections_visible, 0},
        {var::sections_scrollable, 0},
        {var::slider_y, 0},
        {var::slider_min_y, 0},
        {var::slider_max_y, 0},
        {var::slider_range, 0},
        {var::handle_height, 0},
        {var::pixels_per_step, 0},
        {var::_pressed, 0},
        {var::_scrolled, 0},
        {var::_hover, 0},
        {var::_id, kNoone},
        {var::_parent, kNoone},
        {var::_children, 0},
    };
    for (const auto& [slot, value] : kScrollBoxDefaults) s.Self(slot) = value;
}

// The wrappers take the offset of the position this step starts with: a change made below reaches them next step.
void kzl_Object_obj_lightui_scroll_box_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_Step_0");
    const Value parent = s.Self(var::_parent);
    s.Self(var::_x) = Member(parent, var::_x) + Value(s.Self(var::_x_offset));
    s.Self(var::_y) = Member(parent, var::_y) + Value(s.Self(var::_y_offset));

    s.Self(var::_child_height) = 0;
    const Value children = s.Self(var::_children);
    const int32_t wrappers = ScrollBoxHeldCount(s, children);
    if (wrappers > 0) {
        for (int32_t i = 0; i < wrappers; ++i) {
            s.Self(var::_child_height) =
                fn::max(s, Value(s.Self(var::_child_height)), Member(kzl::Element(children, i), var::_h));
        }
        s.Self(var::_scroll_sections) =
            fn::ceil(s, Value(s.Self(var::_child_height)) / Value(s.Self(var::_scroll_step)));
        const Value offset = -1 * (Value(s.Self(var::_scroll_step_current)) * Value(s.Self(var::_scroll_step)));
        for (int32_t i = 0; i < wrappers; ++i) kzl::SetMember(kzl::Element(children, i), var::_y_offset, offset);
    }
    s.Self(var::_scroll_sections_visible) = fn::ceil(s, Value(s.Self(var::_h)) / Value(s.Self(var::_scroll_step)));

    s.Self(var::handle_height) = fn::sprite_get_height(s, sprites::spr_261_scroll_box_handle);
    s.Self(var::slider_max_y) = Value(s.Self(var::_y)) + Value(s.Self(var::_h)) - Value(s.Self(var::handle_height));
    s.Self(var::slider_min_y) = s.Self(var::_y);
    const Value top = s.Self(var::slider_min_y);
    const Value bottom = s.Self(var::slider_max_y);
    s.Self(var::slider_range) = bottom - top;
    const Value range = s.Self(var::slider_range);
    s.Self(var::sections_scrollable) =
        Value(s.Self(var::_scroll_sections)) - Value(s.Self(var::_scroll_sections_visible));
    const Value scrollable = s.Self(var::sections_scrollable);
    s.Self(var::pixels_per_step) = scrollable > 0 ? range / scrollable : Value(0);
    s.Self(var::slider_y) = fn::clamp(s, Value(s.Self(var::slider_y)), top, bottom);

    if (Value(s.Self(var::_pressed)) || Value(s.Self(var::_scrolled))) {
        if (Value(s.Self(var::_pressed))) {
            s.Self(var::slider_y) =
                fn::clamp(s, Value(s.Global(var::UnivY)) - Value(s.Self(var::handle_height)) / 2, top, bottom);
        }
        if (scrollable < 1) s.Self(var::slider_y) = top;
        // A handle with no room to travel cannot tell one position from another.
        s.Self(var::_scroll_step_current) =
            range > 0 ? fn::floor(s, scrollable * (Value(s.Self(var::slider_y)) - top) / range) : Value(0);
        s.Self(var::slider_y) = top + Value(s.Self(var::_scroll_step_current)) * Value(s.Self(var::pixels_per_step));
        s.Self(var::_scrolled) = 0;
    }

    if (Value(s.Global(var::UnivPressed)) && static_cast<bool>(s.Var(builtin_var::visible)) &&
        PointerOverScrollBox(s, Value(s.Self(var::_x)) + Value(s.Self(var::_w)))) {
        s.Self(var::_pressed) = 1;
    }
    if (Value(s.Global(var::UnivReleased))) s.Self(var::_pressed) = 0;
}

void kzl_Object_obj_lightui_scroll_box_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_Draw_0");
    if (!(Value(s.Self(var::_scroll_sections)) - Value(s.Self(var::_scroll_sections_visible)) > 0)) return;
    const Value barLeft = Value(s.Self(var::_x)) + Value(s.Self(var::_w));
    kzl::CallScript(s, kzl_Script_lightui_draw_sprite_repeat_y, sprites::spr_262_scroll_box_track, 0,
                    barLeft + kScrollTrackInset, Value(s.Self(var::_y)),
                    Value(s.Self(var::slider_max_y)) - Value(s.Self(var::slider_min_y)) +
                        Value(s.Self(var::handle_height)),
                    kScrollTrackCap);
    fn::draw_sprite(s, sprites::spr_261_scroll_box_handle, 0, barLeft, Value(s.Self(var::slider_y)));
}

// The one pixel past the step keeps the next step's floor from falling short of the new position.
void kzl_Object_obj_lightui_scroll_box_Mouse_61(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_Mouse_61");
    ScrollBoxTurn(s, Value(s.Self(var::slider_min_y)) +
                         (Value(s.Self(var::_scroll_step_current)) + 1) * Value(s.Self(var::pixels_per_step)) + 1);
}

// Aimed half a step below the new position's place: aimed at the place itself, rounding can leave the next step's
// floor one short, and the turn would skip a position. The step snaps the handle to its place all the same.
void kzl_Object_obj_lightui_scroll_box_Mouse_60(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_Mouse_60");
    ScrollBoxTurn(s, Value(s.Self(var::slider_min_y)) +
                         (Value(s.Self(var::_scroll_step_current)) - 0.5) * Value(s.Self(var::pixels_per_step)));
}

// The up arrow shows the rows above, as the wheel turned up does; it stops at the top.
void kzl_Object_obj_lightui_scroll_box_KeyRelease_38(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_KeyRelease_38");
    s.Self(var::_scroll_step_current) =
        fn::clamp(s, Value(s.Self(var::_scroll_step_current)) - 1, 0, kScrollPositionCeiling);
}

// The down arrow shows the rows below, as the wheel turned down does. Capped at the last position first, then kept
// from going below 0 when the content fits.
void kzl_Object_obj_lightui_scroll_box_KeyRelease_40(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_KeyRelease_40");
    const Value last = Value(s.Self(var::_scroll_sections)) - Value(s.Self(var::_scroll_sections_visible));
    s.Self(var::_scroll_step_current) =
        fn::max(s, 0, fn::min(s, Value(s.Self(var::_scroll_step_current)) + 1, last));
}

void kzl_Object_obj_lightui_scroll_box_dummy_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_dummy_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kScrollBoxLayer);
    for (var::Slot slot : {var::_x, var::_y, var::_w, var::_h, var::_children, var::_y_offset, var::element_start_y}) {
        s.Self(slot) = 0;
    }
    s.Self(var::_parent) = kNoone;
}

void kzl_Object_obj_lightui_scroll_box_dummy_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_scroll_box_dummy_Step_0");
    const Value box = s.Self(var::_parent);
    s.Self(var::_x) = Member(box, var::_x);
    s.Self(var::_y) = Member(box, var::_y) + Value(s.Self(var::_y_offset));
    s.Self(var::_h) = 0;
    s.Self(var::_w) = 0;
    s.Self(var::element_start_y) = kWrapperNoTop;
    const Value children = s.Self(var::_children);
    const int32_t held = ScrollBoxHeldCount(s, children);
    for (int32_t i = 0; i < held; ++i) {
        const Value widget = kzl::Element(children, i);
        const Value top = Member(widget, var::_y);
        s.Self(var::_h) = fn::max(s, Value(s.Self(var::_h)), top + Member(widget, var::_h));
        s.Self(var::_w) = fn::max(s, Value(s.Self(var::_w)), Member(widget, var::_x) + Member(widget, var::_w));
        s.Self(var::element_start_y) = fn::min(s, Value(s.Self(var::element_start_y)), top);
    }
    const bool inBand = Value(s.Self(var::_y)) + Value(s.Self(var::_h)) > Member(box, var::_y) &&
                        Value(s.Self(var::element_start_y)) + Value(s.Self(var::_y_offset)) < Member(box, var::_h);
    s.SetVar(builtin_var::visible, inBand ? 1 : 0);
}
