/*
 * Checks the menu button by calling its event handlers directly on instances in a small button
 * world. Text measures are replaced with fixed numbers and the drawing builtins are recorded as
 * strings, so the expected positions can be worked out by hand and compared exactly. Tests of the
 * pointer go through Step, which sets the pointer and runs a frame; tests of the look alone write
 * the instance variables and call Draw.
 */
#include "game/widgets/menu_button.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/replaced_builtins.h"
#include "game/widgets/testing/button_world.h"
#include "game_asset_indices.h"

namespace menu_button_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// Writes a number into the result slot of a replaced builtin, which is how the builtin returns its
// value.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// Captions measure 100 x 20 in any font; the bar is the caption bar sprite. The button sits at (20, 30) in the parent,
// 200 x 40: (120, 80) on the interface, its caption at (170, 90).
class MenuButton : public widgets_testing::ButtonWorldTest {
protected:
    void SetUp() override {
        ButtonWorldTest::SetUp();
        // A fixed 100 x 20 makes the centring independent of any font: in a 200 x 40 button it
        // leaves 50 pixels at the left and 10 above.
        measures.Replace("string_width",
                         [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Answer(r, 100); });
        measures.Replace("string_height",
                         [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Answer(r, 20); });
    }

    CInstance* MenuButtonAt() {
        // The 3 is the button's _id, which the callback test expects back as its argument.
        CInstance* button = Button(objects::obj_lightui_menu_button, kzl_Object_obj_lightui_menu_button_Create_0, 20,
                                   30, 200, 40, 3, widgets_testing::kCallbackScript);
        // Set after Create has run, so it replaces whatever Create copied from sprite_index. Each
        // call makes another button, so a test that loops over cases starts each one with fresh
        // hover and press state.
        Var(button, var::_Sprite) = sprites::spr_267_window_caption_bar;
        Var(button, var::_t) = "Play";
        return button;
    }
    void Step(CInstance* button, double x, double y, bool pressed = false, bool released = false) {
        // The pointer is given in interface coordinates and must be set before the frame that
        // reads it. A press or release lasts for one call, so a click takes two calls.
        Pointer(x, y, pressed, released);
        Frame(button, kzl_Object_obj_lightui_menu_button_Step_0, kzl_Object_obj_lightui_menu_button_Alarm_0);
    }
    // The calls of one Draw; the bar's pieces are kept apart.
    static std::vector<std::string> Drawn(CInstance* button, std::vector<std::string>* bar = nullptr) {
        // Only the builtins named here are recorded, so a new drawing call in Draw goes unnoticed
        // by these tests until its name is added.
        BuiltinRecorder recorder(
            {"draw_sprite_part", "draw_sprite_ext", "draw_set_font", "draw_set_alpha", "draw_set_colour", "draw_text"});
        kzl_Object_obj_lightui_menu_button_Draw_0(button, button);
        std::vector<std::string> calls;
        for (std::string& call : recorder.Take()) {
            if (!call.starts_with("draw_sprite_part(")) {
                calls.push_back(std::move(call));
            } else if (bar != nullptr) {
                // Without a bar list the pieces are dropped, so tests of the caption can compare
                // the whole call list without depending on how the bar is cut up.
                bar->push_back(std::move(call));
            }
        }
        return calls;
    }

    // Both are members so that they last for the whole test, including each Draw.
    widgets_testing::FrameSprites frameSprites;
    game_testing::ReplacedBuiltins measures;
};

TEST_F(MenuButton, CreateTakesTheObjectsSpriteAndSetsTheDefaults) {
    CInstance* button = Make(objects::obj_lightui_menu_button);
    // Create copies sprite_index, so the sprite has to be in place before the handler runs; that
    // is why this test uses Make and calls Create itself.
    SetBuiltin(button, builtin_var::sprite_index, sprites::spr_267_window_caption_bar);
    kzl_Object_obj_lightui_menu_button_Create_0(button, button);
    // The -4 entries are kNoone. The shadow colour is spelled out with red in the lowest byte: 120
    // + 18 * 256 + 21 * 65536 = 1380984, the number the caption test expects in draw_set_colour.
    const std::pair<var::Slot, double> numbers[] = {
        {var::_Sprite, sprites::spr_267_window_caption_bar},
        {var::_x, 0},
        {var::_y, 0},
        {var::_w, 200},
        {var::_h, widgets_testing::kBarHeight},
        {var::_id, -4},
        {var::_cb, -4},
        {var::_parent, -4},
        {var::_SprIcon, -4},
        {var::_ImgIcon, -4},
        {var::_hover, 0},
        {var::_pressed, 0},
        {var::_active, 1},
        {var::_visible, 1},
        {var::_color, 0xFFFFFF},
        {var::_font, 1},
        {var::_tooltipShow, 0},
        {var::_shadow_alpha, 0.45},
        {var::_color_shadow, 120 + 18 * 256 + 21 * 65536},
    };
    for (const auto& [slot, value] : numbers) EXPECT_EQ(Value(Var(button, slot)).Real(), value) << slot;
    EXPECT_EQ(game_testing::Text(Var(button, var::_t)), "");
    EXPECT_EQ(game_testing::Text(Var(button, var::_tooltipText)), "");
    // The layer is checked through the builtin depth, since Create sets it by a script and not in
    // a variable of its own.
    EXPECT_EQ(Builtin(button, builtin_var::depth).Real(), -100000);
}

// The shadow in its colour at its alpha 2 pixels below the caption, then the caption in its colour at alpha 1, in
// the button's font; # breaks the line. An inactive button and its image variables look the same.
TEST_F(MenuButton, TheCaptionIsCentredOverItsShadow) {
    CInstance* button = MenuButtonAt();
    Var(button, var::_t) = "Play#now";
    Var(button, var::_font) = 2;
    Var(button, var::_color) = 255;
    // Placed by hand because no step runs here. The caption then belongs at x 120 + (200 - 100) /
    // 2 = 170 and y 80 + (40 - 20) / 2 = 90, with the shadow at 92.
    Var(button, var::button_x) = 120;
    Var(button, var::button_y) = 80;
    const std::vector<std::string> expected = {
        "draw_set_font(2)",
        "draw_set_alpha(0.45)",
        "draw_set_colour(1380984)",
        "draw_text(170, 92, \"Play\r\nnow\")",
        "draw_set_alpha(1)",
        "draw_set_colour(255)",
        "draw_text(170, 90, \"Play\r\nnow\")",
    };
    // Comparing the full list also fixes the order: font before the texts, shadow before caption,
    // and the alpha back at 1 before the caption.
    EXPECT_EQ(Drawn(button), expected);
    Var(button, var::_active) = 0;
    SetBuiltin(button, builtin_var::image_alpha, 0.2);
    SetBuiltin(button, builtin_var::image_xscale, 2);
    EXPECT_EQ(Drawn(button), expected) << "inactive";
    EXPECT_EQ(Value(Var(button, var::text_width)).Real(), 100);
    EXPECT_EQ(Value(Var(button, var::text_height)).Real(), 20);
}

// Down 4 pixels under a resting pointer, back in place while held with a mouse; a touch never holds it.
TEST_F(MenuButton, ARestingPointerDropsTheButtonAndAPressLiftsIt) {
    // Mouse type 1 is the mouse and 2 the touch screen. captionY is 90 in place and 94 when
    // dropped, and the expected drop is derived from it.
    const struct {
        const char* what;
        double mouseType;
        bool on, pressed;
        double captionY;
    } cases[] = {
        {"away", 1, false, false, 90},
        {"hovered", 1, true, false, 94},
        {"pressed with a mouse", 1, true, true, 90},
        {"hovered on a touch screen", 2, true, false, 94},
        {"pressed on a touch screen", 2, true, true, 94},
    };
    for (const auto& c : cases) {
        CInstance* button = MenuButtonAt();
        Global(var::UnivMouseType) = c.mouseType;
        // The button covers x 120 to 320 and y 80 to 120, so (150, 100) is on it and (500, 500)
        // well off it.
        Step(button, c.on ? 150 : 500, c.on ? 100 : 500, c.pressed);
        std::vector<std::string> bar;
        const std::vector<std::string> calls = Drawn(button, &bar);
        ASSERT_FALSE(calls.empty()) << c.what;
        // The caption is the last call of a Draw, and argument 1 of draw_text is its y.
        EXPECT_EQ(game_testing::Arguments(calls.back())[1], c.captionY) << c.what;
        const double drop = c.captionY - 90;
        EXPECT_EQ(Value(Var(button, var::press_offset)).Real(), drop) << c.what;
        // An empty list would let the loop below pass without checking a single piece.
        ASSERT_FALSE(bar.empty()) << c.what;
        // Argument 7 of draw_sprite_part is the y it draws at, so each piece must have moved by
        // the same drop as the caption.
        for (const std::string& piece : bar) EXPECT_EQ(game_testing::Arguments(piece)[7], 80 + drop) << piece;
    }
}

// The icon needs both its sprite and its frame; it sits 4 pixels in and 2 down, and drops with the button.
TEST_F(MenuButton, TheIconIsDrawnOnlyWithASpriteAndAFrame) {
    // Two cases set only one half of the icon and expect no call. The last uses frame 0, which
    // must count as a frame, and hovers: y is 80 + 4 for the drop + 2 for the inset = 86.
    const struct {
        double sprite, frame;
        bool hovered;
        std::vector<std::string> icon;
    } cases[] = {
        {-4, -4, false, {}},
        {12, -4, false, {}},
        {-4, 2, false, {}},
        {12, 2, false, {"draw_sprite_ext(12, 2, 124, 82, 1, 1, 0, 16777215, 1)"}},
        {12, 0, true, {"draw_sprite_ext(12, 0, 124, 86, 1, 1, 0, 16777215, 1)"}},
    };
    for (const auto& c : cases) {
        CInstance* button = MenuButtonAt();
        Var(button, var::button_x) = 120;
        Var(button, var::button_y) = 80;
        // Hover is written directly, as no step runs to work it out; _pressed is still 0 from
        // Create, so the button counts as resting.
        Var(button, var::_hover) = c.hovered ? 1 : 0;
        Var(button, var::_SprIcon) = c.sprite;
        Var(button, var::_ImgIcon) = c.frame;
        std::vector<std::string> icon;
        for (const std::string& call : Drawn(button)) {
            if (call.starts_with("draw_sprite_ext(")) icon.push_back(call);
        }
        EXPECT_EQ(icon, c.icon) << c.sprite << " " << c.frame;
    }
}

// The shared step: a press and release over it call back with its _id after one click; inactive, it ignores both.
TEST_F(MenuButton, ItAnswersThePointerLikeTheIconButton) {
    CInstance* button = MenuButtonAt();
    Step(button, 150, 100, true);
    Step(button, 150, 100, false, true);
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, std::vector<std::string>{"3"});
    EXPECT_EQ(Clicks(), 1);
    Var(button, var::_active) = 0;
    Step(button, 150, 100, true);
    Step(button, 150, 100, false, true);
    // The callback list keeps the earlier call, so a size of 1 means that no new one came. Clicks
    // is expected at 0 after the 1 read above, so it must count afresh from each reading.
    EXPECT_EQ(widgets_testing::CallbackCalls.size(), 1u);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(MenuButton, NothingIsDrawnWhileItIsNotVisible) {
    CInstance* button = MenuButtonAt();
    Var(button, var::_visible) = 0;
    // The tooltip is marked as due and given an instance to show itself in, so that _visible being
    // 0 is what has to hold it back.
    Var(button, var::_tooltipShow) = 1;
    CInstance* tooltip = Make(0);
    Global(var::ToolTipInst) = tooltip->id;
    EXPECT_TRUE(Drawn(button).empty());
    kzl_Object_obj_lightui_menu_button_Draw_73(button, button);
    EXPECT_FALSE(Value(Var(tooltip, var::_ShowTip)));
}

}  // namespace menu_button_test
