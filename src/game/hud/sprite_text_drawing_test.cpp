/*
 * Runs the sprite, text and tooltip scripts and checks what they ask of the builtins. The drawing
 * tests name builtins to a recorder, run a script and compare the recorded calls, in order and
 * with their arguments, as text, so no pixel is read here. State that a script must leave behind
 * is read back through the matching get builtin. The tooltip tests look at the variables of an
 * instance instead. Each recorder lives for one block, lambda call or loop turn, which keeps the
 * calls of one run apart from the next.
 */
#include "game/hud/sprite_text_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "graphics/render_state.h"
#include "sprites/testing/written_sprites.h"

namespace sprite_text_drawing_test {

using game_testing::Arguments;
using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr double kRed = 255;

class SpriteTextDrawing : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        StateManager_ResetShadow();
    }

    // Sprite 0: 32 x 32 with its origin at the corner; sprite 1: the same with its origin in the middle.
    static datafile::SpriteInfo Square(const char* name, int origin) {
        // The size is set to 32 over the sheet's own, since the clip script works from the
        // sprite's reported width, height and origin.
        datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, 1);
        sprite.width = sprite.height = 32;
        sprite.xOrigin = sprite.yOrigin = origin;
        return sprite;
    }

    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu}}, {Square("spr_corner", 0), Square("spr_middle", 16)}};
};

TEST_F(SpriteTextDrawing, TheOutlineIsFourFoggedCopiesAcrossAndDownUnderTheSprite) {
    const auto outline = [&](double offset) {
        BuiltinRecorder recorder({"gpu_set_fog", "draw_sprite_ext"});
        EXPECT_EQ(Run(kzl_Script_DrawSpriteOutline, 0, 1, 10, 20, 2, 3, 45, 0xFFFFFF, 0.5, kRed, offset).Real(), 0);
        return recorder.Take();
    };
    const std::string rest = ", 2, 3, 45, 16777215, 0.5)";
    // The offset is in room pixels and is not multiplied by the scales 2 and 3: x goes to 10 - 2 =
    // 8 and 10 + 2 = 12, y to 18 and 22. The unfogged sprite has to come last or the copies would
    // cover it.
    EXPECT_EQ(outline(2), (std::vector<std::string>{
                              "gpu_set_fog(1, 255, 0, 1)",
                              "draw_sprite_ext(0, 1, 8, 20" + rest,
                              "draw_sprite_ext(0, 1, 12, 20" + rest,
                              "draw_sprite_ext(0, 1, 10, 18" + rest,
                              "draw_sprite_ext(0, 1, 10, 22" + rest,
                              "gpu_set_fog(0, 0, 0, 0)",
                              "draw_sprite_ext(0, 1, 10, 20" + rest,
                          }));
    // With offset 0 all five draws land on the same point. Entries 0 and 5 are the fog calls, so
    // the loop passes over them, and the size is asserted first because it indexes the list.
    const std::vector<std::string> underneath = outline(0);
    ASSERT_EQ(underneath.size(), 7u);
    for (size_t k : {1u, 2u, 3u, 4u, 6u}) EXPECT_EQ(underneath[k], "draw_sprite_ext(0, 1, 10, 20" + rest);
    // The fog is left off.
    {
        BuiltinRecorder recorder({"draw_sprite_ext"});
        Run(kzl_Script_DrawSpriteOutline, 0, 1, 10, 20, 2, 3, 45, 0xFFFFFF, 0.5, kRed, 2);
    }
    // gpu_get_fog answers an array whose first entry is the enable flag.
    const core_testing::Result fog = core_testing::Call("gpu_get_fog");
    EXPECT_EQ(game_testing::Numbers(Value(&fog.v)).at(0), 0);
}

TEST_F(SpriteTextDrawing, TheShadowLiesTheDistanceAwayInTheDirectionUnderTheText) {
    {
        BuiltinRecorder recorder({"draw_set_colour", "draw_set_alpha", "draw_text_ext"});
        EXPECT_EQ(Run(kzl_Script_DrawTextShadow, 100, 50, "a#b", kRed, 0.8, 0, 0.5, 2, 315).Real(), 0);
        const std::vector<std::string> calls = recorder.Take();
        ASSERT_EQ(calls.size(), 7u);
        EXPECT_EQ(calls[0], "draw_set_colour(0)");
        EXPECT_EQ(calls[1], "draw_set_alpha(0.5)");
        // Direction 315 points right and down, as y grows downwards: 2 * cos 45° = 1.41421 is
        // added to both 100 and 50. The comparison is near, not exact, because the offsets come
        // from trigonometry.
        const std::vector<double> shadow = Arguments(calls[2]);
        EXPECT_NEAR(shadow[0], 101.41421, 1e-4) << calls[2];
        EXPECT_NEAR(shadow[1], 51.41421, 1e-4) << calls[2];
        EXPECT_EQ(calls[2].substr(calls[2].find('"')), "\"a\r\nb\", -1, -1)");
        EXPECT_EQ(calls[3], "draw_set_colour(255)");
        EXPECT_EQ(calls[4], "draw_set_alpha(0.8)");
        EXPECT_EQ(calls[5], "draw_text_ext(100, 50, \"a\r\nb\", -1, -1)");
        EXPECT_EQ(calls[6], "draw_set_alpha(1)");
    }
    BuiltinRecorder recorder({"draw_text_ext"});
    // The text alpha is 0.3, so a final alpha of 1 can only come from the script's closing reset,
    // not from the text's own setting.
    Run(kzl_Script_DrawTextShadow, 100, 50, "a", kRed, 0.3, 0, 0.5, 2, 315);
    EXPECT_EQ(core_testing::Call("draw_get_alpha").v.real, 1);
    EXPECT_EQ(core_testing::Call("draw_get_colour").v.real, kRed);
}

TEST_F(SpriteTextDrawing, TheClippedSpriteDrawsThePartInsideTheRectangle) {
    // In the fifth case the origin 16 at scale 2 puts the box from 10 - 32 = -22 to 42. The clip
    // at 0 cuts 22 room pixels, which is 11 sprite pixels, leaving 21, drawn at 10 + (11 - 16) * 2
    // = 0. The last two cases have no height: across the clip's edge nothing is drawn, yet the
    // answer is still 1.
    const struct {
        double sprite, x, y, xscale, yscale, left, top, width, height;
        const char* drawn;  // "" for nothing
        double answer;
    } cases[] = {
        {0, 10, 10, 1, 1, 0, 0, 100, 100, "draw_sprite_ext(0, 0, 10, 10, 1, 1, 0, 255, 0.5)", 1},
        {0, 10, 10, 1, 1, 20, 0, 100, 100, "draw_sprite_part_ext(0, 0, 10, 0, 22, 32, 20, 10, 1, 1, 255, 0.5)", 1},
        {0, 10, 10, 1, 1, 0, 0, 30, 20, "draw_sprite_part_ext(0, 0, 0, 0, 20, 10, 10, 10, 1, 1, 255, 0.5)", 1},
        {0, 10, 10, 1, 1, 50, 50, 10, 10, "", 0},
        {1, 10, 10, 2, 2, 0, 0, 100, 100, "draw_sprite_part_ext(1, 0, 11, 11, 21, 21, 0, 0, 2, 2, 255, 0.5)", 1},
        {0, 10, 10, 1, 0, 20, 0, 100, 100, "", 1},
        {0, 30, 30, 1, 0, 20, 0, 100, 100, "draw_sprite_ext(0, 0, 30, 30, 1, 0, 0, 255, 0.5)", 1},
    };
    for (const auto& c : cases) {
        BuiltinRecorder recorder({"draw_sprite_ext", "draw_sprite_part_ext"});
        const Value answer = Run(kzl_Script_DrawSpriteClipExt, c.sprite, 0, c.x, c.y, c.xscale, c.yscale, kRed, 0.5,
                                 c.left, c.top, c.width, c.height);
        const std::vector<std::string> drawn = recorder.Take();
        // An empty expectation means no call at all, not one call with empty text.
        EXPECT_EQ(drawn, std::string(c.drawn).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.drawn})
            << c.sprite << " scale " << c.xscale << "," << c.yscale << " clip " << c.left << "," << c.top;
        EXPECT_EQ(answer.Real(), c.answer) << c.sprite << " clip " << c.left << "," << c.top;
    }
}

class Tooltip : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        tip = world.Create(world.AddObject());
        // Known starting values let a test tell an untouched tooltip from one that was asked.
        for (var::Slot slot : {var::_ShowTip, var::_XLoc, var::_YLoc}) kzl::Slot(tip, slot) = 0;
        kzl::Slot(tip, var::_Text) = "";
    }
    Value Tip(var::Slot slot) { return kzl::Slot(tip, slot); }

    InstanceWorld world{var::kSlotCount};
    CInstance* tip = nullptr;
};

TEST_F(Tooltip, TheRequestIsRecordedOnTheTooltipWithItsPlaceKeptOnScreen) {
    Global(var::ToolTipInst) = tip->id;
    // The upper bound is a number, not the window's size: 3e9 is cut to 2147000000, while 7.5
    // keeps its fraction.
    const struct {
        double x, y;
        const char* text;
        double shownX, shownY;
    } cases[] = {{-10, 50, "t", 0, 50}, {30, -5, "two#lines", 30, 0}, {3e9, 7.5, "", 2147000000, 7.5}};
    for (const auto& c : cases) {
        // Cleared for each case so that the 1 checked below comes from this request and not the
        // one before.
        kzl::Slot(tip, var::_ShowTip) = 0;
        EXPECT_EQ(Run(kzl_Script_ShowTooltip, c.x, c.y, c.text).Real(), 0);
        EXPECT_EQ(Tip(var::_ShowTip).Real(), 1) << c.text;
        EXPECT_EQ(Tip(var::_XLoc).Real(), c.shownX) << c.text;
        EXPECT_EQ(Tip(var::_YLoc).Real(), c.shownY) << c.text;
        EXPECT_EQ(game_testing::Text(Tip(var::_Text)), c.text);
    }
}

TEST_F(Tooltip, WithoutATooltipInstanceNothingIsAsked) {
    // -4 is the engine's noone, and 123456 is an id with no instance behind it; both must leave
    // the tooltip's variables alone and raise no error.
    for (double none : {-4.0, 123456.0}) {
        Global(var::ToolTipInst) = none;
        Run(kzl_Script_ShowTooltip, 5, 5, "t");
        EXPECT_EQ(Tip(var::_ShowTip).Real(), 0) << none;
        EXPECT_EQ(game_testing::Text(Tip(var::_Text)), "") << none;
    }
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace sprite_text_drawing_test
