// The gpu_ built-ins as game code calls them: presets and their read-back, fog with its alpha byte, the setters'
// argument-count and array messages, stages out of range, and the whole state through a ds_map and back.
#include "graphics/gpu_builtins.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "graphics/render_state.h"

namespace gpu_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Fixture that calls the built-ins by name, as game code does. Every test starts from the values
// StateManager_ResetShadow leaves, so expectations on states a test never set, such as a maximum
// anisotropy of 16, rest on those defaults.
class GpuState : public testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the group is to enter the function table a single time.
        core_testing::RegisterOnce("gpu_set_fog", [] { Function_AddGroup(GpuStateBuiltins()); });
        StateManager_ResetShadow();
    }

    // Static, so that the captureless lambdas handed to CapturedStdout can call it.
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    // The kind check is not fatal: after a mismatch the test goes on with whatever the real field
    // holds.
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = Call(name, args);
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
    static std::vector<double> Reals(const char* name) { return test_values::RealsOf(Call(name).v); }
    // A one-row array value of the numbers.
    static Result Array(std::initializer_list<double> numbers) {
        Result array;
        array.v = test_values::Row(numbers);
        return array;
    }
    // Copies the entries into an ordered std::map, so that two snapshots compare with == whatever
    // order the nodes come in. Neither kind is checked, so it suits maps whose keys are all
    // strings and whose values are all reals.
    static std::map<std::string, double> MapContents(int32_t index) {
        std::map<std::string, double> contents;
        const CDS_Map* map = DsMap_FromIndex(index);
        for (const CHashNode* n = map->First(); n != nullptr; n = map->Next(n)) {
            contents[n->entry->key.str->text] = n->entry->value.real;
        }
        return contents;
    }
};

TEST_F(GpuState, BlendPresetsReadBackAndOddOnesFallToNormal) {
    // Modes 7 and -1 are no presets: both take factors 5 and 6 and read back as 0, not as the
    // number passed.
    const struct {
        double mode;
        uint32_t source, destination;
        double readBack;
    } cases[] = {{7, 5, 6, 0}, {1, 5, 2, 1}, {2, 5, 4, 2}, {3, 1, 4, 3}, {-1, 5, 6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Real("gpu_set_blendmode", {c.mode}), -1) << c.mode;
        EXPECT_EQ(StateManager_GetRenderState(kRS_SourceBlend), c.source) << c.mode;
        // The destination factor is looked for in the alpha state, which shows that a preset sets
        // the alpha factors too.
        EXPECT_EQ(StateManager_GetRenderState(kRS_DestAlphaBlend), c.destination) << c.mode;
        EXPECT_EQ(Real("gpu_get_blendmode"), c.readBack) << c.mode;
    }
    // The colour pair 5, 6 alone would read back as mode 0; the alpha pair 2, 2 differs from it,
    // so no preset matches and the answer is -1.
    Call("gpu_set_blendmode_ext_sepalpha", {5, 6, 2, 2});
    EXPECT_EQ(Real("gpu_get_blendmode"), -1);
    EXPECT_EQ(Reals("gpu_get_blendmode_ext_sepalpha"), (std::vector<double>{5, 6, 2, 2}));
    // An array of at least two values is enough for the two-factor setter.
    const Result three = Array({5, 2, 7});
    // The third value, 7, is dropped. The remaining pair 5, 2 is that of preset 1, so the mode
    // reads back as 1 although it was set by factors.
    Call("gpu_set_blendmode_ext", {three.v});
    EXPECT_EQ(Reals("gpu_get_blendmode_ext"), (std::vector<double>{5, 2}));
    EXPECT_EQ(Real("gpu_get_blendmode"), 1);
}

TEST_F(GpuState, FogKeepsItsColourWithAlphaAndADisableChangesOnlyTheSwitch) {
    // The colour gains a full alpha byte: 255 is 0x000000FF, stored as 0xFF0000FF, which is
    // 4278190335.
    Call("gpu_set_fog", {1, 255, 10, 100});
    EXPECT_EQ(Reals("gpu_get_fog"), (std::vector<double>{1, 4278190335.0, 10, 100}));
    // With the first argument 0 the other three are dropped: colour, start and end keep the values
    // of the call before.
    Call("gpu_set_fog", {0, 0xFF00, 3, 4});
    EXPECT_EQ(Reals("gpu_get_fog"), (std::vector<double>{0, 4278190335.0, 10, 100}));
    // One array of four values stands for the four arguments. Colour 0 becomes 0xFF000000, which
    // is 4278190080.
    const Result four = Array({1, 0, 0.5, 2});
    Call("gpu_set_fog", {four.v});
    EXPECT_EQ(Reals("gpu_get_fog"), (std::vector<double>{1, 4278190080.0, 0.5, 2}));
}

TEST_F(GpuState, ColourMaskBitsFollowTheFourSwitches) {
    // Each switch is one bit, the first the lowest: 1, 0, 1, 0 gives 1 + 4 = 5.
    Call("gpu_set_colourwriteenable", {1, 0, 1, 0});
    EXPECT_EQ(StateManager_GetRenderState(kRS_ColourWriteMask), 5u);
    EXPECT_EQ(Reals("gpu_get_colourwriteenable"), (std::vector<double>{1, 0, 1, 0}));
    EXPECT_EQ(Reals("gpu_get_colorwriteenable"), (std::vector<double>{1, 0, 1, 0}));
}

TEST_F(GpuState, WrongCountsAndArraysReportTheirOwnTextsAndChangeNothing) {
    RaisedErrors errors;
    const Result three = Array({1, 2, 3});
    // A lone argument to gpu_set_fog is taken as an array, so 7 gets the array message and not the
    // one about the count. The name in a message can differ from the name called, as with
    // gpu_get_colourwriteenable.
    const struct {
        const char* name;
        std::vector<Arg> args;
        // Some expected texts hold the byte 0x0C. Their literals are split after it because a hex
        // escape takes in every hex digit that follows, and the next letter is an "a".
        std::string message;
    } cases[] = {
        {"gpu_set_blendenable", {1, 2},
         "gpu_set_blendenable() - wrong number of parameters (takes a single true\x0C" "alse parameter)"},
        {"gpu_set_zwriteenable", {},
         "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\x0C" "alse parameter)"},
        {"gpu_set_alphatestenable", {0, 0},
         "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\x0C" "alse parameter)"},
        {"gpu_set_fog", {1, 2},
         "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"},
        {"gpu_set_fog", {three.v}, "gpu_set_fog() - invalid array (must be 4 values)"},
        {"gpu_set_fog", {7}, "gpu_set_fog() - invalid array (must be 4 values)"},
        {"gpu_set_blendmode_ext", {1, 2, 3}, "gpu_set_blendmode_ext() - should be passed two parameters"},
        {"gpu_get_cullmode", {1}, "gpu_get_cullmode() - shouldn't take any arguments"},
        {"gpu_get_colourwriteenable", {1}, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"},
        {"gpu_set_state", {}, "gpu_set_state() - wrong number of arguments - should take ds_map"},
        {"gpu_set_state", {-5}, "gpu_set_state() - ds_map index is invalid"},
    };
    for (const auto& c : cases) {
        Error_EndedByError = false;  // a fatal report ends the game; each case reports afresh
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        // The newlines on both sides pin the start and end of the message, so a longer text
        // containing it does not match.
        EXPECT_NE(errors.LastReport().find("\n\n\n" + c.message + "\n"), std::string::npos) << c.name;
    }
    EXPECT_EQ(StateManager_GetRenderState(kRS_BlendEnable), 1u);
    // All three failing fog calls pass a first value other than 0, so a call applied in spite of
    // its error would have switched fog on.
    EXPECT_EQ(StateManager_GetRenderState(kRS_FogEnable), 0u);
}

TEST_F(GpuState, StagesOutOfRangeAreIgnoredSilentlyAndAnisotropyIsCheckedFirst) {
    RaisedErrors errors;
    const SharedString* lastReport = Error_LastText;
    // Stages run from 0 to 7, so 8 and -1 lie just outside either end. The fallback depends on the
    // getter: -1 here, 0 for the filter.
    EXPECT_EQ(Real("gpu_get_tex_min_mip_ext", {8}), -1);
    EXPECT_EQ(Real("gpu_get_texfilter_ext", {-1}), 0);
    Call("gpu_set_tex_mip_bias_ext", {9, 2.5});
    EXPECT_EQ(Error_LastText, lastReport);  // nothing reported
    const std::string rangeMessage = "gpu_set_tex_max_aniso() - value must be between 1 and 16";
    EXPECT_EQ(CapturedStdout([] { Call("gpu_set_tex_max_aniso", {0}); }), rangeMessage);
    // Stage and value are both out of range, and the message about the value still appears: the
    // value is checked before the stage. With the valid value 4, stage 9 is passed over without
    // output.
    EXPECT_EQ(CapturedStdout([] { Call("gpu_set_tex_max_aniso_ext", {9, 0}); }), rangeMessage);
    EXPECT_EQ(CapturedStdout([] { Call("gpu_set_tex_max_aniso_ext", {9, 4}); }), "");
    Call("gpu_set_tex_max_aniso_ext", {3, 4});
    EXPECT_EQ(Real("gpu_get_tex_max_aniso_ext", {3}), 4);
    // The getter without a stage does not see the change made to stage 3 alone.
    EXPECT_EQ(Real("gpu_get_tex_max_aniso"), 16);
    Call("gpu_set_tex_mip_bias", {-0.5});
    // The setter without a stage reaches the last one too.
    EXPECT_EQ(Real("gpu_get_tex_mip_bias_ext", {7}), -0.5);
    Call("gpu_set_texrepeat_ext", {2, 0});
    EXPECT_EQ(Real("gpu_get_texrepeat_ext", {2}), 0);
    EXPECT_EQ(Real("gpu_get_texrepeat"), 1);
}

TEST_F(GpuState, TheWholeStateGoesToAMapAndComesBack) {
    const int32_t fresh = static_cast<int32_t>(Real("gpu_get_state"));
    const std::map<std::string, double> contents = MapContents(fresh);
    EXPECT_EQ(contents.size(), 98u);
    EXPECT_EQ(contents.at("fogend"), 1);
    EXPECT_EQ(contents.at("maxmip7"), 16);
    EXPECT_EQ(contents.at("maxaniso0"), 16);
    EXPECT_EQ(contents.at("colorwriteenable"), 15);

    // Moves several states away from the snapshot, so that the equality below can only come from
    // gpu_set_state.
    Call("gpu_set_blendmode", {1});
    Call("gpu_set_fog", {1, 255, 10, 100});
    Call("gpu_set_texfilter", {0});
    Call("gpu_set_state", {fresh});
    EXPECT_EQ(MapContents(static_cast<int32_t>(Real("gpu_get_state"))), contents);

    // Keys: a stem without digits is stage 0, a stage past 7 sets nothing, unknown keys are ignored.
    const int32_t map = DsMap_CreateFromKeyValues(4, "magfilter", 0.0, nullptr, "minfilter12", 0.0, nullptr, "foo",
                                                  3.0, nullptr, "fogstart", 2.5, nullptr);
    Call("gpu_set_state", {map});
    EXPECT_EQ(StateManager_GetSamplerState(0, kSS_MagFilter), 0u);
    for (int stage = 0; stage < kSamplerStageCount; ++stage) {
        // All stages are looked at, so that a 12 cut or wrapped to a valid stage, such as 4, would
        // show.
        EXPECT_EQ(StateManager_GetSamplerState(stage, kSS_MinFilter), 1u) << stage;
    }
    EXPECT_EQ(Reals("gpu_get_fog")[2], 2.5);
}

TEST_F(GpuState, PushAndPopRestoreEveryState) {
    Call("gpu_push_state");
    // Both states start at 0 and are set to something else, so the zeros after the pop come from
    // the saved state.
    Call("gpu_set_cullmode", {2});
    Call("gpu_set_ztestenable", {1});
    EXPECT_EQ(Real("gpu_get_cullmode"), 2);
    Call("gpu_pop_state");
    EXPECT_EQ(Real("gpu_get_cullmode"), 0);
    EXPECT_EQ(Real("gpu_get_ztestenable"), 0);
}

}  // namespace gpu_builtins_test
