// The surface and texture built-ins as game code calls them: their refusals with the fixed texts, the target stack
// guarding a surface in use, pixel reads with and without alpha, and the global texture scale's check.
#include "graphics/surface_builtins.h"

#include <gtest/gtest.h>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "graphics/draw_builtins.h"
#include "graphics/image_decode.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"

namespace surface_builtins_test {

using core_testing::Arg;
using core_testing::Result;

class SurfaceCalls : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("surface_create", [] {
            Function_AddGroup(SurfaceBuiltins());
            Function_AddGroup(TextureBuiltins());
            Function_AddGroup(DrawBuiltins());
        });
        TestDevice_BeginFrame();
    }

    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    static double Real(const char* name, std::initializer_list<Arg> args = {}) {
        const Result r = Call(name, args);
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.real;
    }
};

TEST_F(SurfaceCalls, BadSizesAndMissingSurfacesAreRefusedWithTheirTexts) {
    RaisedErrors errors;
    Call("surface_create", {0, 10});
    EXPECT_EQ(errors.Last(), "Can't create a surface with either a width or height of 0");

    const int id = static_cast<int>(Real("surface_create", {16, 8}));
    Call("surface_resize", {id, 0, 10});
    EXPECT_NE(errors.LastReport().find("Invalid surface dimensions"), std::string::npos);
    EXPECT_EQ(Real("surface_get_width", {id}), 16);
    EXPECT_EQ(Real("surface_resize", {id, 4, 4}), 1);
    EXPECT_EQ(Real("surface_get_height", {id}), 4);

    Call("draw_surface", {id + 100, 0, 0});
    EXPECT_NE(errors.LastReport().find("Trying to use non-existing surface."), std::string::npos);
    Call("surface_resize", {id + 100, 4, 4});
    EXPECT_NE(errors.LastReport().find("Surface does not exist"), std::string::npos);
    EXPECT_EQ(Real("surface_create_ext", {4, 4, 0}), -1);
    Call("surface_free", {id});
    EXPECT_EQ(Real("surface_exists", {id}), 0);
}

TEST_F(SurfaceCalls, TheCurrentTargetIsKeptUntilItLeavesTheStack) {
    RaisedErrors errors;
    const int id = static_cast<int>(Real("surface_create", {8, 8}));
    EXPECT_EQ(Real("surface_set_target", {id}), 1);
    Call("surface_free", {id});
    EXPECT_NE(errors.LastReport().find("Surface in use via surface_set_target(). It can not be freed until it has "
                                       "been removed from the surface stack."),
              std::string::npos);
    EXPECT_EQ(Real("surface_exists", {id}), 1);
    EXPECT_EQ(Real("surface_reset_target"), 1);
    Call("surface_free", {id});
    EXPECT_EQ(Real("surface_exists", {id}), 0);
}

TEST_F(SurfaceCalls, PixelsReadWithTheirAlphaOnTop) {
    const int id = static_cast<int>(Real("surface_create", {8, 8}));
    Call("surface_set_target", {id});
    Call("draw_clear", {0x00FF00});
    Call("surface_reset_target");
    EXPECT_EQ(Real("surface_getpixel", {id, 2, 3}), 65280);
    EXPECT_EQ(Real("surface_getpixel_ext", {id, 2, 3}), 4278255360.0);
    Call("surface_free", {id});
}

TEST_F(SurfaceCalls, TheGlobalTextureScaleTakesOnlyPowersOfTwo) {
    RaisedErrors errors;
    for (int scale : {3, 0, -2}) {
        Call("texture_global_scale", {scale});
        EXPECT_EQ(errors.Last(), "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)")
            << scale;
    }
    const size_t raised = errors.All().size();
    for (int scale : {8, 2, 1}) Call("texture_global_scale", {scale});
    EXPECT_EQ(errors.All().size(), raised);
    EXPECT_EQ(Image_GetGlobalTextureScale(), 1);
}

TEST_F(SurfaceCalls, TheUVsOfNoEntryAreTheWholeTexture) {
    const Result r = Call("texture_get_uvs", {-1});
    const double whole[] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int k = 0; k < 8; ++k) {
        const TaggedValue* cell = core_testing::Cell(r.v, 0, k);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->real, whole[k]) << k;
    }
}

}  // namespace surface_builtins_test
