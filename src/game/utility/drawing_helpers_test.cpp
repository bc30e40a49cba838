/*
 * Checks the two drawing helpers by the draw state they leave behind and by the builtins they
 * call. Each test first brings the state to known values, then creates a BuiltinRecorder for the
 * names of interest, and only then runs the helper. That order keeps the setup calls out of the
 * recorded list. The list is compared as a whole, so an extra, missing or reordered call among the
 * recorded names fails the test.
 */
#include "game/utility/drawing_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/layer_game_code_fixture.h"

namespace drawing_helpers_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// The calling instance's sprite.
TaggedValue& Read(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "test");
    return kzl::Return(result, s.Var(builtin_var::sprite_index));
}

class DrawingHelpers : public game_testing::LayerGameCodeTest {
protected:
    static double Real(const char* name) { return Builtin(name).Real(); }

    game_testing::InstanceBuiltinVariables instanceVariables;
};

// Which font is font 1 is the data file's matter: the call is recorded, the rest of the state read back.
TEST_F(DrawingHelpers, TheDefaultTextStateIsFontOneLeftTopAndFullAlphaWithTheColourKept) {
    // Alpha and both alignments start away from the values the helper sets, so the checks below
    // cannot pass on an untouched state; the colour is the one value that has to survive.
    Builtin("draw_set_alpha", {0.5});
    Builtin("draw_set_halign", {2});
    Builtin("draw_set_valign", {1});
    Builtin("draw_set_colour", {255});
    BuiltinRecorder fonts({"draw_set_font"});
    Run(kzl_Script_SetDefaultAlignment);
    EXPECT_EQ(fonts.Calls(), std::vector<std::string>{"draw_set_font(1)"});
    EXPECT_EQ(Real("draw_get_halign"), 0);
    EXPECT_EQ(Real("draw_get_valign"), 0);
    EXPECT_EQ(Real("draw_get_alpha"), 1);
    EXPECT_EQ(Real("draw_get_colour"), 255);
}

TEST_F(DrawingHelpers, AnAlphaAlreadyAtOneIsNotWrittenAgain) {
    Builtin("draw_set_alpha", {1});
    BuiltinRecorder calls({"draw_set_font", "draw_set_halign", "draw_set_valign", "draw_set_alpha"});
    EXPECT_EQ(Run(kzl_Script_SetDefaultAlignment).Real(), 0);
    EXPECT_EQ(calls.Calls(),
              (std::vector<std::string>{"draw_set_font(1)", "draw_set_halign(0)", "draw_set_valign(0)"}));
}

// One pixel right, up, left and down at a quarter of the alpha, between additive and normal blending.
TEST_F(DrawingHelpers, TheGlowIsTheSpriteFourTimesAddedAroundTheInstance) {
    CInstance* glowing = world.Create(world.AddObject(), 0, 100, 50);
    {
        kzl::Scope s(glowing, glowing, "test");
        s.SetVar(builtin_var::image_index, 2);
        s.SetVar(builtin_var::image_xscale, 1.5);
        s.SetVar(builtin_var::image_yscale, -1);
        s.SetVar(builtin_var::image_angle, 30);
        s.SetVar(builtin_var::image_blend, 255);
        s.SetVar(builtin_var::image_alpha, 0.5);
    }
    // Read from the instance itself, so the expected calls do not depend on which sprite index the
    // object was given.
    const int sprite = static_cast<int>(RunAs(glowing, Read).Real());
    BuiltinRecorder calls({"gpu_set_blendmode", "draw_sprite_ext"});
    EXPECT_EQ(RunAs(glowing, kzl_Script_ShowGlow).Real(), 0);
    std::vector<std::string> expected{"gpu_set_blendmode(1)"};
    // Directions 0, 90, 180 and 270 around (100, 50). y grows downward, so direction 90 gives 49
    // and 270 gives 51. The last argument is 0.5 * 0.25 = 0.125.
    for (const char* at : {"101, 50", "100, 49", "99, 50", "100, 51"}) {
        expected.push_back("draw_sprite_ext(" + std::to_string(sprite) + ", 2, " + at + ", 1.5, -1, 30, 255, 0.125)");
    }
    expected.push_back("gpu_set_blendmode(0)");
    EXPECT_EQ(calls.Calls(), expected);
    EXPECT_EQ(Value(kzl::Slot(glowing, var::c)).Real(), 360);
}

}  // namespace drawing_helpers_test
