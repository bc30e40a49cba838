/*
 * Makes the widgets of the interface: a creation script, run as the instance that is to own the
 * widget, creates one new instance, stores the script's arguments in its variables and answers its
 * id. Nearly all of this goes through CreateWidget, which fills in the variables, links the widget
 * to the caller and then runs what depends on both. The panel script has its own sequence, because
 * a panel is entered in the caller's `_panels` array and not among its children. Arguments are
 * taken by place, so the order of the slots in a script is the order its callers must keep.
 */
#include "game/widgets/widget_creation.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/utility/with_each.h"
#include "game/widgets/widget_arguments.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

// How a new widget is linked to the instance that creates it.
enum class WidgetLink {
    kParentAndChild,  // the caller is its parent and lists it among its children
    kParentOnly,      // the caller is its parent, but does not list it
    kNone,            // it has no parent
};

using WidgetArgumentRead = Value (*)(int argc, TaggedValue** args, int n);

// The widget's variables from the arguments, in order.
void SetWidgetFromArguments(kzl::Scope& widget, int argc, TaggedValue** args, std::initializer_list<var::Slot> slots,
                            WidgetArgumentRead read = Widget_Argument) {
    // The place in the list is the place in the arguments: for {_x, _y, _state} the third argument
    // goes to `_state`. Swapping two slots changes what callers' arguments mean, with no error
    // from the compiler.
    int n = 0;
    for (var::Slot slot : slots) widget.Self(slot) = read(argc, args, n++);
}

// Its type is also the default for After: a default argument takes no part in template deduction,
// so CreateWidget needs both defaults.
void NoStepsAfterTheLink(kzl::Scope&) {}

// The common sequence: a new widget of the object at (0, 0), whose Create handler gives it its defaults; then, as the
// widget, its variables (set), its link to the caller, and the steps that need it linked (after). Answers its id.
// A child stays hidden until its first step places it and gives it its parent's visibility: made during a step (as a
// menu opened by a key is), it takes that first step only in the next frame, and would draw once at (0, 0) before.
template <typename Set, typename After = decltype(&NoStepsAfterTheLink)>
Value CreateWidget(kzl::Scope& s, const char* name, int object, WidgetLink link, Set set,
                   After after = NoStepsAfterTheLink) {
    // Read before the widget becomes self: inside the block below, `id` is the new widget's.
    const Value caller = s.Var(builtin_var::id);
    const Value widget = kzl::CallScript(s, kzl_Script_instance_create, 0, 0, object);
    WithEach(s, widget, name, [&](kzl::Scope& w) {
        set(w);
        if (link != WidgetLink::kNone) w.Self(var::_parent) = caller;
        if (link == WidgetLink::kParentAndChild) {
            w.SetVar(builtin_var::visible, 0);
            WithEach(w, caller, name,
                     [&](kzl::Scope& parent) { kzl::CallScript(parent, kzl_Script_lightui_add_child, widget); });
        }
        // Last, so that it sees the caller's arguments, not the Create handler's defaults, and the
        // link already made.
        after(w);
    });
    return widget;
}

// A widget whose variables are its arguments, in order, unchanged.
Value CreateWidgetFromArguments(kzl::Scope& s, const char* name, int object, WidgetLink link, int argc,
                                TaggedValue** args, std::initializer_list<var::Slot> slots) {
    return CreateWidget(s, name, object, link, [&](kzl::Scope& w) { SetWidgetFromArguments(w, argc, args, slots); });
}

// A sprite frame of the level tiles: 0 to 3.
Value LevelTileFrame(kzl::Scope& w, const Value& frame) { return fn::clamp(w, frame, 0, 3); }

}  // namespace

TaggedValue& kzl_Script_lightui_create_checkbox(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_checkbox");
    return Return(result,
                  CreateWidgetFromArguments(s, "kzl_Script_lightui_create_checkbox", objects::obj_lightui_checkbox,
                                            WidgetLink::kParentAndChild, argc, args,
                                            {var::_x, var::_y, var::_state, var::_t, var::_id, var::_cb}));
}

TaggedValue& kzl_Script_lightui_create_container(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_container");
    const auto set = [&](kzl::Scope& w) {
        // Position and size alone: a container gets no `_id` and no callback here. Its arguments
        // are read with kzl::Argument, as the window's are, and not with Widget_Argument.
        SetWidgetFromArguments(w, argc, args, {var::_x, var::_y, var::_w, var::_h}, kzl::Argument);
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_container", objects::obj_lightui_container,
                                       WidgetLink::kParentAndChild, set));
}

TaggedValue& kzl_Script_lightui_create_icon_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_icon_button");
    const auto set = [&](kzl::Scope& w) {
        SetWidgetFromArguments(w, argc, args, {var::_x, var::_y, var::_sprite, var::_index, var::_id, var::_cb});
    };
    // The button has no size arguments: it is as large as its sprite, so a 32 by 32 sprite gives
    // `_w` and `_h` 32. This must follow set, which stores `_sprite`; any earlier, the size would
    // come from whatever the Create handler left there.
    const auto after = [](kzl::Scope& w) {
        w.Self(var::_w) = fn::sprite_get_width(w, w.Self(var::_sprite));
        w.Self(var::_h) = fn::sprite_get_height(w, w.Self(var::_sprite));
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_icon_button", objects::obj_lightui_icon_button,
                                       WidgetLink::kParentAndChild, set, after));
}

TaggedValue& kzl_Script_lightui_create_label(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_label");
    return Return(result, CreateWidgetFromArguments(s, "kzl_Script_lightui_create_label", objects::obj_lightui_label,
                                                    WidgetLink::kParentAndChild, argc, args,
                                                    {var::_x, var::_y, var::_t, var::_font}));
}

// Three arguments are stored: unlike the plain label's script, this one does not set `_font`, so a
// fourth is ignored.
TaggedValue& kzl_Script_lightui_create_label_right_align(CInstance* self, CInstance* other, TaggedValue& result,
                                                         int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_label_right_align");
    return Return(result, CreateWidgetFromArguments(s, "kzl_Script_lightui_create_label_right_align",
                                                    objects::obj_lightui_label_right_align, WidgetLink::kParentAndChild,
                                                    argc, args, {var::_x, var::_y, var::_t}));
}

TaggedValue& kzl_Script_lightui_create_level_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_level_button");
    const auto set = [&](kzl::Scope& w) {
        w.Self(var::_x) = Widget_Argument(argc, args, 0);
        w.Self(var::_y) = Widget_Argument(argc, args, 1);
        // A frame outside the tiles is pulled to the nearest end: 5 becomes 3, -1 becomes 0.
        w.Self(var::_index) = LevelTileFrame(w, Widget_Argument(argc, args, 2));
        // The flag is turned round: a true argument makes the button inactive, so it gets no
        // highlight and a press does not arm it; a false one gives `_active` 1.
        w.Self(var::_active) = Widget_Argument(argc, args, 3) ? 0 : 1;
        w.Self(var::_t) = Widget_Argument(argc, args, 4);
        w.Self(var::_id) = Widget_Argument(argc, args, 5);
        w.Self(var::_cb) = Widget_Argument(argc, args, 6);
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_level_button", objects::obj_lightui_level_button,
                                       WidgetLink::kParentAndChild, set));
}

TaggedValue& kzl_Script_lightui_create_level_complete_badge(CInstance* self, CInstance* other, TaggedValue& result,
                                                            int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_level_complete_badge");
    // The level button's arguments without the flag, `_id` and callback, so `_t` is at place 3
    // here and at place 4 there.
    const auto set = [&](kzl::Scope& w) {
        w.Self(var::_x) = Widget_Argument(argc, args, 0);
        w.Self(var::_y) = Widget_Argument(argc, args, 1);
        w.Self(var::_index) = LevelTileFrame(w, Widget_Argument(argc, args, 2));
        w.Self(var::_t) = Widget_Argument(argc, args, 3);
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_level_complete_badge",
                                       objects::obj_lightui_level_complete_badge, WidgetLink::kParentAndChild, set));
}

// The third argument is the width, where the icon button has its sprite, and no height is taken.
// The callback may be negative, in which case a release over the button runs nothing.
TaggedValue& kzl_Script_lightui_create_menu_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_menu_button");
    return Return(result, CreateWidgetFromArguments(s, "kzl_Script_lightui_create_menu_button",
                                                    objects::obj_lightui_menu_button, WidgetLink::kParentAndChild, argc,
                                                    args, {var::_x, var::_y, var::_w, var::_t, var::_id, var::_cb}));
}

// A caller without pages yet starts its `_panels` array with this one.
TaggedValue& kzl_Script_lightui_create_panel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_panel");
    const Value panel = kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::obj_lightui_panel);
    const Value caller = s.Var(builtin_var::id);
    WithEach(s, panel, "kzl_Script_lightui_create_panel", [&](kzl::Scope& w) {
        // The new panel goes at the end: with two panels already there the length is 2, so it gets
        // index 2 and becomes the third. The length has to be read before the element is written,
        // or the index would be one too high. `w.other` is the caller here.
        w.Self(var::index) = fn::array_length_1d(w, kzl::Slot(w.other, var::_panels));
        kzl::Slot(w.other, var::_panels)
            .SetElement(static_cast<int32_t>(Value(w.Self(var::index)).Real()), w.Var(builtin_var::id));
        w.Self(var::_parent) = caller;
        // `index` and `_index` are two separate variables; both start with the panel's place in
        // `_panels`.
        w.Self(var::_index) = w.Self(var::index);
        w.Self(var::_colorPanel) = Widget_Argument(argc, args, 0);
    });
    return Return(result, panel);
}

// Stores no arguments, and so leaves the variables as the Create handler set them, apart from
// `_parent`. The container is not listed among the caller's children, and it is not hidden until
// its first step.
TaggedValue& kzl_Script_lightui_create_panel_container(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                       TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_panel_container");
    const auto nothing = [](kzl::Scope&) {};
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_panel_container",
                                       objects::obj_lightui_panel_container, WidgetLink::kParentOnly, nothing));
}

// The group rule: a radio made selected deselects every other radio of its `_id`, whatever their parents.
TaggedValue& kzl_Script_lightui_create_radio(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_radio");
    const auto set = [&](kzl::Scope& w) {
        SetWidgetFromArguments(w, argc, args,
                               {var::_x, var::_y, var::_state, var::_t, var::_value, var::_id, var::_cb});
    };
    const auto after = [](kzl::Scope& w) {
        // Only a state equal to 1 clears the group: a radio made with 0 leaves the present choice
        // alone.
        if (Value(w.Self(var::_state)) != 1) return;
        // Both are read here because inside the loop self is each radio in turn.
        const Value group = w.Self(var::_id);
        const Value selected = w.Var(builtin_var::id);
        WithEach(w, objects::obj_lightui_radio, "kzl_Script_lightui_create_radio", [&](kzl::Scope& radio) {
            // The new radio is among those visited, and without the second test it would deselect
            // itself. With three radios of `_id` 5, the new one ends at 1 and the other two at 0,
            // while a radio of `_id` 6 keeps its state.
            if (Value(radio.Self(var::_id)) == group && radio.Var(builtin_var::id) != selected)
                radio.Self(var::_state) = 0;
        });
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_radio", objects::obj_lightui_radio,
                                       WidgetLink::kParentAndChild, set, after));
}

// The first two arguments go to `_x_offset` and `_y_offset`, not to `_x` and `_y`, and the fifth
// is the scroll step. The box is not listed among the caller's children.
TaggedValue& kzl_Script_lightui_create_scroll_box(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_scroll_box");
    return Return(result,
                  CreateWidgetFromArguments(s, "kzl_Script_lightui_create_scroll_box", objects::obj_lightui_scroll_box,
                                            WidgetLink::kParentOnly, argc, args,
                                            {var::_x_offset, var::_y_offset, var::_w, var::_h, var::_scroll_step}));
}

TaggedValue& kzl_Script_lightui_create_slider(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_slider");
    const auto set = [&](kzl::Scope& w) {
        w.Self(var::slider_range) = 1;
        w.Self(var::_x) = Widget_Argument(argc, args, 0);
        w.Self(var::_y) = Widget_Argument(argc, args, 1);
        w.Self(var::_w) = Widget_Argument(argc, args, 2);
        // The value is stored whole and within 0 to 100: 35.4 becomes 35, 130 becomes 100 and -5
        // becomes 0. No callback runs to report a value changed in this way.
        w.Self(var::_value) = fn::clamp(w, fn::round(w, Widget_Argument(argc, args, 3)), 0, 100);
        w.Self(var::_id) = Widget_Argument(argc, args, 4);
        w.Self(var::_cb) = Widget_Argument(argc, args, 5);
    };
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_slider", objects::obj_lightui_slider,
                                       WidgetLink::kParentAndChild, set));
}

// There is no `_t` argument, so `_id` and the callback are at places 3 and 4; for a checkbox they
// are at 4 and 5.
TaggedValue& kzl_Script_lightui_create_toggle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_toggle");
    return Return(result, CreateWidgetFromArguments(s, "kzl_Script_lightui_create_toggle", objects::obj_lightui_toggle,
                                                    WidgetLink::kParentAndChild, argc, args,
                                                    {var::_x, var::_y, var::_state, var::_id, var::_cb}));
}

TaggedValue& kzl_Script_lightui_create_window(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_create_window");
    const auto set = [&](kzl::Scope& w) {
        w.Self(var::_id) = "";
        SetWidgetFromArguments(w, argc, args, {var::_x, var::_y, var::_w, var::_h, var::_t, var::_o}, kzl::Argument);
    };
    // Without a parent link the window is not hidden either, and `_parent` keeps what the Create
    // handler gave it. The caller need not be a widget: a room's creation code can make a window.
    return Return(result, CreateWidget(s, "kzl_Script_lightui_create_window", objects::obj_lightui_window,
                                       WidgetLink::kNone, set));
}
