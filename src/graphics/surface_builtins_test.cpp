// The surface and texture built-ins as game code calls them: their refusals with the fixed texts, the target stack
// guarding a surface in use, pixel reads with and without alpha, saved parts, alpha and tiling arguments out of
// range, a surface freed while its file name is read, and the global texture scale's check.
#include "graphics/surface_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/to_string_struct.h"
#include "files/testing/temp_sandbox.h"
#include "graphics/draw_builtins.h"
#include "graphics/image_decode.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"

namespace surface_builtins_test {

using core_testing::Arg;
using core_testing::Result;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kGreen = 0x00FF00;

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
    // A new surface of the size, all green.
    static int GreenSurface(int width, int height) {
        const int id = static_cast<int>(Real("surface_create", {width, height}));
        Call("surface_set_target", {id});
        Call("draw_clear", {kGreen});
        Call("surface_reset_target");
        return id;
    }
};

TEST_F(SurfaceCalls, BadSizesAndMissingSurfacesAreRefusedWithTheirTexts) {
    RaisedErrors errors;
    Call("surface_create", {0, 10});
    EXPECT_EQ(errors.Last(), "Can't create a surface with either a width or height of 0");
    // A negative side is refused as 0 is; the surface made while errors are caught is no wider than 0, and drawing
    // into it stays inside the target.
    for (const char* create : {"surface_create", "surface_create_special"}) {
        const size_t raised = errors.All().size();
        const int negative = static_cast<int>(Real(create, {-2147483648.0, -2147483648.0, 0}));
        ASSERT_EQ(errors.All().size(), raised + 1) << create;
        EXPECT_EQ(errors.Last(), "Can't create a surface with either a width or height of 0") << create;
        EXPECT_EQ(Real("surface_get_width", {negative}), 0) << create;
        Call("surface_set_target", {negative});
        Call("draw_clear", {kGreen});
        Call("surface_reset_target");
        Call("surface_free", {negative});
    }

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

// Alpha beyond 0..1 draws as 0 or 1, and alpha that is not a number as 0, in every surface draw that takes one.
TEST_F(SurfaceCalls, AlphaOutsideZeroToOneIsClampedAndNotANumberIsTransparent) {
    const int id = GreenSurface(8, 8);
    const struct {
        double alpha, seen;
    } alphas[] = {{1e7, kGreen}, {kInfinity, kGreen}, {1e300, kGreen}, {kNaN, 0}, {-kInfinity, 0}, {-1e7, 0}};
    for (const auto& a : alphas) {
        // Each draw puts the surface's top-left corner at (20, 20), its alpha last.
        const struct {
            const char* name;
            std::vector<Arg> args;
        } draws[] = {
            {"draw_surface_ext", {id, 20, 20, 1, 1, 0, 0xFFFFFF, a.alpha}},
            {"draw_surface_stretched_ext", {id, 20, 20, 8, 8, 0xFFFFFF, a.alpha}},
            {"draw_surface_part_ext", {id, 0, 0, 8, 8, 20, 20, 1, 1, 0xFFFFFF, a.alpha}},
            {"draw_surface_general",
             {id, 0, 0, 8, 8, 20, 20, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, a.alpha}},
        };
        for (const auto& d : draws) {
            Call("draw_clear", {0});
            core_testing::CallByName<Result>(d.name, core_testing::ValuesOf(d.args));
            EXPECT_EQ(Real("draw_getpixel", {22, 22}), a.seen) << d.name << " at alpha " << a.alpha;
        }
    }
    Call("surface_free", {id});
}

// A tiled surface fills the room from its place, in steps of its scaled size; a place or scale that is not a
// finite number, or does not fit in 32 bits, places no tile.
TEST_F(SurfaceCalls, TiledSurfacesAtAPlaceOrScaleThatIsNotAFiniteNumberDrawNothing) {
    SurfaceBuiltins_SetRoomHooks({nullptr, [](int32_t& width, int32_t& height) {
                                      width = kTestDeviceWidth;
                                      height = kTestDeviceHeight;
                                  }});
    const int id = GreenSurface(8, 8);
    const struct {
        double x, y, scale, seen;
    } cases[] = {
        {3, 5, 1, kGreen}, {kNaN, 5, 1, 0},    {3, kInfinity, 1, 0}, {1e10, 5, 1, 0}, {3, -1e10, 1, 0},
        {3, 5, kNaN, 0},   {3, 5, kInfinity, 0}, {3, 5, 1e300, 0},   {3, 5, 1e30, 0},
    };
    for (const auto& c : cases) {
        Call("draw_clear", {0});
        Call("draw_surface_tiled_ext", {id, c.x, c.y, c.scale, c.scale, 0xFFFFFF, 1});
        EXPECT_EQ(Real("draw_getpixel", {40, 40}), c.seen) << c.x << ", " << c.y << " scale " << c.scale;
        if (c.scale != 1) continue;
        Call("draw_clear", {0});
        Call("draw_surface_tiled", {id, c.x, c.y});
        EXPECT_EQ(Real("draw_getpixel", {40, 40}), c.seen) << c.x << ", " << c.y;
    }
    // Tiles narrower than a unit (and a pixel) still cover the room, in the surface's average colour.
    Call("draw_clear", {0});
    Call("draw_surface_tiled_ext", {id, 3, 5, 0.01, 0.01, 0xFFFFFF, 1});
    EXPECT_EQ(Real("draw_getpixel", {40, 40}), kGreen);
    Call("surface_free", {id});
    SurfaceBuiltins_SetRoomHooks({});
}

// A saved part holds what of it lies on the surface (all of it when it lies inside); nothing is saved when none
// of it does. Pixels far off the surface (at the ends of 32 bits) read as 0.
TEST_F(SurfaceCalls, SavedPartsAndPixelsAreClippedToTheSurface) {
    TempSandbox sandbox;
    const int id = GreenSurface(16, 16);
    const struct {
        double x, y, width, height;
        int32_t savedWidth, savedHeight;  // 0 when no file is written
    } cases[] = {
        {2, 3, 10, 4, 10, 4}, {-5, -6, 10, 10, 5, 4}, {1, 1, 100, 1, 15, 1}, {20, 0, 4, 4, 0, 0},
        {-2147483648.0, 1, 10, 10, 0, 0}, {-1e9, 0, 1e9 + 8, 2, 8, 2}, {1, 1, 1e9, 1, 15, 1},
    };
    for (const auto& c : cases) {
        const std::string name = "part.png";
        std::filesystem::remove(sandbox.SaveFolder() + name);
        Call("surface_save_part", {id, name.c_str(), c.x, c.y, c.width, c.height});
        const std::string bytes = TempSandbox::Read(sandbox.SaveFolder() + name);
        int32_t width = 0, height = 0;
        if (bytes != "<missing>") {
            ASSERT_TRUE(PNG_ReadSize(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), width, height, false));
        }
        EXPECT_EQ(width, c.savedWidth) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
        EXPECT_EQ(height, c.savedHeight) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
    }
    for (const double far : {-2147483648.0, 2147483647.0, -1e10}) {
        EXPECT_EQ(Real("surface_getpixel", {id, far, 1}), 0) << far;
        EXPECT_EQ(Real("surface_getpixel_ext", {id, 1, far}), 0) << far;
    }
    EXPECT_EQ(Real("surface_getpixel", {id, 15, 15}), kGreen);
    Call("surface_free", {id});
}

// The file name's text form runs game code that frees the surface the call was given, and in the second run makes
// another: the call saves nothing and answers as for a missing surface, and the new surface stays as made.
TEST_F(SurfaceCalls, ASurfaceFreedWhileItsFileNameIsReadIsNotSaved) {
    TempSandbox sandbox;
    for (const char* builtin : {"surface_save", "surface_save_part"}) {
        for (const bool remake : {false, true}) {
            const std::string what = std::string(builtin) + (remake ? ", remade" : "");
            RaisedErrors errors;
            const int id = GreenSurface(8, 8);
            int again = -1;
            const core_testing::ToStringStruct name(
                "freed.png",
                [&] {
                    Call("surface_free", {id});
                    if (remake) again = GreenSurface(4, 4);
                },
                core_testing::ToStringStruct::Runs::FirstReadingOnly);
            if (std::string(builtin) == "surface_save") {
                Call(builtin, {id, name.value});
            } else {
                Call(builtin, {id, name.value, 0, 0, 8, 8});
            }
            EXPECT_GT(name.Readings(), 0) << what;
            EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "freed.png"), "<missing>") << what;
            EXPECT_NE(errors.LastReport().find("Trying to use non-existing surface."), std::string::npos) << what;
            EXPECT_EQ(Real("surface_exists", {id}), 0) << what;
            if (!remake) continue;
            EXPECT_EQ(Real("surface_get_width", {again}), 4) << what;
            EXPECT_EQ(Real("surface_getpixel", {again, 3, 3}), kGreen) << what;
            Call("surface_free", {again});
        }
    }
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
