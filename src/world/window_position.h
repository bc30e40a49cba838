// Window pixels to room coordinates: the draw rectangle of the application surface within the window, the way
// through one view's port, and the view under a window point. The mouse position of a device in room coordinates
// (mouse_x, mouse_y, the mouse events) comes from here.
#pragma once

#include <cstdint>

struct DrawRect {
    int32_t left, top, right, bottom;
};

// Where the application surface is drawn: the whole display, or with keep-aspect-ratio the largest rectangle of the
// surface's aspect centred in it.
DrawRect Window_GetDrawRect();
// Through view `view` (0 to 7): the outputs stay untouched for a view out of range, not shown, or whose port has no
// width or height.
void Window_ToViewPosition(int32_t view, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y);
// Through the view under the point (the highest-numbered one that contains it); without views, scaled to the room.
void Window_ToRoomPosition(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y);
// The view under a window point; -1 when none or without a room.
int32_t Window_ViewAtPosition(int32_t windowX, int32_t windowY);
// A room point through view `view` (its camera, or its rectangle and angle; then its port and the draw rectangle)
// to window pixels, each rounded to the nearest; the rounded point itself when the view is not shown.
void View_RoomToWindow(int32_t view, double x, double y, int32_t& windowX, int32_t& windowY);
// The same through the view being drawn.
void Window_FromRoomPosition(double x, double y, int32_t& windowX, int32_t& windowY);
// Device 0 to 9's mouse in room coordinates (the raw client position without a room); 0 for other devices.
int32_t Window_ViewsMouseX(int32_t device);
int32_t Window_ViewsMouseY(int32_t device);
// Device 0's mouse through one view.
int32_t Window_ViewMouseX(int32_t view);
int32_t Window_ViewMouseY(int32_t view);
