#include "motion/instance_motion.h"

#include <algorithm>
#include <cmath>

#include "core/instance.h"
#include "motion/collision_stand_in.h"
#include "sprites/sprite_instance.h"

namespace {

constexpr float kPi = 3.1415927f;

// A value within 0.0001 of a whole number becomes that number.
float Snap(float v) {
    const float r = std::nearbyint(v);
    return std::fabs(v - r) < 0.0001f ? r : v;
}

void MarkBoxStale(CInstance* instance) {
    instance->flags |= INSTANCE_BBOX_STALE;
    CollisionTree_MarkDirty(instance);
}

// Stores value into field and marks the box stale; nothing when it is unchanged.
template <typename T>
bool SetGeometry(CInstance* instance, T& field, T value) {
    if (field == value) return false;
    field = value;
    MarkBoxStale(instance);
    return true;
}

}  // namespace

void CInstance_SetPosition(CInstance* instance, float x, float y) {
    if (instance->skeleton == nullptr && instance->x == x && instance->y == y) return;
    instance->flags |= INSTANCE_BBOX_STALE;
    instance->x = x;
    instance->y = y;
    CollisionTree_MarkDirty(instance);
}

void CInstance_SetDirection(CInstance* instance, float value) {
    instance->direction = std::fmod(value, 360.0f);
    Instance_UpdateHVSpeed(instance);
}

void CInstance_SetSpeed(CInstance* instance, float value) {
    if (instance->speed == value) return;
    instance->speed = value;
    Instance_UpdateHVSpeed(instance);
}

void CInstance_SetHspeed(CInstance* instance, float value) {
    if (instance->hspeed == value) return;
    instance->hspeed = value;
    CInstance_UpdateDirectionSpeed(instance);
}

void CInstance_SetVspeed(CInstance* instance, float value) {
    if (instance->vspeed == value) return;
    instance->vspeed = value;
    CInstance_UpdateDirectionSpeed(instance);
}

void Instance_UpdateHVSpeed(CInstance* instance) {
    const double a = instance->direction * kPi / 180.0f;
    instance->hspeed = Snap(static_cast<float>(std::cos(a)) * instance->speed);
    instance->vspeed = Snap(-static_cast<float>(std::sin(a)) * instance->speed);
    MarkBoxStale(instance);
}

void CInstance_UpdateDirectionSpeed(CInstance* instance) {
    const float h = instance->hspeed;
    const float v = instance->vspeed;
    float direction;
    if (h == 0.0f) {
        direction = v > 0.0f ? 270.0f : (v < 0.0f ? 90.0f : 0.0f);
    } else {
        const float d = static_cast<float>(std::atan2(static_cast<double>(v), static_cast<double>(h))) * 180.0f / kPi;
        direction = d <= 0.0f ? -d : 360.0f - d;
    }
    instance->direction = std::fmod(Snap(direction), 360.0f);
    instance->speed = Snap(static_cast<float>(std::sqrt(static_cast<double>(h * h + v * v))));
    MarkBoxStale(instance);
}

void CInstance_SetPathPosition(CInstance* instance, float value) {
    CInstance_PathState(instance)->pathPosition = std::clamp(value, 0.0f, 1.0f);
}

void CInstance_SetPathPositionPrevious(CInstance* instance, float value) {
    CInstance_PathState(instance)->pathPositionPrevious = std::clamp(value, 0.0f, 1.0f);
}

void CInstance_SetPathEndAction(CInstance* instance, int32_t value) {
    CInstance_PathState(instance)->pathEndAction = value;
}

void CInstance_SetImageXScale(CInstance* instance, float value) {
    if (SetGeometry(instance, instance->imageXscale, value)) CInstance_UpdatePlainDrawing(instance);
}

void CInstance_SetImageYScale(CInstance* instance, float value) {
    if (SetGeometry(instance, instance->imageYscale, value)) CInstance_UpdatePlainDrawing(instance);
}

void CInstance_SetImageAngle(CInstance* instance, float value) {
    if (SetGeometry(instance, instance->imageAngle, value)) CInstance_UpdatePlainDrawing(instance);
}

void Instance_SetMaskIndex(CInstance* instance, int32_t index) { SetGeometry(instance, instance->maskIndex, index); }

void CInstance_SetSpriteIndex(CInstance* instance, int32_t index) {
    if (!SetGeometry(instance, instance->spriteIndex, index)) return;
    instance->frameCountCache = -1.0f;
    if (instance->imageIndex >= CInstance_ImageNumber(instance)) instance->imageIndex = 0.0f;
}

void CInstance_UpdatePlainDrawing(CInstance* instance) {
    const bool plain = instance->imageXscale == 1.0f && instance->imageYscale == 1.0f && instance->imageAngle == 0.0f &&
                       instance->imageBlend == 0xFFFFFF && instance->imageAlpha == 1.0f;
    if (plain) {
        instance->flags |= INSTANCE_PLAIN_DRAW;
    } else {
        instance->flags &= ~INSTANCE_PLAIN_DRAW;
    }
}
