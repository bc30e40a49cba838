// Window pixels to room coordinates: through one view's port (scaled, and rotated about the view's centre), through
// the view under the point, scaled to the room without views, through a view's camera, and untouched outputs for a
// port with no width.
#include "world/window_position.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/game_data_flags.h"
#include "graphics/device.h"
#include "input/io_state.h"
#include "world/camera.h"
#include "world/room.h"
#include "world/room_draw.h"

namespace window_position_test {

class WindowPositionTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedDisplay = display;
        m_savedDraw = RoomDraw;
        m_savedLayerMode = LayerModeEnabled;
        LayerModeEnabled = false;
        display.bufferWidth = 200;
        display.bufferHeight = 100;
        display.keepAspectRatio = false;
        RoomDraw.applicationSurfaceWidth = 200;
        RoomDraw.applicationSurfaceHeight = 100;
        RoomDraw.portScaleX = RoomDraw.portScaleY = 1.0f;
        m_room.width = 400;
        m_room.height = 200;
        CurrentRoom = &m_room;
    }
    void TearDown() override {
        CurrentRoom = nullptr;
        display = m_savedDisplay;
        RoomDraw = m_savedDraw;
        LayerModeEnabled = m_savedLayerMode;
    }
    // A view of the room rectangle (x, y, w, h) shown in the port (px, py, pw, ph).
    void SetView(int32_t index, float x, float y, float w, float h, int32_t px, int32_t py, int32_t pw, int32_t ph) {
        m_room.viewsEnabled = true;
        RoomView& v = m_room.views[index];
        v.visible = true;
        v.xview = x, v.yview = y, v.wview = w, v.hview = h;
        v.xport = px, v.yport = py, v.wport = pw, v.hport = ph;
    }

    // A camera showing the 100 x 50 of the room from (100, 40).
    static CCamera* CameraOverRoomPoint100x40() {
        CCamera* camera = CameraManager().CreateCamera();
        camera->SetViewX(100);
        camera->SetViewY(40);
        camera->SetViewWidth(100);
        camera->SetViewHeight(50);
        camera->Rebuild();
        return camera;
    }

    CRoom m_room;
    DisplayState m_savedDisplay;
    RoomDrawState m_savedDraw;
    bool m_savedLayerMode = false;
};

TEST_F(WindowPositionTest, WithoutViewsTheWindowIsScaledToTheRoomAndWithoutARoomItIsTakenAsItIs) {
    int32_t x = 0, y = 0;
    Window_ToRoomPosition(50, 30, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);
    CurrentRoom = nullptr;
    Window_ToRoomPosition(50, 30, x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(Window_ViewAtPosition(50, 30), -1);
}

TEST_F(WindowPositionTest, ThroughTheViewsThePointLandsInTheHighestViewThatContainsIt) {
    SetView(0, 0, 0, 200, 100, 0, 0, 100, 100);    // left half, the room's corner at twice the size
    SetView(1, 300, 100, 100, 100, 100, 0, 100, 100);  // right half, 1:1
    const struct {
        int32_t wx, wy, x, y, view;
    } cases[] = {
        {10, 20, 20, 20, 0},
        {150, 50, 350, 150, 1},
        {199, 99, 399, 199, 1},
    };
    for (const auto& c : cases) {
        int32_t x = -1, y = -1;
        Window_ToRoomPosition(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx;
        EXPECT_EQ(y, c.y) << c.wx;
        EXPECT_EQ(Window_ViewAtPosition(c.wx, c.wy), c.view) << c.wx;
    }
    io::deviceX[0] = 150;
    io::deviceY[0] = 50;
    EXPECT_EQ(Window_ViewsMouseX(0), 350);
    EXPECT_EQ(Window_ViewsMouseY(0), 150);
    EXPECT_EQ(Window_ViewsMouseX(10), 0);
    EXPECT_EQ(Window_ViewMouseX(0), 300) << "through view 0 alone";
}

TEST_F(WindowPositionTest, ARotatedViewTurnsAboutItsCentreAndAPortWithoutWidthLeavesTheOutputs) {
    SetView(0, 0, 0, 200, 100, 0, 0, 200, 100);
    m_room.views[0].angle = 180;
    int32_t x = 0, y = 0;
    Window_ToViewPosition(0, 10, 20, x, y);
    EXPECT_EQ(x, 190);
    EXPECT_EQ(y, 80);

    m_room.views[0].wport = 0;
    x = y = 77;
    Window_ToViewPosition(0, 10, 20, x, y);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 77);
    Window_ToViewPosition(8, 10, 20, x, y);  // beyond the views
    EXPECT_EQ(x, 77);
}

// A port placed at the ends of 32 bits, or a port scale that sends the point beyond them, takes the point without
// wrapping round: through the port it lands where the port's scale puts it, and a port reaching to the end holds it.
TEST_F(WindowPositionTest, PortsAtTheEndsOfThirtyTwoBitsTakeThePointWithoutOverflow) {
    SetView(0, 0, 0, 200, 100, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    int32_t x = 0, y = 0;
    Window_ToViewPosition(0, 10, 20, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    LayerModeEnabled = true;
    SetView(0, 0, 0, 200, 100, 1, 1, INT32_MAX, INT32_MAX);
    EXPECT_EQ(Window_ViewAtPosition(10, 20), 0);
    SetView(0, 0, 0, 200, 100, INT32_MAX, INT32_MAX, 1, 1);
    RoomDraw.portScaleX = RoomDraw.portScaleY = 1e-30f;
    Window_ToViewPosition(0, 10, 20, x, y);
    EXPECT_EQ(x, INT32_MIN) << "beyond 32 bits: the indefinite value";
}

TEST_F(WindowPositionTest, KeepingTheAspectRatioCentresTheSurfaceBetweenEqualBars) {
    display.keepAspectRatio = true;
    RoomDraw.applicationSurfaceActive = true;
    RoomDraw.applicationSurfaceWidth = 100;  // a square surface in a 200 x 100 window
    RoomDraw.applicationSurfaceHeight = 100;
    const DrawRect rect = Window_GetDrawRect();
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 150);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 100);
    int32_t x = 0, y = 0;
    Window_ToRoomPosition(20, 50, x, y);  // in the left bar: outside the room
    EXPECT_LT(x, 0);
}

// With cameras, the point goes back through the camera's matrices to the place drawn under it: the top left of the
// port shows the camera's top left, whatever the port's size.
TEST_F(WindowPositionTest, ThroughAViewsCameraThePointLandsWhereTheCameraDrawsIt) {
    LayerModeEnabled = true;
    CCamera* camera = CameraOverRoomPoint100x40();
    SetView(0, 0, 0, 100, 50, 0, 0, 200, 100);
    m_room.views[0].camera = camera->GetID();
    const struct {
        int32_t wx, wy, x, y;
    } cases[] = {{0, 0, 100, 40}, {200, 100, 200, 90}, {50, 20, 125, 50}, {100, 90, 150, 85}};
    for (const auto& c : cases) {
        int32_t x = -1, y = -1;
        Window_ToViewPosition(0, c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx << " " << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << " " << c.wy;
    }
    CameraManager().DestroyCamera(camera->GetID());
}

// Room points go to the window pixels they are drawn at, the way back from the window: through the port's offset
// and the view's scale, a turned view, a camera, and the rounded point itself without a shown view.
TEST_F(WindowPositionTest, ARoomPointMapsToTheWindowPixelTheViewDrawsItAt) {
    SetView(0, 100, 50, 100, 50, 0, 0, 200, 100);  // room (100, 50) + 2x over the whole window
    SetView(1, 0, 0, 200, 100, 100, 50, 100, 50);  // room (0, 0) at half scale in the bottom right quarter
    m_room.views[1].angle = 90;
    CCamera* camera = CameraOverRoomPoint100x40();
    const struct {
        bool layers;
        int32_t view;
        double x, y;
        int32_t wx, wy;
    } cases[] = {
        {false, 0, 100, 50, 0, 0},       {false, 0, 150.2, 74.8, 100, 50}, {false, 0, 125.4, 50, 51, 0},
        {false, 1, 100, 50, 150, 75},    // the centre stays where it is when the view turns
        {false, 2, 10.4, 20.6, 10, 21},  // not shown: the point itself
        {true, 0, 100, 40, 0, 0},        {true, 0, 150, 85, 100, 90},
    };
    for (const auto& c : cases) {
        LayerModeEnabled = c.layers;
        m_room.views[0].camera = camera->GetID();
        int32_t wx = -1, wy = -1;
        View_RoomToWindow(c.view, c.x, c.y, wx, wy);
        EXPECT_EQ(wx, c.wx) << c.view << ": " << c.x << " " << c.y;
        EXPECT_EQ(wy, c.wy) << c.view << ": " << c.x << " " << c.y;
    }
    // A turned view: the way back lands on the point again.
    LayerModeEnabled = false;
    int32_t wx = 0, wy = 0, x = 0, y = 0;
    View_RoomToWindow(1, 80, 30, wx, wy);
    Window_ToViewPosition(1, wx, wy, x, y);
    EXPECT_NEAR(x, 80, 2);
    EXPECT_NEAR(y, 30, 2);
    CameraManager().DestroyCamera(camera->GetID());
}

}  // namespace window_position_test
