#include "collision/bounding_box.h"

#include <algorithm>
#include <cmath>

#include "collision/collision_tree.h"
#include "core/instance.h"
#include "core/math_builtins.h"
#include "core/profiler_link.h"
#include "core/value_conversion.h"
#include "datafile/options_chunk.h"
#include "sprites/skeleton_instance.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {


// The pixel before a side. A coordinate beyond the 32-bit range arrives as the lowest value, and the step back
// wraps round as the processor's arithmetic does.
int32_t PixelBefore(int32_t side) { return static_cast<int32_t>(static_cast<uint32_t>(side) - 1u); }

// b - a (+ 1 when across a whole box) as a float; a sprite of a damaged file may hold any 32-bit values.
float Span(int32_t a, int32_t b, int32_t extra = 0) { return static_cast<float>(int64_t{b} - a + extra); }

// The box of the mask unrotated.
void PlainBox(CInstance* instance, const CSprite& mask) {
    const float w = Span(mask.bboxLeft, mask.bboxRight, 1);
    const float h = Span(mask.bboxTop, mask.bboxBottom, 1);
    int32_t left = Collision_Coordinate(Span(mask.xOrigin, mask.bboxLeft) * instance->imageXscale + instance->x);
    int32_t right = Collision_Coordinate(w * instance->imageXscale + static_cast<float>(left));
    if (left > right) std::swap(left, right);
    int32_t top = Collision_Coordinate(Span(mask.yOrigin, mask.bboxTop) * instance->imageYscale + instance->y);
    int32_t bottom = Collision_Coordinate(h * instance->imageYscale + static_cast<float>(top));
    if (top > bottom) std::swap(top, bottom);
    instance->bboxLeft = left;
    instance->bboxRight = PixelBefore(right);
    instance->bboxTop = top;
    instance->bboxBottom = PixelBefore(bottom);
}

void RotatedBox(CInstance* instance, const CSprite& mask) {
    const auto [x0, x1, y0, y1] = Instance_MaskExtent(instance, mask);
    const float a = instance->imageAngle * kPiF / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float x = instance->x, y = instance->y;
    instance->bboxLeft = Collision_Coordinate(x + std::min(c * x0, c * x1) + std::min(s * y0, s * y1));
    instance->bboxRight = PixelBefore(Collision_Coordinate(x + std::max(c * x0, c * x1) + std::max(s * y0, s * y1)));
    instance->bboxTop = Collision_Coordinate(y + std::min(c * y0, c * y1) - std::max(s * x0, s * x1));
    instance->bboxBottom = PixelBefore(Collision_Coordinate(y + std::max(c * y0, c * y1) - std::min(s * x0, s * x1)));
}

// An instance drawn by a skeleton, with no mask of its own, takes its box from the posed skeleton's bounding
// polygons; false when it has no skeleton or the pose has no bounding polygon. sprite is its own sprite (an
// instance with no mask is masked by it): with no skeleton yet and a sprite that is no skeleton's it will get none,
// and is answered without asking for one, as boxes are computed for every moving instance every step.
bool SkeletonBox(CInstance* instance, const CSprite* sprite, SpriteRect& box) {
    if (instance->maskIndex >= 0) return false;
    if (instance->skeleton == nullptr && (sprite == nullptr || sprite->kind != eSpriteKind_Skeleton)) return false;
    CSkeletonInstance* record = CInstance_GetSkeleton(instance);
    if (record == nullptr) return false;
    const SkeletonEventScope scope(instance);
    return record->GetBoundingBox(box, instance->imageIndex, instance->x, instance->y, instance->imageXscale,
                                  instance->imageYscale, instance->imageAngle);
}

}  // namespace

MaskExtent Instance_MaskExtent(const CInstance* instance, const CSprite& mask) {
    const float sx = instance->imageXscale, sy = instance->imageYscale;
    return {Span(mask.xOrigin, std::min(mask.bboxLeft, mask.bboxRight)) * sx,
            Span(mask.xOrigin, std::max(mask.bboxLeft, mask.bboxRight), 1) * sx,
            Span(mask.yOrigin, std::min(mask.bboxTop, mask.bboxBottom)) * sy,
            Span(mask.yOrigin, std::max(mask.bboxTop, mask.bboxBottom), 1) * sy};
}

CSprite* Instance_MaskSprite(const CInstance* instance) {
    return Sprite_Get(instance->maskIndex >= 0 ? instance->maskIndex : instance->spriteIndex);
}

int32_t Sprite_CollisionKind(const CSprite* sprite) {
    if (sprite->rotatedRectCollision) return MASK_KIND_ROTATED_RECTANGLE;
    return sprite->precise ? MASK_KIND_PRECISE : MASK_KIND_RECTANGLE;
}

int32_t Collision_Round(float v) {
    const float r = std::nearbyint(v);
    return (r >= -2147483648.0f && r < 2147483648.0f) ? static_cast<int32_t>(r) : INT32_MIN;
}

int32_t Collision_Coordinate(float v) {
    if (CollisionTree_InUse() && !gameOptions.preciseBoundingBoxes) return Real_TruncateInt32(v);
    return Collision_Round(v);
}

namespace {

void ComputeBoundingBox(CInstance* instance, bool updateIndex) {
    // A skeleton's pose may raise animation events, whose handlers may delete or change the mask sprite, or refresh
    // this box themselves: the box the index holds and the mask are read only after it.
    SpriteRect posed;
    const bool skeleton = SkeletonBox(instance, Instance_MaskSprite(instance), posed);
    const InstanceBox before = {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
    const CSprite* mask = Instance_MaskSprite(instance);
    bool precise = mask != nullptr && Sprite_CollisionKind(mask) == MASK_KIND_PRECISE;
    if (skeleton) {
        instance->bboxLeft = posed.left;
        instance->bboxTop = posed.top;
        instance->bboxRight = posed.right;
        instance->bboxBottom = posed.bottom;
        precise = true;  // a skeleton's box is always refined by its polygons
    } else if (mask == nullptr) {
        instance->bboxLeft = instance->bboxRight = Real_TruncateInt32(instance->x);
        instance->bboxTop = instance->bboxBottom = Real_TruncateInt32(instance->y);
    } else if (instance->imageAngle == 0.0f) {
        PlainBox(instance, *mask);
    } else {
        RotatedBox(instance, *mask);
    }
    if (precise) {
        instance->flags |= INSTANCE_PRECISE_MASK;
    } else {
        instance->flags &= ~INSTANCE_PRECISE_MASK;
    }
    instance->flags &= ~INSTANCE_BBOX_STALE;
    if (updateIndex) CollisionTree_Update(instance, before);
}

}  // namespace

void CInstance_ComputeBoundingBox(CInstance* instance, bool updateIndex) {
    // Off, the profiler costs the test of its flag.
    if (Profiler_On) [[unlikely]] {
        const ProfilerMarker marker(kProfileSection, kPS_ComputeBoundingBox);
        ComputeBoundingBox(instance, updateIndex);
        return;
    }
    ComputeBoundingBox(instance, updateIndex);
}

void CInstance_FreshBox(CInstance* instance) {
    // A skeleton's box moves with its animation, so it is refreshed before every test.
    if ((instance->flags & INSTANCE_BBOX_STALE) != 0 || instance->skeleton != nullptr) {
        CInstance_ComputeBoundingBox(instance, true);
    }
}
