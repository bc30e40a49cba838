// The old-format 3D switches, world transforms and their stack, and the two copies of the lights.
#include "graphics/legacy3d_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_state.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/testing/test_device.h"

namespace legacy3d_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Calls the built-ins by their script names, so the spec tables are tested along with the
// routines. Both light groups are registered together, which lets a test set a light through one
// set of names and read it through the other.
class Legacy3D : public testing::Test {
protected:
    // The matrices live on the device.
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test touches the matrices
        // without a device.
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("d3d_start", [] {
            Function_AddGroup(Legacy3DSwitchBuiltins());
            Function_AddGroup(Legacy3DTransformBuiltins());
            Function_AddGroup(Legacy3DLightBuiltins());
            Function_AddGroup(LightBuiltins());
        });
        // Mode, world matrix and stack outlive a single test, so they are put back here. The
        // lights are not reset, and a test that relies on their values must set them or count on
        // nothing having changed them.
        Call("d3d_end");
        Call("d3d_transform_set_identity");
        TransformStack_Clear();
    }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    static std::vector<double> Reals(const Result& r) { return test_values::RealsOf(r.v); }
    // Where the origin lands equals the translation part of the world matrix, a short way to see
    // which matrix is current.
    static std::vector<double> Origin() { return Reals(Call("d3d_transform_vertex", {0, 0, 0})); }
};

TEST_F(Legacy3D, AddedTransformsApplyAfterThoseAlreadySet) {
    Call("d3d_transform_set_translation", {10, 0, 0});
    // The point is at (10, 0, 0) when the rotation acts, so it swings round to (0, -10, 0).
    Call("d3d_transform_add_rotation_z", {90});
    std::vector<double> p = Origin();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 0, 1e-4);
    EXPECT_NEAR(p[1], -10, 1e-4);
    EXPECT_NEAR(p[2], 0, 1e-4);

    Call("d3d_transform_set_rotation_z", {90});
    // In the opposite order the rotation leaves the origin where it is, and the translation then
    // moves it to x = 10.
    Call("d3d_transform_add_translation", {10, 0, 0});
    p = Origin();
    EXPECT_NEAR(p[0], 10, 1e-4);
    EXPECT_NEAR(p[1], 0, 1e-4);

    // Scaling acts on what is already placed; a rotation about the z axis turns as the z rotation does.
    Call("d3d_transform_set_translation", {1, 2, 3});
    Call("d3d_transform_add_scaling", {2, 3, 4});
    // Each offset is multiplied by its own factor: 1 * 2, 2 * 3 and 3 * 4. These small whole
    // numbers are exact in a float, so plain equality is enough.
    EXPECT_EQ(Origin(), (std::vector<double>{2, 6, 12}));
    Call("d3d_transform_set_translation", {10, 0, 0});
    Call("d3d_transform_add_rotation_axis", {0, 0, 1, 90});
    EXPECT_NEAR(Origin()[1], -10, 1e-4);
}

TEST_F(Legacy3D, TheStackHoldsFiftyOneMatricesAndRestoresThem) {
    EXPECT_EQ(Call("d3d_transform_stack_empty").v.real, 1);
    for (const char* name : {"d3d_transform_stack_pop", "d3d_transform_stack_top", "d3d_transform_stack_discard"}) {
        EXPECT_EQ(Call(name).v.real, 0) << name;
    }
    // Each matrix carries its push number as its x offset, so a later Origin tells which entry was
    // restored. The last one pushed holds 50.
    for (int i = 0; i < kTransformStackSize; ++i) {
        Call("d3d_transform_set_translation", {i, 0, 0});
        ASSERT_EQ(Call("d3d_transform_stack_push").v.real, 1) << i;
    }
    EXPECT_EQ(Call("d3d_transform_stack_push").v.real, 0);
    Call("d3d_transform_set_identity");
    // Top restores the entry without removing it, so the discard that follows drops that same 50
    // and the pop brings back 49.
    EXPECT_EQ(Call("d3d_transform_stack_top").v.real, 1);
    EXPECT_EQ(Origin()[0], 50);
    EXPECT_EQ(Call("d3d_transform_stack_discard").v.real, 1);
    EXPECT_EQ(Call("d3d_transform_stack_pop").v.real, 1);
    EXPECT_EQ(Origin()[0], 49);
    // Starts at 1 for the pop already made. Of the 51 entries one was discarded, which leaves 50
    // pops in all, and the last of them restores the first matrix, with offset 0.
    int pops = 1;
    while (Call("d3d_transform_stack_pop").v.real == 1) ++pops;
    EXPECT_EQ(pops, kTransformStackSize - 1);
    EXPECT_EQ(Origin()[0], 0);
    EXPECT_EQ(Call("d3d_transform_stack_empty").v.real, 1);
}

TEST_F(Legacy3D, ThreeDModeDrivesPerspectiveAndTheDepthTest) {
    EXPECT_EQ(Call("d3d_start").v.real, 1);
    EXPECT_TRUE(threeDMode);
    EXPECT_TRUE(renderStateFlags.depthTest);
    EXPECT_EQ(renderStates.requestedRender[kRS_DepthTest], 1u);
    Call("d3d_set_hidden", {0});
    EXPECT_EQ(renderStates.requestedRender[kRS_DepthTest], 0u);
    Call("d3d_set_depth", {20000});
    // In 3D mode a depth beyond the limit is held at 16000; outside it, as checked further down,
    // the same call gives 0.
    EXPECT_EQ(GR_DrawDepth, 16000.0f);

    Call("d3d_end");
    Call("d3d_set_hidden", {1});
    // Outside 3D mode the hidden switch does not turn the depth test on; it comes on with the next
    // d3d_start.
    EXPECT_EQ(renderStates.requestedRender[kRS_DepthTest], 0u);
    Call("d3d_set_depth", {20000});
    EXPECT_EQ(GR_DrawDepth, 0.0f);
    Call("d3d_start");
    EXPECT_EQ(renderStates.requestedRender[kRS_DepthTest], 1u);

    // Fog distances keep only their low 16 bits; a real colour is rounded half to even.
    Call("d3d_set_fog", {1, 254.5, 0, 70000});
    // 70000 - 65536 = 4464. The colour 254.5 rounds to 254, which is 0xFE, and arrives with its
    // top byte set to 0xFF.
    EXPECT_EQ(renderStateFlags.fogEnd, 4464.0f);
    EXPECT_EQ(renderStateFlags.fogColour, 0xFF0000FEu);
}

TEST_F(Legacy3D, LightsAreKeptForScriptsAndForTheShading) {
    EXPECT_EQ(Call("draw_light_get_ambient").v.real, 4294967295.0);
    // Cleared first, so that the kSM_Lights bit seen afterwards must come from defining the light.
    stateManager.flags = 0;
    Call("draw_light_define_direction", {0, 0, 0, 2, 255});
    // The script's copy shows the reversed direction and 0xFF0000FF as 4278190335, while the table
    // used for shading keeps z at +1. The zeros may carry either sign, since -0.0 compares equal
    // to 0.
    EXPECT_EQ(Reals(Call("draw_light_get", {0})), (std::vector<double>{0, 0, -0.0, -0.0, -1, 1, 4278190335.0}));
    EXPECT_NE(stateManager.flags & kSM_Lights, 0u);
    EXPECT_EQ(LightTable.lights[0].vector[2], 1.0f);
    EXPECT_EQ(LightTable.lights[0].colour[0], 1.0f);
    EXPECT_FALSE(LightTable.lights[0].enabled);

    Call("d3d_light_define_point", {3, 1, 2, 3, 50, 0x00FF00});
    Call("d3d_light_enable", {3, 1});
    // Defined and enabled through the old names, read through the new one: enabled, type 1,
    // position, range 50, and the colour with its top byte filled in.
    EXPECT_EQ(Reals(Call("draw_light_get", {3})), (std::vector<double>{1, 1, 1, 2, 3, 50, 0xFF00FF00}));
    EXPECT_EQ(LightTable.lights[3].range, 50.0f);
    EXPECT_TRUE(LightTable.lights[3].enabled);

    Call("d3d_set_lighting", {1});
    EXPECT_EQ(Call("draw_get_lighting").v.real, 1);
    Call("draw_set_lighting", {0});
    EXPECT_EQ(Call("draw_get_lighting").v.real, 0);
}

TEST_F(Legacy3D, BadLightIndicesAreReportedAndChangeNothing) {
    RaisedErrors errors;
    // Covers the first index past the end, a negative one and the separate check in
    // draw_light_get, which has its own message.
    const struct {
        const char* name;
        std::vector<Arg> args;
        std::string message;
    } cases[] = {
        {"draw_light_enable", {8, 1}, "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"d3d_light_define_point", {-1, 0, 0, 0, 1, 0},
         "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"draw_light_get", {9}, "draw_light_get() - light index out of range"},
    };
    // A full copy taken before the bad calls, so the loop at the end can show that no light was
    // altered.
    const LightTableData before = LightTable;
    for (const auto& c : cases) {
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        EXPECT_NE(errors.LastReport().find(c.message), std::string::npos) << c.name;
    }
    for (int i = 0; i < kLightCount; ++i) {
        EXPECT_EQ(before.lights[i].enabled, LightTable.lights[i].enabled) << i;
        EXPECT_EQ(before.lights[i].type, LightTable.lights[i].type) << i;
        EXPECT_EQ(before.lights[i].range, LightTable.lights[i].range) << i;
    }
}

}  // namespace legacy3d_builtins_test
