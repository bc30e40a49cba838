#include "game/widgets/widget_callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/widgets/icon_button.h"
#include "game/widgets/testing/button_world.h"
#include "game_asset_indices.h"

namespace widget_callback_test {

using kzl::Value;

using WidgetCallback = widgets_testing::ButtonWorldTest;

// The script table holds 4 places, the callback script at 3 and none before it. A callback that names no script is
// reported with its index and the widget's _id, and nothing runs.
TEST_F(WidgetCallback, ACallbackThatNamesNoScriptRaisesAnErrorNamingItAndTheId) {
    const struct {
        double cb;
        Value id;
        std::string message;
    } cases[] = {
        {50, 7, "The callback 50 of the widget with _id 7 names no script"},
        {4, "quit", "The callback 4 of the widget with _id quit names no script"},
        {1, 2, "The callback 1 of the widget with _id 2 names no script"},
        {4294967299.0, 7, "The callback 4294967299 of the widget with _id 7 names no script"},
    };
    for (const auto& c : cases) {
        CInstance* button = Make(objects::obj_lightui_icon_button);
        kzl_Object_obj_lightui_icon_button_Create_0(button, button);
        Var(button, var::_cb) = c.cb;
        Var(button, var::_id) = c.id;
        {
            kzl::Scope s(button, button, "test");
            WidgetCallback_Run(s);
        }
        EXPECT_EQ(errors.Last(), c.message);
        EXPECT_TRUE(widgets_testing::CallbackCalls.empty()) << c.cb;
    }
}

// The index is taken whole: 3.7 runs script 3, as the widget, with the _id alone.
TEST_F(WidgetCallback, ACallbackRunsTheScriptAtItsWholeIndex) {
    CInstance* button = Make(objects::obj_lightui_icon_button);
    CInstance* other = Make(objects::obj_lightui_icon_button);
    Var(button, var::_cb) = 3.7;
    Var(button, var::_id) = "levels";
    {
        kzl::Scope s(button, other, "test");
        WidgetCallback_Run(s);
    }
    ASSERT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].self, button);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].other, other);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, std::vector<std::string>{"levels"});
    EXPECT_TRUE(errors.All().empty());
}

// Released over in mouse mode, a button whose callback lies past the table reports it from its step.
TEST_F(WidgetCallback, AButtonReleasedOverWithACallbackPastTheTableReportsIt) {
    CInstance* button =
        Button(objects::obj_lightui_icon_button, kzl_Object_obj_lightui_icon_button_Create_0, 0, 0, 40, 40, 12, 400);
    Pointer(widgets_testing::kParentX + 20, widgets_testing::kParentY + 20, true);
    kzl_Object_obj_lightui_icon_button_Step_0(button, button);
    Pointer(widgets_testing::kParentX + 20, widgets_testing::kParentY + 20, false, true);
    kzl_Object_obj_lightui_icon_button_Step_0(button, button);
    EXPECT_EQ(errors.All(), std::vector<std::string>{"The callback 400 of the widget with _id 12 names no script"});
    EXPECT_TRUE(widgets_testing::CallbackCalls.empty());
    EXPECT_EQ(Value(Var(button, var::_pressed)).Real(), 0);
}

// The setting widgets' form passes what the widget reports after its _id, and checks the index the same way.
TEST_F(WidgetCallback, TheReportingFormPassesTheIdAndTheValue) {
    CInstance* widget = Make(objects::obj_lightui_slider);
    Var(widget, var::_id) = "music";
    for (const double cb : {3.0, 5.0}) {
        Var(widget, var::_cb) = cb;
        kzl::Scope s(widget, widget, "test");
        WidgetCallback_Run(s, 35);
    }
    ASSERT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].self, widget);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, (std::vector<std::string>{"music", "35"}));
    EXPECT_EQ(errors.All(), std::vector<std::string>{"The callback 5 of the widget with _id music names no script"});
}

}  // namespace widget_callback_test
