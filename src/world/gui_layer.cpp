/*
 * Places the GUI layer on the display: turns the size or maximise settings, the display, the
 * application surface and the drawn rectangle into a scale and offset, and from these a view
 * matrix, an inverse and visible bounds. GUI_SetupProjection sets the viewport and projection,
 * then ComputeBounds reads the shared guiSettings and publishes the results to
 * guiInverseTransform, the view matrix and view.bounds. Setters replace guiSettings whole and
 * recompute at once during GUI drawing; otherwise the new values wait for the next setup.
 */
#include "world/gui_layer.h"

#include <algorithm>
#include <cmath>

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "input/gui_point.h"
#include "world/room_draw.h"

namespace {

GuiFrame CurrentFrame() {
    const int32_t width = GR_Display_GetBufferWidth(), height = GR_Display_GetBufferHeight();
    // Without an application surface the display size stands in, so an unset GUI size still has
    // something to scale from.
    const bool surface = Surface_Exists(ApplicationSurfaceId);
    return {width, height, surface ? Surface_GetWidth(ApplicationSurfaceId) : width,
            surface ? Surface_GetHeight(ApplicationSurfaceId) : height, Window_GetDrawRect()};
}

// Computes the transform, keeps its inverse for the pointer conversions, makes it the view and its visible
// rectangle the view bounds.
GR_ViewBounds ComputeBounds() {
    const GuiFrame frame = CurrentFrame();
    const GuiTransform transform = GUI_ComputeTransform(guiSettings, frame);
    guiInverseTransform = transform.inverse;
    GR_SetMatrix(kMatrixView, transform.view);
    const GR_ViewBounds bounds = GUI_Bounds(transform, frame);
    view.bounds = bounds;
    GR_MarkViewBoundsDirty();
    return bounds;
}

void RecomputeWhileDrawing() {
    if (RoomDraw.guiDrawing) ComputeBounds();
}

// A scale of 0 (a maximise scale of 0, or nothing of the window drawn) would make the layer's inverse and bounds
// infinite: the layer stays unscaled instead.
float UsableScale(float scale) { return std::isfinite(scale) && scale != 0.0f ? scale : 1.0f; }

// A bound far outside the display saturates rather than overflow; one that is not a number (an offset given as
// one) is 0.
int32_t ToBound(float value) {
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31; the next one up would not fit in int32_t, and
    // casting it is undefined.
    return static_cast<int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

}  // namespace

GuiTransform GUI_ComputeTransform(const GuiSettings& settings, const GuiFrame& frame) {
    const auto dw = static_cast<float>(frame.displayWidth), dh = static_cast<float>(frame.displayHeight);
    GuiTransform t{};
    if (settings.maximise) {
        t.scaleX = UsableScale(settings.scaleX);
        t.scaleY = UsableScale(settings.scaleY);
        // The projection's origin is the display centre, so minus half the width puts GUI x 0 at
        // the left edge. Flooring keeps this base on a whole number for odd widths: 1281 gives
        // -640.
        t.offsetX = -std::floor(dw * 0.5f) + (settings.offsetX != kGuiOffsetNotSet ? settings.offsetX : 0.0f);
        t.offsetY = -std::floor(dh * 0.5f) + (settings.offsetY != kGuiOffsetNotSet ? settings.offsetY : 0.0f);
    } else {
        // A size of 0 is taken as not set, like a negative one: nothing could be drawn in it.
        const auto width = static_cast<float>(settings.width <= 0 ? frame.surfaceWidth : settings.width);
        const auto height = static_cast<float>(settings.height <= 0 ? frame.surfaceHeight : settings.height);
        const auto drawnWidth = static_cast<float>(frame.drawRect.right - frame.drawRect.left);
        const auto drawnHeight = static_cast<float>(frame.drawRect.bottom - frame.drawRect.top);
        // The layer is stretched to fill the drawn rectangle: 960 drawn pixels over a GUI width of
        // 480 give scale 2 and offset -480.
        t.scaleX = UsableScale(drawnWidth / width);
        t.scaleY = UsableScale(drawnHeight / height);
        t.offsetX = -std::floor(drawnWidth * 0.5f);
        t.offsetY = -std::floor(drawnHeight * 0.5f);
    }
    Matrix_Identity(t.view);
    t.view(0, 0) = t.scaleX;
    t.view(1, 1) = t.scaleY;
    t.view(3, 0) = t.offsetX;
    t.view(3, 1) = t.offsetY;
    // Depth 0 moves to the middle of the 1 to 32000 range that GUI_SetupProjection sets, leaving
    // room on both sides before clipping.
    t.view(3, 2) = 16000.0f;
    Matrix_Identity(t.inverse);
    t.inverse(0, 0) = 1.0f / t.scaleX;
    t.inverse(1, 1) = 1.0f / t.scaleY;
    // Takes display pixels counted from the left edge, hence the extra half width: with display
    // 1280, scale 2 and offset -480, pixel 160 maps to 80 - 80 = 0.
    t.inverse(3, 0) = -(dw * 0.5f + t.offsetX) / t.scaleX;
    t.inverse(3, 1) = -(dh * 0.5f + t.offsetY) / t.scaleY;
    t.inverse(3, 2) = -1.0f;
    return t;
}

GR_ViewBounds GUI_Bounds(const GuiTransform& t, const GuiFrame& frame) {
    const auto dw = static_cast<float>(frame.displayWidth), dh = static_cast<float>(frame.displayHeight);
    // Undoes the view for the display edges, rounding outward so partly visible units count.
    // Display 1280, scale 2 and offset -480 give -80 to 560, which includes the bars beside a 480
    // wide layer.
    return {ToBound(std::floor((-dw * 0.5f - t.offsetX) / t.scaleX)),
            ToBound(std::floor((-dh * 0.5f - t.offsetY) / t.scaleY)),
            ToBound(std::ceil((dw * 0.5f - t.offsetX) / t.scaleX)),
            ToBound(std::ceil((dh * 0.5f - t.offsetY) / t.scaleY))};
}

void GUI_ResetSettings() { guiSettings = GuiSettings{}; }

void GUI_SetSize(int32_t width, int32_t height) {
    // Starting from defaults drops any earlier maximise mode, scales and offsets.
    guiSettings = GuiSettings{};
    guiSettings.width = width;
    guiSettings.height = height;
    RecomputeWhileDrawing();
}

void GUI_SetMaximise(float scaleX, float scaleY, float offsetX, float offsetY) {
    guiSettings = GuiSettings{-1, -1, true, offsetX, offsetY, scaleX, scaleY};
    RecomputeWhileDrawing();
}

int32_t GUI_Width() { return guiSettings.width >= 0 ? guiSettings.width : GR_Display_GetBufferWidth(); }
int32_t GUI_Height() { return guiSettings.height >= 0 ? guiSettings.height : GR_Display_GetBufferHeight(); }

GR_ViewBounds GUI_SetupProjection() {
    const int32_t width = GR_Display_GetBufferWidth(), height = GR_Display_GetBufferHeight();
    GR_ViewportRaw(0, 0, width, height);
    Matrix4x4 projection;
    // The negative height makes y grow downwards.
    Matrix_Ortho(projection, static_cast<float>(width), -static_cast<float>(height), 1.0f, 32000.0f);
    GR_SetMatrix(kMatrixProjection, projection);
    return ComputeBounds();
}

bool GUI_RestoreProjection() {
    // Outside GUI drawing nothing is changed, and false tells the caller so.
    if (!RoomDraw.guiDrawing) return false;
    GUI_SetupProjection();
    return true;
}
