/*
 * Gives an instance's animation length and, for one with a skeleton record, keeps the image index
 * at the same relative place when that length changes.
 */
#include "sprites/sprite_instance.h"

#include <cmath>

#include "core/instance.h"
#include "sprites/skeleton_instance.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

float CInstance_ImageNumber(const CInstance* instance) {
    const CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (sprite == nullptr) return 0.0f;
    if (sprite->kind == eSpriteKind_Skeleton) {
        // The skeleton record is made on first use by whichever reader comes first, this one included.
        CSkeletonInstance* record = CInstance_GetSkeleton(const_cast<CInstance*>(instance));
        return record != nullptr ? record->AnimationLength(sprite, 0) : 1.0f;
    }
    return static_cast<float>(sprite->frameCount);
}

float CInstance_RescaleImageIndex(CInstance* instance) {
    if (instance->skeleton == nullptr || Sprite_Get(instance->spriteIndex) == nullptr) return instance->imageIndex;
    const float n = CInstance_ImageNumber(instance);
    if (n > 0.0f) {
        // A cached length of zero or less gives no ratio, so n is then only stored. Index 10 of 20
        // becomes 15 of 30, by the factor 1.5.
        if (instance->frameCountCache > 0.0f && instance->frameCountCache != n) {
            const float factor = n / instance->frameCountCache;
            instance->imageIndex *= factor;
            instance->skeleton->ScaleLastFrame(factor);
        }
        // Without this store, every later call would scale the index again.
        instance->frameCountCache = n;
    }
    return instance->imageIndex;
}
