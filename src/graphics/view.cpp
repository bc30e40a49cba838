/*
 * Turns a view rectangle and its angle into view and projection matrices, and keeps the whole-unit
 * bounds used for culling. Setting a view updates the bounds and marks their world-space
 * counterpart dirty, to be worked out again when next asked for. The viewport is kept alongside,
 * and the tile tests compare it with the bounds to learn how many units a pixel covers. Changes of
 * viewport that must not affect queued drawing go through the functions that flush the batch
 * first.
 */
#include "graphics/view.h"

#include <algorithm>
#include <cmath>

#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/matrix.h"
#include "graphics/render_state.h"

ViewState view;

namespace {
GR_Viewport currentViewport = {0, 0, 0, 0};
}

void GR_SetViewProjection(float x, float y, float width, float height, float angle) {
    view.regionX = x, view.regionY = y, view.regionWidth = width, view.regionHeight = height;
    view.regionAngle = angle;
    GR_SetViewBounds(x, y, width, height, angle);
    float cx = x + 0.5f * width, cy = y + 0.5f * height;
    // Degrees to radians, negated: the view's rotation is expressed through the up vector. Angle 0
    // gives up (0, 1) and 90 gives (-1, 0).
    float a = angle * -0.017453292f;
    float up[3] = {static_cast<float>(std::sin(static_cast<double>(a))),
                   static_cast<float>(std::cos(static_cast<double>(a))), 0.0f};
    float at[3] = {cx, cy, 0.0f};
    Matrix4x4 viewMatrix, projection;
    view.zNear = 1.0f;
    view.zFar = 32000.0f;
    if (threeDMode && renderStateFlags.perspective) {
        // The eye stands one view width in front of z = 0, and the near plane is 1 by height /
        // width at distance 1. At z = 0 the view therefore spans width by height, the same
        // rectangle as the orthographic case.
        float eye[3] = {cx, cy, -width};
        Matrix_LookAt(viewMatrix, eye, at, up);
        view.orthographic = false;
        Matrix_Perspective(projection, 1.0f, height / width, 1.0f, 32000.0f);
    } else {
        // With the planes at 1 and 32000 from the eye, depths from -15999 to 16000 are visible.
        float eye[3] = {cx, cy, -16000.0f};
        Matrix_LookAt(viewMatrix, eye, at, up);
        view.orthographic = true;
        // The negated height makes y grow downwards for 2D; in 3D mode the height keeps its sign.
        Matrix_Ortho(projection, width, threeDMode ? height : -height, 1.0f, 32000.0f);
    }
    GR_SetMatrices(nullptr, &viewMatrix, &projection);
    GR_MarkViewBoundsDirty();
}

void GR_SetProjectionOrtho(float x, float y, float width, float height, float angle) {
    float cx = x + width * 0.5f, cy = y + height * 0.5f;
    float a = angle * -0.017453292f;
    float eye[3] = {cx, cy, -16000.0f};
    float at[3] = {cx, cy, 0.0f};
    float up[3] = {static_cast<float>(std::sin(static_cast<double>(a))),
                   static_cast<float>(std::cos(static_cast<double>(a))), 0.0f};
    Matrix4x4 viewMatrix, projection;
    Matrix_LookAt(viewMatrix, eye, at, up);
    Matrix_Ortho(projection, width, -height, 1.0f, 32000.0f);
    GR_SetMatrices(nullptr, &viewMatrix, &projection);
    // The bounds still describe the earlier view, so culling by them could drop sprites that lie
    // inside this rectangle.
    spriteCullingOff = true;
}

// The bounds are whole units; a view placed or sized beyond 32 bits, or not by a number, gets the indefinite value
// for that edge (Real_TruncateInt32).
void GR_SetViewBounds(float x, float y, float width, float height, float angle) {
    if (std::fabs(angle) < 0.001f) {
        // Truncation drops the fraction, so the 0.999 pads the edges outwards first: x = 10.5 with
        // width 100 gives 9 and 111.
        view.bounds = {Real_TruncateInt32(x - 0.999f), Real_TruncateInt32(y - 0.999f),
                       Real_TruncateInt32(x + width + 0.999f), Real_TruncateInt32(y + height + 0.999f)};
        return;
    }
    float r = angle * 0.017453292f;
    float s = std::fabs(static_cast<float>(std::sin(static_cast<double>(r))));
    float c = std::fabs(static_cast<float>(std::cos(static_cast<double>(r))));
    // Size of the axis-aligned box around the rotated rectangle, kept on the same centre. A 100 by
    // 50 view at the origin turned by 90 degrees gives a box of about 50 by 100, from x 25 to 75
    // and y -25 to 75.
    float w = c * width + s * height;
    float h = s * width + c * height;
    view.bounds = {Real_TruncateInt32((width - w) / 2.0f + x), Real_TruncateInt32((height - h) / 2.0f + y),
                   Real_TruncateInt32((w + width) / 2.0f + x), Real_TruncateInt32((h + height) / 2.0f + y)};
}

void GR_RecomputeViewBounds() {
    Matrix4x4 m;
    GR_GetMatrix(kMatrixWorld, m);
    // The bounds are in the space after the world matrix, so its inverse takes them back. A world
    // scale of 2 turns bounds of 0 to 200 into 0 to 100.
    Matrix_Inverse(m);
    const GR_ViewBounds& b = view.bounds;
    const float corners[4][2] = {{static_cast<float>(b.left), static_cast<float>(b.top)},
                                 {static_cast<float>(b.right), static_cast<float>(b.top)},
                                 {static_cast<float>(b.right), static_cast<float>(b.bottom)},
                                 {static_cast<float>(b.left), static_cast<float>(b.bottom)}};
    GR_ViewBounds local = {0, 0, 0, 0};
    // All four corners are needed because a rotating matrix can make any of them the extreme. The
    // first one seeds the box, so the initial zeros never widen it.
    for (int i = 0; i < 4; ++i) {
        int32_t x = Real_TruncateInt32(corners[i][0] * m(0, 0) + corners[i][1] * m(1, 0) + m(3, 0));
        int32_t y = Real_TruncateInt32(corners[i][0] * m(0, 1) + corners[i][1] * m(1, 1) + m(3, 1));
        if (i == 0 || x < local.left) local.left = x;
        if (i == 0 || x > local.right) local.right = x;
        if (i == 0 || y < local.top) local.top = y;
        if (i == 0 || y > local.bottom) local.bottom = y;
    }
    view.localBounds = local;
    view.localBoundsDirty = false;
}

void GR_MarkViewBoundsDirty() { view.localBoundsDirty = true; }

bool GR_TileSpansAPixel(float size, bool horizontal) {
    const GR_ViewBounds& b = view.bounds;
    // Subtracted in 64 bits, as edges near the 32-bit limits would overflow.
    const int64_t units = horizontal ? int64_t{b.right} - b.left : int64_t{b.bottom} - b.top;
    const int32_t pixels = horizontal ? currentViewport.width : currentViewport.height;
    // Multiplied out to avoid dividing by an empty view. With 1000 units over 500 pixels, a tile
    // of 2 passes and one of 0.5 does not.
    return static_cast<double>(size) * pixels >= static_cast<double>(units);
}

int64_t GR_TilesPerPixel(float size, bool horizontal) {
    const GR_ViewBounds& b = view.bounds;
    const int64_t units = horizontal ? int64_t{b.right} - b.left : int64_t{b.bottom} - b.top;
    const int32_t pixels = horizontal ? currentViewport.width : currentViewport.height;
    const double covered = static_cast<double>(size) * pixels;
    // Written as a negation so that NaN is caught together with zero and negative sizes.
    if (!(covered > 0.0) || covered >= static_cast<double>(units)) return 1;
    // With 1000 units over 500 pixels, tiles of 0.5 cover 250, so 4 make a pixel. The cap keeps
    // the cast within 64 bits when the covered size is tiny.
    return static_cast<int64_t>(std::min(std::ceil(static_cast<double>(units) / covered), 1e18));
}

void GR_SetScreenSize(int32_t width, int32_t height) {
    if (width > display.bufferWidth) width = display.bufferWidth;
    if (height > display.bufferHeight) height = display.bufferHeight;
    // An unchanged size returns before the projection is reset, so a view set in the meantime
    // stays in force.
    if (width == view.drawWidth && height == view.drawHeight) return;
    view.drawWidth = width;
    view.drawHeight = height;
    if (GR_DeviceExists()) {
        // Quads already queued must go out under the old viewport.
        GR_Batch_Flush();
        view.storedViewport = {0, 0, width, height};
        GR_SetViewport(0, 0, width, height);
    }
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void GR_GetScreenSize(int32_t& width, int32_t& height) {
    width = view.drawWidth;
    height = view.drawHeight;
}

void GR_ViewportRaw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!GR_DeviceExists()) return;
    GR_Batch_Flush();
    view.storedViewport = {x, y, width, height};
    GR_SetViewport(x, y, width, height);
}

void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Recorded even without a device, so the tile tests and later restores still have a value.
    // Nothing is flushed here; callers with queued drawing do that first.
    currentViewport = {x, y, width, height};
    if (GR_DeviceExists()) gl::Targets_SetViewport(x, y, width, height);
}

const GR_Viewport& GR_GetViewport() { return currentViewport; }
