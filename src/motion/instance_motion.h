// The setters of an instance's position, motion, path position and geometry. Each that changes what the bounding
// box depends on marks the box stale and reports the instance to the spatial index; the property setters do
// nothing at all when the new value equals the old one.
#pragma once

#include <cstdint>

class CInstance;

// Moves the instance; nothing when both values are the current ones (an instance with a skeleton always moves,
// its box follows the animation).
void CInstance_SetPosition(CInstance* instance, float x, float y);
// direction = fmod(value, 360), keeping the sign; then hspeed and vspeed follow.
void CInstance_SetDirection(CInstance* instance, float value);
void CInstance_SetSpeed(CInstance* instance, float value);
// Each then recomputes direction and speed.
void CInstance_SetHspeed(CInstance* instance, float value);
void CInstance_SetVspeed(CInstance* instance, float value);
// hspeed and vspeed from direction and speed, snapped to whole numbers within 0.0001.
void Instance_UpdateHVSpeed(CInstance* instance);
// direction and speed from hspeed and vspeed, snapped likewise.
void CInstance_UpdateDirectionSpeed(CInstance* instance);

// Adds a velocity of amount along direction (degrees) to hspeed and vspeed, then direction and speed follow.
void CInstance_AddMotion(CInstance* instance, float direction, float amount);
// One step of friction (which never turns the motion round), then gravity.
void CInstance_ApplyFrictionGravity(CInstance* instance);

// Whether the motion stage has anything to do for the instance: without speeds, friction, gravity, path state or
// skeleton it stays where it is.
bool Instance_Moves(const CInstance* instance);

// End actions of a path.
constexpr int32_t PATH_END_STOP = 0;
constexpr int32_t PATH_END_RESTART = 1;
constexpr int32_t PATH_END_CONTINUE = 2;
constexpr int32_t PATH_END_REVERSE = 3;

// Starts following path index at speed (pixels per step; negative runs from the end), scale and orientation
// (degrees). Relative: the path's start is placed where the instance stands. Absolute: the instance is moved to
// the path's first point (its last when running backwards). A negative index, a missing path, a path of length 0
// or a negative scale ends following instead.
void CInstance_StartPath(CInstance* instance, int32_t index, float speed, float scale, float orientation,
                         bool relative, int32_t endAction);
// Moves the instance one step along its path: it is placed on the path and its speeds end at 0 with its direction
// along the step. Answers true when the path reached an end this step (the end action has then been applied). A
// scale of 0 draws the whole path at its origin: the position does not move along it.
bool CInstance_AdvancePath(CInstance* instance);

// Path setters: each makes the path state first when the instance has none. Positions are kept in 0..1
// (Path_Fraction: one that is not a number becomes 0).
void CInstance_SetPathPosition(CInstance* instance, float value);
void CInstance_SetPathPositionPrevious(CInstance* instance, float value);
void CInstance_SetPathSpeed(CInstance* instance, float value);
void CInstance_SetPathScale(CInstance* instance, float value);
void CInstance_SetPathOrientation(CInstance* instance, float value);
void CInstance_SetPathEndAction(CInstance* instance, int32_t value);

// Geometry setters.
void CInstance_SetImageXScale(CInstance* instance, float value);
void CInstance_SetImageYScale(CInstance* instance, float value);
void CInstance_SetImageAngle(CInstance* instance, float value);
void Instance_SetMaskIndex(CInstance* instance, int32_t index);
// Forgets the remembered frame count; an image index not below the new sprite's frame count becomes 0.
void CInstance_SetSpriteIndex(CInstance* instance, int32_t index);
// Flag 0x4000 is set exactly when the instance draws unscaled, unrotated, unblended and opaque.
void CInstance_UpdatePlainDrawing(CInstance* instance);
