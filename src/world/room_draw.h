// Drawing one frame of the current room: the application surface, the draw events in their fixed order (pre-draw;
// per view draw-begin, the room's content, draw-end; post-draw; the GUI events), every visible view through its
// port and camera, and the content of one view: the background colour, the layers with their elements and
// instances in layer order, or, in a room without layers, the instances merged by depth with the legacy tiles.
#pragma once

#include <cstdint>

#include "graphics/view.h"

class CInstance;
struct CLayer;

// Draw event subtypes (event type 8).
constexpr int32_t kEventDraw = 8;
constexpr int32_t kDrawNormal = 0;
constexpr int32_t kDrawGUI = 64;
constexpr int32_t kDrawBegin = 72;
constexpr int32_t kDrawEnd = 73;
constexpr int32_t kDrawGUIBegin = 74;
constexpr int32_t kDrawGUIEnd = 75;
constexpr int32_t kDrawPre = 76;
constexpr int32_t kDrawPost = 77;

// The room drawing pass's own state.
struct RoomDrawState {
    bool applicationSurfaceEnabled = true;  // application_surface_enable
    bool applicationSurfaceActive = true;   // the enabled flag as taken at the start of the frame
    int32_t applicationSurfaceWidth = 0, applicationSurfaceHeight = 0;
    int32_t savedWidth = -1, savedHeight = -1;
    bool resizePending = false;
    int32_t newWidth = 0, newHeight = 0;
    bool applicationSurfaceDrawEnabled = true;  // application_surface_draw_enable
    float portScaleX = 1.0f, portScaleY = 1.0f;
    int32_t viewCurrent = 0;  // view_current
    bool guiDrawing = false;
};
inline RoomDrawState RoomDraw;

// Fresh drawing state for a game data load: the application surface takes the default window size.
void RoomDraw_Reset(int32_t defaultWidth, int32_t defaultHeight);

// The whole pass, once per step.
void DrawRoom();
// Delivers a draw event (type 8) to every instance that should get it, in layer order; the rectangle becomes the
// view bounds. With clearFirst the target is cleared to the window colour just before the first instance runs the
// event; answers whether it was.
bool PerformDrawEvent(const GR_ViewBounds& viewRect, int32_t type, int32_t subtype, bool clearFirst = false);
// One view's content.
void DrawTheRoom(const GR_ViewBounds& viewRect);
// Updates the views' cameras and the port scales.
void Views_Update();
// Runs a layer's begin or end script with event_object the layer id and the given event type and number.
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype);
// A layer's shader is selected while the layer is drawn or its draw events run, and reset after it; -1: none.
void Layer_SetShader(int32_t shader);
void Layer_ResetShader(int32_t shader);
// An instance's own drawing: its draw event when its object has one, else its sprite. Answers whether the draw
// event ran (game code, which may have changed the room's lists).
bool DrawLayerInstance(CInstance* instance);
