/*
 * Answers with no size and zero frames whatever it is given, and returns imageIndex unscaled.
 */
#include "sprites/instance_sprite_stand_in.h"

#include "core/instance.h"

bool Sprite_GetSize(int32_t, SpriteSize*) { return false; }

float CInstance_ImageNumber(CInstance*) { return 0.0f; }

float CInstance_RescaleImageIndex(CInstance* instance) { return instance->imageIndex; }
