#include "collision/instance_collision.h"

#include <algorithm>
#include <cmath>

#include "collision/bounding_box.h"
#include "collision/oriented_box.h"
#include "core/instance.h"
#include "core/profiler_link.h"
#include "core/value_conversion.h"
#include "sprites/skeleton_instance.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {

bool Marked(const CInstance* instance) { return (instance->flags & INSTANCE_MARKED) != 0; }

SpriteRect BoxRect(const CInstance* instance) {
    return {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

int32_t Frame(const CInstance* instance) { return Real_TruncateInt32(instance->imageIndex); }

// Whether the float spans [x1, x2] and [y1, y2] (each ordered) meet the box.
bool SpanMeetsBox(const CInstance* instance, float x1, float x2, float y1, float y2) {
    return x1 < static_cast<float>(instance->bboxRight) + 1.0f && x2 >= static_cast<float>(instance->bboxLeft) &&
           y1 < static_cast<float>(instance->bboxBottom) + 1.0f && y2 >= static_cast<float>(instance->bboxTop);
}

// What the shape tests share: the box must meet the shape's span and the instance must have a mask with frames;
// a rotated-rectangle mask must pass its oriented test. Answers the mask sprite to compare pixels with when the
// precise test decides, else null with the answer in hit.
template <typename Oriented>
CSprite* Opening(CInstance* instance, float x1, float x2, float y1, float y2, bool precise, bool& hit,
                 Oriented oriented) {
    hit = false;
    CInstance_FreshBox(instance);
    if (!SpanMeetsBox(instance, x1, x2, y1, y2) || Marked(instance)) return nullptr;
    CSprite* mask = Instance_MaskSprite(instance);
    if (mask == nullptr || mask->frameCount <= 0) return nullptr;
    if (Sprite_CollisionKind(mask) == MASK_KIND_ROTATED_RECTANGLE && !oriented()) return nullptr;
    if (!precise || (instance->flags & INSTANCE_PRECISE_MASK) == 0) {
        hit = true;
        return nullptr;
    }
    return mask;
}

// The skeleton record that answers the instance's precise tests: its own, when its mask is its skeleton sprite.
CSkeletonInstance* PreciseSkeleton(CInstance* instance, const CSprite* mask) {
    return mask->kind == eSpriteKind_Skeleton && instance->maskIndex < 0 ? CInstance_GetSkeleton(instance) : nullptr;
}

// A precise test of a skeleton instance: the record's test, posed at the instance, with the instance as the one
// whose events the pose raises. A skeleton sprite without a skeleton answers false.
template <typename Test>
bool SkeletonTest(CInstance* instance, const CSprite* mask, Test test) {
    CSkeletonInstance* record = PreciseSkeleton(instance, mask);
    if (record == nullptr) return false;
    const SkeletonEventScope scope(instance);
    return test(*record, instance->imageIndex, static_cast<float>(Collision_Round(instance->x)),
                static_cast<float>(Collision_Round(instance->y)));
}

}  // namespace

bool CInstance_CollidePoint(CInstance* instance, float x, float y, bool precise) {
    CInstance_FreshBox(instance);
    if (!SpanMeetsBox(instance, x, x, y, y) || Marked(instance)) return false;
    CSprite* mask = Instance_MaskSprite(instance);
    if (mask == nullptr || mask->frameCount <= 0) return false;
    const int32_t kind = Sprite_CollisionKind(mask);
    if (kind == MASK_KIND_ROTATED_RECTANGLE && !Instance_OrientedBoxContainsPoint(instance, x, y)) return false;
    if (mask->kind == eSpriteKind_Skeleton) {
        if (!precise || (instance->flags & INSTANCE_PRECISE_MASK) == 0) return true;
        return SkeletonTest(instance, mask, [&](CSkeletonInstance& s, float frame, float ix, float iy) {
            return s.CollidePoint(frame, ix, iy, instance->imageXscale, instance->imageYscale, instance->imageAngle,
                                  static_cast<float>(Collision_Round(x)), static_cast<float>(Collision_Round(y)));
        });
    }
    if (!precise || kind != MASK_KIND_PRECISE) return true;
    return mask->CollidePoint(Frame(instance), Collision_Round(instance->x), Collision_Round(instance->y),
                              instance->imageXscale, instance->imageYscale, instance->imageAngle, Collision_Round(x),
                              Collision_Round(y)) != 0;
}

bool CInstance_CollideRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise) {
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    bool hit;
    CSprite* mask = Opening(instance, left, right, top, bottom, precise, hit, [&] {
        return Instance_OrientedBoxCollideRect(instance, x1, y1, x2, y2);
    });
    if (mask == nullptr) return hit;
    const SpriteRect rect = {Collision_Round(left), Collision_Round(top), Collision_Round(right),
                             Collision_Round(bottom)};
    if (mask->kind == eSpriteKind_Skeleton) {
        return SkeletonTest(instance, mask, [&](CSkeletonInstance& s, float frame, float ix, float iy) {
            return s.CollideRectangle(frame, ix, iy, instance->imageXscale, instance->imageYscale,
                                      instance->imageAngle, rect);
        });
    }
    return mask->CollideRectangle(Frame(instance), BoxRect(instance), Collision_Round(instance->x),
                                  Collision_Round(instance->y), instance->imageXscale, instance->imageYscale,
                                  instance->imageAngle, rect);
}

bool CInstance_CollideLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise) {
    CInstance_FreshBox(instance);
    if (!SpanMeetsBox(instance, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)) ||
        Marked(instance)) {
        return false;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Clipped to the box in x; the slope carries +1 in both its parts.
    const auto left = static_cast<float>(instance->bboxLeft), right = static_cast<float>(instance->bboxRight) + 1.0f;
    if (x1 < left) {
        y1 += (y2 - y1 + 1.0f) / (x2 - x1 + 1.0f) * (left - x1);
        x1 = left;
    }
    if (x2 > right) {
        y2 += (y2 - y1 + 1.0f) / (x2 - x1 + 1.0f) * (right - x2);
        x2 = right;
    }
    const auto top = static_cast<float>(instance->bboxTop), bottom = static_cast<float>(instance->bboxBottom) + 1.0f;
    if ((y1 < top && y2 < top) || (y1 >= bottom && y2 >= bottom)) return false;
    bool hit;
    CSprite* mask = Opening(instance, x1, x2, std::min(y1, y2), std::max(y1, y2), precise, hit, [&] {
        return Instance_OrientedBoxCollideLine(instance, x1, y1, x2, y2);
    });
    if (mask == nullptr) return hit;
    if (mask->kind == eSpriteKind_Skeleton) {
        return SkeletonTest(instance, mask, [&](CSkeletonInstance& s, float frame, float ix, float iy) {
            return s.CollideLine(frame, ix, iy, instance->imageXscale, instance->imageYscale, instance->imageAngle,
                                 static_cast<float>(Collision_Round(x1)), static_cast<float>(Collision_Round(y1)),
                                 static_cast<float>(Collision_Round(x2)), static_cast<float>(Collision_Round(y2)));
        });
    }
    return mask->CollideLine(Frame(instance), BoxRect(instance), Collision_Round(instance->x),
                             Collision_Round(instance->y), instance->imageXscale, instance->imageYscale,
                             instance->imageAngle, Collision_Round(x1), Collision_Round(y1), Collision_Round(x2),
                             Collision_Round(y2));
}

bool CInstance_CollideEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise) {
    if (Collision_Round(x1) == Collision_Round(x2) || Collision_Round(y1) == Collision_Round(y2)) {
        return CInstance_CollideRectangle(instance, x1, y1, x2, y2, precise);
    }
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    CInstance_FreshBox(instance);
    if (!SpanMeetsBox(instance, left, right, top, bottom) || Marked(instance)) return false;
    const SpriteRect ellipse = {Collision_Round(left), Collision_Round(top), Collision_Round(right),
                                Collision_Round(bottom)};
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const bool outsideX = cx < static_cast<float>(instance->bboxLeft) || cx > static_cast<float>(instance->bboxRight);
    const bool outsideY = cy < static_cast<float>(instance->bboxTop) || cy > static_cast<float>(instance->bboxBottom);
    if (outsideX && outsideY) {
        // The centre lies off a corner of the box: some corner of the box must lie inside the ellipse.
        // In 64 bits: the rounded corners may lie anywhere in the 32-bit range.
        const int64_t ecx = (int64_t{ellipse.left} + ellipse.right) / 2, erx = (int64_t{ellipse.right} - ellipse.left) / 2;
        const int64_t ecy = (int64_t{ellipse.top} + ellipse.bottom) / 2, ery = (int64_t{ellipse.bottom} - ellipse.top) / 2;
        const auto inside = [&](int64_t px, int64_t py) {
            const double ex = static_cast<double>(px - ecx) / static_cast<double>(erx);
            const double ey = static_cast<double>(py - ecy) / static_cast<double>(ery);
            return ex * ex + ey * ey <= 1.0;
        };
        if (!inside(instance->bboxLeft, instance->bboxTop) && !inside(instance->bboxLeft, instance->bboxBottom) &&
            !inside(instance->bboxRight, instance->bboxTop) && !inside(instance->bboxRight, instance->bboxBottom)) {
            return false;
        }
    }
    bool hit;
    CSprite* mask = Opening(instance, left, right, top, bottom, precise, hit, [&] {
        return Instance_OrientedBoxCollideEllipse(instance, x1, y1, x2, y2);
    });
    if (mask == nullptr) return hit;
    if (mask->kind == eSpriteKind_Skeleton) {
        return SkeletonTest(instance, mask, [&](CSkeletonInstance& s, float frame, float ix, float iy) {
            return s.CollideEllipse(frame, ix, iy, instance->imageXscale, instance->imageYscale, instance->imageAngle,
                                    ellipse);
        });
    }
    return mask->CollideEllipse(Frame(instance), BoxRect(instance), Collision_Round(instance->x),
                                Collision_Round(instance->y), instance->imageXscale, instance->imageYscale,
                                instance->imageAngle, ellipse);
}

namespace {

// Both boxes made fresh (b's first); whether they overlap.
bool FreshBoxesMeet(CInstance* a, CInstance* b) {
    CInstance_FreshBox(b);
    CInstance_FreshBox(a);
    return !(b->bboxLeft > a->bboxRight || b->bboxRight < a->bboxLeft || b->bboxTop > a->bboxBottom ||
             b->bboxBottom < a->bboxTop);
}

// An instance drawn by a skeleton (A) against another: the boxes, then, when precise is asked and either side is
// precise, A's bounding polygons against B's skeleton or B's mask sprite.
bool CollideSkeletonInstance(CInstance* a, CInstance* b, bool precise) {
    // The refreshes' poses may raise animation events whose handlers delete or change either sprite: everything is
    // read after them, and A without its skeleton any more meets nothing.
    if (!FreshBoxesMeet(a, b)) return false;
    const CSprite* spriteA = Sprite_Get(a->spriteIndex);
    CSkeletonInstance* recordA = CInstance_GetSkeleton(a);
    if (spriteA == nullptr || recordA == nullptr) return false;
    CSprite* maskB = Instance_MaskSprite(b);
    if (maskB == nullptr || maskB->frameCount <= 0) return false;
    const bool preciseA = Sprite_CollisionKind(spriteA) == MASK_KIND_PRECISE;
    if (!precise || (!preciseA && Sprite_CollisionKind(maskB) != MASK_KIND_PRECISE)) return true;
    CSkeletonInstance* recordB = b->maskIndex < 0 ? CInstance_GetSkeleton(b) : nullptr;
    const SkeletonEventScope scope(a);
    // The tests' own poses may raise animation events too: B's mask is named by its index and read after them, and
    // a skeleton taken away meanwhile meets nothing.
    const bool met =
        recordB != nullptr
            ? recordA->CollideSkeleton(a->imageIndex, a->x, a->y, a->imageXscale, a->imageYscale, a->imageAngle,
                                       *recordB, b->imageIndex, b->x, b->y, b->imageXscale, b->imageYscale,
                                       b->imageAngle)
            : recordA->CollideSprite(a->imageIndex, a->x, a->y, a->imageXscale, a->imageYscale, a->imageAngle,
                                     b->maskIndex >= 0 ? b->maskIndex : b->spriteIndex, Frame(b), BoxRect(b),
                                     static_cast<float>(Collision_Coordinate(b->x)),
                                     static_cast<float>(Collision_Coordinate(b->y)), b->imageXscale, b->imageYscale,
                                     b->imageAngle);
    return met && a->skeleton == recordA && (recordB == nullptr || b->skeleton == recordB);
}

// Whether the instance has a skeleton record of its own that answers its tests. Only an instance with a record, or
// whose sprite is a skeleton sprite (which makes it one), can: most are told so by the lines of their record the test
// reads anyway, without asking for the record.
bool HasOwnSkeleton(CInstance* instance) {
    if (instance->maskIndex >= 0) return false;
    if (instance->skeleton == nullptr) {
        const CSprite* sprite = Sprite_Get(instance->spriteIndex);
        if (sprite == nullptr || sprite->kind != eSpriteKind_Skeleton) return false;
    }
    return CInstance_GetSkeleton(instance) != nullptr;
}

bool CollideInstance(CInstance* self, CInstance* other, bool precise) {
    if (self == other || Marked(self) || Marked(other)) return false;
    if (HasOwnSkeleton(self)) return CollideSkeletonInstance(self, other, precise);
    if (HasOwnSkeleton(other)) return CollideSkeletonInstance(other, self, precise);
    if (!FreshBoxesMeet(self, other)) return false;
    CSprite* maskA = Instance_MaskSprite(self);
    CSprite* maskB = Instance_MaskSprite(other);
    if (maskA == nullptr || maskB == nullptr || maskA->frameCount <= 0 || maskB->frameCount <= 0) return false;
    const int32_t kindA = Sprite_CollisionKind(maskA), kindB = Sprite_CollisionKind(maskB);
    const bool anyPrecise = kindA == MASK_KIND_PRECISE || kindB == MASK_KIND_PRECISE;
    const bool anyRotated = kindA == MASK_KIND_ROTATED_RECTANGLE || kindB == MASK_KIND_ROTATED_RECTANGLE;
    if ((anyRotated || (precise && anyPrecise)) && !Instance_OrientedBoxCollideInstance(self, other)) return false;
    if (!precise || !anyPrecise) return true;
    return maskA->CollideSprite(Frame(self), BoxRect(self), Collision_Coordinate(self->x),
                                Collision_Coordinate(self->y), self->imageXscale, self->imageYscale, self->imageAngle,
                                maskB, Frame(other), BoxRect(other), Collision_Coordinate(other->x),
                                Collision_Coordinate(other->y), other->imageXscale, other->imageYscale,
                                other->imageAngle);
}

}  // namespace

bool CInstance_CollideInstance(CInstance* self, CInstance* other, bool precise) {
    // Off, the profiler costs the test of its flag.
    if (Profiler_On) [[unlikely]] {
        const ProfilerMarker marker(kProfileSection, kPS_CollisionInstance);
        return CollideInstance(self, other, precise);
    }
    return CollideInstance(self, other, precise);
}
