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

// Path setters: each makes the path state first when the instance has none. Positions are clamped to 0..1.
void CInstance_SetPathPosition(CInstance* instance, float value);
void CInstance_SetPathPositionPrevious(CInstance* instance, float value);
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
