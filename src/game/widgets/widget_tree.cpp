/*
 * Builds the widget tree, places and highlights its widgets, and destroys them. lightui_add_child
 * fills a container's `_children`, and `_parent` is what positioning later follows upwards. The
 * per-step scripts pass data through the widget's own variables: positioning writes `button_x` and
 * `button_y`, hover compares them with the pointer and writes `_hover`, and highlighting turns
 * that into colour and scale. They therefore have to run in that order to act on current values.
 */
#include "game/widgets/widget_tree.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/units/unit_member.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_arguments.h"
#include "game_asset_indices.h"

using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// A marker, not a distance: an offset of exactly -4 cannot be asked for.
constexpr int kCentredWidget = -4;
constexpr double kHoveredWidgetScale = 1.05;

// The toolkit's objects in the order they are destroyed.
constexpr int kWidgetObjects[] = {
    objects::obj_lightui_checkbox,        objects::obj_lightui_icon_button,
    objects::obj_lightui_label,           objects::obj_lightui_label_right_align,
    objects::obj_lightui_level_button,    objects::obj_lightui_level_complete_badge,
    objects::obj_lightui_menu_button,     objects::obj_lightui_panel,
    objects::obj_lightui_panel_container, objects::obj_lightui_radio,
    objects::obj_lightui_scroll_box,      objects::obj_lightui_scroll_box_dummy,
    objects::obj_lightui_slider,          objects::obj_lightui_toggle,
    objects::obj_lightui_container,       objects::obj_lightui_window,
};

// One axis of the place: centred in the parent (rounded, halves to even) or the parent's place plus the offset.
Value WidgetAxisPlace(kzl::Scope& s, const Value& offset, const Value& parentPlace, const Value& parentSize,
                      const Value& size) {
    // With the parent at 100 and 400 wide, a widget 75 wide gives 100 + 162.5 = 262.5, which
    // rounds to 262. Only this branch rounds; a plain offset keeps its fraction.
    if (offset == kCentredWidget) return fn::round(s, parentPlace + (parentSize - size) / 2);
    return parentPlace + offset;
}

}  // namespace

// A scroll box, known by its object's name, wraps each child in a new wrapper of its own: the wrapper holds the
// child and becomes the child's parent and the scroll box's new child.
TaggedValue& kzl_Script_lightui_add_child(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_add_child");
    Return(result, 0);
    // Kept in a variable of the container, not a local, so it still holds the last entry added
    // after the script ends.
    s.Self(var::new_instance) = Widget_Argument(argc, args, 0);
    if (fn::object_get_name(s, s.Var(builtin_var::object_index)) == "obj_lightui_scroll_box") {
        s.Self(var::dummy) =
            kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::obj_lightui_scroll_box_dummy);
        // Copied before the loop, because inside it the scope is the wrapper's and Self would read
        // the wrapper's variables.
        const Value box = s.Var(builtin_var::id);
        const Value child = s.Self(var::new_instance);
        WithEach(s, s.Self(var::dummy), "kzl_Script_lightui_add_child", [&](kzl::Scope& wrapper) {
            wrapper.Self(var::_parent) = box;
            // Runs this script again as the wrapper. The wrapper's object has another name, so the
            // call takes the plain path below and goes no deeper.
            kzl::CallScript(wrapper, kzl_Script_lightui_add_child, child);
        });
        const Value wrapper = s.Self(var::dummy);
        WithEach(s, child, "kzl_Script_lightui_add_child",
                 [&](kzl::Scope& added) { added.Self(var::_parent) = wrapper; });
        // From here on the wrapper stands in for the child, so the code below enters the wrapper
        // in the box's list.
        s.Self(var::new_instance) = wrapper;
    }
    const Value children = s.Self(var::_children);
    if (fn::is_array(s, children)) {
        // Arrays count from 0, so writing at the current length appends: with two children the new
        // one goes to index 2.
        s.Self(var::_children)
            .SetElement(static_cast<int32_t>(fn::array_length_1d(s, children).Real()), s.Self(var::new_instance));
    } else {
        // Reached for the first child, when `_children` holds no array yet.
        s.Self(var::_children) = fn::NewKZLArray(s, s.Self(var::new_instance));
    }
    return result;
}

// A widget without a parent keeps its visibility and place. The parent's `_x`, `_y` are read as its absolute place.
TaggedValue& kzl_Script_lightui_object_positioning(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                   TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_lightui_object_positioning");
    // Set before any work, so the early return below answers 0 as well.
    Return(result, 0);
    const Value parent = s.Self(var::_parent);
    if (parent == Value()) return result;
    // Overwrites the widget's own visibility on each call, so hiding a single widget under a
    // visible parent does not last.
    s.SetVar(builtin_var::visible, kzl::TargetVar(parent, builtin_var::visible));
    // The offset in `_x` is only read and the result goes to `button_x`, so repeated calls do not
    // add up.
    s.Self(var::button_x) =
        WidgetAxisPlace(s, s.Self(var::_x), Member(parent, var::_x), Member(parent, var::_w), s.Self(var::_w));
    s.Self(var::button_y) =
        WidgetAxisPlace(s, s.Self(var::_y), Member(parent, var::_y), Member(parent, var::_h), s.Self(var::_h));
    return result;
}

// Uses the place positioning stored. At 100 with a width of 50, pointer positions 100 and 150 both
// count as over; an invisible widget never does.
TaggedValue& kzl_Script_lightui_object_hover(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_lightui_object_hover");
    Return(result, 0);
    const Value x = s.Global(var::UnivX);
    const Value y = s.Global(var::UnivY);
    const Value left = s.Self(var::button_x);
    const Value top = s.Self(var::button_y);
    const bool over = static_cast<bool>(s.Var(builtin_var::visible)) && x >= left && x <= left + s.Self(var::_w) &&
                      y >= top && y <= top + s.Self(var::_h);
    s.Self(var::_hover) = over ? 1 : 0;
    return result;
}

TaggedValue& kzl_Script_lightuiHighLight(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_lightuiHighLight");
    Return(result, 0);
    // Both branches set all three variables, so a widget the pointer has left goes back to its
    // resting look. The scale does not touch `_w` or `_h`, so the hover area keeps its size.
    if (Value(s.Self(var::_hover))) {
        s.SetVar(builtin_var::image_blend, kWhite);
        s.SetVar(builtin_var::image_xscale, kHoveredWidgetScale);
        s.SetVar(builtin_var::image_yscale, kHoveredWidgetScale);
    } else {
        s.SetVar(builtin_var::image_blend, fn::make_colour_rgb(s, 200, 200, 200));
        s.SetVar(builtin_var::image_xscale, 1);
        s.SetVar(builtin_var::image_yscale, 1);
    }
    return result;
}

// Only `_t` changes; the size in `_w` and `_h` is not adapted to the new text here.
TaggedValue& kzl_Script_lightui_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_set_text");
    s.Self(var::_t) = Widget_Argument(argc, args, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_lightui_set_font_color(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_set_font_color");
    s.Self(var::_color) = Widget_Argument(argc, args, 0);
    return Return(result, 0);
}

// Goes through the objects in table order, so containers and windows are destroyed after all the
// other widgets.
TaggedValue& kzl_Script_lightui_destroy_instances(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                  TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_lightui_destroy_instances");
    for (int object : kWidgetObjects) {
        WithEach(s, object, "kzl_Script_lightui_destroy_instances",
                 [](kzl::Scope& widget) { fn::instance_destroy(widget, widget.Var(builtin_var::id)); });
    }
    return Return(result, 0);
}
