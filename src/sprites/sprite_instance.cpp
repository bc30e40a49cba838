#include "sprites/sprite_instance.h"

#include "core/instance.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

float CInstance_ImageNumber(const CInstance* instance) {
    const CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (sprite == nullptr) return 0.0f;
    if (sprite->kind == eSpriteKind_Skeleton) return 1.0f;
    return static_cast<float>(sprite->frameCount);
}

float CInstance_RescaleImageIndex(CInstance* instance) { return instance->imageIndex; }
