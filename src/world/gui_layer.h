// The GUI layer: the settings of the GUI size built-ins and the transform they give, from GUI units to window
// pixels. The GUI draw events run through it, and pointer positions come back through its inverse.
#pragma once

#include <cstdint>

#include "graphics/matrix.h"
#include "graphics/view.h"
#include "world/window_position.h"

// An offset that was not given.
constexpr float kGuiOffsetNotSet = 2147483648.0f;

struct GuiSettings {
    int32_t width = -1, height = -1;  // -1: not set
    bool maximise = false;
    float offsetX = kGuiOffsetNotSet, offsetY = kGuiOffsetNotSet;
    float scaleX = 1.0f, scaleY = 1.0f;
};
inline GuiSettings guiSettings;

// What the transform is computed from: the display (back buffer), the application surface (the display's size
// while there is none) and where that surface is drawn.
struct GuiFrame {
    int32_t displayWidth, displayHeight;
    int32_t surfaceWidth, surfaceHeight;
    DrawRect drawRect;
};

struct GuiTransform {
    float scaleX, scaleY, offsetX, offsetY;
    Matrix4x4 view;     // GUI units to the centred orthographic space of the display
    Matrix4x4 inverse;  // window pixels to GUI units
};

GuiTransform GUI_ComputeTransform(const GuiSettings& settings, const GuiFrame& frame);
// The visible GUI rectangle of a transform.
GR_ViewBounds GUI_Bounds(const GuiTransform& transform, const GuiFrame& frame);

// The defaults of a fresh game: no size, not maximised.
void GUI_ResetSettings();
// display_set_gui_size and display_set_gui_maximize.
void GUI_SetSize(int32_t width, int32_t height);
void GUI_SetMaximise(float scaleX, float scaleY, float offsetX, float offsetY);
// The layer's size in GUI units: the size set, else the display's.
int32_t GUI_Width();
int32_t GUI_Height();

// The viewport, the projection and view of the GUI layer, with its visible rectangle as the view bounds; keeps the
// inverse for the pointer conversions. Answers those bounds.
GR_ViewBounds GUI_SetupProjection();
// While the GUI events run, sets the GUI projection up again and answers true; else answers false.
bool GUI_RestoreProjection();
