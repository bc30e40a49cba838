/*
 * These tests run the handlers of the level tile and the badge in a prepared interface and check
 * defaults, recorded drawing calls and callbacks. The fixture gives the sprites and texts known
 * sizes, so every expected coordinate can be worked out from the widget's place. Step must come
 * before Draw in each drawing test because it sets the place that Draw reads. Pointer tests
 * instead run two Steps, a press and a release, and look at the reported calls and clicks.
 */
#include "game/widgets/level_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/replaced_builtins.h"
#include "game/widgets/testing/button_world.h"
#include "game/widgets/testing/level_sprites.h"
#include "game_asset_indices.h"

namespace level_button_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr double kTileId = 12;
// A tile sits at (20, 30) in the parent: (120, 80) on the interface, 96 x 96.
constexpr double kOnX = 160, kOnY = 120;

// Every text measures 20 x 10.
void TextWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 20); }
// Neither fake looks at its text, so the expected places are the same for a string and for a
// number.
void TextHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 10); }

// The measuring replacements are added on top of the base world, after its own SetUp has run.
class LevelButton : public widgets_testing::ButtonWorldTest {
protected:
    void SetUp() override {
        ButtonWorldTest::SetUp();
        textSize.Replace("string_width", TextWidth);
        textSize.Replace("string_height", TextHeight);
    }
    CInstance* Tile(double frame, bool active, const Value& text = "1") {
        CInstance* tile =
            Button(objects::obj_lightui_level_button, kzl_Object_obj_lightui_level_button_Create_0, 20, 30,
                   widgets_testing::kTileSize, widgets_testing::kTileSize, kTileId, widgets_testing::kCallbackScript);
        // These assignments follow Create, which Button is handed, so they replace its defaults
        // instead of being overwritten.
        Var(tile, var::_index) = frame;
        Var(tile, var::_active) = active ? 1 : 0;
        Var(tile, var::_t) = text;
        // A tint of 255 differs from the white text colour, so a Draw that mixed up _blend and
        // _color would show in the recorded calls.
        Var(tile, var::_blend) = 255;
        return tile;
    }
    void Step(CInstance* tile, bool on, bool pressed = false, bool released = false) {
        // The tile covers 120 to 216 across and 80 to 176 down, so (160, 120) is on it and (400,
        // 400) is well clear of it.
        Pointer(on ? kOnX : 400, on ? kOnY : 400, pressed, released);
        kzl_Object_obj_lightui_level_button_Step_0(tile, tile);
    }
    static std::vector<std::string> Drawn(CInstance* widget, void (*draw)(CInstance*, CInstance*)) {
        // Measuring calls are left out of the list, so the expected sequences hold only calls that
        // set drawing state or draw.
        BuiltinRecorder recorder(
            {"draw_sprite", "draw_sprite_ext", "draw_set_font", "draw_set_alpha", "draw_set_colour", "draw_text"});
        draw(widget, widget);
        return recorder.Take();
    }

    widgets_testing::LevelSprites levelSprites;
    game_testing::ReplacedBuiltins textSize;
};

TEST_F(LevelButton, CreateSetsTheDefaultsOnTheWidgetLayer) {
    // Both widgets are made without the Button and Tile helpers, so the values checked are those
    // Create leaves.
    CInstance* tile = Make(objects::obj_lightui_level_button);
    kzl_Object_obj_lightui_level_button_Create_0(tile, tile);
    CInstance* badge = Make(objects::obj_lightui_level_complete_badge);
    kzl_Object_obj_lightui_level_complete_badge_Create_0(badge, badge);
    const struct {
        CInstance* widget;
        double w, h;
    } cases[] = {{tile, 96, 96}, {badge, 120, 80}};
    for (const auto& c : cases) {
        const std::pair<var::Slot, double> numbers[] = {
            {var::_x, 0},
            {var::_y, 0},
            {var::_w, c.w},
            {var::_h, c.h},
            {var::_id, -4},
            {var::_cb, -4},
            {var::_parent, -4},
            {var::_hover, 0},
            {var::_pressed, 0},
            {var::_active, 1},
            {var::_color, 16777215},
            {var::_font, 0},
            {var::_shadow_alpha, 0.45},
            {var::_color_shadow, 1380984},
        };
        for (const auto& [slot, value] : numbers) EXPECT_EQ(Value(Var(c.widget, slot)).Real(), value) << slot;
        EXPECT_EQ(game_testing::Text(Var(c.widget, var::_t)), "");
        EXPECT_EQ(Builtin(c.widget, builtin_var::depth).Real(), -100000);
    }
    // The tint is checked apart from the shared list because only the tile's Create sets it.
    EXPECT_EQ(Value(Var(tile, var::_blend)).Real(), 16777215);
}

// An active tile shows its frame, the tint over it and, on frame 1 only, the marker near its bottom; an inactive one
// the plain frame with its text grey and translucent. A pressed tile draws everything 4 pixels lower; the text sits
// 5 pixels above the middle and its shadow 2 below the text. A number is drawn as its text.
TEST_F(LevelButton, ATileDrawsFrameTintMarkerAndText) {
    // A text 20 wide on a tile 96 wide starts at 120 + 38 = 158. Its unshifted top is 80 + 43 =
    // 123, which puts the shadow at 120 and the text at 118. The last call puts alpha back to 1.
    const std::vector<std::string> shadowAndText = {
        "draw_set_font(0)",  "draw_set_alpha(0.45)",      "draw_set_colour(1380984)",   "draw_text(158, 120, \"1\")",
        "draw_set_alpha(1)", "draw_set_colour(16777215)", "draw_text(158, 118, \"1\")", "draw_set_alpha(1)",
    };
    // Both lists are taken by value, so joining them leaves shadowAndText intact for the next
    // case. The sprite calls come first because the tile is drawn before its text.
    const auto with = [&](std::vector<std::string> sprites, std::vector<std::string> text) {
        sprites.insert(sprites.end(), text.begin(), text.end());
        return sprites;
    };
    const struct {
        const char* what;
        double frame;
        bool active;
        bool pressed;
        Value text;
        std::vector<std::string> calls;
    } cases[] = {
        {"active, frame 1", 1, true, false, "1",
         with({"draw_sprite(256, 1, 120, 80)", "draw_sprite_ext(256, 1, 120, 80, 1, 1, 0, 255, 0.65)",
               "draw_sprite_ext(254, 1, 159, 156, 0.65, 0.65, 0, 16777215, 1)"},
              shadowAndText)},
        {"active, frame 2", 2, true, false, 1,
         with({"draw_sprite(256, 2, 120, 80)", "draw_sprite_ext(256, 2, 120, 80, 1, 1, 0, 255, 0.65)"}, shadowAndText)},
        {"inactive, frame 1", 1, false, false, "1",
         with({"draw_sprite(256, 1, 120, 80)"},
              {"draw_set_font(0)", "draw_set_alpha(0.45)", "draw_set_colour(1380984)", "draw_text(158, 120, \"1\")",
               "draw_set_alpha(0.7)", "draw_set_colour(15790320)", "draw_text(158, 118, \"1\")", "draw_set_alpha(1)"})},
        {"pressed, frame 1", 1, true, true, "1",
         with({"draw_sprite(256, 1, 120, 84)", "draw_sprite_ext(256, 1, 120, 84, 1, 1, 0, 255, 0.65)",
               "draw_sprite_ext(254, 1, 159, 160, 0.65, 0.65, 0, 16777215, 1)"},
              {"draw_set_font(0)", "draw_set_alpha(0.45)", "draw_set_colour(1380984)", "draw_text(158, 124, \"1\")",
               "draw_set_alpha(1)", "draw_set_colour(16777215)", "draw_text(158, 122, \"1\")", "draw_set_alpha(1)"})},
    };
    for (const auto& c : cases) {
        CInstance* tile = Tile(c.frame, c.active, c.text);
        // The pointer is kept off the tile, so this step serves to place it.
        Step(tile, false);
        // _pressed is set after the step so that the step's pointer handling cannot change it
        // before Draw.
        Var(tile, var::_pressed) = c.pressed ? 1 : 0;
        EXPECT_EQ(Drawn(tile, kzl_Object_obj_lightui_level_button_Draw_0), c.calls) << c.what;
    }
    EXPECT_TRUE(errors.All().empty());
}

// A tile answers as the icon button does: an active one clicks at the press and reports its _id at the release over
// it; an inactive one neither clicks nor reports, unless it was pressed while still active.
TEST_F(LevelButton, OnlyATilePressedWhileActiveCallsBack) {
    // Activity is given separately for press and release because it counts at the press: a tile
    // made inactive in between still reports, with one click and one call.
    const struct {
        const char* what;
        bool activeAtPress, activeAtRelease;
        size_t calls;
        int clicks;
    } cases[] = {
        {"active", true, true, 1, 1},
        {"inactive", false, false, 0, 0},
        {"made inactive after the press", true, false, 1, 1},
    };
    for (const auto& c : cases) {
        CInstance* tile = Tile(0, c.activeAtPress);
        // The list is shared between cases, so calls left from the previous tile would spoil the
        // count below.
        widgets_testing::CallbackCalls.clear();
        Step(tile, true, true);
        Var(tile, var::_active) = c.activeAtRelease ? 1 : 0;
        Step(tile, true, false, true);
        // This has to be an ASSERT: going on with an empty list would read its first element out
        // of range.
        ASSERT_EQ(widgets_testing::CallbackCalls.size(), c.calls) << c.what;
        if (c.calls > 0) {
            // The callback's one argument is the tile's _id, 12, recorded as text.
            EXPECT_EQ(widgets_testing::CallbackCalls[0].arguments, std::vector<std::string>{"12"}) << c.what;
        }
        EXPECT_EQ(Clicks(), c.clicks) << c.what;
    }
}

// The badge: its frame at its place and the caption 60 pixels below its top over a shadow 3 lower and 2 right.
TEST_F(LevelButton, TheBadgeDrawsItsFrameAndCaption) {
    CInstance* badge = Make(objects::obj_lightui_level_complete_badge);
    kzl_Object_obj_lightui_level_complete_badge_Create_0(badge, badge);
    // The badge is attached and placed by hand, with the same (20, 30) offset as the tiles, so it
    // also lands on (120, 80).
    Var(badge, var::_parent) = parent->id;
    Var(badge, var::_x) = 20;
    Var(badge, var::_y) = 30;
    Var(badge, var::_index) = 2;
    Var(badge, var::_t) = 3;
    kzl_Object_obj_lightui_level_complete_badge_Step_0(badge, badge);
    // The badge is 120 wide, so a caption 20 wide starts at 120 + 50 = 170 and its shadow at 172.
    // Their tops are 80 + 60 = 140 and 80 + 63 = 143. Alpha is already 1 for the caption, so the
    // list ends with draw_text.
    EXPECT_EQ(Drawn(badge, kzl_Object_obj_lightui_level_complete_badge_Draw_0),
              (std::vector<std::string>{"draw_sprite(242, 2, 120, 80)", "draw_set_font(0)", "draw_set_alpha(0.45)",
                                        "draw_set_colour(1380984)", "draw_text(172, 143, \"3\")", "draw_set_alpha(1)",
                                        "draw_set_colour(16777215)", "draw_text(170, 140, \"3\")"}));
}

}  // namespace level_button_test
