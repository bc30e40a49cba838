// Touch gestures: while a pointer device's left button is held, a recogniser follows it and turns what it does into
// gesture events (event type 13): tap (with its count), double tap, drag start, dragging, drag end and flick. While two
// are held at once, their tracks (world/touch_tracks.h) can start a pinch (the two moving apart or together: pinch
// start, pinch out, pinch in, pinch end) and a rotation (the line between them turning: rotate start, rotating, rotate
// end). Each event runs for the instances under its position whose objects have it, then as the global form (64 +
// type) for every instance of the objects that have that; its map is event_data while it runs.
//
// Distances are in inches (pixels over the display's dots per inch), speeds in inches per second, times in
// microseconds and angles in degrees.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ds/ds_map_ref.h"

// Event types (subtypes of event 13); the global form adds 64.
constexpr int32_t kGestureTap = 0;
constexpr int32_t kGestureDoubleTap = 1;
constexpr int32_t kGestureDragStart = 2;
constexpr int32_t kGestureDragging = 3;
constexpr int32_t kGestureDragEnd = 4;
constexpr int32_t kGestureFlick = 5;
constexpr int32_t kGesturePinchStart = 6;
constexpr int32_t kGesturePinchIn = 7;
constexpr int32_t kGesturePinchOut = 8;
constexpr int32_t kGesturePinchEnd = 9;
constexpr int32_t kGestureRotateStart = 10;
constexpr int32_t kGestureRotating = 11;
constexpr int32_t kGestureRotateEnd = 12;
constexpr int32_t kGestureGlobal = 64;

struct GestureSettings {
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f;
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    // A finger moving within this angle of the line to the other one moves towards it (or, for away, from it).
    float pinchAngleTowards = 45;
    float pinchAngleAway = 45;
    // Two moving fingers pinch only when their directions lie more than 180 degrees less this apart.
    float pinchOppositeAngle = 45;
    int64_t rotateTime = 160000;
    float rotateAngle = 5;
};
inline constexpr GestureSettings gestureSettings{};

struct GestureEvent {
    int32_t type;
    DsMapRef map;  // the event's map, as made
    std::vector<int32_t> instances;
};

// Once per step from the mouse stage (new-format data only), with the step's time: frees the last step's events,
// updates every recogniser, runs the events they queued, drops the finished ones and starts recognisers for newly
// pressed devices.
void Gesture_Process(int64_t now);
// The events of the last Gesture_Process, in the order they ran; their maps live until the next one.
std::span<const GestureEvent> Gesture_LastEvents();
// Shut-down: every recogniser and queued event deleted.
void Gesture_Shutdown();
