// The view: a rectangle of the world, optionally rotated, mapped onto the current viewport; its axis-aligned bounds
// cull what lies outside. Also the drawing size and the viewports that surfaces save and restore.
#pragma once

#include <cstdint>

struct GR_Viewport {
    int32_t x, y, width, height;
};

struct GR_ViewBounds {
    int32_t left, top, right, bottom;
};

struct ViewState {
    int32_t drawWidth = 0, drawHeight = 0;
    GR_Viewport storedViewport = {0, 0, 0, 0};
    float regionX = 0.0f, regionY = 0.0f, regionWidth = 0.0f, regionHeight = 0.0f, regionAngle = 0.0f;
    bool orthographic = true;
    float zNear = 1.0f, zFar = 32000.0f;
    GR_ViewBounds bounds = {0, 0, 0, 0};
    GR_ViewBounds localBounds = {0, 0, 0, 0};
    bool localBoundsDirty = true;
};

extern ViewState view;

void GR_SetViewProjection(float x, float y, float width, float height, float angle);
void GR_SetViewBounds(float x, float y, float width, float height, float angle);
// The view's bounds in the world's coordinates (localBounds) worked out again from the bounds and the world matrix.
void GR_RecomputeViewBounds();
// Brings localBounds up to date: every sprite drawn asks first, and they change only with the view or the matrices.
inline void GR_ComputeViewBounds() {
    if (view.localBoundsDirty) GR_RecomputeViewBounds();
}
void GR_MarkViewBoundsDirty();
// Whether a tile of the size (in the world's units) across the horizontal or vertical axis is at least a pixel of
// the viewport, which shows the view's bounds. Smaller tiles cannot be told apart one by one, and a view full of
// them would queue more quads than the target has pixels (billions at a tiny scale): a vector sprite's tiled draw
// leaves them out; textured tiled draws group them into blocks (GR_TilesPerPixel).
bool GR_TileSpansAPixel(float size, bool horizontal);
// The fewest tiles of the size side by side along the axis that span a pixel of the viewport: 1 for a tile of a
// pixel or more (also for a size that is not a positive finite number).
int64_t GR_TilesPerPixel(float size, bool horizontal);
void GR_SetScreenSize(int32_t width, int32_t height);
void GR_GetScreenSize(int32_t& width, int32_t& height);
void GR_ViewportRaw(int32_t x, int32_t y, int32_t width, int32_t height);
// A 2D orthographic view of the rectangle (y down) without touching the stored region or the bounds; sprite culling
// is switched off.
void GR_SetProjectionOrtho(float x, float y, float width, float height, float angle);

// The device viewport with its scissor rectangle; the last one set is kept for those that restore it.
void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
const GR_Viewport& GR_GetViewport();
