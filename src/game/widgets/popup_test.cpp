/*
 * Runs the popup's event functions directly on an instance in a small test world, with no game
 * loop around them. Each test starts from the instance that SetUp has put through Create, changes
 * its variables through Var and then steps or draws it. Text measuring is replaced by a fixed
 * size, so the expected box follows from arithmetic alone. Draw turns one draw event into a list
 * of calls, and the tests compare their order as well as their arguments.
 */
#include "game/widgets/popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/replaced_builtins.h"

namespace popup_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

using Calls = std::vector<std::string>;

// Every text measures 70 x 12.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
void StringWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 70); }
void StringHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 12); }

// A popup as its Create leaves it.
class Popup : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        measures.Replace("string_width", StringWidth);
        measures.Replace("string_height", StringHeight);
        popup = world.Create(world.AddObject());
        kzl_Object_ObjPopup_Create_0(popup, popup);
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(popup, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    bool Exists() { return core_testing::Call("instance_exists", {popup->id}).v.real != 0; }
    Calls Draw() {
        // draw_set_colour is recorded although the popup never calls it: a colour set on the way
        // would add an entry and fail the comparison.
        BuiltinRecorder recorder({"draw_set_font", "draw_roundrect_colour", "draw_text"},
                                 {"draw_set_halign", "draw_set_valign", "draw_set_alpha", "draw_set_colour"});
        kzl_Object_ObjPopup_Draw_0(popup, popup);
        return recorder.Take();
    }

    game_testing::InstanceBuiltinVariables instanceVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins measures;
    CInstance* popup = nullptr;
};

TEST_F(Popup, ItStartsEmptyInTheCurrentFontWhiteToGrey) {
    const struct {
        var::Slot slot;
        double value;
    } defaults[] = {{var::time, 0},     {var::timeI, 0},  {var::fontStart, -1}, {var::fontEnd, -1},
                    {var::alpha, 1},    {var::popupX, 0}, {var::popupY, 0},     {var::c1, 0xFFFFFF},
                    {var::c2, 0x808080}};
    for (const auto& d : defaults) EXPECT_EQ(Get(d.slot), d.value) << d.slot;
    EXPECT_EQ(game_testing::Text(Value(Var(var::text))), "");
    EXPECT_EQ(popup->depth, -200000);
}

// The age before each step's count is compared with the time: a popup of time T sees its (T + 2)-th step.
TEST_F(Popup, APopupOfTimeTIsDestroyedInItsStepTPlusTwo) {
    for (int time : {0, 3}) {
        SCOPED_TRACE(time);
        // A new popup for each time, as the previous round destroyed the last one.
        popup = world.Create(0);
        kzl_Object_ObjPopup_Create_0(popup, popup);
        Var(var::time) = time;
        int steps = 0;
        // The bound ends the loop if the popup outlives its time. The longer case needs 5 steps:
        // its ages before each count run 0, 1, 2, 3, 4, and only 4 exceeds 3.
        while (Exists() && steps < 10) {
            kzl_Object_ObjPopup_Step_0(popup, popup);
            ++steps;
        }
        EXPECT_EQ(steps, time + 2);
        // The destroying step counts too, because timeI is stored before the comparison.
        EXPECT_EQ(Get(var::timeI), steps);
    }
}

// The box is exactly the text's size around the centre point; the text keeps the current draw colour.
TEST_F(Popup, TheTextIsCentredOnItsPointOverABoxOfItsOwnSize) {
    Var(var::text) = "Well#done";
    Var(var::popupX) = 200;
    Var(var::popupY) = 100;
    Var(var::alpha) = 0.5;
    Var(var::c1) = 255;
    // Half of 70 x 12 on each side of (200, 100) gives 165 to 235 and 94 to 106. The # turns into
    // a line break, and the last four calls come from kzl_Script_SetDefaultAlignment.
    const Calls box = {"draw_set_halign(1)", "draw_set_valign(1)", "draw_set_alpha(0.5)",
                       "draw_roundrect_colour(165, 94, 235, 106, 255, 8421504, 0)",
                       "draw_text(200, 100, \"Well\r\ndone\")", "draw_set_font(1)", "draw_set_halign(0)",
                       "draw_set_valign(0)", "draw_set_alpha(1)"};
    EXPECT_EQ(Draw(), box);
    // Any font switch but -1 draws in font 2.
    for (double fontStart : {5.0, 0.0, 2.0}) {
        Var(var::fontStart) = fontStart;
        Calls inFont2 = {"draw_set_font(2)"};
        inFont2.insert(inFont2.end(), box.begin(), box.end());
        EXPECT_EQ(Draw(), inFont2) << fontStart;
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace popup_test
