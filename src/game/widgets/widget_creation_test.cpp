// The creation scripts run as the container of the new widget: the object each makes, the variables its arguments
// fill, how it is linked to its caller, and the scripts' own conversions and rules.
#include "game/widgets/widget_creation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/widget_world.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

namespace widget_creation_test {

using kzl::Value;

// The link a row of the first test's table expects. kParentAndChild means `_parent` names the
// caller and the caller's `_children` lists the widget; kParentOnly means `_parent` is set but the
// list stays empty; kNone means `_parent` is never assigned and the list stays empty.
enum class Link { kParentAndChild, kParentOnly, kNone };

// Gives each test a fresh window as the container. The tests run a creation script as that window,
// or as another container through CreateIn, and then read the variables of the new widget and of
// its container.
class WidgetCreation : public game_testing::WidgetWorldTest {
protected:
    // The base SetUp goes first, because Make needs the world it prepares.
    void SetUp() override {
        WidgetWorldTest::SetUp();
        caller = Make(objects::obj_lightui_window);
        // A number is no array, so the first child added starts a new list instead of being
        // appended to an old one. Children reads the 0 as an empty list.
        Var(caller, var::_children) = 0;
    }
    // Runs a creation script as the caller: the new widget.
    template <typename... A>
    CInstance* Create(CompiledScript script, const A&... args) {
        return CreateIn(caller, script, args...);
    }
    // Runs the script as `container` and looks up the instance whose id it answers. gtest's ASSERT
    // macros need a function that returns void, so a null is only recorded here and still
    // returned; a test that must stop on it has to assert again.
    template <typename... A>
    CInstance* CreateIn(CInstance* container, CompiledScript script, const A&... args) {
        CInstance* made = Of(RunAs(container, script, args...));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The ids in `_children` as doubles, in list order. Ids are compared as doubles throughout,
    // since that is how a script's numbers are read back.
    std::vector<double> Children(CInstance* container) { return game_testing::Numbers(Var(container, var::_children)); }
    static double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }

    CInstance* caller = nullptr;
};

// Each script called with the arguments 1, 2, 3, ... in order: the object made, the variables they land in, and the
// link to the caller.
TEST_F(WidgetCreation, EachScriptMakesItsObjectFromItsArgumentsAndLinksItToTheCaller) {
    // `slots` follows the argument order of each script, so the position in the list alone gives
    // the expected value. The level button, the badge, the slider and the panel have no row here:
    // the first three adjust an argument and the panel needs a panel container as its caller, so
    // they have tests of their own below.
    const struct {
        const char* what;
        // Held as a function so that the widget is made inside the loop, after the caller's list
        // has been cleared for that row.
        std::function<Value()> run;
        int32_t object;
        std::vector<var::Slot> slots;
        Link link;
    } cases[] = {
        {"checkbox",
         [this] { return RunAs(caller, kzl_Script_lightui_create_checkbox, 1, 2, 3, 4, 5, 6); },
         objects::obj_lightui_checkbox,
         {var::_x, var::_y, var::_state, var::_t, var::_id, var::_cb},
         Link::kParentAndChild},
        {"container",
         [this] { return RunAs(caller, kzl_Script_lightui_create_container, 1, 2, 3, 4); },
         objects::obj_lightui_container,
         {var::_x, var::_y, var::_w, var::_h},
         Link::kParentAndChild},
        {"icon button",
         [this] { return RunAs(caller, kzl_Script_lightui_create_icon_button, 1, 2, 3, 4, 5, 6); },
         objects::obj_lightui_icon_button,
         {var::_x, var::_y, var::_sprite, var::_index, var::_id, var::_cb},
         Link::kParentAndChild},
        {"label",
         [this] { return RunAs(caller, kzl_Script_lightui_create_label, 1, 2, 3, 4); },
         objects::obj_lightui_label,
         {var::_x, var::_y, var::_t, var::_font},
         Link::kParentAndChild},
        {"right-aligned label",
         [this] { return RunAs(caller, kzl_Script_lightui_create_label_right_align, 1, 2, 3); },
         objects::obj_lightui_label_right_align,
         {var::_x, var::_y, var::_t},
         Link::kParentAndChild},
        {"menu button",
         [this] { return RunAs(caller, kzl_Script_lightui_create_menu_button, 1, 2, 3, 4, 5, 6); },
         objects::obj_lightui_menu_button,
         {var::_x, var::_y, var::_w, var::_t, var::_id, var::_cb},
         Link::kParentAndChild},
        {"radio",
         [this] { return RunAs(caller, kzl_Script_lightui_create_radio, 1, 2, 3, 4, 5, 6, 7); },
         objects::obj_lightui_radio,
         {var::_x, var::_y, var::_state, var::_t, var::_value, var::_id, var::_cb},
         Link::kParentAndChild},
        {"scroll box",
         [this] { return RunAs(caller, kzl_Script_lightui_create_scroll_box, 1, 2, 3, 4, 5); },
         objects::obj_lightui_scroll_box,
         {var::_x_offset, var::_y_offset, var::_w, var::_h, var::_scroll_step},
         Link::kParentOnly},
        {"toggle",
         [this] { return RunAs(caller, kzl_Script_lightui_create_toggle, 1, 2, 3, 4, 5); },
         objects::obj_lightui_toggle,
         {var::_x, var::_y, var::_state, var::_id, var::_cb},
         Link::kParentAndChild},
        {"panel container",
         [this] { return RunAs(caller, kzl_Script_lightui_create_panel_container); },
         objects::obj_lightui_panel_container,
         {},
         Link::kParentOnly},
        {"window",
         [this] { return RunAs(caller, kzl_Script_lightui_create_window, 1, 2, 3, 4, 5, 6); },
         objects::obj_lightui_window,
         {var::_x, var::_y, var::_w, var::_h, var::_t, var::_o},
         Link::kNone},
    };
    for (const auto& c : cases) {
        // Every row shares one caller. Without this reset the container row, for example, would
        // find the checkbox's id in front of its own.
        Var(caller, var::_children) = 0;
        CInstance* made = Of(c.run());
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->objectIndex, c.object) << c.what;
        for (size_t i = 0; i < c.slots.size(); ++i) {
            // Arguments count from 1 and slots from 0: the radio's `_value` is slot 4 and must
            // hold 5. Distinct numbers make two swapped arguments show up.
            EXPECT_EQ(Real(made, c.slots[i]), static_cast<double>(i + 1)) << c.what << " argument " << i;
        }
        const Value parent = Var(made, var::_parent);
        if (c.link == Link::kNone) {
            // VALUE_UNSET is the kind of a variable nothing has assigned, as opposed to
            // VALUE_UNDEFINED, which a missing argument leaves behind in the last test.
            EXPECT_EQ(parent.Raw()->kind, VALUE_UNSET) << c.what;
        } else {
            EXPECT_EQ(parent.Real(), caller->id) << c.what;
        }
        // Exactly one id or none, so a widget that is listed twice fails as well as one that is
        // not listed.
        const std::vector<double> listed = c.link == Link::kParentAndChild
                                               ? std::vector<double>{static_cast<double>(made->id)}
                                               : std::vector<double>{};
        EXPECT_EQ(Children(caller), listed) << c.what;
    }
    // The rows pass full argument lists, so the count checks of the window and the container must
    // stay silent too.
    EXPECT_TRUE(errors.All().empty());
}

// Covers the values that are stored differently from how they were passed. Frames 7 and -2 end at
// the limits 3 and 0 while 2 stays; 42.5 rounds down to 42 but 43.5 up to 44, because halves go to
// the even neighbour; 250 and -3 end at 100 and 0.
TEST_F(WidgetCreation, TheScriptsConvertWhatTheirTableSays) {
    const struct {
        const char* what;
        std::function<CInstance*()> create;
        // The one variable the row reads back; the rest of the widget is not looked at.
        var::Slot slot;
        double expected;
    } cases[] = {
        {"level button frame 7",
         [this] { return Create(kzl_Script_lightui_create_level_button, 0, 0, 7, false, "1", 1, 2); }, var::_index, 3},
        {"level button frame -2",
         [this] { return Create(kzl_Script_lightui_create_level_button, 0, 0, -2, false, "1", 1, 2); }, var::_index, 0},
        {"level button frame 2",
         [this] { return Create(kzl_Script_lightui_create_level_button, 0, 0, 2, false, "1", 1, 2); }, var::_index, 2},
        {"locked level button",
         [this] { return Create(kzl_Script_lightui_create_level_button, 0, 0, 1, true, "1", 1, 2); }, var::_active, 0},
        {"open level button",
         [this] { return Create(kzl_Script_lightui_create_level_button, 0, 0, 1, false, "1", 1, 2); }, var::_active, 1},
        {"badge frame 9", [this] { return Create(kzl_Script_lightui_create_level_complete_badge, 0, 0, 9, "1"); },
         var::_index, 3},
        {"slider 42.5", [this] { return Create(kzl_Script_lightui_create_slider, 0, 0, 100, 42.5, 1, 2); }, var::_value,
         42},
        {"slider 43.5", [this] { return Create(kzl_Script_lightui_create_slider, 0, 0, 100, 43.5, 1, 2); }, var::_value,
         44},
        {"slider 250", [this] { return Create(kzl_Script_lightui_create_slider, 0, 0, 100, 250, 1, 2); }, var::_value,
         100},
        {"slider -3", [this] { return Create(kzl_Script_lightui_create_slider, 0, 0, 100, -3, 1, 2); }, var::_value, 0},
        {"slider range", [this] { return Create(kzl_Script_lightui_create_slider, 0, 0, 100, 50, 1, 2); },
         var::slider_range, 1},
        {"icon button of no sprite, width",
         [this] { return Create(kzl_Script_lightui_create_icon_button, 0, 0, 5000, 0, 1, 2); }, var::_w, -1},
        {"icon button of no sprite, height",
         [this] { return Create(kzl_Script_lightui_create_icon_button, 0, 0, 5000, 0, 1, 2); }, var::_h, -1},
    };
    for (const auto& c : cases) {
        CInstance* made = c.create();
        // Stops the test before Real would read through a null pointer, which Create itself only
        // records.
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(Real(made, c.slot), c.expected) << c.what;
    }
    // The caption must come back with its `#` in place, as plain text.
    CInstance* window = Create(kzl_Script_lightui_create_window, 100, 50, 400, 300, "Game#over", 31);
    EXPECT_EQ(game_testing::Text(Var(window, var::_t)), "Game#over");
    EXPECT_EQ(game_testing::Text(Var(window, var::_id)), "");
    EXPECT_TRUE(errors.All().empty());
}

// The group of a radio is its id alone: neither the window it stands in nor its value counts.
TEST_F(WidgetCreation, ARadioMadeSelectedDeselectsOnlyTheOtherRadiosOfItsId) {
    // Holds a radio with the same id as one in the caller's window, to show that deselecting
    // reaches across windows.
    CInstance* otherWindow = Make(objects::obj_lightui_window);
    CInstance* first = Create(kzl_Script_lightui_create_radio, 0, 0, 1, "a", 1, "sound", -1);
    CInstance* elsewhere = CreateIn(otherWindow, kzl_Script_lightui_create_radio, 0, 0, 1, "b", 2, "sound", -1);
    CInstance* apart = Create(kzl_Script_lightui_create_radio, 0, 0, 1, "c", 3, "music", -1);
    // `first` was made selected, then lost its state to `elsewhere`, the next selected radio with
    // the id "sound". `apart` has the id "music" and neither changes the others nor is changed.
    EXPECT_EQ(Real(first, var::_state), 0);
    EXPECT_EQ(Real(elsewhere, var::_state), 1);
    EXPECT_EQ(Real(apart, var::_state), 1);
    // State 0: a radio made unselected must leave the group's current selection alone.
    CInstance* unselected = Create(kzl_Script_lightui_create_radio, 0, 0, 0, "d", 4, "sound", -1);
    EXPECT_EQ(Real(unselected, var::_state), 0);
    EXPECT_EQ(Real(elsewhere, var::_state), 1);
    // The new radio has to keep its own state of 1 while the others of its id, here `elsewhere`,
    // drop to 0.
    CInstance* last = Create(kzl_Script_lightui_create_radio, 0, 0, 1, "e", 5, "sound", -1);
    EXPECT_EQ(Real(last, var::_state), 1);
    EXPECT_EQ(Real(elsewhere, var::_state), 0);
    EXPECT_EQ(Real(apart, var::_state), 1);
}

// Panels run with the panel container as their caller, not the window, and are kept in its
// `_panels` list.
TEST_F(WidgetCreation, PanelsBecomeTheCallersPagesInOrder) {
    CInstance* pages = Create(kzl_Script_lightui_create_panel_container);
    const double colours[] = {0x102030, 0x405060};
    std::vector<double> made;
    for (double colour : colours) {
        CInstance* panel = CreateIn(pages, kzl_Script_lightui_create_panel, colour);
        EXPECT_EQ(panel->objectIndex, objects::obj_lightui_panel);
        // `made` holds only the earlier panels at this point, so its size is the expected index: 0
        // for the first, 1 for the second. The push_back has to stay below this check.
        EXPECT_EQ(Real(panel, var::_index), static_cast<double>(made.size()));
        EXPECT_EQ(Real(panel, var::_colorPanel), colour);
        EXPECT_EQ(Real(panel, var::_parent), pages->id);
        made.push_back(panel->id);
    }
    EXPECT_EQ(game_testing::Numbers(Var(pages, var::_panels)), made);
    // Panels are not entered as children, so nothing has assigned the container's `_children`.
    EXPECT_EQ(Value(Var(pages, var::_children)).Raw()->kind, VALUE_UNSET);
}

// Follows a label into a scroll box: the box lists the wrapper, the wrapper lists the label, and
// the label names the wrapper as its parent.
TEST_F(WidgetCreation, AWidgetMadeInAScrollBoxHasItsWrapperAsParent) {
    CInstance* box = Create(kzl_Script_lightui_create_scroll_box, 0, 40, 300, 200, 20);
    Var(box, var::_children) = 0;
    CInstance* label = CreateIn(box, kzl_Script_lightui_create_label, 0, 0, "Wolf", 1);
    const std::vector<double> wrappers = Children(box);
    // Has to be an ASSERT, since wrappers[0] is read next.
    ASSERT_EQ(wrappers.size(), 1u);
    CInstance* wrapper = Of(wrappers[0]);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->objectIndex, objects::obj_lightui_scroll_box_dummy);
    EXPECT_EQ(Real(label, var::_parent), wrapper->id);
    EXPECT_EQ(Children(wrapper), (std::vector<double>{static_cast<double>(label->id)}));
}

// Only the window and the container check their argument count.
TEST_F(WidgetCreation, OnlyTheWindowAndTheContainerRaiseForAMissingArgument) {
    // Five of six arguments: the message names the missing one by its index from 0, hence 5.
    // Create still expects a widget, so the error must not keep the script from answering one.
    Create(kzl_Script_lightui_create_window, 100, 50, 400, 300, "Caption");
    // The errors add up over the test, so the sizes below are running totals; the ASSERT also
    // guards the access to the new entry.
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_NE(errors.All()[0].find("referencing argument index out of range 5"), std::string::npos) << errors.All()[0];
    // Three of four arguments, so index 3, the height, is missing.
    Create(kzl_Script_lightui_create_container, 10, 10, 100);
    ASSERT_EQ(errors.All().size(), 2u);
    EXPECT_NE(errors.All()[1].find("referencing argument index out of range 3"), std::string::npos) << errors.All()[1];
    // The font is left out. The total stays at two and `_font` is assigned undefined instead of
    // remaining unset.
    CInstance* label = Create(kzl_Script_lightui_create_label, 10, 10, "Lynx");
    EXPECT_EQ(errors.All().size(), 2u);
    EXPECT_EQ(Value(Var(label, var::_font)).Raw()->kind, VALUE_UNDEFINED);
}

}  // namespace widget_creation_test
