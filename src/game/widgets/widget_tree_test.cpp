// The widget tree run as the game runs it: children linked into their containers (through a wrapper of their own in
// a scroll box), each widget placed from its parent and tested against the pointer, the hover feedback, the text and
// colour setters and the removal of every widget at once.
#include "game/widgets/widget_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/widget_world.h"
#include "game_asset_indices.h"

namespace widget_tree_test {

using kzl::Value;

// A container and a widget in it, placed on both axes alike.
class WidgetTree : public game_testing::WidgetWorldTest {
protected:
    void SetUp() override {
        WidgetWorldTest::SetUp();
        parent = Make(objects::obj_lightui_window);
        widget = Make(objects::obj_lightui_icon_button);
        Var(widget, var::_parent) = parent->id;
    }
    // The parent's place and size, the widget's offset and size, on both axes.
    void Lay(double parentPlace, double parentSize, double offset, double size) {
        for (var::Slot slot : {var::_x, var::_y}) Var(parent, slot) = parentPlace;
        for (var::Slot slot : {var::_w, var::_h}) Var(parent, slot) = parentSize;
        for (var::Slot slot : {var::_x, var::_y}) Var(widget, slot) = offset;
        for (var::Slot slot : {var::_w, var::_h}) Var(widget, slot) = size;
    }
    void Position() { EXPECT_EQ(RunAs(widget, kzl_Script_lightui_object_positioning).Real(), 0); }
    double Hover(double x, double y) {
        Global(var::UnivX) = x;
        Global(var::UnivY) = y;
        EXPECT_EQ(RunAs(widget, kzl_Script_lightui_object_hover).Real(), 0);
        return Value(Var(widget, var::_hover)).Real();
    }
    std::vector<double> Children(CInstance* container) { return game_testing::Numbers(Var(container, var::_children)); }

    CInstance* parent = nullptr;
    CInstance* widget = nullptr;
};

TEST_F(WidgetTree, APlaceIsTheParentsPlusTheOffsetOrCentredRoundingHalvesToEven) {
    const struct {
        const char* what;
        double parentPlace, parentSize, offset, size, expected;
    } cases[] = {
        {"centred, 200.5 rounds down to even", 100, 301, -4, 100, 200},
        {"centred, 201.5 rounds up to even", 100, 303, -4, 100, 202},
        {"centred, wider than its parent", 100, 50, -4, 100, 75},
        {"within the epsilon of -4 counts as centred", 100, 301, -4.000001, 100, 200},
        {"an offset is not rounded", 300, 400, 10.5, 100, 310.5},
        {"a negative offset other than -4", 300, 400, -5, 100, 295},
    };
    for (const auto& c : cases) {
        Lay(c.parentPlace, c.parentSize, c.offset, c.size);
        Position();
        EXPECT_EQ(Value(Var(widget, var::button_x)).Real(), c.expected) << c.what;
        EXPECT_EQ(Value(Var(widget, var::button_y)).Real(), c.expected) << c.what;
    }
}

TEST_F(WidgetTree, TheParentsOwnPlaceCountsNotItsPlacedCorner) {
    Lay(100, 200, 10, 20);
    Var(parent, var::button_x) = 900;
    Var(parent, var::button_y) = 900;
    Position();
    EXPECT_EQ(Value(Var(widget, var::button_x)).Real(), 110);
    EXPECT_EQ(Value(Var(widget, var::button_y)).Real(), 110);
}

TEST_F(WidgetTree, AWidgetInAnInvisibleWindowTurnsInvisibleAndIsNeverHovered) {
    Lay(0, 400, 10, 50);
    Position();
    EXPECT_EQ(Hover(20, 20), 1);
    SetBuiltin(parent, builtin_var::visible, false);
    Position();
    EXPECT_FALSE(static_cast<bool>(Builtin(widget, builtin_var::visible)));
    EXPECT_EQ(Hover(20, 20), 0);
    SetBuiltin(parent, builtin_var::visible, true);
    Position();
    EXPECT_EQ(Hover(20, 20), 1);
}

TEST_F(WidgetTree, AWidgetWithAnUndefinedParentKeepsItsVisibilityAndPlace) {
    Lay(100, 200, 10, 20);
    Var(widget, var::_parent) = Value();
    Var(widget, var::button_x) = 7;
    Var(widget, var::button_y) = 8;
    SetBuiltin(parent, builtin_var::visible, false);
    Position();
    EXPECT_EQ(Value(Var(widget, var::button_x)).Real(), 7);
    EXPECT_EQ(Value(Var(widget, var::button_y)).Real(), 8);
    EXPECT_TRUE(static_cast<bool>(Builtin(widget, builtin_var::visible)));
    EXPECT_EQ(Hover(7, 8), 1);
}

TEST_F(WidgetTree, AParentThatIsNoInstanceRaisesTheFailedReadError) {
    Lay(100, 200, 10, 20);
    Var(widget, var::_parent) = -4;
    Position();
    EXPECT_FALSE(errors.All().empty());
}

// The widget covers (10, 20) to (40, 60): both edges are inside, and so is a pointer within the epsilon of one.
TEST_F(WidgetTree, HoverCountsBothEdgesAsInside) {
    Lay(0, 400, 10, 0);
    Var(widget, var::_y) = 20;
    Var(widget, var::_w) = 30;
    Var(widget, var::_h) = 40;
    Position();
    const struct {
        double x, y, hover;
    } cases[] = {
        {10, 20, 1},   {40, 60, 1},  {25, 40, 1},   {40.000005, 60, 1}, {9.999995, 20, 1},
        {40.1, 40, 0}, {9.9, 40, 0}, {25, 60.1, 0}, {25, 19.9, 0},      {-100, -100, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Hover(c.x, c.y), c.hover) << c.x << ", " << c.y;
}

TEST_F(WidgetTree, AWidgetOfNoWidthIsHoveredOnlyOnItsLeftEdge) {
    Lay(0, 400, 10, 0);
    Var(widget, var::_h) = 40;
    Position();
    EXPECT_EQ(Hover(10, 30), 1);
    EXPECT_EQ(Hover(10.5, 30), 0);
    EXPECT_EQ(Hover(9.5, 30), 0);
}

TEST_F(WidgetTree, AHoveredWidgetIsBrightAndLargerAnIdleOneGreyAtFullSize) {
    const struct { double hover, blend, scale; } cases[] = {{1, 16777215, 1.05}, {0, 200 + 200 * 256 + 200 * 65536, 1}};
    for (const auto& c : cases) {
        Var(widget, var::_hover) = c.hover;
        EXPECT_EQ(RunAs(widget, kzl_Script_lightuiHighLight).Real(), 0);
        EXPECT_EQ(Builtin(widget, builtin_var::image_blend).Real(), c.blend) << c.hover;
        EXPECT_FLOAT_EQ(Builtin(widget, builtin_var::image_xscale).Real(), c.scale) << c.hover;
        EXPECT_FLOAT_EQ(Builtin(widget, builtin_var::image_yscale).Real(), c.scale) << c.hover;
    }
}

TEST_F(WidgetTree, TheSettersStoreWhateverTheyAreGiven) {
    RunAs(widget, kzl_Script_lightui_set_text, 42);
    EXPECT_EQ(Value(Var(widget, var::_t)).Raw()->kind, VALUE_REAL);
    EXPECT_EQ(Value(Var(widget, var::_t)).Real(), 42);
    RunAs(widget, kzl_Script_lightui_set_text, "Play#again");
    EXPECT_EQ(game_testing::Text(Var(widget, var::_t)), "Play#again");
    RunAs(widget, kzl_Script_lightui_set_font_color, 255);
    EXPECT_EQ(Value(Var(widget, var::_color)).Real(), 255);
    RunAs(widget, kzl_Script_lightui_set_font_color, "red");
    EXPECT_EQ(game_testing::Text(Var(widget, var::_color)), "red");
}

TEST_F(WidgetTree, TheFirstChildMakesAOneElementArrayAndLaterOnesFollowInOrder) {
    const Value children[] = {Value(), Value(0), Value("none")};  // unset, the containers' default, another value
    for (const Value& before : children) {
        CInstance* container = Make(objects::obj_lightui_panel);
        if (before.Raw()->kind != VALUE_UNDEFINED) Var(container, var::_children) = before;
        CInstance* first = Make(objects::obj_lightui_label);
        CInstance* second = Make(objects::obj_lightui_label);
        EXPECT_EQ(RunAs(container, kzl_Script_lightui_add_child, first->id).Real(), 0);
        EXPECT_EQ(Children(container), (std::vector<double>{static_cast<double>(first->id)}));
        RunAs(container, kzl_Script_lightui_add_child, second->id);
        EXPECT_EQ(Children(container),
                  (std::vector<double>{static_cast<double>(first->id), static_cast<double>(second->id)}));
        EXPECT_EQ(Value(Var(container, var::new_instance)).Real(), second->id);
    }
    EXPECT_TRUE(InstancesOf(objects::obj_lightui_scroll_box_dummy).empty());
}

TEST_F(WidgetTree, EachWidgetAddedToAScrollBoxGetsAWrapperOfItsOwn) {
    CInstance* box = Make(objects::obj_lightui_scroll_box);
    Var(box, var::_children) = 0;
    CInstance* first = Make(objects::obj_lightui_label);
    CInstance* second = Make(objects::obj_lightui_menu_button);
    for (CInstance* added : {first, second}) Var(added, var::_parent) = box->id;
    RunAs(box, kzl_Script_lightui_add_child, first->id);
    RunAs(box, kzl_Script_lightui_add_child, second->id);
    const std::vector<CInstance*> wrappers = InstancesOf(objects::obj_lightui_scroll_box_dummy);
    ASSERT_EQ(wrappers.size(), 2u);
    const std::vector<double> listed = Children(box);
    ASSERT_EQ(listed.size(), 2u);
    CInstance* const added[] = {first, second};
    for (size_t i = 0; i < 2; ++i) {
        CInstance* wrapper = Of(listed[i]);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->objectIndex, objects::obj_lightui_scroll_box_dummy);
        EXPECT_EQ(Value(Var(wrapper, var::_parent)).Real(), box->id);
        EXPECT_EQ(Children(wrapper), (std::vector<double>{static_cast<double>(added[i]->id)}));
        EXPECT_EQ(Value(Var(added[i], var::_parent)).Real(), wrapper->id);
    }
    EXPECT_NE(listed[0], listed[1]);
    EXPECT_EQ(Value(Var(box, var::new_instance)).Real(), listed[1]);
    EXPECT_EQ(Value(Var(box, var::dummy)).Real(), listed[1]);
}

// A scroll box is known by its object's name alone: an instance of another object gains no wrapper.
TEST_F(WidgetTree, OnlyTheScrollBoxWrapsItsChildren) {
    for (int32_t object = objects::obj_lightui_checkbox; object <= objects::obj_lightui_window; ++object) {
        if (object == objects::obj_lightui_scroll_box) continue;
        CInstance* container = Make(object);
        CInstance* child = Make(objects::obj_lightui_label);
        RunAs(container, kzl_Script_lightui_add_child, child->id);
        EXPECT_EQ(Children(container), (std::vector<double>{static_cast<double>(child->id)})) << object;
    }
    EXPECT_EQ(InstancesOf(objects::obj_lightui_scroll_box_dummy).size(), 1u);  // the container made above
}

TEST_F(WidgetTree, DestroyingAllWidgetsTakesEveryToolkitInstanceOfEveryWindowAndNothingElse) {
    const int32_t other = 7;
    CInstance* bystander = Make(other);
    for (int window = 0; window < 2; ++window) {
        for (int32_t object = objects::obj_lightui_checkbox; object <= objects::obj_lightui_window; ++object) {
            Make(object);
        }
    }
    EXPECT_EQ(RunAs(bystander, kzl_Script_lightui_destroy_instances).Real(), 0);
    for (int32_t object = objects::obj_lightui_checkbox; object <= objects::obj_lightui_window; ++object) {
        EXPECT_TRUE(InstancesOf(object).empty()) << object;
    }
    EXPECT_EQ(InstancesOf(other), (std::vector<CInstance*>{bystander}));
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace widget_tree_test
