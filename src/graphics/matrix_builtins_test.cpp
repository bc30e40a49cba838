// Script matrices: building, transforming, the drawing matrices' kinds, the script stack's limits and products, and
// sphere culling against the frustum.
#include "graphics/matrix_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "graphics/batcher.h"
#include "graphics/testing/test_device.h"

namespace matrix_builtins_test {

using core_testing::Arg;
using core_testing::Result;

// Calls the functions by their script names, so the tables of names are exercised along with the
// functions.
class Matrices : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("matrix_build", [] {
            Function_AddGroup(MatrixBuiltins());
            Function_AddGroup(MatrixStackBuiltins());
        });
        // The stack is shared by the whole process, so without this a test would start with the
        // entries an earlier one left.
        MatrixStack_Clear();
    }

    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    static std::vector<double> Reals(const Result& r) { return test_values::RealsOf(r.v); }
    static Result Build(std::initializer_list<Arg> args) { return Call("matrix_build", args); }
    // The expected array for a pure move: the identity with x, y, z in items 12 to 14.
    static std::vector<double> Translation(double x, double y, double z) {
        return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    }
};

TEST_F(Matrices, BuildTranslatesRotatesAndTransformsPoints) {
    EXPECT_EQ(Reals(Build({10, 20, 30, 0, 0, 0, 1, 1, 1})), Translation(10, 20, 30));
    // A z angle of 90 should make row 0 about (0, -1, 0) and row 1 about (1, 0, 0).
    const Result turned = Build({0, 0, 0, 0, 0, 90, 1, 1, 1});
    const std::vector<double> m = Reals(turned);
    ASSERT_EQ(m.size(), 16u);
    // Compared with a tolerance because the cosine of the rounded angle is not exactly 0.
    EXPECT_NEAR(m[0], 0, 1e-6);
    EXPECT_FLOAT_EQ(m[1], -1);
    EXPECT_FLOAT_EQ(m[4], 1);
    EXPECT_NEAR(m[5], 0, 1e-6);
    // Transforming (1, 0, 0) without a translation returns row 0, so this agrees with m[0] and
    // m[1] above.
    const std::vector<double> p = Reals(Call("matrix_transform_vertex", {turned.v, 1, 0, 0}));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 0, 1e-6);
    EXPECT_FLOAT_EQ(p[1], -1);
    EXPECT_EQ(p[2], 0);
    // Scales multiply the columns.
    EXPECT_EQ(Reals(Build({0, 0, 0, 0, 0, 0, 2, 3, 4}))[5], 3);

    const Result identity = Call("matrix_build_identity");
    EXPECT_EQ(Reals(Call("matrix_transform_vertex", {identity.v, 1, 2, 3})), (std::vector<double>{1, 2, 3}));
    const Result moved = Build({5, 0, 0, 0, 0, 0, 1, 1, 1});
    EXPECT_EQ(Reals(Call("matrix_transform_vertex", {moved.v, 1, 2, 3})), (std::vector<double>{6, 2, 3}));
    // Two moves by 5 add up to one by 10.
    EXPECT_EQ(Reals(Call("matrix_multiply", {moved.v, moved.v})), Translation(10, 0, 0));
}

TEST_F(Matrices, BadKindsCountsAndArraysAreRefusedWithTheirTexts) {
    RaisedErrors errors;
    const Result identity = Call("matrix_build_identity");
    // A real number, 1 on the cleared stack, used below as an argument that is no array.
    const Result number(Call("matrix_stack_is_empty"));
    const struct {
        const char* name;
        std::vector<Arg> args;
        std::string message;
    } cases[] = {
        {"matrix_get", {3}, "Illegal matrix type"},
        {"matrix_get", {-1}, "Illegal matrix type"},
        {"matrix_set", {0, 5}, "Illegal matrix"},
        {"matrix_build", {1, 2, 3}, "Illegal argument count or type"},
        {"matrix_multiply", {identity.v}, "Illegal argument count expected 2 got 1"},
        {"matrix_multiply", {identity.v, 4}, "Illegal argument type expected array"},
        {"matrix_build_projection_perspective", {0, 10, 1, 100},
         "matrix_build_projection_perspective() - can't have width or height of zero"},
        {"matrix_build_projection_perspective_fov", {60, 0, 1, 100},
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"},
        {"matrix_transform_vertex", {1, 1, 2, 3}, "Illegal argument type"},
        {"matrix_stack_push", {number.v}, "matrix_stack_push() - argument must be matrix"},
        {"matrix_stack_set", {}, "matrix_stack_set() - expects matrix"},
    };
    for (const auto& c : cases) {
        Error_EndedByError = false;  // a fatal report ends the game; each case reports afresh
        // Call takes an initializer list, while the cases hold vectors, so the lookup is made
        // directly.
        core_testing::CallByName<Result>(c.name, core_testing::ValuesOf(c.args));
        // The line breaks on both sides force a match of the whole text; otherwise "Illegal
        // matrix" would also be found in "Illegal matrix type".
        EXPECT_NE(errors.LastReport().find("\n\n\n" + c.message + "\n"), std::string::npos) << c.name;
    }
    // The refused push must not have moved the top.
    EXPECT_EQ(Call("matrix_stack_is_empty").v.real, 1);
}

TEST_F(Matrices, TheStackHoldsFiftyPushesAndItsProducts) {
    RaisedErrors errors;
    // A report would replace this pointer, so comparing it before and after shows whether one was
    // made.
    const SharedString* lastReport = Error_LastText;
    // Fills entries 1 to 50, the last one allowed.
    for (int i = 0; i < 50; ++i) Call("matrix_stack_push");
    EXPECT_EQ(Error_LastText, lastReport);  // nothing reported
    Call("matrix_stack_push");
    EXPECT_NE(errors.LastReport().find("\n\n\nmatrix_stack_push() - stack is full\n"), std::string::npos);
    // Exactly 50 pops reach the base again, which shows that the refused push 51 did not count.
    for (int i = 0; i < 50; ++i) Call("matrix_stack_pop");
    EXPECT_EQ(Call("matrix_stack_is_empty").v.real, 1);

    // T pushed onto a base S leaves T x S; set replaces the top without a product; an empty pop resets the base.
    const Result scale = Build({0, 0, 0, 0, 0, 0, 2, 2, 2});
    const Result move = Build({1, 0, 0, 0, 0, 0, 1, 1, 1});
    // The stack is empty here, so this replaces the base itself.
    Call("matrix_stack_set", {scale.v});
    Call("matrix_stack_push", {move.v});
    EXPECT_EQ(Call("matrix_stack_is_empty").v.real, 0);
    const std::vector<double> top = Reals(Call("matrix_stack_top"));
    EXPECT_EQ(top[0], 2);
    // The origin is moved to 1 and then doubled to 2; the opposite order would leave 1.
    EXPECT_EQ(top[12], 2);  // the move, then the scale
    Call("matrix_stack_set", {move.v});
    EXPECT_EQ(Reals(Call("matrix_stack_top")), Translation(1, 0, 0));
    // Drops the replaced entry and uncovers the scale, which the set above did not touch.
    Call("matrix_stack_pop");
    EXPECT_EQ(Reals(Call("matrix_stack_top"))[0], 2);
    // Already at the base, so this pop resets it to the identity.
    Call("matrix_stack_pop");
    EXPECT_EQ(Reals(Call("matrix_stack_top")), Translation(0, 0, 0));
}

TEST_F(Matrices, SpheresAreCulledAgainstTheBuiltFrustum) {
    // Before any build every plane is at distance 0 from the origin.
    EXPECT_EQ(Call("frustum_test_sphere", {0, 0, 0, 0}).v.real, 1);
    // Only the check above works without a device; the matrices set below need one.
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    Matrix4x4 identity;
    Matrix_Identity(identity);
    // With identity matrices the frustum is the box with x and y from -1 to 1 and z from 0 to 1.
    GR_SetMatrices(nullptr, &identity, &identity);
    EXPECT_EQ(Call("frustum_build").v.real, 0);
    // The point at x = -1.5 lies 0.5 outside the left plane, so radius 0 fails and radius 1
    // passes. At z = -3 the near plane is 3 away, which a radius of 10 bridges.
    const struct {
        double x, y, z, radius, inside;
    } cases[] = {
        {0, 0, 0.5, 0, 1}, {-1.5, 0, 0.5, 0, 0}, {-1.5, 0, 0.5, 1, 1}, {0, 2, 0.5, 0, 0}, {0, 0, -3, 0, 0},
        {0, 0, -3, 10, 1},  // behind the camera, but large enough
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call("frustum_test_sphere", {c.x, c.y, c.z, c.radius}).v.real, c.inside)
            << c.x << "," << c.y << "," << c.z << " r " << c.radius;
    }
}

}  // namespace matrix_builtins_test
