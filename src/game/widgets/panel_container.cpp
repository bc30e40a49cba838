/*
 * Runs three grouping widgets: a framed container, a paged panel container and the panels that are
 * its pages. In each step the panel container derives its area and arrow places from its parent,
 * and each page copies that area and compares its _index with the container's _current_panel to
 * set its own visibility. The mouse events use the hover flags left by the last step: a press
 * marks an arrow as held, and a release over it changes _current_panel, which the pages pick up in
 * their next step. Create sets neither the arrow places nor their size, so a step must come before
 * the first Draw or hit test.
 */
#include "game/widgets/panel_container.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/units/unit_member.h"
#include "game/widgets/panel_drawing.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Member;
using kzl::Value;

namespace {

constexpr int kGroupingLayer = -99999;  // above the window, below the widgets
constexpr int kContainerSize = 100;
constexpr int kContainerCorner = 30;
// The pages' area within the panel container's parent.
constexpr int kPagesLeft = 30, kPagesTop = 50, kPagesNarrower = 62, kPagesLower = 150;
constexpr int kArrowOutset = 25;  // each arrow's middle lies this far outside the pages' edge
constexpr int kHeldArrowDrop = 4;
constexpr int kPreviousArrowFrame = 0, kNextArrowFrame = 1;

// Whether the pointer lies on the arrow drawn at (x, y), edges included.
bool PointerOnArrow(kzl::Scope& s, const Value& x, const Value& y) {
    // With both edges included, a 32 pixel arrow at x 617 answers from 617 through 649.
    const Value pointerX = s.Global(var::UnivX);
    const Value pointerY = s.Global(var::UnivY);
    return pointerX >= x && pointerX <= x + Value(s.Self(var::nav_width)) && pointerY >= y &&
           pointerY <= y + Value(s.Self(var::nav_height));
}

// One arrow's hover from its place before the drop; a held arrow under the pointer is drawn lower.
void ArrowHover(kzl::Scope& s, var::Slot x, var::Slot y, var::Slot hover, var::Slot pressed) {
    // Cleared first, so that leaving early below means the pointer is off the arrow.
    s.Self(hover) = 0;
    if (!PointerOnArrow(s, s.Self(x), s.Self(y))) return;
    s.Self(hover) = 1;
    // The drop goes into the variable that Draw reads, for example 199 becomes 203. The hit test
    // above has already used the place before the drop; testing the lowered place would lose the
    // hover along the arrow's top 4 pixels while it is held.
    if (Value(s.Self(pressed))) s.Self(y) = Value(s.Self(y)) + kHeldArrowDrop;
}

// The defaults the panel container and its pages share: on the grouping layer, no area until their first step, no
// id and no parent.
void PagedWidgetCreate(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetLayerId, kGroupingLayer);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = 0;
    s.Self(var::_h) = 0;
    s.Self(var::_id) = kNoone;
    s.Self(var::_parent) = kNoone;
}

}  // namespace

void kzl_Object_obj_lightui_container_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_container_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kGroupingLayer);
    s.Self(var::_x) = 0;
    s.Self(var::_y) = 0;
    s.Self(var::_w) = kContainerSize;
    s.Self(var::_h) = kContainerSize;
    s.Self(var::_id) = kNoone;
    s.Self(var::_cb) = kNoone;
    s.Self(var::_parent) = kNoone;
}

void kzl_Object_obj_lightui_container_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_container_Step_0");
    // Draw takes its place from button_x and button_y, which Create does not set, so the
    // positioning has to run before the first Draw.
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
}

void kzl_Object_obj_lightui_container_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_container_Draw_0");
    kzl::CallScript(s, kzl_Script_lightui_draw_window_panel, sprites::spr_266_window_container_frame, 0,
                    kContainerCorner, Value(s.Self(var::button_x)), Value(s.Self(var::button_y)),
                    Value(s.Self(var::_w)), Value(s.Self(var::_h)));
}

void kzl_Object_obj_lightui_panel_container_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_container_Create_0");
    PagedWidgetCreate(s);
    s.Self(var::_show_nav) = 1;
    // Holds kNoone instead of an array until pages are added.
    s.Self(var::_panels) = kNoone;
    s.Self(var::_current_panel) = 0;
    s.Self(var::_prev_hover) = 0;
    s.Self(var::_next_hover) = 0;
    s.Self(var::_prev_pressed) = 0;
    s.Self(var::_next_pressed) = 0;
}

// The pages' area is kept absolute in the container's own _x, _y, where its pages read it.
void kzl_Object_obj_lightui_panel_container_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_container_Step_0");
    // Create leaves _parent at kNoone, so it must name the window before the first step, which
    // reads four members from it.
    const Value parent = s.Self(var::_parent);
    // A 640 x 480 window at (0, 0) gives pages at (30, 50) of 578 x 330.
    s.Self(var::_x) = Member(parent, var::_x) + kPagesLeft;
    s.Self(var::_y) = Member(parent, var::_y) + kPagesTop;
    s.Self(var::_w) = Member(parent, var::_w) - kPagesNarrower;
    s.Self(var::_h) = Member(parent, var::_h) - kPagesLower;
    s.Self(var::nav_width) = fn::sprite_get_width(s, sprites::spr_260_panel_container_navigation_a);
    s.Self(var::nav_height) = fn::sprite_get_height(s, sprites::spr_260_panel_container_navigation_a);
    const Value halfWidth = Value(s.Self(var::nav_width)) / 2;
    // Centres the arrows on the pages' height: 50 + 330 / 2 - 32 / 2 = 199 for a 32 pixel arrow.
    const Value arrowY = Value(s.Self(var::_y)) + Value(s.Self(var::_h)) / 2 - Value(s.Self(var::nav_height)) / 2;
    s.Self(var::nav_previous_x) = Value(s.Self(var::_x)) - halfWidth - kArrowOutset;
    // Written afresh in each step before ArrowHover, which may add the drop; otherwise a held
    // arrow would sink 4 pixels further with every step.
    s.Self(var::nav_previous_y) = arrowY;
    ArrowHover(s, var::nav_previous_x, var::nav_previous_y, var::_prev_hover, var::_prev_pressed);
    // Half the arrow's width is taken off so that its middle lies outside the edge: 30 + 578 - 16
    // + 25 = 617, with the middle at 633, 25 beyond the right edge at 608.
    s.Self(var::nav_next_x) = Value(s.Self(var::_x)) + Value(s.Self(var::_w)) - halfWidth + kArrowOutset;
    s.Self(var::nav_next_y) = arrowY;
    ArrowHover(s, var::nav_next_x, var::nav_next_y, var::_next_hover, var::_next_pressed);
}

void kzl_Object_obj_lightui_panel_container_Mouse_53(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_container_Mouse_53");
    // A press only marks the arrow; the page turns at the release. A press away from both arrows
    // changes nothing.
    if (Value(s.Self(var::_prev_hover))) s.Self(var::_prev_pressed) = 1;
    if (Value(s.Self(var::_next_hover))) s.Self(var::_next_pressed) = 1;
}

// No wrapping: the first page has no previous, the last no next, and with no pages there is no next.
void kzl_Object_obj_lightui_panel_container_Mouse_56(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_container_Mouse_56");
    const Value current = s.Self(var::_current_panel);
    if (Value(s.Self(var::_prev_hover)) && Value(s.Self(var::_prev_pressed)) && current > 0) {
        s.Self(var::_current_panel) = current - 1;
    }
    // Cleared whether or not the page turned, so letting go away from the arrow cancels the press
    // and a later release there needs a new one.
    s.Self(var::_prev_pressed) = 0;
    // Reads _current_panel again instead of using current, so that a change made by the previous
    // arrow counts. With two pages, page 0 passes as 1 < 2 and moves on, while page 1 fails as 2 <
    // 2.
    if (Value(s.Self(var::_next_hover)) && Value(s.Self(var::_next_pressed)) &&
        Value(s.Self(var::_current_panel)) + 1 < fn::array_length_1d(s, Value(s.Self(var::_panels)))) {
        s.Self(var::_current_panel) = Value(s.Self(var::_current_panel)) + 1;
    }
    s.Self(var::_next_pressed) = 0;
}

void kzl_Object_obj_lightui_panel_container_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_container_Draw_0");
    if (!Value(s.Self(var::_show_nav))) return;
    // The y values already include the drop of a held arrow, so nothing is added here.
    fn::draw_sprite(s, sprites::spr_260_panel_container_navigation_a, kPreviousArrowFrame,
                    Value(s.Self(var::nav_previous_x)), Value(s.Self(var::nav_previous_y)));
    fn::draw_sprite(s, sprites::spr_260_panel_container_navigation_a, kNextArrowFrame, Value(s.Self(var::nav_next_x)),
                    Value(s.Self(var::nav_next_y)));
}

void kzl_Object_obj_lightui_panel_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_Create_0");
    PagedWidgetCreate(s);
    // Matches the container's starting _current_panel of 0, so a page left at this default is the
    // one shown at first.
    s.Self(var::_index) = 0;
    s.Self(var::_children) = 0;
    s.Self(var::_colorPanel) = fn::make_colour_rgb(s, 255, 255, 255);
}

// Its widgets take its visibility at their own positioning, so another page's widgets neither draw nor react.
void kzl_Object_obj_lightui_panel_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_panel_Step_0");
    const Value parent = s.Self(var::_parent);
    // Copied as it is, since the container's _x and _y are already absolute. A page that steps
    // before its container gets the area and current page of the step before.
    s.Self(var::_x) = Member(parent, var::_x);
    s.Self(var::_y) = Member(parent, var::_y);
    s.Self(var::_w) = Member(parent, var::_w);
    s.Self(var::_h) = Member(parent, var::_h);
    // Assigned in every step, so a visibility set elsewhere lasts only until the page's next step.
    // With _current_panel at 1, the page of _index 1 is shown and the page of _index 0 hidden.
    s.SetVar(builtin_var::visible, Value(s.Self(var::_index)) == Member(parent, var::_current_panel));
}
