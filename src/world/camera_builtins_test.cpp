/*
 * Checks the camera and view built-ins by calling them by name, as game code would, then reading
 * the outcome back through the getters or straight from CameraManager and the room. The fixture
 * gives each test an emptied camera table and freshly set up built-in variables, which the view
 * routines need. Tests of a camera take the id answered by the creating call and feed it to later
 * ones. That camera's state carries over from call to call, so the order within a test matters.
 */
#include "world/camera_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "world/camera.h"
#include "world/testing/layer_room.h"

namespace camera_builtins_test {

using core_testing::Cell;

// A fresh camera table, with the room as the current room.
class CameraRoutines : public LayerRoomTest {
protected:
    void SetUp() override {
        LayerRoomTest::SetUp();
        // The view routines find their variables by name, so the groups must be registered and
        // initialised before a test calls one.
        BuiltinVariables_RegisterGroups();
        BuiltinVariables_Init();
        CameraManager().Reset();
        CameraManager().SetFirstFree(0);
    }
    void TearDown() override {
        CameraManager().Reset();
        // An empty set of groups followed by a second init takes the variables out again, so they
        // do not carry over into other tests.
        BuiltinVariables_SetGroups({});
        BuiltinVariables_Init();
        LayerRoomTest::TearDown();
    }

    // The length is not assumed: cells are gathered until Cell gives none, so a caller that needs
    // 16 items has to check for them.
    static std::vector<float> Matrix(const char* name, double camera) {
        const core_testing::Result r = Call(name, {camera});
        std::vector<float> m;
        for (int32_t i = 0; const TaggedValue* cell = Cell(r.v, 0, i); ++i) m.push_back(static_cast<float>(cell->real));
        return m;
    }
    static std::vector<float> Elements(const Matrix4x4& m) { return {std::begin(m.m), std::end(m.m)}; }
};

TEST_F(CameraRoutines, FortySevenNamesInOrder) {
    const char* const expected[] = {
        "camera_create", "camera_create_view", "camera_destroy", "camera_apply", "camera_get_active",
        "camera_get_default", "camera_set_default", "camera_set_view_mat", "camera_set_proj_mat",
        "camera_set_update_script", "camera_set_begin_script", "camera_set_end_script", "camera_set_view_pos",
        "camera_set_view_size", "camera_set_view_speed", "camera_set_view_border", "camera_set_view_angle",
        "camera_set_view_target", "camera_get_view_mat", "camera_get_proj_mat", "camera_get_update_script",
        "camera_get_begin_script", "camera_get_end_script", "camera_get_view_x", "camera_get_view_y",
        "camera_get_view_width", "camera_get_view_height", "camera_get_view_speed_x", "camera_get_view_speed_y",
        "camera_get_view_border_x", "camera_get_view_border_y", "camera_get_view_angle", "camera_get_view_target",
        "view_get_camera", "view_get_visible", "view_get_xport", "view_get_yport", "view_get_wport",
        "view_get_hport", "view_get_surface_id", "view_set_camera", "view_set_visible", "view_set_xport",
        "view_set_yport", "view_set_wport", "view_set_hport", "view_set_surface_id",
    };
    const auto table = CameraBuiltins();
    // A differing count ends the test here, since the loop below indexes both lists by the table's
    // size.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) EXPECT_STREQ(table[i].name, expected[i]) << i;
}

TEST_F(CameraRoutines, AViewCameraStartsUnlimitedWithoutBorderOrAngle) {
    const double id = Real("camera_create_view", {0, 0, 640, 360});
    const struct {
        const char* getter;
        double value;
    } cases[] = {
        {"camera_get_view_angle", 0},       {"camera_get_view_target", -1},    {"camera_get_view_speed_x", -1},
        {"camera_get_view_speed_y", -1},    {"camera_get_view_border_x", 0},   {"camera_get_view_border_y", 0},
        {"camera_get_view_width", 640},     {"camera_get_view_height", 360},   {"camera_get_update_script", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Real(c.getter, {id}), c.value) << c.getter;
    EXPECT_EQ(Real("camera_get_view_x", {id + 1}), -1) << "no such camera";
    EXPECT_EQ(Real("camera_create_view", {0, 0, 640}), -1);
    EXPECT_EQ(LastError(), "camera_create_view() - must have at least 4 arguments");
    // The call refused above made no camera, so the next one gets the id right after the first.
    EXPECT_EQ(Real("camera_create"), id + 1);
}

TEST_F(CameraRoutines, MovingTheRectangleRebuildsTheMatricesAtTheirNextUse) {
    const double id = Real("camera_create_view", {0, 0, 640, 360});
    CCamera* camera = CameraManager().GetCamera(static_cast<int32_t>(id));
    Call("camera_set_view_speed", {id, 4, 4});
    Call("camera_set_view_border", {id, 8, 8});
    // Creating a view camera builds its matrices, and speed and border do not mark it, so no
    // rebuild is pending yet.
    EXPECT_FALSE(camera->IsDirty());
    Call("camera_set_view_pos", {id, 100, 50});
    EXPECT_TRUE(camera->IsDirty());
    // The wanted matrix is worked out by a second camera given the same rectangle, which keeps
    // hand-computed numbers out of the test.
    CCamera expected;
    expected.ViewX = 100, expected.ViewY = 50, expected.ViewWidth = 640, expected.ViewHeight = 360;
    expected.Rebuild();
    EXPECT_EQ(Matrix("camera_get_view_mat", id), Elements(expected.GetViewMat()));
    EXPECT_FALSE(camera->IsDirty());
    Call("camera_set_view_angle", {id, 30});
    EXPECT_TRUE(camera->IsDirty());
}

TEST_F(CameraRoutines, MatrixArgumentsMustHoldSixteenItems) {
    const double id = Real("camera_create_view", {0, 0, 64, 48});
    CCamera* camera = CameraManager().GetCamera(static_cast<int32_t>(id));
    const std::vector<float> before = Elements(camera->GetViewMat());
    // A plain 3 is no array, and the row of 15 below is one item short; both must leave the view
    // matrix as it was.
    Call("camera_set_view_mat", {id, 3});
    EXPECT_EQ(Elements(camera->GetViewMat()), before);
    core_testing::Result row = core_testing::Call("array_create", {15, 1.0});
    Call("camera_set_view_mat", {id, row.v});
    EXPECT_EQ(Elements(camera->GetViewMat()), before);
    row = core_testing::Call("array_create", {16, 2.0});
    Call("camera_set_view_mat", {id, row.v});
    EXPECT_EQ(Elements(camera->GetViewMat()), std::vector<float>(16, 2.0f));
}

TEST_F(CameraRoutines, TheProjectionSeenWhileDrawingIntoASurfaceIsTurnedUpsideDown) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    const double id = Real("camera_create_view", {0, 0, 64, 48});
    // Read before the surface becomes the target, to give the unturned matrix to compare with.
    const std::vector<float> plain = Matrix("camera_get_proj_mat", id);
    const int32_t surface = Surface_Create(8, 8, -1);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    const std::vector<float> onSurface = Matrix("camera_get_proj_mat", id);
    Surface_ResetTarget();
    Surface_Free(surface, true);
    ASSERT_EQ(onSurface.size(), 16u);
    // The remainder picks items 1, 5, 9 and 13, whose signs are turned; the other twelve must be
    // equal.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(onSurface[i], i % 4 == 1 ? -plain[i] : plain[i]) << i;
}

TEST_F(CameraRoutines, ViewsOutsideZeroToSevenMeanViewZero) {
    Call("view_set_camera", {0, 12});
    Call("view_set_wport", {3, 320});
    // Index 9 lies outside 0 to 7, so it reads view 0, which was given 12 above.
    EXPECT_EQ(Real("view_get_camera", {9}), 12);
    EXPECT_EQ(Real("view_get_camera", {0}), 12);
    EXPECT_EQ(Room().views[3].wport, 320);
    EXPECT_EQ(Real("view_get_wport", {3}), 320);
    EXPECT_EQ(Real("view_get_visible", {}), -1);
    EXPECT_EQ(LastError(), "view_get_visible() - wrong number of arguments");
}

TEST_F(CameraRoutines, TheDefaultCameraChangesOnlyToACameraThatExists) {
    const double first = Real("camera_create");
    Call("camera_set_default", {first});
    Call("camera_set_default", {first + 50});
    EXPECT_EQ(Real("camera_get_default"), first);
    EXPECT_EQ(Real("camera_get_active"), -1);
    // The default id is a global that outlives the test, so it is set back by hand.
    DefaultCameraID = -1;
}

}  // namespace camera_builtins_test
