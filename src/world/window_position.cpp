#include "world/window_position.h"

#include <cmath>

#include "core/game_data_flags.h"
#include "core/value_conversion.h"
#include "graphics/device.h"
#include "input/io_state.h"
#include "world/camera.h"
#include "world/room.h"
#include "world/room_draw.h"

namespace {

int32_t Trunc(double v) { return Real_TruncateInt32(v); }
// To the nearest integer, ties to even (the default rounding mode).
int32_t Round(double v) { return Real_TruncateInt32(std::nearbyint(v)); }

int32_t BufferWidth() { return GR_Display_GetBufferWidth(); }
int32_t BufferHeight() { return GR_Display_GetBufferHeight(); }

// The application surface's size; the back buffer's while there is none.
double SurfaceWidth() {
    return RoomDraw.applicationSurfaceWidth > 0 ? RoomDraw.applicationSurfaceWidth : BufferWidth();
}
double SurfaceHeight() {
    return RoomDraw.applicationSurfaceHeight > 0 ? RoomDraw.applicationSurfaceHeight : BufferHeight();
}

// A window coordinate, less the bar of the draw rectangle, scaled from the drawn span of the back buffer to target;
// unscaled while the back buffer has no size.
double Scale(int32_t value, int32_t margin, int32_t bufferSize, double target) {
    const int32_t span = bufferSize - 2 * margin;
    return span > 0 ? (value - margin) * target / span : value - margin;
}

// The inverse of Scale: a target coordinate back to window pixels.
double Unscale(double value, int32_t margin, int32_t bufferSize, double target) {
    const int32_t span = bufferSize - 2 * margin;
    return span > 0 ? value * span / target + margin : value + margin;
}

// The views that draw through their ports: shown, with views on, not drawing into a surface.
const RoomView* EligibleView(int32_t view) {
    const CRoom* room = CurrentRoom;
    if (room == nullptr || !room->viewsEnabled || view < 0 || view >= kRoomViewCount) return nullptr;
    const RoomView& v = room->views[view];
    return v.visible ? &v : nullptr;
}

bool AnyEligibleView() {
    for (int32_t view = 0; view < kRoomViewCount; ++view) {
        const RoomView* v = EligibleView(view);
        if (v != nullptr && v->surfaceId == -1) return true;
    }
    return false;
}

// Whether the converted point lies in the view (or, in the layer model, the window point in its port).
bool ViewContains(const RoomView& v, int32_t windowX, int32_t windowY, int32_t x, int32_t y) {
    if (LayerModeEnabled) {
        // The draw rectangle's offset is not subtracted here, only its bars taken from the span.
        const DrawRect rect = Window_GetDrawRect();
        const int32_t px = Trunc(Scale(windowX + rect.left, rect.left, BufferWidth(), SurfaceWidth()) /
                                 RoomDraw.portScaleX);
        const int32_t py = Trunc(Scale(windowY + rect.top, rect.top, BufferHeight(), SurfaceHeight()) /
                                 RoomDraw.portScaleY);
        return px >= v.xport && px < int64_t{v.xport} + v.wport && py >= v.yport && py < int64_t{v.yport} + v.hport;
    }
    return x >= v.xview && x < v.xview + v.wview && y >= v.yview && y < v.yview + v.hview;
}

// Tries the eligible views from the highest index down; answers the first that contains the result (the lowest
// tried when none does, -1 when none was tried), leaving the last conversion in x, y.
int32_t SearchViews(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y, bool& found) {
    int32_t last = -1;
    found = false;
    for (int32_t view = kRoomViewCount - 1; view >= 0; --view) {
        const RoomView* v = EligibleView(view);
        if (v == nullptr || v->surfaceId != -1) continue;
        Window_ToViewPosition(view, windowX, windowY, x, y);
        last = view;
        if (ViewContains(*v, windowX, windowY, x, y)) {
            found = true;
            return view;
        }
    }
    return last;
}

}  // namespace

DrawRect Window_GetDrawRect() {
    const int32_t dw = BufferWidth(), dh = BufferHeight();
    const double sw = SurfaceWidth(), sh = SurfaceHeight();
    if (!display.keepAspectRatio || !RoomDraw.applicationSurfaceActive || sw <= 0 || sh <= 0) return {0, 0, dw, dh};
    const double aspect = sw / sh;
    if (dh > dw / aspect) {
        const double drawn = sh / sw * dw;
        const int32_t top = Trunc((dh - drawn) * 0.5);
        return {0, top, dw, Trunc(top + drawn)};
    }
    const int32_t left = Trunc((dw - dh * aspect) * 0.5);
    return {left, 0, Trunc(left + dh * aspect), dh};
}

void Window_ToViewPosition(int32_t view, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
    const RoomView* v = EligibleView(view);
    if (v == nullptr || v->wport == 0 || v->hport == 0) return;
    const DrawRect rect = Window_GetDrawRect();
    // The point in the port as a double: a truncation beyond 32 bits (the indefinite value) less the port's corner
    // must not overflow.
    const double px = Trunc(Scale(windowX, rect.left, BufferWidth(), SurfaceWidth()) / RoomDraw.portScaleX) -
                      static_cast<double>(v->xport);
    const double py = Trunc(Scale(windowY, rect.top, BufferHeight(), SurfaceHeight()) / RoomDraw.portScaleY) -
                      static_cast<double>(v->yport);
    if (LayerModeEnabled) {
        CCamera* camera = CameraManager().GetCamera(v->camera);
        if (camera == nullptr) {
            x = Trunc(px), y = Trunc(py);
            return;
        }
        if (camera->IsDirty()) camera->Rebuild();
        const Matrix4x4& m = camera->GetInvViewProjMat();
        // Drawing puts clip-space y +1 at the port's top (a camera turns the room's downward y over with its
        // negative height), so the port's rows run from +1 down to -1.
        const double nx = px / v->wport * 2 - 1;
        const double ny = 1 - py / v->hport * 2;
        x = Trunc(nx * m(0, 0) + ny * m(1, 0) + m(3, 0) + 0.5);
        y = Trunc(nx * m(0, 1) + ny * m(1, 1) + m(3, 1) + 0.5);
        return;
    }
    const double ex = px * v->wview / v->wport;
    const double ey = py * v->hview / v->hport;
    if (std::fabs(v->angle) < 0.0001) {
        x = Round(v->xview + ex);
        y = Round(v->yview + ey);
        return;
    }
    const double r = -v->angle * M_PI / 180.0;
    const double dx = ex - v->wview / 2.0, dy = ey - v->hview / 2.0;
    x = Round(std::cos(r) * dx + v->xview + v->wview / 2.0 + std::sin(r) * dy);
    y = Round(v->yview + v->hview / 2.0 - std::sin(r) * dx + std::cos(r) * dy);
}

void Window_ToRoomPosition(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
    const CRoom* room = CurrentRoom;
    if (room != nullptr && AnyEligibleView()) {
        bool found = false;
        SearchViews(windowX, windowY, x, y, found);
        return;
    }
    const DrawRect rect = Window_GetDrawRect();
    if (room == nullptr) {
        x = windowX - rect.left;
        y = windowY - rect.top;
        return;
    }
    x = Trunc(Scale(windowX, rect.left, BufferWidth(), room->width));
    y = Trunc(Scale(windowY, rect.top, BufferHeight(), room->height));
}

void View_RoomToWindow(int32_t view, double x, double y, int32_t& windowX, int32_t& windowY) {
    windowX = Round(x);
    windowY = Round(y);
    const RoomView* v = EligibleView(view);
    if (v == nullptr || v->wport == 0 || v->hport == 0) return;
    double px, py;  // in the port
    if (LayerModeEnabled) {
        CCamera* camera = CameraManager().GetCamera(v->camera);
        if (camera == nullptr) return;
        if (camera->IsDirty()) camera->Rebuild();
        const Matrix4x4& m = camera->GetViewProjMat();
        double w = x * m(0, 3) + y * m(1, 3) + m(3, 3);
        if (w == 0) w = 1;
        const double nx = (x * m(0, 0) + y * m(1, 0) + m(3, 0)) / w;
        const double ny = (x * m(0, 1) + y * m(1, 1) + m(3, 1)) / w;
        px = (nx + 1) * 0.5 * v->wport;
        py = (1 - ny) * 0.5 * v->hport;
    } else {
        if (v->wview == 0 || v->hview == 0) return;
        double ex = x - v->xview, ey = y - v->yview;
        if (std::fabs(v->angle) >= 0.0001) {
            // Turn back about the view's centre.
            const double r = -v->angle * M_PI / 180.0;
            const double dx = x - (v->xview + v->wview / 2.0), dy = y - (v->yview + v->hview / 2.0);
            ex = std::cos(r) * dx - std::sin(r) * dy + v->wview / 2.0;
            ey = std::sin(r) * dx + std::cos(r) * dy + v->hview / 2.0;
        }
        px = ex * v->wport / v->wview;
        py = ey * v->hport / v->hview;
    }
    const DrawRect rect = Window_GetDrawRect();
    windowX = Round(Unscale((px + v->xport) * RoomDraw.portScaleX, rect.left, BufferWidth(), SurfaceWidth()));
    windowY = Round(Unscale((py + v->yport) * RoomDraw.portScaleY, rect.top, BufferHeight(), SurfaceHeight()));
}

void Window_FromRoomPosition(double x, double y, int32_t& windowX, int32_t& windowY) {
    View_RoomToWindow(RoomDraw.viewCurrent, x, y, windowX, windowY);
}

int32_t Window_ViewAtPosition(int32_t windowX, int32_t windowY) {
    if (CurrentRoom == nullptr) return -1;
    int32_t x = 0, y = 0;
    bool found = false;
    const int32_t view = SearchViews(windowX, windowY, x, y, found);
    return found ? view : -1;
}

int32_t Window_ViewsMouseX(int32_t device) {
    if (device < 0 || device >= kMouseDevices) return 0;
    if (CurrentRoom == nullptr) return io::deviceX[device];
    int32_t x = 0, y = 0;
    Window_ToRoomPosition(io::deviceX[device], io::deviceY[device], x, y);
    return x;
}

int32_t Window_ViewsMouseY(int32_t device) {
    if (device < 0 || device >= kMouseDevices) return 0;
    if (CurrentRoom == nullptr) return io::deviceY[device];
    int32_t x = 0, y = 0;
    Window_ToRoomPosition(io::deviceX[device], io::deviceY[device], x, y);
    return y;
}

int32_t Window_ViewMouseX(int32_t view) {
    int32_t x = 0, y = 0;
    Window_ToViewPosition(view, io::deviceX[0], io::deviceY[0], x, y);
    return x;
}

int32_t Window_ViewMouseY(int32_t view) {
    int32_t x = 0, y = 0;
    Window_ToViewPosition(view, io::deviceX[0], io::deviceY[0], x, y);
    return y;
}
