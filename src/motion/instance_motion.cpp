/*
 * Keeps an instance's two forms of motion in step, hspeed and vspeed on one side and direction and
 * speed on the other, and moves instances along paths. A change to one form goes through
 * Instance_UpdateHVSpeed or CInstance_UpdateDirectionSpeed, which derives the other. Angles are in
 * degrees and y grows downwards, so 90 points up and gives a negative vspeed. Changes of position,
 * motion, scale, angle, mask or sprite mark the bounding box stale and tell the collision tree.
 * CInstance_StartPath sets up the path state that CInstance_AdvancePath then steps.
 */
#include "motion/instance_motion.h"

#include <cmath>

#include "collision/collision_tree.h"
#include "core/instance.h"
#include "core/math_builtins.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "sprites/skeleton_instance.h"
#include "sprites/sprite_instance.h"

namespace {


// A value within 0.0001 of a whole number becomes that number.
float Snap(float v) {
    // This removes rounding residue: the cosine of 90 degrees times a speed of 4 is about
    // -0.0000002 and becomes 0, so tests against 0 such as those in Instance_Moves hold.
    const float r = std::nearbyint(v);
    return std::fabs(v - r) < 0.0001f ? r : v;
}

float Radians(float degrees) { return degrees * kPiF / 180.0f; }
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }

void MarkBoxStale(CInstance* instance) {
    instance->flags |= INSTANCE_BBOX_STALE;
    CollisionTree_MarkDirty(instance);
}

// Stores value into field and marks the box stale; nothing when it is unchanged.
template <typename T>
bool SetGeometry(CInstance* instance, T& field, T value) {
    // The result tells the caller whether anything changed, so follow-up work can be skipped for
    // an equal value.
    if (field == value) return false;
    field = value;
    MarkBoxStale(instance);
    return true;
}

// A path offset (dx, dy) scaled and turned by the path's orientation q.
PathPoint Orient(float scale, float dx, float dy, float cosQ, float sinQ) {
    // With y growing downwards a positive q turns counterclockwise on screen: at 90 degrees and
    // scale 1 the offset (10, 0) becomes (0, -10), straight up.
    return {scale * (dx * cosQ + dy * sinQ), scale * (dy * cosQ - dx * sinQ), 0.0f};
}

// The end action of a path that reached position 0 running backwards (atStart) or 1 running forwards.
void ApplyEndAction(InstancePathState* state, const CPath& path, float cosQ, float sinQ) {
    const float position = state->pathPosition;
    // The sign of the speed matters as much as the position: a path that stands at 0 and runs
    // forwards has just begun, not ended.
    const bool atStart = position <= 0.0f && state->pathSpeed < 0.0f;
    const bool atEnd = position >= 1.0f && state->pathSpeed > 0.0f;
    if (!atStart && !atEnd) return;
    switch (state->pathEndAction) {
        case PATH_END_STOP:
            state->pathPosition = atEnd ? 1.0f : 0.0f;
            // An index of -1 stands for no path, the same value CInstance_StartPath stores when it
            // refuses one.
            state->pathIndex = -1;
            break;
        case PATH_END_RESTART:
            // Going on by a whole length keeps whatever lies past the end: 1.0 running forwards
            // becomes 0.0, and 0.0 running backwards becomes 1.0.
            state->pathPosition = atEnd ? position - 1.0f : position + 1.0f;
            break;
        case PATH_END_CONTINUE: {
            // The origin moves by the scaled and turned way from the first point to the last, so
            // the next round begins where this one ended. An unturned path from (0, 0) to (100, 0)
            // at scale 1 moves its origin 100 to the right each time it ends forwards.
            const PathPoint first = path.GetPosition(0.0f), last = path.GetPosition(1.0f);
            const PathPoint shift = Orient(state->pathScale, last.x - first.x, last.y - first.y, cosQ, sinQ);
            const float sign = atEnd ? 1.0f : -1.0f;
            state->pathOriginX += sign * shift.x;
            state->pathOriginY += sign * shift.y;
            state->pathPosition = atEnd ? position - 1.0f : position + 1.0f;
            break;
        }
        case PATH_END_REVERSE:
            if (atEnd) {
                // The position is mirrored at the end it reached, so a distance past 1 is
                // travelled back from 1, and the speed changes sign to match.
                state->pathPosition = 2.0f - position;
                state->pathSpeed = -std::fabs(state->pathSpeed);
            } else {
                state->pathPosition = 0.0f - position;
                state->pathSpeed = std::fabs(state->pathSpeed);
            }
            break;
        default:
            state->pathPosition = 1.0f;
            state->pathIndex = -1;
            break;
    }
}

}  // namespace

void CInstance_SetPosition(CInstance* instance, float x, float y) {
    // An instance with a skeleton passes this test even when it has not moved, so its box is
    // marked stale on every call.
    if (instance->skeleton == nullptr && instance->x == x && instance->y == y) return;
    instance->flags |= INSTANCE_BBOX_STALE;
    instance->x = x;
    instance->y = y;
    CollisionTree_MarkDirty(instance);
}

void CInstance_SetDirection(CInstance* instance, float value) {
    // std::fmod keeps the sign: 450 becomes 90, but -90 stays -90. Directions derived from hspeed
    // and vspeed lie in 0 to 360 instead, with 360 left out.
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
    ++Instance_MotionChanges;
    const float a = Radians(instance->direction);
    instance->hspeed = Snap(Cos(a) * instance->speed);
    // Speed 4 in direction 90 gives hspeed 0 and vspeed -4. A negative speed is allowed and moves
    // the instance against its direction.
    instance->vspeed = Snap(-Sin(a) * instance->speed);
    MarkBoxStale(instance);
}

void CInstance_UpdateDirectionSpeed(CInstance* instance) {
    ++Instance_MotionChanges;
    const float h = instance->hspeed;
    const float v = instance->vspeed;
    float direction;
    // Without horizontal speed the direction is straight down (270) or up (90). With both parts 0
    // it becomes 0, so the earlier heading is lost.
    if (h == 0.0f) {
        direction = v > 0.0f ? 270.0f : (v < 0.0f ? 90.0f : 0.0f);
    } else {
        const float d = static_cast<float>(std::atan2(static_cast<double>(v), static_cast<double>(h))) * 180.0f / kPiF;
        // atan2 measures with y downwards, so its sign is turned: h = 3, v = -3 gives -45 and
        // becomes 45, while h = 3, v = 3 gives 45 and becomes 315.
        direction = d <= 0.0f ? -d : 360.0f - d;
    }
    // Snapping can lift a value just below 360 to 360 itself; the remainder then brings it to 0.
    instance->direction = std::fmod(Snap(direction), 360.0f);
    // The root is never negative, so an instance with speed -4 and direction 0 comes out of this
    // as speed 4 and direction 180.
    instance->speed = Snap(static_cast<float>(std::sqrt(static_cast<double>(h * h + v * v))));
    MarkBoxStale(instance);
}

void CInstance_AddMotion(CInstance* instance, float direction, float amount) {
    const float a = Radians(direction);
    // Both parts are changed directly and not through their setters, so direction and speed are
    // derived once, from the finished sum.
    instance->hspeed += Cos(a) * amount;
    instance->vspeed -= Sin(a) * amount;
    CInstance_UpdateDirectionSpeed(instance);
}

void CInstance_ApplyFrictionGravity(CInstance* instance) {
    if (const float f = instance->friction; f != 0.0f) {
        const float s = instance->speed;
        const float n = s > 0.0f ? s - f : s + f;
        // Friction stops at 0 instead of pushing the other way: speed 0.3 with friction 0.5 gives
        // -0.2, which has crossed 0, so the speed becomes 0. Speed -2 with friction 0.5 becomes
        // -1.5.
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
            instance->speed = 0.0f;
            Instance_UpdateHVSpeed(instance);
        } else if (s != 0.0f && n != s) {
            instance->speed = n;
            Instance_UpdateHVSpeed(instance);
        }
    }
    // Gravity comes after friction and adds to the hspeed and vspeed friction has already reduced;
    // swapping the two would give other speeds.
    if (const float g = instance->gravity; g != 0.0f) {
        const float a = Radians(instance->gravityDirection);
        instance->hspeed += Cos(a) * g;
        instance->vspeed -= Sin(a) * g;
        CInstance_UpdateDirectionSpeed(instance);
    }
}

// A path state counts by being there at all, even when its path has ended and its index is -1.
bool Instance_Moves(const CInstance* instance) {
    return instance->hspeed != 0.0f || instance->vspeed != 0.0f || instance->friction != 0.0f ||
           instance->gravity != 0.0f || instance->pathState != nullptr || instance->skeleton != nullptr;
}

void CInstance_StartPath(CInstance* instance, int32_t index, float speed, float scale, float orientation,
                         bool relative, int32_t endAction) {
    InstancePathState* state = CInstance_PathState(instance);
    state->pathIndex = index;
    // A negative index ends the current path and leaves the rest of the state as it was.
    if (index < 0) return;
    const CPath* path = Path_Get(index);
    // CInstance_AdvancePath divides by the length, so a path without one is refused. Written as a
    // negation, the test refuses a length that is not a number as well.
    if (path == nullptr || !(path->GetLength() > 0.0f)) {
        state->pathIndex = -1;
        return;
    }
    state->pathSpeed = speed;
    // A path run backwards begins at its far end.
    state->pathPosition = speed >= 0.0f ? 0.0f : 1.0f;
    state->pathPositionPrevious = state->pathPosition;
    state->pathScale = scale;
    // A negative scale ends the path here, but a scale of 0 is accepted; CInstance_AdvancePath
    // then skips the step, which would divide by it.
    if (scale < 0.0f) {
        state->pathIndex = -1;
        return;
    }
    state->pathOrientation = orientation;
    state->pathEndAction = endAction;
    if (relative) {
        // The origin is the place of the path's first point, so a relative path is laid with that
        // point on the instance.
        state->pathOriginX = instance->x;
        state->pathOriginY = instance->y;
        return;
    }
    // An absolute path puts the instance on the end it starts from. The origin is still taken from
    // position 0 when it runs backwards, because CInstance_AdvancePath measures offsets from
    // there.
    const PathPoint at = path->GetPosition(speed < 0.0f ? 1.0f : 0.0f);
    CInstance_SetPosition(instance, at.x, at.y);
    const PathPoint first = path->GetPosition(0.0f);
    state->pathOriginX = first.x;
    state->pathOriginY = first.y;
}

bool CInstance_AdvancePath(CInstance* instance) {
    InstancePathState* state = instance->pathState;
    if (state == nullptr) return false;
    const CPath* path = Path_Get(state->pathIndex);
    if (path == nullptr || !(path->GetLength() > 0.0f)) return false;
    const float q = Radians(state->pathOrientation);
    const float cosQ = Cos(q), sinQ = Sin(q);
    bool ended = false;
    if (state->pathScale != 0.0f) {
        // The speed stored along the path is a percentage, and dividing by scale and length turns
        // a distance into a share of the path. With pathSpeed 5, factor 100, scale 1 and length
        // 200 the step is 0.025; at scale 2 it is 0.0125, as the path is then twice as long.
        const float factor = path->GetPosition(state->pathPosition).speed;
        CInstance_SetPathPosition(instance, state->pathPosition + state->pathSpeed *
                                                                      (factor / (state->pathScale * 100.0f)) /
                                                                      path->GetLength());
        if (!(state->pathPosition > 0.0f && state->pathPosition < 1.0f)) {
            ended = state->pathSpeed != 0.0f;
            ApplyEndAction(state, *path, cosQ, sinQ);
        }
    }
    // Position and origin are read after the end action, so a restarted or continued path gives
    // its new place in this same step.
    const PathPoint at = path->GetPosition(state->pathPosition);
    const PathPoint first = path->GetPosition(0.0f);
    const PathPoint offset = Orient(state->pathScale, at.x - first.x, at.y - first.y, cosQ, sinQ);
    const float targetX = state->pathOriginX + offset.x;
    const float targetY = state->pathOriginY + offset.y;
    // The way to the target is stored as speed for a moment so that the direction follows the
    // path: from (10, 10) to (13, 6) the parts are 3 and -4, which gives a direction of about
    // 53.13.
    if (instance->hspeed != targetX - instance->x) {
        instance->hspeed = targetX - instance->x;
        CInstance_UpdateDirectionSpeed(instance);
    }
    if (instance->vspeed != targetY - instance->y) {
        instance->vspeed = targetY - instance->y;
        CInstance_UpdateDirectionSpeed(instance);
    }
    // The speed is cleared only once the direction is known. hspeed and vspeed fall to 0 with it
    // while the direction stays, and the instance is then placed on the target directly.
    if (instance->speed != 0.0f) {
        instance->speed = 0.0f;
        Instance_UpdateHVSpeed(instance);
    }
    CInstance_SetPosition(instance, targetX, targetY);
    return ended;
}

void CInstance_SetPathPosition(CInstance* instance, float value) {
    // The value goes through Path_Fraction, whereas ApplyEndAction writes pathPosition without it.
    CInstance_PathState(instance)->pathPosition = Path_Fraction(value);
}

void CInstance_SetPathPositionPrevious(CInstance* instance, float value) {
    CInstance_PathState(instance)->pathPositionPrevious = Path_Fraction(value);
}

void CInstance_SetPathSpeed(CInstance* instance, float value) { CInstance_PathState(instance)->pathSpeed = value; }

void CInstance_SetPathScale(CInstance* instance, float value) { CInstance_PathState(instance)->pathScale = value; }

void CInstance_SetPathOrientation(CInstance* instance, float value) {
    CInstance_PathState(instance)->pathOrientation = value;
}

void CInstance_SetPathEndAction(CInstance* instance, int32_t value) {
    CInstance_PathState(instance)->pathEndAction = value;
}

void CInstance_SetImageXScale(CInstance* instance, float value) {
    // The plain drawing flag depends on the scales and the angle, so it is worked out again after
    // a real change, once the new value is stored.
    if (SetGeometry(instance, instance->imageXscale, value)) CInstance_UpdatePlainDrawing(instance);
}

void CInstance_SetImageYScale(CInstance* instance, float value) {
    if (SetGeometry(instance, instance->imageYscale, value)) CInstance_UpdatePlainDrawing(instance);
}

void CInstance_SetImageAngle(CInstance* instance, float value) {
    if (SetGeometry(instance, instance->imageAngle, value)) CInstance_UpdatePlainDrawing(instance);
}

// The mask plays no part in the plain drawing flag, so the result is not needed.
void Instance_SetMaskIndex(CInstance* instance, int32_t index) { SetGeometry(instance, instance->maskIndex, index); }

void CInstance_SetSpriteIndex(CInstance* instance, int32_t index) {
    // Setting the same sprite again leaves the skeleton and the current frame untouched.
    if (!SetGeometry(instance, instance->spriteIndex, index)) return;
    ++Instance_DrawChanges;
    instance->frameCountCache = -1.0f;
    // A skeleton sprite's record is made again on first use.
    if (instance->skeleton != nullptr) CInstance_DropSkeleton(instance);
    // This has to come after the new sprite is stored and the old skeleton dropped, so that the
    // number belongs to the new sprite. Frame 7 on a sprite with 4 frames goes back to 0, while
    // frame 2 is kept.
    if (instance->imageIndex >= CInstance_ImageNumber(instance)) instance->imageIndex = 0.0f;
}

void CInstance_UpdatePlainDrawing(CInstance* instance) {
    // The comparisons are exact, so an angle of 360 is not plain even though it looks like 0. Code
    // that changes imageBlend or imageAlpha has to call this too, or the flag no longer matches
    // the instance.
    const bool plain = instance->imageXscale == 1.0f && instance->imageYscale == 1.0f && instance->imageAngle == 0.0f &&
                       instance->imageBlend == 0xFFFFFF && instance->imageAlpha == 1.0f;
    if (plain) {
        instance->flags |= INSTANCE_PLAIN_DRAW;
    } else {
        instance->flags &= ~INSTANCE_PLAIN_DRAW;
    }
}
